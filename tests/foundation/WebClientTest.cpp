#include "foundation/WebClient.h"

#include "support/ChunkedFlood.h"
#include "support/Patience.h"
#include "support/ProcessMemory.h"
#include "support/WebStandIn.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {
// Answers each request with the raw bytes given for its path (a 404 for others) and closes; keeps
// every request as it arrived, head and body.
class ScriptedPeer : public QTcpServer {
public:
    explicit ScriptedPeer(const QHostAddress &address = QHostAddress::LocalHost)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { take(s); });
        });
        listen(address);
    }
    QString base() const
    {
        const QString host = serverAddress().protocol() == QAbstractSocket::IPv6Protocol
                                 ? QStringLiteral("[::1]")
                                 : QStringLiteral("127.0.0.1");
        return QStringLiteral("http://%1:%2").arg(host).arg(serverPort());
    }
    QMap<QByteArray, QByteArray> answers; // path -> the answer's bytes
    QList<QByteArray> requests;

private:
    void take(QTcpSocket *s)
    {
        QByteArray in = s->property("in").toByteArray() + s->readAll();
        s->setProperty("in", in);
        const qsizetype headEnd = in.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        qint64 length = 0;
        for (const QByteArray &line : in.left(headEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (in.size() < headEnd + 4 + length)
            return;
        requests += in;
        const QByteArray path = in.split(' ').value(1).split('?').value(0);
        s->write(answers.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        s->disconnectFromHost();
    }
};

// Downloads url into file and returns what its caller heard. It turns the event loop without
// pauses, so that the transfer runs at the loopback's pace (a polling wait sleeps between turns).
WebResponse downloadWhole(WebClient &client, const QUrl &url, const QString &file,
                          const FileDownloadOptions &options)
{
    std::optional<WebResponse> r;
    QEventLoop loop;
    // The patience runs out only when nothing arrives for that long: a large download on a
    // loaded machine (or under the sanitizers) may take longer as a whole, yet still moves.
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
    patience.start(kPatienceMs);
    WebDownload *download = client.downloadToFile(url, file, options, [&](const WebResponse &res) {
        r = res;
        loop.quit();
    });
    if (!r) {
        QObject::connect(download, &WebDownload::progress, &patience,
                         [&patience] { patience.start(kPatienceMs); });
        loop.exec();
    }
    if (!r)
        download->cancel(); // out of patience; it reports at once
    return r.value_or(WebResponse{});
}

// The stand-in answering every path with `body`, announced by its length or not.
struct SizedAnswer {
    WebStandIn standIn;
    QByteArray body;
    bool withLength = true;
    SizedAnswer()
    {
        standIn.setRoute("/", [this](const RecordedRequest &) {
            StandInAnswer a;
            a.body = body;
            a.withLength = withLength;
            return a;
        });
    }
};

// While a synchronous request waits, timers still run (the window keeps painting), and a handler
// that sends another synchronous request gets that request's real answer (a refusal would read
// as "not found" to a look-up).
TEST(WebClientTest, SynchronousWaitRunsTimersAndServesANestedRequest)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    standIn.hold("/slow");
    WebClient client;
    client.setTimeoutMs(400);

    WebResponse nested;
    bool timerRan = false;
    QTimer::singleShot(50, [&] {
        timerRan = true;
        nested = client.get(QUrl(standIn.baseAddress() + u"fast"));
    });
    const WebResponse slow = client.get(QUrl(standIn.baseAddress() + u"slow"));

    EXPECT_TRUE(timerRan);
    EXPECT_EQ(nested.status, 404); // the stand-in's own answer, not a refusal
    EXPECT_TRUE(nested.error.isEmpty()) << qPrintable(nested.error);
    EXPECT_EQ(slow.status, 0);
    EXPECT_FALSE(slow.error.isEmpty()); // timed out
    EXPECT_FALSE(client.isBusy());
    EXPECT_EQ(standIn.requests().size(), 2);

    // Once the first request has ended the client serves again.
    const WebResponse after = client.get(QUrl(standIn.baseAddress() + u"unknown"));
    EXPECT_EQ(after.status, 404);
    EXPECT_EQ(after.statusText, "Not Found");
    EXPECT_FALSE(after.ok());
    EXPECT_TRUE(after.error.isEmpty());
}

// What the peer may send: a body framed by length, by chunks (with extensions and a trailer) or
// by the close; an interim answer first; no body for 204 and 304; a status that is not 2xx is an
// answer too. A head, a chunk or a close that breaks the framing is a failure, never a shortened
// answer handed on as whole.
TEST(WebClientTest, AnswersAreReadAsTheirFramingSays)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.isListening());
    const struct {
        QByteArray path, answer;
        int status;
        QByteArray body;
        bool fails;
    } cases[] = {
        {"/length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200, "hello", false},
        {"/chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n6\r\n world\r\n"
         "0\r\nX-Sum: 1\r\n\r\n",
         200, "hello world", false},
        {"/close", "HTTP/1.1 200 OK\r\n\r\nto the end", 200, "to the end", false},
        {"/interim", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         200, "ok", false},
        {"/empty", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", false},
        {"/same", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", 304, "", false},
        {"/missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 404, "gone", false},
        {"/short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", 0, "", true},
        {"/cut", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel", 0, "", true},
        {"/badchunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n", 0, "",
         true},
        {"/hugechunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\nx", 0, "",
         true},
        {"/twolengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc", 0,
         "", true},
        {"/bighead",
         "HTTP/1.1 200 OK\r\nX-Big: " + QByteArray(70 * 1024, 'h') +
             "\r\nContent-Length: 0\r\n\r\n",
         0, "", true},
        {"/nothttp", "SSH-2.0-OpenSSH\r\n\r\n", 0, "", true},
    };
    WebClient client;
    client.setTimeoutMs(kPatienceMs);
    for (const auto &c : cases)
        peer.answers[c.path] = c.answer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const WebResponse r = client.get(QUrl(peer.base() + QString::fromLatin1(c.path)));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.error.isEmpty(), !c.fails) << qPrintable(r.error);
    }
    const WebResponse missing = client.get(QUrl(peer.base() + u"/missing"));
    EXPECT_EQ(missing.statusText, "Not Found");
}

// What goes out: our User-Agent (a caller's own replaces it), the caller's headers, the body with
// its length, one request per connection and no compression asked for. A header value that would
// start a line of its own is not sent at all.
TEST(WebClientTest, RequestsCarryTheCallersHeadersAndBody)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.isListening());
    peer.answers["/form"] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
    WebClient client;
    client.setUserAgent("OrvantaPro2021");
    const WebResponse posted = client.send(
        WebRequest{"POST", QUrl(peer.base() + u"/form?a=1&b=%C3%A4"), {{"X-Key", "k1"}}, "x=1"});
    EXPECT_EQ(posted.status, 200);
    ASSERT_EQ(peer.requests.size(), 1);
    const QByteArray sent = peer.requests.first();
    EXPECT_TRUE(sent.startsWith("POST /form?a=1&b=%C3%A4 HTTP/1.1\r\n")) << sent.constData();
    for (const char *line : {"\r\nUser-Agent: OrvantaPro2021\r\n", "\r\nX-Key: k1\r\n",
                             "\r\nContent-Length: 3\r\n", "\r\nConnection: close\r\n"})
        EXPECT_TRUE(sent.contains(line)) << line;
    EXPECT_TRUE(sent.endsWith("\r\n\r\nx=1"));
    EXPECT_FALSE(sent.toLower().contains("accept-encoding"));

    client.send(WebRequest{"GET", QUrl(peer.base() + u"/form"), {{"User-Agent", "Own"}}, {}});
    ASSERT_EQ(peer.requests.size(), 2);
    EXPECT_TRUE(peer.requests[1].contains("\r\nUser-Agent: Own\r\n"));
    EXPECT_EQ(peer.requests[1].count("User-Agent"), 1);

    const WebResponse injected = client.send(
        WebRequest{"GET", QUrl(peer.base() + u"/form"), {{"X-Key", "k\r\nX-Evil: 1"}}, {}});
    EXPECT_FALSE(injected.error.isEmpty());
    EXPECT_EQ(peer.requests.size(), 2);
}

