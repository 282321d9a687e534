#pragma once

#include <QIcon>

enum class Browser;

// The picture of the chosen browser, shown on the search button beside the first input field:
// the desktop theme's icon of that browser where the theme has one, else a small drawn badge in
// the browser's colours, so that the choice is always visible.
QIcon browserPicture(Browser browser);

class QToolButton;
// Puts that picture on the search button beside the first input field.
void showBrowserPicture(QToolButton *searchButton, Browser browser);
