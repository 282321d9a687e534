/*
 * Keeps each non-empty part number of the rows once, in row order, and asks the source for each
 * one's top features; the answer is stored under its part number through the function handed to
 * answered.
 */
#include "FeatureRequests.h"

#include <QSet>

FeatureRequests::FeatureRequests(TopFeatureSource &source, const QStringList &partNos, int parallel,
                                 QObject *parent)
    : ParallelRequests(parallel, parent), m_source(source)
{
    QSet<QString> seen;
    for (const QString &p : partNos)
        if (!p.isEmpty() && !seen.contains(p)) {
            seen.insert(p);
            m_partNos << p;
        }
    setTotal(int(m_partNos.size()));
}

void FeatureRequests::ask(int index, Answered answered)
{
    const QString partNo = m_partNos.at(index);
    m_source.requestTopFeatures(partNo, [this, partNo, answered](const FeatureList &f) {
        answered([this, &partNo, &f] { m_results.insert(partNo, f); });
    });
}
