#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <thread>

// A peer that answers requests on its own thread, one connection after the other, each with a
// chunked body of `size` bytes (a multiple of 64 KiB; endless for a negative size) written on the
// loopback as fast as the client takes it. It counts, for each answer, the body bytes the
// client's side accepted before it closed: what an answer took from the peer.
class ChunkedFlood {
public:
    explicit ChunkedFlood(qint64 size, int connections = 1);
    ~ChunkedFlood();
    ChunkedFlood(const ChunkedFlood &) = delete;
    ChunkedFlood &operator=(const ChunkedFlood &) = delete;

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/flood").arg(m_port); }
    QUrl url() const { return QUrl(address()); }
    qint64 sent() const { return m_sent; }         // of the connection served now or last
    qint64 lastSent() const { return m_lastSent; } // of the connection served last
    qint64 mostSent() const { return m_mostSent; } // of any connection
    int served() const { return m_served; }

private:
    bool serve();

    qint64 m_size;
    int m_connections;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<qint64> m_sent = 0;
    std::atomic<qint64> m_lastSent = 0;
    std::atomic<qint64> m_mostSent = 0;
    std::atomic<int> m_served = 0;
};
