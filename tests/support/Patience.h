#pragma once

#include <QTest>

// How long a test waits for something that must happen. Every wait ends as soon as its condition
// holds; the bound only ends a test whose condition never comes, so it is set for the busiest
// machine the suite runs on (many tests at once, other builds beside them, the sanitizers).
inline constexpr int kPatienceMs = 30'000;

// Turns the event loop until `done` holds or the patience runs out; whether it holds.
template <typename Condition> bool waitUntil(Condition done)
{
    return QTest::qWaitFor(done, kPatienceMs);
}
