#pragma once

#include <cstdint>
#include <functional>

namespace Timing {

// 32-bit millisecond tick that wraps like the peers' tick counter.
std::uint32_t tickCount();
// Whether 15 s have passed since startTick, allowing for one wrap of the counter.
bool TimeoutElapsed(std::uint32_t startTick, std::uint32_t now);
bool TimeoutElapsed(std::uint32_t startTick);
// Waits ms milliseconds while the event loop keeps running (timers, painting, input).
void Delay(std::uint32_t ms);

} // namespace Timing
