/*
 * Fetches the top features of each given row, one request at a time. start queues requestNext, and
 * onAnswer stores each answer, advances m_next and asks for the next row. This goes on until the
 * rows run out or cancel calls finish. start and finish bump m_generation, so a late answer from
 * an ended run is dropped.
 */
#include "QuickDataCollector.h"

#include "catalogue/CatalogueService.h"
#include "foundation/WebClient.h"
#include "productinfo/TopFeatures.h"

#include <QPointer>
#include <QTimer>

QuickDataCollector::QuickDataCollector(CatalogueService &service, QObject *parent)
    : QObject(parent), m_service(service)
{
}

bool QuickDataCollector::start(std::vector<std::pair<int, QString>> rows)
{
    if (m_running)
        return false;
    m_rows = std::move(rows);
    m_next = 0;
    m_table = {};
    m_running = true;
    ++m_generation;
    QTimer::singleShot(0, this, [this, gen = m_generation] {
        if (m_running && gen == m_generation)
            requestNext();
    });
    return true;
}

void QuickDataCollector::cancel()
{
    if (m_running)
        finish(true);
}

void QuickDataCollector::requestNext()
{
    if (m_next >= m_rows.size())
        return finish(false);
    Q_EMIT progress(int(m_next), int(m_rows.size()));
    m_service.client().sendAsync(
        {"GET", m_service.topFeaturesUrl(m_rows[m_next].second), {}, {}},
        [this, alive = QPointer(this), gen = m_generation](const WebResponse &r) {
            // The answer can outlive a collector that was replaced.
            if (alive && m_running && gen == m_generation)
                onAnswer(r);
        });
}

void QuickDataCollector::onAnswer(const WebResponse &response)
{
    // A row without an answer keeps empty quick-data cells, as a product without features does.
    if (CatalogueService::usable(response)) {
        // m_next still points at the row this answer is for, as it advances only after storing. A
        // pair with an empty name or value writes no cell.
        const int position = m_rows[m_next].first;
        for (const auto &[name, value] : parseTopFeatures(QString::fromUtf8(response.body)))
            if (!name.isEmpty() && !value.isEmpty())
                m_table.set(position, name, value);
    }
    ++m_next;
    requestNext();
}

void QuickDataCollector::finish(bool cancelled)
{
    m_running = false;
    // The bump drops the answer still on its way after a cancel.
    ++m_generation;
    Q_EMIT progress(int(m_next), int(m_rows.size()));
    Q_EMIT finished(cancelled);
}

std::array<std::pair<QString, QString>, 5> QuickDataCollector::parseTopFeatures(const QString &xml)
{
    return TopFeatures::parse(xml);
}
