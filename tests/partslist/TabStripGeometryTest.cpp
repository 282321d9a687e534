/*
 * Unit tests for TabStripGeometry's layout of a tab strip, and for the PartsListDocking helpers.
 * Each test builds a strip with windowStrip, which sets every input and ends with calcTabMetrics.
 * The tests then check tab positions, polygons, hit tests and scroll state. Later calls such as
 * scrollBy, setActive or resized act on that computed state. Text is measured at 7 pixels per
 * character, so every expected number can be worked out by hand.
 */
#include "partslist/TabStripGeometry.h"

#include "partslist/PartsListDocking.h"

#include <gtest/gtest.h>

namespace {

// The strip as the parts-list window sets it up: tabs sized to their text, offset 3, no add or
// close buttons, and no pinning (a name that begins with "!" is just a name).
TabStripGeometry windowStrip(int width, int active = 0)
{
    TabStripGeometry g;
    g.width = width;
    g.height = 30;
    g.tabOffset = 3;
    g.showButton = false;
    g.showClose = false;
    g.autoHideClose = true;
    g.autoSizeTabs = true;
    g.pinnedStr.clear();
    // A fixed 7 pixels per character keeps widths computable: 15 characters give 105, and each tab
    // adds 36 around its text.
    g.textWidth = [](const QString &s) { return 7 * int(s.size()); };
    for (int i = 1; i <= 10; ++i)
        g.tabs << QStringLiteral("Parts list %1[0]").arg(i % 10); // 15 characters: 141 wide
    // calcTabMetrics comes last, after every input it reads is set; tests that later change the
    // width or names call it again.
    g.active = active;
    g.calcTabMetrics();
    return g;
}

TEST(TabStripGeometry, TabsThatFitLieSideBySide)
{
    const TabStripGeometry g = windowStrip(1400);
    EXPECT_FALSE(g.scrollMode);
    for (int i = 0; i < 10; ++i) {
        // Neighbouring tabs overlap by 15 pixels, so each tab starts 126 after the one before: tab
        // 1 at 129, tab 2 at 255.
        EXPECT_EQ(g.tabLeft(i), 3 + i * (141 - 15)) << i;
        EXPECT_EQ(g.tabWidthAt(i), 15 * 7 + 36) << i;
    }
    const QPolygon p = g.normalTabPolygon(0);
    // Tab 0 spans x 3 to 144 (141 wide), from the bottom row at y 29 up to y 4, with slanted
    // sides.
    EXPECT_EQ(p, QPolygon({QPoint(3, 29), QPoint(5, 26), QPoint(14, 6), QPoint(15, 5),
                           QPoint(17, 4), QPoint(130, 4), QPoint(132, 5), QPoint(133, 6),
                           QPoint(142, 26), QPoint(144, 29)}));
}

TEST(TabStripGeometry, HitTestsInTheNormalLayout)
{
    // With tab 2 active, tab 0 covers 3..144, tab 1 129..270, tab 2 255..396 and tab 3 381..522.
    // So 136 lies where tabs 0 and 1 overlap, and 262 and 388 lie in the overlaps on either side
    // of the active tab.
    const TabStripGeometry g = windowStrip(1400, 2);
    const struct {
        const char *what;
        QPoint p;
        int tab;
    } cases[] = {
        {"inside the first tab", {10, 20}, 0},
        {"overlap of two inactive tabs: left wins", {136, 15}, 0},
        {"overlap left of the active tab: active wins", {262, 15}, 2},
        {"overlap right of the active tab: active wins", {388, 15}, 2},
        {"outside the slanted corner", {4, 6}, -1},
        {"above the tabs", {50, 2}, -1},
        {"right of the last tab", {1350, 15}, -1},
        {"left of the first tab", {1, 28}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(g.tabAt(c.p), c.tab) << c.what;
}

TEST(TabStripGeometry, ScrollingLayoutMetricsAndHits)
{
    TabStripGeometry g = windowStrip(600);
    // At 600 the tabs no longer fit. The scrolled area is 536 wide, from x 20 to 556, with the
    // arrows outside it. The content is 10*126+15+1 = 1276 wide, so scrollMax is 740.
    ASSERT_TRUE(g.scrollMode);
    EXPECT_EQ(g.scrollAreaWidth, 536);
    EXPECT_EQ(g.scrollMax, 10 * 126 + 15 + 1 - 536);
    EXPECT_EQ(g.scrollTabsRect, QRect(QPoint(20, 0), QPoint(556, 30)));

    const struct {
        int scrollSteps;
        QPoint p;
        int tab;
    } cases[] = {
        {0, {25, 15}, -1},                     // on the strip, left of the first tab's slant
        {0, {40, 15}, 0},   {0, {10, 15}, -1}, // the left arrow
        {0, {560, 15}, -1},                    // the right arrow
        {2, {40, 15}, 0},   {2, {170, 15}, 1}, {40, {540, 15}, 9}, // scrolled to the end
    };
    // Forty steps are expected to reach the end, where x 540 falls on tab 9 (1137..1278 in the
    // strip).
    for (const auto &c : cases) {
        // Each case gets a fresh strip, so the scroll steps of one case don't carry into the next.
        TabStripGeometry s = windowStrip(600);
        for (int i = 0; i < c.scrollSteps; ++i)
            s.scrollBy(1);
        EXPECT_EQ(s.tabAt(c.p), c.tab) << c.scrollSteps << " " << c.p.x();
    }
}

TEST(TabStripGeometry, ScrollingClampsAndFollowsTheActiveTab)
{
    TabStripGeometry g = windowStrip(600);
    // From 0, a step to the left stays clamped at 0; scrollBy(0) then moves the view right by 25.
    g.scrollBy(-1);
    EXPECT_EQ(g.scrollOff, 0);
    g.scrollBy(0);
    EXPECT_EQ(g.scrollOff, 25);
    // setActive returns true for a valid index and scrolls the newly active tab into view. Tab 9
    // can only be shown at scrollMax.
    EXPECT_TRUE(g.setActive(9));
    EXPECT_EQ(g.scrollOff, g.scrollMax);
    g.scrollBy(1);
    EXPECT_EQ(g.scrollOff, g.scrollMax);
    EXPECT_TRUE(g.setActive(4));
    EXPECT_EQ(g.scrollOff, 4 * 126); // scrolled left just far enough to show it
    // Index 10 is past the last tab, so setActive returns false and the strip is left with tab 0
    // active, scrolled to 0.
    EXPECT_FALSE(g.setActive(10));
    EXPECT_EQ(g.active, 0);
    EXPECT_EQ(g.scrollOff, 0);

    // Becoming narrow with a later tab active brings that tab into view.
    TabStripGeometry wide = windowStrip(1400, 7);
    wide.width = 600;
    // Running calcTabMetrics again after the width change turns on scroll mode and brings the
    // active tab into view.
    wide.calcTabMetrics();
    ASSERT_TRUE(wide.scrollMode);
    // Tab 7's right edge is 7*126+141 = 1023, so an offset of 1023-536+1 = 488 puts that edge at
    // the right end of the 536-pixel area.
    const int right = 7 * 126 + 141;
    EXPECT_EQ(wide.scrollOff, right - 536 + 1);

    // Growing while scrolled to the end keeps the last tab at the right edge.
    g.setActive(9);
    g.width = 900;
    // At 900 the area is 836 wide and scrollMax drops from 740 to 440. resized keeps the offset,
    // which was at the end, pinned to the new maximum.
    g.resized();
    EXPECT_EQ(g.scrollOff, g.scrollMax);
    EXPECT_EQ(g.scrollMax, 1276 - 836);
}

TEST(TabStripGeometry, PinnedMarkerOnlyWhereAPrefixIsSet)
{
    TabStripGeometry g = windowStrip(1400);
    g.tabs[3] = QStringLiteral("!Project");
    g.calcTabMetrics();
    // With pinnedStr empty, '!' is ordinary text: eight characters give 56+36 = 92.
    EXPECT_FALSE(g.tabPinned(3));
    EXPECT_EQ(g.tabName(3), QStringLiteral("!Project"));
    EXPECT_EQ(g.tabWidthAt(3), 8 * 7 + 36);

    g.pinnedStr = QStringLiteral("!");
    g.calcTabMetrics();
    EXPECT_TRUE(g.tabPinned(3));
    // Once '!' is the pinned prefix, tabName drops it. An index past the last tab yields an empty
    // string.
    EXPECT_EQ(g.tabName(3), QStringLiteral("Project"));
    EXPECT_EQ(g.tabName(10), QString());
}

TEST(PartsListDocking, PlacesTheListFrameBesideTheMainFrame)
{
    // The main frame sits at (400,300) and is 800 by 600; the list is 500 by 350. Left puts the
    // list's right edge at x 400 (400-500 = -100), Right puts the list at 1200, Top puts its
    // bottom at y 300 (300-350 = -50), and Bottom puts it at 900. None and Integrated keep the
    // list where it is.
    const QRect mainFrame(400, 300, 800, 600);
    const QRect listFrame(10, 20, 500, 350);
    const struct {
        PartsListDock mode;
        QPoint at;
    } cases[] = {
        {PartsListDock::Left, {-100, 300}}, {PartsListDock::Right, {1200, 300}},
        {PartsListDock::Top, {400, -50}},   {PartsListDock::Bottom, {400, 900}},
        {PartsListDock::None, {10, 20}},    {PartsListDock::Integrated, {10, 20}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PartsListDocking::dockedPosition(c.mode, mainFrame, listFrame), c.at)
            << PartsListDocking::settingName(c.mode).toStdString();
    bool ok = true;
    // Menu tag 3 maps to Left and sets ok to true; tags 0, 7 and -1 set ok to false.
    EXPECT_EQ(PartsListDocking::fromMenuTag(3, &ok), PartsListDock::Left);
    EXPECT_TRUE(ok);
    for (int bad : {0, 7, -1}) {
        PartsListDocking::fromMenuTag(bad, &ok);
        EXPECT_FALSE(ok) << bad;
    }
}

} // namespace
