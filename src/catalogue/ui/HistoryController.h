#pragma once

#include "catalogue/SearchHistory.h"

#include <QObject>

#include <functional>

class CatalogueView;
class ProductDisplay;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class SettingsStore;

namespace Ui {
class MainForm;
}

// The history button: records the product shown once the input has rested for three seconds,
// lists the products newest first and brings one back.
class HistoryController : public QObject {
    Q_OBJECT
public:
    HistoryController(QWidget &window, Ui::MainForm &ui, CatalogueView &view, SettingsStore *store,
                      std::function<ShownProduct()> shownProduct, ProductDisplay &display);

    // Restarts the three seconds (a hit, a product shown).
    void EnableTimerHistory();
    void HistoryItemClick(int entry);
    void ButtonHistoryClick();
    void MnuDeleteHistoryClick();
    void save();

    SearchHistory &history() { return m_history; }
    QToolButton *ButtonHistory = nullptr;
    QMenu *PopupMenuHistory = nullptr;
    QTimer *TimerHistory = nullptr;

private:
    void TimerHistoryTimer();
    void rebuildMenu();
    int maxItems() const;

    QWidget &m_window;
    Ui::MainForm &m_ui;
    CatalogueView &m_view;
    SettingsStore *m_store;
    std::function<ShownProduct()> m_shownProduct;
    ProductDisplay &m_display;
    SearchHistory m_history;
};
