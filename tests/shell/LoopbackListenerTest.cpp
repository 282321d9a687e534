#include "shell/LoopbackListener.h"

#include "support/Patience.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

namespace {
// Sends raw bytes to the listener; the status code of its answer, or 0 when it answered nothing
// (connection refused or closed without a word).
// The listener runs on this thread, so the client waits with the event loop turning.
bool waitFor(const std::function<bool()> &done)
{
    return waitUntil(done);
}

// Sends raw bytes to the listener and reads until it hangs up; the status code of its answer, or
// 0 when it answered nothing (connection refused or closed without a word).
int sendRaw(quint16 port, const QByteArray &request, QByteArray *answer = nullptr)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!waitFor([&] {
            return s.state() != QAbstractSocket::HostLookupState &&
                   s.state() != QAbstractSocket::ConnectingState;
        }) ||
        s.state() != QAbstractSocket::ConnectedState)
        return 0;
    s.write(request);
    QByteArray got;
    waitFor([&] {
        got += s.readAll();
        return s.state() == QAbstractSocket::UnconnectedState;
    });
    got += s.readAll();
    if (answer)
        *answer = got;
    if (!got.startsWith("HTTP/1.1 "))
        return 0;
    return got.mid(9, 3).toInt();
}

QByteArray post(const QByteArray &path, const QByteArray &host, const QByteArray &body,
                const QByteArray &method = "POST")
{
    return method + ' ' + path + " HTTP/1.1\r\nHost: " + host +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
} // namespace

TEST(LoopbackListener, CallbackAddressNamesLocalhostPortAndA128BitToken)
{
    LoopbackListener l;
    ASSERT_TRUE(l.start());
    const QUrl url = l.callbackUrl();
    EXPECT_EQ(url.scheme(), u"http");
    EXPECT_EQ(url.host(), u"localhost");
    EXPECT_EQ(url.port(), l.port());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/[0-9a-f]{32}$")).match(url.path()).hasMatch())
        << url.path().toStdString();
    LoopbackListener other;
    ASSERT_TRUE(other.start());
    EXPECT_NE(other.callbackUrl().path(), url.path());

    QUrl numeric = url;
    numeric.setHost(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(l.isCallback(url));
    EXPECT_TRUE(l.isCallback(numeric));
    const QString port = QString::number(l.port());
    const QStringList foreigns = {
        url.toString() + u"x",
        url.toString() + u"?a=1",
        u"https://localhost:" + port + url.path(),
        u"http://localhost.example.com:" + port + url.path(),
        u"http://localhost:" + port + u'/',
        other.callbackUrl().toString(),
    };
    for (const QString &foreign : foreigns)
        EXPECT_FALSE(l.isCallback(QUrl(foreign))) << foreign.toStdString();
    // The browser helper holds only the address and must judge alike.
    EXPECT_TRUE(LoopbackListener::isCallbackOf(url, numeric));
    for (const QString &foreign : foreigns)
        EXPECT_FALSE(LoopbackListener::isCallbackOf(url, QUrl(foreign))) << foreign.toStdString();
    EXPECT_FALSE(LoopbackListener::isCallbackOf(QUrl(), QUrl(QStringLiteral("http://localhost/"))))
        << "no rules, no result address";
}

TEST(LoopbackListener, RefusesWhatIsNotTheOneResultAndStaysOpenForIt)
{
    LoopbackListener::Options o;
    o.maxBody = 64;
    LoopbackListener l(o);
    ASSERT_TRUE(l.start());
    QSignalSpy got(&l, &LoopbackListener::received);
    const QByteArray path = l.callbackUrl().path().toLatin1();
    const QByteArray host = "localhost:" + QByteArray::number(l.port());
    struct Case {
        const char *name;
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {"wrong path", post("/0123456789abcdef0123456789abcdef", host, "a=1"), 404},
        {"token as a prefix", post(path + "/x", host, "a=1"), 404},
        {"no Host", "POST " + path + " HTTP/1.1\r\nContent-Length: 1\r\n\r\na", 421},
        {"foreign Host", post(path, "attacker.example:" + QByteArray::number(l.port()), "a=1"),
         421},
        {"Host on another port", post(path, "localhost:1", "a=1"), 421},
        {"GET", post(path, host, {}, "GET"), 405},
        {"too large", post(path, host, QByteArray(65, 'x')), 413},
        {"no length", "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\na=1", 411},
        {"chunked",
         "POST " + path + " HTTP/1.1\r\nHost: " + host +
             "\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n\r\n",
         411},
        {"not HTTP", "hello\r\n\r\n", 400},
        {"endless head", "POST " + path + " HTTP/1.1\r\nX: " + QByteArray(20000, 'a'), 431},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sendRaw(l.port(), c.request), c.status) << c.name;
    EXPECT_EQ(got.count(), 0);
    EXPECT_TRUE(l.isListening());

    // The real result, in two pieces, with the numeric host form, is taken; then it is closed.
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), l.port());
    ASSERT_TRUE(waitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }));
    const QByteArray full = post(path, "127.0.0.1:" + QByteArray::number(l.port()), "xmlParam=%3C");
    s.write(full.left(full.size() - 4));
    QTest::qWait(50);
    EXPECT_EQ(got.count(), 0);
    s.write(full.right(4));
    ASSERT_TRUE(got.wait(kPatienceMs));
    EXPECT_EQ(got.takeFirst().at(0).toByteArray(), "xmlParam=%3C");
    QByteArray page;
    waitFor([&] {
        page += s.readAll();
        return s.state() == QAbstractSocket::UnconnectedState;
    });
    page += s.readAll();
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK\r\n")) << page.toStdString();
    EXPECT_TRUE(page.contains("received the result"));
    EXPECT_FALSE(l.isListening());

    // A second result finds nobody listening.
    EXPECT_EQ(sendRaw(l.port(), post(path, host, "xmlParam=2")), 0);
    EXPECT_EQ(got.count(), 0);
}

TEST(LoopbackListener, ClosesWhenNothingArrivesInTime)
{
    LoopbackListener::Options o;
    o.timeoutMs = 20;
    LoopbackListener l(o);
    ASSERT_TRUE(l.start());
    const quint16 port = l.port();
    const QByteArray path = l.callbackUrl().path().toLatin1();
    QSignalSpy timedOut(&l, &LoopbackListener::timedOut);
    QSignalSpy got(&l, &LoopbackListener::received);
    ASSERT_TRUE(timedOut.wait(kPatienceMs));
    EXPECT_FALSE(l.isListening());
    EXPECT_EQ(sendRaw(port, post(path, "localhost:" + QByteArray::number(port), "a=1")), 0);
    EXPECT_EQ(got.count(), 0);
}
