#pragma once

#include <QString>

#include <memory>

// Brings another program's top-level window to the front by its exact title (a document viewer
// that already shows a data sheet). Needs an X11 window manager that follows the desktop
// conventions; elsewhere nothing can be activated and the answer is false.
class WindowActivation {
public:
    virtual ~WindowActivation() = default;
    virtual bool isSupported() const = 0;
    // False when no window has exactly this title or the request could not be sent.
    virtual bool WinActivate(const QString &title) = 0;
    // Sends a press and a release of the Return key to the top-level window with exactly this
    // title (a dialog of another program waiting for confirmation); false when there is none.
    virtual bool sendReturn(const QString &title) = 0;

    // The X11 layer when a display is reachable, else one that always answers false.
    static std::unique_ptr<WindowActivation> create();
    // The same, connecting to the display only when first asked (the start stays as it was).
    static std::unique_ptr<WindowActivation> createOnFirstUse();
};
