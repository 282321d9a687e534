// The detail panel's commands through the real main window with the real catalogue: copies,
// page commands, staff-only entries, the empty panel's pictures and the picture-pack download.
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/Launcher.h"
#include "foundation/PackArchive.h"
#include "foundation/WebClient.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/PictureLoader.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "productinfo/ui/panel/StaffOnly.h"
#include "shell/InterfaceLanguage.h"
#include "support/ClipboardFake.h"
#include "support/FakeBrowser.h"
#include "support/MainWindowStart.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/PromptsSeen.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "ui_MainForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Answers every picture request with a small red picture, at once.
class PictureWeb : public WebClient {
public:
    // The callback runs before sendAsync returns, so code waiting for a picture gets it at once,
    // with no need to pump the event loop.
    void sendAsync(const WebRequest &, std::function<void(const WebResponse &)> done) override
    {
        done({200, PackFixtures::pngBytes(40, 30), {}, "OK"});
    }
    // The blocking path gives the same answer as the asynchronous one, so either path the loader
    // takes sees the same bytes.
    WebResponse send(const WebRequest &) override
    {
        return {200, PackFixtures::pngBytes(40, 30), {}, "OK"};
    }
};

// Stands in for the launcher's process starter so that nothing is really opened. Every start goes
// into opened, but only startDetached adds to programs, so a test can tell a browser start from a
// hand-off to the desktop.
class StartRecorder : public ProcessStarter {
public:
    QList<QUrl> opened;
    QStringList programs; // the programs started (a browser), not the desktop's handler
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        programs << program;
        // The first argument is taken as the address; with no arguments, value(0) gives an empty
        // string and so an empty QUrl.
        opened << QUrl(arguments.value(0));
        // Reporting success lets the program carry on as if the page had opened.
        return true;
    }
    bool openWithDesktop(const QUrl &url) override
    {
        opened << url;
        return true;
    }
};

// Builds a real main window for each test, with settings in a temporary folder, a recording
// starter, the picture web client and a fake clipboard.
class MainWindowCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the form is built, so the form reads and writes settings under the test's
        // folder and not the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        // Installed before the form exists, so links opened while it starts up are recorded too.
        Launcher::instance().setStarter(starter);
        form = std::make_unique<TMainForm>();
        // A fatal failure in SetUp skips the test body, so the tests may assume a form that
        // started.
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        AppContext &c = form->context();
        // Both folders end in a slash because file names are appended by plain concatenation, as
        // with APP_Pfad further down.
        c.ExeDir = c.FolderLocation = dir.filePath("exe/");
        c.APP_Pfad = dir.filePath("app/");
        // Only the exe folder is created here; the app folder is left to the code that writes into
        // it.
        QDir().mkpath(c.ExeDir);
        // The context holds this client without owning it; TearDown clears the pointer before the
        // form goes.
        c.webClient = &web;
        copy = form->copyController();
        auto fake = std::make_unique<ClipboardFake>();
        clipboard = fake.get();
        // Ownership of the fake passes to the copy controller; the raw pointer kept here stays
        // valid while the form lives.
        copy->setClipboardAccess(std::move(fake));
        form->show();
        // Lets the show events run; FirstActivation is called by hand only if those events did not
        // already do it.
        QApplication::processEvents();
        if (!form->firstActivationDone())
            form->FirstActivation();
        ASSERT_FALSE(label("LabelPartNo")->text().isEmpty()); // the start product is shown
    }
    void TearDown() override
    {
        form->context().webClient = nullptr;
        form.reset();
        // Freed after the form, so the next test starts with no archives registered by this one.
        PackRegistry::FreeArchiveRegistry();
        // Restores the real starter, because the launcher is a single instance shared with tests
        // that have no fixture.
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // findChild searches all descendants by object name and gives null when the name or the type
    // does not match.
    template <typename T = QWidget> T *child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    QLabel *label(const char *name) const { return child<QLabel>(name); }
    QAction *action(const char *name) const { return child<QAction>(name); }
    // A browser of that name in a folder of the test, found by the launcher in place of any
    // installed one.
    void fakeBrowser(const QString &name)
    {
        const QString bin = dir.filePath("bin");
        QDir().mkpath(bin);
        // An empty file is enough: it only needs to exist with owner execute rights.
        QFile browser(bin + u'/' + name);
        ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
        // Write permission is dropped on purpose; read and execute are all the locator needs.
        browser.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        browser.close();
        // The locator now searches this folder only; each test that calls this puts the default
        // locator back itself.
        Launcher::instance().setLocator(BrowserLocator({bin}));
    }
    QString lastOpened() const
    {
        // Gives an empty string when nothing was opened, so failure messages can print it without
        // calling back() on an empty list.
        return starter->opened.isEmpty() ? QString() : starter->opened.back().toString();
    }

    // Declared first so it is destroyed last, after everything that may have written into it.
    QTemporaryDir dir;
    // Shared because the launcher keeps its own reference to the starter.
    std::shared_ptr<StartRecorder> starter = std::make_shared<StartRecorder>();
    PictureWeb web;
    std::unique_ptr<TMainForm> form;
    CopyController *copy = nullptr;
    ClipboardFake *clipboard = nullptr;
};

} // namespace

