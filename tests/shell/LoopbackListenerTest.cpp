#include "shell/LoopbackListener.h"

#include "support/IdleConnections.h"
#include "support/Patience.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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

TEST(LoopbackListener, CallbackAddressNamesTheNumericAddressPortAndA128BitToken)
{
    LoopbackListener l;
    ASSERT_TRUE(l.start());
    const QUrl url = l.callbackUrl();
    EXPECT_EQ(url.scheme(), u"http");
    EXPECT_EQ(url.host(), u"127.0.0.1");
    EXPECT_EQ(url.port(), l.port());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/[0-9a-f]{32}$")).match(url.path()).hasMatch())
        << url.path().toStdString();
    LoopbackListener other;
    ASSERT_TRUE(other.start());
    EXPECT_NE(other.callbackUrl().path(), url.path());

    // The name may lead elsewhere (see AnotherUserOnTheIpv6LoopbackGetsNothing).
    QUrl named = url;
    named.setHost(QStringLiteral("localhost"));
    EXPECT_TRUE(l.isCallback(url));
    const QString port = QString::number(l.port());
    const QStringList foreigns = {
        named.toString(),
        u"http://[::1]:" + port + url.path(),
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
    EXPECT_TRUE(LoopbackListener::isCallbackOf(url, url));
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
    const QByteArray host = "127.0.0.1:" + QByteArray::number(l.port());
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
        {"Host on another port", post(path, "127.0.0.1:1", "a=1"), 421},
        {"Host by name", post(path, "localhost:" + QByteArray::number(l.port()), "a=1"), 421},
        {"Host on IPv6", post(path, "[::1]:" + QByteArray::number(l.port()), "a=1"), 421},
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

    // The real result, in two pieces, is taken; then it is closed.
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
    EXPECT_EQ(sendRaw(port, post(path, "127.0.0.1:" + QByteArray::number(port), "a=1")), 0);
    EXPECT_EQ(got.count(), 0);
}

// A browser resolves "localhost" itself, to [::1] before 127.0.0.1. Another user of the computer
// may listen on [::1] at our port number: the address we tell the page must not lead there.
TEST(LoopbackListener, AnotherUserOnTheIpv6LoopbackGetsNothing)
{
    LoopbackListener l;
    ASSERT_TRUE(l.start());
    QTcpServer squatter;
    if (!squatter.listen(QHostAddress::LocalHostIPv6, l.port()))
        GTEST_SKIP() << "no IPv6 loopback here: " << qPrintable(squatter.errorString());
    QSignalSpy got(&l, &LoopbackListener::received);

    const QUrl url = l.callbackUrl();
    QList<QHostAddress> addresses;
    if (url.host() == u"localhost")
        addresses = {QHostAddress(QHostAddress::LocalHostIPv6),
                     QHostAddress(QHostAddress::LocalHost)};
    else
        addresses = {QHostAddress(url.host())};
    ASSERT_FALSE(addresses.first().isNull()) << qPrintable(url.host());
    QTcpSocket browser;
    browser.connectToHost(addresses.first(), quint16(url.port()));
    ASSERT_TRUE(waitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }));
    const QByteArray result = "xmlParam=%3CParameters%2F%3E";
    browser.write(post(url.path().toLatin1(), url.authority().toLatin1(), result));
    ASSERT_TRUE(waitFor([&] { return got.count() == 1 || squatter.hasPendingConnections(); }));
    EXPECT_FALSE(squatter.hasPendingConnections()) << "the result went to [::1]";
    ASSERT_EQ(got.count(), 1);
    EXPECT_EQ(got.takeFirst().at(0).toByteArray(), result);
}

