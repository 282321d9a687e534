#include "shell/FunctionKeyActions.h"

#include "shell/ReturnActions.h"
#include "shell/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FunctionKeys;

namespace {
// Captions as "<caption of X>" / "<hint of X>" so that the tests see which control was asked.
QString fakeCaption(CaptionPart::Kind kind, const QString &name)
{
    return (kind == CaptionPart::Hint ? QStringLiteral("hint:") : QStringLiteral("cap:")) + name;
}

QList<int> codesOf(const MenuGroup &g)
{
    QList<int> out;
    for (const MenuEntry &e : g.entries)
        out.append(e.separator ? 0 : e.code);
    return out;
}

MenuContext context(bool staff, bool basket, int languages = 3)
{
    MenuContext c;
    c.staffMode = staff;
    c.basketTargetsVisible = basket;
    for (int i = 0; i < languages; ++i)
        c.languages.append(QStringLiteral("Lang%1").arg(i));
    return c;
}
} // namespace

TEST(FunctionKeyMenu, GroupsEntriesAndSeparatorsFollowTheContext)
{
    const auto plain = buildKeyMenu(context(false, false), fakeCaption);
    ASSERT_EQ(plain.size(), 6);
    QList<int> tags;
    for (const MenuGroup &g : plain)
        tags.append(g.tag);
    EXPECT_EQ(tags, (QList<int>{0, 10, 50, 80, 500, 0}));
    EXPECT_EQ(codesOf(plain[0]), (QList<int>{1, 2, 3, 95}));
    EXPECT_EQ(codesOf(plain[1]), (QList<int>{11, 0, 13, 14, 15, 16, 0, 18, 19, 20, 0, 22, 23, 24}));
    EXPECT_EQ(codesOf(plain[2]), (QList<int>{51, 52, 53, 54, 55, 56, 96}));
    // Outside staff mode the separator follows 88 (94 is missing).
    EXPECT_EQ(codesOf(plain[3]),
              (QList<int>{81, 82, 83, 84, 85, 97, 98, 86, 87, 88, 0, 89, 90, 0, 91, 92, 93}));
    EXPECT_EQ(codesOf(plain[4]), (QList<int>{501, 502, 503, 504, 0}));
    EXPECT_EQ(codesOf(plain[5]), (QList<int>{100, 101, 102}));

    const auto staff = buildKeyMenu(context(true, true), fakeCaption);
    EXPECT_EQ(codesOf(staff[0]), (QList<int>{1, 2, 3, 95, 4}));
    EXPECT_EQ(codesOf(staff[3]).mid(10, 2), (QList<int>{94, 0}));
    EXPECT_EQ(codesOf(staff[4]), (QList<int>{501, 502, 503, 504, 0, 511, 512}));

    // Captions are composed from the controls the table names.
    EXPECT_EQ(plain[0].caption, u"hint:NoOfItemsInProductList");
    EXPECT_EQ(plain[1].caption, u"cap:Label_PartsList..");
    EXPECT_EQ(plain[4].caption, u"cap:Settings..");
    EXPECT_EQ(plain[1].entries[9].caption, u"cap:QuickAddButton cap:CB_PartNo + cap:RET_Type");
    EXPECT_EQ(staff[4].entries[5].caption, u"cap:GroupBox_ShopLink: cap:RB_QDR");
    EXPECT_EQ(plain[5].entries[1].caption, u"Lang1");
}

TEST(FunctionKeyAssignments, StoredCodesOnlyCountWhenTheMenuOffersThem)
{
    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    // F1 unset; F2 a normal code; F3 staff-only; F4 basket target; F5 a language beyond the box;
    // F6 a code of no entry; F7 a language in range; F8 a group's own tag.
    const QList<QPair<int, int>> stored = {{2, 81}, {3, 94},  {4, 511}, {5, 110},
                                           {6, 17}, {7, 102}, {8, 80}};
    for (const auto &[key, code] : stored)
        store.WriteInteger(Assignments::settingName(key), code);

    Assignments plain;
    plain.read(store, context(false, false));
    const QList<int> expectPlain = {NoAction, 81,       NoAction, NoAction, NoAction, NoAction,
                                    102,      NoAction, NoAction, NoAction, NoAction, NoAction};
    for (int k = 1; k <= KeyCount; ++k)
        EXPECT_EQ(plain.code(k), expectPlain[k - 1]) << "F" << k;

    Assignments staff;
    staff.read(store, context(true, true));
    EXPECT_EQ(staff.code(3), 94);
    EXPECT_EQ(staff.code(4), 511);

    // The close writes 200 for what did not count.
    plain.write(store);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("F3L"), -1), NoAction);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("F1L"), -1), NoAction);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("F2L"), -1), 81);
    EXPECT_EQ(plain.code(0), NoAction);
    EXPECT_EQ(plain.code(13), NoAction);
}

TEST(FunctionKeyAssignments, KeyCaptionNamesGroupAndEntryOrTheKey)
{
    const auto menu = buildKeyMenu(context(false, false), fakeCaption);
    Assignments a;
    a.set(3, 85);
    EXPECT_EQ(a.keyCaption(3, menu, QStringLiteral("Action")),
              u"cap:CB_Copybacktoclipboard > cap:CB_Type");
    EXPECT_EQ(a.keyCaption(12, menu, QStringLiteral("Action")), u"Action F12");
    a.set(3, 101);
    EXPECT_EQ(a.keyCaption(3, menu, QStringLiteral("Action")), u"cap:LabelSAPLanguage.. > Lang1");
}

