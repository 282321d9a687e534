#pragma once

#include <cstdint>
#include <memory>

// Asks the desktop to draw the user's attention to one of our top-level windows (its taskbar
// entry is marked or flashes) and takes the request back. The window is given by its native id.
// Needs an X11 window manager that follows the desktop conventions; elsewhere the request is not
// sent and isSupported() says so.
class WindowAttention {
public:
    virtual ~WindowAttention() = default;
    virtual bool isSupported() const = 0;
    virtual void request(std::uintptr_t window) = 0;
    virtual void stop(std::uintptr_t window) = 0;

    // The X11 layer when a display is reachable, else one that sends nothing.
    static std::unique_ptr<WindowAttention> create();
    // The same, connecting to the display only when first asked (the start stays as it was).
    static std::unique_ptr<WindowAttention> createOnFirstUse();
    // Sends nothing: for a desktop other than X11, whose toolkit asks for attention itself.
    static std::unique_ptr<WindowAttention> none();
};
