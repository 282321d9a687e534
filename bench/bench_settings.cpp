// The settings file at close and at start: a save with ten full parts lists (the whole merge
// under the lock: re-read, apply, write, one fsync) and the load of a 1 MB file.
#include "shell/SettingsStore.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// A parts list of 1,000 rows in its stored form is about 150 KB.
constexpr int listBytes = 150 * 1024;

void fillTypicalValues(SettingsStore &s)
{
    for (int i = 0; i < 400; ++i)
        s.WriteString(QStringLiteral("Value%1").arg(i), QStringLiteral("text of value %1").arg(i));
    for (int i = 0; i < 20; ++i)
        s.WriteInteger(QStringLiteral("ColPos%1").arg(i), i);
}
} // namespace

static void BM_SaveWithTenFullLists(benchmark::State &state)
{
    // Argument 1: another running copy saved before each save, so the file is read and merged.
    const bool otherCopySaved = state.range(0) != 0;
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Orvanta.conf"));
    SettingsStore s(path);
    QByteArray list(listBytes, Qt::Uninitialized);
    for (char &c : list)
        c = char(QRandomGenerator::global()->bounded(256));
    {
        SettingsStore::Batch batch(s);
        fillTypicalValues(s);
    }
    int round = 0;
    for (auto _ : state) {
        if (otherCopySaved) {
            state.PauseTiming();
            SettingsStore other(path);
            other.WriteInteger(QStringLiteral("OtherCopy"), round);
            state.ResumeTiming();
        }
        SettingsStore::Batch batch(s);
        ++round;
        for (int n = 1; n <= 10; ++n) {
            list[n] = char(round);
            s.WriteBinaryData(QStringLiteral("PartsListStream%1").arg(n), list);
        }
        s.WriteInteger(QStringLiteral("ZoomFactor"), round);
    }
}
BENCHMARK(BM_SaveWithTenFullLists)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_LoadOneMegabyte(benchmark::State &state)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Orvanta.conf"));
    {
        SettingsStore s(path);
        SettingsStore::Batch batch(s);
        fillTypicalValues(s);
        // Search history and parts lists make up the rest of a large file.
        for (int i = 0; i < 2000; ++i)
            s.WriteString(QStringLiteral("HistTYPE_%1").arg(i),
                          QStringLiteral("QLMB-KT-16-25-P-A"));
        s.WriteBinaryData(QStringLiteral("PartsListStream1"), QByteArray(650 * 1024, 'x'));
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
    for (auto _ : state) {
        SettingsStore s(path);
        benchmark::DoNotOptimize(s.ReadInteger(QStringLiteral("ZoomFactor"), 12));
    }
}
BENCHMARK(BM_LoadOneMegabyte)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
