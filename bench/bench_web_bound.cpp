// The answer bound under a peer that never stops: a chunked answer without end, written on the
// loopback as fast as the client takes it, 20 times in a row. Reports how far the process's peak
// resident memory rose above where it stood before the run, and the most any one answer took
// from the peer before the client broke it off; and that a large download within its bound
// completes.
#include "foundation/WebClient.h"
#include "support/ChunkedFlood.h"
#include "support/ProcessMemory.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <optional>

namespace {
constexpr qint64 MiB = 1024 * 1024;
constexpr int kTries = 20;

using ProcessMemory::resetPeak;
using ProcessMemory::statusKb;

void report(benchmark::State &state, long rssBefore, const ChunkedFlood &peer, qint64 bound)
{
    state.counters["bound_MiB"] = double(bound) / MiB;
    state.counters["peak_rss_growth_MiB"] = double(statusKb("VmHWM:") - rssBefore) / 1024.0;
    state.counters["most_taken_MiB"] = double(peer.mostSent()) / MiB;
}

void waitFor(const ChunkedFlood &peer, int served)
{
    while (peer.served() < served)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A request held in memory (an order id, a material look-up) under the default bound.
void BM_EndlessAnswer(benchmark::State &state, QByteArray method)
{
    WebClient client;
    for (auto _ : state) {
        ChunkedFlood peer(-1, kTries);
        const long before = statusKb("VmRSS:");
        resetPeak();
        for (int i = 0; i < kTries; ++i) {
            const WebResponse r = client.send(
                WebRequest{method, peer.url(), {}, method == "POST" ? "x=1" : QByteArray()});
            if (r.error != WebRequest::tooLargeError(WebRequest::kDefaultMaxBytes))
                state.SkipWithError(qPrintable(u"not broken off: " + r.error));
            waitFor(peer, i + 1);
        }
        report(state, before, peer, WebRequest::kDefaultMaxBytes);
    }
}
BENCHMARK_CAPTURE(BM_EndlessAnswer, get, QByteArray("GET"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EndlessAnswer, post, QByteArray("POST"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A download streamed to a file (the picture pack's way) under a bound of 256 MiB, so that each
// try writes at most that much to the disk.
void BM_EndlessDownload(benchmark::State &state)
{
    WebClient client;
    QTemporaryDir dir;
    FileDownloadOptions options;
    options.maxBytes = 256 * MiB;
    constexpr int kDownloads = 5;
    for (auto _ : state) {
        ChunkedFlood peer(-1, kDownloads);
        const long before = statusKb("VmRSS:");
        resetPeak();
        for (int i = 0; i < kDownloads; ++i) {
            std::optional<WebResponse> r;
            client.downloadToFile(peer.url(), dir.filePath(QStringLiteral("pack")), options,
                                  [&r](const WebResponse &res) { r = res; });
            while (!r)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (r->error != WebRequest::tooLargeError(options.maxBytes))
                state.SkipWithError(qPrintable(u"not broken off: " + r->error));
            waitFor(peer, i + 1);
        }
        report(state, before, peer, options.maxBytes);
    }
}
BENCHMARK(BM_EndlessDownload)->Iterations(1)->Unit(benchmark::kMillisecond);

// A legitimate large download within the picture pack's bound of 2 GiB: it must complete whole,
// never stalling on a full read buffer, three times in a row.
void BM_LargeDownloadCompletes(benchmark::State &state)
{
    WebClient client;
    QTemporaryDir dir;
    FileDownloadOptions options;
    options.maxBytes = 2048 * MiB;
    constexpr qint64 kSize = 300 * MiB;
    constexpr int kDownloads = 3;
    for (auto _ : state) {
        ChunkedFlood peer(kSize, kDownloads);
        const long before = statusKb("VmRSS:");
        resetPeak();
        for (int i = 0; i < kDownloads; ++i) {
            const QString file = dir.filePath(QStringLiteral("pack"));
            std::optional<WebResponse> r;
            client.downloadToFile(peer.url(), file, options,
                                  [&r](const WebResponse &res) { r = res; });
            while (!r)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (!r->error.isEmpty() || QFileInfo(file).size() != kSize)
                state.SkipWithError(qPrintable(u"not complete: " + r->error));
            waitFor(peer, i + 1);
        }
        report(state, before, peer, options.maxBytes);
    }
}
BENCHMARK(BM_LargeDownloadCompletes)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
