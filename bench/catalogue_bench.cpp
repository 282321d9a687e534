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
// The first run of a process also pays for touching the embedded tables and fresh heap pages:
// it is what the program sees at its first activation. The repeated runs show the work itself.
BENCHMARK(LoadTablesAndBuildRows)
    ->Name("LoadTablesAndBuildRows/cold")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTablesAndBuildRows)
    ->Name("LoadTablesAndBuildRows/warm")
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// Searches that find nothing, so every pass of their branch walks the whole list: a typed type
// code (0), the same text copied (1, adds the stroke templates) and a number (2).
void SearchNoHit(benchmark::State &state)
{
    const ProductList &list = sharedList();
    MatchRequest rq;
    rq.text =
        state.range(0) == 2 ? QStringLiteral("99999999") : QStringLiteral("ZZZZ-NOT-THERE-1.5");
    rq.FromClipboard = state.range(0) == 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(Matcher::find(list, rq).row);
}
BENCHMARK(SearchNoHit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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
        rows = list->size();
        heldMb = double(heapInUse() - before) / (1024.0 * 1024.0);
    }
    state.counters["rows"] = double(rows);
    state.counters["held_MB"] = heldMb;
}
BENCHMARK(MemoryHeld)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
