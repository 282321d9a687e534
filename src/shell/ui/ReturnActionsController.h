#pragma once

#include "shell/ReturnActions.h"

#include <QObject>

#include <array>

class ActionRegistry;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class SettingsStore;

// What keeps Return from acting right now (editing in a parts list, focus, order id); the main
// window's shell answers it.
class ReturnBlockers {
public:
    virtual ReturnActions::Blockers blockers() const = 0;

protected:
    ~ReturnBlockers() = default;
};

// The pop-up menu PopupMenuActionOnReturn: the actions Return runs in the main window, the copy
// items as one radio group under RET_CopyToClip. RET_Enabled (the whole feature) belongs to the
// tool button that toggles it; this menu shows it on top.
class ReturnActionsController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QAction *RET_Enabled = nullptr;
        QWidget *window = nullptr; // owns the menu, so the language finds its items by name
        ActionRegistry *registry = nullptr;
    };
    ReturnActionsController(Parts parts, const ReturnBlockers &blockers, QObject *parent = nullptr);
    ~ReturnActionsController() override;

    QMenu *PopupMenuActionOnReturn = nullptr;
    QAction *RET_CopyToClip = nullptr;
    QAction *RET_NoAction = nullptr;
    QAction *item(ReturnActions::Item i) const { return m_items[size_t(i)]; }

    void readSettings(const SettingsStore &store);
    void writeSettings(SettingsStore &store) const;
    ReturnActions::State state() const;

    // Runs the checked actions in their order, unless something blocks.
    void RunActionOnReturn();

private:
    void ActionOnClipboard();

    Parts m_parts;
    const ReturnBlockers &m_blockers;
    std::array<QAction *, ReturnActions::ItemCount> m_items{};
    QActionGroup *m_copyGroup = nullptr;
};
