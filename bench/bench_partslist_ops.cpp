// The operations on a parts list of 10,000 rows: sorting, merging, moving and deleting rows, the
// three clipboard copies, and quick add of 10,000 pasted lines over the real catalogue (no web).
#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/ProductList.h"
#include "partslist/CatalogueLinkSource.h"
#include "partslist/ListOperations.h"
#include "partslist/PartsListCopies.h"
#include "partslist/PartsListModel.h"
#include "partslist/QuickAddRunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

namespace {

using namespace PartsListColumn;

// Builds the product list from the embedded catalogue on the first call and hands every later
// caller the same object, so all benchmarks share one list; main calls it once before any
// benchmark runs, so the catalogue load falls outside every benchmark's setup.
const std::shared_ptr<const ProductList> &releaseList()
{
    // The lambda runs only on the first call, and C++ guarantees that even concurrent first calls
    // build the list only once.
    static const std::shared_ptr<const ProductList> list = [] {
        auto l = std::make_shared<ProductList>();
        l->build(Catalogue::loadEmbedded(), {});
        return l;
    }();
    return list;
}

// Rows of real products; every seventh product appears twice so that merging has work to do.
std::vector<PartsListRow> makeRows(int n)
{
    const ProductList &list = *releaseList();
    std::vector<PartsListRow> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Picks every third entry of the list's order, so the list must hold at least 29,998
        // ordered entries for 10,000 rows. Rows whose index is a multiple of seven read half their
        // index instead: row 7 reads entry 3*3 = 9, the same product as row 3, and row 21 reads
        // entry 10*3 = 30, the same as row 10, which gives the merge its duplicates.
        const TListData &t = list.row(list.order()[std::size_t((i % 7 == 0 ? i / 2 : i) * 3)]);
        PartsListRow &r = rows[std::size_t(i)];
        // Quantities run from 1 to 50 in a scattered order, so a sort by quantity has real work;
        // row 2 gives 1 + 74 % 50 = 25.
        r[Quantity] = QString::number(1 + (i * 37) % 50);
        r[PartNo] = t.PARTNO_;
        r[Type] = t.TYPE_;
        r[Designation] = t.DESCRIPTION_;
        r[ID1] = t.TYPE_;
        // Every fifth row has a remark with characters that are special in HTML, which the full
        // copy writes.
        r[Remarks] = i % 5 == 0 ? QStringLiteral("left bay <3> & more") : QString();
        r[PU] = t.PACKINGUNIT_;
        r[LineNo] = QString::number(i + 1);
        // Every third row gets one colour and the rest another, so the colour codes of the copies
        // alternate.
        r.links.ItemColor = i % 3 == 0 ? 0x00FFFFFF : 0x00F7FFF0;
    }
    return rows;
}

// The column to sort by comes from the benchmark argument, which is registered for Quantity and
// Type. Each iteration restores the unsorted rows and selects row 5 outside the timing, so only
// the sort order and the permutation are measured, with a selection model attached as in a view.
void BM_SortByColumn(benchmark::State &state)
{
    const auto rows = makeRows(10000);
    const int column = int(state.range(0));
    PartsListModel model;
    QItemSelectionModel selection(&model);
    for (auto _ : state) {
        state.PauseTiming();
        model.replaceRows(rows);
        selection.select(model.index(5, 0), QItemSelectionModel::Select);
        state.ResumeTiming();
        // Computing the order from the rows and applying it to the model are timed together.
        model.permute(ListOperations::sortOrder(model.rows(), column, false));
    }
}
BENCHMARK(BM_SortByColumn)->Arg(Quantity)->Arg(Type)->Unit(benchmark::kMillisecond);

// Times the merge of duplicate rows and the model update with its result. The rows are restored
// untimed before each iteration, because each merge shrinks the list.
void BM_Consolidate(benchmark::State &state)
{
    const auto rows = makeRows(10000);
    PartsListModel model;
    for (auto _ : state) {
        state.PauseTiming();
        model.replaceRows(rows);
        state.ResumeTiming();
        auto r = ListOperations::consolidate(model.rows());
        if (!r.ok)
            state.SkipWithError("refused");
        // Storing the merged rows back into the model is part of the timed work.
        model.replaceRows(std::move(r.rows));
    }
    // The number of removed rows is computed once more, outside the loop, from the original rows;
    // it is the same in every iteration because the input is restored each time.
    state.counters["merged"] = double(ListOperations::consolidate(rows).removed);
}
BENCHMARK(BM_Consolidate)->Unit(benchmark::kMillisecond);

