/*
 * Runs two long jobs over a parts list, one at a time: asking each row's delivery date, and
 * downloading data sheets and pictures per row into a folder. begin takes a snapshot of the row
 * ids, so rows deleted meanwhile are skipped and rows added later are not visited. Each step is
 * posted through later and carries m_generation, which both begin and end bump, so timers and
 * answers of an ended or restarted run do nothing. end clears the state and emits finished, and
 * progress counts rows. The CompareLinks helpers build compare links from the selected rows.
 */
#include "ListRuns.h"

#include "PartsListFiles.h"
#include "SpreadsheetSources.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/ProductLookup.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageCodec.h"
#include "foundation/PackArchive.h"
#include "foundation/WebClient.h"
#include "productinfo/DeliveryDate.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QTimer>

namespace {

using namespace PartsListColumn;

// Whether the whole text reads as an int through QString::toInt; an empty text does not.
bool isNumber(const QString &s)
{
    bool ok = false;
    s.toInt(&ok);
    return ok;
}

} // namespace

// Tag 1 asks for the data sheet, 2 the related data sheet, 3 both; 4 photo, 5 drawing, 6 symbol, 7
// all three pictures. Any other tag leaves every flag false.
DownloadKinds DownloadKinds::fromTag(int tag)
{
    DownloadKinds k;
    k.dataSheet = tag == 1 || tag == 3;
    k.relDataSheet = tag == 2 || tag == 3;
    k.photo = tag == 4 || tag == 7;
    k.drawing = tag == 5 || tag == 7;
    k.symbol = tag == 6 || tag == 7;
    return k;
}

ListRuns::ListRuns(QObject *parent) : QObject(parent) {}

ListRuns::~ListRuns() = default;

// Example: customer number C7, part number 123, ID1 X and language piece de give "C7 123 X
// DE.pdf"; without a customer number the leading part and its space are left out. The result is
// whatever safeFileName makes of that name.
std::optional<QString> ListRuns::dataSheetName(const PartsListRow &row, const QString &langxQarto)
{
    QString name;
    if (!row[CustPartNo].isEmpty())
        name = row[CustPartNo] + u' ';
    name += row[PartNo] + u' ' + row[ID1] + u' ' + langxQarto.toUpper() + u".pdf";
    return PartsListFiles::safeFileName(name);
}

// Refuses while another run is going, on an empty list or without a source. DelTime is cleared
// first, so no date of an earlier run stays beside the new ones.
bool ListRuns::startDeliveryDates(PartsListModel &model, DeliveryDateSource source,
                                  bool countryVisible)
{
    if (m_running || model.rowCount() == 0 || !source)
        return false;
    m_deliverySource = std::move(source);
    m_countryVisible = countryVisible;
    model.clearColumn(DelTime);
    begin(model);
    later(0, &ListRuns::nextDeliveryDate);
    return true;
}

void ListRuns::nextDeliveryDate()
{
    while (m_next < m_rowIds.size()) {
        const std::size_t i = m_next++;
        // The row is found again by its id on every question, as rows can move or be deleted
        // between questions; a model that is gone ends the run as cancelled.
        const int index = m_model ? m_model->indexOfRow(m_rowIds[i]) : -1;
        if (!m_model)
            return end(true);
        // The counter names the row being asked, so the last one shows N/N while it waits.
        Q_EMIT progress(int(m_next), int(m_rowIds.size()));
        if (index < 0) // deleted meanwhile
            continue;
        const PartsListRow &row = *m_model->row(index);
        // The last flag is true only when the country column is hidden and the row is past the
        // first eleven of the snapshot.
        DeliveryDateQuery q{row[Quantity], row[PartNo], row[ID1], row[ID2],
                            !m_countryVisible && i > 10};
        const quint64 id = m_rowIds[i];
        // The callback keeps the generation and model it was asked under; alive drops the answer
        // if the runner has been destroyed meanwhile.
        m_deliverySource(q, [this, alive = QPointer(this), g = m_generation, model = m_model,
                             id](const QString &answer) {
            if (!alive)
                return;
            if (g != m_generation || !m_running) {
                // A cancel stops the run before the next row; the row already asked still gets
                // its date, as the user saw it being asked.
                if (g == m_cancelledAsking && model)
                    model->setCell(id, DelTime, answer);
                return;
            }
            if (m_model)
                m_model->setCell(id, DelTime, answer);
            // Asked one after the other; the next question leaves from the event loop, so
            // that a source answering at once does not pile up the stack.
            later(0, &ListRuns::nextDeliveryDate);
        });
        return;
    }
    // Every row has been asked, so the run ends as finished, not cancelled.
    end(false);
}

