#include "partslist/ui/export/PlatformExchangeCommand.h"

#include "foundation/ClipboardAccess.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/WaitCursor.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/export/ExportRun.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindowSource.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

PlatformExchangeCommand::PlatformExchangeCommand(ExportRun &run,
                                                 const PartsListWindowSource &windows,
                                                 const ProductInfoPanel &panel)
    : clipboardText([] { return QGuiApplication::clipboard()->text(); }), m_run(run),
      m_windows(windows), m_panel(panel), m_clipboard(std::make_unique<QtClipboardAccess>())
{
}

PlatformExchangeCommand::~PlatformExchangeCommand() = default;

void PlatformExchangeCommand::setClipboardAccess(std::unique_ptr<ClipboardAccess> access)
{
    m_clipboard = std::move(access);
}

bool PlatformExchangeCommand::showInstructions(bool import)
{
    TxQartoImportExport *dialog = m_windows.instructionsDialog();
    if (!dialog)
        return false;
    dialog->prepare(import);
    if (const TPartListForm *form = m_run.form()) {
        const QRect list = form->frameGeometry();
        dialog->adjustSize();
        dialog->move(list.left() + dialog->width() / 2, list.top() + 80);
    }
    m_run.prompts().exec(*dialog);
    return dialog->OK_Pressed;
}

void PlatformExchangeCommand::Export_To_xQartoClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0)
        return;
    // A plain copy for the platform's basket; the program's own monitor sees it like any other.
    m_clipboard->setMimeData(makePlainMimeData(PartsListFiles::platformExport(model->rows())));
    showInstructions(false);
}

void PlatformExchangeCommand::Import_From_xQartoClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model || m_run.runs().isRunning() || !showInstructions(true))
        return;
    const auto lines = PartsListFiles::platformImport(clipboardText());
    if (lines.empty())
        return;
    WaitCursor wait;
    PartsListStore &lists = m_run.state().lists;
    lists.addRows(lists.activeTab() + 1,
                  PartsListFiles::platformRows(lines, m_run.lookup(), m_panel.deliveryDateShown()));
}
