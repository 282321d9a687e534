/*
 * Drives VersionCheckController through a fixture that implements VersionCheckHost, records
 * messages and restarts, and serves three routes from a local WebStandIn: the version answer, a
 * signed manifest and the download. The tests cover when an automatic check is due, which answers
 * open the new-version dialog, the messages of a manual check, aborting a pending check, and the
 * one-click update, which either replaces the program file and asks for a restart or falls back to
 * the manual way.
 */
#include "shell/ui/VersionCheckController.h"

#include "foundation/WebClient.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "shell/SettingsStore.h"
#include "shell/ui/ShellWindows.h"
#include "support/Patience.h"
#include "support/UpdateSigning.h"
#include "support/WebStandIn.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The version sits on the fourth line, the line the answer parser reads.
QByteArray versionAnswer(const QByteArray &version)
{
    return "<?xml version=\"1.0\"?>\n<a>\n<b>\n<versionId>" + version + "</versionId>\n</b>\n</a>";
}

// The fixture plays the running program: online or not, messages and restarts recorded.
struct VersionFixture : VersionCheckHost {
    // Member order matters: tmp comes before the store that lives in it, and c comes last so it is
    // destroyed first, before the dialog, store and client it points to.
    QTemporaryDir tmp;
    SettingsStore store{tmp.filePath(QStringLiteral("s.conf"))};
    WebStandIn standIn;
    WebClient client;
    TNewVersiondialog dialog;
    QStringList messages;
    bool isOnline = true;
    int restarts = 0;
    QString restartedProgram;
    QByteArray answer = versionAnswer("2021.08");
    int status = 200;
    TestKey key;
    // 3000 copies of four bytes, 12000 in all; served is what the download route returns and can
    // be swapped for other bytes.
    QByteArray newProgram = QByteArray("new\n").repeated(3000);
    QByteArray served = newProgram;
    QString exe;
    std::unique_ptr<VersionCheckController> c;

    VersionFixture()
    {
        standIn.start();
        // The handlers read status, answer and served when a request arrives, so a test may change
        // them after construction.
        standIn.setRoute("/swd/", [this](const RecordedRequest &) {
            StandInAnswer a;
            a.status = status;
            a.body = answer;
            return a;
        });
        standIn.setRoute("/manifest", [this](const RecordedRequest &) {
            StandInAnswer a;
            // The manifest names the dl/p download and describes newProgram, and it is signed with
            // the key whose public half goes to the controller.
            a.body = key.sign(json(manifestJson(standIn.baseAddress() + u"dl/p", newProgram)));
            return a;
        });
        standIn.setRoute("/dl/", [this](const RecordedRequest &) {
            StandInAnswer a;
            a.body = served;
            return a;
        });
        // The program file starts out holding "old", which program() reads back.
        exe = throwAwayProgram(tmp.path(), "old");
        VersionCheckController::Parts p;
        p.dialog = &dialog;
        p.store = &store;
        p.client = &client;
        p.productId = QStringLiteral("prod-1");
        p.MyVersion = QStringLiteral("2021.07");
        p.exeDir = tmp.path() + u'/';
        p.update.manifestUrl = QUrl(standIn.baseAddress() + QStringLiteral("manifest"));
        p.update.publicKey = key.publicKey();
        p.update.policy = testPolicy();
        p.update.policy.allowedSchemes = {QStringLiteral("http")};
        p.update.installer = {exe, false, 5000};
        c = std::make_unique<VersionCheckController>(p, *this);
    }
    QString protocol() const override { return standIn.baseAddress(); }
    bool online() const override { return isOnline; }
    QString latestVersionText() const override
    {
        return QStringLiteral("You have the latest version:");
    }
    bool dealerEdition() const override { return false; }
    void message(const QString &m, Qt::WindowModality) override { messages.append(m); }
    void restart(const QString &program) override
    {
        ++restarts;
        restartedProgram = program;
    }
    bool waitForCheck()
    {
        // Returns false when checkFinished does not arrive within kPatienceMs, which the abort
        // test relies on.
        QSignalSpy spy(c.get(), &VersionCheckController::checkFinished);
        return spy.wait(kPatienceMs);
    }
    QByteArray program() const
    {
        QFile f(exe);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};
} // namespace

TEST(VersionCheckController, AutomaticCheckEveryTwoDaysShowsTheDialogForANewerVersion)
{
    VersionFixture f;
    const QDate today(2026, 12, 14);
    f.store.WriteDate(QStringLiteral("LastUpdateChecked"),
                      SettingsDates::fromDate(today.addDays(-2)));
    // Two days since the last check is not yet due, and no request goes out.
    EXPECT_FALSE(f.c->startAutomaticCheck(today));
    EXPECT_TRUE(f.standIn.requests().isEmpty());

    f.store.WriteDate(QStringLiteral("LastUpdateChecked"),
                      SettingsDates::fromDate(today.addDays(-3)));
    // Three days back makes the check due.
    ASSERT_TRUE(f.c->startAutomaticCheck(today));
    // Stored before the answer arrives.
    EXPECT_EQ(f.store.ReadDate(QStringLiteral("LastUpdateChecked"), 0),
              SettingsDates::fromDate(today));
    ASSERT_TRUE(f.waitForCheck());
    EXPECT_EQ(f.c->NewVersion(), u"2021.08");
    EXPECT_TRUE(f.dialog.isVisible());
    EXPECT_FALSE(f.dialog.isModal());
    EXPECT_EQ(f.dialog.LabelVNeu->text(), u"Orvanta Pro V. 2021.08");
    EXPECT_EQ(f.dialog.LabelVAlt->text(), u"Orvanta Pro V. 2021.07");
    // Bevel1, the manual-way panel shown after a failed update, stays hidden while one-click
    // update is offered.
    EXPECT_TRUE(f.dialog.BtnAutoUpdate->isVisibleTo(&f.dialog)); // the folder is writeable
    EXPECT_FALSE(f.dialog.Bevel1->isVisibleTo(&f.dialog));
    EXPECT_TRUE(f.messages.isEmpty());
    // The file location label shows exeDir with its trailing slash.
    EXPECT_EQ(f.dialog.Label_my_File_Location->text(), f.tmp.path() + u'/');
}

