#pragma once

#include <QPoint>
#include <QRect>

// The main window's zoom steps and its place on the screen, as plain arithmetic; everything
// else of the window's geometry is left to its layouts.
namespace MainLayout {

inline constexpr int ZoomMin = 6;
inline constexpr int ZoomMax = 18;
inline constexpr int ZoomDefault = 12;
int zoomStep(int position, int delta); // clamped to ZoomMin .. ZoomMax

// Where a window of the frame given goes so that it lies in the work area of its screen: the
// right and bottom edges are pulled in first, then the left and top edges, so a window larger
// than the work area ends at its left and top. The size never changes.
QPoint KeepFormOnScreen(const QRect &frame, const QRect &workArea);

} // namespace MainLayout
