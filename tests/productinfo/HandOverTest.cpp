/*
 * Tests how product data is handed to office programs, and how top features are fetched in limited
 * batches. OfficeHandOver runs through a Launcher whose starter is an OpenRecorder. Every address
 * the code would open is therefore only recorded and can be inspected: local page files for
 * Target::Word and mailto addresses for Target::Outlook. FeatureRequests is driven by
 * FakeFeatures, which holds each request until the test answers it. This lets the test count
 * exactly how many requests are open at once, and how many progress and finished signals arrive.
 * The hand-over tests delete the temporary pages they wrote before they end.
 */
#include "foundation/FileUtils.h"
#include "productinfo/FeatureRequests.h"
#include "productinfo/OfficeHandOver.h"
#include "support/OpenRecorder.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

// A fixed heading shared by the subject checks: description, type code and part number.
ProductHeading heading()
{
    ProductHeading h;
    h.description = QStringLiteral("Solenoid valve");
    h.typeCode = QStringLiteral("VUVG-L14");
    h.partNo = QStringLiteral("8047463");
    return h;
}

} // namespace

TEST(OfficeHandOver, MailSubject)
{
    OfficeHandOver::SubjectInput in;
    in.heading = heading();
    in.withDetails = true;
    // With details, the subject is the three heading fields joined by blanks, with a blank at the
    // end.
    EXPECT_EQ(OfficeHandOver::mailSubject(in), u"Solenoid valve VUVG-L14 8047463 ");
    in.subject = QStringLiteral("Offer");
    // A subject text goes in front, followed by a colon and a blank.
    EXPECT_EQ(OfficeHandOver::mailSubject(in), u"Offer: Solenoid valve VUVG-L14 8047463 ");
    in.ticketSystemCopy = true;
    in.addInfoCaptions = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                          QStringLiteral("A4")};
    in.addInfoOnClipboard = {true, true, false, true};
    // For a ticket-system copy, the captions of the extra-info fields marked as on the clipboard
    // follow the heading; A3 is marked off and does not appear.
    EXPECT_EQ(OfficeHandOver::mailSubject(in), u"Offer: Solenoid valve VUVG-L14 8047463 A1 A2A4");
    in.withDetails = false;
    in.subject = QStringLiteral("two\r\nlines");
    // Without details only the subject is left, and the CR and the LF each become a blank, giving
    // two blanks.
    EXPECT_EQ(OfficeHandOver::mailSubject(in), u"two  lines");
}

TEST(OfficeHandOver, WordDocumentAndMail)
{
    auto starter = std::make_shared<OpenRecorder>();
    // The recorder replaces the process starter, so opening records the address and starts
    // nothing.
    Launcher launcher(starter, BrowserLocator({QStringLiteral("/nonexistent")}));

    // Word: a private page of its own for every hand-over.
    const QString fragment = QStringLiteral("<table><tr><td>8047463</td></tr></table>");
    // handOver writes the fragment into a new HTML page in the temp folder and opens that file;
    // the caption becomes the page title, HTML-escaped, so <b> shows as &lt;b&gt;.
    auto r = OfficeHandOver::handOver(launcher, OfficeHandOver::Target::Word, QStringLiteral("<b>"),
                                      fragment, {}, OfficeHandOver::Body::Table);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(starter->opened.size(), 1u);
    const QString path = starter->opened[0].toLocalFile();
    EXPECT_TRUE(path.startsWith(FileUtils::GetTempDir()));
    EXPECT_TRUE(path.endsWith(u".html"));
    // The page must be readable and writable by its owner only, mode 0600.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray page = f.readAll();
    EXPECT_TRUE(page.contains(fragment.toUtf8()));
    EXPECT_TRUE(page.contains("<title>&lt;b&gt;</title>"));
    // A second hand-over writes and opens a file of its own instead of reusing the first.
    r = OfficeHandOver::handOver(launcher, OfficeHandOver::Target::Word, {}, fragment, {},
                                 OfficeHandOver::Body::Table);
    ASSERT_EQ(starter->opened.size(), 2u);
    EXPECT_NE(starter->opened[1], starter->opened[0]);

    // Outlook: subject and body cannot add fields of their own.
    r = OfficeHandOver::handOver(
        launcher, OfficeHandOver::Target::Outlook, QStringLiteral("A&cc=x@y.z"), fragment,
        QStringLiteral("line 1\nline 2&bcc=evil@x"), OfficeHandOver::Body::Text);
    ASSERT_TRUE(r.ok);
    const QUrl mail = starter->opened.back();
    EXPECT_EQ(mail.scheme(), u"mailto");
    EXPECT_TRUE(mail.path().isEmpty());
    const QUrlQuery q(mail);
    EXPECT_EQ(q.queryItems().size(), 2);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), u"A&cc=x@y.z");
    // Line feeds in the body are sent as CR LF.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              u"line 1\r\nline 2&bcc=evil@x");
    // Long bodies are cut.
    const QUrl longMail = Launcher::mailAddress({}, QString(20000, u'x'));
    EXPECT_EQ(QUrlQuery(longMail).queryItemValue(QStringLiteral("body")).size(),
              Launcher::MaxMailBody);

    // A mail cut short says so in words fitting what was cut: the rows of a table (its heading
    // is no row), or the beginning of a running text.
    QString table = QStringLiteral("Part number\tType\n");
    for (int i = 0; i < 400; ++i)
        table += QStringLiteral("%1\t%2\n").arg(1000000 + i).arg(QString(40, u'T'));
    // mailBody reports in keptLines how many lines fit; the expected notices are built from that
    // count.
    const OfficeHandOver::MailBody kept = OfficeHandOver::mailBody(table);
    // For Table the heading is not counted, giving keptLines - 1 of 400 rows; for
    // TableWithoutHeading it gives keptLines of 401.
    const struct {
        OfficeHandOver::Body body;
        QString notice;
    } cut[] = {
        {OfficeHandOver::Body::Table,
         QStringLiteral("The mail holds only the first %1 of 400 rows: a mail program takes no "
                        "longer text this way. The whole table is on the clipboard; paste it "
                        "into the mail.")
             .arg(kept.keptLines - 1)},
        // A table copied without its heading: every line is a row.
        {OfficeHandOver::Body::TableWithoutHeading,
         QStringLiteral("The mail holds only the first %1 of 401 rows: a mail program takes no "
                        "longer text this way. The whole table is on the clipboard; paste it "
                        "into the mail.")
             .arg(kept.keptLines)},
        {OfficeHandOver::Body::Text,
         QStringLiteral("The mail holds only the beginning of the text: a mail program takes no "
                        "longer text this way. The whole text is on the clipboard; paste it into "
                        "the mail.")},
    };
    for (const auto &c : cut) {
        r = OfficeHandOver::handOver(launcher, OfficeHandOver::Target::Outlook, {}, {}, table,
                                     c.body);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.notice, c.notice);
    }

    // Removes the page files this test made; mailto addresses are skipped.
    for (const QUrl &u : starter->opened)
        if (u.isLocalFile())
            QFile::remove(u.toLocalFile());
}

