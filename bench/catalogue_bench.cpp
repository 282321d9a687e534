// Loading the embedded release and building the product rows, the local search, and the memory
// held by the catalogue and its rows.

#include "catalogue/Catalogue.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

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

const ProductList &sharedList()
{
    static ProductList list = [] {
        ProductList l;
        l.build(Catalogue::loadEmbedded(), worldWide());
        return l;
    }();
    return list;
}

void LoadTablesAndBuildRows(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        ProductList list;
        list.build(Catalogue::loadEmbedded(), worldWide());
        rows = list.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(LoadTablesAndBuildRows)->Unit(benchmark::kMillisecond);

// A type code that is nowhere: both type-code passes walk the whole list.
void SearchNoHitTyped(benchmark::State &state)
{
    const ProductList &list = sharedList();
    MatchRequest rq;
    rq.text = QStringLiteral("ZZZZ-NOT-THERE-1.5");
    for (auto _ : state)
        benchmark::DoNotOptimize(Matcher::find(list, rq).row);
}
BENCHMARK(SearchNoHitTyped)->Unit(benchmark::kMicrosecond);

// Copied text takes every type-code pass, including the stroke templates.
void SearchNoHitClipboard(benchmark::State &state)
{
    const ProductList &list = sharedList();
    MatchRequest rq;
    rq.text = QStringLiteral("ZZZZ-NOT-THERE-1.5");
    rq.FromClipboard = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(Matcher::find(list, rq).row);
}
BENCHMARK(SearchNoHitClipboard)->Unit(benchmark::kMicrosecond);

// A number that is no part number and no prefix of one: both number passes walk the list.
void SearchNoHitNumber(benchmark::State &state)
{
    const ProductList &list = sharedList();
    MatchRequest rq;
    rq.text = QStringLiteral("99999999");
    for (auto _ : state)
        benchmark::DoNotOptimize(Matcher::find(list, rq).row);
}
BENCHMARK(SearchNoHitNumber)->Unit(benchmark::kMicrosecond);

// Typical typed hits: a part number and a type code from the middle of the list.
void SearchTypedHit(benchmark::State &state)
{
    const ProductList &list = sharedList();
    const TListData &middle = list.row(list.order()[std::size_t(list.size() / 2)]);
    MatchRequest rq;
    rq.text = state.range(0) == 0 ? middle.PARTNO_ : middle.TYPE_;
    int row = -1;
    for (auto _ : state) {
        row = Matcher::find(list, rq).row;
        benchmark::DoNotOptimize(row);
    }
    if (row < 0)
        state.SkipWithError("no hit");
}
BENCHMARK(SearchTypedHit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Heap held by the loaded catalogue and its rows (the tables themselves stay in the program's
// read-only data and are not counted).
void MemoryHeld(benchmark::State &state)
{
    double heldMb = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const auto before = heapInUse();
        {
            auto list = std::make_unique<ProductList>();
            list->build(Catalogue::loadEmbedded(), worldWide());
            rows = list->size();
            heldMb = double(heapInUse() - before) / (1024.0 * 1024.0);
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["held_MB"] = heldMb;
}
BENCHMARK(MemoryHeld)->Iterations(1)->Unit(benchmark::kMillisecond);

void MemoryHeldWithOutdated(benchmark::State &state)
{
    double heldMb = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const auto before = heapInUse();
        ProductListOptions o = worldWide();
        o.outdatedProducts = true;
        auto list = std::make_unique<ProductList>();
        list->build(Catalogue::loadEmbedded(), o);
        rows = list->size();
        heldMb = double(heapInUse() - before) / (1024.0 * 1024.0);
    }
    state.counters["rows"] = double(rows);
    state.counters["held_MB"] = heldMb;
}
BENCHMARK(MemoryHeldWithOutdated)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
