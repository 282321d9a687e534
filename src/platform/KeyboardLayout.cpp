#include "KeyboardLayout.h"

#include <QGuiApplication>
#include <QList>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace KeyboardLayout {

namespace {
QString firstOf(const QByteArray &layouts)
{
    return QString::fromLatin1(layouts.split(',').value(0)).trimmed().toLower();
}

// Over the application's own X connection: no connection of its own at start.
QByteArray rulesNamesOfDisplay()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem)
        return {};
    const char name[] = "_XKB_RULES_NAMES";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t rules = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (rules == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screens.data->root, rules, XCB_ATOM_STRING, 0, 1024), nullptr);
    QByteArray out;
    if (reply && reply->type != XCB_ATOM_NONE)
        out = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                         xcb_get_property_value_length(reply));
    std::free(reply);
    return out;
}
} // namespace

QString fromRulesNames(const QByteArray &rulesNames)
{
    const QList<QByteArray> fields = rulesNames.split('\0');
    return fields.size() > 2 ? firstOf(fields[2]) : QString();
}

QString current()
{
    if (const QString layout = fromRulesNames(rulesNamesOfDisplay()); !layout.isEmpty())
        return layout;
    return firstOf(qgetenv("XKB_DEFAULT_LAYOUT"));
}

} // namespace KeyboardLayout