// Refuses while running, on an empty list, with no kind chosen, without a lookup or when the
// folder does not exist. The folder is kept absolute with a trailing slash, so file names are
// simply appended.
bool ListRuns::startDownload(PartsListModel &model, DownloadKinds kinds, const QString &folder,
                             const DownloadEnvironment &env)
{
    if (m_running || model.rowCount() == 0 || !kinds.any() || !env.lookup || !QDir(folder).exists())
        return false;
    m_written = 0;
    m_kinds = kinds;
    m_folder = QDir(folder).absolutePath() + u'/';
    m_env = env;
    m_files.clear();
    begin(model);
    later(0, &ListRuns::nextFile);
    return true;
}

// Jobs come out in a fixed order: data sheet, related data sheet, photo, drawing, symbol. A data
// sheet comes from the local pack when one is available, else from its web link; a related data
// sheet always comes from the web. A job whose link is empty, or a picture whose id is empty, is
// left out.
std::vector<ListRuns::FileJob> ListRuns::filesFor(const PartsListRow &row) const
{
    std::vector<FileJob> jobs;
    const QString partNo = row[PartNo];
    const std::optional<TListData> product = m_env.lookup->GetDataForPartNo(partNo);
    if (m_kinds.dataSheet || m_kinds.relDataSheet) {
        const auto name = dataSheetName(row, m_env.lang.LangxQarto);
        if (name && m_kinds.dataSheet) {
            FileJob job{*name, {}, {}, {}, true};
            if (m_env.isLocalDATAvailable) {
                job.packFile = m_env.DAT_Filename;
                job.packMember = partNo + u".pdf";
                jobs.push_back(job);
            } else {
                const QString link = LinkBuilder::GetDatasheetLink(
                    m_env.lang, m_env.hosts, partNo, row[ID1], m_env.lang.LangPortal, true,
                    m_env.confirmed.contains(partNo, row[ID1]), product && product->BTN_ == u"O");
                if (!link.isEmpty()) {
                    job.url = QUrl(link);
                    jobs.push_back(job);
                }
            }
        }
        if (name && m_kinds.relDataSheet) {
            const QString link = LinkBuilder::GetRelDatasheetLink(
                m_env.lang, *m_env.lookup, partNo, row[ID1], m_env.lang.LangPortal, true);
            if (!link.isEmpty())
                jobs.push_back({u"R_" + *name, {}, {}, QUrl(link), true});
        }
    }
    struct Picture {
        bool wanted;
        QString id, member;
        LinkBuilder::PictureFolder folder;
        QString suffix;
    };
    // The member inside the picture pack is the id placed into the pattern; the file name is the
    // part number plus the suffix, e.g. 123 becomes 123_D.png for a drawing.
    const Picture pictures[] = {
        {m_kinds.photo, product ? product->PIC_.toString() : QString(),
         QStringLiteral("pic\\%1.jpg"), LinkBuilder::PictureFolder::PIC, QStringLiteral(".jpg")},
        {m_kinds.drawing, product ? product->SIG_.toString() : QString(),
         QStringLiteral("SI1\\%1.png"), LinkBuilder::PictureFolder::SI1, QStringLiteral("_D.png")},
        {m_kinds.symbol, product ? product->SYM_.toString() : QString(),
         QStringLiteral("SY1\\%1.png"), LinkBuilder::PictureFolder::SY1,
         QStringLiteral("_SYM.png")},
    };
    for (const Picture &p : pictures) {
        if (!p.wanted || p.id.isEmpty())
            continue;
        const auto name = PartsListFiles::safeFileName(partNo + p.suffix);
        if (!name)
            continue;
        if (m_env.isLocalPICAvailable)
            jobs.push_back({*name, m_env.PIC_Filename, p.member.arg(p.id), {}, false});
        else
            jobs.push_back({*name,
                            {},
                            {},
                            QUrl(LinkBuilder::PictureLink(m_env.lang.Protocol, p.folder, p.id)),
                            false});
    }
    return jobs;
}

