#include "KeyboardLayout.h"

#include "XcbProperty.h"

#include <QGuiApplication>
#include <QList>

namespace KeyboardLayout {

namespace {
QString firstOf(const QByteArray &layouts)
{
    return QString::fromLatin1(layouts.split(',').value(0)).trimmed().toLower();
}

// The first layout with its variant in the keyboard extension's own notation, "ch(fr)".
QString withVariant(const QByteArray &layouts, const QByteArray &variants)
{
    const QString layout = firstOf(layouts);
    const QString variant = firstOf(variants);
    return layout.isEmpty() || variant.isEmpty() || layout.contains(u'(')
               ? layout
               : layout + u'(' + variant + u')';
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
    const xcb_atom_t rules = XcbProperty::atom(c, "_XKB_RULES_NAMES", true);
    if (rules == XCB_ATOM_NONE)
        return {};
    return XcbProperty::read(c, screens.data->root, rules, XCB_ATOM_STRING, 1024);
}
} // namespace

QString fromRulesNames(const QByteArray &rulesNames)
{
    const QList<QByteArray> fields = rulesNames.split('\0');
    return fields.size() > 2 ? withVariant(fields[2], fields.value(3)) : QString();
}

QString current()
{
    if (const QString layout = fromRulesNames(rulesNamesOfDisplay()); !layout.isEmpty())
        return layout;
    return withVariant(qgetenv("XKB_DEFAULT_LAYOUT"), qgetenv("XKB_DEFAULT_VARIANT"));
}

} // namespace KeyboardLayout
