#pragma once

#include <QPoint>

// A click of the left button at a point of the screen, sent to the X server as the user's hand
// sends it: it reaches whatever window lies there, also one of another program embedded in ours
// (the embedded browser). False where there is no X server to send it to.
bool clickOnScreen(QPoint globalPos);