// Redirects are followed as the peer says, relative ones against the request's address: 301, 302
// and 303 turn a POST into a GET without body, 307 and 308 keep both; a loop ends.
TEST(WebClientTest, RedirectsAreFollowedAndKeepOrDropThePost)
{
    ScriptedPeer peer;
    ASSERT_TRUE(peer.isListening());
    const QByteArray absolute = peer.base().toLatin1() + "/target";
    peer.answers["/r301"] = "HTTP/1.1 301 Moved\r\nLocation: target\r\nContent-Length: 0\r\n\r\n";
    peer.answers["/r303"] = "HTTP/1.1 303 See Other\r\nLocation: /target\r\n\r\n";
    peer.answers["/r307"] = "HTTP/1.1 307 Temporary\r\nLocation: " + absolute + "\r\n\r\n";
    peer.answers["/r308"] = "HTTP/1.1 308 Permanent\r\nLocation: /target\r\n\r\n";
    peer.answers["/loop"] = "HTTP/1.1 302 Found\r\nLocation: /loop\r\n\r\n";
    peer.answers["/target"] = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\narrived";
    WebClient client;
    client.setTimeoutMs(kPatienceMs);
    const struct {
        QByteArray path, method, body;
        QByteArray secondLine;
    } cases[] = {
        {"/r301", "POST", "", "GET /target "},     {"/r303", "POST", "", "GET /target "},
        {"/r307", "POST", "x=1", "POST /target "}, {"/r308", "POST", "x=1", "POST /target "},
        {"/r301", "GET", "", "GET /target "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QByteArray(c.method + ' ' + c.path).toStdString());
        peer.requests.clear();
        const QByteArray body = c.method == "POST" ? "x=1" : "";
        const WebResponse r = client.send(
            WebRequest{c.method, QUrl(peer.base() + QString::fromLatin1(c.path)), {}, body});
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "arrived");
        ASSERT_EQ(peer.requests.size(), 2);
        EXPECT_TRUE(peer.requests[1].startsWith(c.secondLine)) << peer.requests[1].constData();
        EXPECT_TRUE(peer.requests[1].endsWith(QByteArray("\r\n\r\n" + c.body)))
            << peer.requests[1].constData();
    }
    peer.requests.clear();
    const WebResponse looped = client.get(QUrl(peer.base() + u"/loop"));
    EXPECT_FALSE(looped.error.isEmpty());
    EXPECT_EQ(looped.status, 0);
    EXPECT_LE(peer.requests.size(), 51);
}

