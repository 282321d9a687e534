/*
 * Drives the X server directly through Xlib, opening a fresh display connection on each call and
 * closing it before returning. clickOnScreen moves the pointer and presses and releases button 1
 * through XTest. windowsAt walks the window tree from the root down to the deepest child under the
 * point.
 */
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
    // XFlush sends the queued fake events before the connection closes.
    XFlush(display);
    XCloseDisplay(display);
    return true;
}

QList<ServerWindow> windowsAt(QPoint globalPos)
{
    QList<ServerWindow> chain;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return chain;
    const Window root = DefaultRootWindow(display);
    // Each step names the mapped child holding the point, topmost first, as the server picks
    // the window that receives a click.
    Window inside = root;
    Window child = None;
    int x = 0;
    int y = 0;
    // Each pass translates the root point into the window found last and stops once no child holds
    // it, so the chain runs from the top level down to the deepest window.
    while (XTranslateCoordinates(display, root, inside, globalPos.x(), globalPos.y(), &x, &y,
                                 &child) &&
           child != None) {
        inside = child;
        ServerWindow w{child, {}};
        char *name = nullptr;
        if (XFetchName(display, child, &name) && name) {
            w.name = QString::fromLocal8Bit(name);
            XFree(name);
        }
        chain << w;
    }
    XCloseDisplay(display);
    return chain;
}
