/*
 * Builds a spreadsheet of the active parts list in steps. ExcelRunClick checks the list and asks
 * for the options, and ExportRun confirms the configurations. exportSpreadsheet can then fetch
 * quick data for each distinct part number while the progress panel shows. writeSpreadsheet puts
 * the workbook in the temp folder and opens it with the desktop's program. The rows are copied
 * once at the click and carried by value through every callback, so edits made to the list
 * afterwards do not reach the sheet. The sheet's texts come from the window's named controls, with
 * English fallbacks, and every failure ends in one warning titled "Excel export".
 */
#include "partslist/ui/export/SpreadsheetExportCommand.h"

#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/WaitCursor.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListState.h"
#include "partslist/SpreadsheetSources.h"
#include "partslist/ui/export/ExportOptionsPrompt.h"
#include "partslist/ui/export/ExportRun.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/FeatureRequests.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>

#include <cerrno>
#include <cstring>

using namespace PartsListColumn;

namespace {

} // namespace

// The command is parented to the run, so ExportRun's lifetime bounds it. Every other dependency is
// held by reference and must outlive the command.
SpreadsheetExportCommand::SpreadsheetExportCommand(
    ExportRun &run, ExportOptionsPrompt &options, QWidget &window,
    const QAbstractItemView &productList, ProductInfoPanel &panel, const CatalogueView &catalogue,
    ListRowSources &sources, CatalogueService &service, InterfaceLanguage &language,
    QString folderLocation)
    : QObject(&run), m_run(run), m_options(options), m_window(window), m_productList(productList),
      m_panel(panel), m_catalogue(catalogue), m_sources(sources), m_service(service),
      m_language(language), m_folderLocation(std::move(folderLocation))
{
}

void SpreadsheetExportCommand::ExcelRunClick()
{
    // Nothing happens with no active list, with an empty list, or while another run is busy.
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0 || m_run.busy())
        return;
    // A dialog closed without options gives no value and ends the command here.
    const std::optional<SpreadsheetOptions> options = m_options.askSpreadsheet(caption());
    if (!options)
        return;
    // The sheet shows the list as it was when the user chose to export it.
    const std::vector<PartsListRow> rows = model->rows();
    // The rows and a copy of the options are captured by value, so they stay valid whenever the
    // callback runs; exportSpreadsheet is reached only through it.
    m_run.withConfirmedConfigurations(m_service, rows, options->links[2], caption(),
                                      [this, rows, o = *options](const ConfirmedConfigurations &c) {
                                          exportSpreadsheet(rows, o, c);
                                      });
}

QString SpreadsheetExportCommand::caption() const
{
    // m_command is a QPointer, so with no command set, or after its action is destroyed, the
    // caption is empty.
    return m_command ? m_command->toolTip() : QString();
}

QString SpreadsheetExportCommand::mainText(const char *objectName, bool hint,
                                           const QString &fallback) const
{
    // The control is looked up by object name; hint picks its hint over its caption, and any empty
    // text gives the fallback.
    const QString text = NamedControls::caption(&m_window, QString::fromLatin1(objectName), hint);
    return text.isEmpty() ? fallback : text;
}

void SpreadsheetExportCommand::fail(const QString &text)
{
    m_run.prompts().warning(QStringLiteral("Excel export"), text);
}

SpreadsheetTexts SpreadsheetExportCommand::spreadsheetTexts() const
{
    SpreadsheetTexts t;
    t.tabName = m_run.activeListName();
    t.partsListCaption =
        m_run.form() ? m_run.form()->PartsListCaption : QStringLiteral("Parts List");
    // activeTab counts from 0 while the sheet numbers tabs from 1, so the first tab is sheet tab
    // 1.
    t.tabNumber = m_run.state().lists.activeTab() + 1;
    // Without an active model the column captions keep their default values.
    if (const PartsListModel *m = m_run.activeModel())
        for (int c = 0; c < Count; ++c)
            t.columnCaptions[std::size_t(c)] =
                m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    t.photo = mainText("LabelPhoto", false, QStringLiteral("Photo"));
    t.drawing = mainText("LabelDrawing", false, QStringLiteral("Drawing"));
    t.symbol = mainText("LabelSymbol", false, QStringLiteral("Symbol"));
    // The QR and quick-data headers speak the window's language: the product list's titles and
    // the caption of the quick-data option.
    if (const QAbstractItemModel *list = m_productList.model()) {
        // Columns 1 and 2 of the product list's model give the titles; with no model both stay
        // empty.
        t.productColumn1 = list->headerData(1, Qt::Horizontal).toString();
        t.productColumn2 = list->headerData(2, Qt::Horizontal).toString();
    }
    if (const std::optional<QString> quickData = m_options.quickDataCaption())
        t.quickData = *quickData;
    // The link cells in their fixed order. Each entry names the control whose caption, or hint
    // where hint is set, labels the cell. Entry 10 has no control and always reads its fallback.
    const struct {
        const char *object;
        bool hint;
        const char *fallback;
    } links[12] = {{"BtnDocumentation", true, "Documentation"},
                   {"BtnUserManual", true, "Operating instructions"},
                   {"BtnDataSheet", true, "Data sheet"},
                   {"BtnAccessories", true, "Accessories"},
                   {"BtnCAD", true, "CAD"},
                   {"LabelPhoto", false, "Photo"},
                   {"LabelSymbol", false, "Symbol"},
                   {"LabelDrawing", false, "Drawing"},
                   {"BtnSpareParts", true, "Spare parts"},
                   {"BtnAdd2Basket", true, "Online basket"},
                   {nullptr, false, "EPLAN"},
                   {"BtnRelDataSheet", true, "Reliability data sheet"}};
    for (std::size_t k = 0; k < 12; ++k) {
        const QString fallback = QString::fromLatin1(links[k].fallback);
        const QString text =
            links[k].object ? mainText(links[k].object, links[k].hint, fallback) : fallback;
        t.linkCellTexts[k] = text;
        // The item text equals the cell text except at index 10, where the cell reads "EPLAN" and
        // the item names the portal in full.
        t.linkItems[k] = k == 10 ? QStringLiteral("EPLAN Data Portal") : text;
    }
    // The customer number goes into the sheet only while the panel shows one.
    if (const std::optional<QString> number = m_panel.shownCustomerNumber()) {
        t.customerNumberVisible = true;
        t.customerNumber = *number;
    }
    t.interfaceLanguageName = m_language.state().name;
    return t;
}

