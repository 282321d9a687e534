#pragma once

#include <QHash>
#include <QList>
#include <QObject>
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
class FeatureRequests : public QObject {
    Q_OBJECT
public:
    FeatureRequests(TopFeatureSource &source, const QStringList &partNos, int parallel = 4,
                    QObject *parent = nullptr);
    ~FeatureRequests() override;

    void start();
    // Answers that still come in are dropped; finished(true) follows at once.
    void cancel();

    int total() const { return int(m_partNos.size()); }
    int done() const { return m_done; }
    bool isFinished() const { return m_finished; }
    bool wasCancelled() const { return m_cancelled; }
    FeatureList features(const QString &partNo) const { return m_results.value(partNo); }

Q_SIGNALS:
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    void next();
    void answer(const QString &partNo, const FeatureList &features);
    void finish(bool cancelled);

    TopFeatureSource &m_source;
    QStringList m_partNos; // distinct, in the order of the rows
    int m_parallel = 4;
    int m_started = 0;
    int m_done = 0;
    bool m_finished = false;
    bool m_cancelled = false;
    QHash<QString, FeatureList> m_results;
    // Shared with the callbacks, so that a late answer after this run ended is ignored.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
