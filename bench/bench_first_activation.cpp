// The main window's first activation as a user meets it: in a fresh process, once. Each
// iteration starts this program afresh (see ColdRun.h).
//   core:   the catalogue tables, the product rows, the category tree and the search index (made
//           beside the rows and first needed by the search for the last product);
//   window: the whole first activation of the real main window, which adds the views over those,
//           the pictures, the parts lists and the interface texts.

#include "ColdRun.h"
#include "app/MainForm.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CategoryTree.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

long long nsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

constexpr const char *kCoreChild = "--cold-core";
constexpr const char *kWindowChild = "--cold-window";

// Prints the whole time and the time of each part, all in nanoseconds.
[[noreturn]] void runCore()
{
    const auto start = Clock::now();
    std::shared_ptr<Catalogue> catalogue = Catalogue::loadEmbedded();
    const long long tables = nsSince(start);
    auto list = std::make_unique<ProductList>();
    ProductListOptions o;
    o.range = SalesRange::WW;
    list->build(catalogue, o);
    const long long rows = nsSince(start) - tables;
    auto tree = std::make_unique<CategoryTree>();
    tree->build(*catalogue, 4);
    const long long treeNs = nsSince(start) - tables - rows;
    MatchRequest rq;
    rq.text = QStringLiteral("5230147");
    benchmark::DoNotOptimize(Matcher::find(*list, rq).row);
    const long long total = nsSince(start);
    ColdRun::report({total, tables, rows, treeNs, total - tables - rows - treeNs,
                     static_cast<long long>(list->size()), static_cast<long long>(tree->size())});
}

[[noreturn]] void runWindow(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // no stored settings: a first start
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    TMainForm form;
    if (!form.startupError().isEmpty())
        std::_Exit(1);
    form.resize(1300, 800);
    const auto start = Clock::now();
    form.FirstActivation();
    ColdRun::report({nsSince(start)});
}

void core(benchmark::State &state)
{
    ColdRun::measure(state, kCoreChild,
                     {"tables_ns", "rows_ns", "tree_ns", "index_ns", "rows", "nodes"});
    for (const char *part : {"tables_ns", "rows_ns", "tree_ns", "index_ns"})
        if (state.counters.count(part)) {
            // Shown in milliseconds beside the time.
            std::string ms(part);
            ms.replace(ms.size() - 2, 2, "ms");
            state.counters[ms] = state.counters[part] / 1e6;
            state.counters.erase(part);
        }
}
BENCHMARK(core)
    ->Name("FirstActivation/core")
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void window(benchmark::State &state)
{
    ColdRun::measure(state, kWindowChild);
}
BENCHMARK(window)
    ->Name("FirstActivation/window")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], kCoreChild) == 0)
        runCore();
    if (argc == 2 && std::strcmp(argv[1], kWindowChild) == 0)
        runWindow(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
