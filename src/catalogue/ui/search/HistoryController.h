#pragma once

#include "catalogue/SearchHistory.h"

#include <QObject>

class CatalogueView;
class QToolBar;
class TPopupMenu;
class QTimer;
class QToolButton;
class QWidget;
class SearchInput;
class SettingsStore;

// The history button: records the product shown once the input has rested for three seconds,
// lists the products newest first and brings one back.
class HistoryController : public QObject {
    Q_OBJECT
public:
    // shown: what the window shows when the input has rested; input: resolves an entry's ID
    // code of the online tool.
    HistoryController(QWidget &window, CatalogueView &view, SettingsStore *store,
                      const ShownProductSource &shown, SearchInput &input);

    // Restarts the three seconds (a hit, a product shown).
    void EnableTimerHistory();
    void HistoryItemClick(int entry);
    void ButtonHistoryClick();
    void MnuDeleteHistoryClick();
    void save();

    SearchHistory &history() { return m_history; }
    QToolBar *ToolBarHistory = nullptr;
    QToolButton *ButtonHistory = nullptr;
    TPopupMenu *PopupMenuHistory = nullptr; // shown as a list window
    QTimer *TimerHistory = nullptr;

private:
    void TimerHistoryTimer();
    void rebuildMenu();
    int maxItems() const;

    CatalogueView &m_view;
    SettingsStore *m_store;
    const ShownProductSource &m_shown;
    SearchInput &m_input;
    SearchHistory m_history;
};