bool ListRuns::writeFile(const FileJob &job, const QByteArray &bytes)
{
    // Only what the name promises is written: a PDF that is one, a picture that is one.
    if (job.pdf ? !bytes.startsWith("%PDF-")
                : ImageCodec::sniff(bytes) == ImageCodec::Format::Unknown)
        return true; // skipped, not an error
    // Returns false only after the run has been ended with the error, and callers then return at
    // once.
    if (!FileUtils::writeFileAtomically(m_folder + job.fileName, bytes, 0644)) {
        end(false, QStringLiteral("Cannot write \"%1\".").arg(m_folder + job.fileName));
        return false;
    }
    ++m_written;
    return true;
}

// Takes one job per step: a pack job is written inside the loop without waiting, while a web job
// returns and lets its answer post the next step after pauseMs. A row's progress is emitted after
// its last job, or at once when it has none; with no web client the web jobs are skipped.
void ListRuns::nextFile()
{
    while (true) {
        if (!m_running)
            return;
        if (m_files.empty()) {
            // The next row that is still there.
            if (m_next >= m_rowIds.size())
                return end(false);
            const std::size_t i = m_next++;
            const int index = m_model ? m_model->indexOfRow(m_rowIds[i]) : -1;
            if (!m_model)
                return end(true);
            if (index >= 0)
                m_files = filesFor(*m_model->row(index));
            std::reverse(m_files.begin(), m_files.end()); // taken from the back
            if (m_files.empty()) {
                Q_EMIT progress(int(m_next), int(m_rowIds.size()));
                continue;
            }
        }
        const FileJob job = m_files.back();
        m_files.pop_back();
        const bool rowDone = m_files.empty();
        if (!job.packFile.isEmpty()) {
            const auto bytes =
                LoadFileFromArchive(job.packFile, job.packMember, TArchiveSource::Archives);
            // A member missing from the pack, or one larger than maxBytes, is skipped without an
            // error.
            if (bytes && bytes->size() <= m_env.maxBytes && !writeFile(job, *bytes))
                return;
            if (rowDone)
                Q_EMIT progress(int(m_next), int(m_rowIds.size()));
            continue;
        }
        if (!m_env.web) {
            if (rowDone)
                Q_EMIT progress(int(m_next), int(m_rowIds.size()));
            continue;
        }
        WebRequest request{"GET", job.url, {}, {}, m_env.maxBytes};
        m_env.web->sendAsync(request, [this, alive = QPointer(this), g = m_generation, job,
                                       rowDone](const WebResponse &r) {
            // An answer to a cancelled, ended or restarted run is dropped.
            if (!alive || g != m_generation || !m_running)
                return;
            // An error or a status other than 200 skips the file; only a failed write stops the
            // run.
            if (r.status == 200 && r.error.isEmpty() && !writeFile(job, r.body))
                return;
            if (rowDone)
                Q_EMIT progress(int(m_next), int(m_rowIds.size()));
            later(m_env.pauseMs, &ListRuns::nextFile);
        });
        return;
    }
}

// Bumping the generation makes every pending step and answer of an earlier run do nothing.
void ListRuns::begin(PartsListModel &model)
{
    m_running = true;
    ++m_generation;
    m_model = &model;
    m_rowIds.clear();
    for (const PartsListRow &r : model.rows())
        m_rowIds.push_back(r.rowId);
    m_next = 0;
    Q_EMIT progress(0, int(m_rowIds.size()));
}

void ListRuns::later(int ms, void (ListRuns::*step)())
{
    // Steps leave from the event loop, so that a caller sees progress and the end in order even
    // when answers come at once; a step of an ended run does nothing.
    QTimer::singleShot(ms, this, [this, step, g = m_generation] {
        if (g == m_generation && m_running)
            (this->*step)();
    });
}

void ListRuns::cancel()
{
    if (!m_running)
        return;
    // Recorded before end bumps the generation, so the delivery-date answer already asked can
    // still reach its row.
    if (m_deliverySource)
        m_cancelledAsking = m_generation;
    end(true);
}

// Clears the pending files and the delivery source, so nothing of this run is called again.
void ListRuns::end(bool cancelled, const QString &error)
{
    m_running = false;
    ++m_generation;
    m_files.clear();
    m_deliverySource = {};
    Q_EMIT finished(cancelled, error);
}

