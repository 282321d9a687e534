#pragma once

#include "ParallelRequests.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

using FeatureList = QList<QPair<QString, QString>>; // name, value

// Where the top features of a part come from (the catalogue web service). An answer may come
// later, on the user-interface thread; an empty list stands for "none" and for a failure alike.
class TopFeatureSource {
public:
    virtual ~TopFeatureSource() = default;
    virtual void requestTopFeatures(const QString &partNo,
                                    std::function<void(const FeatureList &)> done) = 0;
};

// The top features of many rows for one copy: each part number asked once, a few requests at a
// time, with progress and a way to stop. Nothing but the results is touched, so the main
// window's feature labels keep the focused product's features.
class FeatureRequests : public ParallelRequests {
    Q_OBJECT
public:
    FeatureRequests(TopFeatureSource &source, const QStringList &partNos, int parallel = 4,
                    QObject *parent = nullptr);

    FeatureList features(const QString &partNo) const { return m_results.value(partNo); }

protected:
    void ask(int index, Answered answered) override;

private:
    TopFeatureSource &m_source;
    QStringList m_partNos; // distinct, in the order of the rows
    QHash<QString, FeatureList> m_results;
};