// Transport failures are failures with a reason, never an answer: nobody listening, a peer that
// does not speak TLS, a silent peer past the deadline, a request whose owner went away, an
// address that is not http(s). A literal IPv6 address is reached like any other.
TEST(WebClientTest, TransportFailuresAreReportedAsSuch)
{
    WebClient client;
    client.setTimeoutMs(kPatienceMs);
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    EXPECT_EQ(client.get(QUrl(refused)).error, QStringLiteral("Connection refused"));

    // A peer that answers a TLS greeting with plain text.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        while (QTcpSocket *s = plain.nextPendingConnection()) {
            s->write("HTTP/1.1 400 Bad Request\r\n\r\n");
            s->disconnectFromHost();
        }
    });
    const WebResponse tls =
        client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(plain.serverPort())));
    EXPECT_EQ(tls.status, 0);
    EXPECT_FALSE(tls.error.isEmpty());

    EXPECT_EQ(client.get(QUrl(QStringLiteral("file:///etc/passwd"))).error,
              QStringLiteral("unsupported address"));
    EXPECT_EQ(client.get(QUrl(QStringLiteral("ftp://127.0.0.1/"))).error,
              QStringLiteral("unsupported address"));

    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    standIn.hold("/silent");
    client.setTimeoutMs(300);
    EXPECT_EQ(client.get(QUrl(standIn.baseAddress() + u"silent")).error,
              QStringLiteral("timed out"));
    client.setTimeoutMs(kPatienceMs);

    auto owner = std::make_unique<QObject>();
    WebRequest request{"GET", QUrl(standIn.baseAddress() + u"silent"), {}, {}};
    request.owner = owner.get();
    std::optional<WebResponse> abandoned;
    client.sendAsync(request, [&abandoned](const WebResponse &r) { abandoned = r; });
    QTimer::singleShot(50, [&owner] { owner.reset(); });
    ASSERT_TRUE(waitUntil([&] { return abandoned.has_value(); }));
    EXPECT_EQ(abandoned->status, 0);
    EXPECT_FALSE(abandoned->error.isEmpty());

    ScriptedPeer six(QHostAddress::LocalHostIPv6);
    if (!six.isListening())
        GTEST_SKIP() << "no IPv6 loopback here";
    six.answers["/v6"] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nv6";
    const WebResponse v6 = client.get(QUrl(six.base() + u"/v6"));
    EXPECT_EQ(v6.body, "v6") << qPrintable(v6.error);
    ASSERT_EQ(six.requests.size(), 1);
    EXPECT_TRUE(six.requests.first().contains(
        QByteArray("\r\nHost: [::1]:" + QByteArray::number(six.serverPort()) + "\r\n")));
}

