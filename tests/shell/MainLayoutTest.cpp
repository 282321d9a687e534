#include "shell/MainLayout.h"

#include <gtest/gtest.h>

using namespace MainLayout;

TEST(MainLayout, PhotoPanelFollowsThePhoto)
{
    const struct {
        int current;
        QSize picture;
        int height;
        int expect;
    } cases[] = {
        {99, QSize(300, 300), 135, 135 + 22}, // square
        {99, QSize(400, 300), 135, 180 + 22},
        {99, QSize(3, 2), 135, 202 + 22}, // 202.5: the half goes to the even 202
        {99, QSize(5, 2), 135, 338 + 22}, // 337.5 -> 338
        {99, QSize(400, 0), 135, 99},     // no picture: unchanged
        {99, QSize(0, 0), 135, 99},
    };
    for (const auto &c : cases)
        EXPECT_EQ(photoPanelWidth(c.current, c.picture, c.height, 22), c.expect)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(MainLayout, NothingNegativeAtTheSmallestWindow)
{
    Detail d;
    d.panelWidth = 800;
    d.singleSelectWidth = 800;
    d.photoWidth = 180;
    d.photoPanelWidth = 202;
    d.symbolPictureWidth = 60;
    d.symbolWidth = 60;
    d.partNoWidth = 100;
    d.addInfo1Width = 50;
    d.addInfo2Width = 40;
    EXPECT_EQ(typeCodeWidth(d), 800 - 22 - 40 - 180 - 2);
    EXPECT_EQ(descriptionWidth(d), 800 - 100 - 22 - 50 - 180 - 2);
    EXPECT_EQ(quickDatasheetWidth(d), 800 - 202 - 60 - 5);
    EXPECT_EQ(outdatedPanelWidth(d), 800 - 180 - 60 - 20);

    d.panelWidth = d.singleSelectWidth = 120; // the window at its minimum
    EXPECT_EQ(typeCodeWidth(d), 0);
    EXPECT_EQ(descriptionWidth(d), 0);
    EXPECT_EQ(quickDatasheetWidth(d), 0);
    EXPECT_EQ(outdatedPanelWidth(d), 0);

    EXPECT_EQ(partsListHeight(200, 14), 185);
    EXPECT_EQ(partsListHeight(200, 15), 200);
    EXPECT_EQ(partsListHeight(10, 0), 0);
}

TEST(MainLayout, ZoomCustomerBoxAndComboWidth)
{
    EXPECT_EQ(zoomStep(12, +1), 13);
    EXPECT_EQ(zoomStep(18, +1), 18);
    EXPECT_EQ(zoomStep(6, -1), 6);
    EXPECT_EQ(customerBoxLeft(100, 3), 100 + 5 + 129);
    EXPECT_EQ(customerBoxLeft(100, 0), 105);
    EXPECT_EQ(fitComboWidth(300, {100, 250}, 8, 17), 300); // wide enough already
    EXPECT_EQ(fitComboWidth(100, {100, 250}, 8, 17), 274);
    EXPECT_EQ(fitComboWidth(100, {100, 250, 1, 1, 1, 1, 1, 1, 1}, 8, 17), 274 + 17);
}

TEST(MainLayout, FilterButtonsSitOverTheirColumns)
{
    FilterInput in;
    // Scrolled 30 pixels to the left: lefts as shown.
    for (int i = 0; i < 14; ++i)
        in.columns.append(Column{i * 100 - 30, 100});
    in.coreRangeWidth = 20;
    const FilterPlacement none = placeFilterButtons(in);
    EXPECT_EQ(none.coreRangeLeft, 70 + 100 - 20 - 1);
    // All product-filter buttons hidden: the type panel ends 2 pixels left of the star.
    EXPECT_EQ(none.typePanelLeft + in.typePanelWidth + 2, none.coreRangeLeft);
    EXPECT_EQ(none.designationPanelLeft, 270 + 100 - 22 - 2);

    in.filterWidths = {10, 0, 30, 0, 0, 0, 0, 0, 0};
    in.addInfoPanelWidths[1] = 22; // additional information 2: column 6
    const FilterPlacement some = placeFilterButtons(in);
    EXPECT_EQ(some.filterLefts[0], some.coreRangeLeft - 10);
    EXPECT_EQ(some.filterLefts[2], some.coreRangeLeft - 40);
    EXPECT_EQ(some.filterLefts[8], some.coreRangeLeft - 40);
    EXPECT_EQ(some.typePanelLeft, some.coreRangeLeft - 40 - 22 - 2);
    EXPECT_EQ(some.addInfoPanelLefts[1], 570 + 100 - 22 - 2);
}

TEST(MainLayout, KeepFormOnScreenPullsTheWindowIntoTheWorkArea)
{
    const QRect work(0, 30, 1000, 700); // a panel above: the work area starts at 30
    const struct {
        QRect frame;
        QPoint expect;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100}},   // inside: stays
        {{800, 100, 400, 300}, {600, 100}},   // beyond the right edge
        {{100, 600, 400, 300}, {100, 430}},   // beyond the bottom
        {{-50, 0, 400, 300}, {0, 30}},        // left of and above the work area
        {{900, 650, 400, 300}, {600, 430}},   // beyond both
        {{200, 200, 1200, 900}, {0, 30}},     // larger than the work area: left and top edges
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepFormOnScreen(c.frame, work), c.expect) << c.frame.x() << "," << c.frame.y();
}