// Connections that never finish their request are closed after a while, and only a few may wait
// at once; the listener still takes the result afterwards.
TEST(LoopbackListener, IdleAndSurplusConnectionsAreClosed)
{
    LoopbackListener::Options o;
    o.requestTimeoutMs = 24 * 60 * 60 * 1000; // this part waits for no clock
    LoopbackListener l(o);
    ASSERT_TRUE(l.start());
    QSignalSpy got(&l, &LoopbackListener::received);
    const QByteArray path = l.callbackUrl().path().toLatin1();
    const QByteArray host = "127.0.0.1:" + QByteArray::number(l.port());
    const QByteArray halfHead = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";

    std::vector<std::unique_ptr<QTcpSocket>> idle;
    const auto connectIdle = [&] {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QStringLiteral("127.0.0.1"), l.port());
        EXPECT_TRUE(waitFor([&] { return s->state() == QAbstractSocket::ConnectedState; }));
        s->write(halfHead);
        // Sent, not only queued here: a connection counts by what has reached the listener.
        EXPECT_TRUE(waitFor([&] { return s->bytesToWrite() == 0; }));
        return s;
    };
    for (int i = 0; i < o.maxConnections; ++i)
        idle.push_back(connectIdle());
    // One more is closed at once, without an answer.
    const auto surplus = connectIdle();
    EXPECT_TRUE(waitFor([&] { return surplus->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(surplus->readAll().isEmpty());
    for (const auto &s : idle)
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
    // The waiting ones give up: there is room again.
    idle.clear();
    // (A try that comes before the listener saw them leave is closed unanswered.)
    EXPECT_TRUE(waitFor([&] { return sendRaw(l.port(), post(path, host, "a=1")) == 200; }));
    EXPECT_EQ(got.count(), 1);

    // A listener with a short time: a half head, a silent connection and a body that stops short
    // are answered 408 and closed.
    o.requestTimeoutMs = 50;
    LoopbackListener quick(o);
    ASSERT_TRUE(quick.start());
    QSignalSpy quickGot(&quick, &LoopbackListener::received);
    const QByteArray quickPath = quick.callbackUrl().path().toLatin1();
    const QByteArray quickHost = "127.0.0.1:" + QByteArray::number(quick.port());
    const QByteArray stalled[] = {
        "POST " + quickPath + " HTTP/1.1\r\nHost: " + quickHost + "\r\n",
        {},
        post(quickPath, quickHost, "a=1").chopped(2),
    };
    for (const QByteArray &request : stalled) {
        QByteArray answer;
        EXPECT_EQ(sendRaw(quick.port(), request, &answer), 408) << request.constData();
    }
    EXPECT_EQ(sendRaw(quick.port(), post(quickPath, quickHost, "a=1")), 200);
    EXPECT_EQ(quickGot.count(), 1);
}

// Another program of the computer holds as many half-sent connections as may wait and opens a
// new one whenever one is closed: the page's result still lands. A connection that has asked for
// our address keeps its place while the others come and go, and so does one that has not sent a
// byte yet, as the page's may not on a busy machine, however often the crowd reconnects.
TEST(LoopbackListener, ResultLandsWhileAnotherProgramHoldsEveryPlace)
{
    const LoopbackListener::Options o;
    enum Page { IntoAFullHouse, HeadFirst, SilentWhileTheCrowdChurns };
    const std::pair<Page, const char *> pages[] = {
        {IntoAFullHouse, "into a full house"},
        {HeadFirst, "the page's head came before the crowd"},
        {SilentWhileTheCrowdChurns, "the page sends nothing while the crowd reconnects"},
    };
    for (const auto &[page, name] : pages) {
        SCOPED_TRACE(name);
        LoopbackListener l(o);
        ASSERT_TRUE(l.start());
        QSignalSpy got(&l, &LoopbackListener::received);
        const QByteArray request = post(l.callbackUrl().path().toLatin1(),
                                        "127.0.0.1:" + QByteArray::number(l.port()), "a=1");
        QTcpSocket socket;
        const auto connectPage = [&] {
            socket.connectToHost(QStringLiteral("127.0.0.1"), l.port());
            return waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; });
        };
        if (page == HeadFirst) {
            ASSERT_TRUE(connectPage());
            socket.write(request.chopped(3)); // all but the body
            ASSERT_TRUE(waitFor([&] { return socket.bytesToWrite() == 0; }));
            // The bytes are with the system: a turn lets the listener in, the next reads them.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
        }
        IdleConnections crowd(l.port(), o.maxConnections);
        // Let in by the system, they are taken before any connection that comes later.
        ASSERT_TRUE(crowd.waitForOpened(o.maxConnections));
        if (page == IntoAFullHouse) {
            EXPECT_EQ(sendRaw(l.port(), request), 200);
        } else {
            QByteArray rest = request.right(3);
            if (page == SilentWhileTheCrowdChurns) {
                ASSERT_TRUE(connectPage());
                rest = request;
            }
            // Every place of the crowd taken anew, twice over, while the page waits.
            ASSERT_TRUE(crowd.waitForOpened(3 * o.maxConnections)) << "the crowd was not churned";
            socket.write(rest);
            QByteArray answer;
            EXPECT_TRUE(waitFor([&] {
                answer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            }));
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 ")) << answer.left(40).constData();
        }
        ASSERT_EQ(got.count(), 1);
        EXPECT_EQ(got.takeFirst().at(0).toByteArray(), "a=1");
    }
}