DeliveryDateSource catalogueDeliveryDates(CatalogueService &service, const QString &onRequest)
{
    // The service is held by reference and must outlive the returned source. A transport error or
    // status 0 gives an empty text, any status other than 200 gives onRequest, and a 200 answer is
    // read by deliveryDateText.
    return [&service, onRequest](const DeliveryDateQuery &q,
                                 std::function<void(const QString &)> done) {
        const QUrl url = service.deliveryDateUrl(q.partNo, q.quantity, q.id1, q.id2);
        service.client().sendAsync(
            WebRequest{"GET", url, {}, {}, 1024 * 1024}, [done, onRequest](const WebResponse &r) {
                if (!r.error.isEmpty() || r.status == 0)
                    return done(QString());
                done(r.status == 200 ? deliveryDateText(r.body, onRequest) : onRequest);
            });
    };
}

QString deliveryDateText(const QByteArray &answer, const QString &onRequest)
{
    // The ten digits of the Unix time stand 13 characters after the start of the marker; read
    // and shown as the detail panel's query does.
    const qsizetype at = answer.indexOf("deliv_DATE");
    if (at < 0)
        return onRequest;
    const QString digits = QString::fromLatin1(answer.mid(at + 13, 10));
    // Fewer than ten characters after the marker, or digits that do not read, give onRequest.
    const auto seconds = digits.size() == 10 ? DeliveryDate::firstTenDigits(digits) : std::nullopt;
    return seconds ? DeliveryDate::dateText(*seconds, QLocale()) : onRequest;
}

namespace CompareLinks {

namespace {
// Only rows whose part number reads as an int and whose type is non-empty take part, in selection
// order.
QStringList comparedPartNumbers(const std::vector<PartsListRow> &selected)
{
    QStringList parts;
    for (const PartsListRow &r : selected)
        if (isNumber(r[PartNo]) && !r[Type].isEmpty())
            parts << r[PartNo];
    return parts;
}
} // namespace

QString GetSelectedPartNumbers(const std::vector<PartsListRow> &selected, bool isZep)
{
    // Commas when isZep, otherwise semicolons; empty when no row qualifies.
    return comparedPartNumbers(selected).join(isZep ? u',' : u';');
}

QString productCompareLink(const LanguageState &lang, const std::vector<PartsListRow> &selected)
{
    const QStringList parts = comparedPartNumbers(selected);
    return parts.isEmpty() ? QString() : LinkBuilder::GetProductCompareLink(lang, parts);
}

QString productCompareShareLink(const LanguageState &lang,
                                const std::vector<PartsListRow> &selected)
{
    const QStringList parts = comparedPartNumbers(selected);
    return parts.isEmpty() ? QString() : LinkBuilder::GetProductCompareShareLink(lang, parts);
}

SpcCompare spcCompare(const LanguageState &lang, const std::vector<PartsListRow> &selected)
{
    SpcCompare c;
    // Rows overwrite t1 and t2 until a row with a non-empty ID1 has set them; after that each row
    // overwrites o1 and o2, so with IDs a, b, c, t is a and o is c.
    for (const PartsListRow &r : selected) {
        if (c.t1.isEmpty()) {
            c.t1 = r[ID1];
            c.t2 = r[ID2];
        } else {
            c.o1 = r[ID1];
            c.o2 = r[ID2];
        }
    }
    c.link = LinkBuilder::SparePartsCompareLink(lang, c.t1, c.t2, c.o1, c.o2);
    return c;
}

std::optional<std::pair<QString, QString>>
cadCompareParts(const std::vector<PartsListRow> &selected)
{
    QString first, second;
    // Only part numbers that read as ints count: the first one found is kept, and each later one
    // replaces second, so 1, x, 2, 3 give (1, 3).
    for (const PartsListRow &r : selected) {
        if (!isNumber(r[PartNo]))
            continue;
        if (first.isEmpty())
            first = r[PartNo];
        else
            second = r[PartNo];
    }
    // Fewer than two such part numbers give no pair.
    if (first.isEmpty() || second.isEmpty())
        return std::nullopt;
    return std::make_pair(first, second);
}

} // namespace CompareLinks
