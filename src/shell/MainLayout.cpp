#include "MainLayout.h"

#include <algorithm>
#include <cmath>

namespace MainLayout {

int zoomStep(int position, int delta)
{
    return std::clamp(position + delta, ZoomMin, ZoomMax);
}

int photoPanelWidth(int currentWidth, QSize picture, int panelHeight, int cadButtonWidth)
{
    if (picture.height() <= 0)
        return currentWidth;
    if (picture.width() == picture.height())
        return panelHeight + cadButtonWidth;
    // nearbyint rounds halves to even in the default rounding mode.
    const double w = std::nearbyint(double(picture.width()) * panelHeight / picture.height());
    return std::max(0, int(w)) + cadButtonWidth;
}

int typeCodeWidth(const Detail &d)
{
    return std::max(0, d.panelWidth - d.cadButtonWidth - d.addInfo2Width - d.photoWidth - 2);
}

int descriptionWidth(const Detail &d)
{
    return std::max(0, d.panelWidth - d.partNoWidth - d.cadButtonWidth - d.addInfo1Width -
                           d.photoWidth - 2);
}

int quickDatasheetWidth(const Detail &d)
{
    return std::max(0, d.singleSelectWidth - d.photoPanelWidth - d.symbolPictureWidth - 5);
}

int outdatedPanelWidth(const Detail &d)
{
    return std::max(0, d.panelWidth - d.photoWidth - d.symbolWidth - 20);
}

int partsListHeight(int partsListHeight, int productListHeight)
{
    if (productListHeight < 15)
        return std::max(0, partsListHeight - 15);
    return partsListHeight;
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

int customerBoxLeft(int firstButtonLeft, int visibleButtons)
{
    return firstButtonLeft + 5 + 43 * visibleButtons;
}

int fitComboWidth(int currentWidth, const QList<int> &textWidths, int maxVisibleItems,
                  int scrollBarWidth)
{
    int m = 0;
    for (int w : textWidths)
        m = std::max(m, w + 24);
    if (currentWidth >= m)
        return currentWidth;
    if (textWidths.size() > maxVisibleItems)
        m += scrollBarWidth;
    return m;
}

FilterPlacement placeFilterButtons(const FilterInput &in)
{
    auto column = [&](int i) { return i >= 0 && i < in.columns.size() ? in.columns[i] : Column{}; };
    FilterPlacement p;
    // The core-range button ends at the type column's right edge; the filter buttons stack to
    // its left, hidden ones taking no room.
    p.coreRangeLeft = column(1).left + column(1).width - in.coreRangeWidth - 1;
    int left = p.coreRangeLeft;
    for (size_t n = 0; n < 9; ++n) {
        left -= in.filterWidths[n];
        p.filterLefts[n] = left;
    }
    p.typePanelLeft = p.filterLefts[8] - in.typePanelWidth - 2;
    p.designationPanelLeft = column(3).left + column(3).width - in.designationPanelWidth - 2;
    for (size_t n = 0; n < 9; ++n) {
        const Column c = column(int(n) + 1 + 4);
        p.addInfoPanelLefts[n] = c.left + c.width - in.addInfoPanelWidths[n] - 2;
    }
    return p;
}

} // namespace MainLayout