// 5,000 of 10,000 rows selected (every other one), as a view's selection model holds them.
void moveSelected(benchmark::State &state, bool toTop)
{
    // Shared by the move-to-top and move-to-bottom benchmarks; only the direction differs.
    const auto rows = makeRows(10000);
    PartsListModel model;
    QItemSelectionModel selection(&model);
    for (auto _ : state) {
        state.PauseTiming();
        model.replaceRows(rows);
        {
            // Only the selection model keeps the ranges, as with a view.
            QItemSelection sel;
            // Selects rows 0, 2, …, 9998, each as its own range across every column, so the
            // selection holds 5,000 separate ranges rather than one block.
            for (int i = 0; i < 10000; i += 2)
                sel.select(model.index(i, 0), model.index(i, Count - 1));
            // ClearAndSelect replaces whatever the previous iteration's move left selected.
            selection.select(sel, QItemSelectionModel::ClearAndSelect);
        }
        state.ResumeTiming();
        // The model reads the rows to move from the selection model itself, so turning the ranges
        // into rows is part of the timed work.
        model.moveSelected(selection,
                           toTop ? PartsListModel::Move::ToTop : PartsListModel::Move::ToBottom);
    }
}
void BM_MoveSelectedToTop(benchmark::State &state)
{
    moveSelected(state, true);
}
void BM_MoveSelectedToBottom(benchmark::State &state)
{
    moveSelected(state, false);
}
BENCHMARK(BM_MoveSelectedToTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelectedToBottom)->Unit(benchmark::kMillisecond);

// The same move without a view's selection: what the rows themselves cost.
void BM_MoveRowsOnly(benchmark::State &state)
{
    // Moves the same 5,000 even rows, but from a plain flag per row instead of a selection model;
    // the difference from the move-to-top benchmark is what the selection costs.
    const auto rows = makeRows(10000);
    PartsListModel model;
    // One flag per row; its length matches the 10,000 rows.
    std::vector<bool> flags(10000, false);
    for (int i = 0; i < 10000; i += 2)
        flags[std::size_t(i)] = true;
    for (auto _ : state) {
        state.PauseTiming();
        model.replaceRows(rows);
        state.ResumeTiming();
        // Both the move order computed from the flags and the permutation are timed.
        model.permute(ListOperations::moveToTop(flags));
    }
}
BENCHMARK(BM_MoveRowsOnly)->Unit(benchmark::kMillisecond);

// Deletes every even row, 5,000 rows in 5,000 separate places; the rows are restored untimed
// before each iteration.
void BM_DeleteScattered(benchmark::State &state)
{
    const auto rows = makeRows(10000);
    PartsListModel model;
    QItemSelectionModel selection(&model);
    std::vector<int> scattered;
    // The indices are built once, in ascending order.
    for (int i = 0; i < 10000; i += 2)
        scattered.push_back(i);
    for (auto _ : state) {
        state.PauseTiming();
        model.replaceRows(rows);
        state.ResumeTiming();
        model.removeRowsAt(scattered);
    }
}
BENCHMARK(BM_DeleteScattered)->Unit(benchmark::kMillisecond);

