// Writing and reading a parts list of 10,000 rows in the stored form, as the start-up load and
// the close do for each of the ten lists.
#include "partslist/PartsListCodec.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<PartsListRow> makeRows(int n)
{
    using namespace PartsListColumn;
    std::vector<PartsListRow> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        PartsListRow &r = rows[std::size_t(i)];
        r[Quantity] = QString::number(1 + i % 50);
        r[PartNo] = QString::number(100000 + i);
        r[Type] = QStringLiteral("DSBC-32-%1-PPVA-N3").arg(i % 500);
        r[Designation] = QStringLiteral("Standard cylinder with cushioning, Ø 32 mm");
        r[ID1] = r[Type];
        r[Stroke] = QString::number(i % 300);
        r[Remarks] = i % 7 == 0 ? QStringLiteral("left bay") : QString();
        r[CustPartNo] = QStringLiteral("C-%1").arg(i);
        r[PU] = QStringLiteral("1");
        r.links.ItemColor = i % 3 == 0 ? 0x00FFFFFF : 0x00F7FFF0;
    }
    return rows;
}

PartsListCodec::Widths widths()
{
    PartsListCodec::Widths w;
    w.fill(50);
    return w;
}

void BM_WriteList(benchmark::State &state)
{
    const auto rows = makeRows(int(state.range(0)));
    for (auto _ : state) {
        QByteArray bytes = PartsListCodec::write(rows, widths());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteList)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadList(benchmark::State &state)
{
    const QByteArray bytes = PartsListCodec::write(makeRows(int(state.range(0))), widths());
    // The catalogue answers additional information for every row; a fixed answer stands in.
    const AddInfoLookup lookup = [](const QString &) {
        std::array<QString, 9> a;
        a[0] = QStringLiteral("info");
        return a;
    };
    for (auto _ : state) {
        auto r = PartsListCodec::read(bytes, lookup);
        if (!r.ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadList)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
