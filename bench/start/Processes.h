/*
 * Helpers for benchmarks that launch and measure whole programs. PrivateHome makes a temporary
 * directory, and environment() builds the child's variables so that HOME, the XDG folders and
 * TMPDIR point into it and the platform is xcb. spawn() starts a program with that environment,
 * stop() ends and reaps it, and residentMb() samples it meanwhile. msSince and msBetween produce
 * the timings that median and percentile summarize. The PrivateHome must outlive the launched
 * process, because its destructor deletes the directory.
 */
#pragma once

// What the benchmarks that drive whole programs on an X server share: a private home per launch,
// starting and stopping a program, its resident memory and the statistics of the figures.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared by hand so environment() can copy the parent's variables.
extern char **environ;

namespace Processes {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

inline double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The value below which a share q (0 to 1) of the figures lies, nearest rank; 0 for none.
inline double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t rank = std::size_t(std::ceil(q * double(v.size())));
    // Nearest rank, e.g. q = 0.9 over 10 figures gives rank 9, so v[8]; q = 0 gives rank 0,
    // clamped to 1, so the smallest figure.
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // With an even count the two middle figures are averaged, e.g. 4 figures give (v[1] + v[2]) /
    // 2.
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A private home for one launch: settings, data, cache and temporary files of its own.
class PrivateHome {
public:
    PrivateHome()
    {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char tmpl[] = "/tmp/orvanta-bench-XXXXXX";
        m_dir = ::mkdtemp(tmpl);
        for (const char *sub : {"config", "data", "cache", "tmp"})
            std::filesystem::create_directories(m_dir / sub);
    }
    ~PrivateHome()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path &dir() const { return m_dir; }
    PrivateHome(const PrivateHome &) = delete;
    PrivateHome &operator=(const PrivateHome &) = delete;

    std::vector<std::string> environment() const
    {
        std::vector<std::string> env;
        for (char **e = environ; *e; ++e) {
            const std::string s = *e;
            // rfind(prefix, 0) is 0 only when s starts with prefix, so these variables are dropped
            // and replaced below.
            if (s.rfind("HOME=", 0) && s.rfind("XDG_", 0) && s.rfind("TMPDIR=", 0) &&
                s.rfind("QT_QPA_PLATFORM=", 0))
                env.push_back(s);
        }
        env.push_back("HOME=" + m_dir.string());
        env.push_back("XDG_CONFIG_HOME=" + (m_dir / "config").string());
        env.push_back("XDG_DATA_HOME=" + (m_dir / "data").string());
        env.push_back("XDG_CACHE_HOME=" + (m_dir / "cache").string());
        env.push_back("TMPDIR=" + (m_dir / "tmp").string());
        env.push_back("QT_QPA_PLATFORM=xcb");
        return env;
    }

private:
    std::filesystem::path m_dir;
};

inline pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                   int stdinFd = -1, int stdoutFd = -1)
{
    std::vector<char *> a, e;
    for (const std::string &s : argv)
        a.push_back(const_cast<char *>(s.c_str()));
    // Both argv and envp must end with a null pointer; their pointers refer into the caller's
    // strings, which outlive the call.
    a.push_back(nullptr);
    for (const std::string &s : env)
        e.push_back(const_cast<char *>(s.c_str()));
    e.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    pid_t pid = -1;
    // a[0] is taken as a path with no PATH search; on failure -1 is returned.
    if (posix_spawn(&pid, a[0], &actions, nullptr, a.data(), e.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    // 100 polls of 50 ms give about five seconds after SIGTERM before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The resident memory of the process itself.
inline double residentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

} // namespace Processes
