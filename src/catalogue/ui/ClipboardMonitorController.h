#pragma once

#include "catalogue/ClipboardMonitor.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class SettingsStore;
struct InputState;

namespace Ui {
class MainForm;
}

// Feeds the main window's clipboard changes to the ClipboardMonitor and carries out what it
// decides: the flash, the single-product view and the ticked actions. Owns the clipboard-action
// menu under the tool button BtnClipBrdMonitoring and the Return toggle ButtonActionOnReturn.
// Every decision lives in ClipboardMonitor. The tries run through the search input (the local
// search is the catalogue's hook there); the actions (copy back, open, add to) are plugged in by
// the groups that carry them out, with setActionHandler().
class ClipboardMonitorController : public QObject {
    Q_OBJECT
public:
    // Built after the window's SearchInputController. store: the monitor's options, read at once.
    ClipboardMonitorController(QWidget &window, Ui::MainForm &ui, InputState &state,
                               const SettingsStore *store);
    // The controller of a main window, or null.
    static ClipboardMonitorController *of(QObject &window);
    ~ClipboardMonitorController() override;

    ClipboardMonitor &monitor() { return *m_monitor; }
    ClipboardTries &tries() { return m_monitor->tries(); }
    void setActionHandler(ClipboardAction a, std::function<void()> handler);
    // Back to the single-product view after a hit (product list selection, panels).
    std::function<void()> showSingleProductView;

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
    // One clipboard change, as the clipboard reports it.
    ClipboardMonitor::Result WMClipboardUpdate();

Q_SIGNALS:
    // After every change the monitor searched (for the status bar and the tests).
    void clipboardSearched(const QString &cleaned, bool hit);

private:
    void buildMenu();
    void wireSearchInput();
    void runActions();

    QWidget &m_window;
    Ui::MainForm &m_ui;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    std::array<QAction *, ClipboardActionCount> m_actions{};
    std::array<std::function<void()>, ClipboardActionCount> m_handlers;
    QAction *m_copyBackGroup = nullptr;
    QAction *m_directlyOpenGroup = nullptr;
    QAction *m_addToGroup = nullptr;
};
