#include "partslist/ListRuns.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/ProductLookup.h"
#include "foundation/WebClient.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/WebStandIn.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <numeric>

namespace {

using namespace PartsListColumn;

std::vector<PartsListRow> numberedRows(int n)
{
    std::vector<PartsListRow> rows;
    for (int i = 0; i < n; ++i) {
        PartsListRow r;
        r[Quantity] = QStringLiteral("1");
        r[PartNo] = QString::number(1000001 + i);
        r[Type] = QStringLiteral("T");
        rows.push_back(r);
    }
    return rows;
}

// Waits for the run's end (answers come from the stand-in on this thread).
bool waitFinished(QSignalSpy &finished, int ms = 20000)
{
    // The count is checked first because the signal may already have been emitted before the wait
    // starts, and wait() only reports an emission that happens during the wait.
    return finished.count() > 0 || finished.wait(ms);
}

struct DeliveryRun : ::testing::Test {
    WebStandIn standIn{WebStandIn::Data::sample()};
    WebClient client;
    std::unique_ptr<CatalogueService> service;
    PartsListModel model;
    ListRuns runs;

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(standIn.start());
        CatalogueServiceConfig config;
        config.Protocol = standIn.baseAddress();
        config.deliveryGuestAccount = QStringLiteral("GuestENGB");
        config.LangxQarto = QStringLiteral("engb");
        service = std::make_unique<CatalogueService>(client, config);
        // The model gets 100 rows, and the loop below gives each of their part numbers a timestamp
        // 86400 seconds after the previous one.
        model.appendRows(numberedRows(100));
        // Every part number is dated: 2021-07-22 plus the row's number of days.
        for (int i = 0; i < 100; ++i)
            standIn.data().deliveryDates.insert(QString::number(1000001 + i),
                                                1626912000 + qint64(i) * 86400);
    }

    // Gives the expected DelTime text for row i in the locale's short date format, one day later
    // per row, just as the stored timestamps advance.
    QString dateOf(int i) const
    {
        return QLocale().toString(QDate(2021, 7, 23).addDays(i), QLocale::ShortFormat);
    }
};

TEST_F(DeliveryRun, FillsEveryRowOfAHundredAgainstTheService)
{
    QSignalSpy progress(&runs, &ListRuns::progress);
    QSignalSpy finished(&runs, &ListRuns::finished);
    // While row k (from 1) is asked, the counter names it.
    QList<int> shownWhileAsked;
    standIn.setObserver(
        [&](const RecordedRequest &) { shownWhileAsked.append(progress.last().at(0).toInt()); });
    // A stale DelTime in row 0 shows that starting a run empties the column before any answer
    // comes.
    model.replaceRows([&] {
        auto rows = model.rows();
        rows[0][DelTime] = QStringLiteral("stale");
        return rows;
    }());
    ASSERT_TRUE(runs.startDeliveryDates(
        model, catalogueDeliveryDates(*service, QStringLiteral("On request")), false));
    EXPECT_TRUE(model.rows()[0][DelTime].isEmpty()); // emptied at the start
    // A second start while a run is active is refused.
    EXPECT_FALSE(runs.startDeliveryDates(model, catalogueDeliveryDates(*service, {}), false));
    ASSERT_TRUE(waitFinished(finished));
    EXPECT_FALSE(finished.first().at(0).toBool());
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(model.rows()[std::size_t(i)][DelTime], dateOf(i)) << i;
    // Progress arguments are (done, total): the first emission is (0, 100) and the last is (100,
    // 100).
    EXPECT_EQ(progress.first(), (QList<QVariant>{0, 100}));
    EXPECT_EQ(progress.last(), (QList<QVariant>{100, 100}));
    QList<int> rowNumbers(100);
    std::iota(rowNumbers.begin(), rowNumbers.end(), 1);
    // The counter named row k while row k was asked, from 1 through 100.
    EXPECT_EQ(shownWhileAsked, rowNumbers);
    EXPECT_EQ(standIn.requests().size(), 100);
    // The sixth request carries the sixth row's part number, so the rows are asked in list order,
    // one part per request.
    EXPECT_EQ(standIn.requests()[5].query(QStringLiteral("PartNoList")), QStringLiteral("1000006"));
    EXPECT_FALSE(runs.isRunning());
}

