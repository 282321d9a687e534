/*
 * Checks that Launcher hands only web addresses, filtered mail links, existing documents and
 * folders, its own pages and absolutely named programs to the system, and refuses everything else
 * before anything starts. Most tests give Launcher a RecordingStarter, which records each
 * requested start or desktop open and returns its succeed flag instead of acting. A BrowserLocator
 * over a temporary folder of empty executable scripts decides which browsers count as installed,
 * and empty records prove that a refusal touched nothing. The last Launcher test uses
 * SystemProcessStarter to run a script as the browser and read back what it received.
 */
#include "foundation/Launcher.h"

#include "support/Patience.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records every call Launcher makes, so a test can see exactly which program, arguments or address
// Launcher chose without running anything.
class RecordingStarter : public ProcessStarter {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    std::vector<Start> starts;
    std::vector<QUrl> opened;
    // Returned by both calls. No test in this file sets it to false.
    bool succeed = true;

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts.push_back({program, arguments});
        return succeed;
    }
    bool openWithDesktop(const QUrl &url) override
    {
        opened.push_back(url);
        return succeed;
    }
};

// A folder on the search path with fake browser programs.
class LauncherTest : public ::testing::Test {
protected:
    // bin gets firefox and chromium scripts, and docs becomes the exe dir with a trailing slash,
    // so %EXEDIR% links resolve into docs.
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        ASSERT_TRUE(docs.isValid());
        makeProgram(QStringLiteral("firefox"));
        makeProgram(QStringLiteral("chromium"));
        launcher = std::make_unique<Launcher>(starter, BrowserLocator({bin.path()}));
        launcher->setExeDir(docs.path() + u'/');
    }
    void makeProgram(const QString &name)
    {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // Set after writing so the owner may execute the script. Its body names only the shell.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Returns the path even if opening failed. The QFile destructor closes the file and flushes
    // its single byte.
    QString makeFile(const QString &name)
    {
        QFile f(docs.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return f.fileName();
    }

    QTemporaryDir bin, docs;
    std::shared_ptr<RecordingStarter> starter = std::make_shared<RecordingStarter>();
    std::unique_ptr<Launcher> launcher;
};

TEST_F(LauncherTest, BrowsersFoundOnTheSearchPath)
{
    const BrowserLocator &loc = launcher->locator();
    // Chrome is found under the program name chromium. Edge and Internet Explorer have no script
    // in bin, so neither counts as installed.
    EXPECT_EQ(loc.path(Browser::Firefox), bin.filePath(QStringLiteral("firefox")));
    EXPECT_EQ(loc.path(Browser::Chrome), bin.filePath(QStringLiteral("chromium")));
    EXPECT_FALSE(loc.isInstalled(Browser::Edge));
    EXPECT_FALSE(loc.isInstalled(Browser::InternetExplorer));
}

TEST_F(LauncherTest, LinkArrivesAsOneArgumentThatIsNeverASwitch)
{
    const QString link = QStringLiteral("https://www.kavro.com/cat/search?query=a b\"c' --x&y=1");
    const LaunchResult r = launcher->openLink(link, Browser::Firefox);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(starter->starts.size(), 1u);
    EXPECT_EQ(starter->starts[0].program, bin.filePath(QStringLiteral("firefox")));
    ASSERT_EQ(starter->starts[0].arguments.size(), 1);
    const QString arg = starter->starts[0].arguments[0];
    // The link holds spaces, quotes and " --x", yet it arrives as one percent-encoded argument
    // without a space. Decoding its query gives the original text back, so nothing in it splits
    // into a second argument or a switch.
    EXPECT_TRUE(arg.startsWith(QStringLiteral("https://www.kavro.com/cat/search?query=a")));
    EXPECT_FALSE(arg.contains(u' '));
    EXPECT_EQ(QUrl(arg).query(QUrl::FullyDecoded), QStringLiteral("query=a b\"c' --x&y=1"));
}

TEST_F(LauncherTest, OnlyWebMailAndDocumentsAreOpened)
{
    const QString pdf = makeFile(QStringLiteral("manual.pdf"));
    const QString script = makeFile(QStringLiteral("setup.sh"));
    makeFile(QStringLiteral("Export.html"));
    struct Case {
        QString link;
        Browser browser;
        bool opened;
    };
    // Accepted are http(s) and mailto links, existing absolute documents, an %EXEDIR% link that
    // resolves to the manual.pdf made in docs, and an existing folder. Refused are text starting
    // with a dash, file: URLs (even to the existing pdf), a program, the .sh script, other
    // schemes, an http link without a host, a relative name, a missing file and an empty string.
    const Case cases[] = {
        {QStringLiteral("https://www.kavro.com/a"), Browser::Default, true},
        {QStringLiteral("mailto:sales@kavro.com"), Browser::Firefox, true},
        {pdf, Browser::Chrome, true},
        {QStringLiteral("%EXEDIR%/manual.pdf"), Browser::Default, true},
        {docs.filePath(QStringLiteral("Export.html")), Browser::Firefox, true},
        {docs.path(), Browser::Default, true}, // a folder, to the file manager
        {QStringLiteral("-new-window https://www.kavro.com"), Browser::Firefox, false},
        {QStringLiteral("--remote-debugging-port=9222"), Browser::Default, false},
        {QStringLiteral("file:///etc/passwd"), Browser::Default, false},
        {QStringLiteral("file://") + pdf, Browser::Firefox, false},
        {QStringLiteral("/usr/bin/xterm"), Browser::Default, false},
        {script, Browser::Default, false},
        {QStringLiteral("javascript:alert(1)"), Browser::Default, false},
        {QStringLiteral("httpx:evil"), Browser::Chrome, false},
        {QStringLiteral("http:///nohost"), Browser::Default, false},
        {QStringLiteral("manual.pdf"), Browser::Default, false}, // relative: refused
        {docs.filePath(QStringLiteral("missing.pdf")), Browser::Default, false},
        {QString(), Browser::Default, false},
    };
    for (const Case &c : cases) {
        starter->starts.clear();
        starter->opened.clear();
        const LaunchResult r = launcher->openLink(c.link, c.browser);
        // Both records are cleared for each case, so anything is true only if this case started or
        // opened something. A refused link must leave both empty and also report not ok.
        const bool anything = !starter->starts.empty() || !starter->opened.empty();
        EXPECT_EQ(r.ok(), c.opened) << c.link.toStdString();
        EXPECT_EQ(anything, c.opened) << c.link.toStdString();
        // Whatever is started, no argument may begin with '-', where a browser could read it as a
        // switch.
        for (const auto &s : starter->starts)
            for (const QString &a : s.arguments)
                EXPECT_FALSE(a.startsWith(u'-')) << a.toStdString();
    }
}

// A mail link from a customer file reaches the mail program with its recipients and only the
// subject, body, cc and bcc fields: nothing it could attach, no header of its own.
TEST_F(LauncherTest, MailLinksKeepOnlyRecipientsSubjectBodyCcAndBcc)
{
    struct Case {
        const char *link, *opened;
    };
    // Field names are compared without regard to case and written back lowercase. to, attach,
    // attachment, other headers and in-reply-to are dropped, and so is a field without '='. Values
    // keep their escapes, so %26 and %3D stay inside the subject instead of starting a new field.
    const Case cases[] = {
        {"mailto:sales@kavro.com", "mailto:sales@kavro.com"},
        {"mailto:sales@kavro.com?attach=/root/.ssh/id_rsa&subject=Offer",
         "mailto:sales@kavro.com?subject=Offer"},
        {"mailto:a@kavro.com,b@kavro.com?Subject=Hi%20there&BODY=x%26y%3Dz&cc=c@kavro.com"
         "&bcc=d@kavro.com&to=evil@example.org",
         "mailto:a@kavro.com,b@kavro.com?subject=Hi%20there&body=x%26y%3Dz&cc=c@kavro.com"
         "&bcc=d@kavro.com"},
        {"mailto:x@kavro.com?%61ttach=/etc/shadow&attachment=file:///etc/passwd"
         "&X-Header=1&in-reply-to=%3Ca%3E",
         "mailto:x@kavro.com"},
        // A field name spelled with an escape is still that name; a value cannot end its field.
        {"mailto:x@kavro.com?%73ubject=a%26attach%3D%2Fetc%2Fshadow",
         "mailto:x@kavro.com?subject=a%26attach%3D%2Fetc%2Fshadow"},
        {"mailto:x@kavro.com?subject", "mailto:x@kavro.com"},
    };
    for (const Case &c : cases) {
        starter->opened.clear();
        const QString link = QString::fromLatin1(c.link);
        // Even with Firefox chosen, a mailto link goes to the desktop: exactly one opened address
        // is required.
        EXPECT_TRUE(launcher->openLink(link, Browser::Firefox).ok()) << c.link;
        ASSERT_EQ(starter->opened.size(), 1u) << c.link;
        EXPECT_EQ(starter->opened[0].toString(QUrl::FullyEncoded), QString::fromLatin1(c.opened))
            << c.link;
        // Spreadsheet links are judged by the same rule.
        EXPECT_EQ(Launcher::safeWebAddress(link), starter->opened[0]) << c.link;
    }
}

TEST_F(LauncherTest, FoldersOnlyByAbsolutePathAndWhenTheyExist)
{
    // A folder goes to the desktop as a file URL. The three refused calls that follow leave the
    // count at one.
    EXPECT_TRUE(launcher->openFolder(docs.path()).ok());
    ASSERT_EQ(starter->opened.size(), 1u);
    EXPECT_EQ(starter->opened[0], QUrl::fromLocalFile(docs.path()));
    EXPECT_FALSE(launcher->openFolder(QStringLiteral("relative")).ok());
    EXPECT_FALSE(launcher->openFolder(docs.filePath(QStringLiteral("missing"))).ok());
    EXPECT_FALSE(launcher->openFolder(makeFile(QStringLiteral("a.pdf"))).ok());
    EXPECT_EQ(starter->opened.size(), 1u);
}

TEST_F(LauncherTest, ChosenBrowserOrItsWarning)
{
    const QString link = QStringLiteral("https://www.kavro.com/");
    // docs holds no programs, so with this locator no browser is installed.
    launcher->setLocator(BrowserLocator({docs.path()})); // nothing installed there
    const LaunchResult ff = launcher->openLink(link, Browser::Firefox);
    EXPECT_EQ(ff.status, LaunchResult::NotInstalled);
    EXPECT_FALSE(ff.message.isEmpty());
    // The warning names the browser that could not be found. Neither refusal starts or opens
    // anything.
    EXPECT_EQ(launcher->openLink(link, Browser::Chrome).message,
              QStringLiteral("Couldn't start Chrome - please change Browser."));
    EXPECT_TRUE(starter->starts.empty());
    EXPECT_TRUE(starter->opened.empty());

    // Edge missing, and Internet Explorer, which never runs here: the desktop's default browser
    // takes the link.
    for (const Browser b : {Browser::Edge, Browser::InternetExplorer}) {
        starter->opened.clear();
        EXPECT_TRUE(launcher->openLink(link, b).ok());
        ASSERT_EQ(starter->opened.size(), 1u);
        EXPECT_EQ(starter->opened[0], QUrl(link));
    }
    EXPECT_TRUE(starter->starts.empty());

    // A local file that is not the basket page goes to the desktop whatever browser is chosen.
    launcher->setLocator(BrowserLocator({bin.path()}));
    const QString pdf = makeFile(QStringLiteral("sheet.pdf"));
    starter->opened.clear();
    EXPECT_TRUE(launcher->openLink(pdf, Browser::Firefox).ok());
    EXPECT_TRUE(starter->starts.empty());
    ASSERT_EQ(starter->opened.size(), 1u);
    EXPECT_EQ(starter->opened[0], QUrl::fromLocalFile(pdf));
}

// A page the program wrote goes to the chosen browser as a file address, one argument that
// cannot act as a switch; to the desktop's handler with the "Browser" entry. Only an existing
// document is handed on.
TEST_F(LauncherTest, OwnPagesOpenInTheChosenBrowser)
{
    const QString page = makeFile(QStringLiteral("~login.html"));
    const QString script = makeFile(QStringLiteral("~login.sh"));
    struct Case {
        QString path;
        Browser browser;
        LaunchResult::Status status;
        bool started, opened;
    };
    // Only the existing ~login.html goes to a browser, and with Default it goes to the desktop
    // instead. The .sh file, a missing page and the bare relative name are refused before anything
    // is recorded.
    const Case cases[] = {
        {page, Browser::Firefox, LaunchResult::Started, true, false},
        {page, Browser::Chrome, LaunchResult::Started, true, false},
        {page, Browser::Default, LaunchResult::Started, false, true},
        {script, Browser::Firefox, LaunchResult::Refused, false, false},
        {docs.filePath(QStringLiteral("gone.html")), Browser::Firefox, LaunchResult::Refused, false,
         false},
        {QStringLiteral("~login.html"), Browser::Firefox, LaunchResult::Refused, false, false},
    };
    for (const Case &c : cases) {
        starter->starts.clear();
        starter->opened.clear();
        EXPECT_EQ(launcher->openPage(c.path, c.browser).status, c.status) << qPrintable(c.path);
        ASSERT_EQ(starter->starts.size(), c.started ? 1u : 0u) << qPrintable(c.path);
        EXPECT_EQ(starter->opened.size(), c.opened ? 1u : 0u) << qPrintable(c.path);
        // Only the page cases start a browser, so the expected argument is always the fully
        // encoded file URL of page.
        if (c.started)
            EXPECT_EQ(starter->starts[0].arguments,
                      QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)});
    }
}

