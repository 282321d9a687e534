#pragma once

#include <QList>
#include <QPoint>
#include <QString>

// A click of the left button at a point of the screen, sent to the X server as the user's hand
// sends it: it reaches whatever window lies there, also one of another program embedded in ours
// (the embedded browser). False where there is no X server to send it to.
bool clickOnScreen(QPoint globalPos);

// A shown X window, as the server stacks it.
struct ServerWindow {
    unsigned long id = 0;
    QString name; // its title, if it has one
};

// The shown windows that hold a point of the screen, from the top-level window down to the one
// a click there reaches (the last). Empty where there is no X server or no window there.
QList<ServerWindow> windowsAt(QPoint globalPos);
