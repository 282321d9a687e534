#pragma once

#include <QPolygon>
#include <QRect>
#include <QStringList>

#include <functional>
#include <vector>

// Metrics and hit tests of the parts-list tab strip, free of any widget so that they can be
// checked as tables. Tabs are trapezoids that overlap their neighbours by kOverlap pixels; when
// they no longer fit, the unpinned tabs move onto a strip of their own that scrolls between two
// arrows (the "scrolling layout").
//
// Pinned tabs (captions beginning with the marker) stand first, in the order of their indexes,
// then the others. A tab keeps its index wherever it stands, since the index names its list; the
// functions below take and return indexes unless they say "place".
class TabStripGeometry {
public:
    static constexpr int kMinTabWidth = 100;
    static constexpr int kMaxTabWidth = 192;
    static constexpr int kPinnedTabWidth = 48;
    static constexpr int kOverlap = 15;
    static constexpr int kOffsetTop = 4;
    static constexpr int kScrollStep = kMinTabWidth / 4;
    static constexpr int kMinCloseWidth = 100;

    // Settings of the strip.
    int width = 150;
    int height = 30;
    int tabOffset = 0;
    bool showButton = true;
    bool showClose = true;
    bool autoHideClose = false;
    bool autoSizeTabs = false;
    QString pinnedStr = QStringLiteral("!");
    QStringList tabs;
    std::function<int(const QString &)> textWidth = [](const QString &s) {
        return 7 * int(s.size());
    };
    // Images on unpinned tabs widen auto-sized tabs; whether tab i shows one.
    bool showImages = false;
    std::function<bool(int)> hasImage = [](int) { return false; };

    // State, as the last calcTabMetrics left it.
    int active = 0;
    bool scrollMode = false;
    int tabWidth = 0; // width of an unpinned tab of fixed width, overlap included
    int pinnedCount = 0;
    int pinnedAreaWidth = 0;
    int scrollAreaWidth = 0;
    int scrollOff = 0;
    int scrollMax = 0;
    int scrollViewLeft = 0;
    int scrollViewRight = 0;
    int scrollTabs = 0;
    QRect scrollTabsRect;

    void calcTabMetrics();

    bool tabPinned(int i) const;
    // The caption without the pinned marker; empty outside the list.
    QString tabName(int i) const;
    // The tab standing at a place from the left, and the place of a tab.
    int tabAtPlace(int place) const;
    int placeOf(int tab) const;
    int tabWidthAt(int i) const;     // any tab
    int scrollTabWidth(int n) const; // n-th unpinned tab
    int tabLeft(int i) const;        // normal layout
    int scrollTabLeft(int n) const;  // on the scrolled strip, 0 for the first unpinned tab
    int bottom() const { return height - 1; }
    QPolygon tabPolygon(int left, int right) const;
    QPolygon normalTabPolygon(int i) const;
    QPolygon scrollTabPolygon(int n) const;
    // The tab under a point of the control, -1 for none. In an overlap the left tab wins unless
    // the right one is active.
    int tabAt(QPoint p) const;
    static bool pointInPolygon(const QPolygon &poly, int x, int y);

    // Close buttons and the add button.
    int tabsHeight() const { return height - 1 - kOffsetTop; }
    // The close button's square of a tab whose right edge is r (normal layout or on the strip).
    QRect closeRect(int r) const { return {r - 27, tabsHeight() / 2 + kOffsetTop - 4, 12, 12}; }
    // The tab whose close button is under a point of the control, -1 for none; a pinned tab has
    // none, and with auto-hide only the active one answers.
    int closeAt(QPoint p) const;
    // The right edge of the last tab in the normal layout.
    int lastTabRight() const;
    // The slanted add button of the normal layout, its left end at x0.
    QPolygon addButtonPolygon(int x0) const;
    // The add button under a point of the control.
    bool addButtonAt(QPoint p) const;

    // Scrolling layout only.
    void scrollToTab(int n);
    void scrollBy(int direction); // -1 left, anything else right
    QRect leftArrowRect() const { return {pinnedAreaWidth, 0, 20, height}; }
    QRect rightArrowRect() const { return {width - 44, 0, 20, height}; }

    // Returns true when the strip announces the change (the index was valid).
    bool setActive(int value);
    // After the control changed its size.
    void resized();

    // Brings the active tab into view in the scrolling layout, when it scrolls.
    void scrollToActive();

private:
    int scrollCandidate(int x) const;
    std::vector<int> m_order; // tab index by place, as the last calcTabMetrics found it
};
