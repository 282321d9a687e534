/*
 * Maps each clipboard action to its menu and setting names through one table whose rows stand in
 * save order. A compile-time index, built from that table, finds an action's row by its
 * enumeration value. The save order is read straight off the rows, so the table alone fixes both
 * the names and the order the save writes.
 */
#include "ClipboardActions.h"

namespace {

using A = ClipboardAction;

// A row's position in kActions is its action's place in the save order.
struct Entry {
    ClipboardAction action;
    const char *name;
    const char *settingName = nullptr; // where it differs from the name
};

// In the order of the save at close; the run order is the enumeration's.
constexpr Entry kActions[] = {
    {A::CB_PartNo, "CB_PartNo"},
    {A::CB_PartNoType, "CB_PartNoType"},
    {A::CB_Designation, "CB_Designation"},
    {A::CB_PartNotypeDesignation, "CB_PartNotypeDesignation"},
    {A::CB_Type, "CB_Type"},
    {A::CB_TypePartNo, "CB_TypePartNo"},
    {A::CB_TypePartNoDesignation, "CB_TypePartNoDesignation"},
    {A::CB_LineDrawing, "CB_LineDrawing"},
    {A::CB_Photo, "CB_Photo"},
    {A::CB_Symbol, "CB_Symbol"},
    {A::CB_FullProductinformation, "CB_FullProductinformation"},
    {A::CB_FullProductinformationTableLine, "CB_FullProductinformationTableLine"},
    {A::PR_Worddocument, "PR_Worddocument"},
    {A::PR_Outlookmailtableline, "PR_Outlookmailtableline"},
    {A::PR_Outlookfullinfo, "PR_Outlookfullinfo"},
    {A::AT_ShippingDate, "AT_ShippingDate"},
    {A::AT_Schemlin, "AT_Schemlin"},
    {A::AT_OnlineBasket, "AT_OnlineBasket"},
    {A::AT_Partslist, "AT_Partslist", "AT_PartsList"},
    {A::DO_Documentation, "DO_Documentation"},
    {A::DO_Accessories, "DO_Accessories"},
    {A::DO_Datasheet, "DO_Datasheet"},
    {A::DO_Spareparts, "DO_Spareparts"},
    {A::DO_LocalCAD, "DO_LocalCAD"},
};
// Together with the check on kEntryOf, this gives exactly one row per action: a duplicated row
// would leave another action unindexed.
static_assert(std::size(kActions) == ClipboardActionCount);

// Each action's entry in the table, by the action.
constexpr std::array<int, ClipboardActionCount> entryOf()
{
    std::array<int, ClipboardActionCount> at{};
    // -1 marks an action no row has named yet; any left fails the static_assert below at compile
    // time.
    at.fill(-1);
    for (int e = 0; e < ClipboardActionCount; ++e)
        at[std::size_t(kActions[e].action)] = e;
    return at;
}
constexpr std::array<int, ClipboardActionCount> kEntryOf = entryOf();
static_assert(
    [] {
        for (const int e : kEntryOf)
            if (e < 0)
                return false;
        return true;
    }(),
    "every action has its entry");

const Entry &entry(ClipboardAction a)
{
    // For any enumerator the index holds a valid row. For example, AT_ShippingDate, first in the
    // enumeration, maps to row 15.
    return kActions[kEntryOf[std::size_t(a)]];
}

} // namespace

QString clipboardActionName(ClipboardAction a)
{
    return QString::fromLatin1(entry(a).name);
}

QString clipboardActionSettingName(ClipboardAction a)
{
    const Entry &e = entry(a);
    // Only AT_Partslist has a settingName, so it alone is stored as AT_PartsList.
    return QString::fromLatin1(e.settingName ? e.settingName : e.name);
}

const std::array<ClipboardAction, ClipboardActionCount> &clipboardActionSaveOrder()
{
    // Computed at compile time from the rows in table order, so the first element is CB_PartNo,
    // not AT_ShippingDate, which runs first.
    static constexpr std::array<ClipboardAction, ClipboardActionCount> order = [] {
        std::array<ClipboardAction, ClipboardActionCount> o{};
        for (int e = 0; e < ClipboardActionCount; ++e)
            o[std::size_t(e)] = kActions[e].action;
        return o;
    }();
    return order;
}
