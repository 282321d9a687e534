// The answer bound under a peer that never stops: a chunked answer without end, written on the
// loopback as fast as the client takes it, 20 times in a row. Reports how far the process's peak
// resident memory rose above where it stood before the run, and the most any one answer took
// from the peer before the client broke it off; and that a large download within its bound
// completes.
#include "ProcessMemory.h"
#include "foundation/WebClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr qint64 MiB = 1024 * 1024;
constexpr int kTries = 20;

using ProcessMemory::resetPeak;
using ProcessMemory::statusKb;

// Serves `connections` requests one after the other, each with a chunked body of `size` bytes
// (a multiple of 64 KiB), or without end.
class EndlessPeer {
public:
    explicit EndlessPeer(int connections, qint64 size = -1) : m_size(size)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), len) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this, connections] {
            for (int i = 0; i < connections && serve(); ++i) {
            }
        });
    }
    ~EndlessPeer()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/endless").arg(m_port)); }
    qint64 mostSent() const { return m_most; }
    int served() const { return m_served; }

private:
    bool serve()
    {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 30000) != 1)
            return false;
        const int s = ::accept(m_listener, nullptr, nullptr);
        char buf[4096];
        QByteArray head;
        while (!head.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(s, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            head.append(buf, n);
        }
        const QByteArray start =
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        const QByteArray chunk = "10000\r\n" + QByteArray(64 * 1024, 'x') + "\r\n";
        qint64 sent = 0;
        bool open = ::send(s, start.data(), start.size(), MSG_NOSIGNAL) == start.size();
        while (open && (m_size < 0 || sent < m_size)) {
            open = ::send(s, chunk.data(), chunk.size(), MSG_NOSIGNAL) == chunk.size();
            if (open)
                sent += 64 * 1024;
        }
        if (open)
            ::send(s, "0\r\n\r\n", 5, MSG_NOSIGNAL);
        ::close(s);
        m_most = std::max<qint64>(m_most, sent);
        ++m_served;
        return true;
    }

    qint64 m_size;
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<qint64> m_most = 0;
    std::atomic<int> m_served = 0;
};

void report(benchmark::State &state, long rssBefore, const EndlessPeer &peer, qint64 bound)
{
    state.counters["bound_MiB"] = double(bound) / MiB;
    state.counters["peak_rss_growth_MiB"] = double(statusKb("VmHWM:") - rssBefore) / 1024.0;
    state.counters["most_taken_MiB"] = double(peer.mostSent()) / MiB;
}

void waitFor(const EndlessPeer &peer, int served)
{
    while (peer.served() < served)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// A request held in memory (an order id, a material look-up) under the default bound.
void BM_EndlessAnswer(benchmark::State &state, QByteArray method)
{
    WebClient client;
    for (auto _ : state) {
        EndlessPeer peer(kTries);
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
        EndlessPeer peer(kDownloads);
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
        EndlessPeer peer(kDownloads, kSize);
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
