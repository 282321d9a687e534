#include "platform/WindowActivation.h"

#include "platform/WindowAttention.h"
#include "support/Patience.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// Plays the window manager: a connection of its own with one window, and the root window watched
// for the requests sent to it.
struct WindowManagerStandIn {
    xcb_connection_t *wm = nullptr;
    xcb_window_t root = 0;
    xcb_window_t w = 0;
    WindowManagerStandIn()
    {
        int screenNo = 0;
        // The X server starts over when its last client leaves (the test before): a connection
        // made meanwhile is refused, so a few more tries follow.
        for (int attempt = 0; attempt < 100; ++attempt) {
            wm = xcb_connect(nullptr, &screenNo);
            if (!xcb_connection_has_error(wm))
                break;
            xcb_disconnect(wm);
            wm = nullptr;
            QThread::msleep(20);
        }
        if (!wm)
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(wm)).data;
        root = screen->root;
        w = xcb_generate_id(wm);
        xcb_create_window(wm, XCB_COPY_FROM_PARENT, w, root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    ~WindowManagerStandIn()
    {
        if (!wm)
            return;
        if (w)
            xcb_destroy_window(wm, w);
        xcb_disconnect(wm);
    }
    bool connected() const { return wm != nullptr; }
    void watchRoot()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_change_window_attributes(wm, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(wm);
    }
    // The client messages about the window that reached the root window, once `enough` holds for
    // them or the patience runs out. The program sends them on a connection of its own, which the
    // server may read after this one: a round trip here does not wait for them.
    std::vector<xcb_client_message_event_t>
    messages(const std::function<bool(const std::vector<xcb_client_message_event_t> &)> &enough)
    {
        std::vector<xcb_client_message_event_t> out;
        QDeadlineTimer patience(kPatienceMs);
        do {
            std::free(xcb_get_input_focus_reply(wm, xcb_get_input_focus(wm), nullptr));
            while (xcb_generic_event_t *ev = xcb_poll_for_event(wm)) {
                if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    const auto *m = reinterpret_cast<xcb_client_message_event_t *>(ev);
                    if (m->window == w)
                        out.push_back(*m);
                }
                std::free(ev);
            }
            if (enough(out))
                break;
            QThread::msleep(10);
        } while (!patience.hasExpired());
        return out;
    }
};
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
        GTEST_SKIP() << "needs an X server";
    WindowManagerStandIn x;
    ASSERT_TRUE(x.connected());
    const QByteArray title = QStringLiteral("Datenblatt – 8042.pdf").toUtf8();
    xcb_change_property(x.wm, XCB_PROP_MODE_REPLACE, x.w, atom(x.wm, "_NET_WM_NAME"),
                        atom(x.wm, "UTF8_STRING"), 8, uint32_t(title.size()), title.constData());
    xcb_change_property(x.wm, XCB_PROP_MODE_REPLACE, x.root, atom(x.wm, "_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, 1, &x.w);
    x.watchRoot();

    // The program's own form: it reaches the display when first asked.
    const auto activation = WindowActivation::createOnFirstUse();
    ASSERT_TRUE(activation->isSupported());
    EXPECT_FALSE(activation->WinActivate(QStringLiteral("Datenblatt")));
    EXPECT_TRUE(activation->WinActivate(QString::fromUtf8(title)));

    const xcb_atom_t activeAtom = atom(x.wm, "_NET_ACTIVE_WINDOW");
    const auto asked = [activeAtom](const std::vector<xcb_client_message_event_t> &messages) {
        return std::any_of(messages.begin(), messages.end(),
                           [activeAtom](const auto &m) { return m.type == activeAtom; });
    };
    EXPECT_TRUE(asked(x.messages(asked)));
    xcb_delete_property(x.wm, x.root, atom(x.wm, "_NET_CLIENT_LIST"));
}

// Plays the window manager: the root window watched for the requests to add and to remove the
// attention state of a window.
TEST(WindowAttention, AsksTheWindowManagerToMarkTheWindowAndToTakeItBack)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server";
    WindowManagerStandIn x;
    ASSERT_TRUE(x.connected());
    x.watchRoot();

    const auto attention = WindowAttention::createOnFirstUse();
    ASSERT_TRUE(attention->isSupported());
    attention->request(x.w);
    attention->stop(x.w);

    const xcb_atom_t state = atom(x.wm, "_NET_WM_STATE");
    const xcb_atom_t demands = atom(x.wm, "_NET_WM_STATE_DEMANDS_ATTENTION");
    const auto actionsIn = [&](const std::vector<xcb_client_message_event_t> &messages) {
        std::vector<uint32_t> actions; // 1 adds the state, 0 removes it
        for (const xcb_client_message_event_t &m : messages)
            if (m.type == state && m.data.data32[1] == demands)
                actions.push_back(m.data.data32[0]);
        return actions;
    };
    EXPECT_EQ(actionsIn(x.messages([&](const auto &m) { return actionsIn(m).size() >= 2; })),
              (std::vector<uint32_t>{1, 0}));
}
