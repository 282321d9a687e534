/*
 * Provides the desktop request that marks a top-level window as wanting the user's attention.
 * create() opens a display connection through XcbProperty::connect() and returns either the X11
 * layer, which owns that connection, or the layer that does nothing. The on-first-use wrapper
 * holds no layer at first and calls create() inside whichever of its three methods runs first.
 * After that, every call is forwarded to the layer it created. The X11 layer looks up its two
 * atoms on the first send and then posts one client message to the root window for each request or
 * stop.
 */
#include "WindowAttention.h"

#include "XcbProperty.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// Reports no support and ignores every request. none() returns it, and create() falls back to it
// when there is no display.
class NoWindowAttention : public WindowAttention {
public:
    bool isSupported() const override { return false; }
    void request(std::uintptr_t) override {}
    void stop(std::uintptr_t) override {}
};

// The window manager marks a window whose _NET_WM_STATE holds _NET_WM_STATE_DEMANDS_ATTENTION;
// a mapped window asks for the change with a client message to the root window.
class X11WindowAttention : public WindowAttention {
public:
    // Takes over the connection from create(); the destructor disconnects it, so the connection
    // lives exactly as long as this object.
    X11WindowAttention(xcb_connection_t *c, xcb_window_t root) : m_c(c), m_root(root) {}
    ~X11WindowAttention() override { xcb_disconnect(m_c); }

    bool isSupported() const override { return true; }
    void request(std::uintptr_t window) override { send(window, true); }
    void stop(std::uintptr_t window) override { send(window, false); }

private:
    void send(std::uintptr_t window, bool on)
    {
        // A window id of 0 names no window, so nothing is sent.
        if (!window)
            return;
        // The atoms are interned on the first send that gets this far. If _NET_WM_STATE could not
        // be had, it stays NONE and the lookup is tried again on the next send.
        if (!m_state) {
            m_state = XcbProperty::atom(m_c, "_NET_WM_STATE");
            m_attention = XcbProperty::atom(m_c, "_NET_WM_STATE_DEMANDS_ATTENTION");
        }
        if (!m_state || !m_attention)
            return;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = xcb_window_t(window);
        ev.type = m_state;
        // For example, request() sends 1 and stop() sends 0. Slot 2, a second property, stays 0
        // from the zeroed event.
        ev.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
        ev.data.data32[1] = m_attention;
        ev.data.data32[3] = 1; // from an application
        // Propagate is 0 and the event goes to the root with both substructure masks, so the
        // window manager that selects them receives it and not the target window.
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
        // Nothing else runs on this private connection, so without the flush the message could sit
        // in the output buffer.
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    xcb_atom_t m_state = XCB_ATOM_NONE;
    xcb_atom_t m_attention = XCB_ATOM_NONE;
};

class WindowAttentionOnFirstUse : public WindowAttention {
public:
    bool isSupported() const override { return layer().isSupported(); }
    void request(std::uintptr_t window) override { layer().request(window); }
    void stop(std::uintptr_t window) override { layer().stop(window); }

private:
    // The getter is const and the pointer mutable, so the const isSupported() can also be the call
    // that connects to the display.
    WindowAttention &layer() const
    {
        if (!m_layer)
            m_layer = WindowAttention::create();
        return *m_layer;
    }
    mutable std::unique_ptr<WindowAttention> m_layer;
};

} // namespace

std::unique_ptr<WindowAttention> WindowAttention::createOnFirstUse()
{
    return std::make_unique<WindowAttentionOnFirstUse>();
}

std::unique_ptr<WindowAttention> WindowAttention::create()
{
    const XcbProperty::Display d = XcbProperty::connect();
    // Without a display the caller still gets a usable object, whose isSupported() returns false.
    if (!d.c)
        return none();
    return std::make_unique<X11WindowAttention>(d.c, d.root);
}

std::unique_ptr<WindowAttention> WindowAttention::none()
{
    return std::make_unique<NoWindowAttention>();
}