// A download can be cancelled: its caller hears "cancelled" once, and progress is told as the
// file grows.
TEST(WebClientTest, ADownloadReportsProgressAndIsCancelledOnce)
{
    QTemporaryDir dir;
    WebClient client;
    ChunkedFlood flood(-1);
    int calls = 0;
    std::optional<WebResponse> r;
    qint64 lastProgress = 0;
    QPointer<WebDownload> download = client.downloadToFile(
        flood.url(), dir.filePath(QStringLiteral("f")), {}, [&](const WebResponse &res) {
            ++calls;
            r = res;
        });
    QObject::connect(download, &WebDownload::progress,
                     [&lastProgress](qint64 received, qint64 total) {
                         EXPECT_EQ(total, -1);
                         lastProgress = received;
                     });
    ASSERT_TRUE(waitUntil([&] { return lastProgress >= 1024 * 1024; }));
    download->cancel();
    if (download)
        download->cancel();
    ASSERT_TRUE(waitUntil([&] { return r.has_value(); }));
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->error, WebDownload::cancelledError());
    EXPECT_EQ(r->status, 0);
}

// Every answer is held in memory, so every request has a bound: 8 MiB unless it says otherwise.
// A larger answer, announced or not, ends as a failure that says so; nothing of it is handed on.
TEST(WebClientTest, AnswersLargerThanTheRequestsBoundAreBrokenOff)
{
    SizedAnswer big;
    ASSERT_TRUE(big.standIn.start());
    constexpr qint64 kDefault = 8 * 1024 * 1024;
    struct Case {
        const char *name;
        qint64 size;
        std::optional<qint64> maxBytes; // the request's own bound
        bool withLength;
        QString error;
    };
    const Case cases[] = {
        {"at the default bound", kDefault, {}, true, {}},
        {"past the default bound",
         kDefault + 1,
         {},
         true,
         QStringLiteral("the answer is larger than 8 MiB and was not read")},
        {"past it, no length announced",
         kDefault + 1,
         {},
         false,
         QStringLiteral("the answer is larger than 8 MiB and was not read")},
        {"at a bound of its own", 1000, 1000, true, {}},
        {"past a bound of its own", 64 * 1024 + 1, 64 * 1024, true,
         QStringLiteral("the answer is larger than 64 KiB and was not read")},
        {"past it, no length", 1001, 1000, false,
         QStringLiteral("the answer is larger than 1000 bytes and was not read")},
        {"a larger bound of its own", kDefault + 1, 2 * kDefault, true, {}},
    };
    WebClient client;
    client.setTimeoutMs(kPatienceMs);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        big.body = QByteArray(c.size, 'x');
        big.withLength = c.withLength;
        WebRequest request{"GET", QUrl(big.standIn.baseAddress() + u"big"), {}, {}};
        if (c.maxBytes)
            request.maxBytes = *c.maxBytes;
        const WebResponse r = client.send(request);
        EXPECT_EQ(r.error, c.error);
        if (c.error.isEmpty()) {
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.body.size(), c.size);
        } else {
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.body.isEmpty());
        }
    }

    // A fast answer of unknown length far past the bound: the client stops taking it near the
    // bound (plus what the system's socket buffers hold, and on a busy machine what arrives
    // before the network thread hears of the bound), not after most of it has arrived.
    constexpr qint64 kBound = 1024 * 1024, kFlood = 1024 * kBound;
    ChunkedFlood flood(kFlood);
    WebRequest request{"GET", QUrl(flood.address()), {}, {}};
    request.maxBytes = kBound;
    const WebResponse r = client.send(request);
    EXPECT_EQ(r.error, QStringLiteral("the answer is larger than 1 MiB and was not read"));
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_LT(flood.sent(), kFlood / 8) << flood.sent() / kBound << " MiB taken";
}

