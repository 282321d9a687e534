// What one clipboard change and one HTML copy cost before any search runs.
#include "catalogue/ClipboardMonitor.h"
#include "catalogue/InputState.h"
#include "foundation/ClipboardAccess.h"
#include "productinfo/ClipboardWriters.h"

#include <benchmark/benchmark.h>

namespace {
void CleanLongestText(benchmark::State &state)
{
    // The input is a leading blank, "000", a type code in parentheses and a tab, then 372 'x'
    // characters; it is built once, outside the timed loop, so only the clean call is measured.
    const QString text = QStringLiteral(" 000(DSBC-32-50-PPVA-N3)\t") + QString(372, u'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardMonitor::clean(text));
}
BENCHMARK(CleanLongestText);

// Tries that find nothing, so the cost is the monitor's own.
struct NothingFound : CustomerKeySource, LocalSearch, OnlineLookups {
    bool shown() const override { return false; }
    std::vector<CustomerSearchKey> keys() const override { return {}; }
    void select(int) override {}
    bool findAndFocus(const QString &, bool, bool) override { return false; }
    // The answer comes back at once, before the call returns, so the monitor's follow-up work runs
    // inside the same timed iteration.
    void findIdCode(const QString &, std::function<void(bool)> done) override { done(false); }
    void hideOrderIdButton() override {}
    void searchProductKey(const QString &, std::function<void()> done) override { done(); }
    void partNoFromOrderId(const QString &, std::function<void(const QString &)> done) override
    {
        // An empty part number is the "nothing found" answer here, also given at once.
        done({});
    }
    void searchOrderId(const QString &, const QString &) override {}
};

void ChangeWithoutHit(benchmark::State &state)
{
    InputState ctx;
    NothingFound nothing;
    // One object stands in for all three interfaces, since NothingFound derives from each of them.
    ClipboardMonitor monitor(ctx, nothing, nothing, nothing);
    // The same snapshot is fed on every iteration, so each call handles an identical change.
    const ClipboardSnapshot clip{false, true, QStringLiteral("0012345")};
    for (auto _ : state)
        monitor.onClipboardChanged(
            clip, true, [](const ClipboardMonitor::Result &r) { benchmark::DoNotOptimize(r); });
}
BENCHMARK(ChangeWithoutHit);

void HtmlFormatBlock(benchmark::State &state)
{
    const QByteArray fragment(state.range(0), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatHTMLClipboardHeader(fragment));
    // This reports throughput as iterations times fragment length; with Arg(1024) and 10,000
    // iterations that is 10,240,000 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// The two sizes are 1,024 bytes and 1 << 20 = 1,048,576 bytes, so the fixed header cost can be
// told apart from the per-byte cost.
BENCHMARK(HtmlFormatBlock)->Arg(1024)->Arg(1 << 20);

void ProductBlock(benchmark::State &state)
{
    ProductHeading h;
    h.description = QStringLiteral("Standard cylinder <DSBC>");
    h.typeCode = QStringLiteral("DSBC-32-50-PPVA-N3");
    h.partNo = QStringLiteral("1376659");
    h.catalogueLink = QStringLiteral("https://www.example.com/cat/en_gb/p/1376659");
    for (auto _ : state) {
        // The builder is created inside the loop, so its construction is timed and HTMLString
        // starts empty on each pass.
        CopyBuilder b(QStringLiteral("https://www.example.com/"));
        b.PrepareHeaderForClipboard(h);
        b.PrepareStrings(QStringLiteral("Data sheet"), h.catalogueLink);
        benchmark::DoNotOptimize(b.HTMLString);
    }
}
BENCHMARK(ProductBlock);
} // namespace

BENCHMARK_MAIN();