void SpreadsheetExportCommand::exportSpreadsheet(const std::vector<PartsListRow> &rows,
                                                 const SpreadsheetOptions &options,
                                                 const ConfirmedConfigurations &confirmed)
{
    const SpreadsheetTexts texts = spreadsheetTexts();
    // Either quick-data option needs the features fetched first. With neither, the sheet is
    // written at once with an empty feature source.
    const bool quickData = options.quickData || options.quickDataSingleCell;
    if (!quickData) {
        writeSpreadsheet(rows, options, texts, {}, confirmed);
        return;
    }
    // Only one request is made for each distinct, non-empty part number: rows with A, A and an
    // empty part number give the list [A].
    QStringList partNos;
    for (const PartsListRow &row : rows)
        partNos << row[PartNo];
    partNos.removeDuplicates();
    partNos.removeAll(QString());
    // The panel is checked only now, after the options and configurations were asked: a panel held
    // by another run drops this export without a message.
    if (!m_run.progressPanelFree())
        return;
    // The requests object is parented to this command and is deleted in its own finished handler.
    auto *requests = new FeatureRequests(m_sources.topFeatures(), partNos, 4, this);
    m_run.track(*requests);
    connect(requests, &FeatureRequests::finished, this,
            [this, requests, rows, options, texts, confirmed](bool cancelled) {
                // The panel is freed first, also on cancel, so the next run can take it.
                m_run.setRunning(false, {}, 0);
                // deleteLater keeps the object alive until control returns to the event loop. The
                // features lambda below calls it during writeSpreadsheet, which runs inside this
                // handler.
                requests->deleteLater();
                if (cancelled)
                    return;
                writeSpreadsheet(
                    rows, options, texts,
                    [requests](const QString &partNo) { return requests->features(partNo); },
                    confirmed);
            });
    // The panel shows before the requests start, with the count of distinct part numbers as its
    // total.
    m_run.setRunning(true, caption(), int(partNos.size()));
    requests->start();
}

// The options are taken by value so the picture flags can be cleared in this copy only.
void SpreadsheetExportCommand::writeSpreadsheet(const std::vector<PartsListRow> &rows,
                                                SpreadsheetOptions o, const SpreadsheetTexts &texts,
                                                Features features,
                                                const ConfirmedConfigurations &confirmed)
{
    SpreadsheetEnvironment env;
    env.confirmed = confirmed;
    env.lang = m_language.state();
    env.hosts = m_panel.options.hosts;
    env.basket = rowBasketOptions(m_panel.options);
    env.lookup = &m_run.lookup();
    env.pictures = m_sources.pictures();
    env.FolderLocation = m_folderLocation;
    env.AddInfoShowOnClipboard = m_catalogue.release().AddInfoShowOnClipboard();
    // Without a picture source, the photo, drawing and symbol columns are turned off.
    if (!env.pictures)
        o.photo = o.drawing = o.symbol = false;
    // A sheet name that yields no usable file name falls back to "PartsList".
    const QString name = PartsListFiles::safeFileName(SpreadsheetExport::sheetName(texts))
                             .value_or(QStringLiteral("PartsList"));
    // A name of its own for each export: the workbook of an earlier one may be open and edited.
    const QString file = FileUtils::writeFileUnderNewName(FileUtils::GetTempDir() + name + u' ',
                                                          QStringLiteral(".xlsx"), {});
    // An empty path means no file could be created; the errno of that attempt is shown.
    if (file.isEmpty()) {
        fail(QStringLiteral("The spreadsheet could not be written:\n%1")
                 .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    SpreadsheetResult result;
    {
        // The wait cursor lasts only for the write and ends before any warning or launch.
        WaitCursor wait;
        // QR codes come from the row sources. Without features, a source returning an empty list
        // stands in for every part number.
        const CatalogueSpreadsheetSources sources(
            env, [&rowSources = m_sources](const QString &text) { return rowSources.qrCode(text); },
            features ? std::move(features)
                     : [](const QString &) { return QList<QPair<QString, QString>>(); });
        result = SpreadsheetExport::write(file, rows, o, texts, sources);
    }
    if (!result.ok) {
        // A failed write leaves no partial workbook behind.
        QFile::remove(file);
        fail(QStringLiteral("The spreadsheet could not be written:\n%1").arg(result.error));
        return;
    }
    // The path is recorded after every successful write, even when no program opens it next.
    m_lastSpreadsheet = file;
    if (!Launcher::instance().openWithDesktop(file).ok())
        fail(QStringLiteral("The spreadsheet was written to\n%1\nbut no program opened it.")
                 .arg(file));
}
