/*
 * Hands the active parts list to programs and pages outside the list window: the ordering system's
 * import file, the circuit-diagram program, the CAD basket program or the EPLAN client, and the
 * online basket page. Each command reads the active model through the shared ExportRun and turns
 * its rows into the target's format with PartsListFiles. It then either writes a file and starts a
 * program, or passes the text on, and reports a failure through ExportRun::error. None of the
 * commands takes the progress panel; each runs to its end inside the click.
 */
#include "partslist/ui/export/ListHandOverCommands.h"

#include "catalogue/CatalogueService.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/TextUtils.h"
#include "foundation/XmlAnswer.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/WaitCursor.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/PartsListCommands.h"
#include "partslist/ui/PartsListController.h"
#include "partslist/ui/export/ExportRun.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/BasketPage.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/ui/cad/EngineeringController.h"
#include "productinfo/ui/cad/SchemlinController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/CompanionPrograms.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>

namespace {

// Returns the temporary file's path, or an empty string when it could not be written; every caller
// treats an empty path as a failed start.
QString writeHandOver(const QByteArray &bytes, const QString &suffix)
{
    return FileUtils::WriteTempFile(bytes, suffix);
}

} // namespace

void OrderingSystemExportCommand::SAPXLS_ExportClick()
{
    PartsListModel *model = m_run.activeModel();
    // No active list, or an empty one, ends the command without a message.
    if (!model || model->rowCount() == 0)
        return;
    // Written under the dialog's own name: it added the extension where none was typed, and its
    // overwrite question was about exactly this file.
    const QString path =
        m_run.prompts().saveFile({}, {}, QStringLiteral("Kavro SAP Import File (*.xls)"));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (path.isEmpty())
        return;
    // The whole file is built in memory first and written in one step with permissions 0644; a
    // failure names the path the user chose.
    if (!FileUtils::writeFileAtomically(path, PartsListFiles::orderingSystemFile(model->rows()),
                                        0644))
        m_run.error(QStringLiteral("Cannot write \"%1\".").arg(path));
}

void CircuitDiagramExportCommand::Add2SchemlinClick()
{
    Add2Schemlin(m_schemlin.startFile());
}

void CircuitDiagramExportCommand::Add2SchemlinButtonClick()
{
    // The edition menu pops up at the mouse only when setEditionMenu gave one, it still exists
    // (the QPointer turns null when the menu is deleted) and the companion programs ask for an
    // edition menu; otherwise the hand-over goes to the controller's start file.
    if (m_editions && m_schemlin.programs().schemlinEditionMenu())
        m_editions->popup(QCursor::pos());
    else
        Add2SchemlinClick();
}

void CircuitDiagramExportCommand::Schemlin5Starter1Click()
{
    // The edition is chosen first so that Add2SchemlinClick, which asks the controller for its
    // start file, hands the list to that edition.
    m_schemlin.selectEdition(false);
    Add2SchemlinClick();
}

void CircuitDiagramExportCommand::Schemlin5Professional1Click()
{
    m_schemlin.selectEdition(true);
    Add2SchemlinClick();
}

void CircuitDiagramExportCommand::professionalHandOver()
{
    // Takes the professional program's file name directly, whatever edition is chosen, and leaves
    // the choice as it is.
    Add2Schemlin(m_schemlin.programs().SchemlinP5FileName);
}

void CircuitDiagramExportCommand::Add2Schemlin(const QString &program)
{
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0)
        return;
    const QString file =
        writeHandOver(PartsListFiles::circuitDiagramList(model->rows()), QStringLiteral(".tmp"));
    // Three failures share one message: the temporary file not written, no program file name
    // known, or the launcher reporting that the start failed.
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {file}).ok())
        m_run.error(QStringLiteral("Couldn't start Schemlin"));
}

void CadBasketExportCommand::MenuItemEPLANBasketPLClick()
{
    const PartsListModel *model = m_run.activeModel();
    // Without an active list the EPLAN call still goes out, with an empty parts text; the two
    // EPLAN commands differ only in the job name and the last flag.
    m_engineering.AddToEPLAN(QStringLiteral("AddToBasket"),
                             model ? PartsListFiles::eplanParts(model->rows()) : QString(), false);
}

void CadBasketExportCommand::MenuItemEPLANDXFPLClick()
{
    const PartsListModel *model = m_run.activeModel();
    m_engineering.AddToEPLAN(QStringLiteral("GetDXF"),
                             model ? PartsListFiles::eplanParts(model->rows()) : QString(), true);
}