// A cancel while the 50th row is asked ends the run at once, and no later row is asked; the 50th
// row still gets the date that was on its way.
TEST_F(DeliveryRun, CancelHalfwayFillsTheRowAskedAndLeavesTheRest)
{
    QSignalSpy finished(&runs, &ListRuns::finished);
    // Cancels from inside the observer when the 50th request arrives, which is while the row at
    // index 49 is being asked.
    standIn.setObserver([&](const RecordedRequest &) {
        if (standIn.requests().size() == 50)
            runs.cancel();
    });
    ASSERT_TRUE(runs.startDeliveryDates(model, catalogueDeliveryDates(*service, {}), false));
    ASSERT_TRUE(waitFinished(finished));
    // A true first argument means the run ended by cancel.
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_FALSE(runs.isRunning());
    // The finished signal can come before the answer already under way is written, so the test
    // waits for row 49's cell.
    ASSERT_TRUE(waitUntil([&] { return !model.rows()[49][DelTime].isEmpty(); }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(model.rows()[std::size_t(i)][DelTime], i < 50 ? dateOf(i) : QString()) << i;
    EXPECT_EQ(standIn.requests().size(), 50);
    // The next run may start at once.
    EXPECT_TRUE(runs.startDeliveryDates(model, catalogueDeliveryDates(*service, {}), false));
    runs.cancel();
}

TEST(ListRuns, AnswersFollowTheirRowsThroughEditsAndDeletions)
{
    PartsListModel model;
    model.appendRows(numberedRows(6));
    ListRuns runs;
    QSignalSpy finished(&runs, &ListRuns::finished);
    std::vector<DeliveryDateQuery> asked;
    std::function<void(const QString &)> pending;
    // The source records each query and parks its answer in pending, so the test decides when each
    // answer arrives. The answer text names the query's part number, so a date written into the
    // wrong row would show up.
    DeliveryDateSource source = [&](const DeliveryDateQuery &q, auto done) {
        asked.push_back(q);
        pending = [done, partNo = q.partNo](const QString &) { done(u"date of " + partNo); };
    };
    ASSERT_TRUE(runs.startDeliveryDates(model, source, false));
    // The first question is asked after start returns, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return !asked.empty(); }));
    ASSERT_EQ(asked.size(), 1u);
    // While the first answer is out: the list is reversed and the third row deleted.
    auto rows = model.rows();
    // After reversing, the order is 1000006 down to 1000001, so index 3 of the reversed list is
    // part 1000003.
    std::reverse(rows.begin(), rows.end());
    rows.erase(rows.begin() + 3); // 1000003
    model.replaceRows(rows);
    // Each pass answers the pending question, then waits for the next question or the end of the
    // run.
    while (runs.isRunning()) {
        ASSERT_TRUE(pending);
        auto answer = std::move(pending);
        // Pending is cleared before the answer is called, so that if answering triggers the next
        // question at once, that new callback is not wiped out.
        pending = nullptr;
        answer({});
        // The next question, or the end of the run.
        ASSERT_TRUE(waitUntil([&] { return bool(pending) || !runs.isRunning(); }));
    }
    // Six rows minus the deleted one give five questions.
    ASSERT_EQ(asked.size(), 5u); // the deleted row was not asked
    for (const PartsListRow &r : model.rows())
        EXPECT_EQ(r[DelTime], u"date of " + r[PartNo]);
    EXPECT_FALSE(finished.first().at(0).toBool());
    // The first eleven rows may ask the order system; later ones only for the date.
    EXPECT_FALSE(asked.front().forceDateOnly);
}

TEST(ListRuns, LaterRowsAskForTheDateOnlyUnlessACountryIsShown)
{
    // The same 13-row run is done once without and once with a country shown.
    for (bool country : {false, true}) {
        PartsListModel model;
        model.appendRows(numberedRows(13));
        ListRuns runs;
        QSignalSpy finished(&runs, &ListRuns::finished);
        std::vector<bool> dateOnly;
        ASSERT_TRUE(runs.startDeliveryDates(
            model,
            [&](const DeliveryDateQuery &q, auto done) {
                dateOnly.push_back(q.forceDateOnly);
                // Answering synchronously lets the whole run finish without the test stepping it.
                done(QStringLiteral("x"));
            },
            country));
        ASSERT_TRUE(waitFinished(finished));
        ASSERT_EQ(dateOnly.size(), 13u);
        // Index 10 is the eleventh row, which may still ask the order system. Index 11 is the
        // twelfth row, which asks for the date only when no country is shown.
        EXPECT_FALSE(dateOnly[10]);
        EXPECT_EQ(dateOnly[11], !country);
    }
}

TEST(DeliveryDateAnswer, DateMarkerAndOnRequest)
{
    const QString onRequest = QStringLiteral("On request");
    // The deliv_DATE value is a string of milliseconds, rendered in the locale's short date
    // format.
    EXPECT_EQ(deliveryDateText("{\"deliv_DATE\":\"1626912000000\"}", onRequest),
              QLocale().toString(QDate(2021, 7, 23), QLocale::ShortFormat));
    // A body without deliv_DATE, a value with a non-digit, and the value "12" all give the
    // on-request text.
    EXPECT_EQ(deliveryDateText("{\"result\":\"none\"}", onRequest), onRequest);
    EXPECT_EQ(deliveryDateText("{\"deliv_DATE\":\"16269x2000\"}", onRequest), onRequest);
    EXPECT_EQ(deliveryDateText("{\"deliv_DATE\":\"12\"}", onRequest), onRequest);
}

// Returns product data for any part number, deriving the picture, signal and symbol ids by
// prefixing P, S and Y. For example, 1000001 gets symbol id Y1000001, which the symbol request
// path checked later contains.
class DownloadLookup : public ProductLookup {
public:
    std::optional<TListData> GetDataForPartNo(const QString &partNo) const override
    {
        TListData t;
        t.PARTNO_ = partNo;
        t.PIC_ = u"P" + partNo;
        t.SIG_ = u"S" + partNo;
        t.SYM_ = u"Y" + partNo;
        return t;
    }
};

struct MassDownload : ::testing::Test {
    WebStandIn standIn{WebStandIn::Data::sample()};
    WebClient client;
    DownloadLookup lookup;
    QTemporaryDir folder;
    DownloadEnvironment env;
    PartsListModel model;
    ListRuns runs;

    void SetUp() override
    {
        ASSERT_TRUE(standIn.start());
        ASSERT_TRUE(folder.isValid());
        env.lang.Protocol = standIn.baseAddress();
        env.lang.LangPortal = QStringLiteral("en-gb_gb");
        env.lang.LangxQarto = QStringLiteral("engb");
        env.lookup = &lookup;
        env.web = &client;
        // With a zero pause, the run does not wait between downloads.
        env.pauseMs = 0;
        // One route serves every path. Configured sheets get a small PDF. Part sheets vary by
        // part: 1000002 gets HTML that is no PDF, 1000003 gets a PDF of over 5000 bytes, and the
        // rest get a small PDF. Paths containing /data/ get a 4x4 PNG, and anything else gets 404.
        standIn.setRoute("/", [](const RecordedRequest &r) {
            StandInAnswer a;
            a.contentType = "application/octet-stream";
            const QByteArray target = r.target;
            if (target.contains("npc-datasheet")) {
                a.body = QByteArray("%PDF-1.4 configured");
            } else if (target.contains("Qarto3WebDataSheet")) {
                a.body = target.contains("1000002")   ? QByteArray("<html>not a pdf</html>")
                         : target.contains("1000003") ? "%PDF-1.4 " + QByteArray(5000, 'x')
                                                      : QByteArray("%PDF-1.4 sheet");
            } else if (target.contains("/data/")) {
                a.body = PackFixtures::pngBytes(4, 4);
            } else {
                a.status = 404;
            }
            return a;
        });
    }

    // Sorted names of the plain files in the download folder.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(MassDownload, DataSheetsAndPicturesWithCleanNamesChecksAndBounds)
{
    std::vector<PartsListRow> rows = numberedRows(3);
    // Row 0's customer number and ID1 go into its sheet's file name, with the slash in ID1
    // dropped.
    rows[0][CustPartNo] = QStringLiteral("K1");
    rows[0][ID1] = QStringLiteral("ABC/1");
    PartsListRow hostile;
    // A part number with a parent-folder step checks that every name stays inside the target
    // folder.
    hostile[PartNo] = QStringLiteral("../x");
    rows.push_back(hostile);
    model.appendRows(rows);
    env.maxBytes = 2000; // the sheet of 1000003 is larger

    QSignalSpy finished(&runs, &ListRuns::finished);
    // Tag 1 is widened with photos and symbols, so each row yields one sheet, one picture and one
    // symbol.
    DownloadKinds kinds = DownloadKinds::fromTag(1);
    kinds.photo = kinds.symbol = true;
    ASSERT_TRUE(runs.startDownload(model, kinds, folder.path(), env));
    ASSERT_TRUE(waitFinished(finished));
    // An empty error text: rejected sheets do not end the run with an error.
    EXPECT_EQ(finished.first().at(1).toString(), QString());
    // Only two PDFs are written, because 1000002's HTML and 1000003's oversized sheet are dropped.
    // Every row gets a .jpg and a _SYM.png, and the "../x" row is saved as plain x.
    EXPECT_EQ(
        files(),
        (QStringList{QStringLiteral("1000001.jpg"), QStringLiteral("1000001_SYM.png"),
                     QStringLiteral("1000002.jpg"), QStringLiteral("1000002_SYM.png"),
                     QStringLiteral("1000003.jpg"), QStringLiteral("1000003_SYM.png"),
                     QStringLiteral("K1 1000001 ABC1 ENGB.pdf"), QStringLiteral("x  ENGB.pdf"),
                     QStringLiteral("x.jpg"), QStringLiteral("x_SYM.png")}));
    // Nothing escapes into the parent of the target folder.
    QDir up(folder.path());
    up.cdUp();
    EXPECT_FALSE(QFile::exists(up.filePath(QStringLiteral("x.jpg"))));
    QFile sheet(folder.filePath(QStringLiteral("K1 1000001 ABC1 ENGB.pdf")));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    EXPECT_EQ(sheet.readAll(), QByteArray("%PDF-1.4 sheet"));
    // Pictures ask the catalogue's picture folders by the product's ids.
    bool askedSymbol = false;
    for (const RecordedRequest &r : standIn.requests())
        askedSymbol |= r.target == "/cat/xqarto/data/SY1/Y1000001.png";
    EXPECT_TRUE(askedSymbol);
}

// A variant whose configuration the service confirmed downloads its configuration's own sheet;
// every other row its part's sheet.
TEST_F(MassDownload, ConfirmedConfigurationsTakeTheirOwnDataSheet)
{
    std::vector<PartsListRow> rows = numberedRows(2);
    // Both rows carry ID1 CFG, but only 1000001 is confirmed with CFG, so 1000002 falls back to
    // its part sheet.
    rows[0][ID1] = QStringLiteral("CFG");
    rows[1][ID1] = QStringLiteral("CFG");
    model.appendRows(rows);
    env.lang.LangZep = QStringLiteral("en_gb");
    env.confirmed.add(QStringLiteral("1000001"), QStringLiteral("CFG"));
    QSignalSpy finished(&runs, &ListRuns::finished);
    ASSERT_TRUE(runs.startDownload(model, DownloadKinds::fromTag(1), folder.path(), env));
    ASSERT_TRUE(waitFinished(finished));
    QFile configured(folder.filePath(QStringLiteral("1000001 CFG ENGB.pdf")));
    ASSERT_TRUE(configured.open(QIODevice::ReadOnly)) << files().join(u' ').toStdString();
    EXPECT_EQ(configured.readAll(), QByteArray("%PDF-1.4 configured"));
    QStringList asked;
    for (const RecordedRequest &r : standIn.requests())
        asked << QString::fromLatin1(r.target);
    // Each sheet kind is requested exactly once.
    EXPECT_TRUE(asked.filter(u"npc-datasheet-ui/datasheet.do?product=CFG").size() == 1)
        << asked.join(u' ').toStdString();
    EXPECT_TRUE(asked.filter(u"Qarto3WebDataSheet.asp?part=1000002").size() == 1)
        << asked.join(u' ').toStdString();
}

TEST_F(MassDownload, CancelStopsAtOnceAndAnUnwritableFolderEndsTheRun)
{
    model.appendRows(numberedRows(20));
    QSignalSpy finished(&runs, &ListRuns::finished);
    // Cancels when the third request arrives.
    standIn.setObserver([&](const RecordedRequest &) {
        if (standIn.requests().size() == 3)
            runs.cancel();
    });
    ASSERT_TRUE(runs.startDownload(model, DownloadKinds::fromTag(4), folder.path(), env));
    ASSERT_TRUE(waitFinished(finished));
    EXPECT_TRUE(finished.first().at(0).toBool());
    // Two answered requests wrote two files. The third answer came after the cancel and wrote
    // nothing.
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(standIn.requests().size(), 3);

    standIn.setObserver({});
    finished.clear();
    // A folder where the first picture should go: its file cannot be written.
    const QString locked = folder.filePath(QStringLiteral("second"));
    // A directory with the first picture's file name makes that file impossible to write.
    ASSERT_TRUE(QDir().mkpath(locked + u"/1000001.jpg"));
    ASSERT_TRUE(runs.startDownload(model, DownloadKinds::fromTag(4), locked, env));
    ASSERT_TRUE(waitFinished(finished));
    // Not cancelled: the run ended with an error text naming the file that could not be written.
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_TRUE(finished.first().at(1).toString().contains(u"1000001.jpg"));
    // The second run's one request came after the answer the cancelled run was waiting for: that
    // answer wrote nothing, and the cancelled run asked nothing more.
    EXPECT_EQ(files().size(), 2);
    ASSERT_EQ(standIn.requests().size(), 4);
    // The second run's request repeats the first run's first target, so it started over at the
    // first row.
    EXPECT_EQ(standIn.requests()[3].target, standIn.requests()[0].target);
}

TEST(CompareLinks, SelectionGivesTheLinks)
{
    LanguageState lang;
    lang.Protocol = QStringLiteral("https://www.kavro.com/");
    lang.LangZep = QStringLiteral("gb/en");
    lang.LangReDir = QStringLiteral("engb");
    lang.LangPortal = QStringLiteral("en-gb_gb");
    std::vector<PartsListRow> rows = numberedRows(3);
    // Rows whose part number is not a number are left out of the compare links and of the CAD
    // pair.
    rows[1][PartNo] = QStringLiteral("AB12"); // not a number: left out
    rows[0][ID1] = QStringLiteral("T 1");
    rows[0][ID2] = QStringLiteral("a&b");
    rows[2][ID1] = QStringLiteral("O1");

    // IS_ZEP chooses between the article-comparison link and the share link form.
    lang.IS_ZEP = true;
    EXPECT_EQ(CompareLinks::productCompareLink(lang, rows),
              QStringLiteral("https://www.kavro.com/gb/en/article-comparison/?articles=1000001,"
                             "1000003&CallerID=Orvanta"));
    lang.IS_ZEP = false;
    EXPECT_EQ(CompareLinks::GetSelectedPartNumbers(rows, false), QStringLiteral("1000001;1000003"));
    EXPECT_EQ(CompareLinks::productCompareShareLink(lang, rows),
              QStringLiteral("https://www.kavro.com/cat/xqarto/Qarto3WebPartCompare.asp?lang=engb&"
                             "parts=1000001;1000003&CallerID=Orvanta"));
    // With the type cleared on both numeric rows, no row is left for the compare link, so it comes
    // back empty.
    rows[0][Type].clear();
    rows[2][Type].clear();
    EXPECT_TRUE(CompareLinks::productCompareLink(lang, rows).isEmpty());

    const auto spc = CompareLinks::spcCompare(lang, rows);
    // Spaces and ampersands in the ids are percent-encoded in the search text.
    EXPECT_EQ(spc.link, QStringLiteral("https://www.kavro.com/spc/en-gb_gb/SparePartsCatalogue/"
                                       "?search=T%201|a%26b|O1|&CallerID=Orvanta"));
    // The CAD pair is made of the two numeric part numbers. With only rows 0 and 1 there is a
    // single numeric part, so no pair is returned.
    const auto cad = CompareLinks::cadCompareParts(rows);
    ASSERT_TRUE(cad);
    EXPECT_EQ(cad->first, QStringLiteral("1000001"));
    EXPECT_EQ(cad->second, QStringLiteral("1000003"));
    EXPECT_FALSE(CompareLinks::cadCompareParts({rows[0], rows[1]}));
}

} // namespace
