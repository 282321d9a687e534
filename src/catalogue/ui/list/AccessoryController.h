#pragma once

#include "catalogue/RowFilter.h"

#include <QObject>
#include <QPersistentModelIndex>

#include <vector>

class CatalogueService;
class CatalogueView;
class CustomerKeySource;
class QWidget;

// Expanding a row with accessories: an additional product from its own list, every other row
// from the catalogue service's answer, fetched without blocking the window. The expand buttons
// sit in the type column.
class AccessoryController : public QObject {
    Q_OBJECT
public:
    // keys: the customer search keys an additional product's accessories may name; service:
    // asked for a catalogue product's accessories.
    AccessoryController(QWidget &window, CatalogueView &view, const CustomerKeySource &keys,
                        CatalogueService &service);

    void ProductListExpanding(const QModelIndex &index);
    bool waiting() const { return m_waiting > 0; }

Q_SIGNALS:
    // An expansion ended (children shown, or none).
    void expansionDone();

private:
    // The part-number look-ups walk the list as the tree shows it, accessory rows included.
    void showToLookUps(const QModelIndex &expanded);

    CatalogueView &m_view;
    const CustomerKeySource &m_keys;
    CatalogueService &m_service;
    int m_waiting = 0; // answers still awaited
    bool m_openingHeadings = false;
};
