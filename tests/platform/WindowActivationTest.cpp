#include "platform/WindowActivation.h"

#include "platform/WindowAttention.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>

namespace {
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    auto *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}
} // namespace

TEST(WindowActivation, WithoutADisplayNothingIsActivated)
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const auto none = WindowActivation::create();
    const auto onFirstUse = WindowActivation::createOnFirstUse();
    EXPECT_FALSE(onFirstUse->WinActivate(QStringLiteral("Anything")));
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    EXPECT_FALSE(none->isSupported());
    EXPECT_FALSE(none->WinActivate(QStringLiteral("Anything")));
    EXPECT_FALSE(onFirstUse->isSupported()); // decided at the first use, without a display
}

// Plays the window manager: a window listed in _NET_CLIENT_LIST, and the root window watched for
// the activation request.
TEST(WindowActivation, AsksTheWindowManagerForTheWindowWithThatTitle)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    int screenNo = 0;
    xcb_connection_t *wm = xcb_connect(nullptr, &screenNo);
    ASSERT_FALSE(xcb_connection_has_error(wm));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(wm)).data;
    const xcb_window_t root = screen->root;

    const xcb_window_t w = xcb_generate_id(wm);
    xcb_create_window(wm, XCB_COPY_FROM_PARENT, w, root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const QByteArray title = QStringLiteral("Datenblatt – 8042.pdf").toUtf8();
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, w, atom(wm, "_NET_WM_NAME"),
                        atom(wm, "UTF8_STRING"), 8, uint32_t(title.size()), title.constData());
    xcb_change_property(wm, XCB_PROP_MODE_REPLACE, root, atom(wm, "_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, 1, &w);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(wm, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(wm);

    // The program's own form: it reaches the display when first asked.
    const auto activation = WindowActivation::createOnFirstUse();
    ASSERT_TRUE(activation->isSupported());
    EXPECT_FALSE(activation->WinActivate(QStringLiteral("Datenblatt")));
    EXPECT_TRUE(activation->WinActivate(QString::fromUtf8(title)));

    const xcb_atom_t activeAtom = atom(wm, "_NET_ACTIVE_WINDOW");
    // A round trip: everything sent before it has reached this connection.
    std::free(xcb_get_input_focus_reply(wm, xcb_get_input_focus(wm), nullptr));
    bool asked = false;
    while (xcb_generic_event_t *ev = xcb_poll_for_event(wm)) {
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *m = reinterpret_cast<xcb_client_message_event_t *>(ev);
            asked = asked || (m->window == w && m->type == activeAtom);
        }
        std::free(ev);
    }
    EXPECT_TRUE(asked);
    xcb_delete_property(wm, root, atom(wm, "_NET_CLIENT_LIST"));
    xcb_destroy_window(wm, w);
    xcb_disconnect(wm);
}

// Plays the window manager: the root window watched for the requests to add and to remove the
// attention state of a window.
TEST(WindowAttention, AsksTheWindowManagerToMarkTheWindowAndToTakeItBack)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    int screenNo = 0;
    xcb_connection_t *wm = xcb_connect(nullptr, &screenNo);
    ASSERT_FALSE(xcb_connection_has_error(wm));
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(wm)).data;
    const xcb_window_t w = xcb_generate_id(wm);
    xcb_create_window(wm, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    xcb_change_window_attributes(wm, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(wm);

    const auto attention = WindowAttention::createOnFirstUse();
    ASSERT_TRUE(attention->isSupported());
    attention->request(w);
    attention->stop(w);

    const xcb_atom_t state = atom(wm, "_NET_WM_STATE");
    const xcb_atom_t demands = atom(wm, "_NET_WM_STATE_DEMANDS_ATTENTION");
    std::free(xcb_get_input_focus_reply(wm, xcb_get_input_focus(wm), nullptr));
    std::vector<uint32_t> actions; // 1 adds the state, 0 removes it
    while (xcb_generic_event_t *ev = xcb_poll_for_event(wm)) {
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *m = reinterpret_cast<xcb_client_message_event_t *>(ev);
            if (m->window == w && m->type == state && m->data.data32[1] == demands)
                actions.push_back(m->data.data32[0]);
        }
        std::free(ev);
    }
    EXPECT_EQ(actions, (std::vector<uint32_t>{1, 0}));
    xcb_destroy_window(wm, w);
    xcb_disconnect(wm);
}