TEST_F(MainWindowCommands, BasketLinkCarriesTheQuantityEnteredAfterTheProductWasShown)
{
    // The quantity changes after the product is already shown, so the links must read the field
    // when used, not when the product was loaded.
    child<QLineEdit>("EditNo")->setText(QStringLiteral("3"));
    auto *basket = child<QToolButton>("BtnAdd2Basket");
    ASSERT_TRUE(basket && basket->menu());

    // The real-input helpers need the window on screen before they can click it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    ASSERT_TRUE(RealInput::chooseInMenu(
        basket, {basket->menu()->findChild<QAction *>(QStringLiteral("CopyLinkAdd2Basket"))}));
    // The quantity sits between ampersands, which shows it is a whole query parameter and not part
    // of another value.
    EXPECT_TRUE(clipboard->text().contains(u"&q_1=3&")) << qPrintable(clipboard->text());
    // Copy commands only fill the clipboard; nothing may be opened.
    EXPECT_TRUE(starter->opened.isEmpty()) << qPrintable(lastOpened());
    ASSERT_TRUE(RealInput::chooseInMenu(
        basket, {basket->menu()->findChild<QAction *>(QStringLiteral("CopyAdd2Basket"))}));
    // In the HTML flavour the ampersand is escaped as &amp;.
    EXPECT_TRUE(clipboard->html().contains("q_1=3&amp;")) << clipboard->html().constData();
    EXPECT_TRUE(starter->opened.isEmpty()) << qPrintable(lastOpened());
    // Ordering through the button takes the same quantity.
    ASSERT_TRUE(RealInput::click(basket));
    EXPECT_TRUE(lastOpened().contains(u"&q_1=3&")) << qPrintable(lastOpened());
}

TEST_F(MainWindowCommands, CopyingTheAlternativesComparisonOpensNothing)
{
    copy->commands().copyLink(LinkKind::AlternativesCompare);
    EXPECT_TRUE(starter->opened.isEmpty()) << qPrintable(lastOpened());
    // The copied comparison link must name the shown product.
    EXPECT_TRUE(clipboard->text().contains(label("LabelPartNo")->text()))
        << qPrintable(clipboard->text());
}

