/*
 * Ticks, timeouts and waits that other code can use. tickCount counts milliseconds from its own
 * first call and truncates them to 32 bits, so it wraps after about 49.7 days. TimeoutElapsed
 * compares ticks against a fixed 15-second limit. Delay waits inside a nested event loop.
 */
#include "Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace Timing {

std::uint32_t tickCount()
{
    // The lambda starts the clock once, on the first call; every later call reads the same clock.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<std::uint32_t>(clock.elapsed());
}

bool TimeoutElapsed(std::uint32_t startTick, std::uint32_t now)
{
    // After a wrap, start 4294967000 and now 200 give 295 + 200 = 495 ms.
    const std::uint64_t elapsed = startTick <= now ? std::uint64_t(now - startTick)
                                                   : (std::uint64_t(4294967295u) - startTick) + now;
    return elapsed >= 15000;
}

bool TimeoutElapsed(std::uint32_t startTick)
{
    return TimeoutElapsed(startTick, tickCount());
}

void Delay(std::uint32_t ms)
{
    // With no application object there is no event loop to run, so the call returns at once
    // instead of blocking.
    if (ms == 0 || !QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), &loop, &QEventLoop::quit);
    // Quitting the application also ends the wait, so a pending Delay does not hold up shutdown.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                     &QEventLoop::quit);
    loop.exec();
}

} // namespace Timing
