// Loading the embedded release and building the product rows, the local search, and the memory
// held by the catalogue and its rows.

#include "catalogue/Catalogue.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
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
// The repeated runs in one process show the work itself: the tables' pages are mapped and the
// heap has its pages from the runs before.
BENCHMARK(LoadTablesAndBuildRows)
    ->Name("LoadTablesAndBuildRows/warm")
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// The program loads the catalogue once, at its first activation, in a process that has touched
// neither the embedded tables nor that much heap: that first run is what users feel. Each
// iteration therefore starts this program afresh, which loads and builds once and reports the
// time it took (the list is not torn down: the program keeps it).
constexpr const char *kColdChild = "--cold-load-and-build";

int runColdChild()
{
    const auto start = std::chrono::steady_clock::now();
    auto list = std::make_unique<ProductList>();
    list->build(Catalogue::loadEmbedded(), worldWide());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::printf("%lld %lld\n", static_cast<long long>(ns), static_cast<long long>(list->size()));
    std::fflush(stdout);
    std::_Exit(0);
}

// Runs this program as a cold child; the nanoseconds it took and its row count, or -1.
std::pair<double, double> coldChildRun()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return {-1, -1};
    self[n] = 0;
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[] = {self, const_cast<char *>(kColdChild), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof(buf))) > 0)
        out.append(buf, std::size_t(got));
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return {-1, -1};
    long long ns = -1, rows = -1;
    if (std::sscanf(out.c_str(), "%lld %lld", &ns, &rows) != 2)
        return {-1, -1};
    return {double(ns), double(rows)};
}

void LoadTablesAndBuildRowsCold(benchmark::State &state)
{
    double rows = 0, worst = 0;
    for (auto _ : state) {
        const auto [ns, r] = coldChildRun();
        if (ns < 0) {
            state.SkipWithError("the cold run failed");
            break;
        }
        rows = r;
        worst = std::max(worst, ns);
        state.SetIterationTime(ns / 1e9);
    }
    state.counters["rows"] = rows;
    state.counters["worst_ms"] = worst / 1e6;
}
BENCHMARK(LoadTablesAndBuildRowsCold)
    ->Name("LoadTablesAndBuildRows/cold")
    ->Iterations(15)
    ->UseManualTime()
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

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], kColdChild) == 0)
        return runColdChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