TEST_F(MainWindowCommands, PageCommandsOpenTheirPages)
{
    // The product search label can be seen and clicked.
    auto *search = child<TLnkLabel>("LabelSearch");
    EXPECT_FALSE(search->text().isEmpty());
    EXPECT_TRUE(search->isVisibleTo(form.get()));

    const QString partNo = label("LabelPartNo")->text();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    struct Case {
        const char *what;
        std::function<::testing::AssertionResult()> run;
        const char *label; // the link label that holds the opened page
        QString contains;
    };
    // Each case is a command, the link label that should hold its page, and a piece of text that
    // address must contain.
    const Case cases[] = {
        {"product family",
         [&] { return RealInput::chooseCommand(form.get(), action("PFCylMetr")); }, "LabelPF",
         "PreSelID=2"},
        {"certification",
         [&] { return RealInput::chooseCommand(form.get(), action("ApprovalsValves")); }, "LabelPF",
         "PreSelID=91"},
        {"new products", [&] { return RealInput::click(child<QToolButton>("ButtonNewProducts")); },
         "LabelNewProducts", "CallerID=Orvanta"},
        {"logo", [&] { return RealInput::click(child<QToolButton>("LOGO")); }, "LabelSearch",
         "https://www."},
        {"search button", [&] { return RealInput::click(child<QToolButton>("RightButton")); },
         "LabelSearch", "CallerID=Orvanta"},
    };
    for (const Case &c : cases) {
        // Cleared before each case, so a case sees only what it opened itself.
        starter->opened.clear();
        ASSERT_TRUE(c.run()) << c.what;
        // Exactly one start per command: none means the command was lost, two means it was handled
        // twice.
        ASSERT_EQ(starter->opened.size(), 1) << c.what;
        // The opened address must equal the label's link as it stands after the command.
        EXPECT_EQ(starter->opened.back(), QUrl(child<TLnkLabel>(c.label)->Link())) << c.what;
        EXPECT_TRUE(lastOpened().contains(c.contains))
            << c.what << ": " << qPrintable(lastOpened());
    }

    // The outdated-product bar leads to the online search.
    auto *support = child<TLnkLabel>("LabelSearchSP");
    // When the shown product is not outdated the label has no link, so one is set to give the
    // click something to open.
    if (support->Link().isEmpty())
        support->setLink(QStringLiteral("https://www.example.com/search?q=") + partNo);
    starter->opened.clear();
    QTest::mouseClick(label("PanelOutdatedProducts"), Qt::LeftButton);
    ASSERT_EQ(starter->opened.size(), 1);
    EXPECT_EQ(starter->opened.back(), QUrl(support->Link()));
}

