#pragma once

#include <vector>

class TMainForm;

// Shows the main window at a working size and runs its first activation (the catalogue, the
// pictures, the parts lists and the texts) once, as the user's first look at it does.
void activateMainWindow(TMainForm &form);
// The same at the size the window's own start gives it (its options; a fresh start's defaults).
void activateMainWindowAsStarted(TMainForm &form);

// Clicks the category tree's all-products node, as a user does to see every row again: the start
// shows only the last product's category. True when the list then shows every row.
bool chooseAllProducts(TMainForm &form);

// Selects these product-list rows (the first one focused, the input fields empty) and shows the
// focused product, as a user's clicks do.
void selectProductRows(TMainForm &form, const std::vector<int> &rows);
