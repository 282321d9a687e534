// One QR symbol of a product link, as the copy menus and the product sheet draw it.
#include "foundation/QREncode.h"

#include <benchmark/benchmark.h>

namespace {
// Pads a product link with 'x' to exactly 120 characters, so every QR benchmark encodes the same
// length.
QString link120()
{
    QString s = QStringLiteral("https://www.kavro.com/cat/en-gb_gb/search?query=8047463&sel=");
    while (s.size() < 120)
        s += u'x';
    return s;
}

void EncodeLink120(benchmark::State &state)
{
    const QString text = link120();
    for (auto _ : state)
        benchmark::DoNotOptimize(QREncode::image(text));
}
BENCHMARK(EncodeLink120)->Unit(benchmark::kMicrosecond);

// The payload and the version are worked out once, so only the building of the matrix is timed.
// EncodeLink120 times the whole path to an image instead.
void EncodeLink120MatrixOnly(benchmark::State &state)
{
    const QREncode::Payload p = QREncode::payloadFor(link120());
    const int version = QREncode::neededVersion(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(QREncode::encode(p, version));
}
BENCHMARK(EncodeLink120MatrixOnly)->Unit(benchmark::kMicrosecond);

// Times only the penalty score of one finished matrix. The size counter records the matrix's side
// length.
void PenaltyOnly(benchmark::State &state)
{
    const QREncode::Payload p = QREncode::payloadFor(link120());
    const QREncode::Matrix m = QREncode::encode(p, QREncode::neededVersion(p));
    state.counters["size"] = m.size;
    for (auto _ : state)
        benchmark::DoNotOptimize(QREncode::penalty(m));
}
BENCHMARK(PenaltyOnly)->Unit(benchmark::kMicrosecond);

void EncodeLongestText(benchmark::State &state)
{
    // The longest text these benchmarks encode, all in one repeated character.
    const QString text(1273, u'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(QREncode::image(text));
}
BENCHMARK(EncodeLongestText)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
