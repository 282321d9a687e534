#include "FeatureRequests.h"

#include <QSet>

FeatureRequests::FeatureRequests(TopFeatureSource &source, const QStringList &partNos, int parallel,
                                 QObject *parent)
    : QObject(parent), m_source(source), m_parallel(std::max(1, parallel))
{
    QSet<QString> seen;
    for (const QString &p : partNos)
        if (!p.isEmpty() && !seen.contains(p)) {
            seen.insert(p);
            m_partNos << p;
        }
}

FeatureRequests::~FeatureRequests()
{
    *m_alive = false;
}

void FeatureRequests::start()
{
    if (m_partNos.isEmpty()) {
        finish(false);
        return;
    }
    Q_EMIT progress(0, total());
    next();
}

void FeatureRequests::next()
{
    while (!m_finished && m_started < total() && m_started - m_done < m_parallel) {
        const QString partNo = m_partNos.at(m_started++);
        std::weak_ptr<bool> alive = m_alive;
        // A source may answer at once, inside this call: next() then continues the loop.
        m_source.requestTopFeatures(partNo, [this, alive, partNo](const FeatureList &f) {
            const auto a = alive.lock();
            if (a && *a)
                answer(partNo, f);
        });
    }
}

void FeatureRequests::answer(const QString &partNo, const FeatureList &features)
{
    if (m_finished)
        return;
    m_results.insert(partNo, features);
    ++m_done;
    Q_EMIT progress(m_done, total());
    if (m_done == total())
        finish(false);
    else
        next();
}

void FeatureRequests::cancel()
{
    if (!m_finished)
        finish(true);
}

void FeatureRequests::finish(bool cancelled)
{
    m_finished = true;
    m_cancelled = cancelled;
    *m_alive = false;
    Q_EMIT finished(cancelled);
}