TEST(OfficeHandOver, OldHandOverFilesGoAtStart)
{
    // Two pages are written, the first is backdated by two days, and files older than one day are
    // removed: only the backdated one must go.
    const QString oldFile = OfficeHandOver::writeWordDocument(QStringLiteral("old"), {});
    const QString newFile = OfficeHandOver::writeWordDocument(QStringLiteral("new"), {});
    ASSERT_FALSE(oldFile.isEmpty());
    QFile f(oldFile);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    f.close();
    // RemoveOldTempFiles returns how many files it removed; the check is "at least one" because
    // the folder is shared.
    EXPECT_GE(FileUtils::RemoveOldTempFiles(QDateTime::currentDateTime().addDays(-1)), 1);
    EXPECT_FALSE(QFileInfo::exists(oldFile));
    EXPECT_TRUE(QFileInfo::exists(newFile));
    QFile::remove(newFile);
}

namespace {
// Answers when told to, and counts what was asked.
class FakeFeatures : public TopFeatureSource {
public:
    // When set, each request is answered inside requestTopFeatures before it returns.
    bool immediate = false;
    // Unanswered requests in arrival order, each with its callback.
    std::vector<std::pair<QString, std::function<void(const FeatureList &)>>> pending;
    QStringList asked;
    // The largest number of requests pending at the same time.
    int maxOpen = 0;
    void requestTopFeatures(const QString &partNo,
                            std::function<void(const FeatureList &)> done) override
    {
        asked << partNo;
        if (immediate) {
            // The answer is one Width feature whose value is the part number, so each answer can
            // be matched to its part.
            done({{QStringLiteral("Width"), partNo}});
            return;
        }
        pending.emplace_back(partNo, std::move(done));
        maxOpen = std::max(maxOpen, int(pending.size()));
    }
    // Answers the oldest request. The entry is copied out and erased before its callback runs,
    // because the callback may add new requests to pending.
    void answerFirst()
    {
        auto [partNo, done] = pending.front();
        pending.erase(pending.begin());
        done({{QStringLiteral("Width"), partNo}});
    }
};
} // namespace

// 100 part numbers with 40 distinct values, at most 4 asked at once.
TEST(FeatureRequests, EachPartOnceAFewAtATimeWithProgress)
{
    FakeFeatures source;
    QStringList parts;
    for (int i = 0; i < 100; ++i)
        parts << QString::number(1000 + i % 40); // 40 distinct part numbers
    FeatureRequests run(source, parts, 4);
    QSignalSpy progress(&run, &FeatureRequests::progress);
    QSignalSpy finished(&run, &FeatureRequests::finished);
    run.start();
    // Each answer frees a slot, so the run asks for the next part until none is left.
    while (!source.pending.empty())
        source.answerFirst();
    EXPECT_EQ(source.asked.size(), 40);
    EXPECT_EQ(source.maxOpen, 4);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_EQ(progress.count(), 41); // 0 of 40, then each answer
    // Part 1039, which is 1000 + 39, received the answer carrying its own number.
    EXPECT_EQ(run.features(QStringLiteral("1039")).value(0).second, u"1039");

    // Sources that answer at once work the same way.
    FakeFeatures quick;
    quick.immediate = true;
    FeatureRequests fast(quick, parts, 4);
    QSignalSpy fastDone(&fast, &FeatureRequests::finished);
    // With immediate answers, the whole run finishes inside start.
    fast.start();
    EXPECT_EQ(fastDone.count(), 1);
    EXPECT_EQ(fast.done(), 40);
}

TEST(FeatureRequests, CancelDropsLateAnswers)
{
    FakeFeatures source;
    QStringList parts;
    for (int i = 0; i < 10; ++i)
        parts << QString::number(i);
    // Ten parts, at most three asked at once.
    FeatureRequests run(source, parts, 3);
    QSignalSpy finished(&run, &FeatureRequests::finished);
    run.start();
    // One answer lets one more request out: 3 + 1 = 4 asked.
    source.answerFirst();
    // cancel emits finished at once, with true.
    run.cancel();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    // Answers that arrive after cancel are dropped: done stays 1, nothing more is asked and
    // finished does not fire again.
    while (!source.pending.empty())
        source.answerFirst();
    EXPECT_EQ(run.done(), 1);
    EXPECT_EQ(source.asked.size(), 4);
    EXPECT_EQ(finished.count(), 1);
}
