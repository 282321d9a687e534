// Reading the ten top-feature values of one answer: a fresh parse per value, as the callers of
// GetXPathValue do, against one parse and ten selections.
#include "catalogue/SearchInput.h"
#include "foundation/XmlAnswer.h"

#include <benchmark/benchmark.h>

namespace {
// Builds one answer with five features, each f element numbered 1 to 5 and holding a name and a
// value, all under topFeatures/p/n.
QString topFeaturesAnswer()
{
    QString features;
    for (int i = 1; i <= 5; ++i)
        features += QStringLiteral("<f no=\"%1\"><n>Feature %1</n><v>Value %1</v></f>").arg(i);
    return u"<?xml version=\"1.0\"?><topFeatures><p><n>" + features + u"</n></p></topFeatures>";
}

// Two paths per feature, name then value, so ten in all: for i = 3 they select f[@no="3"]/n and
// f[@no="3"]/v.
QStringList topFeaturePaths()
{
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths << QStringLiteral("topFeatures/p/n/f[@no=\"%1\"]/n").arg(i);
        paths << QStringLiteral("topFeatures/p/n/f[@no=\"%1\"]/v").arg(i);
    }
    return paths;
}

void BM_TenValuesParsedEachTime(benchmark::State &state)
{
    const QString xml = topFeaturesAnswer();
    const QStringList paths = topFeaturePaths();
    // Each pass hands the whole answer text to GetXPathValue ten times, once per path.
    for (auto _ : state)
        for (const QString &p : paths)
            benchmark::DoNotOptimize(GetXPathValue(p, xml));
}
BENCHMARK(BM_TenValuesParsedEachTime);

void BM_TenValuesParsedOnce(benchmark::State &state)
{
    const QString xml = topFeaturesAnswer();
    const QStringList paths = topFeaturePaths();
    for (auto _ : state) {
        // Built inside the loop, so its one parse is timed together with the ten selections.
        const XmlAnswer answer(xml);
        for (const QString &p : paths)
            benchmark::DoNotOptimize(answer.value(p));
    }
}
BENCHMARK(BM_TenValuesParsedOnce);

// Times SearchInput::CheckProductKey on one fixed eleven-character key.
void BM_CheckProductKey(benchmark::State &state)
{
    const QString key = QStringLiteral("7K3M9PQX2TD");
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchInput::CheckProductKey(key));
}
BENCHMARK(BM_CheckProductKey);
} // namespace

BENCHMARK_MAIN();
