#include "partslist/ui/export/PlatformExchangeCommand.h"

#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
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
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Runs a step each time the watched widget is shown, after its layout has sized it.
class ShowWatcher : public QObject {
public:
    ShowWatcher(QWidget *watched, std::function<void()> step)
        : QObject(watched), m_step(std::move(step))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_step();
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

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
        // Placed by the width it shows with, which its laid-out steps decide only at the
        // showing.
        const auto place = [dialog, form] {
            form->placeDialog(*dialog, TPartListForm::DialogAcross::HalfItsWidthIn,
                              dialog->frameGeometry().width());
        };
        dialog->adjustSize();
        place();
        auto *placer = new ShowWatcher(dialog, place);
        QObject::connect(dialog, &QDialog::finished, placer, &QObject::deleteLater);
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
    // Each pasted number finds what the search finds for it typed: a whole part number as the
    // look-ups see it (an expanded row's accessories included), else the beginning of a part
    // number, a type code and the search's further passes.
    const CatalogueView &catalogue = m_run.catalogue();
    const std::shared_ptr<const ProductList> products = catalogue.productList();
    const ProductLookup &lookup = m_run.lookup();
    const auto search = [&](const QString &partNo) -> std::optional<TListData> {
        if (std::optional<TListData> exact = lookup.GetDataForPartNo(partNo))
            return exact;
        const int row = products ? catalogue.FindItemForTypedText(partNo) : -1;
        if (row < 0)
            return std::nullopt;
        return products->row(row);
    };
    PartsListStore &lists = m_run.state().lists;
    lists.addRows(lists.activeTab() + 1, PartsListFiles::platformRows(lines, search, m_run.lookup(),
                                                                      m_panel.deliveryDateShown()));
}
