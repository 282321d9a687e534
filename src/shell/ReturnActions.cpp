/*
 * Keeps the table of Return items with their stored names and action codes, and derives the menu
 * orders, the settings order and the run plan from it. State keeps one checked flag per item,
 * indexed by the enum value, so the table must list the items in enum order. setChecked keeps at
 * most one copy item checked. read loads the flags from the settings store and write stores them.
 * plan turns the checked items into action codes in table order unless something blocks.
 */
#include "ReturnActions.h"

#include "SettingsStore.h"

namespace ReturnActions {

namespace {
// One row per item. The row index equals the item's enum value, which name() and actionCode() rely
// on when they index defs directly.
struct ItemDef {
    Item item;
    const char *name;
    int code;
};

// In run order; the codes are those of the function-key actions that do the same.
constexpr ItemDef defs[ItemCount] = {
    {Item::RET_ShippingDate, "RET_ShippingDate", 51},
    {Item::RET_Search, "RET_Search", SearchCode},
    {Item::RET_QXR41, "RET_QXR41", 4},
    {Item::RET_PDF, "RET_PDF", 52},
    {Item::RET_CAD, "RET_CAD", CadCode},
    {Item::RET_Accessories, "RET_Accessories", 53},
    {Item::RET_Datasheet, "RET_Datasheet", 54},
    {Item::RET_Add2Basket, "RET_Add2Basket", 2},
    {Item::RET_SPC, "RET_SPC", 55},
    {Item::RET_UserManual, "RET_UserManual", 96},
    {Item::RET_PL, "RET_PL", 1},
    {Item::RET_PDM, "RET_PDM", 56},
    {Item::RET_Schemlin, "RET_Schemlin", 3},
    {Item::RET_PartNo, "RET_PartNo", 81},
    {Item::RET_PartNoType, "RET_PartNoType", 82},
    {Item::RET_PartNoTypeDes, "RET_PartNoTypeDes", 83},
    {Item::RET_Type, "RET_Type", 85},
    {Item::RET_Des, "RET_Des", 84},
    {Item::RET_Photo, "RET_Photo", 87},
    {Item::RET_LineDrawing, "RET_LineDrawing", 86},
    {Item::RET_Symbol, "RET_Symbol", 88},
    {Item::RET_OutlookComplete, "RET_OutlookComplete", 93},
    {Item::RET_Complete, "RET_Complete", 89},
    {Item::RET_CompleteTableline, "RET_CompleteTableline", 90},
    {Item::RET_WordComplete, "RET_WordComplete", 91},
    {Item::RET_OutlookTableLine, "RET_OutlookTableLine", 92},
};
} // namespace

QString name(Item item)
{
    return QString::fromLatin1(defs[size_t(item)].name);
}

bool isCopyItem(Item item)
{
    // Relies on every copy item following RET_PartNo in the enum, so an item added after the copy
    // group would count as a copy item.
    return item >= Item::RET_PartNo;
}

int actionCode(Item item)
{
    return defs[size_t(item)].code;
}

const QList<Item> &menuOrder()
{
    static const QList<Item> order = {
        Item::RET_Search,   Item::RET_ShippingDate, Item::RET_QXR41,       Item::RET_PDF,
        Item::RET_CAD,      Item::RET_PDM,          Item::RET_Accessories, Item::RET_Datasheet,
        Item::RET_SPC,      Item::RET_UserManual,   Item::RET_Add2Basket,  Item::RET_PL,
        Item::RET_Schemlin,
    };
    return order;
}

const QList<Item> &copyMenuOrder()
{
    static const QList<Item> order = {
        Item::RET_PartNo,
        Item::RET_PartNoType,
        Item::RET_PartNoTypeDes,
        Item::RET_Type,
        Item::RET_Des,
        Item::RET_LineDrawing,
        Item::RET_Photo,
        Item::RET_Symbol,
        Item::RET_Complete,
        Item::RET_CompleteTableline,
        Item::RET_WordComplete,
        Item::RET_OutlookComplete,
        Item::RET_OutlookTableLine,
    };
    return order;
}

const QList<Item> &settingsOrder()
{
    static const QList<Item> order = [] {
        QList<Item> o;
        for (const ItemDef &d : defs)
            if (d.item != Item::RET_UserManual)
                o << d.item;
        // RET_UserManual leaves its run-order place and goes just before the copy group, which
        // puts it after RET_Schemlin, last of the independent items.
        o.insert(o.indexOf(Item::RET_PartNo), Item::RET_UserManual);
        return o;
    }();
    return order;
}

QString settingName(Item item)
{
    // Only these two stored spellings differ from name(), and only in letter case. Every other
    // item is stored under its menu name.
    switch (item) {
    case Item::RET_CompleteTableline:
        return QStringLiteral("RET_CompleteTableLine");
    case Item::RET_OutlookTableLine:
        return QStringLiteral("RET_OutlookTableline");
    default:
        return name(item);
    }
}

void State::setChecked(Item i, bool on)
{
    // Checking a copy item first clears the whole group, so the group never holds two. Unchecking
    // a copy item leaves the group empty, which is the unstored "no action".
    if (isCopyItem(i) && on)
        for (Item c : copyMenuOrder())
            checked[size_t(c)] = false;
    checked[size_t(i)] = on;
}

bool State::noCopyAction() const
{
    for (Item c : copyMenuOrder())
        if (isChecked(c))
            return false;
    return true;
}

void State::read(const SettingsStore &store)
{
    // Resetting to a fresh State restores the default (only RET_Search checked) before reading.
    // enabled is saved and put back because another owner stores it.
    const bool on = enabled;
    *this = State();
    enabled = on;
    // A missing key takes the fresh-state default: RET_Search on, every other independent item
    // off.
    for (Item i : menuOrder())
        checked[size_t(i)] = store.ReadBool(name(i), i == Item::RET_Search);
    // A radio group holds one choice; of several stored (a hand-edited file) the first in menu
    // order wins, as the menu would show it.
    for (Item c : copyMenuOrder())
        if (store.ReadBool(name(c), false)) {
            checked[size_t(c)] = true;
            break;
        }
}

void State::write(SettingsStore &store) const
{
    // Writes every item, the copy items included, under name() rather than settingName(). At most
    // one copy key is therefore true.
    for (const ItemDef &d : defs)
        store.WriteBool(QString::fromLatin1(d.name), checked[size_t(d.item)]);
}

QList<int> plan(const State &state, const Blockers &b)
{
    // Any blocker, or the feature being switched off, gives an empty plan, so Return runs nothing
    // rather than part of the actions.
    if (b.orderIdWaiting || b.partsListEditing || b.partsListFocused || b.treeFocused ||
        b.actionRunning || b.modalOpen || !state.enabled)
        return {};
    QList<int> codes;
    // Codes follow table order, which is run order, not menu order. For example, with RET_Search
    // and RET_ShippingDate checked the plan is {51, 1001}, shipping date first.
    for (const ItemDef &d : defs)
        if (state.isChecked(d.item))
            codes.append(d.code);
    return codes;
}

} // namespace ReturnActions
