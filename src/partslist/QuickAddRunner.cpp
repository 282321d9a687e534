/*
 * Runs one quick add as a chain of event-loop callbacks. start builds a ProductIndex snapshot and
 * queues step, and step reads lines within a time slice. A line that needs a web answer stops the
 * loop until its answer handler calls scheduleStep. Rows gather in m_pending and reach the target
 * only in flush. start and finish both bump m_generation, so a timer or web callback left from an
 * ended or earlier run is dropped.
 */
#include "QuickAddRunner.h"

#include "PartsListModel.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/ProductList.h"
#include "catalogue/ProductLookup.h"
#include "foundation/WebClient.h"

#include <QPointer>
#include <QTimer>

namespace {
// Work per slice before the event loop gets its turn (painting, the cancel button).
constexpr qint64 kSliceMs = 15;
} // namespace

QuickAddRunner::QuickAddRunner(QObject *parent) : QObject(parent) {}

QuickAddRunner::~QuickAddRunner() = default;

bool QuickAddRunner::start(Context context, QuickAdd::Options options, QStringList lines,
                           PartsListModel *target)
{
    // A second start is refused, not queued. list, lookup and target are needed for every line,
    // while the service may be null.
    if (m_running || !context.list || !context.lookup || !target)
        return false;
    m_ctx = std::move(context);
    m_options = std::move(options);
    m_lines = std::move(lines);
    m_target = target;
    // The index is built once per run, so a later reordering of the product list is not seen until
    // the next start.
    m_index = std::make_unique<QuickAdd::ProductIndex>(*m_ctx.list);
    m_pending.clear();
    m_next = 0;
    m_cancel = false;
    m_summary = {};
    m_running = true;
    ++m_generation;
    scheduleStep();
    return true;
}

void QuickAddRunner::cancel()
{
    if (!m_running)
        return;
    m_cancel = true;
    m_summary.cancelled = true;
    // A look-up still on its way is not waited for: its answer is ignored.
    QTimer::singleShot(0, this, [this, gen = m_generation] {
        if (m_running && gen == m_generation)
            finish();
    });
}

void QuickAddRunner::scheduleStep()
{
    QTimer::singleShot(0, this, [this, gen = m_generation] {
        if (m_running && gen == m_generation)
            step();
    });
}

void QuickAddRunner::step()
{
    QElapsedTimer slice;
    slice.start();
    while (m_next < m_lines.size()) {
        if (m_cancel || !m_target)
            return finish();
        const QString &text = m_lines[m_next++];
        // An empty line adds no row and is not counted in summary.lines.
        if (text.isEmpty())
            continue;
        ++m_summary.lines;
        // False means a request is out: the loop stops and the answer handler resumes it at
        // m_next.
        if (!processLine(text)) {
            flush();
            Q_EMIT progress(m_next, int(m_lines.size()));
            return;
        }
        if (slice.elapsed() >= kSliceMs) {
            flush();
            Q_EMIT progress(m_next, int(m_lines.size()));
            return scheduleStep();
        }
    }
    finish();
}

void QuickAddRunner::send(const WebRequest &request,
                          void (QuickAddRunner::*handler)(const WebResponse &))
{
    m_ctx.service->client().sendAsync(
        request, [this, alive = QPointer(this), handler, gen = m_generation](const WebResponse &r) {
            // alive is checked before this is used, so a destroyed runner is never touched.
            if (!alive || !m_running || gen != m_generation)
                return;
            if (m_cancel)
                return finish();
            (this->*handler)(r);
        });
}

bool QuickAddRunner::processLine(const QString &text)
{
    m_line = QuickAdd::parseLine(text, m_options);
    QuickAdd::Line &l = m_line;
    if (m_options.layout == QuickAdd::Layout::Customer) {
        if (const std::optional<PartsListCustomerKey> key =
                m_ctx.inputs.FAddSearchKey.firstWithCustPartNo(l.custPartNo)) {
            const PartsListCustomerKey &k = *key;
            l.partNo = k.PartNo;
            l.id1 = k.ID1;
            l.id2 = k.ID2;
            const int row = m_index->findItem(k.PartNo);
            if (row >= 0)
                return lineFound(row);
            lineNotFound();
            return true;
        }
        l.custPartNo.clear();
        lineNotFound();
        return true;
    }
    int row = l.partNo.isEmpty() ? -1 : m_index->findItem(l.partNo);
    if (row < 0 && m_options.type) {
        row = m_index->findItem(l.id1);
        // l refers to m_line, so on a hit the row takes the product's type code as rewritten by
        // findMatchCode, with its stroke.
        if (row < 0)
            row = m_index->findMatchCode(l.id1);
        const auto &catalogue = m_ctx.list->catalogue();
        // The online look-up is tried only after both local look-ups fail, and only with a service
        // and internet. The type field's first two characters must be a catalogue start code:
        // "AB12" is sent only if "AB" is in LBStartIDCode.
        if (row < 0 && m_ctx.service && m_ctx.IsInternetAvailable && catalogue &&
            l.id1.size() >= 2 && catalogue->LBStartIDCode.contains(QStringView(l.id1).left(2))) {
            const CatalogueService &s = *m_ctx.service;
            send({"POST",
                  s.materialInformationUrl(),
                  {{"Content-Type", "text/xml"}},
                  CatalogueService::materialInformationBody(l.id1, l.id2, false)},
                 &QuickAddRunner::onMaterialAnswer);
            return false;
        }
    }
    if (row >= 0)
        return lineFound(row);
    lineNotFound();
    return true;
}

