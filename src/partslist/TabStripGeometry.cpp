/*
 * Lays out the parts-list tab strip and answers hit tests against that layout. calcTabMetrics puts
 * pinned tabs first in m_order, sizes the fixed-width tabs from the room left, and switches to the
 * scrolling layout when the unpinned tabs no longer fit. tabAtPlace and placeOf turn indexes into
 * places, so layout sums run by place while callers keep indexes. Hit tests build each tab's
 * trapezoid and test points by ray crossing. scrollOff, scrollViewLeft and scrollViewRight move
 * together in every scrolling method, and calcTabMetrics must run after tabs or width change,
 * since a stale m_order falls back to the identity order.
 */
#include "TabStripGeometry.h"

#include <algorithm>

void TabStripGeometry::calcTabMetrics()
{
    // Kept so that only the switch into scrolling, not every recalculation, scrolls the active tab
    // into view at the end.
    const bool wasScrolling = scrollMode;
    scrollMode = false;
    // The room for tabs: the width less tabOffset, one overlap, and 32 pixels for the add button
    // when it is shown.
    int avail = width - tabOffset - kOverlap - (showButton ? 32 : 0);
    m_order.clear();
    for (int i = 0; i < tabs.size(); ++i)
        if (tabPinned(i))
            m_order.push_back(i);
    pinnedCount = int(m_order.size());
    for (int i = 0; i < tabs.size(); ++i)
        if (!tabPinned(i))
            m_order.push_back(i);
    const int n = int(tabs.size()) - pinnedCount;
    // Each pinned tab takes 48 - 15 = 33 pixels beside its neighbour; two pinned tabs with offset
    // 0 give p = 66.
    const int p = (kPinnedTabWidth - kOverlap) * pinnedCount + tabOffset;
    avail -= p;
    // Example: width 600, button shown, two pinned and three unpinned tabs: avail = 553 - 66 =
    // 487, w = 162, which fits and stays under 192, so tabWidth = 177.
    int w = n > 0 ? avail / n : 0;
    w = std::max(w, kMinTabWidth);
    // When even tabs raised to the minimum width do not fit, w is set to the maximum width.
    if (avail < (w - kOverlap) * n)
        w = kMaxTabWidth;
    w = std::min(w, kMaxTabWidth);
    tabWidth = w + kOverlap;
    pinnedAreaWidth = pinnedCount > 0 ? p + kOverlap : 0;
    // 64 pixels are held back for the two arrows, the right one with the add button beside it.
    scrollAreaWidth = width - pinnedAreaWidth - 64;
    if (n > 0) {
        int total = p + kOverlap;
        if (autoSizeTabs)
            for (int k = 0; k < n; ++k)
                total += scrollTabWidth(k) - kOverlap;
        else
            total += n * w;
        if (total > width - 32) {
            scrollMode = true;
            // The scrolling layout shrinks fixed-width tabs to the minimum; scrollMax is how far
            // the strip's content reaches past its viewport, plus one.
            tabWidth = kMinTabWidth + kOverlap;
            scrollTabs = n;
            if (autoSizeTabs) {
                int sum = 0;
                for (int k = 0; k < n; ++k)
                    sum += scrollTabWidth(k) - kOverlap;
                scrollMax = sum + kOverlap + 1 - scrollAreaWidth;
            } else {
                scrollMax = (tabWidth - kOverlap) * n + kOverlap - scrollAreaWidth + 1;
            }
            scrollOff = std::max(0, scrollOff);
            scrollViewLeft = scrollOff;
            scrollViewRight = scrollOff + scrollAreaWidth;
        }
    }
    // The strip runs from just right of the 20-pixel left arrow to the left edge of the right
    // arrow.
    scrollTabsRect = QRect(QPoint(pinnedAreaWidth + 20, 0), QPoint(width - 44, height));
    // scrollToTab counts unpinned tabs only, so the place is shifted by pinnedCount.
    if (scrollMode && !wasScrolling && placeOf(active) > pinnedCount)
        scrollToTab(placeOf(active) - pinnedCount);
}

