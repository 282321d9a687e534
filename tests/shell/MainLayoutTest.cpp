#include "shell/MainLayout.h"

#include <gtest/gtest.h>

using namespace MainLayout;

TEST(MainLayout, ZoomStepsStayInRange)
{
    EXPECT_EQ(zoomStep(12, +1), 13);
    EXPECT_EQ(zoomStep(18, +1), 18);
    EXPECT_EQ(zoomStep(6, -1), 6);
}

TEST(MainLayout, KeepFormOnScreenPullsTheWindowIntoTheWorkArea)
{
    const QRect work(0, 30, 1000, 700); // a panel above: the work area starts at 30
    const struct {
        QRect frame;
        QPoint expect;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100}}, // inside: stays
        {{800, 100, 400, 300}, {600, 100}}, // beyond the right edge
        {{100, 600, 400, 300}, {100, 430}}, // beyond the bottom
        {{-50, 0, 400, 300}, {0, 30}},      // left of and above the work area
        {{900, 650, 400, 300}, {600, 430}}, // beyond both
        {{200, 200, 1200, 900}, {0, 30}},   // larger than the work area: left and top edges
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeepFormOnScreen(c.frame, work), c.expect) << c.frame.x() << "," << c.frame.y();
}
