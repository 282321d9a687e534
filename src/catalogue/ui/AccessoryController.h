#pragma once

#include "catalogue/RowFilter.h"

#include <QObject>
#include <QPersistentModelIndex>

#include <vector>

class CatalogueView;
class QWidget;

namespace Ui {
class MainForm;
}

// Expanding a row with accessories: an additional product from its own list, every other row
// from the catalogue service's answer, fetched without blocking the window. The expand buttons
// sit in the type column.
class AccessoryController : public QObject {
    Q_OBJECT
public:
    AccessoryController(QWidget &window, Ui::MainForm &ui, CatalogueView &view);

    void ProductListExpanding(const QModelIndex &index);
    bool waiting() const { return m_pending.isValid(); }

    // The customer search keys (search-key file), when loaded.
    std::vector<CustomerSearchKey> searchKeys;

Q_SIGNALS:
    // An expansion ended (children shown, or none).
    void expansionDone();

private:
    QWidget &m_window;
    Ui::MainForm &m_ui;
    CatalogueView &m_view;
    QPersistentModelIndex m_pending; // the row whose answer is awaited
    bool m_openingHeadings = false;
};