TEST(VersionCheckController, TheDialogOffersAVersionThatSortsAfterTheRunningOneAsText)
{
    // Compared as text, "2021.1" sorts after "2021.07" because "1" follows "0"; an equal or older
    // answer leaves the dialog closed.
    const struct {
        QByteArray answer;
        bool shown;
    } cases[] = {{"2021.1", true}, {"2021.07", false}, {"2020.12", false}};
    for (const auto &c : cases) {
        VersionFixture f;
        f.answer = versionAnswer(c.answer);
        ASSERT_TRUE(f.c->startAutomaticCheck(QDate(2026, 12, 14)));
        ASSERT_TRUE(f.waitForCheck());
        EXPECT_EQ(f.dialog.isVisible(), c.shown) << c.answer.constData();
        if (c.shown) {
            EXPECT_EQ(f.dialog.LabelVNeu->text(),
                      u"Orvanta Pro V. " + QString::fromLatin1(c.answer));
        }
    }
}

TEST(VersionCheckController, ManualCheckHasThreeMessagesAndClosingAbortsSilently)
{
    VersionFixture f;
    f.answer = versionAnswer("2021.07");
    f.c->ButtonCheckforNewVersionClick();
    ASSERT_TRUE(f.waitForCheck());
    f.status = 500;
    // Status 500 gives the unable-to-check message.
    f.c->ButtonCheckforNewVersionClick();
    ASSERT_TRUE(f.waitForCheck());
    f.isOnline = false;
    // Offline, the click reports not being connected and then unable to check, both before it
    // returns, so no wait follows; three clicks give four messages.
    f.c->ButtonCheckforNewVersionClick();
    EXPECT_EQ(f.messages, (QStringList{
                              QStringLiteral("You have the latest version: Orvanta Pro V. 2021.07"),
                              QStringLiteral("Sorry, unable to check for new version online."),
                              QStringLiteral("Sorry, seems you are not connected to the internet."),
                              QStringLiteral("Sorry, unable to check for new version online."),
                          }));
    EXPECT_FALSE(f.dialog.isVisible());

    f.messages.clear();
    f.isOnline = true;
    f.status = 200;
    f.answer = versionAnswer("2021.09");
    // hold keeps the request unanswered, so the check is still running when abort is called.
    f.standIn.hold("/swd/");
    f.c->ButtonCheckforNewVersionClick();
    EXPECT_TRUE(f.c->isChecking());
    f.c->abort();
    // After abort no checkFinished arrives, no message is shown and the dialog stays closed.
    EXPECT_FALSE(f.waitForCheck());
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_FALSE(f.dialog.isVisible());
}

TEST(VersionCheckController, OneClickUpdateReplacesTheProgramOrShowsTheManualWay)
{
    VersionFixture f;
    f.c->ButtonCheckforNewVersionClick();
    ASSERT_TRUE(f.waitForCheck());
    ASSERT_TRUE(f.dialog.BtnAutoUpdate->isVisibleTo(&f.dialog));

    // A file that does not match its manifest: the program stays, the manual way opens.
    f.served = QByteArray("evil\n").repeated(2400);
    // The bytes have the same length as newProgram, so only their content differs from what the
    // manifest describes.
    f.served.resize(f.newProgram.size());
    f.dialog.BtnAutoUpdate->click();
    waitUntil([&] { return !f.messages.isEmpty(); });
    ASSERT_EQ(f.messages.size(), 1);
    EXPECT_EQ(f.messages.first(), u"Error while downloading " + f.standIn.baseAddress() + u"dl/p");
    EXPECT_EQ(f.program(), "old");
    EXPECT_EQ(f.restarts, 0);
    // The failure swaps the one-click button for the manual-way panel.
    EXPECT_FALSE(f.dialog.BtnAutoUpdate->isVisibleTo(&f.dialog));
    EXPECT_TRUE(f.dialog.Bevel1->isVisibleTo(&f.dialog));

    // With the right bytes, a second click replaces the file and restarts the same program path.
    f.served = f.newProgram;
    f.dialog.BtnAutoUpdate->click();
    waitUntil([&] { return f.restarts != 0; });
    EXPECT_EQ(f.restarts, 1);
    EXPECT_EQ(f.restartedProgram, f.exe);
    EXPECT_EQ(f.program(), f.newProgram);
}