TEST_F(MainWindowCommands, LabelMenusShowTextsAndADoubleClickCopiesTheCaption)
{
    QLabel *partNo = label("LabelPartNo");
    auto *menu = partNo->findChild<QMenu *>(QStringLiteral("PopupMenuCopyPartNo"));
    ASSERT_TRUE(menu);
    // An entry whose caption still equals its object name was never given a language text.
    for (const char *menuName :
         {"PopupMenuCopyPartNo", "PopupMenuCopyTypeCode", "PopupMenuCopyDescription"})
        for (QAction *a : child<QMenu>(menuName)->actions())
            EXPECT_NE(a->text(), a->objectName()) << menuName;
    EXPECT_EQ(action("CopyPartNoToClipboard")->text(), QStringLiteral("Copy part number"));

    QTest::mouseDClick(partNo, Qt::LeftButton);
    // The copy ends with CR LF, the line ending the copy commands use.
    EXPECT_EQ(clipboard->text(), partNo->text() + QStringLiteral("\r\n"));
    // Waiting past the double-click interval gives a delayed single-click handler time to act
    // before the menu is checked.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(MainWindowCommands, StaffOnlyEntriesFollowTheStaffMode)
{
    // The fixture starts outside staff mode; the test depends on that.
    ASSERT_FALSE(form->context().Ulvex_Visible);
    const char *entries[] = {"CopyTypeCodeShortToClipboard", "CopyID1MatchCode", "CopyIDforSAP"};
    for (const char *name : entries) {
        ASSERT_TRUE(action(name)) << name;
        // QAction::isVisible reports the action's own flag, so this holds even though no menu is
        // open.
        EXPECT_FALSE(action(name)->isVisible()) << name;
    }
    applyStaffMode(*form, true);
    for (const char *name : entries)
        EXPECT_TRUE(action(name)->isVisible()) << name;
}

TEST_F(MainWindowCommands, TheEmptyPanelHasNoPictureToEnlargeOrCopy)
{
    QLabel *photo = label("Image_SI0");
    // The start product has a picture, so the empty state checked below is a real change.
    ASSERT_FALSE(PicturePanels::pictureOf(photo).isNull());

    form->catalogueView->clearSelection();
    // Clearing the selection and showing nothing leaves the panel empty.
    form->catalogueView->ShowProductInformation(false);
    EXPECT_TRUE(label("LabelPartNo")->text().isEmpty());
    EXPECT_TRUE(PicturePanels::pictureOf(photo).isNull());
    QTest::mouseClick(photo, Qt::LeftButton);
    // A click on the empty photo must not open the enlarged picture.
    EXPECT_FALSE(child("PanelPhotoHiRes")->isVisible());
    // The write count shows whether the two picture copies below wrote anything at all.
    const int writes = clipboard->writes;
    action("CopyItemDrawing")->trigger();
    action("Copy_Symbol")->trigger();
    EXPECT_EQ(clipboard->writes, writes);
    // The addresses of the last product are gone with it.
    action("Copy_SymbolPhoto")->trigger();
    // A lone CR LF means the photo address was emptied along with the product.
    EXPECT_EQ(clipboard->text(), QStringLiteral("\r\n"));
}

// A browser chosen in the settings opens the panel's links, through the copy commands.
TEST_F(MainWindowCommands, AChosenBrowserOpensThePanelsLinks)
{
    fakeBrowser(QStringLiteral("firefox"));
    form->productInfo->browser = Browser::Firefox;
    auto *button = child<QToolButton>("BtnDataSheet");
    ASSERT_TRUE(button && button->isEnabled());
    // click() runs the button's command without real input, so the window need not be on screen.
    button->click();
    EXPECT_EQ(lastOpened(),
              form->productInfo->linkLabel(QStringLiteral("LnkLabelDatasheet"))->Link());
    // Puts back the default locator so later tests do not find the fake browser.
    Launcher::instance().setLocator(BrowserLocator());
}

// The product-search label under the input fields belongs to the search bar; a click on it opens
// its page in the chosen browser as the panel's links do.
TEST_F(MainWindowCommands, TheSearchLabelOpensInTheChosenBrowser)
{
    fakeBrowser(QStringLiteral("firefox"));
    form->productInfo->browser = Browser::Firefox;
    auto *search = child<TLnkLabel>("LabelSearch");
    ASSERT_FALSE(search->Link().isEmpty());
    starter->opened.clear();
    EXPECT_TRUE(RealInput::click(search));
    // One program start, not a desktop open: the chosen browser was used.
    ASSERT_EQ(starter->programs.size(), 1);
    EXPECT_TRUE(starter->programs.back().endsWith(u"/firefox"))
        << qPrintable(starter->programs.back());
    EXPECT_EQ(lastOpened(), search->Link());
    Launcher::instance().setLocator(BrowserLocator());
}

TEST_F(MainWindowCommands, AChosenBrowserThatIsMissingIsNoSuccess)
{
    // A folder that does not exist, so no browser can be found.
    Launcher::instance().setLocator(BrowserLocator({dir.filePath("no-browsers")}));
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    // Cleared so that only the prompt raised by this launch is counted.
    prompts.clear();
    form->productInfo->browser = Browser::Firefox;
    const LaunchResult r =
        form->productInfo->FireMyLink(form->productInfo->linkLabel(QStringLiteral("LabelPhoto")));
    EXPECT_FALSE(r.ok());
    // The user is told once about the missing browser.
    EXPECT_EQ(prompts.messages().size(), 1);
    // Nothing falls back to the desktop's handler when the chosen browser is missing.
    EXPECT_TRUE(starter->opened.isEmpty());
    Launcher::instance().setLocator(BrowserLocator());
}

namespace {
// Serves one file over loopback HTTP in small pieces, a pause between them, or stops sending
// after the header.
class TricklingServer : public QObject {
public:
    QByteArray body;
    int status = 200;
    int pieces = 8;
    int pauseMs = 100;
    bool stall = false;

    // Binds to loopback on a port the system chooses; base() reads that port back.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

    TricklingServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                // Waits until a read holds the blank line that ends the header; the answered flag
                // keeps each connection to a single reply.
                if (!s->readAll().contains("\r\n\r\n") || s->property("answered").toBool())
                    return;
                s->setProperty("answered", true);
                // Any status other than 200 gets a short placeholder body instead of the file.
                const QByteArray payload = status == 200 ? body : QByteArray("missing");
                // Content-Length is the whole payload and the connection closes afterwards, so the
                // client knows when the body is complete.
                s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
                         QByteArray::number(payload.size()) + "\r\nConnection: close\r\n\r\n");
                // With stall set, the header goes out but the body never does.
                if (stall)
                    return;
                // Adding one rounds the piece size up so the pieces cover the whole body. For a
                // 100-byte body in 8 pieces the step is 13, and the eighth piece, mid(91, 13),
                // carries the last 9 bytes.
                const qsizetype step = payload.size() / pieces + 1;
                // Pieces leave at pauseMs times 1 to pieces: 100 ms to 800 ms with the defaults.
                // The socket is the timers' context, so they are dropped if it is deleted.
                for (int i = 0; i < pieces; ++i)
                    QTimer::singleShot(
                        pauseMs * (i + 1), s,
                        [s, piece = payload.mid(i * step, step)] { s->write(piece); });
            });
        });
    }

