/*
 * Covers the VersionCheck helpers, which read the portal's version from the fourth line of an
 * answer, compare versions as text for the portal and as numbers for the manifest, decide when an
 * automatic check is due, and shape the manual-check messages and the new-version dialog. It also
 * covers VersionQuery, which sends the request to a local WebStandIn and reports the result
 * through finished.
 */
#include "shell/VersionCheck.h"

#include "foundation/WebClient.h"
#include "shell/SettingsStore.h"
#include "support/Patience.h"
#include "support/WebStandIn.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
// Builds an answer with the given fourth line and a chosen line ending.
QByteArray answer(const QByteArray &fourthLine, const QByteArray &eol = "\n")
{
    return "<?xml version=\"1.0\"?>" + eol + "<response>" + eol + "<version>" + eol + fourthLine +
           eol + "</version>" + eol + "</response>";
}
} // namespace

TEST(VersionCheck, AnyFourthLineBeginningWith20IsAnAnswer)
{
    // Lines split on LF, CRLF or a lone CR; surrounding spaces and the versionId tags go, and
    // inner spaces and markup are reduced exactly as the expected strings spell out. Only a value
    // starting with 20 counts, so 1999.12, v2021.08 and the h1 line give nothing, and so does an
    // answer of fewer than four lines.
    const struct {
        QByteArray body;
        QString expect; // empty: no usable answer
    } cases[] = {
        {answer("  <versionId>2021.08</versionId>"), QStringLiteral("2021.08")},
        {answer("<versionId>2022.1</versionId>", "\r\n"), QStringLiteral("2022.1")},
        {answer("<versionId>2022.1</versionId>", "\r"), QStringLiteral("2022.1")},
        {answer("<versionId>20</versionId>"), QStringLiteral("20")},
        {answer("<versionId>2021.07<b>x</b></versionId>"), QStringLiteral("2021.07b>xb>")},
        {answer("<versionId>2021.123</versionId>"), QStringLiteral("2021.123")},
        {answer("<versionId>2021.07 beta</versionId>"), QStringLiteral("2021.07beta")},
        {answer("<versionId>1999.12</versionId>"), {}},
        {answer("<versionId>v2021.08</versionId>"), {}},
        {"<html>\n<body>\n20 errors\n2021.07\n", QStringLiteral("2021.07")}, // the fourth line
        {"<html>\n<body>\n<h1>2021.07</h1>\n", {}},
        {"2021.07", {}},
        {{}, {}},
    };
    // value_or maps no answer to an empty string, matching the empty expectations.
    for (const auto &c : cases)
        EXPECT_EQ(VersionCheck::parseAnswer(c.body).value_or(QString()), c.expect)
            << c.body.constData();
}

TEST(VersionCheck, ThePortalsAnswerIsComparedAsTextTheManifestAsNumbers)
{
    // Text order and numeric order differ: "2021.1" and "2021.7" sort after "2021.07" as text, but
    // as numbers 1 is below 7 and 7 equals 7; "2021.9" sorts after "2021.10" as text, while 9 is
    // less than 10. An offered "-1" is newer by neither rule.
    const struct {
        const char *mine, *offered;
        bool portal, manifest;
    } cases[] = {
        {"2021.07", "2021.07", false, false}, {"2021.07", "2021.08", true, true},
        {"2021.07", "2021.1", true, false}, // "0" sorts before "1"
        {"2021.07", "2021.7", true, false},   {"2021.10", "2021.9", true, false},
        {"2021.09", "2021.10", true, true},   {"2021.12", "2022.1", true, true},
        {"2021.07", "-1", false, false},
    };
    for (const auto &c : cases) {
        const QString mine = QString::fromLatin1(c.mine), offered = QString::fromLatin1(c.offered);
        EXPECT_EQ(VersionCheck::offersNewer(mine, offered), c.portal) << c.mine << " " << c.offered;
        EXPECT_EQ(VersionCheck::isNewer(mine, offered), c.manifest) << c.mine << " " << c.offered;
    }
}

