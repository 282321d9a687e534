#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// Where the parts-list window sits: inside the main window, beside one of its edges, or free.
enum class PartsListDock { Integrated, Top, Left, Right, Bottom, None };

namespace PartsListDocking {

// Settings value names of the six modes ("PL_INTEGRATED" ...), in the order of the enum.
QString settingName(PartsListDock mode);
// The mode of a docking-menu Tag (1 to 6); ok is false for any other Tag.
PartsListDock fromMenuTag(int tag, bool *ok);

// The new top-left corner of the list window's frame, given both windows' visible frames. The
// list window keeps its size; it stays where it is when undocked or integrated.
QPoint dockedPosition(PartsListDock mode, const QRect &mainFrame, const QRect &listFrame);

} // namespace PartsListDocking
