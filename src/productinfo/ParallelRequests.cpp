/*
 * Calls the subclass's ask() for indices 0 to total-1 with at most m_parallel answers outstanding,
 * and counts answers and signals progress until all are in or cancel ends the run. The shared
 * m_alive flag, cleared by finish and by the destructor, lets callbacks that arrive later see that
 * the run or object is gone.
 */
#include "ParallelRequests.h"

// A parallel count below 1 becomes 1, so next() always has room to ask.
ParallelRequests::ParallelRequests(int parallel, QObject *parent)
    : QObject(parent), m_parallel(std::max(1, parallel))
{
}

ParallelRequests::~ParallelRequests()
{
    *m_alive = false;
}

void ParallelRequests::start()
{
    if (m_total == 0) {
        finish(false);
        return;
    }
    Q_EMIT progress(0, m_total);
    next();
}

void ParallelRequests::next()
{
    while (!m_finished && m_started < m_total && m_started - m_done < m_parallel) {
        std::weak_ptr<bool> alive = m_alive;
        // A question answered at once answers inside this call: next() then goes on with it.
        ask(m_started++, [this, alive](const std::function<void()> &record) {
            const auto a = alive.lock();
            if (!a || !*a || m_finished)
                return;
            record();
            ++m_done;
            Q_EMIT progress(m_done, m_total);
            if (m_done == m_total)
                finish(false);
            else
                next();
        });
    }
}

void ParallelRequests::cancel()
{
    if (!m_finished)
        finish(true);
}

void ParallelRequests::finish(bool cancelled)
{
    m_finished = true;
    m_cancelled = cancelled;
    *m_alive = false;
    Q_EMIT finished(cancelled);
}