int TabStripGeometry::tabAtPlace(int place) const
{
    // When tabs changed since the last calcTabMetrics, or the place lies outside, the place is
    // taken as the index itself.
    if (place >= 0 && place < int(m_order.size()) && m_order.size() == std::size_t(tabs.size()))
        return m_order[std::size_t(place)];
    return place;
}

int TabStripGeometry::placeOf(int tab) const
{
    if (m_order.size() != std::size_t(tabs.size()))
        return tab;
    const auto at = std::find(m_order.begin(), m_order.end(), tab);
    return at == m_order.end() ? tab : int(at - m_order.begin());
}

void TabStripGeometry::scrollToActive()
{
    if (scrollMode && placeOf(active) >= pinnedCount)
        scrollToTab(placeOf(active) - pinnedCount);
}

bool TabStripGeometry::tabPinned(int i) const
{
    // An empty marker pins nothing, as every caption would start with it.
    return i >= 0 && i < tabs.size() && !pinnedStr.isEmpty() && tabs[i].startsWith(pinnedStr);
}

QString TabStripGeometry::tabName(int i) const
{
    if (i < 0 || i >= tabs.size())
        return {};
    return tabPinned(i) ? tabs[i].mid(pinnedStr.size()) : tabs[i];
}

int TabStripGeometry::tabWidthAt(int i) const
{
    if (i < 0 || i >= tabs.size())
        return 0;
    if (tabPinned(i))
        return kPinnedTabWidth;
    if (!autoSizeTabs)
        return tabWidth;
    // Example: "Main" under the default textWidth gives 28 + 36 = 64, and 78 when its close button
    // shows.
    int w = textWidth(tabName(i)) + 36;
    if (showClose && (!autoHideClose || i == active))
        w += 14;
    if (showImages && hasImage(i))
        w += 16;
    return w;
}

int TabStripGeometry::scrollTabWidth(int n) const
{
    // n counts unpinned tabs only; past them the width is 0.
    if (n < 0 || n + pinnedCount >= tabs.size())
        return 0;
    return tabWidthAt(tabAtPlace(n + pinnedCount));
}

int TabStripGeometry::tabLeft(int i) const
{
    int x = tabOffset;
    // Neighbours overlap, so each tab standing before this one adds its width less the overlap.
    for (int p = 0, end = placeOf(i); p < end && p < tabs.size(); ++p)
        x += tabWidthAt(tabAtPlace(p)) - kOverlap;
    return x;
}

int TabStripGeometry::scrollTabLeft(int n) const
{
    int x = 0;
    for (int k = 0; k < n; ++k)
        x += scrollTabWidth(k) - kOverlap;
    return x;
}

QPolygon TabStripGeometry::tabPolygon(int l, int r) const
{
    const int t = kOffsetTop;
    const int b = bottom();
    // The bottom corners stand at l and r; the sides slant in so the top runs from l + 14 to r -
    // 14.
    return QPolygon({QPoint(l, b), QPoint(l + 2, b - 3), QPoint(l + 11, t + 2),
                     QPoint(l + 12, t + 1), QPoint(l + 14, t), QPoint(r - 14, t),
                     QPoint(r - 12, t + 1), QPoint(r - 11, t + 2), QPoint(r - 2, b - 3),
                     QPoint(r, b)});
}

QPolygon TabStripGeometry::normalTabPolygon(int i) const
{
    const int l = tabLeft(i);
    return tabPolygon(l, l + tabWidthAt(i));
}

QPolygon TabStripGeometry::scrollTabPolygon(int n) const
{
    const int l = scrollTabLeft(n);
    return tabPolygon(l, l + scrollTabWidth(n));
}

