// The tab strip's own features, on the control alone: close and add buttons, dragging, the list
// operations and the painting switches. The parts-list window leaves most of them off.
#include "partslist/ui/window/TrkSmartTabs.h"
#include "support/RealInput.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 600;

// A strip of its own, shown as a window of its own, with three tabs of fixed width.
struct Strip {
    QWidget window;
    TrkSmartTabs *tabs = new TrkSmartTabs(&window);

    explicit Strip(const QStringList &captions = {QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                                  QStringLiteral("Gamma")})
    {
        window.resize(kWidth, 60);
        tabs->setGeometry(0, 10, kWidth, 30);
        tabs->setTabs(captions);
        tabs->setActiveTab(0);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        tabs->relayout();
    }
    const TabStripGeometry &g() const { return tabs->geometry(); }
    QPoint centreOf(int tab) const { return {g().tabLeft(tab) + g().tabWidthAt(tab) / 2, 12}; }
    QPoint closeOf(int tab) const
    {
        return g().closeRect(g().tabLeft(tab) + g().tabWidthAt(tab)).center();
    }
    QImage image() const
    {
        QImage img(tabs->size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        tabs->render(&img);
        return img;
    }
};

TEST(TabStripControl, CloseAndAddButtonsAnswerClicks)
{
    const struct {
        const char *name;
        bool autoHideClose, closeAnswer;
        int tab; // whose close button is clicked
        QStringList after;
        int closeEvents;
    } cases[] = {
        {"closed when the handler agrees", false, true, 1, {"Alpha", "Gamma"}, 1},
        {"kept when the handler refuses", false, false, 1, {"Alpha", "Beta", "Gamma"}, 1},
        {"the active tab's button", false, true, 0, {"Beta", "Gamma"}, 1},
        // Auto-hide: an inactive tab has no button there; the click activates the tab.
        {"auto-hidden on an inactive tab", true, true, 1, {"Alpha", "Beta", "Gamma"}, 0},
    };
    for (const auto &c : cases) {
        Strip s;
        s.tabs->geometry().autoHideClose = c.autoHideClose;
        s.tabs->relayout();
        int events = 0;
        QObject::connect(s.tabs, &TrkSmartTabs::OnCloseTab, s.tabs, [&](int index, bool &close) {
            EXPECT_EQ(index, c.tab) << c.name;
            ++events;
            close = c.closeAnswer;
        });
        ASSERT_TRUE(RealInput::click(s.tabs, s.closeOf(c.tab))) << c.name;
        EXPECT_EQ(s.tabs->Tabs(), c.after) << c.name;
        EXPECT_EQ(events, c.closeEvents) << c.name;
        if (c.closeEvents == 0)
            EXPECT_EQ(s.tabs->ActiveTab(), c.tab) << c.name;
    }

    Strip s;
    QSignalSpy added(s.tabs, &TrkSmartTabs::OnAddClick);
    const QPoint add(s.g().lastTabRight() + 12, 4 + 6 + 8);
    ASSERT_TRUE(RealInput::click(s.tabs, add));
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(s.tabs->Tabs().size(), 3);
    // Pressed on the button, released beside it: no click.
    ASSERT_TRUE(RealInput::press(s.tabs, add));
    ASSERT_TRUE(RealInput::release(s.tabs, QPoint(kWidth - 5, 25)));
    EXPECT_EQ(added.count(), 1);
    // Without the button nothing is there to click.
    s.tabs->geometry().showButton = false;
    s.tabs->relayout();
    ASSERT_TRUE(RealInput::click(s.tabs, add));
    EXPECT_EQ(added.count(), 1);
}

TEST(TabStripControl, DraggedTabTakesTheNeighboursPlaceOnlyWhenAllowed)
{
    const struct {
        const char *name;
        bool allowed;
        QStringList after;
        int active;
    } cases[] = {
        {"allowed", true, {"Beta", "Gamma", "Alpha"}, 2},
        {"not allowed", false, {"Alpha", "Beta", "Gamma"}, 0},
    };
    for (const auto &c : cases) {
        Strip s;
        s.tabs->AllowTabDrag = c.allowed;
        const QPoint from = s.centreOf(0);
        ASSERT_TRUE(RealInput::press(s.tabs, from)) << c.name;
        ASSERT_TRUE(RealInput::moveTo(s.tabs, from + QPoint(3, 0)));
        ASSERT_TRUE(RealInput::moveTo(s.tabs, s.centreOf(2) + QPoint(20, 0)));
        ASSERT_TRUE(RealInput::release(s.tabs, s.centreOf(2) + QPoint(20, 0)));
        EXPECT_EQ(s.tabs->Tabs(), c.after) << c.name;
        EXPECT_EQ(s.tabs->ActiveTab(), c.active) << c.name;
    }
}

TEST(TabStripControl, ListOperationsKeepThePinnedBlockTogether)
{
    enum Op { Add, Insert, Delete, Pin, UnPin };
    const struct {
        const char *name;
        QStringList before;
        int active;
        Op op;
        int index;
        const char *caption;
        QStringList after;
        int activeAfter;
    } cases[] = {
        {"add", {"A", "B"}, 0, Add, 0, "C", {"A", "B", "C"}, 2},
        {"insert", {"A", "B"}, 0, Insert, 1, "X", {"A", "X", "B"}, 1},
        {"insert outside", {"A", "B"}, 0, Insert, 2, "X", {"A", "B"}, 0},
        {"unpinned into the block",
         {"!P", "!Q", "A"},
         2,
         Insert,
         1,
         "X",
         {"!P", "!Q", "X", "A"},
         2},
        {"pinned after the block", {"!P", "A", "B"}, 0, Insert, 2, "!X", {"!P", "!X", "A", "B"}, 1},
        {"delete the active last", {"A", "B", "C"}, 2, Delete, 2, "", {"A", "B"}, 1},
        {"delete before the active", {"A", "B", "C"}, 1, Delete, 0, "", {"B", "C"}, 1},
        {"delete outside", {"A", "B"}, 1, Delete, 5, "", {"A", "B"}, 1},
        {"pin the active", {"!P", "A", "B"}, 2, Pin, 2, "", {"!P", "!B", "A"}, 1},
        {"pin moves the active on",
         {"!P", "A", "B", "C"},
         1,
         Pin,
         2,
         "",
         {"!P", "!B", "A", "C"},
         2},
        {"pin a pinned one", {"!P", "A"}, 1, Pin, 0, "", {"!P", "A"}, 1},
        {"unpin the active", {"!P", "!Q", "A"}, 0, UnPin, 0, "", {"!Q", "P", "A"}, 1},
        {"unpin moves the active back", {"!P", "!Q", "A"}, 1, UnPin, 0, "", {"!Q", "P", "A"}, 0},
        {"unpin an unpinned one", {"!P", "A"}, 0, UnPin, 1, "", {"!P", "A"}, 0},
    };
    for (const auto &c : cases) {
        Strip s(c.before);
        s.tabs->setActiveTab(c.active);
        QSignalSpy changed(s.tabs, &TrkSmartTabs::OnTabChange);
        const QString caption = QString::fromLatin1(c.caption);
        switch (c.op) {
        case Add:
            s.tabs->AddTab(caption);
            break;
        case Insert:
            s.tabs->InsertTab(c.index, caption);
            break;
        case Delete:
            s.tabs->DeleteTab(c.index);
            break;
        case Pin:
            s.tabs->PinTab(c.index);
            break;
        case UnPin:
            s.tabs->UnPinTab(c.index);
            break;
        }
        EXPECT_EQ(s.tabs->Tabs(), c.after) << c.name;
        EXPECT_EQ(s.tabs->ActiveTab(), c.activeAfter) << c.name;
        if (c.op == Add || (c.op != Pin && c.op != UnPin && c.after != c.before))
            EXPECT_EQ(changed.count(), 1) << c.name;
    }
}

// How many pixels of a part of the image have exactly this colour.
int count(const QImage &img, const QRect &r, QColor colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += QColor(img.pixel(x, y)) == colour ? 1 : 0;
    return n;
}

TEST(TabStripControl, PaintingSwitchesShowOnTheStrip)
{
    const QColor magenta(0xFF, 0x00, 0xFF), green(0x00, 0xC0, 0x00), red(0xFF, 0x00, 0x00);
    // Images: the tab's own picture, left in its text room.
    {
        Strip s;
        QPixmap picture(16, 16);
        picture.fill(red);
        s.tabs->Images = {picture};
        s.tabs->setShowImages(true);
        QObject::connect(s.tabs, &TrkSmartTabs::OnGetImageIndex, s.tabs,
                         [](int tab, int &index) { index = tab == 1 ? 0 : -1; });
        const QImage img = s.image();
        const int left = s.g().tabLeft(1) + 14 + 1;
        EXPECT_GE(count(img, QRect(left, 5, 16, 24), red), 16 * 16 - 16);
        EXPECT_EQ(count(img, QRect(s.g().tabLeft(2) + 15, 5, 16, 24), red), 0);
    }
    // Custom drawing: once per tab, the active one selected, over what the strip drew.
    {
        Strip s;
        QList<int> states;
        QObject::connect(
            s.tabs, &TrkSmartTabs::OnCustomDraw, s.tabs,
            [&](QPainter &p, const QRect &r, const QString &, TrkSmartTabs::TabState state, int) {
                states << int(state);
                p.fillRect(QRect(r.center(), QSize(4, 4)), magenta);
            });
        const QImage img = s.image();
        EXPECT_EQ(states.size(), 3);
        EXPECT_EQ(states.count(int(TrkSmartTabs::stSelected)), 1);
        EXPECT_EQ(count(img, QRect(s.centreOf(2).x() - 8, 0, 16, 30), magenta), 16);
    }
    // Outline: the text gets its outline colour around it.
    for (bool outline : {false, true}) {
        Strip s;
        TrkSmartTabs::Colors colours = s.tabs->colors();
        colours.outInActive = green;
        s.tabs->setColors(colours);
        s.tabs->Outline = outline;
        const QImage img = s.image();
        const QRect text(s.g().tabLeft(1) + 14, 5, 40, 24);
        EXPECT_EQ(count(img, text, green) > 0, outline) << outline;
    }
    // Transparent: the parent's own background shows where the strip has no tab.
    for (bool transparent : {false, true}) {
        Strip s;
        s.window.setAutoFillBackground(true);
        QPalette p = s.window.palette();
        p.setColor(QPalette::Window, magenta);
        s.window.setPalette(p);
        s.tabs->setTransparent(transparent);
        QImage img(s.window.size(), QImage::Format_ARGB32);
        s.window.render(&img);
        EXPECT_EQ(QColor(img.pixel(kWidth - 3, 10 + 15)) == magenta, transparent) << transparent;
    }
}

// The active tab is open at the bottom: under it the strip's bottom line gives way to the
// background, and the row above that is the tab's own fill, no trace of an outline, in the normal
// and in the scrolling layout.
TEST(TabStripControl, ActiveTabIsOpenAtTheBottom)
{
    QStringList many;
    for (int i = 1; i <= 14; ++i)
        many << QStringLiteral("Parts list %1").arg(i);
    const struct {
        const char *name;
        QStringList captions;
        int active;
    } cases[] = {
        {"first of three", {QStringLiteral("Alpha"), QStringLiteral("Beta")}, 0},
        {"middle of three",
         {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")},
         1},
        {"scrolling layout", many, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Strip s(c.captions);
        TrkSmartTabs::Colors colours = s.tabs->colors();
        colours.background = QColor(0xEF, 0xEF, 0xEF);
        s.tabs->setColors(colours);
        s.tabs->setActiveTab(c.active);
        s.tabs->relayout();
        ASSERT_EQ(s.g().scrollMode, c.captions.size() > 3);
        const QImage img = s.image();
        const int b = s.g().bottom();
        // The columns of the active tab clear of its slanted sides.
        QList<int> under;
        for (int x = 0; x < img.width(); ++x)
            if (s.g().tabAt(QPoint(x, b - 4)) == c.active &&
                s.g().tabAt(QPoint(x - 16, b - 4)) == c.active &&
                s.g().tabAt(QPoint(x + 16, b - 4)) == c.active)
                under << x;
        ASSERT_FALSE(under.isEmpty());
        for (const int x : {under.first(), under[under.size() / 2], under.last()}) {
            EXPECT_EQ(QColor(img.pixel(x, b)), colours.background) << "x " << x;
            EXPECT_EQ(QColor(img.pixel(x, b - 1)), QColor(img.pixel(x, b - 4))) << "x " << x;
        }
    }
}

TEST(TabStripControl, OverlapsAreCutBackUnlessSeeThrough)
{
    QColor shown[2];
    for (bool seeThru : {false, true}) {
        Strip s;
        TrkSmartTabs::Colors colours = s.tabs->colors();
        colours.background = QColor(0x40, 0x40, 0xFF);
        colours.tabInActive = QColor(0xFF, 0xFF, 0x00);
        colours.levelInActive = 128; // translucent: what lies beneath shows
        s.tabs->setColors(colours);
        s.tabs->SeeThruTabs = seeThru;
        s.tabs->setActiveTab(0);
        const QImage img = s.image();
        // Inside tab 1, where tab 2's left slant lies beneath it.
        const int x = s.g().tabLeft(2) + 8;
        shown[seeThru] = QColor(img.pixel(x, 20));
    }
    EXPECT_NE(shown[0], shown[1]);
}

// The captions are smoothed as all the desktop's text is, whether or not the vector text is
// chosen: only the glyphs' look may differ.
TEST(TabStripControl, CaptionsAreSmoothedWithAndWithoutVectorText)
{
    for (bool vectorText : {false, true}) {
        Strip s;
        s.tabs->GdiPlusText = vectorText;
        const QImage img = s.image();
        // Greys between the text colour and the tab's white: the glyphs' smoothed edges (clear
        // of the active neighbour's slanted side and of the tab's top and bottom lines).
        const QRect text(s.g().tabLeft(1) + 18, 8, 36, 18);
        int between = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) {
                const int v = qGray(img.pixel(x, y));
                between += v > 20 && v < 235 ? 1 : 0;
            }
        EXPECT_GT(between, 0) << "vector text " << vectorText;
    }
}

// Where tabs overlap, a transparent strip shows its parent beneath a translucent tab, never its
// own background colour: in the overlap of two inactive tabs and under the active tab.
TEST(TabStripControl, TransparentOverlapsShowTheParent)
{
    const QColor parent(0xFF, 0x00, 0xFF), strip(0x40, 0x40, 0xFF), tab(0xFF, 0xFF, 0x00);
    QImage expected(1, 1, QImage::Format_ARGB32);
    expected.fill(parent);
    {
        QPainter p(&expected);
        QColor half = tab;
        half.setAlpha(128);
        p.fillRect(0, 0, 1, 1, half);
    }
    const QColor shouldShow(expected.pixel(0, 0));
    const struct {
        const char *where;
        int active;
        int tabWithOverlap; // the point lies in its left overlap
    } cases[] = {{"between inactive tabs", 0, 2}, {"under the active tab", 1, 1}};
    for (const auto &c : cases) {
        Strip s;
        s.window.setAutoFillBackground(true);
        QPalette pal = s.window.palette();
        pal.setColor(QPalette::Window, parent);
        s.window.setPalette(pal);
        TrkSmartTabs::Colors colours = s.tabs->colors();
        colours.background = strip;
        colours.tabInActive = colours.tabActive = tab;
        colours.levelInActive = colours.levelActive = 128;
        s.tabs->setColors(colours);
        s.tabs->setTransparent(true);
        s.tabs->setActiveTab(c.active);
        QImage img(s.window.size(), QImage::Format_ARGB32);
        s.window.render(&img);
        const QColor shown(img.pixel(s.g().tabLeft(c.tabWithOverlap) + 8, 10 + 20));
        EXPECT_NEAR(shown.red(), shouldShow.red(), 3) << c.where;
        EXPECT_NEAR(shown.green(), shouldShow.green(), 3) << c.where;
        EXPECT_NEAR(shown.blue(), shouldShow.blue(), 3) << c.where;
    }
}

TEST(TabStripControl, NamesKeepThePinnedMarkerAndInsertsShowFromTheStart)
{
    Strip s({QStringLiteral("!P"), QStringLiteral("A")});
    s.tabs->SetTabName(0, QStringLiteral("Q"));
    s.tabs->SetTabName(1, QStringLiteral("B"));
    s.tabs->SetTabName(2, QStringLiteral("outside"));
    EXPECT_EQ(s.tabs->Tabs(), QStringList({QStringLiteral("!Q"), QStringLiteral("B")}));
    EXPECT_EQ(s.tabs->GetTabName(0), QStringLiteral("Q"));

    // Too many tabs for the strip: scrolled to the last one, then a tab inserted near the
    // start is shown with the strip scrolled back to its beginning.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("Tab %1").arg(i);
    Strip scrolled(many);
    scrolled.tabs->setActiveTab(11);
    ASSERT_TRUE(scrolled.g().scrollMode);
    ASSERT_GT(scrolled.g().scrollOff, 0);
    scrolled.tabs->InsertTab(1, QStringLiteral("New"));
    EXPECT_EQ(scrolled.tabs->ActiveTab(), 1);
    EXPECT_EQ(scrolled.g().scrollOff, 0);
}

} // namespace
