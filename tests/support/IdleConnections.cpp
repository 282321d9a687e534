/*
 * Runs a forked child that keeps several half-sent HTTP requests open to a local port and reopens
 * each one the server closes. The child reports every connection it opens to the parent as one
 * byte on a pipe. In the parent, opened counts the bytes already waiting without blocking, and
 * waitForOpened waits for a total either through waitUntil with the event loop or by blocking on
 * the pipe. The destructor kills and reaps the child.
 */
#include "support/IdleConnections.h"

#include "support/Patience.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Runs in the forked process: only calls that are safe there.
[[noreturn]] void holdConnections(quint16 port, int count, int reports)
{
    constexpr int kMax = 64;
    // Capped at 64, the size of the fds array.
    count = count < kMax ? count : kMax;
    // No blank line ends this head, so the server keeps waiting for the rest of the request.
    static const char head[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const auto open = [port, reports] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s < 0 || ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0)
            ::_exit(1);
        ::send(s, head, sizeof head - 1, MSG_NOSIGNAL);
        // A failed report means the parent's end is gone, so the child quits.
        if (::write(reports, "+", 1) != 1)
            ::_exit(0);
        return s;
    };
    pollfd fds[kMax];
    for (int i = 0; i < count; ++i)
        fds[i] = {open(), POLLIN, 0};
    for (;;) {
        if (::poll(fds, nfds_t(count), -1) < 0)
            ::_exit(1);
        char buf[4096];
        for (int i = 0; i < count; ++i) {
            if (!fds[i].revents)
                continue;
            // Data is read and dropped; only a zero or failed recv counts as a close, and a new
            // connection then takes the same slot.
            if (::recv(fds[i].fd, buf, sizeof buf, 0) > 0)
                continue; // an answer; the close follows
            ::close(fds[i].fd);
            fds[i].fd = open();
        }
    }
}
} // namespace

IdleConnections::IdleConnections(quint16 port, int count)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        // Nothing of this process stays open in the other one: a connection it shared would not
        // end when this process closes it.
        for (int fd = 3; fd < 4096; ++fd)
            if (fd != fds[1])
                ::close(fd);
        holdConnections(port, count, fds[1]);
    }
    ::close(fds[1]);
    m_reports = fds[0];
}

IdleConnections::~IdleConnections()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_reports >= 0)
        ::close(m_reports);
}

int IdleConnections::opened()
{
    pollfd p{m_reports, POLLIN, 0};
    char buf[64];
    // A zero timeout: drains every byte already there and returns without waiting.
    while (m_reports >= 0 && ::poll(&p, 1, 0) == 1) {
        const ssize_t n = ::read(m_reports, buf, sizeof buf);
        if (n <= 0)
            break;
        m_opened += int(n);
    }
    return m_opened;
}

bool IdleConnections::waitForOpened(int connections, bool turnEventLoop)
{
    if (turnEventLoop)
        return waitUntil([this, connections] { return opened() >= connections; });
    while (opened() < connections) {
        pollfd p{m_reports, POLLIN, 0};
        // Each wait lasts up to kPatienceMs for more reports; a wait that ends without data gives
        // false.
        if (m_reports < 0 || ::poll(&p, 1, kPatienceMs) != 1)
            return false;
    }
    return true;
}