private:
    QTcpServer m_server;
};
} // namespace

TEST_F(MainWindowCommands, PicturePackDownloadOutlastsTheRequestLimitAndCanBeCancelled)
{
    TricklingServer server;
    ASSERT_TRUE(server.listen());
    // The first archive the fixture builds is the body to serve.
    server.body = PackFixtures::picturePack("1", "2", "3").build().front();
    // A real client whose whole-request limit is shorter than the transfer.
    WebClient real;
    // With the defaults the transfer takes about 800 ms, longer than the 300 ms limit, so the
    // download has to outlast a whole-request limit.
    real.setTimeoutMs(300);
    auto *loader = form->findChild<PictureLoader *>();
    ASSERT_TRUE(loader);
    // The loader is switched to the real client for this test; the fixture's client is put back at
    // the end, before the local client is destroyed.
    loader->setWebClient(&real);
    PictureSettings s = loader->settings();
    s.FileServer = server.base();
    loader->setSettings(s);
    PicturePanels *panels = form->productInfoController()->pictures();
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    prompts.clear();
    const auto messages = [&prompts] { return shownMessages(prompts); };
    const QString target = form->context().APP_Pfad + QStringLiteral("202107.PIC");
    bool finished = false;
    // Set by each finished download, success or not, and reset before each round.
    QObject::connect(panels, &PicturePanels::downloadFinished, [&] { finished = true; });

    // Stalled after the header: Cancel ends it without a message and leaves nothing behind.
    server.stall = true;
    child<QToolButton>("ButtonGetLocalPIC")->click();
    auto *progress = child<QProgressDialog>("PicturePackProgress");
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    // Gives the request time to reach the server before Cancel is pressed.
    QTest::qWait(100);
    // The progress dialog's only push button is its Cancel button.
    progress->findChild<QPushButton *>()->click();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_TRUE(messages().isEmpty());
    // A cancelled download asks for no restart.
    EXPECT_TRUE(form->context().restartProgram.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    // Neither the pack nor its partial .download file is left behind.
    EXPECT_FALSE(QFile::exists(target + ".download"));

    // Trickled over about a second: complete, checked, in place, then the restart.
    server.stall = false;
    finished = false;
    child<QToolButton>("ButtonGetLocalPIC")->click();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    // The second round shows exactly one message, and the cancelled round showed none.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], qMakePair(true, QStringLiteral("Download successful")));
    // The restart is the normal close, which saves everything, then the program once more.
    EXPECT_EQ(form->context().restartProgram, QCoreApplication::applicationFilePath());
    EXPECT_FALSE(form->isVisible());
    QFile pack(target);
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    // The file in place must hold exactly the served bytes.
    EXPECT_EQ(pack.readAll(), server.body);
    EXPECT_FALSE(QFile::exists(target + ".download"));

    // A missing pack keeps the one in place.
    server.status = 404;
    finished = false;
    child<QToolButton>("ButtonGetLocalPIC")->click();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], qMakePair(false, QStringLiteral("Download not successful")));
    // The size is unchanged, so the earlier pack was not replaced by the placeholder body.
    EXPECT_EQ(QFileInfo(target).size(), server.body.size());
    // Without this the loader would keep a pointer to the local client after the test ends.
    loader->setWebClient(&web);
}

