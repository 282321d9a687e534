#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

// Two round trips every X11 layer of ours makes: an atom by name and a window's property.
namespace XcbProperty {

inline xcb_atom_t atom(xcb_connection_t *c, const char *name, bool onlyIfExists = false)
{
    const auto cookie = xcb_intern_atom(c, onlyIfExists, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

// Empty when the window has no such property.
inline QByteArray read(xcb_connection_t *c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type,
                       uint32_t maxLongs = 4096)
{
    const auto cookie = xcb_get_property(c, 0, w, prop, type, 0, maxLongs);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
    QByteArray out;
    if (reply && reply->type != XCB_ATOM_NONE)
        out = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                         xcb_get_property_value_length(reply));
    std::free(reply);
    return out;
}

// A connection of our own to the display named by DISPLAY, and its screen's root window; no
// connection when there is no display or it cannot be reached.
struct Display {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
};
inline Display connect()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    int screenNo = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNo);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return {};
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return {};
    }
    return {c, it.data->root};
}

} // namespace XcbProperty
