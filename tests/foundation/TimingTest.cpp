/*
 * Checks that the timeout test on a 32-bit millisecond count gives the expected answer when start
 * lies just below the wrap and now just past it, as well as on plain differences, and that a zero
 * delay returns at once.
 */
#include "foundation/Timing.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(Timing, TimeoutElapsedAcrossTheWrap)
{
    struct Case {
        std::uint32_t start, now;
        bool elapsed;
    };
    const Case cases[] = {
        {4294967286u, 14990, false}, // elapsed 14,999
        {4294967286u, 14991, true},  // elapsed 15,000
        {1000, 16000, true},         {1000, 15999, false}, {0, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Timing::TimeoutElapsed(c.start, c.now), c.elapsed) << c.start << " " << c.now;
}

TEST(Timing, DelayZeroReturnsAtOnce)
{
    QElapsedTimer t;
    t.start();
    Timing::Delay(0);
    EXPECT_LT(t.elapsed(), 50);
}
