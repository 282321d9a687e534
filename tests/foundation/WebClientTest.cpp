#include "foundation/WebClient.h"

#include "support/WebStandIn.h"

#include <QTimer>

#include <gtest/gtest.h>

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

TEST(WebClientTest, OnlyWebAddressesAreFetched)
{
    WebClient client;
    EXPECT_FALSE(client.get(QUrl(QStringLiteral("file:///etc/passwd"))).error.isEmpty());
}
} // namespace