// An answer that never ends, sent at loopback speed, is broken off at the request's bound, however
// often it comes and whether the request is a GET or a POST, or a download to a file: what the
// client took from the peer, and what the process grew by, stay within the bound and the slack
// of the system's socket buffers. It holds at any pace, also with other copies of it running.
TEST(WebClientTest, AnEndlessAnswerIsBrokenOffAtTheBoundEveryTime)
{
    constexpr qint64 MiB = 1024 * 1024, kSlack = 32 * MiB;
    constexpr int kTries = 20;
    WebClient client;
    client.setTimeoutMs(kPatienceMs);
    const auto expectWithin = [](const ChunkedFlood &flood, qint64 bound, long rssBeforeKb) {
        EXPECT_LE(flood.lastSent(), bound + kSlack) << flood.lastSent() / MiB << " MiB taken";
        const qint64 grown = qint64(ProcessMemory::statusKb("VmHWM:") - rssBeforeKb) * 1024;
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer keeps freed blocks in its quarantine and shadows every byte, so
        // there the process's memory says nothing about the bound; what the peer sent still does.
        EXPECT_LE(grown, bound + kSlack) << grown / MiB << " MiB grown";
#else
        (void)grown;
#endif
    };
    const QString tooLarge8 = WebRequest::tooLargeError(WebRequest::kDefaultMaxBytes);
    for (const QByteArray method : {QByteArray("GET"), QByteArray("POST")}) {
        ChunkedFlood flood(-1, kTries);
        for (int i = 0; i < kTries; ++i) {
            SCOPED_TRACE(QStringLiteral("%1, try %2").arg(method).arg(i).toStdString());
            const long before = ProcessMemory::statusKb("VmRSS:");
            ProcessMemory::resetPeak();
            const WebResponse r =
                client.send(WebRequest{method, flood.url(), {}, method == "POST" ? "x=1" : ""});
            EXPECT_EQ(r.error, tooLarge8);
            EXPECT_TRUE(r.body.isEmpty());
            ASSERT_TRUE(waitUntil([&] { return flood.served() == i + 1; }));
            expectWithin(flood, WebRequest::kDefaultMaxBytes, before);
        }
    }

    // A larger bound held in memory, as a fetched document's.
    {
        ChunkedFlood flood(-1, kTries);
        WebRequest request{"GET", flood.url(), {}, {}};
        request.maxBytes = 64 * MiB;
        for (int i = 0; i < kTries; ++i) {
            SCOPED_TRACE(QStringLiteral("64 MiB in memory, try %1").arg(i).toStdString());
            const long before = ProcessMemory::statusKb("VmRSS:");
            ProcessMemory::resetPeak();
            const WebResponse r = client.send(request);
            EXPECT_EQ(r.error, WebRequest::tooLargeError(request.maxBytes));
            ASSERT_TRUE(waitUntil([&] { return flood.served() == i + 1; }));
            expectWithin(flood, request.maxBytes, before);
        }
    }

    QTemporaryDir dir;
    FileDownloadOptions options;
    options.maxBytes = 64 * MiB;
    ChunkedFlood flood(-1, kTries);
    for (int i = 0; i < kTries; ++i) {
        SCOPED_TRACE(QStringLiteral("download, try %1").arg(i).toStdString());
        const long before = ProcessMemory::statusKb("VmRSS:");
        ProcessMemory::resetPeak();
        const WebResponse r =
            downloadWhole(client, flood.url(), dir.filePath(QStringLiteral("f")), options);
        EXPECT_EQ(r.error, WebRequest::tooLargeError(options.maxBytes));
        ASSERT_TRUE(waitUntil([&] { return flood.served() == i + 1; }));
        expectWithin(flood, options.maxBytes, before);
        EXPECT_LE(QFileInfo(dir.filePath(QStringLiteral("f"))).size(), options.maxBytes);
    }
}

