#pragma once

#include "catalogue/ClipboardMonitor.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeView;
class QWidget;
class SettingsStore;
class WindowAttention;
struct InputState;

// Feeds the main window's clipboard changes to the ClipboardMonitor and carries out what it
// decides: the flash, the single-product view and the ticked actions. Owns the clipboard-action
// menu under the tool button BtnClipBrdMonitoring and the Return toggle ButtonActionOnReturn.
// Every decision lives in ClipboardMonitor. The tries run through the customer keys, the search
// input and the online look-ups given here; the actions (copy back, open, add to) are registered
// by the groups that carry them out, with setActionHandler().
class ClipboardMonitorController : public QObject {
    Q_OBJECT
public:
    // Built after the window's SearchInputController. store: the monitor's options, read at once.
    // toolBar takes the monitor's and the Return toggle's buttons; a hit brings back the tool
    // bar and the input fields and leaves the focused row of productList alone selected.
    // attention: the desktop's attention hint on the window after a hit.
    ClipboardMonitorController(QWidget &window, QToolBar &toolBar, QWidget &inputFields,
                               QTreeView &productList, InputState &state,
                               const SettingsStore *store, CustomerKeySource &keys,
                               LocalSearch &search, OnlineLookups &online,
                               WindowAttention &attention);
    ~ClipboardMonitorController() override;

    ClipboardMonitor &monitor() { return *m_monitor; }
    // The registration point of the ticked actions: each group registers the actions it carries
    // out when it is built (copy back and pictures: CopyController; full information, Word and
    // Outlook: CopyAllController; show and online basket: ProductInfoController; parts list:
    // PartsListController; delivery date: DeliveryDateController; circuit diagram:
    // SchemlinController; local CAD: CadController). The window checks at its first activation
    // that every action has its command.
    void setActionHandler(ClipboardAction a, std::function<void()> handler);
    bool hasActionHandler(ClipboardAction a) const { return bool(m_handlers[size_t(a)]); }
    // The names of the actions no group registered a command for.
    QStringList missingActionHandlers() const;

    ClipboardActionChecks checks() const;
    QAction *action(ClipboardAction a) const { return m_actions[size_t(a)]; }
    QAction *ClipboardMonitoringOnOff = nullptr;
    QAction *MNU_WindowFlash = nullptr;
    QAction *CB_DoNothing = nullptr;
    QAction *RET_Enabled = nullptr;
    QMenu *PopupMenuActionOnClipboard = nullptr;
    QToolButton *BtnClipBrdMonitoring = nullptr;
    QToolButton *ButtonActionOnReturn = nullptr;

    // Copies made in other programs reach us in the background only on X11.
    static bool backgroundWatchingSupported();

    void readSettings(const SettingsStore &store);
    void writeSettings(SettingsStore &store) const;

    // The group entries' check marks after any entry changed.
    void ActionOnClipboard();
    void UpdateToggleButtonImages();
    // One clipboard change, as the clipboard reports it. What a service must resolve is shown,
    // and its actions run, when the answer comes; the window goes on meanwhile.
    void WMClipboardUpdate();

Q_SIGNALS:
    // After every change the monitor searched (for the status bar and the tests).
    void clipboardSearched(const QString &cleaned, bool hit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    // The monitoring button's caption, cut only as far as the tool bar's room asks.
    void fitMonitoringCaption();
    void runActions();
    void searched(const ClipboardMonitor::Result &r);
    // Back to the single-product view after a hit (product list selection, panels).
    void showSingleProductView();
    // The window's taskbar entry asks for attention after a hit, for as long as ten flashes of
    // half a second take, or until the next change of the clipboard is looked at.
    void FlashApplication();
    void StopFlashApplication();

    QWidget &m_window;
    QToolBar &m_toolBar;
    QWidget &m_inputFields;
    QTreeView &m_productList;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    WindowAttention &m_attention;
    QTimer m_flashing;
    bool m_flashed = false;    // asked for attention and not taken back yet
    bool m_fitPending = false; // the caption is fitted once the bars have their new places
    std::array<QAction *, ClipboardActionCount> m_actions{};
    std::array<std::function<void()>, ClipboardActionCount> m_handlers;
    QAction *m_copyBackGroup = nullptr;
    QAction *m_directlyOpenGroup = nullptr;
    QAction *m_addToGroup = nullptr;
};
