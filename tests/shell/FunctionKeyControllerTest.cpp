/*
 * Checks the Qt side of the function keys. FunctionKeyController builds a popup of twelve key
 * menus from a FunctionKeyMenuSource, loads and saves each key's code through a SettingsStore, and
 * runs codes through the ActionRegistry. ReturnActionsController maps checked menu items to the
 * codes the Return key runs. Each test builds its controller on fakes, triggers actions as a user
 * would, then reads back checked states, menu titles, the codes that ran and the stored values.
 */
#include "shell/ui/FunctionKeyController.h"

#include "shell/SettingsStore.h"
#include "shell/ui/ReturnActionsController.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace FunctionKeys;

namespace {
// Two languages, captions by control name, and a fixed text for a key without an action.
struct Menus : FunctionKeyMenuSource {
    // Set before build, since menuContext decides whether staff-only codes such as 4 are offered.
    bool staff = false;
    MenuContext menuContext() const override
    {
        MenuContext c;
        c.staffMode = staff;
        c.languages = {QStringLiteral("English"), QStringLiteral("Deutsch")};
        return c;
    }
    QString caption(CaptionPart::Kind k, const QString &name) const override
    {
        // A fixed caption for this control, so the titles below can be told apart from the raw
        // names.
        if (name == u"CB_Copybacktoclipboard")
            return QStringLiteral("Copy");
        return k == CaptionPart::Hint ? u"hint " + name : name;
    }
    QString unassignedKeyText() const override { return QStringLiteral("Action"); }
};

struct KeysFixture {
    QTemporaryDir tmp;
    SettingsStore store{tmp.filePath(QStringLiteral("s.conf"))};
    QList<int> ran;
    // The registry's modal gate asks Qt whether a modal widget is active.
    ActionRegistry registry{[] { return QApplication::activeModalWidget() != nullptr; }};
    QToolButton button;
    Menus menus;
    std::unique_ptr<FunctionKeyController> keys;

    void build(bool staff = false)
    {
        button.setObjectName(QStringLiteral("ToolButton7"));
        menus.staff = staff;
        keys = std::make_unique<FunctionKeyController>(
            FunctionKeyController::Parts{&button, &store, &registry}, menus);
        keys->BuildFunctionKeyMenus();
    }
};
} // namespace