void QuickAddRunner::onMaterialAnswer(const WebResponse &response)
{
    int row = -1;
    if (!CatalogueService::usable(response))
        ++m_summary.transportErrors; // the line goes grey, the run goes on
    else
        row = m_index->findItem(QuickAdd::materialAnswerPartNo(QString::fromUtf8(response.body)));
    if (row < 0) {
        lineNotFound();
    } else if (!lineFound(row)) {
        return;
    }
    scheduleStep();
}

bool QuickAddRunner::lineFound(int productRow)
{
    const TListData &t = m_ctx.list->row(productRow);
    RowFactory::QuickAddValues v{m_line.quantity, m_line.id1, m_line.id2, m_line.custPartNo, {}};
    m_pending.push_back(RowFactory::rowForQuickAdd(t, v, m_ctx.inputs, *m_ctx.lookup));
    ++m_summary.rows;
    // The main row is already pending, so its accessories are appended after it.
    if (!(m_options.addRecomAcc || m_options.addAllAcc) || !t.HASACC_ || !m_ctx.service)
        return true;
    m_mainRow = productRow;
    send({"GET", m_ctx.service->accessoriesUrl(t.PARTNO_), {}, {}}, &QuickAddRunner::onAccessories);
    return false;
}

void QuickAddRunner::onAccessories(const WebResponse &response)
{
    if (!CatalogueService::usable(response)) {
        ++m_summary.transportErrors;
    } else {
        const QString mainType = m_ctx.list->row(m_mainRow).TYPE_;
        const auto accessories = QuickAdd::parseAccessories(
            QString::fromUtf8(response.body), m_options.addRecomAcc, m_options.addAllAcc,
            QuickAdd::Limits{}.maxAccessoriesPerAnswer);
        // Accessories missing from the index are skipped and are not counted as not found.
        for (const QuickAdd::Accessory &a : accessories) {
            const int row = m_index->findItem(a.partNo);
            if (row < 0)
                continue;
            // An accessory has no customer number of the main row's: its own key decides.
            RowFactory::QuickAddValues v{
                m_line.quantity, {}, {}, {}, mainType + QStringLiteral(" [") + a.group + u']'};
            // Each accessory gets the line's quantity, with the main type and group as its remark:
            // "ABC-1" and "Mounts" give "ABC-1 [Mounts]".
            m_pending.push_back(
                RowFactory::rowForQuickAdd(m_ctx.list->row(row), v, m_ctx.inputs, *m_ctx.lookup));
            ++m_summary.rows;
        }
    }
    scheduleStep();
}

void QuickAddRunner::lineNotFound()
{
    m_pending.push_back(
        RowFactory::rowForNotFound(m_line.quantity, m_line.partNo, m_line.id1, m_line.id2));
    ++m_summary.rows;
    ++m_summary.notFound;
}

void QuickAddRunner::flush()
{
    if (m_pending.empty() || !m_target)
        return;
    // Numbering continues from the target: with 3 rows there and 2 pending, the new rows get "4"
    // and "5".
    int lineNo = m_target->rowCount();
    for (PartsListRow &row : m_pending)
        row[PartsListColumn::LineNo] = QString::number(++lineNo);
    m_target->appendRows(std::move(m_pending));
    m_pending.clear();
}

void QuickAddRunner::finish()
{
    if (!m_running)
        return;
    // Rows are appended before the final progress and finished signals.
    flush();
    m_running = false;
    ++m_generation;
    Q_EMIT progress(m_next, int(m_lines.size()));
    Q_EMIT finished(m_summary);
}
