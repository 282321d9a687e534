// Loading the embedded release and building the product rows, the local search (the index and
// the walk it replaced, at the release's size and ten times it), and the memory held by the
// catalogue and its rows.

#include "ColdRun.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "support/MatchWalk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QTreeView>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// Bytes in use on the heap, large (mapped) blocks included.
std::size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

ProductListOptions worldWide()
{
    ProductListOptions o;
    o.range = SalesRange::WW;
    return o;
}

// The first activation searches the last product as soon as the rows exist: the load ends with
// that search, which waits for the search index made beside it.
int firstSearch(const ProductList &list)
{
    MatchRequest rq;
    rq.text = QStringLiteral("5230147");
    return Matcher::find(list, rq).row;
}

void LoadTablesAndBuildRows(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        ProductList list;
        list.build(Catalogue::loadEmbedded(), worldWide());
        benchmark::DoNotOptimize(firstSearch(list));
        rows = list.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
// The repeated runs in one process show the work itself: the tables' pages are mapped and the
// heap has its pages from the runs before.
BENCHMARK(LoadTablesAndBuildRows)
    ->Name("LoadTablesAndBuildRows/warm")
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// The program loads the catalogue once, at its first activation, in a process that has touched
// neither the embedded tables nor that much heap: that first run is what users feel. Each
// iteration therefore starts this program afresh, which loads, builds and searches once and reports
// the time it took (the list is not torn down: the program keeps it).
constexpr const char *kColdChild = "--cold-load-and-build";

int runColdChild()
{
    const auto start = std::chrono::steady_clock::now();
    auto list = std::make_unique<ProductList>();
    list->build(Catalogue::loadEmbedded(), worldWide());
    // The rows exist here; the search index is still in the making beside.
    const auto rowsNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    firstSearch(*list);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    ColdRun::report({static_cast<long long>(ns), static_cast<long long>(list->size()),
                     static_cast<long long>(rowsNs)});
}

void LoadTablesAndBuildRowsCold(benchmark::State &state)
{
    ColdRun::measure(state, kColdChild, {"rows", "rows_made_ns"});
}
BENCHMARK(LoadTablesAndBuildRowsCold)
    ->Name("LoadTablesAndBuildRows/cold")
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- search: the index against the walk it replaced, at the release's size and ten times it --

// The ten-times catalogue is written by the release generator into the build folder the first
// time a benchmark needs it, and again after the generator changed; the program never embeds it.
std::shared_ptr<const Catalogue> tenTimesCatalogue()
{
    static std::shared_ptr<const Catalogue> catalogue = [] {
        const QString dir = QStringLiteral(ORVANTA_RELEASE_X10_DIR);
        // A copy older than the generator was written by an earlier release's layout.
        const QFileInfo made(dir + QStringLiteral("/tables/PARTNO_"));
        if (!made.exists() ||
            made.lastModified() < QFileInfo(QStringLiteral(ORVANTA_RELEASE_GEN)).lastModified()) {
            QProcess gen;
            gen.start(QStringLiteral(ORVANTA_RELEASE_GEN),
                      {dir, QStringLiteral("--scale"), QStringLiteral("10")});
            if (!gen.waitForFinished(300000) || gen.exitCode() != 0)
                return std::shared_ptr<const Catalogue>();
        }
        // The bytes stay for the whole run, as the embedded tables do.
        static QHash<QString, QByteArray> files;
        QDir tables(dir + QStringLiteral("/tables"));
        for (const QString &name : tables.entryList(QDir::Files)) {
            QFile f(tables.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                files.insert(name.toUpper(), f.readAll());
        }
        QString error;
        return std::shared_ptr<const Catalogue>(Catalogue::load(
            [](QStringView name) {
                const auto it = files.constFind(name.toString().toUpper());
                return it == files.cend() ? QByteArrayView() : QByteArrayView(*it);
            },
            &error, true));
    }();
    return catalogue;
}

// The world-wide list at scale 1 or 10, built once per run.
std::shared_ptr<ProductList> listAt(int scale)
{
    static std::shared_ptr<ProductList> lists[2];
    std::shared_ptr<ProductList> &l = lists[scale == 10 ? 1 : 0];
    if (!l) {
        auto catalogue = scale == 10 ? tenTimesCatalogue() : Catalogue::loadEmbedded();
        if (!catalogue)
            return nullptr;
        l = std::make_shared<ProductList>();
        l->build(catalogue, worldWide());
    }
    return l;
}

const MatchWalk &walkAt(int scale)
{
    static std::unique_ptr<MatchWalk> walks[2];
    std::unique_ptr<MatchWalk> &w = walks[scale == 10 ? 1 : 0];
    if (!w)
        w = std::make_unique<MatchWalk>(*listAt(scale));
    return *w;
}

enum class Searcher { Index, Walk };

MatchResult search(Searcher s, int scale, const MatchRequest &rq)
{
    return s == Searcher::Index ? Matcher::find(*listAt(scale), rq) : walkAt(scale).find(rq);
}

// Typed hits spread evenly over the list, so the figure covers a hit wherever it lies: a part
// number (N1) or a type code (T1).
std::vector<QString> hitTexts(const ProductList &list, bool partNo)
{
    std::vector<QString> texts;
    constexpr int kSpread = 64;
    for (int k = 0; k < kSpread; ++k) {
        const TListData &row =
            list.row(list.order()[std::size_t((2 * k + 1) * list.size() / (2 * kSpread))]);
        texts.push_back(partNo ? row.PARTNO_ : row.TYPE_);
    }
    return texts;
}

void TypedHit(benchmark::State &state, Searcher s, int scale, bool partNo)
{
    if (!listAt(scale)) {
        state.SkipWithError("no catalogue");
        return;
    }
    const std::vector<QString> texts = hitTexts(*listAt(scale), partNo);
    std::vector<MatchRequest> requests(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
        requests[k].text = texts[k];
    std::size_t k = 0;
    for (auto _ : state) {
        const MatchResult r = search(s, scale, requests[k]);
        if (!r.found()) {
            state.SkipWithError("no hit");
            break;
        }
        benchmark::DoNotOptimize(r.row);
        k = (k + 1) % requests.size();
    }
    state.counters["rows"] = double(listAt(scale)->size());
}

// Searches that find nothing, so every pass of their branch runs: a typed type code (typed), the
// same text copied (copied, adds the stroke templates) and a number (number).
void NoHit(benchmark::State &state, Searcher s, int scale, int kind)
{
    if (!listAt(scale)) {
        state.SkipWithError("no catalogue");
        return;
    }
    MatchRequest rq;
    rq.text = kind == 2 ? QStringLiteral("99999999") : QStringLiteral("ZZZZ-NOT-THERE-1.5");
    rq.FromClipboard = kind == 1;
    for (auto _ : state) {
        const MatchResult r = search(s, scale, rq);
        if (r.found()) {
            state.SkipWithError("a hit");
            break;
        }
        benchmark::DoNotOptimize(r.row);
    }
}

// The index made from the rows, as at the first activation: the catalogue lines' keys in their
// compiled orders (compiled), or every key sorted (sorted, as for tables without orders); and
// the heap it holds.
void IndexBuild(benchmark::State &state, int scale, bool compiled)
{
    const auto list = listAt(scale);
    if (!list) {
        state.SkipWithError("no catalogue");
        return;
    }
    const CompiledSearchOrders orders =
        compiled ? list->compiledSearchOrders() : CompiledSearchOrders();
    if (compiled && orders.isEmpty()) {
        state.SkipWithError("no compiled orders");
        return;
    }
    double heldMb = 0;
    for (auto _ : state) {
        const auto before = heapInUse();
        SearchIndex ix;
        ix.build(list->rows(), list->positions(), orders, list->catalogueLineRows());
        heldMb = double(heapInUse() - before) / (1024.0 * 1024.0);
        state.counters["index_MB"] = double(ix.memoryBytes()) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(ix);
    }
    state.counters["heap_MB"] = heldMb;
    state.counters["rows"] = double(list->size());
}

// New list positions after a header sort: the keys stay, only the positions are redone.
void RepositionAfterSort(benchmark::State &state, int scale)
{
    const auto list = listAt(scale);
    if (!list) {
        state.SkipWithError("no catalogue");
        return;
    }
    ProductList sorted;
    sorted.build(list->catalogue(), worldWide());
    sorted.sortBy(2, Qt::DescendingOrder);
    SearchIndex ix;
    ix.build(list->rows(), list->positions(), list->compiledSearchOrders(),
             list->catalogueLineRows());
    bool flip = false;
    for (auto _ : state) {
        ix.reposition(flip ? list->positions() : sorted.positions());
        flip = !flip;
    }
}

// A page of the list painted (every visible cell asks the model for its data), then a typed
// search: reading rows must leave the index as it is. The time is the search's alone; the
// paint's is a counter.
void PaintThenSearch(benchmark::State &state, Searcher s, int scale)
{
    const auto list = listAt(scale);
    if (!list) {
        state.SkipWithError("no catalogue");
        return;
    }
    ProductListModel model;
    model.setProductList(list, [](int, Qt::SortOrder) {});
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(1000, 600);
    const std::vector<QString> texts = hitTexts(*list, false);
    if (s == Searcher::Walk)
        walkAt(scale);
    std::size_t k = 0;
    double paintNs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        view.scrollTo(model.index(int(k * std::size_t(list->size()) / texts.size()), 1));
        QPixmap page = view.viewport()->grab();
        benchmark::DoNotOptimize(page);
        const auto painted = Clock::now();
        MatchRequest rq;
        rq.text = texts[k];
        benchmark::DoNotOptimize(search(s, scale, rq).row);
        const auto searched = Clock::now();
        paintNs +=
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(painted - start).count());
        state.SetIterationTime(std::chrono::duration<double>(searched - painted).count());
        k = (k + 1) % texts.size();
    }
    state.counters["paint_us"] =
        paintNs / 1e3 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void registerSearchBenchmarks()
{
    for (const int scale : {1, 10}) {
        const std::string x = "/x" + std::to_string(scale);
        for (const auto &[s, name] :
             {std::pair{Searcher::Index, "index"}, {Searcher::Walk, "walk"}}) {
            for (const bool partNo : {true, false})
                benchmark::RegisterBenchmark(
                    ("TypedHit/" + std::string(partNo ? "partno/" : "type/") + name + x).c_str(),
                    TypedHit, s, scale, partNo)
                    ->Unit(benchmark::kMicrosecond);
            for (const auto &[kind, what] : {std::pair{0, "typed"}, {1, "copied"}, {2, "number"}})
                benchmark::RegisterBenchmark(
                    ("NoHit/" + std::string(what) + "/" + name + x).c_str(), NoHit, s, scale, kind)
                    ->Unit(benchmark::kMicrosecond);
        }
        for (const bool compiled : {true, false})
            benchmark::RegisterBenchmark(
                ("IndexBuild/" + std::string(compiled ? "compiled" : "sorted") + x).c_str(),
                IndexBuild, scale, compiled)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RepositionAfterSort" + x).c_str(), RepositionAfterSort,
                                     scale)
            ->Unit(benchmark::kMillisecond);
        for (const auto &[s, name] :
             {std::pair{Searcher::Index, "index"}, {Searcher::Walk, "walk"}})
            benchmark::RegisterBenchmark(("PaintPageThenSearch/" + std::string(name) + x).c_str(),
                                         PaintThenSearch, s,
                                         scale)
                ->UseManualTime()
                ->Iterations(300) // the paint dominates the wall time; the search is timed
                ->Unit(benchmark::kMicrosecond);
    }
}

// Heap held by the loaded catalogue and its rows (the tables themselves stay in the program's
// read-only data and are not counted): world-wide (0), and with the outdated products (1).
void MemoryHeld(benchmark::State &state)
{
    double heldMb = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const auto before = heapInUse();
        ProductListOptions o = worldWide();
        o.outdatedProducts = state.range(0) == 1;
        auto list = std::make_unique<ProductList>();
        list->build(Catalogue::loadEmbedded(), o);
        benchmark::DoNotOptimize(list->searchIndexBytes()); // the index is made by now
        rows = list->size();
        heldMb = double(heapInUse() - before) / (1024.0 * 1024.0);
    }
    state.counters["rows"] = double(rows);
    state.counters["held_MB"] = heldMb;
}
BENCHMARK(MemoryHeld)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], kColdChild) == 0)
        return runColdChild();
    // The paint benchmark needs widgets; they draw off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerSearchBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
