#include "partslist/ui/export/CadBasketExportCommand.h"

#include "catalogue/CatalogueService.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/TextUtils.h"
#include "foundation/XmlAnswer.h"
#include "foundation/ui/WaitCursor.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/export/ExportRun.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/ui/cad/EngineeringController.h"
#include "shell/CompanionPrograms.h"

void CadBasketExportCommand::MenuItemEPLANBasketPLClick()
{
    const PartsListModel *model = m_run.activeModel();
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
    if (!std::all_of(rows.begin(), rows.end(), [](const PartsListRow &r) {
            return TextUtils::isPartNumber(r[PartsListColumn::PartNo]);
        })) {
        m_run.error(failed);
        return;
    }
    QByteArray job;
    {
        WaitCursor wait;
        const auto kindOf = [this](const QString &partNo) -> std::optional<QString> {
            const auto product = m_run.lookup().GetDataForPartNo(partNo);
            return product ? std::optional<QString>(product->BTN_) : std::nullopt;
        };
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
        job = PartsListFiles::cadBasketJob(model->rows(), kindOf, cad);
    }
    const QString file = FileUtils::WriteTempFile(job, QStringLiteral(".tmp"));
    const QString program = m_companions.CADBasketFileName;
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {CadHandOver::basketArgument(file)}).ok())
        m_run.error(failed);
}
