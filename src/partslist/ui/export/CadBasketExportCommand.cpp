/*
 * Hands the active parts list to external CAD tools. The two EPLAN entries pass the list's parts
 * to the engineering controller. The CAD basket builds a job file: a first cadBasketJob pass
 * checks the rows and collects the configurable ones, CadParameterRequests fetches their
 * parameters from the catalogue service, and a second pass replays the answers in the same order.
 * The job is written to a temporary file and the CAD basket program started on it, with every
 * failure reported through the export run.
 */
#include "partslist/ui/export/CadBasketExportCommand.h"

#include "catalogue/CatalogueService.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/WebClient.h"
#include "foundation/XmlAnswer.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/export/ExportRun.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/ParallelRequests.h"
#include "productinfo/ui/cad/EngineeringController.h"
#include "shell/CompanionPrograms.h"

// Without an active list an empty parts string is still sent.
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

namespace {
// The CAD parameters of the configurable rows, asked a few at a time while the window goes on.
class CadParameterRequests : public ParallelRequests {
public:
    // The part number and two ids the parameter URL is built from.
    struct Question {
        QString partNo, id1, id2;
    };
    CadParameterRequests(CatalogueService &service, std::vector<Question> questions)
        : ParallelRequests(4, nullptr), m_service(service), m_questions(std::move(questions)),
          m_answers(m_questions.size())
    {
        setTotal(int(m_questions.size()));
    }
    const std::vector<PartsListFiles::CadAnswer> &answers() const { return m_answers; }

protected:
    // The reply callback hands the store to answered, so the base class decides when the answer is
    // written.
    void ask(int index, Answered answered) override
    {
        const Question &q = m_questions[std::size_t(index)];
        m_service.client().sendAsync(
            WebRequest{"GET", m_service.cadParametersUrl(q.id1, q.id2, q.partNo), {}, {}},
            [this, index, partNo = q.partNo, answered](const WebResponse &answer) {
                answered([this, index, &partNo, &answer] {
                    m_answers[std::size_t(index)] = read(partNo, answer);
                });
            });
    }

private:
    static PartsListFiles::CadAnswer read(const QString &partNo, const WebResponse &answer)
    {
        // No answer at all ends the command; an answer other than 2xx only leaves the row out.
        if (!answer.error.isEmpty() || answer.status == 0)
            return {std::nullopt,
                    QStringLiteral("The CAD parameters of %1 could not be read: %2")
                        .arg(partNo,
                             answer.error.isEmpty() ? QStringLiteral("no answer") : answer.error)};
        if (!CatalogueService::usable(answer))
            return {};
        const QString text = QString::fromUtf8(answer.body);
        const QString base =
            QStringLiteral("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");
        return {PartsListFiles::CadParameters{GetXPathValue(base + u"CADParameters", text),
                                              GetXPathValue(base + u"CADIsConfigured", text)},
                {}};
    }

    CatalogueService &m_service;
    std::vector<Question> m_questions;
    std::vector<PartsListFiles::CadAnswer> m_answers;
};
} // namespace

void CadBasketExportCommand::CADBasketClick()
{
    PartsListModel *model = m_run.activeModel();
    // Returns without a message when there is no list, it is empty, or the run is busy.
    if (!model || model->rowCount() == 0 || m_run.busy())
        return;
    // The job is of the list as it was when the user started it.
    const std::vector<PartsListRow> rows = model->rows();
    // The lookup handle is captured by value so the lambda still works in the second pass, which
    // runs later; an unknown part gives nullopt.
    const auto kindOf =
        [lookup = m_run.lookupHandle()](const QString &partNo) -> std::optional<QString> {
        // As the user wrote it, like the spreadsheet: a part number or a type code.
        const auto product = lookup->FindItemInProductList(partNo);
        return product ? std::optional<QString>(product->BTN_) : std::nullopt;
    };
    // A first pass names the configurable rows whose parameters the job needs, and refuses a list
    // the tool cannot take before any request goes out.
    std::vector<CadParameterRequests::Question> questions;
    // The callback only records each question and answers empty, so this pass collects questions
    // and finds errors; its bytes are used only when nothing had to be asked.
    const PartsListFiles::CadBasketJob checked =
        PartsListFiles::cadBasketJob(rows, kindOf,
                                     [&questions](const QString &partNo, const QString &id1,
                                                  const QString &id2) -> PartsListFiles::CadAnswer {
                                         questions.push_back({partNo, id1, id2});
                                         return {};
                                     });
    if (!checked.error.isEmpty()) {
        m_run.error(checked.error);
        return;
    }
    if (questions.empty()) {
        startBasket(checked.bytes);
        return;
    }
    // The request set is handed over; rows and kindOf are captured by value so the second pass
    // sees the same snapshot.
    m_run.askInPanel(std::make_unique<CadParameterRequests>(m_service, std::move(questions)),
                     QStringLiteral("CAD basket"), [this, rows, kindOf](ParallelRequests &asked) {
                         // The answers come back in the order the first pass asked for them.
                         const auto &answers = static_cast<CadParameterRequests &>(asked).answers();
                         std::size_t next = 0;
                         const PartsListFiles::CadBasketJob job = PartsListFiles::cadBasketJob(
                             rows, kindOf,
                             [&answers, &next](const QString &, const QString &,
                                               const QString &) -> PartsListFiles::CadAnswer {
                                 // Answers are handed out by a counter in asking order, e.g.
                                 // questions A, B, C get answers 0, 1, 2; asking past the end
                                 // yields an empty answer.
                                 return next < answers.size() ? answers[next++]
                                                              : PartsListFiles::CadAnswer{};
                             });
                         if (!job.error.isEmpty()) {
                             m_run.error(job.error);
                             return;
                         }
                         startBasket(job.bytes);
                     });
}

void CadBasketExportCommand::startBasket(const QByteArray &job)
{
    const QString failed = QStringLiteral("Couldn't start CADBasket.exe");
    const QString file = FileUtils::WriteTempFile(job, QStringLiteral(".tmp"));
    const QString program = m_companions.CADBasketFileName;
    // One message covers an unwritten temporary file, an empty program name and a failed start.
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {CadHandOver::basketArgument(file)}).ok())
        m_run.error(failed);
}