TEST(ActionRegistry, OneHandlerPerCodeNoNestingAndTheModalGate)
{
    bool modal = false;
    ActionRegistry registry([&modal] { return modal; });
    QList<int> ran;
    QList<int> nestedResults;
    EXPECT_TRUE(registry.registerHandler(81, [&](int code) { ran.append(code); }));
    EXPECT_FALSE(registry.registerHandler(81, [&](int) { ran.append(-1); })); // first one stays
    // A handler that waits (here: presses keys again from inside) is not re-entered; a copy
    // pressed meanwhile runs, and does not lift the guard.
    EXPECT_TRUE(registry.registerHandler(51, [&](int code) {
        ran.append(code);
        nestedResults << int(registry.run(81)) << int(registry.run(51));
    }));
    EXPECT_TRUE(registry.registerHandler(11, [&](int code) { ran.append(code); }));
    EXPECT_TRUE(registry.registerRange(FirstLanguageCode, LastLanguageCode,
                                       [&](int code) { ran.append(code); }));

    EXPECT_EQ(registry.run(81), ActionRegistry::Result::Ran);
    EXPECT_EQ(registry.run(12), ActionRegistry::Result::NoHandler);
    EXPECT_EQ(registry.run(NoAction), ActionRegistry::Result::NoHandler);
    EXPECT_EQ(registry.run(51), ActionRegistry::Result::Ran);
    EXPECT_EQ(nestedResults,
              (QList<int>{int(ActionRegistry::Result::Ran), int(ActionRegistry::Result::Busy)}));
    EXPECT_EQ(registry.run(165), ActionRegistry::Result::Ran);
    EXPECT_EQ(ran, (QList<int>{81, 51, 81, 165}));
    ran.clear();
    // Under a modal window the copies and the language run at once; keys whose actions open
    // windows wait, each code once, and run in order when it has closed.
    modal = true;
    EXPECT_EQ(registry.run(11), ActionRegistry::Result::Waiting);
    EXPECT_EQ(registry.run(81), ActionRegistry::Result::Ran);
    EXPECT_EQ(registry.run(165), ActionRegistry::Result::Ran);
    EXPECT_EQ(registry.run(51), ActionRegistry::Result::Waiting);
    EXPECT_EQ(registry.run(11), ActionRegistry::Result::Waiting);
    registry.runWaiting();
    EXPECT_EQ(ran, (QList<int>{81, 165}));
    modal = false;
    registry.runWaiting();
    EXPECT_FALSE(registry.hasWaiting());
    EXPECT_EQ(ran, (QList<int>{81, 165, 11, 51, 81}));
}

using ReturnActions::Item;

TEST(ReturnActions, RunOrderAndEveryBlocker)
{
    ReturnActions::State s;
    for (Item i : {Item::RET_Schemlin, Item::RET_PL, Item::RET_ShippingDate, Item::RET_CAD,
                   Item::RET_PDM, Item::RET_UserManual})
        s.setChecked(i, true);
    s.setChecked(Item::RET_Type, true);
    s.setChecked(Item::RET_Photo, true); // the copy group keeps only the last choice
    EXPECT_EQ(ReturnActions::plan(s, {}), (QList<int>{51, ReturnActions::SearchCode,
                                                      ReturnActions::CadCode, 96, 1, 56, 3, 87}));

    const QList<std::function<void(ReturnActions::Blockers &)>> blockers = {
        [](auto &b) { b.orderIdWaiting = true; },   [](auto &b) { b.partsListEditing = true; },
        [](auto &b) { b.partsListFocused = true; }, [](auto &b) { b.treeFocused = true; },
        [](auto &b) { b.actionRunning = true; },    [](auto &b) { b.modalOpen = true; },
    };
    for (int i = 0; i < blockers.size(); ++i) {
        ReturnActions::Blockers b;
        blockers[i](b);
        EXPECT_TRUE(ReturnActions::plan(s, b).isEmpty()) << "blocker " << i;
    }
    s.enabled = false;
    EXPECT_TRUE(ReturnActions::plan(s, {}).isEmpty());
}

TEST(ReturnActions, StoredUnderTheirNamesWithOneCopyChoice)
{
    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    ReturnActions::State fresh;
    fresh.read(store); // defaults: on, search only, no copy action
    EXPECT_TRUE(fresh.enabled);
    EXPECT_EQ(ReturnActions::plan(fresh, {}), (QList<int>{ReturnActions::SearchCode}));
    EXPECT_TRUE(fresh.noCopyAction());

    // A hand-edited file with two copy items: the first in menu order wins.
    store.WriteBool(QStringLiteral("RET_Search"), false);
    store.WriteBool(QStringLiteral("RET_Complete"), true);
    store.WriteBool(QStringLiteral("RET_Type"), true);
    ReturnActions::State s;
    s.read(store);
    EXPECT_TRUE(s.isChecked(Item::RET_Type));
    EXPECT_FALSE(s.isChecked(Item::RET_Complete));
    EXPECT_FALSE(s.isChecked(Item::RET_Search));

    s.setChecked(Item::RET_Type, false);
    EXPECT_TRUE(s.noCopyAction());
    s.write(store);
    ReturnActions::State back;
    back.read(store);
    EXPECT_TRUE(back.noCopyAction());
    EXPECT_FALSE(back.isChecked(Item::RET_Search));
}
