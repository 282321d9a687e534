/*
 * Keeps one program-wide record of window pointers and manages the lifetime of the windows made
 * after the main window. createWindowsAfterMainWindow allocates them and marks the export-options
 * dialog as due. makeDueWindows builds that dialog only once, either on an explicit call or on the
 * first request through LaterWindows::optionsDialog. deleteWindows frees the windows and resets
 * the record. LaterWindows reads each pointer from the record at the time it is asked.
 */
#include "ProgramWindows.h"

#include "MainForm.h"
#include "foundation/ui/controls/PopupForm.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "shell/ui/ShellWindows.h"

ProgramWindows &windows()
{
    // A function-local static, built on the first call; every pointer starts null through its
    // default initializer.
    static ProgramWindows instance;
    return instance;
}

void createWindowsAfterMainWindow()
{
    ProgramWindows &w = windows();
    w.PartListForm = new TPartListForm;
    w.ExportFormDue = true;
    w.PartsListViewsDue = true;
    w.QuickAddForm = new TQuickAddForm;
    w.xQartoImportExport = new TxQartoImportExport;
    w.PartsListFormDeleteAllItems = new TPartsListFormDeleteAllItems;
    w.PartsListEditForm = new TPartsListEditForm;
    w.FormCADPreview = new TFormCADPreview;
    w.PopupForm = new TPopupForm;
}

void makeDueWindows()
{
    ProgramWindows &w = windows();
    // Later calls return at once, so the export dialog is made at most once until the record is
    // reset.
    if (!w.ExportFormDue)
        return;
    w.ExportFormDue = false;
    w.ExportForm = new TExportForm;
    // Before the main window exists only the dialog is made; the main window is not told.
    if (w.MainForm)
        w.MainForm->dueWindowsMade();
}

void deleteWindows()
{
    ProgramWindows &w = windows();
    // Deleting a null pointer does nothing, so windows that were never created are skipped.
    delete w.PopupForm;
    delete w.FormCADPreview;
    delete w.PartsListEditForm;
    delete w.PartsListFormDeleteAllItems;
    delete w.xQartoImportExport;
    delete w.QuickAddForm;
    delete w.ExportForm;
    delete w.PartListForm;
    delete w.SplashScreen;
    delete w.MainForm;
    // The reset also clears ExportFormDue, so a later optionsDialog returns null instead of making
    // a new dialog.
    w = ProgramWindows{};
}

TPartListForm *LaterWindows::listWindow() const
{
    return windows().PartListForm;
}
TQuickAddForm *LaterWindows::quickAddWindow() const
{
    return windows().QuickAddForm;
}
TPartsListEditForm *LaterWindows::editWindow() const
{
    return windows().PartsListEditForm;
}
TPartsListFormDeleteAllItems *LaterWindows::deleteAllWindow() const
{
    return windows().PartsListFormDeleteAllItems;
}
TExportForm *LaterWindows::optionsDialog() const
{
    // The first request makes the dialog if it is still due; after that this call does nothing.
    makeDueWindows();
    return windows().ExportForm;
}
TxQartoImportExport *LaterWindows::instructionsDialog() const
{
    return windows().xQartoImportExport;
}
TFormCADPreview *LaterWindows::previewWindow() const
{
    return windows().FormCADPreview;
}