TEST(FunctionKeyController, KeysCaptionsChoiceAndSave)
{
    KeysFixture f;
    f.store.WriteInteger(QStringLiteral("F3L"), 81);
    f.store.WriteInteger(QStringLiteral("F4L"), 4); // staff only: not offered
    for (int code : {81, 85, 101})
        f.registry.registerHandler(code, [&f](int c) { f.ran.append(c); });
    f.build();

    // Twelve key entries with separators after F4 and F8.
    QStringList names;
    for (QAction *a : f.keys->PopupMenuActionOnF->actions())
        names.append(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(names.join(u' '), u"F1 F2 F3 F4 - F5 F6 F7 F8 - F9 F10 F11 F12");
    EXPECT_EQ(f.keys->keyMenu(1)->title(), u"Action F1");
    EXPECT_EQ(f.keys->keyMenu(3)->title(), u"Copy > CB_PartNo");
    EXPECT_EQ(f.keys->keyMenu(4)->title(), u"Action F4");
    // Code 4 was not offered, so F4 has no entry for it and keeps the unassigned title.
    EXPECT_EQ(f.keys->entry(4, 4), nullptr);

    // A key's six groups are made when its menu is first shown; the stored choice is checked.
    EXPECT_TRUE(f.keys->keyMenu(3)->actions().isEmpty());
    // Emitting aboutToShow stands in for opening the menu, which fills in the six groups.
    Q_EMIT f.keys->keyMenu(3)->aboutToShow();
    EXPECT_EQ(f.keys->keyMenu(3)->actions().size(), 6);
    ASSERT_TRUE(f.keys->entry(3, 81));
    EXPECT_TRUE(f.keys->entry(3, 81)->isChecked());

    // Choosing under F3 unchecks every other entry of F3, in all groups, and leaves F5 alone.
    f.keys->entry(5, 85)->trigger();
    f.keys->entry(3, 101)->trigger();
    EXPECT_FALSE(f.keys->entry(3, 81)->isChecked());
    EXPECT_TRUE(f.keys->entry(3, 101)->isChecked());
    EXPECT_TRUE(f.keys->entry(5, 85)->isChecked());
    // Code 101 is the second language, so the title names Deutsch.
    EXPECT_EQ(f.keys->keyMenu(3)->title(), u"LabelSAPLanguage.. > Deutsch");
    EXPECT_EQ(f.keys->keyMenu(5)->title(), u"Copy > CB_Type");
    f.keys->entry(3, 101)->trigger(); // again: stays chosen
    EXPECT_TRUE(f.keys->entry(3, 101)->isChecked());

    // Keys run their codes; a key without an action or a code without a handler does nothing.
    f.keys->ActionOnFunctionKey(5);
    f.keys->ActionOnFunctionKey(3);
    f.keys->ActionOnFunctionKey(1);
    // F1 has no code and 13 is past the last key, so neither runs a handler.
    f.keys->ActionOnFunctionKey(13);
    EXPECT_EQ(f.ran, (QList<int>{85, 101}));

    f.keys->SaveFunctionKeyStatus();
    EXPECT_EQ(f.store.ReadInteger(QStringLiteral("F3L"), 0), 101);
    // The stored 4, which was not offered at build, is written back as NoAction.
    EXPECT_EQ(f.store.ReadInteger(QStringLiteral("F4L"), 0), NoAction);
    EXPECT_EQ(f.store.ReadInteger(QStringLiteral("F5L"), 0), 85);
    EXPECT_EQ(f.store.ReadInteger(QStringLiteral("F12L"), 0), NoAction);
}

TEST(ReturnActionsController, CopyRadioGroupOrderAndBlockers)
{
    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    QList<int> ran;
    ActionRegistry registry([] { return false; });
    for (int code : {ReturnActions::SearchCode, 51, 81, 85, 3})
        registry.registerHandler(code, [&ran](int c) { ran.append(c); });
    QAction enabled;
    enabled.setCheckable(true);
    enabled.setChecked(true);
    struct Blockers : ReturnBlockers {
        ReturnActions::Blockers now;
        ReturnActions::Blockers blockers() const override { return now; }
    } blockers;
    ReturnActionsController ret({&enabled, nullptr, &registry}, blockers);

    EXPECT_FALSE(ret.RET_CopyToClip->isChecked());
    // Picking a copy item also checks the RET_CopyToClip parent, and the items of that group act
    // as radio buttons.
    ret.item(ReturnActions::Item::RET_PartNo)->trigger();
    EXPECT_TRUE(ret.RET_CopyToClip->isChecked());
    ret.item(ReturnActions::Item::RET_Type)->trigger();
    EXPECT_FALSE(ret.item(ReturnActions::Item::RET_PartNo)->isChecked());
    ret.item(ReturnActions::Item::RET_Schemlin)->trigger();
    ret.item(ReturnActions::Item::RET_ShippingDate)->trigger();

    ret.RunActionOnReturn();
    // Search runs although it was never triggered, being on from the start, and the copy code 85
    // from RET_Type runs last.
    EXPECT_EQ(ran, (QList<int>{51, ReturnActions::SearchCode, 3, 85}));

    ran.clear();
    // A single blocker, and then an unchecked enabled action, each stop the run, so nothing lands
    // in ran.
    blockers.now.partsListEditing = true;
    ret.RunActionOnReturn();
    blockers.now = {};
    enabled.setChecked(false);
    ret.RunActionOnReturn();
    EXPECT_TRUE(ran.isEmpty());

    // RET_NoAction clears the copy choice; writing and reading back restores that state and keeps
    // RET_Schemlin checked.
    ret.RET_NoAction->trigger();
    EXPECT_FALSE(ret.RET_CopyToClip->isChecked());
    ret.writeSettings(store);
    ReturnActionsController back({&enabled, nullptr, &registry}, blockers);
    back.readSettings(store);
    EXPECT_TRUE(back.RET_NoAction->isChecked());
    EXPECT_TRUE(back.item(ReturnActions::Item::RET_Schemlin)->isChecked());
    EXPECT_FALSE(back.RET_CopyToClip->isChecked());
}
