/*
 * Serves chunked HTTP answers from a loopback listener on a background thread. The constructor
 * binds a port the system picks and starts the thread, which calls serve once per expected
 * connection until an accept wait times out. serve reads a request head, streams chunks until the
 * size is reached or a send fails, and updates the atomic counters the getters read. The
 * destructor joins the thread before closing the listener.
 */
#include "ChunkedFlood.h"

#include <QByteArray>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How long the peer waits for the next connection before it gives up on the rest.
constexpr int kAcceptPatienceMs = 30'000;
// The hex length line "10000" in serve must equal this size.
constexpr qint64 kChunk = 64 * 1024;
} // namespace

ChunkedFlood::ChunkedFlood(qint64 size, int connections) : m_size(size), m_connections(connections)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Port 0 lets the system choose; on any failure m_port stays 0 and no thread starts.
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), len) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return;
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] {
        for (int i = 0; i < m_connections && serve(); ++i) {
        }
    });
}

ChunkedFlood::~ChunkedFlood()
{
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

bool ChunkedFlood::serve()
{
    m_sent = 0;
    pollfd p{m_listener, POLLIN, 0};
    if (::poll(&p, 1, kAcceptPatienceMs) != 1)
        return false;
    const int s = ::accept(m_listener, nullptr, nullptr);
    QByteArray head;
    char buf[4096];
    // Reads until the blank line ending the head, or until the client closes or fails.
    while (!head.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        head.append(buf, n);
    }
    const QByteArray start =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    const QByteArray chunk = "10000\r\n" + QByteArray(kChunk, 'x') + "\r\n";
    bool open = ::send(s, start.data(), start.size(), MSG_NOSIGNAL) == start.size();
    // A negative size never ends this loop; only a failed or short send does, as when the client
    // closes.
    while (open && (m_size < 0 || m_sent < m_size)) {
        open = ::send(s, chunk.data(), chunk.size(), MSG_NOSIGNAL) == chunk.size();
        if (open)
            m_sent += kChunk;
    }
    // The closing zero-length chunk goes out only if every chunk did.
    if (open)
        ::send(s, "0\r\n\r\n", 5, MSG_NOSIGNAL);
    ::close(s);
    // Only chunks sent in full are counted.
    m_lastSent = qint64(m_sent);
    m_mostSent = std::max<qint64>(m_mostSent, m_sent);
    ++m_served;
    return true;
}
