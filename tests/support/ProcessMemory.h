#pragma once

// This process's memory as the kernel counts it, for benchmarks that report peak growth.

#include <fstream>
#include <string>

namespace ProcessMemory {

// A value of /proc/self/status in kB ("VmRSS:", "VmHWM:"), or 0 when it cannot be read.
inline long statusKb(const char *key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string k = key;
    while (std::getline(f, line))
        if (line.rfind(k, 0) == 0)
            return std::stol(line.substr(k.size()));
    return 0;
}

// Lowers the peak (VmHWM) to what is resident now, so that a later reading shows a step's own.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace ProcessMemory
