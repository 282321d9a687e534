/*
 * Builds the Return pop-up menu with RET_Enabled on top when given, the checkable actions in menu
 * order, and a RET_CopyToClip sub-menu whose copy items and RET_NoAction form one exclusive group.
 * Each item's name serves as both its object name and its first caption. state() collects the
 * check marks, readSettings and writeSettings move them to and from the store, and
 * RunActionOnReturn asks ReturnActions::plan for the codes to run through the registry.
 */
#include "ReturnActionsController.h"

#include "shell/FunctionKeyActions.h"
#include "shell/SettingsStore.h"

#include <QActionGroup>
#include <QMenu>

using ReturnActions::Item;

ReturnActionsController::ReturnActionsController(Parts parts, const ReturnBlockers &blockers,
                                                 QObject *parent)
    : QObject(parent), m_parts(std::move(parts)), m_blockers(blockers)
{
    PopupMenuActionOnReturn = new QMenu(m_parts.window);
    PopupMenuActionOnReturn->setObjectName(QStringLiteral("PopupMenuActionOnReturn"));
    // Without a window the menu has no parent, so it is deleted along with the controller.
    if (!m_parts.window)
        connect(this, &QObject::destroyed, PopupMenuActionOnReturn, &QObject::deleteLater);
    // The captions come from the interface language by these names.
    auto checkItem = [](QMenu *menu, const QString &name) {
        QAction *a = menu->addAction(name);
        a->setObjectName(name);
        a->setCheckable(true);
        return a;
    };
    if (m_parts.RET_Enabled) {
        PopupMenuActionOnReturn->addAction(m_parts.RET_Enabled);
        PopupMenuActionOnReturn->addSeparator();
    }
    for (Item i : ReturnActions::menuOrder())
        m_items[size_t(i)] = checkItem(PopupMenuActionOnReturn, ReturnActions::name(i));
    // With nothing read yet, Return searches by default.
    m_items[size_t(Item::RET_Search)]->setChecked(true);

    QMenu *copy = PopupMenuActionOnReturn->addMenu(QStringLiteral("RET_CopyToClip"));
    copy->setObjectName(QStringLiteral("RET_CopyToClipMenu"));
    RET_CopyToClip = copy->menuAction();
    RET_CopyToClip->setObjectName(QStringLiteral("RET_CopyToClip"));
    RET_CopyToClip->setCheckable(true);
    // A QActionGroup is exclusive by default, so at most one copy item, or RET_NoAction, is
    // checked.
    m_copyGroup = new QActionGroup(copy);
    for (Item i : ReturnActions::copyMenuOrder()) {
        QAction *a = checkItem(copy, ReturnActions::name(i));
        m_copyGroup->addAction(a);
        m_items[size_t(i)] = a;
        connect(a, &QAction::triggered, this, &ReturnActionsController::ActionOnClipboard);
    }
    copy->addSeparator();
    RET_NoAction = checkItem(copy, QStringLiteral("RET_NoAction"));
    RET_NoAction->setChecked(true);
    m_copyGroup->addAction(RET_NoAction);
    connect(RET_NoAction, &QAction::triggered, this, &ReturnActionsController::ActionOnClipboard);
    // Brings RET_CopyToClip in line with the default RET_NoAction before any settings are read.
    ActionOnClipboard();
}

ReturnActionsController::~ReturnActionsController() = default;

void ReturnActionsController::ActionOnClipboard()
{
    // The sub-menu's own entry is checked exactly while a copy is chosen.
    RET_CopyToClip->setChecked(!RET_NoAction->isChecked());
}

ReturnActions::State ReturnActionsController::state() const
{
    ReturnActions::State s;
    // Without a RET_Enabled action the feature counts as switched on.
    s.enabled = !m_parts.RET_Enabled || m_parts.RET_Enabled->isChecked();
    for (int i = 0; i < ReturnActions::ItemCount; ++i)
        s.checked[size_t(i)] = m_items[size_t(i)]->isChecked();
    return s;
}

void ReturnActionsController::readSettings(const SettingsStore &store)
{
    // Starts from the current check marks and reads the store into them, then writes them back
    // onto the items.
    ReturnActions::State s = state();
    s.read(store);
    for (int i = 0; i < ReturnActions::ItemCount; ++i)
        m_items[size_t(i)]->setChecked(s.checked[size_t(i)]);
    if (s.noCopyAction())
        RET_NoAction->setChecked(true);
    ActionOnClipboard();
}

void ReturnActionsController::writeSettings(SettingsStore &store) const
{
    state().write(store);
}

void ReturnActionsController::RunActionOnReturn()
{
    ReturnActions::Blockers b = m_blockers.blockers();
    // A registry that refuses to run now counts the same as an action already running, so plan can
    // hold everything back.
    b.actionRunning = b.actionRunning || !m_parts.registry->mayRun();
    for (int code : ReturnActions::plan(state(), b))
        m_parts.registry->run(code);
}
