/*
 * Maps the parts-list docking modes to their settings names and docking-menu Tags, and works out
 * where the list window's frame goes when it is docked beside the main window.
 */
#include "PartsListDocking.h"

namespace PartsListDocking {

QString settingName(PartsListDock mode)
{
    switch (mode) {
    case PartsListDock::Integrated:
        return QStringLiteral("PL_INTEGRATED");
    case PartsListDock::Top:
        return QStringLiteral("PL_TOP");
    case PartsListDock::Left:
        return QStringLiteral("PL_LEFT");
    case PartsListDock::Right:
        return QStringLiteral("PL_RIGHT");
    case PartsListDock::Bottom:
        return QStringLiteral("PL_BOTTOM");
    case PartsListDock::None:
        return QStringLiteral("PL_NONE");
    }
    return {};
}

// Tags run 1 to 6 in enum order, so Tag 3 gives Left (3 − 1 = 2); any other Tag sets ok to false
// and returns Integrated.
PartsListDock fromMenuTag(int tag, bool *ok)
{
    *ok = tag >= 1 && tag <= 6;
    return *ok ? PartsListDock(tag - 1) : PartsListDock::Integrated;
}

// m is the main window's frame and p the list's; Left with m.left() 500 and a list width of 300
// gives x 200, with the tops aligned.
QPoint dockedPosition(PartsListDock mode, const QRect &m, const QRect &p)
{
    switch (mode) {
    case PartsListDock::Left:
        return {m.left() - p.width(), m.top()};
    case PartsListDock::Right:
        return {m.left() + m.width(), m.top()};
    case PartsListDock::Top:
        return {m.left(), m.top() - p.height()};
    case PartsListDock::Bottom:
        return {m.left(), m.top() + m.height()};
    case PartsListDock::Integrated:
    case PartsListDock::None:
        break;
    }
    return p.topLeft();
}

} // namespace PartsListDocking
