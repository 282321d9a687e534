// The detail panel is rebuilt after every hit and every key in the stroke field; this measures
// the state computation with all of its links, and one link builder alone.
#include "catalogue/ProductLookup.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ProductPanelState.h"

#include <benchmark/benchmark.h>

namespace {

LanguageState uk()
{
    return englishPanelLanguage(QDate(2022, 1, 1)); // new portal
}

void BM_ShowProductInformation(benchmark::State &state)
{
    const ProductLookup lookup;
    const LanguageState lang = uk();
    PanelOptions options;
    options.addInfoShow.fill(true);
    PanelInput in;
    TListData row;
    row.PARTNO_ = QStringLiteral("517384");
    row.TYPE_ = QStringLiteral("OVMS-10-25-P-A");
    row.DESCRIPTION_ = QStringLiteral("Standard cylinder");
    row.PACKINGUNIT_ = QStringLiteral("1");
    in.row = row;
    in.editId1 = row.TYPE_;
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowProductInformation(in, lang, options, lookup));
}
BENCHMARK(BM_ShowProductInformation);

void BM_DocumentationLink(benchmark::State &state)
{
    const LanguageState lang = uk();
    const LinkBuilder::Hosts hosts;
    const QString part = QStringLiteral("517384");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LinkBuilder::GetDocumentationLink(lang, hosts, part, lang.LangPortal, false));
}
BENCHMARK(BM_DocumentationLink);

} // namespace

BENCHMARK_MAIN();
