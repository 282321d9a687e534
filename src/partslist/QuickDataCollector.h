#pragma once

#include "PartsListCopies.h"

#include <QObject>

#include <array>
#include <utility>
#include <vector>

class CatalogueService;
struct WebResponse;

// The quick data (top features) of the rows of a full copy, fetched one row after another
// without blocking the window, into a table of its own: the main window's labels stay as they
// are. Can be cancelled; what arrived until then stays in the table.
class QuickDataCollector : public QObject {
    Q_OBJECT
public:
    explicit QuickDataCollector(CatalogueService &service, QObject *parent = nullptr);

    // rows: the list position (from 1) and part number of each copied row. False while running.
    bool start(std::vector<std::pair<int, QString>> rows);
    void cancel();
    bool isRunning() const { return m_running; }
    const PartsListCopies::QuickDataTable &table() const { return m_table; }

    // The five name/value places of a top-features answer, a place with an empty value taking
    // the next one's pair in a single pass.
    static std::array<std::pair<QString, QString>, 5> parseTopFeatures(const QString &xml);

Q_SIGNALS:
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    void requestNext();
    void onAnswer(const WebResponse &response);
    void finish(bool cancelled);

    CatalogueService &m_service;
    std::vector<std::pair<int, QString>> m_rows;
    std::size_t m_next = 0;
    int m_generation = 0;
    bool m_running = false;
    PartsListCopies::QuickDataTable m_table;
};