void BM_QuickCopy(benchmark::State &state)
{
    const auto rows = makeRows(10000);
    for (auto _ : state) {
        // The tab is the column separator. DoNotOptimize on the string's data keeps the copy from
        // being optimised away.
        QString s = PartsListCopies::quickCopy(rows, u"\t");
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_QuickCopy)->Unit(benchmark::kMillisecond);

void BM_OrderingCopy(benchmark::State &state)
{
    const auto rows = makeRows(10000);
    for (auto _ : state) {
        QString s = PartsListCopies::orderingCopy(rows, "Part no.", "Quantity");
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_OrderingCopy)->Unit(benchmark::kMillisecond);

// Every column, line numbers, colours, the three pictures, all twelve link icons and two more
// link languages: the largest table the copy can make.
void BM_FullCopy(benchmark::State &state)
{
    // The lookup, the link source and the options are all built once outside the loop; only the
    // copy itself is timed.
    const auto rows = makeRows(10000);
    CatalogueProductLookup lookup(releaseList()->catalogue(), releaseList());
    LanguageState lang;
    lang.Protocol = QStringLiteral("https://www.kavro.com/");
    lang.LangPortal = QStringLiteral("en-gb_gb");
    lang.LangxQarto = QStringLiteral("engb");
    const CatalogueLinkSource links(*releaseList(), lookup, lang, {}, {}, {});
    PartsListCopies::FullCopyOptions o;
    o.Protocol = lang.Protocol;
    o.LangPortal = lang.LangPortal;
    o.withLineNumbers = o.colourCodes = o.photo = o.drawing = o.symbol = true;
    // Every column index below LineNo, in order.
    for (int c = 0; c < LineNo; ++c)
        o.columns.push_back(c);
    o.links.fill(true);
    // Two more languages, each given as a label, a name and a portal language code.
    o.languages = {{"Language", "Deutsch", "de-de_de"}, {"Language", "Français", "fr-fr_fr"}};
    for (int c = 0; c < Count; ++c)
        o.columnCaptions << QStringLiteral("Column %1").arg(c);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto out = PartsListCopies::fullCopy(rows, {}, o, links, nullptr);
        // QString holds UTF-16 units of two bytes each, so 400,000 characters of HTML plus 100,000
        // of text give 1,000,000 bytes, reported as 1.0 MB.
        bytes = std::size_t(out.html.size() + out.text.size()) * 2;
        benchmark::DoNotOptimize(out.html.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_FullCopy)->Unit(benchmark::kMillisecond);

// 10,000 pasted lines: part numbers, type codes in lower case, match codes and unknown codes,
// through the run as the window starts it (index made at the start, rows appended in slices).
void BM_QuickAddPasted(benchmark::State &state)
{
    // Builds 10,000 pasted lines from every third product and cycles through four forms by i % 4:
    // quantity 2 with the part number and a trailing tab, and quantity 1 with the type in lower
    // case. The other two are quantity 1 with the type without hyphens, and quantity 3 with a
    // made-up code. Each iteration runs a fresh model and runner to the end.
    const ProductList &list = *releaseList();
    CatalogueProductLookup lookup(list.catalogue(), releaseList());
    QStringList lines;
    for (int i = 0; i < 10000; ++i) {
        const TListData &t = list.row(list.order()[std::size_t(i * 3)]);
        switch (i % 4) {
        case 0:
            lines << QStringLiteral("2\t") + t.PARTNO_ + u'\t';
            break;
        case 1:
            lines << QStringLiteral("1\t\t") + t.TYPE_.toLower();
            break;
        case 2:
            lines << QStringLiteral("1\t\t") + QString(t.TYPE_).remove(u'-');
            break;
        default:
            lines << QStringLiteral("3\t\tUNKNOWN-%1").arg(i);
            break;
        }
    }
    QuickAddRunner::Context ctx;
    ctx.list = &list;
    ctx.lookup = &lookup;
    int rows = 0;
    for (auto _ : state) {
        PartsListModel model;
        QuickAddRunner runner;
        QEventLoop loop;
        // Connected before the start, so the runner's finished signal ends the event loop below.
        QObject::connect(&runner, &QuickAddRunner::finished, &loop, &QEventLoop::quit);
        runner.start(ctx, {}, lines, &model);
        // The runner does its work while this loop runs; the timing covers the whole run until
        // finished is emitted.
        loop.exec();
        rows = model.rowCount();
    }
    // Rows added in the last iteration; every iteration gets the same input.
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_QuickAddPasted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before the models, selection models and event loops that
    // the benchmarks create.
    QCoreApplication app(argc, argv);
    releaseList();
    // Removes the benchmark's own command-line flags from argc and argv before running.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
