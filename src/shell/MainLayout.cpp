/*
 * Clamps zoom positions and moves a window frame into a work area, as pure functions of their
 * arguments.
 */
#include "MainLayout.h"

#include <algorithm>

namespace MainLayout {

int zoomStep(int position, int delta)
{
    return std::clamp(position + delta, ZoomMin, ZoomMax);
}

QPoint KeepFormOnScreen(const QRect &frame, const QRect &workArea)
{
    QPoint at = frame.topLeft();
    if (frame.right() > workArea.right())
        at.setX(workArea.right() - frame.width() + 1);
    if (frame.bottom() > workArea.bottom())
        at.setY(workArea.bottom() - frame.height() + 1);
    at.setX(std::max(at.x(), workArea.left()));
    at.setY(std::max(at.y(), workArea.top()));
    return at;
}

} // namespace MainLayout