bool TabStripGeometry::pointInPolygon(const QPolygon &p, int x, int y)
{
    bool in = false;
    // Even-odd rule: each edge that crosses row y right of x flips the answer. The half-open y
    // test counts a shared vertex once and skips horizontal edges, so the division never meets a
    // zero height.
    for (int i = 0, j = int(p.size()) - 1; i < p.size(); j = i++) {
        const QPoint a = p[i];
        const QPoint b = p[j];
        if (((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y())) &&
            x < double(b.x() - a.x()) * (y - a.y()) / double(b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

int TabStripGeometry::scrollCandidate(int x) const
{
    // Fixed tabs advance by tabWidth - kOverlap: with tabWidth 115, x = 250 gives 2.
    if (!autoSizeTabs)
        return x / (tabWidth - kOverlap);
    int c = -1;
    // The last tab whose left edge lies before x, or -1 when x is at or before 0.
    for (int n = 0, left = 0; n < scrollTabs && left < x; ++n) {
        c = n;
        left += scrollTabWidth(n) - kOverlap;
    }
    return c;
}

int TabStripGeometry::tabAt(QPoint pt) const
{
    const int x = pt.x();
    const int y = pt.y();
    // Candidates are places; the polygon of a place is its tab's.
    const auto polygonAt = [this](int place) { return normalTabPolygon(tabAtPlace(place)); };
    if (!scrollMode || x <= pinnedAreaWidth) {
        int c = -1;
        for (int p = 0, left = tabOffset; p < tabs.size() && left < x; ++p) {
            c = p;
            left += tabWidthAt(tabAtPlace(p)) - kOverlap;
        }
        if (c < 0)
            return -1;
        // The candidate moves left when the point is also inside the tab before it, unless the
        // candidate is active and holds the point; it moves right when the point is inside the
        // next tab.
        bool prev = c > 0 && pointInPolygon(polygonAt(c - 1), x, y);
        if (prev && tabAtPlace(c) == active)
            prev = !pointInPolygon(polygonAt(c), x, y);
        const bool next = c + 1 < tabs.size() && pointInPolygon(polygonAt(c + 1), x, y);
        c += (next ? 1 : 0) - (prev ? 1 : 0);
        if (!pointInPolygon(polygonAt(c), x, y))
            return -1;
        // In the scrolling layout the first unpinned tab does not stand at its normal-layout
        // place, so a hit there answers none.
        if (scrollMode && c == pinnedCount)
            return -1;
        return tabAtPlace(c);
    }
    if (x < pinnedAreaWidth + 20 || x > width - 44)
        return -1;
    // From control to strip coordinates: past the left arrow, then shifted by the scroll offset.
    const int sx = x + scrollOff - (pinnedAreaWidth + 20);
    int c = scrollCandidate(sx);
    if (c < 0 || c >= scrollTabs)
        return -1;
    bool prev = c > 0 && pointInPolygon(scrollTabPolygon(c - 1), sx, y);
    if (prev && tabAtPlace(c + pinnedCount) == active)
        prev = !pointInPolygon(scrollTabPolygon(c), sx, y);
    const bool next = c + 1 < scrollTabs && pointInPolygon(scrollTabPolygon(c + 1), sx, y);
    c += (next ? 1 : 0) - (prev ? 1 : 0);
    if (c < 0 || c >= scrollTabs || !pointInPolygon(scrollTabPolygon(c), sx, y))
        return -1;
    return tabAtPlace(c + pinnedCount);
}

void TabStripGeometry::scrollToTab(int n)
{
    if (n < 0)
        return;
    const int l = scrollTabLeft(n);
    const int r = l + scrollTabWidth(n);
    // Example: view 0 .. 300, tab 250 .. 350: scrollOff becomes 51, so the right edge lies one
    // pixel inside; a tab cut on the left is aligned to the view's left edge instead.
    if (scrollViewRight < r)
        scrollOff = r - scrollViewRight + scrollOff + 1;
    else if (l < scrollViewLeft)
        scrollOff = l;
    scrollViewLeft = scrollOff;
    scrollViewRight = scrollOff + scrollAreaWidth;
}

void TabStripGeometry::scrollBy(int direction)
{
    // Scrolling stops at 0 on the left and at scrollMax on the right, and never goes below 0 even
    // when scrollMax does.
    if (direction == -1)
        scrollOff = std::max(0, scrollOff - kScrollStep);
    else
        scrollOff = std::max(0, std::min(scrollMax, scrollOff + kScrollStep));
    scrollViewLeft = scrollOff;
    scrollViewRight = scrollOff + scrollAreaWidth;
}

bool TabStripGeometry::setActive(int value)
{
    if (value >= 0 && value < tabs.size()) {
        active = value;
        const int place = placeOf(value);
        if (scrollMode && place >= pinnedCount) {
            // For the last tab the offset starts from 0, so scrollToTab brings it in at the right
            // edge.
            if (place == tabs.size() - 1) {
                scrollOff = 0;
                scrollViewLeft = 0;
                scrollViewRight = scrollAreaWidth;
            }
            scrollToTab(place - pinnedCount);
        }
        return true;
    }
    // An invalid index falls back to tab 0; only without pinned tabs is tab 0 on the strip, at
    // place 0.
    active = 0;
    if (scrollMode && pinnedCount == 0)
        scrollToTab(0);
    return false;
}

void TabStripGeometry::resized()
{
    calcTabMetrics();
    if (scrollMode && scrollTabs > 0) {
        const int lastRight = scrollTabLeft(scrollTabs - 1) + scrollTabWidth(scrollTabs - 1);
        // A gap right of the last tab after resizing is closed by jumping to the furthest offset.
        if (lastRight < scrollViewRight)
            scrollOff = std::max(0, scrollMax);
        scrollViewLeft = scrollOff;
        scrollViewRight = scrollOff + scrollAreaWidth;
    }
}

int TabStripGeometry::closeAt(QPoint p) const
{
    const int t = tabAt(p);
    if (!showClose || t < 0 || tabPinned(t))
        return -1;
    // With auto-hide, an inactive tab shows no close button when fixed tabs are narrower than 100
    // pixels or tabs size themselves.
    if (autoHideClose && t != active && (tabWidth < kMinCloseWidth || autoSizeTabs))
        return -1;
    if (!scrollMode || p.x() <= pinnedAreaWidth)
        return closeRect(tabLeft(t) + tabWidthAt(t)).contains(p) ? t : -1;
    const int n = t - pinnedCount;
    const QPoint onStrip(p.x() + scrollOff - (pinnedAreaWidth + 20), p.y());
    return closeRect(scrollTabLeft(n) + scrollTabWidth(n)).contains(onStrip) ? t : -1;
}

int TabStripGeometry::lastTabRight() const
{
    const int last = int(tabs.size()) - 1;
    // Without tabs the add button starts at tabOffset.
    return last < 0 ? tabOffset : tabLeft(last) + tabWidthAt(last);
}

QPolygon TabStripGeometry::addButtonPolygon(int x0) const
{
    const int y0 = kOffsetTop + 6;
    return QPolygon({QPoint(x0 + 4, y0 + 15), QPoint(x0 + 1, y0 + 13), QPoint(x0 - 3, y0 + 1),
                     QPoint(x0 - 2, y0), QPoint(x0 + 21, y0), QPoint(x0 + 23, y0 + 2),
                     QPoint(x0 + 27, y0 + 14), QPoint(x0 + 26, y0 + 15)});
}

bool TabStripGeometry::addButtonAt(QPoint p) const
{
    if (!showButton)
        return false;
    // The scrolling layout puts an 18 by 16 button in the right corner instead of the slanted one.
    if (scrollMode)
        return QRect(width - 24, height - 20, 18, 16).contains(p);
    return pointInPolygon(addButtonPolygon(lastTabRight() + 1), p.x(), p.y());
}
