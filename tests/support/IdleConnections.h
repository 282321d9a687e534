#pragma once

#include <QtGlobal>

#include <sys/types.h>

// Another program of the computer that holds `count` connections to a local port open, each
// having sent the start of a request and nothing more, and opens a new one whenever one is
// closed. It runs as a process of its own until this object goes.
class IdleConnections {
public:
    IdleConnections(quint16 port, int count);
    ~IdleConnections();
    IdleConnections(const IdleConnections &) = delete;
    IdleConnections &operator=(const IdleConnections &) = delete;

    // Waits until the process has opened `connections` in all (reopened ones included), turning
    // the event loop meanwhile or not; false when that does not come.
    bool waitForOpened(int connections, bool turnEventLoop = true);
    int opened();

private:
    pid_t m_pid = -1;
    int m_reports = -1; // one byte per opened connection
    int m_opened = 0;
};