TEST(VersionCheck, DueAfterTwoDaysOrWhenTheLastCheckLiesAhead)
{
    const QDate today(2026, 12, 14);
    // days(n) is the stored date n days before today, so a negative n lies after today.
    auto days = [&](int back) { return SettingsDates::fromDate(today.addDays(-back)); };
    EXPECT_TRUE(VersionCheck::isDue(today, 0)); // never checked
    EXPECT_FALSE(VersionCheck::isDue(today, days(0)));
    EXPECT_FALSE(VersionCheck::isDue(today, days(2)));
    EXPECT_TRUE(VersionCheck::isDue(today, days(3)));
    // A last check lying after today makes the check due, however far ahead it lies.
    EXPECT_TRUE(VersionCheck::isDue(today, days(-1)));
    EXPECT_TRUE(VersionCheck::isDue(today, days(-400)));
}

TEST(VersionQuery, AsksThePortalAndReportsOnceOrNotAtAllAfterAbort)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    QByteArray body = answer("<versionId>2021.08</versionId>");
    int status = 200;
    standIn.setRoute("/swd/", [&](const RecordedRequest &) {
        StandInAnswer a;
        a.status = status;
        a.body = body;
        return a;
    });
    WebClient client;
    VersionQuery query(client);
    QSignalSpy spy(&query, &VersionQuery::finished);
    // start takes the base address and the product id, and the id ends up in the request path
    // checked below.
    query.start(standIn.baseAddress(), QStringLiteral("abc-1"));
    ASSERT_TRUE(spy.wait(kPatienceMs));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), u"2021.08");
    ASSERT_EQ(standIn.requests().size(), 1);
    const RecordedRequest &r = standIn.requests().first();
    EXPECT_EQ(r.target, "/swd/abc-1/version/");
    EXPECT_EQ(r.header("User-Agent"), "orvantapro");
    EXPECT_EQ(r.header("Content-Type"), "text/xml");

    // A server error still emits finished, carrying an empty string.
    status = 500;
    query.start(standIn.baseAddress(), QStringLiteral("abc-1"));
    ASSERT_TRUE(spy.wait(kPatienceMs));
    EXPECT_EQ(spy.takeFirst().at(0).toString(), QString()); // not usable: "-1"

    // The window closes while the portal has not answered: nothing is reported afterwards.
    standIn.hold("/swd/");
    query.start(standIn.baseAddress(), QStringLiteral("abc-1"));
    EXPECT_TRUE(query.isRunning());
    // abort ends the query at once, before the held answer can arrive.
    query.abort();
    EXPECT_FALSE(query.isRunning());
    EXPECT_FALSE(spy.wait(300));
}

TEST(VersionCheck, ManualCheckMessagesAndTheDialogsTwoShapes)
{
    using VersionCheck::ManualOutcome;
    const QString latest = QStringLiteral("You are using the latest version:");
    // An empty answer counts as unavailable and yields the unable-to-check message.
    const auto offline = VersionCheck::manualOutcome({}, QStringLiteral("2021.07"), latest);
    EXPECT_EQ(offline.kind, ManualOutcome::Unavailable);
    EXPECT_EQ(offline.message, u"Sorry, unable to check for new version online.");
    EXPECT_EQ(
        VersionCheck::manualOutcome(QStringLiteral("2021.08"), QStringLiteral("2021.07"), latest)
            .kind,
        ManualOutcome::NewVersion);
    const auto same =
        VersionCheck::manualOutcome(QStringLiteral("2021.07"), QStringLiteral("2021.07"), latest);
    EXPECT_EQ(same.kind, ManualOutcome::UpToDate);
    // The up-to-date message joins the given text, a space and the version label.
    EXPECT_EQ(same.message, u"You are using the latest version: Orvanta Pro V. 2021.07");

    // The short form, 165 high with one-click update, needs a writeable folder, no dealer edition
    // and no packaged install; changing any one of these gives the 325-high form without it.
    const auto shortForm = VersionCheck::dialogSetup(QStringLiteral("2021.07"),
                                                     QStringLiteral("2021.08"), true, false, false);
    EXPECT_TRUE(shortForm.autoUpdate);
    EXPECT_EQ(shortForm.height, 165);
    EXPECT_EQ(shortForm.newText, u"Orvanta Pro V. 2021.08");
    for (const auto &[writeable, dealer, packaged] :
         {std::tuple{false, false, false}, {true, true, false}, {true, false, true}}) {
        const auto d = VersionCheck::dialogSetup(
            QStringLiteral("2021.07"), QStringLiteral("2021.08"), writeable, dealer, packaged);
        EXPECT_FALSE(d.autoUpdate);
        EXPECT_EQ(d.height, 325);
    }
}
