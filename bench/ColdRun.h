#pragma once

// Runs the benchmark program itself again as a fresh process with one flag, so that a measured
// step starts as it does for a user: with none of the program's pages mapped and a fresh heap.
// The child prints its measured numbers on one line of standard output and ends.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ColdRun {

// The numbers the child printed, or none when it could not run or failed.
inline std::vector<double> child(const char *flag)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return {};
    self[n] = 0;
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[] = {self, const_cast<char *>(flag), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof(buf))) > 0)
        out.append(buf, std::size_t(got));
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {};
    std::vector<double> numbers;
    std::istringstream in(out);
    for (double v; in >> v;)
        numbers.push_back(v);
    return numbers;
}

// Prints the child's numbers (nanoseconds first) and ends it at once: what the program keeps
// for the rest of its run is not torn down.
[[noreturn]] inline void report(const std::vector<long long> &numbers)
{
    for (long long v : numbers)
        std::printf("%lld ", v);
    std::printf("\n");
    std::fflush(stdout);
    std::_Exit(0);
}

// One iteration per fresh child; the first number is the child's own nanoseconds, the others
// become counters under the names given (the last value seen).
inline void measure(benchmark::State &state, const char *flag,
                    const std::vector<const char *> &counters = {})
{
    double worst = 0;
    for (auto _ : state) {
        const std::vector<double> v = child(flag);
        if (v.empty()) {
            state.SkipWithError("the cold run failed");
            break;
        }
        worst = std::max(worst, v[0]);
        state.SetIterationTime(v[0] / 1e9);
        for (std::size_t i = 0; i < counters.size() && i + 1 < v.size(); ++i)
            state.counters[counters[i]] = v[i + 1];
    }
    state.counters["worst_ms"] = worst / 1e6;
}

} // namespace ColdRun
