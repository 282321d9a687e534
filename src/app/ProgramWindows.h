#pragma once

#include "partslist/ui/window/PartsListWindowSource.h"
#include "productinfo/ui/cad/CadPreviewWindowSource.h"

class TMainForm;
class TPartListForm;
class TExportForm;
class TQuickAddForm;
class TxQartoImportExport;
class TPartsListFormDeleteAllItems;
class TPartsListEditForm;
class TFormCADPreview;
class TPopupForm;
class TSettings;
class TNewVersiondialog;
class TExportFormMulit;
class TDrillTempForm;
class TAdd2AdditionalSearchKeyForm;
class TSplashScreen;

// The program's windows. Each exists once from start-up to the end (the splash screen only until
// the first activation); a pointer is null before its window is created and after it is freed.
struct ProgramWindows {
    TMainForm *MainForm = nullptr;
    TPartListForm *PartListForm = nullptr;
    TExportForm *ExportForm = nullptr;
    TQuickAddForm *QuickAddForm = nullptr;
    TxQartoImportExport *xQartoImportExport = nullptr;
    TPartsListFormDeleteAllItems *PartsListFormDeleteAllItems = nullptr;
    TPartsListEditForm *PartsListEditForm = nullptr;
    TFormCADPreview *FormCADPreview = nullptr;
    TPopupForm *PopupForm = nullptr;
    // Dialogs made by the main window's creation and freed by its close.
    TSettings *Settings = nullptr;
    TNewVersiondialog *NewVersiondialog = nullptr;
    TExportFormMulit *ExportFormMulit = nullptr;
    TDrillTempForm *DrillTempForm = nullptr;
    TAdd2AdditionalSearchKeyForm *Add2AdditionalSearchKeyForm = nullptr;
    TSplashScreen *SplashScreen = nullptr;
    // The export-options dialog, the costliest window the user has not opened yet, waits until
    // the start has settled (or until it is first asked for), so it does not hold up the first
    // product typed at start.
    bool ExportFormDue = false;
    // The parts lists' views not shown yet are made then too; a list shown sooner makes its own.
    bool PartsListViewsDue = false;
};

ProgramWindows &windows();

// The windows the program makes after the main window, in its order; the export-options dialog
// and the parts lists' views become due.
void createWindowsAfterMainWindow();
// Makes the due windows, if any still wait, and hands them to the main window.
void makeDueWindows();
// Every window, in the reverse order of creation and the main window last; all pointers null.
void deleteWindows();

// The windows made after the main window, for the controllers that open them.
class LaterWindows final : public PartsListWindowSource, public CadPreviewWindowSource {
public:
    TPartListForm *listWindow() const override;
    TQuickAddForm *quickAddWindow() const override;
    TPartsListEditForm *editWindow() const override;
    TPartsListFormDeleteAllItems *deleteAllWindow() const override;
    TExportForm *optionsDialog() const override;
    TxQartoImportExport *instructionsDialog() const override;
    TFormCADPreview *previewWindow() const override;
};
