#pragma once

#include <QList>
#include <QString>

#include <array>

class SettingsStore;

// The actions Return runs in the main window: independent check items and one radio group of
// copy items. Each item is stored under its own name; the copy group's "no action" is not stored.
namespace ReturnActions {

// In the order Return runs them.
enum class Item {
    RET_ShippingDate,
    RET_Search,
    RET_QXR41,
    RET_PDF,
    RET_CAD,
    RET_Accessories,
    RET_Datasheet,
    RET_Add2Basket,
    RET_SPC,
    RET_UserManual,
    RET_PL,
    RET_PDM,
    RET_Schemlin,
    // The copy group.
    RET_PartNo,
    RET_PartNoType,
    RET_PartNoTypeDes,
    RET_Type,
    RET_Des,
    RET_Photo,
    RET_LineDrawing,
    RET_Symbol,
    RET_OutlookComplete,
    RET_Complete,
    RET_CompleteTableline,
    RET_WordComplete,
    RET_OutlookTableLine,
};
inline constexpr int ItemCount = int(Item::RET_OutlookTableLine) + 1;

QString name(Item item);
bool isCopyItem(Item item);
// The independent items in menu order, and the copy items in menu order.
const QList<Item> &menuOrder();
const QList<Item> &copyMenuOrder();
// The items in the order the options list their settings, and the name each is stored under:
// two are spelt in another letter case than their menu item, which the settings file ignores.
const QList<Item> &settingsOrder();
QString settingName(Item item);

// The action code a Return item shares with the function keys; the two Return-only items
// (search and CAD) have codes of their own above the function-key range.
int actionCode(Item item);
inline constexpr int SearchCode = 1001;
inline constexpr int CadCode = 1002;

struct State {
    bool enabled = true; // RET_Enabled, stored as "ActionOnReturn" by the toggle's owner
    std::array<bool, ItemCount> checked{};

    State() { checked[size_t(Item::RET_Search)] = true; }
    bool isChecked(Item i) const { return checked[size_t(i)]; }
    // A copy item unchecks the others of its group; false for an independent item unchecks it.
    void setChecked(Item i, bool on);
    // The chosen copy item, if any (no copy item: "RET_NoAction").
    bool noCopyAction() const;

    // The items; `enabled` is left as it is.
    void read(const SettingsStore &store);
    void write(SettingsStore &store) const;
};

// What keeps Return from running anything.
struct Blockers {
    bool orderIdWaiting = false;   // the first input field holds an order id awaiting Return
    bool partsListEditing = false; // a cell editor or caption editing in any parts list
    bool partsListFocused = false; // a parts list has the focus
    bool treeFocused = false;      // the category tree has the focus
    bool actionRunning = false;    // an action is still running (a wait, a dialog)
    bool modalOpen = false;
};

// The codes to run, in order; empty when something blocks or the feature is off.
QList<int> plan(const State &state, const Blockers &blockers);

} // namespace ReturnActions
