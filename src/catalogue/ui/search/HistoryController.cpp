/*
 * Puts a History button on its own tool bar and keeps a SearchHistory that is loaded from and
 * saved to the settings store, with its entries turned into popup items. Recording is
 * timer-driven: EnableTimerHistory starts a 3-second repeating timer, and each tick asks
 * SearchHistory about the shown product; it then restarts, waits, or stops once the entry is
 * recorded. Choosing an entry fills both ID fields, then either focuses the product in the list or
 * hands the ID pair to the search input. isHistoryMenuOpen is set while the popup is open and is
 * cleared on a choice or when the popup form is destroyed.
 */
#include "catalogue/ui/search/HistoryController.h"

#include "catalogue/ProductDisplay.h"
#include "catalogue/SearchInput.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/search/SearchBar.h"
#include "foundation/ui/controls/PopupForm.h"
#include "foundation/ui/controls/PopupMenu.h"
#include "shell/SettingsStore.h"

#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

HistoryController::HistoryController(QWidget &window, CatalogueView &view, SettingsStore *store,
                                     const ShownProductSource &shown, SearchInput &input)
    : QObject(&window), m_view(view), m_store(store), m_shown(shown), m_input(input)
{
    setObjectName(QStringLiteral("HistoryController"));
    // A tool bar of its own: it stays when the multi-selection view hides the main tool bar.
    ToolBarHistory = new QToolBar(&window);
    ToolBarHistory->setObjectName(QStringLiteral("ToolBarHistory"));
    if (auto *main = qobject_cast<QMainWindow *>(&window))
        main->addToolBar(Qt::TopToolBarArea, ToolBarHistory);
    ButtonHistory = new QToolButton(ToolBarHistory);
    ButtonHistory->setObjectName(QStringLiteral("ButtonHistory"));
    ButtonHistory->setText(tr("History"));
    ButtonHistory->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBarHistory->addWidget(ButtonHistory);
    // The list window: readable with many long entries, made anew for every popup.
    PopupMenuHistory = new TPopupMenu(ButtonHistory);
    PopupMenuHistory->setObjectName(QStringLiteral("PopupMenuHistory"));
    PopupMenuHistory->setPopupMode(TPopupMenu::pmCustom);
    PopupMenuHistory->setPopupCount(30);
    auto *deleteMenu = new QMenu(ButtonHistory);
    deleteMenu->setObjectName(QStringLiteral("PopupMenuDeleteHistory"));
    QAction *del = deleteMenu->addAction(tr("Delete history"));
    del->setObjectName(QStringLiteral("MnuDeleteHistory"));
    connect(del, &QAction::triggered, this, &HistoryController::MnuDeleteHistoryClick);
    ButtonHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        ButtonHistory, &QWidget::customContextMenuRequested, deleteMenu,
        [this, deleteMenu](const QPoint &p) { deleteMenu->popup(ButtonHistory->mapToGlobal(p)); });
    connect(ButtonHistory, &QToolButton::clicked, this, &HistoryController::ButtonHistoryClick);

    TimerHistory = new QTimer(this);
    TimerHistory->setObjectName(QStringLiteral("TimerHistory"));
    TimerHistory->setInterval(3000);
    connect(TimerHistory, &QTimer::timeout, this, &HistoryController::TimerHistoryTimer);
    // Without a store, the history starts empty and save writes nothing.
    if (m_store)
        m_history.load(*m_store, maxItems());
    rebuildMenu();
}

int HistoryController::maxItems() const
{
    // Both with and without a store, the limit falls back to 10 entries.
    return m_store ? m_store->ReadInteger(QStringLiteral("MaxHistoryItems"), 10) : 10;
}

void HistoryController::EnableTimerHistory()
{
    TimerHistory->start();
}

void HistoryController::TimerHistoryTimer()
{
    // The timer repeats, so Wait lets it tick again after another 3 s, while Restart begins the
    // interval anew.
    switch (m_history.TimerHistoryTimer(m_shown.shownProduct())) {
    case SearchHistory::Tick::Restart:
        TimerHistory->start();
        break;
    case SearchHistory::Tick::Recorded:
        TimerHistory->stop();
        rebuildMenu();
        break;
    case SearchHistory::Tick::Wait:
        break;
    }
}

void HistoryController::rebuildMenu()
{
    PopupMenuHistory->clear();
    for (int k = 0; k < m_history.count(); ++k) {
        // A menu line maps to a history index that can differ from the line number, so the click
        // carries the index and not k.
        const int entry = m_history.entryOfMenuLine(k);
        QAction *a = PopupMenuHistory->addAction(SearchHistory::menuText(m_history.menuCaption(k)));
        connect(a, &QAction::triggered, this, [this, entry] { HistoryItemClick(entry); });
    }
}

void HistoryController::ButtonHistoryClick()
{
    m_history.isHistoryMenuOpen = true;
    TPopupForm *form =
        PopupMenuHistory->Popup(ButtonHistory->mapToGlobal(QPoint(0, ButtonHistory->height())));
    // Closed without a choice, the list must not stop the recording for good.
    if (form)
        connect(form, &QObject::destroyed, this, [this] { m_history.isHistoryMenuOpen = false; });
}

void HistoryController::HistoryItemClick(int entry)
{
    m_history.isHistoryMenuOpen = false;
    // An index outside the current list is ignored.
    if (entry < 0 || entry >= m_history.count())
        return;
    // The entry is copied, so it survives any change to the history made by the calls below.
    const THistoryItem e = m_history.items()[std::size_t(entry)];
    m_view.searchBar().EditID1()->setText(e.ID1);
    m_view.searchBar().EditID2()->setText(e.ID2);
    // The button stays in the multi-selection view: the chosen entry ends it.
    if (m_view.FindAndFocusItemInProductList(e.ID1, true, true)) {
        m_view.showFocusedProduct();
        return;
    }
    // The multi-selection view is left before the ID pair is handed to the search input.
    m_view.multiSelect()->leave();
    // An ID code of the online tool: the search input resolves and shows it itself.
    m_input.FindAndFocusIDCodeInProductList(e.ID1 + u';' + e.ID2);
}

void HistoryController::MnuDeleteHistoryClick()
{
    // Stopping and restarting lets the 3-second count begin anew after clearing, and the timer
    // runs afterwards even if it was stopped before.
    TimerHistory->stop();
    m_history.clear();
    rebuildMenu();
    TimerHistory->start();
}

void HistoryController::save()
{
    // The limit is read again at save time, so a changed MaxHistoryItems setting applies.
    if (m_store)
        m_history.save(*m_store, maxItems());
}