// The browsers' entries of the link and copy menus are offered only for the browsers found on
// the machine: here Firefox alone. Internet Explorer, a Windows program, is never offered.
TEST(MainWindowBrowsers, OnlyTheBrowsersFoundAreOffered)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    QFile browser(bin + QStringLiteral("/firefox"));
    ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
    browser.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    browser.close();
    Launcher::instance().setLocator(BrowserLocator({bin}));
    // Cleared so that only names this form fails to find are listed at the end.
    NamedControls::clearMissing();
    {
        auto form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        // Registered before the other windows are created, since they are made after the main
        // window.
        windows().MainForm = form.get();
        createWindowsAfterMainWindow();
        activateMainWindowAsStarted(*form);
        // The main window's link menus, its comparison menu, and the parts-list window's two.
        QWidget *main = form.get();
        // The parts-list window comes from the shared window list filled in by the call above.
        QWidget *lists = windows().PartListForm;
        const std::pair<QWidget *, const char *> menus[] = {{main, "Search"},
                                                            {main, "UserManual"},
                                                            {main, "DataSheet"},
                                                            {main, "Accessories"},
                                                            {main, "CAD"},
                                                            {main, "Add2Basket"},
                                                            {main, "ProductCompare"},
                                                            {lists, "ProductCompare"},
                                                            {lists, "SPCCompare"}};
        for (const auto &[window, entry] : menus) {
            SCOPED_TRACE(entry);
            const QString e = QString::fromLatin1(entry);
            // Each menu has one entry per browser, named by a two-letter prefix before the menu's
            // name.
            const auto *firefox = window->findChild<QAction *>(u"FF" + e);
            const auto *chrome = window->findChild<QAction *>(u"CH" + e);
            const auto *edge = window->findChild<QAction *>(u"ED" + e);
            const auto *explorer = window->findChild<QAction *>(u"IE" + e);
            // All four entries must exist, even the hidden ones.
            ASSERT_TRUE(firefox && chrome && edge && explorer);
            EXPECT_TRUE(firefox->isVisible());
            EXPECT_FALSE(chrome->isVisible());
            EXPECT_FALSE(edge->isVisible());
            EXPECT_FALSE(explorer->isVisible()) << "a Windows program";
        }
        // No name starting with FF may be among those the controls failed to find.
        EXPECT_TRUE(NamedControls::missing().filter(QStringLiteral("FF")).isEmpty())
            << qPrintable(NamedControls::missing().join(u", "));
        // The windows go in the program's order, the main window last.
        windows().MainForm = form.release();
        deleteWindows();
    }
    Launcher::instance().setLocator(BrowserLocator());
}

namespace {

// The entries a menu draws when `control` is clicked at `at` (its centre when null) with
// `button`; the menu is closed again.
QStringList entriesOfMenuOn(QWidget *control, QPoint at, Qt::MouseButton button)
{
    QStringList entries;
    bool looked = false;
    // Polled: the menu may open late and run a loop of its own.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        // Reads only the first menu that opens, and only once.
        if (looked || !menu)
            return;
        looked = true;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                entries << RealInput::drawnEntry(menu, a).text.remove(u'&');
        // Closing the menu ends its loop, so the click below can return.
        menu->close();
    });
    poll.start();
    EXPECT_TRUE(RealInput::click(control, at, button));
    // Fails with the control's name if no menu opened.
    EXPECT_TRUE(waitUntil([&looked] { return looked; })) << qPrintable(control->objectName());
    return entries;
}

