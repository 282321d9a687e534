#include "foundation/WebClient.h"

#include "support/Patience.h"
#include "support/WebStandIn.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <optional>

namespace {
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

// Every answer is held in memory, so every request has a bound: 8 MiB unless it says otherwise.
// A larger answer, announced or not, ends as a failure that says so; nothing of it is handed on.
TEST(WebClientTest, AnswersLargerThanTheRequestsBoundAreBrokenOff)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    QByteArray body;
    bool withLength = true;
    standIn.setRoute("/big", [&](const RecordedRequest &) {
        StandInAnswer a;
        a.body = body;
        a.withLength = withLength;
        return a;
    });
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
        body = QByteArray(c.size, 'x');
        withLength = c.withLength;
        WebRequest request{"GET", QUrl(standIn.baseAddress() + u"big"), {}, {}};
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
}

TEST(WebClientTest, OnlyWebAddressesAreFetched)
{
    WebClient client;
    EXPECT_FALSE(client.get(QUrl(QStringLiteral("file:///etc/passwd"))).error.isEmpty());
}
} // namespace
