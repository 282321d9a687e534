#include "WindowActivation.h"

#include "XcbProperty.h"

#include <QByteArray>

#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace {

class NoWindowActivation : public WindowActivation {
public:
    bool isSupported() const override { return false; }
    bool WinActivate(const QString &) override { return false; }
    bool sendReturn(const QString &) override { return false; }
};

// Through the window manager: the managed windows are listed in _NET_CLIENT_LIST on the root
// window, and a _NET_ACTIVE_WINDOW request restores and raises one (also a minimised one).
class X11WindowActivation : public WindowActivation {
public:
    explicit X11WindowActivation(xcb_connection_t *c, xcb_window_t root) : m_c(c), m_root(root) {}
    ~X11WindowActivation() override { xcb_disconnect(m_c); }

    bool isSupported() const override { return true; }

    bool WinActivate(const QString &title) override
    {
        const xcb_atom_t clientList = atom("_NET_CLIENT_LIST");
        const xcb_atom_t active = atom("_NET_ACTIVE_WINDOW");
        if (!clientList || !active)
            return false;
        const xcb_window_t window = find(clientList, title.toUtf8());
        if (!window)
            return false;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = active;
        ev.data.data32[0] = 2; // from a pager: window managers honour it without a user time
        ev.data.data32[1] = XCB_CURRENT_TIME;
        const xcb_void_cookie_t cookie = xcb_send_event_checked(
            m_c, 0, m_root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&ev));
        xcb_generic_error_t *error = xcb_request_check(m_c, cookie);
        std::free(error);
        return error == nullptr;
    }

private:
    bool sendReturn(const QString &title) override
    {
        const xcb_atom_t clientList = atom("_NET_CLIENT_LIST");
        if (!clientList)
            return false;
        const xcb_window_t window = find(clientList, title.toUtf8());
        const xcb_keycode_t code = keycodeOf(0xff0d); // XK_Return
        if (!window || !code)
            return false;
        for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t ev{};
            ev.response_type = type;
            ev.detail = code;
            ev.time = XCB_CURRENT_TIME;
            ev.root = m_root;
            ev.event = window;
            ev.child = XCB_NONE;
            ev.same_screen = 1;
            xcb_send_event(m_c, 1, window,
                           type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                                 : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&ev));
        }
        return xcb_flush(m_c) > 0;
    }

private:
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const auto cookie = xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count));
        xcb_get_keyboard_mapping_reply_t *reply =
            xcb_get_keyboard_mapping_reply(m_c, cookie, nullptr);
        if (!reply)
            return 0;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int per = reply->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int k = 0; k < count && !found; ++k)
            for (int i = 0; i < per; ++i)
                if (syms[k * per + i] == keysym) {
                    found = xcb_keycode_t(setup->min_keycode + k);
                    break;
                }
        std::free(reply);
        return found;
    }

    xcb_atom_t atom(const char *name) { return XcbProperty::atom(m_c, name); }

    QByteArray property(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
    {
        return XcbProperty::read(m_c, w, prop, type);
    }

    xcb_window_t find(xcb_atom_t clientList, const QByteArray &title)
    {
        const QByteArray list = property(m_root, clientList, XCB_ATOM_WINDOW);
        const xcb_atom_t netName = atom("_NET_WM_NAME");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        const auto *ids = reinterpret_cast<const xcb_window_t *>(list.constData());
        for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
            QByteArray name = netName && utf8 ? property(ids[i], netName, utf8) : QByteArray();
            if (name.isEmpty())
                name = QString::fromLatin1(property(ids[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
                           .toUtf8();
            if (name == title)
                return ids[i];
        }
        return XCB_WINDOW_NONE;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
};

class WindowActivationOnFirstUse : public WindowActivation {
public:
    bool isSupported() const override { return layer().isSupported(); }
    bool WinActivate(const QString &title) override { return layer().WinActivate(title); }
    bool sendReturn(const QString &title) override { return layer().sendReturn(title); }

private:
    WindowActivation &layer() const
    {
        if (!m_layer)
            m_layer = WindowActivation::create();
        return *m_layer;
    }
    mutable std::unique_ptr<WindowActivation> m_layer;
};

} // namespace

std::unique_ptr<WindowActivation> WindowActivation::createOnFirstUse()
{
    return std::make_unique<WindowActivationOnFirstUse>();
}

std::unique_ptr<WindowActivation> WindowActivation::create()
{
    const XcbProperty::Display d = XcbProperty::connect();
    if (!d.c)
        return std::make_unique<NoWindowActivation>();
    return std::make_unique<X11WindowActivation>(d.c, d.root);
}