void CadBasketExportCommand::CADBasketClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0)
        return;
    // The basket program reads its job's fields as they stand: a part number with characters
    // no part number has (a customer's product) could change what the job says.
    const QString failed = QStringLiteral("Couldn't start CADBasket.exe");
    const std::vector<PartsListRow> &rows = model->rows();
    // The check runs over every row before any look-up or request, so a single row whose part
    // number fails it stops the whole job with the same message as a failed start.
    if (!std::all_of(rows.begin(), rows.end(), [](const PartsListRow &r) {
            return TextUtils::isPartNumber(r[PartsListColumn::PartNo]);
        })) {
        m_run.error(failed);
        return;
    }
    QByteArray job;
    {
        WaitCursor wait;
        // Gives the catalogue's BTN_ value of a part, or nothing for a part the look-up does not
        // know.
        const auto kindOf = [this](const QString &partNo) -> std::optional<QString> {
            const auto product = m_run.lookup().GetDataForPartNo(partNo);
            return product ? std::optional<QString>(product->BTN_) : std::nullopt;
        };
        // cadBasketJob calls this with a row's part number and its two ids; the service's answer
        // is read at two XPath nodes below one base path, and no answer gives nothing.
        const auto cad = [&service = m_service](
                             const QString &partNo, const QString &id1,
                             const QString &id2) -> std::optional<PartsListFiles::CadParameters> {
            const auto answer = service.fetchText(service.cadParametersUrl(id1, id2, partNo));
            if (!answer)
                return std::nullopt;
            const QString base =
                QStringLiteral("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");
            return PartsListFiles::CadParameters{GetXPathValue(base + u"CADParameters", *answer),
                                                 GetXPathValue(base + u"CADIsConfigured", *answer)};
        };
        // The wait cursor covers only the look-ups and requests; it is restored before the job
        // file is written and the program started.
        job = PartsListFiles::cadBasketJob(model->rows(), kindOf, cad);
    }
    const QString file = writeHandOver(job, QStringLiteral(".tmp"));
    const QString program = m_companions.CADBasketFileName;
    // The program gets a single argument, which CadHandOver makes from the job file's path.
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {CadHandOver::basketArgument(file)}).ok())
        m_run.error(failed);
}

void BasketPageExportCommand::ImageBasketClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model)
        return;
    // Rounding starts off, so the shop channel, which never asks, sends the quantities as listed.
    BasketPageSettings page = m_panel.basketPageSettings(m_run.activeListName());
    page.RoundUpPackagingUnits = false;
    // The order platform takes at most 100 items at a time.
    const bool orderPlatform = !page.olsChannel;
    // The limit is checked before the empty case: with 101 rows the warning shows and nothing
    // opens, while with exactly 100 the export goes on. The shop channel (olsChannel set) has no
    // limit.
    if (orderPlatform && model->rowCount() > 100) {
        m_run.prompts().warning(
            QStringLiteral("More than 100 items in parts list"),
            QStringLiteral("Add to QDR only works with less than 100 items. Please reduce "
                           "your list and try again."));
        return;
    }
    if (model->rowCount() == 0)
        return;
    if (orderPlatform) {
        QString check = QStringLiteral("Roundup Quantity to Packaging Unit");
        // The check box takes the caption of the list commands' rounding action without its &
        // mnemonic markers, and keeps the built-in caption when there is no such action or its
        // text is empty.
        if (const PartsListCommands *commands = m_lists.commands())
            if (const QAction *a = commands->AdjusttoPackagingUnits; a && !a->text().isEmpty())
                check = a->text().remove(u'&');
        QMessageBox box(QMessageBox::NoIcon, page.hint,
                        QString(m_run.activeListName() + u": " + page.hint), QMessageBox::Ok,
                        m_run.form());
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(
            QStringLiteral("Check below to roundup the quantity to fit the packaging unit"));
        // The box owns the check box, so the check box is read while the box still exists, before
        // this block ends.
        auto *round = new QCheckBox(check, &box);
        box.setCheckBox(round);
        // Only OK exports; the box's close button leaves the list where it is.
        if (m_run.prompts().exec(box) != QMessageBox::Ok)
            return;
        // Read only after OK; the shop channel keeps the false set above.
        page.RoundUpPackagingUnits = round->isChecked();
    }
    m_panel.openBasketPage(page, PartsListFiles::basketItems(model->rows()));
}
