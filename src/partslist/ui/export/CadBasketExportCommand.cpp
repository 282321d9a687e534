#include "partslist/ui/export/CadBasketExportCommand.h"

#include "catalogue/CatalogueService.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/WebClient.h"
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
    PartsListFiles::CadBasketJob job;
    {
        WaitCursor wait;
        const auto kindOf = [this](const QString &partNo) -> std::optional<QString> {
            const auto product = m_run.lookup().GetDataForPartNo(partNo);
            return product ? std::optional<QString>(product->BTN_) : std::nullopt;
        };
        const auto cad = [&service = m_service](const QString &partNo, const QString &id1,
                                                const QString &id2) -> PartsListFiles::CadAnswer {
            const WebResponse answer =
                service.client().get(service.cadParametersUrl(id1, id2, partNo));
            // No answer at all ends the command; an answer other than 2xx only leaves the row out.
            if (!answer.error.isEmpty() || answer.status == 0)
                return {std::nullopt,
                        QStringLiteral("The CAD parameters of %1 could not be read: %2")
                            .arg(partNo, answer.error.isEmpty() ? QStringLiteral("no answer")
                                                                : answer.error)};
            if (!CatalogueService::usable(answer))
                return {};
            const QString text = QString::fromUtf8(answer.body);
            const QString base =
                QStringLiteral("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");
            return {PartsListFiles::CadParameters{GetXPathValue(base + u"CADParameters", text),
                                                  GetXPathValue(base + u"CADIsConfigured", text)},
                    {}};
        };
        job = PartsListFiles::cadBasketJob(model->rows(), kindOf, cad);
    }
    if (!job.error.isEmpty()) {
        m_run.error(job.error);
        return;
    }
    const QString failed = QStringLiteral("Couldn't start CADBasket.exe");
    const QString file = FileUtils::WriteTempFile(job.bytes, QStringLiteral(".tmp"));
    const QString program = m_companions.CADBasketFileName;
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {CadHandOver::basketArgument(file)}).ok())
        m_run.error(failed);
}
