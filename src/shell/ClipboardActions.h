#pragma once

#include <QString>

#include <array>

// The actions a clipboard hit may run, in the order they run. Each has a checkable entry in the
// main window's clipboard-action menu, named as the action, and is stored under that name
// (except "AT_PartsList", whose letter case differs).
enum class ClipboardAction {
    AT_ShippingDate,
    CB_PartNo,
    CB_PartNoType,
    CB_PartNotypeDesignation,
    CB_Designation,
    CB_Type,
    CB_TypePartNo,
    CB_TypePartNoDesignation,
    CB_LineDrawing,
    CB_Photo,
    CB_Symbol,
    CB_FullProductinformation,
    CB_FullProductinformationTableLine,
    PR_Worddocument,
    PR_Outlookmailtableline,
    PR_Outlookfullinfo,
    AT_Schemlin,
    AT_OnlineBasket,
    DO_Documentation,
    DO_Accessories,
    DO_Datasheet,
    DO_Spareparts,
    AT_Partslist,
    DO_LocalCAD,
};
inline constexpr int ClipboardActionCount = int(ClipboardAction::DO_LocalCAD) + 1;

// Object name of each action's menu entry, and the name of its stored setting.
QString clipboardActionName(ClipboardAction a);
QString clipboardActionSettingName(ClipboardAction a);
// The actions in the order the save at close writes their settings.
const std::array<ClipboardAction, ClipboardActionCount> &clipboardActionSaveOrder();