// A file download is streamed to disk, yet an answer that never ends must not fill it.
TEST(WebClientTest, FileDownloadsPastTheirBoundAreBrokenOff)
{
    SizedAnswer answers;
    ASSERT_TRUE(answers.standIn.start());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f"));
    WebClient client;
    FileDownloadOptions options;
    options.maxBytes = 64 * 1024;
    const QString tooLarge = QStringLiteral("the answer is larger than 64 KiB and was not read");
    const struct {
        qint64 size;
        bool withLength;
        QString error;
    } cases[] = {
        {64 * 1024, true, {}},
        {64 * 1024, false, {}},
        {64 * 1024 + 1, true, tooLarge},
        {4 * 1024 * 1024, false, tooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 bytes, length %2").arg(c.size).arg(c.withLength).toStdString());
        answers.body = QByteArray(c.size, 'x');
        answers.withLength = c.withLength;
        std::optional<WebResponse> r;
        client.downloadToFile(QUrl(answers.standIn.baseAddress() + u"file"), file, options,
                              [&r](const WebResponse &res) { r = res; });
        ASSERT_TRUE(QTest::qWaitFor([&r] { return r.has_value(); }, kPatienceMs));
        EXPECT_EQ(r->error, c.error);
        EXPECT_LE(QFileInfo(file).size(), options.maxBytes);
        if (c.error.isEmpty()) {
            EXPECT_EQ(QFileInfo(file).size(), c.size);
        }
    }

    // A download within a large bound (the picture pack's) arrives whole at loopback speed, with
    // no length announced: the client must keep reading however far the disk lags behind.
    constexpr qint64 kLarge = 96 * 1024 * 1024;
    options.maxBytes = 2048LL * 1024 * 1024;
    ChunkedFlood large(kLarge);
    EXPECT_EQ(downloadWhole(client, large.url(), file, options).error, QString());
    EXPECT_EQ(QFileInfo(file).size(), kLarge);
}

TEST(WebClientTest, OnlyWebAddressesAreFetched)
{
    WebClient client;
    EXPECT_FALSE(client.get(QUrl(QStringLiteral("file:///etc/passwd"))).error.isEmpty());
}
} // namespace

// A service that takes connections and never answers holds at most six of them from one client;
// the other requests wait their turn and go as soon as one of the six ends.
TEST(WebClientTest, ASilentServiceHoldsSixConnectionsAndTheRestWait)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket *> taken;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            taken.push_back(s);
    });
    WebClient client;
    client.setTimeoutMs(kPatienceMs);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/lookup").arg(silent.serverPort()));
    std::vector<std::unique_ptr<QObject>> owners;
    int answered = 0;
    for (int i = 0; i < 8; ++i) {
        owners.push_back(std::make_unique<QObject>());
        WebRequest request{"GET", url, {}, {}};
        request.owner = owners.back().get();
        client.sendAsync(request, [&answered](const WebResponse &) { ++answered; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.size() == 6; }, kPatienceMs));
    QTest::qWait(200); // the two waiting requests stay waiting
    EXPECT_EQ(taken.size(), 6u);
    owners[0].reset(); // a newer input supersedes the oldest look-up
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.size() == 7; }, kPatienceMs));
    owners[7].reset(); // one still waiting is dropped without ever connecting
    owners[1].reset();
    QTest::qWait(200);
    EXPECT_EQ(taken.size(), 7u);
    EXPECT_EQ(answered, 3);
}
