#include "support/ServerClick.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool clickOnScreen(QPoint globalPos)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, globalPos.x(), globalPos.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}