// The comparison menu of the detail panel and the search label's menu of a text that found
// nothing read in the language the user chose, each browser's entry named like the others.
TEST(MainWindowLinkMenus, ComparisonAndSearchEntriesFollowTheChosenLanguage)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    // Fakes for all three browsers, so each browser's entry is expected in the menus.
    for (const char *browser : {"firefox", "google-chrome", "microsoft-edge"})
        ASSERT_TRUE(makeFakeBrowser(bin, QString::fromLatin1(browser)));
    Launcher::instance().setLocator(BrowserLocator({bin}));
    auto form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
    windows().MainForm = form.get();
    createWindowsAfterMainWindow();
    activateMainWindowAsStarted(*form);
    form->resize(1800, 1100);
    QApplication::processEvents();
    auto *id1 = form->findChild<QLineEdit *>(QStringLiteral("EditID1"));
    auto *compare = form->findChild<QToolButton *>(QStringLiteral("BtnCompareMulti"));
    auto *searchLabel = form->findChild<QLabel *>(QStringLiteral("LabelSearchSP"));
    ASSERT_TRUE(id1 && compare && searchLabel);
    // Reads the label again on each call, so every check sees the current product.
    const auto partNo = [&form] {
        return form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text();
    };

    for (const char *code : {"FR", "DE", "EN"}) {
        SCOPED_TRACE(code);
        // The list entries start with the language code; the index found is the language block the
        // program should switch to.
        const int block =
            form->LanguageCB->findText(QString::fromLatin1(code), Qt::MatchStartsWith);
        ASSERT_GE(block, 0);
        ASSERT_TRUE(RealInput::click(form->LanguageCB));
        QAbstractItemView *languages = form->LanguageCB->view();
        ASSERT_TRUE(waitUntil([languages] { return languages->isVisible(); }));
        ASSERT_TRUE(RealInput::clickItem(languages, languages->model()->index(block, 0)));
        // The switch is done once the interface language reports that block.
        ASSERT_TRUE(waitUntil([&] { return form->context().Language->block() == block; }));
        const Texts &texts = form->context().Language->texts();

        ASSERT_TRUE(RealInput::typeInto(id1, QStringLiteral("5230147")));
        ASSERT_EQ(partNo(), u"5230147");
        // Each comparison entry is a language text, an arrow, then where it goes.
        const QString compareText = texts.line(47) + u" -> ";
        // A click three pixels inside the right edge lands on the button's menu arrow, which opens
        // the menu instead of running the button's command.
        const QStringList compared = entriesOfMenuOn(
            compare, QPoint(compare->width() - 3, compare->height() / 2), Qt::LeftButton);
        // The first ending is a language text whose ampersand is removed, just as the read entries
        // have theirs removed.
        for (const QString &ending :
             {QString(texts.line(28)).remove(u'&'), QStringLiteral("Outlook"),
              QStringLiteral("Firefox"), QStringLiteral("Chrome"), QStringLiteral("Edge")})
            EXPECT_TRUE(compared.contains(compareText + ending))
                << qPrintable(ending) << " in: " << qPrintable(compared.join(u" | "));

        // A text that finds nothing shows the search label with that text.
        ASSERT_TRUE(RealInput::typeInto(id1, QStringLiteral("zz äq")));
        ASSERT_TRUE(waitUntil([searchLabel] { return searchLabel->isVisible(); }));
        const QString searched = searchLabel->text();
        // A null point clicks the label at its centre; the right button opens its menu.
        const QStringList offered = entriesOfMenuOn(searchLabel, {}, Qt::RightButton);
        for (const char *ending : {" -> Firefox", " -> Chrome", " -> Edge"})
            EXPECT_TRUE(offered.contains(searched + QString::fromLatin1(ending)))
                << ending << " in: " << qPrintable(offered.join(u" | "));
    }
    // Handed to the window list before deleteWindows, so the form is deleted only once.
    windows().MainForm = form.release();
    deleteWindows();
    Launcher::instance().setLocator(BrowserLocator());
}

} // namespace
