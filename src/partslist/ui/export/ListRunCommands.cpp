/*
 * Moves the active list through the clipboard to and from the local order platform, fills in its
 * delivery dates, and downloads its documents or pictures. Every command goes through the shared
 * ExportRun for the active model, the look-up, the prompts and the progress panel. The two long
 * commands first start a run in ExportRun's ListRuns, and only then call setRunning, which
 * disables the window's commands and takes the panel. The download first passes through
 * withConfirmedConfigurations, whose continuation may run later, after configuration checks in the
 * panel.
 */
#include "partslist/ui/export/ListRunCommands.h"

#include "foundation/ClipboardAccess.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/WaitCursor.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/export/ExportRun.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindowSource.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/PictureLoader.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSlider>

using namespace PartsListColumn;

namespace {

} // namespace

// By default the text is read from the system clipboard and written through the Qt clipboard;
// tests replace either one.
PlatformExchangeCommand::PlatformExchangeCommand(ExportRun &run,
                                                 const PartsListWindowSource &windows,
                                                 QWidget &window)
    : clipboardText([] { return QGuiApplication::clipboard()->text(); }), m_run(run),
      m_windows(windows), m_window(window), m_clipboard(std::make_unique<QtClipboardAccess>())
{
}

PlatformExchangeCommand::~PlatformExchangeCommand() = default;

// Replaces the writer; the one held before is destroyed here.
void PlatformExchangeCommand::setClipboardAccess(std::unique_ptr<ClipboardAccess> access)
{
    m_clipboard = std::move(access);
}

// Without the dialog, the export has still copied the list, while the import stops before reading
// the clipboard. The dialog sits 80 pixels below the list window's top, shifted right by half its
// own width: a list at left 200 and a 500-wide dialog put it at x 450.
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
    // Read after the dialog closes; the export ignores it.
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
    // The import needs an active list, which may be empty, and no run going on; the clipboard is
    // read only after the user confirmed the steps.
    if (!model || m_run.runs().isRunning() || !showInstructions(true))
        return;
    // Clipboard text that yields no lines adds nothing.
    const auto lines = PartsListFiles::platformImport(clipboardText());
    if (lines.empty())
        return;
    WaitCursor wait;
    PartsListStore &lists = m_run.state().lists;
    // The rows go to the list numbered one above the active tab, the numbering the active model is
    // found by; each row takes the main window's delivery-date caption.
    lists.addRows(lists.activeTab() + 1,
                  PartsListFiles::platformRows(
                      lines, m_run.lookup(),
                      NamedControls::caption(&m_window, QStringLiteral("BtnDeliveryDate"), false)));
}

DeliveryDatesCommand::DeliveryDatesCommand(ExportRun &run, ListRowSources &sources,
                                           const QSlider &zoom, const QWidget &custNo,
                                           const QWidget &country)
    : m_run(run), m_sources(sources), m_zoom(zoom), m_custNo(custNo), m_country(country)
{
}

void DeliveryDatesCommand::setCommand(QAction &command)
{
    m_command = &command;
    // A caption set before the command existed is applied now.
    setDeliveryDateCaption(m_caption);
}

void DeliveryDatesCommand::setDeliveryDateCaption(const QString &caption)
{
    m_caption = caption;
    // An empty caption leaves the command's current text as it is.
    if (m_command && !caption.isEmpty()) {
        m_command->setText(caption);
        m_command->setIconText(caption);
    }
}

void DeliveryDatesCommand::ButtonDeliveryDatePartsListClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0 || !m_run.progressPanelFree())
        return;
    // The dates column is made wide enough for a date at the window's zoom, wider with the
    // customer numbers.
    {
        // Through the whole set, which the list on screen follows.
        PartsListModel::Widths widths = model->columnWidths();
        // At zoom 10 the column is 150 wide with the customer numbers shown, and 90 without them.
        widths[DelTime] = (m_custNo.isVisible() ? 15 : 9) * m_zoom.value();
        model->setColumnWidths(widths);
    }
    // When the run does not start, the panel is not taken and the commands stay enabled.
    if (!m_run.runs().startDeliveryDates(
            *model,
            [&sources = m_sources](const DeliveryDateQuery &q,
                                   std::function<void(const QString &)> done) {
                // Each query goes to the row sources with its done callback, through which the
                // date comes back.
                sources.askDeliveryDate(q, std::move(done));
            },
            m_country.isVisible()))
        return;
    // The panel's header is the command's tooltip, and its total is the row count.
    m_run.setRunning(true, m_command ? m_command->toolTip() : QString(), model->rowCount());
}

MassDownloadCommand::MassDownloadCommand(ExportRun &run, ProductInfoPanel &panel,
                                         ListRowSources &sources, CatalogueService &service,
                                         WebClient &web, InterfaceLanguage &language)
    : m_run(run), m_panel(panel), m_sources(sources), m_service(service), m_web(web),
      m_language(language)
{
}

void MassDownloadCommand::MassDownloadClick(int tag)
{
    PartsListModel *model = m_run.activeModel();
    // A run already going on, or a taken panel, stops the command before the folder is asked for.
    if (!model || model->rowCount() == 0 || m_run.runs().isRunning() || !m_run.progressPanelFree())
        return;
    const QString folder = m_run.prompts().chooseFolder({}, {});
    if (folder.isEmpty())
        return;
    // The environment is filled at the click; the continuation works on a copy of it.
    DownloadEnvironment env;
    env.lang = m_language.state();
    env.hosts = m_panel.options.hosts;
    env.lookup = &m_run.lookup();
    env.web = &m_web;
    const LocalPacks packs = m_sources.documentPacks();
    env.isLocalDATAvailable = packs.isLocalDATAvailable();
    env.DAT_Filename = packs.DAT_Filename;
    // Without a picture loader, the local picture settings keep their defaults.
    if (PictureLoader *pictures = m_sources.pictures()) {
        env.isLocalPICAvailable = pictures->settings().isLocalPICAvailable;
        env.PIC_Filename = pictures->settings().PIC_Filename;
    }
    const DownloadKinds kinds = DownloadKinds::fromTag(tag);
    // Data sheets from the web are the configuration's own where the service confirms it; the
    // local pack holds the parts' sheets only.
    m_run.withConfirmedConfigurations(
        m_service, model->rows(), kinds.dataSheet && !env.isLocalDATAvailable,
        QStringLiteral("Download"),
        [this, model = QPointer(model), kinds, folder, env](const ConfirmedConfigurations &c) {
            // The model is held through a QPointer because the continuation may run after the
            // configuration checks; a list gone by then starts nothing.
            DownloadEnvironment withConfirmed = env;
            withConfirmed.confirmed = c;
            if (!model || !m_run.runs().startDownload(*model, kinds, folder, withConfirmed))
                return;
            // The folder is stored only once the run has started, so that it opens at the run's
            // end.
            m_run.showFolderAtEnd(folder);
            m_run.setRunning(true, QStringLiteral("Download"), model->rowCount());
        });
}
