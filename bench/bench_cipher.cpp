#include "foundation/TextCipher.h"

#include <QStringList>

#include <benchmark/benchmark.h>

// An add-on file of 36,000 enciphered lines, each a part number and a few values as they are
// written by the encipher commands.
static void BM_DecipherAddOnFile(benchmark::State &state)
{
    QStringList lines;
    for (int i = 0; i < 36000; ++i) {
        const QString plain = QStringLiteral("%1;Kundenteil-%2;Lager %3;Bemerkung \u00fc")
                                  .arg(100000 + i)
                                  .arg(i * 7)
                                  .arg(i % 97);
        lines << TextCipher::encryptString(plain, TextCipher::keyFor(4711, i));
    }
    for (auto _ : state) {
        qsizetype total = 0;
        for (int i = 0; i < lines.size(); ++i)
            total += TextCipher::decryptString(lines[i], TextCipher::keyFor(4711, i)).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DecipherAddOnFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