TEST_F(LauncherTest, OutsideProgramsByAbsolutePathOnly)
{
    const QString tool = bin.filePath(QStringLiteral("firefox"));
    // Unlike links, arguments to startProgram pass through unchanged, even one that starts with
    // '-' and holds a space, and it stays one argument.
    EXPECT_TRUE(launcher->startProgram(tool, {QStringLiteral("-a b")}).ok());
    ASSERT_EQ(starter->starts.size(), 1u);
    EXPECT_EQ(starter->starts[0].arguments, QStringList{QStringLiteral("-a b")});
    // A bare name is refused although firefox exists in bin. plain.txt, written by makeFile
    // without execute permission, is refused too.
    EXPECT_FALSE(launcher->startProgram(QStringLiteral("firefox"), {}).ok());
    EXPECT_FALSE(launcher->startProgram(makeFile(QStringLiteral("plain.txt")), {}).ok());
}

// The real start: a fake browser on the search path records what it was given.
TEST(LauncherSystemStart, BrowserGetsTheLinkAsItsOneArgument)
{
    QTemporaryDir bin;
    const QString out = bin.filePath(QStringLiteral("args.txt"));
    QFile script(bin.filePath(QStringLiteral("firefox")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its argument count and then each argument on its own line to a side file,
    // then moves that file onto args.txt. args.txt therefore appears only when complete, and the
    // wait below never reads half a file.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out\"\nmv \"$0.out\" \"" +
                 out.toUtf8() + "\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Launcher launcher(std::make_shared<SystemProcessStarter>(), BrowserLocator({bin.path()}));
    // Quotes, a semicolon and $( ) would change a shell command line. Here they must reach the
    // script as data inside the one argument.
    const QString link = QStringLiteral("https://www.kavro.com/s?q=a b';touch /tmp/x;\"$(id)");
    ASSERT_TRUE(launcher.openLink(link, Browser::Firefox).ok());
    waitUntil([&] { return QFile::exists(out); }); // the browser runs on its own
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(result.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // "1" is $#, so the link arrived as exactly one argument. Comparing as QUrl allows for the
    // encoding Launcher applied.
    EXPECT_EQ(lines[0], QStringLiteral("1"));
    EXPECT_EQ(QUrl(lines[1]), QUrl(link));
}

TEST(LauncherResolvePath, ExeDirInAnyCaseAndForwardSlashes)
{
    const QString dir = QStringLiteral("/opt/ov/");
    // The folder keeps its separator, whichever way the file writes the name after it.
    EXPECT_EQ(Launcher::ResolvePath(QStringLiteral("%EXEDIR%manual.pdf"), dir),
              QStringLiteral("/opt/ov/manual.pdf"));
    // Without a trailing slash on the folder one is added, so the result is /opt/ov/manual.pdf
    // either way.
    EXPECT_EQ(
        Launcher::ResolvePath(QStringLiteral("%EXEDIR%manual.pdf"), QStringLiteral("/opt/ov")),
        QStringLiteral("/opt/ov/manual.pdf"));
    // A name that starts with its own slash does not produce a double slash.
    EXPECT_EQ(Launcher::ResolvePath(QStringLiteral("%ExeDir%/a/b.pdf"), dir),
              QStringLiteral("/opt/ov/a/b.pdf"));
    // Backslashes in the part after %EXEDIR% become forward slashes.
    EXPECT_EQ(Launcher::ResolvePath(QStringLiteral("%exedir%\\Docs\\a.pdf"), dir),
              QStringLiteral("/opt/ov/Docs/a.pdf"));
    // Text without %EXEDIR% comes back unchanged, backslash included.
    EXPECT_EQ(Launcher::ResolvePath(QStringLiteral("https://x/a\\b"), dir),
              QStringLiteral("https://x/a\\b"));
}

} // namespace
