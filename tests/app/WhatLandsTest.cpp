// What lands in the parts list, the opened address, the job file and the spreadsheet after a
// user's steps through the composed main window, over the real catalogue, a copy of the demo
// add-on folder and the web stand-in: clicks and keys go where the controls are drawn.
#include "app/AppContext.h"
#include "app/CompositionAdapters.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/AddOnFiles.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/BrowseController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/Add2AdditionalSearchKeyForm.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/CredentialStore.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "partslist/PartsListState.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"
#include "shell/WebServiceSettings.h"
#include "support/DemoAddOnFolder.h"
#include "support/FakeBrowser.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "support/WebStandIn.h"
#include "ui_MainForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records every start and every address instead of running anything.
class Starts : public ProcessStarter {
public:
    QStringList opened;                          // addresses and files handed to the desktop
    QList<QPair<QString, QStringList>> programs; // programs started with their arguments
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        programs.append({program, arguments});
        // A browser reads the local page it is given at once.
        const QUrl url(arguments.value(0));
        QFile page(url.toLocalFile());
        startedPages << (url.isLocalFile() && page.open(QIODevice::ReadOnly) ? page.readAll()
                                                                             : QByteArray());
        return true;
    }
    bool openWithDesktop(const QUrl &url) override
    {
        opened << (url.isLocalFile() ? url.toLocalFile() : url.toString());
        // A page handed over is read as the browser reads it, at once.
        QFile page(url.toLocalFile());
        pages << (url.isLocalFile() && page.open(QIODevice::ReadOnly) ? page.readAll()
                                                                      : QByteArray());
        const QCursor *cursor = QApplication::overrideCursor();
        openedWaiting << (cursor && cursor->shape() == Qt::WaitCursor);
        return true;
    }
    QList<bool> openedWaiting;      // the wait cursor showed while the address was handed over
    QList<QByteArray> pages;        // the content of each local page handed over
    QList<QByteArray> startedPages; // the same for the first argument of each program started
};

constexpr int IdRole = Qt::UserRole + 1; // the tree's category number

class WhatLands : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // English (United Kingdom): the new portal, the EMEA local-focus products; the EU range.
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteInteger(QStringLiteral("ProductRange"), 0);
        store.WriteBool(QStringLiteral("OverwriteLanguage2018_03"), true);
        store.WriteInteger(QStringLiteral("OverwriteLanguageIndex"), 10);
        store.WriteBool(QStringLiteral("OutDatedProducts"), true);
        ASSERT_TRUE(standIn.start());
        store.WriteString(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress),
                          standIn.baseAddress());
        Launcher::instance().setStarter(starts);
    }
    void TearDown() override
    {
        stop();
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A copy of the demo folder with these files written over it.
    QString folderWith(const QList<QPair<QString, QByteArray>> &files = {})
    {
        const QString folder = m_data.path() + u'/';
        const QDir demo(demoAddOnFolder());
        for (const QString &name : demo.entryList(QDir::Files)) {
            QFile::remove(folder + name);
            QFile::copy(demo.filePath(name), folder + name);
        }
        for (const auto &[name, bytes] : files) {
            QFile f(folder + name);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
        }
        return folder;
    }

    // The program as it starts: the main window with its parts-list window, on the folder.
    void start(const QString &folder)
    {
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        useDemoAddOnFolder(*form);
        form->context().FolderLocation = folder;
        form->context().ExeDir = folder;
        windows().MainForm = form.get();
        windows().PartListForm = new TPartListForm;
        activateMainWindow(*form);
        // Large enough for every button of the detail panel.
        form->resize(1800, 1100);
        QApplication::processEvents();
        ASSERT_TRUE(form->catalogueView->productList());
        form->searchInput()->refreshSettings();
        form->activateWindow();
        QApplication::processEvents();
    }
    // Closes as the user does, which saves the lists.
    void stop()
    {
        if (!form)
            return;
        form->close();
        delete windows().PartListForm;
        windows().PartListForm = nullptr;
        form.reset();
        windows().MainForm = nullptr;
    }

    template <typename T = QWidget> T *child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    QString label(const char *name) const
    {
        const auto *l = child<QLabel>(name);
        return l ? l->text() : QString();
    }
    ::testing::AssertionResult typeInto(const char *field, const QString &text)
    {
        return RealInput::typeInto(child<QLineEdit>(field), text);
    }
    ::testing::AssertionResult press(const char *button)
    {
        return RealInput::click(child<QToolButton>(button));
    }
    // Opens the menu on the button's arrow, as the user does, and clicks the entry chosen.
    ::testing::AssertionResult chooseOnArrow(const char *button,
                                             const std::function<QAction *(QMenu *)> &entry)
    {
        auto *b = child<QToolButton>(button);
        if (!b)
            return ::testing::AssertionFailure() << button << " missing";
        return chooseInMenu(b, QPoint(b->width() - 3, b->height() / 2), Qt::LeftButton, entry);
    }
    // Clicks `control` at `at` with `button`, and the entry chosen in the menu that pops up.
    ::testing::AssertionResult chooseInMenu(QWidget *control, QPoint at, Qt::MouseButton button,
                                            const std::function<QAction *(QMenu *)> &entry)
    {
        bool chosen = false, looked = false;
        QPointer<QMenu> menu;
        // Polled: the menu may open late on a loaded machine, and may run its own loop; its
        // entry is clicked once it is up.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (looked || !(menu = qobject_cast<QMenu *>(RealInput::openPopup())))
                return;
            looked = true;
            QAction *a = entry(menu);
            chosen = a && RealInput::clickMenuEntry(menu, a);
            if (!chosen)
                menu->close();
        });
        poll.start();
        if (auto clicked = RealInput::click(control, at, button); !clicked)
            return clicked;
        if (!waitUntil([&looked] { return looked; }))
            return ::testing::AssertionFailure()
                   << "no menu opened on " << qPrintable(control->objectName());
        // The next click waits for the menu to go, as the hand does.
        waitUntil([&menu] { return !menu || !menu->isVisible(); });
        return chosen ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure()
                            << "no entry chosen on " << qPrintable(control->objectName());
    }
    static std::function<QAction *(QMenu *)> entryNamed(const char *name)
    {
        return [name](QMenu *menu) { return menu->findChild<QAction *>(QLatin1String(name)); };
    }
    const ProductList &list() const { return *form->catalogueView->productList(); }
    std::vector<PartsListRow> listRows(int listNo = 1) const
    {
        return form->context().PartsList->lists.model(listNo)->rows();
    }
    QString lastOpened() const { return starts->opened.value(starts->opened.size() - 1); }
    // The category the tree shows as its current node.
    int treeNode() const { return form->ui->ProductTree->currentIndex().data(IdRole).toInt(); }
    QModelIndex treeIndex(int id) const
    {
        const QAbstractItemModel *m = form->ui->ProductTree->model();
        return m->match(m->index(0, 0), IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    }

    QTemporaryDir m_config;
    QTemporaryDir m_data;
    WebStandIn standIn;
    std::shared_ptr<Starts> starts = std::make_shared<Starts>();
    std::unique_ptr<TMainForm> form;
};

// The service names another product for the typed codes: that product alone is selected, and
// the list takes it alone.
TEST_F(WhatLands, ConfigurationCheckThatJumpsSelectsTheNewProductOnly)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    standIn.data().cad.insert(QStringLiteral("6172292"),
                              {QStringLiteral("{NB=5}"), QStringLiteral("X"),
                               QStringLiteral("3341278"), QStringLiteral("0AXY12"), QString()});
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("6172292")));
    ASSERT_EQ(label("LabelPartNo"), u"6172292");
    // The configure button stands right of the check.
    const QWidget *checkButton = child("BtnCheckConfiguration");
    const QWidget *configure = child("BtnConfigure");
    ASSERT_TRUE(checkButton->isVisible() && configure->isVisible());
    EXPECT_GT(configure->mapTo(form.get(), QPoint()).x(),
              checkButton->mapTo(form.get(), QPoint(checkButton->width(), 0)).x());
    auto *check = form->configurationController();
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    prompts.clear();
    QSignalSpy checked(check, &ConfigurationController::checked);
    ASSERT_TRUE(press("BtnCheckConfiguration"));
    ASSERT_TRUE(checked.wait(kPatienceMs) || !checked.isEmpty());
    ASSERT_EQ(label("LabelPartNo"), u"3341278");
    EXPECT_EQ(prompts.messages().size(), 1);

    ASSERT_TRUE(press("BtnAddToPartsList"));
    const auto rows = listRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][PartsListColumn::PartNo], u"3341278");
    EXPECT_EQ(rows[0][PartsListColumn::ID1], u"0AXY12");
}

// A stroke typed after the product was shown goes with the basket link, opened by the button
// or copied from its menu.
TEST_F(WhatLands, BasketTakesTheStrokeTypedAfterTheProduct)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("326228")));
    ASSERT_TRUE(typeInto("Edit_X", QStringLiteral("12.5")));
    ASSERT_EQ(label("LabelTypeCode"), u"DSBG-32-12.5-R3");
    ASSERT_TRUE(press("BtnAdd2Basket"));
    EXPECT_TRUE(lastOpened().contains(u"&xm_1=12.5&")) << qPrintable(lastOpened());
    EXPECT_TRUE(lastOpened().contains(u"m_1=326228&")) << qPrintable(lastOpened());

    // The copy on the button's arrow.
    ASSERT_TRUE(
        chooseOnArrow("BtnAdd2Basket", [](QMenu *menu) { return menu->actions().value(0); }));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"&xm_1=12.5&")) << qPrintable(copied);
}

// Every route to a link of the shown product sends the fields as they are at the click: a stroke
// or a quantity typed after the product was shown, and typed over again.
TEST_F(WhatLands, EveryLinkRouteSendsTheFieldsAsTheyAreAtTheClick)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    const auto clipboard = [] { return QGuiApplication::clipboard()->text(); };
    const auto clickLabel = [this](const char *name) {
        return RealInput::click(child<QLabel>(name));
    };
    auto *search = child<QToolButton>("RightButton");
    struct Route {
        const char *name;
        std::function<::testing::AssertionResult()> act;
        bool copies; // what lands is the clipboard, else the address opened
    };
    const Route basket[] = {
        {"basket label", [&] { return clickLabel("LabelAdd2OnlineBasket"); }, false},
        {"basket button", [&] { return press("BtnAdd2Basket"); }, false},
        {"basket copy",
         [&] { return chooseOnArrow("BtnAdd2Basket", entryNamed("CopyAdd2Basket")); }, true},
        {"basket link entry",
         [&] { return chooseOnArrow("BtnAdd2Basket", entryNamed("CopyLinkAdd2Basket")); }, true},
    };
    const Route typeCodeRoutes[] = {
        {"search label", [&] { return clickLabel("LabelSearch"); }, false},
        {"search button", [&] { return RealInput::click(search, QPoint(4, search->height() / 2)); },
         false},
        {"search copy",
         [&] {
             auto *l = child<QLabel>("LabelSearch");
             return chooseInMenu(l, l->rect().center(), Qt::RightButton, entryNamed("CopySearch"));
         },
         true},
        {"CAD copy", [&] { return chooseOnArrow("BtnCAD", entryNamed("CopyCAD")); }, true},
    };
    const auto landed = [&](const Route &r) {
        QGuiApplication::clipboard()->clear();
        const qsizetype opened = starts->opened.size();
        const auto done = r.act();
        EXPECT_TRUE(done) << r.name;
        if (!r.copies)
            EXPECT_EQ(starts->opened.size(), opened + 1) << r.name;
        return r.copies ? clipboard() : lastOpened();
    };

    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("326228")));
    for (const QString stroke : {QStringLiteral("5"), QStringLiteral("12.5")}) {
        ASSERT_TRUE(typeInto("Edit_X", stroke));
        const QString typeCode = label("LabelTypeCode");
        ASSERT_EQ(typeCode, QString(u"DSBG-32-" + stroke + u"-R3"));
        for (const Route &r : basket) {
            const QString got = landed(r);
            EXPECT_TRUE(got.contains(u"&xm_1=" + stroke + u'&'))
                << r.name << ": " << qPrintable(got);
        }
        for (const Route &r : typeCodeRoutes) {
            const QString got = landed(r);
            EXPECT_TRUE(got.contains(u'=' + typeCode)) << r.name << ": " << qPrintable(got);
        }
    }

    // The quantity typed over the packing unit.
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147")));
    ASSERT_TRUE(typeInto("EditNo", QStringLiteral("7")));
    for (const Route &r : basket) {
        const QString got = landed(r);
        EXPECT_TRUE(got.contains(u"m_1=5230147&q_1=7&")) << r.name << ": " << qPrintable(got);
    }
}

// The page commands show the wait cursor until the browser has been started; the shop's direct
// login posts the password from a page of its own, never in an address.
TEST_F(WhatLands, PageCommandsWaitAndTheShopLoginPostsItsPassword)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147")));
    const struct {
        const char *name;
        std::function<::testing::AssertionResult()> act;
    } commands[] = {
        {"spare parts", [&] { return press("BtnSpareParts"); }},
        {"manual", [&] { return press("BtnUserManual"); }},
        {"is accessory of", [&] { return press("BtnReverseAccessories"); }},
        {"search",
         [&] {
             auto *b = child<QToolButton>("RightButton");
             return RealInput::click(b, QPoint(4, b->height() / 2));
         }},
        {"logo", [&] { return press("LOGO"); }},
        {"product family",
         [&] {
             auto *b = child<QToolButton>("PF_DropDown");
             return chooseInMenu(b, {}, Qt::LeftButton, entryNamed("PFTubes"));
         }},
    };
    for (const auto &c : commands) {
        const qsizetype before = starts->opened.size();
        ASSERT_TRUE(c.act()) << c.name;
        ASSERT_EQ(starts->opened.size(), before + 1) << c.name;
        EXPECT_TRUE(starts->openedWaiting.last()) << c.name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    }

    const QString password = QStringLiteral("p&ss\"w<1>");
    form->productInfo->shopUser = QStringLiteral("jo doe");
    form->productInfo->shopPassword = password;
    form->productInfo->loginPageLifetimeMs = 0;
    ASSERT_TRUE(press("LOGO"));
    const QString page = lastOpened();
    EXPECT_TRUE(starts->openedWaiting.last());
    const QString html = QString::fromUtf8(starts->pages.last());
    ASSERT_FALSE(html.isEmpty()) << qPrintable(page);
    for (const char *part :
         {"<form method=\"post\" accept-charset=\"utf-8\" "
          "action=\"https://www.kavro.com/jsl/en-gb_gb/FORMDS/login\">",
          "name=\"l_user\" value=\"jo doe\"",
          "name=\"j_password\" value=\"p&amp;ss&quot;w&lt;1&gt;\"",
          "name=\"loginDirect\" value=\"true\"", "onload=\"document.forms[0].submit()\""})
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part << qPrintable(html);
    for (const QString &opened : starts->opened)
        EXPECT_FALSE(opened.contains(u"p&ss") || opened.contains(u"j_password"))
            << qPrintable(opened);
    // The page does not keep the password on the disk.
    EXPECT_TRUE(waitUntil([&page] { return !QFile::exists(page); }));
}

// A shop login stored in the keyring; nothing else may hold the password on the disk.
class ShopLogin : public WhatLands {
protected:
    void SetUp() override
    {
        WhatLands::SetUp();
        SettingsStore(SettingsStore::defaultPath())
            .WriteBool(QString::fromLatin1(StoredCredentials::kInKeyring), true);
        TMainForm::useCredentialStore([] {
            auto keyring = std::make_unique<MemoryCredentialStore>();
            keyring->write(QString::fromLatin1(StoredCredentials::kOlsUser), QStringLiteral("jo"));
            keyring->write(QString::fromLatin1(StoredCredentials::kOlsPassword), password);
            return keyring;
        });
    }
    void TearDown() override
    {
        WhatLands::TearDown();
        TMainForm::useCredentialStore({});
        Launcher::instance().setLocator(BrowserLocator());
    }
    // The files of the private temporary folder that hold the password.
    static QStringList filesWithThePassword()
    {
        QStringList found;
        const QDir dir(FileUtils::GetTempDir());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(password.toUtf8()))
                found << name;
        }
        return found;
    }
    static inline const QString password = QStringLiteral("Kz9-secret-7");
};

// The page that posts the shop password goes when the window closes, not only minutes later.
TEST_F(ShopLogin, PageGoesWithTheWindow)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(press("LOGO"));
    ASSERT_FALSE(starts->pages.isEmpty());
    EXPECT_TRUE(starts->pages.last().contains(password.toUtf8())) << qPrintable(lastOpened());
    EXPECT_FALSE(filesWithThePassword().isEmpty()); // still there for the browser
    form->close();
    EXPECT_EQ(filesWithThePassword(), QStringList());
}

// The logo opens the shop in the browser chosen in the settings: its start page, and the login
// page of ours as a file address, never the desktop's default browser.
TEST_F(ShopLogin, OpensInTheChosenBrowser)
{
    QTemporaryDir bin;
    ASSERT_TRUE(makeFakeBrowser(bin.path(), QStringLiteral("firefox")));
    const QString firefox = bin.filePath(QStringLiteral("firefox"));
    Launcher::instance().setLocator(BrowserLocator({bin.path()}));
    SettingsStore(SettingsStore::defaultPath())
        .WriteInteger(QStringLiteral("Browser"), int(Browser::Firefox));
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(press("LOGO"));
    ASSERT_EQ(starts->programs.size(), 1);
    EXPECT_EQ(starts->programs.last().first, firefox);
    const QStringList arguments = starts->programs.last().second;
    ASSERT_EQ(arguments.size(), 1);
    EXPECT_TRUE(arguments[0].startsWith(u"file:///")) << qPrintable(arguments[0]);
    EXPECT_FALSE(arguments[0].contains(password)) << qPrintable(arguments[0]);
    const QString html = QString::fromUtf8(starts->startedPages.last());
    for (const QString &part :
         QStringList{QStringLiteral("action=\"https://www.kavro.com/jsl/"),
                     QStringLiteral("name=\"l_user\" value=\"jo\""),
                     QStringLiteral("name=\"j_password\" value=\"") + password})
        EXPECT_TRUE(html.contains(part)) << qPrintable(part) << qPrintable(html);

    // Without a shop user (as the settings dialog leaves it), the shop's start page.
    form->productInfo->shopUser.clear();
    ASSERT_TRUE(press("LOGO"));
    ASSERT_EQ(starts->programs.size(), 2);
    EXPECT_EQ(starts->programs.last().first, firefox);
    EXPECT_TRUE(starts->programs.last().second.value(0).startsWith(u"https://www."))
        << qPrintable(starts->programs.last().second.value(0));
    EXPECT_TRUE(starts->opened.isEmpty()) << qPrintable(starts->opened.join(u", "));
}

// A customer's "Logo.jpg" beside the program shows on the logo button, whose click still opens
// the shop: no second button that does nothing.
TEST_F(WhatLands, CustomerLogoShowsOnTheLogoButtonThatKeepsItsClick)
{
    QImage picture(120, 40, QImage::Format_RGB32);
    picture.fill(QColor(255, 128, 0));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG"));
    start(folderWith({{QStringLiteral("Logo.jpg"), jpeg}}));
    ASSERT_FALSE(HasFatalFailure());

    const QList<QToolButton *> logos = form->findChildren<QToolButton *>(QStringLiteral("LOGO"));
    ASSERT_EQ(logos.size(), 1);
    QToolButton *logo = logos.first();
    ASSERT_FALSE(logo->icon().isNull());
    // The button shows the customer's orange, not the maker's name.
    const QImage shown = logo->grab().toImage();
    const QColor middle = shown.pixelColor(shown.rect().center());
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.blue(), 80);

    const qsizetype before = starts->opened.size();
    ASSERT_TRUE(press("LOGO"));
    ASSERT_EQ(starts->opened.size(), before + 1);
    EXPECT_TRUE(lastOpened().startsWith(u"https://www.")) << qPrintable(lastOpened());
}

// With the detail area dragged larger, the shown product's high-resolution photo comes with its
// quick data sheet: its top features are asked at once.
TEST_F(WhatLands, EnlargedDetailAreaAsksTheQuickDataOfTheShownProduct)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    auto *splitter = child<QSplitter>("SplitterTop");
    QWidget *handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    ASSERT_TRUE(RealInput::press(handle, grip));
    ASSERT_TRUE(RealInput::moveTo(handle, grip + QPoint(0, 60)));
    ASSERT_TRUE(RealInput::release(handle, grip)); // the handle followed the pointer
    ASSERT_TRUE(form->pictureSurroundings()->detailAreaEnlarged());

    standIn.clearRequests();
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("326228")));
    EXPECT_TRUE(waitUntil([this] {
        for (const RecordedRequest &r : standIn.requests())
            if (r.target.contains("Qarto3DatTopFeatures"))
                return true;
        return false;
    })) << "no top features asked";
}

// An area the user never dragged larger asks nothing more of the shown product, however much it
// grew with the window or with a product of more rows shown before.
TEST_F(WhatLands, AreaGrownWithoutTheUserAsksNoLargePhotoNorQuickData)
{
    const struct {
        const char *why;
        QSize window;
        QStringList shown;
    } cases[] = {
        {"a larger window", {1900, 1150}, {QStringLiteral("7735755")}},
        {"a taller product before", {}, {QStringLiteral("326228"), QStringLiteral("5230147")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        start(folderWith());
        ASSERT_FALSE(HasFatalFailure());
        form->resize(c.window.isValid() ? c.window : form->minimumSize().expandedTo(QSize(0, 640)));
        QApplication::processEvents();
        for (const QString &partNo : c.shown) {
            standIn.clearRequests();
            ASSERT_TRUE(typeInto("EditID1", partNo));
            ASSERT_EQ(label("LabelPartNo"), partNo);
            QApplication::processEvents();
        }
        EXPECT_FALSE(form->pictureSurroundings()->detailAreaEnlarged());
        for (const RecordedRequest &r : standIn.requests())
            EXPECT_FALSE(r.target.contains("Qarto3DatTopFeatures") || r.target.contains("/PIC/"))
                << r.target.constData();
        stop();
    }
}

// With the detail area dragged larger, a language switch shows the product anew with its quick
// data sheet asked in the new language, also while the old language's answer is still on its
// way; the sheet takes the room the user gave the area and never holds the area larger.
TEST_F(WhatLands, LanguageSwitchRefillsTheQuickDataSheetOfTheEnlargedArea)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    const QList<std::pair<QString, QString>> four = {
        {QStringLiteral("Size"), QStringLiteral("32")},
        {QStringLiteral("Port"), QStringLiteral("G1/8")},
        {QStringLiteral("Pressure"), QStringLiteral("1-10 bar")},
        {QStringLiteral("Mount"), QStringLiteral("Flange")}};
    standIn.data().topFeatures.insert(QStringLiteral("5230147"), four);
    standIn.data().topFeatures.insert(QStringLiteral("935359"), four);
    // As narrow and low as the window goes (as at a first start), where the sheet's rows stand
    // below the panel's buttons.
    form->resize(form->minimumSize().expandedTo(QSize(0, 640)));
    QApplication::processEvents();
    auto *splitter = child<QSplitter>("SplitterTop");
    QWidget *handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    const int firstHeight = splitter->sizes().value(0);
    ASSERT_TRUE(RealInput::press(handle, grip));
    ASSERT_TRUE(RealInput::moveTo(handle, grip + QPoint(0, 90)));
    ASSERT_TRUE(RealInput::release(handle, grip));
    const int dragged = splitter->sizes().value(0);
    ASSERT_GT(dragged, firstHeight);
    const auto featureRequests = [this] {
        QList<QByteArray> asked;
        for (const RecordedRequest &r : standIn.requests())
            if (r.target.contains("Qarto3DatTopFeatures"))
                asked << r.target;
        return asked;
    };
    const auto sheetRows = [this] {
        auto *rows = form->findChild<QTreeWidget *>(QStringLiteral("QuickDatasheetRows"));
        return rows && rows->isVisible() ? rows->topLevelItemCount() : 0;
    };
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147")));
    ASSERT_TRUE(waitUntil([&] { return sheetRows() == 4; })) << "no sheet before the switch";
    const QList<QByteArray> english = featureRequests();
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(splitter->sizes().value(0), dragged) << "the sheet widened the area";

    standIn.clearRequests();
    ASSERT_TRUE(RealInput::click(form->LanguageCB));
    QWidget *popup = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (popup = RealInput::openPopup()) != nullptr; }));
    auto *entries = popup->findChild<QAbstractItemView *>();
    ASSERT_TRUE(entries);
    const int german = form->LanguageCB->findText(QStringLiteral("DE"), Qt::MatchStartsWith);
    ASSERT_GE(german, 0);
    ASSERT_TRUE(RealInput::clickItem(entries, entries->model()->index(german, 0)));
    ASSERT_EQ(form->LanguageCB->currentIndex(), german);

    EXPECT_TRUE(waitUntil([&] { return !featureRequests().isEmpty(); }))
        << "no top features asked after the switch";
    const QList<QByteArray> afterSwitch = featureRequests();
    if (!afterSwitch.isEmpty())
        EXPECT_TRUE(afterSwitch.last().contains("lang=de_de")) << afterSwitch.last().toStdString();
    EXPECT_TRUE(waitUntil([&] { return sheetRows() == 4; })) << "the sheet is gone";

    // Another product in German whose sheet has not come yet, then back to English by keys in
    // the language box: the German answer must not fill the English sheet.
    standIn.hold("/cat/de_de/qarto3dattopfeatures");
    standIn.clearRequests();
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("935359")));
    ASSERT_TRUE(waitUntil([&] { return !standIn.heldOpen().isEmpty(); }));
    standIn.clearRequests();
    form->LanguageCB->setFocus(); // where the click above left it; the keys are the route
    // One letter: two would be read as one search only within the keyboard's interval, which a
    // loaded machine may pass between the keys.
    RealInput::type(QStringLiteral("E"));
    RealInput::key(Qt::Key_Return);
    ASSERT_TRUE(form->LanguageCB->currentText().startsWith(u"EN"))
        << form->LanguageCB->currentText().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        const QList<QByteArray> asked = featureRequests();
        return !asked.isEmpty() && asked.last().contains("parts=935359") &&
               !asked.last().contains("lang=de_de");
    })) << "the sheet was not asked in the new language";
    EXPECT_TRUE(waitUntil([&] { return sheetRows() == 4; })) << "the sheet is gone";
    EXPECT_TRUE(waitUntil([&] { return standIn.heldOpen().isEmpty(); }))
        << "the German request is still waited for";

    // The area goes back as low as the product's texts and buttons let it, sheet or not.
    const QPoint at = handle->rect().center();
    ASSERT_TRUE(RealInput::press(handle, at));
    ASSERT_TRUE(RealInput::moveTo(handle, at - QPoint(0, 90)));
    ASSERT_TRUE(RealInput::release(handle, at - QPoint(0, 90)));
    EXPECT_EQ(splitter->sizes().value(0), child("PanelSubTop")->minimumHeight());
    EXPECT_LT(splitter->sizes().value(0), firstHeight + 40);
}

// The parts-list window's shipping-date button tells, as its hint, for which country or customer
// the dates are asked: the caption of the detail panel's button.
TEST_F(WhatLands, ShippingDateHintOfThePartsListNamesTheCountry)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147")));
    const QString caption = child<QToolButton>("BtnDeliveryDate")->text();
    ASSERT_EQ(caption, u"Shipping date [United Kingdom]");
    auto *command =
        windows().PartListForm->findChild<QAction *>(QStringLiteral("ButtonDeliveryDatePartsList"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->toolTip(), caption);
}

// The search button beside the first field opens the address of the shown product.
TEST_F(WhatLands, SearchButtonOpensTheShownProductsAddress)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char *typed, *stroke, *address;
    } cases[] = {
        {"5230147", "", "/gb/en/a/5230147/?CallerID=Orvanta"},
        {"692016", "", "/gb/en/a/692016/?CallerID=Orvanta"}, // outdated: its support page
        {"326228", "12.5",
         "/gb/en/a/326228/?identCode1=DSBG-32-12.5-R3&autoShowConfigurator=true&CallerID=Orvanta"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(typeInto("EditID1", QString::fromLatin1(c.typed)));
        ASSERT_EQ(label("LabelPartNo"), QString::fromLatin1(c.typed));
        if (*c.stroke) {
            ASSERT_TRUE(typeInto("Edit_X", QString::fromLatin1(c.stroke)));
        }
        auto *search = child<QToolButton>("RightButton");
        // The button's own part, left of its menu arrow.
        ASSERT_TRUE(RealInput::click(search, QPoint(4, search->height() / 2)));
        EXPECT_TRUE(lastOpened().endsWith(QString::fromLatin1(c.address)))
            << c.typed << ": " << qPrintable(lastOpened());
    }
}

// A customer's keys for a local-focus stroke product: typing or copying its part number finds
// the catalogue row, not a key's fixed stroke.
TEST_F(WhatLands, PartNumberOfALocalFocusProductFindsItsCatalogueRow)
{
    start(folderWith({{QStringLiteral("AdditionalSearchkey.txt"),
                       "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\nShowFastType=0\r\n"
                       "[Additional_SearchKey]\r\nC-326=326228;DSBG-32-200-R3\r\n"
                       "C-327=326228;DSBG-32-300-R3\r\n"}}));
    ASSERT_FALSE(HasFatalFailure());
    int keyRows = 0;
    for (qsizetype r = 0; r < list().size(); ++r)
        if (list().row(r).PARTNO_ == u"326228") {
            // The catalogue row is local focus in this region, its key rows are not.
            EXPECT_EQ(list().row(r).SEG_, list().row(r).TYPE_.contains(u"    ") ? u"A" : u"X");
            keyRows += list().row(r).TYPE_.contains(u"    ") ? 0 : 1;
        }
    ASSERT_EQ(keyRows, 2);
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("326228")));
    EXPECT_EQ(label("LabelTypeCode"), u"DSBG-32-    -R3");
    EXPECT_EQ(child<QLineEdit>("Edit_X")->text(), QString());
    ASSERT_TRUE(press("BtnAddToPartsList"));

    RealInput::copyInAnotherProgram(QStringLiteral("326228"));
    EXPECT_EQ(label("LabelTypeCode"), u"DSBG-32-    -R3");
    EXPECT_EQ(child<QLineEdit>("Edit_X")->text(), QString());
    ASSERT_TRUE(press("BtnAddToPartsList"));
    const auto rows = listRows();
    ASSERT_EQ(rows.size(), 2u);
    for (const PartsListRow &row : rows) {
        EXPECT_EQ(row[PartsListColumn::Stroke], QString());
        EXPECT_EQ(row[PartsListColumn::CustPartNo], QString());
    }
}

// Customer keys for a product narrowed by the keys button: a key in the input field that leaves
// its text as it is (End) searches it again, and the whole list comes back with the catalogue row
// selected alone.
TEST_F(WhatLands, KeyAfterTheKeysButtonShowsTheWholeListWithTheCatalogueRow)
{
    start(folderWith({{QStringLiteral("AdditionalSearchkey.txt"),
                       "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\nShowFastType=0\r\n"
                       "[Additional_SearchKey]\r\nC-326=326228;DSBG-32-200-R3\r\n"
                       "C-327=326228;DSBG-32-300-R3\r\n"}}));
    ASSERT_FALSE(HasFatalFailure());
    auto *products = form->productListPanel().ProductList();
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("326228")));
    ASSERT_TRUE(press("BtnFilterByAddSearchKey"));
    ASSERT_LT(products->model()->rowCount(), list().size());

    auto *field = child<QLineEdit>("EditID1");
    ASSERT_TRUE(RealInput::click(field));
    RealInput::key(Qt::Key_End);
    ASSERT_TRUE(waitUntil([&] { return products->model()->rowCount() == list().size(); }));
    EXPECT_EQ(field->text(), u"326228");
    const QModelIndexList selected = products->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), products->currentIndex().row());
    const TListData *row = form->catalogueView->model()->rowData(products->currentIndex());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PARTNO_, u"326228");
    EXPECT_EQ(row->TYPE_, u"DSBG-32-    -R3");
}

// The CAD basket leaves configurable, customer and outdated products out, also when the
// customer's products file is not enciphered.
TEST_F(WhatLands, CadBasketJobHoldsCatalogueProductsOnly)
{
    const QString folder = folderWith({{QStringLiteral("AdditionalProducts.txt"),
                                        "[Settings]\r\nDescription=ACME parts\r\n"
                                        "[Additional_Products]\r\n"
                                        "900001;ACME-BRACKET-1;Mounting bracket;;1;;;\r\n"}});
    // The part manager and its basket tool, as installed.
    const QString install = folder + u"cad/";
    for (const char *file : {"software/bin/x86/32/assistantredirector.exe",
                             "data/23d-libs/kavro/script/qarto/cadbasket.exe"}) {
        QDir().mkpath(QFileInfo(install + QString::fromLatin1(file)).absolutePath());
        QFile tool(install + QString::fromLatin1(file));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    }
    QFile env(install + u"Software/start.env");
    QDir().mkpath(install + u"Software");
    ASSERT_TRUE(env.open(QIODevice::WriteOnly));
    env.write("[ENVIRONS]\nCADENAS_DATA=" + QFile::encodeName(install + u"data") + "\n");
    env.close();
    {
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteString(QStringLiteral("CAD/Version"), QStringLiteral("12"));
        store.WriteString(QStringLiteral("CAD/12/InstallDir"), install);
    }
    start(folder);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(form->catalogueView->release().IsAddProductsCrypted());
    QToolButton *basket = child<QToolButton>("BtnCADMulti");
    ASSERT_TRUE(basket);

    ASSERT_TRUE(chooseAllProducts(*form));
    QTreeView *view = form->productListPanel().ProductList();
    ProductListModel *model = form->catalogueView->model();
    const QStringList chosen = {QStringLiteral("5230147"), QStringLiteral("900001"),
                                QStringLiteral("6172292"), QStringLiteral("692016")};
    for (int k = 0; k < chosen.size(); ++k)
        ASSERT_TRUE(RealInput::clickItem(view,
                                         model->indexOfRow(list().indexOfPartNo(chosen[k]), 1),
                                         k ? Qt::ControlModifier : Qt::NoModifier))
            << qPrintable(chosen[k]);
    ASSERT_EQ(form->catalogueView->selectedRows().size(), 4u);
    ASSERT_TRUE(press("BtnCADMulti"));
    ASSERT_FALSE(starts->programs.isEmpty());
    const QString argument = starts->programs.back().second.value(0);
    QFile job(argument.section(u'"', 1, 1));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly)) << qPrintable(argument);
    const QByteArray lines = job.readAll();
    EXPECT_TRUE(lines.contains("PN:=5230147\r\n")) << lines.constData();
    for (const char *left : {"PN:=900001", "PN:=6172292", "PN:=692016"})
        EXPECT_FALSE(lines.contains(left)) << left;
}

// A row whose documentation is a file beside the program keeps it across a restart.
TEST_F(WhatLands, ListRowKeepsItsFileLinkAcrossARestart)
{
    const QString folder =
        folderWith({{QStringLiteral("AdditionalProducts.txt"),
                     "[Settings]\r\nDescription=ACME parts\r\n[Additional_Products]\r\n"
                     "900001;ACME-BRACKET-1;Mounting bracket;%EXEDIR%manual.pdf;1;;;\r\n"
                     "900002;ACME-BRACKET-2;Mounting bracket;/srv/docs/bracket 2.pdf;1;;;\r\n"}});
    start(folder);
    ASSERT_FALSE(HasFatalFailure());
    for (const char *partNo : {"900001", "900002"}) {
        ASSERT_TRUE(typeInto("EditID1", QString::fromLatin1(partNo)));
        ASSERT_EQ(label("LabelPartNo"), QString::fromLatin1(partNo));
        ASSERT_TRUE(press("BtnAddToPartsList"));
    }
    ASSERT_EQ(listRows().size(), 2u);
    stop();
    start(folder);
    ASSERT_FALSE(HasFatalFailure());
    const auto rows = listRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].links.ExternalDocumentationLink, u"%EXEDIR%manual.pdf");
    EXPECT_EQ(rows[1].links.ExternalDocumentationLink, u"/srv/docs/bracket 2.pdf");
}

// Each spreadsheet export of a list is a file of its own: the workbook opened before stays.
TEST_F(WhatLands, SecondSpreadsheetExportLeavesTheFirstWorkbook)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147")));
    ASSERT_TRUE(press("BtnAddToPartsList"));
    TPartListForm *lists = windows().PartListForm;
    lists->show();
    QApplication::processEvents();
    auto *excel = lists->findChild<QAction *>(QStringLiteral("ExcelRun"));
    ASSERT_TRUE(excel);
    QWidget *button = lists->ToolBar1->widgetForAction(excel);
    ASSERT_TRUE(RealInput::click(button));
    ASSERT_EQ(starts->opened.size(), 1);
    const QString first = starts->opened[0];
    QFile::resize(first, 10); // the user's edits, as far as this test cares
    ASSERT_TRUE(RealInput::click(button));
    ASSERT_EQ(starts->opened.size(), 2);
    EXPECT_NE(starts->opened[1], first);
    EXPECT_EQ(QFileInfo(first).size(), 10);
    EXPECT_GT(QFileInfo(starts->opened[1]).size(), 10);
}

// After a product was found on the clipboard the tree follows the list again.
TEST_F(WhatLands, TreeFollowsTheListAfterAClipboardHit)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147")));
    const int node = list().row(list().indexOfPartNo(u"5230147")).TreeNode_[0];
    ASSERT_EQ(treeNode(), node);
    // The user narrows the list to another category.
    const int other = list().row(list().indexOfPartNo(u"326228")).TreeNode_[0];
    ASSERT_NE(other, node);
    QTreeView *tree = form->ui->ProductTree;
    ASSERT_TRUE(RealInput::clickItem(tree, treeIndex(other)));
    ASSERT_EQ(treeNode(), other);

    RealInput::copyInAnotherProgram(QStringLiteral("5230147"));
    ASSERT_EQ(label("LabelPartNo"), u"5230147");
    EXPECT_EQ(form->productListPanel().ProductList()->model()->rowCount(), list().size());
    EXPECT_EQ(treeNode(), node);
    // and at the next row the user moves to
    RealInput::click(form->productListPanel().ProductList()->viewport(),
                     form->productListPanel()
                         .ProductList()
                         ->visualRect(form->productListPanel().ProductList()->currentIndex())
                         .center());
    RealInput::key(Qt::Key_Down);
    const TListData *next = form->catalogueView->model()->rowData(
        form->productListPanel().ProductList()->currentIndex());
    ASSERT_TRUE(next);
    EXPECT_EQ(treeNode(), int(next->TreeNode_[0]));
}

// While a code is typed key by key the tree shows the found product's category after every key:
// selected alone, its path open and no other node, in view. So it stays whether a key keeps the
// category or changes it, and after the user scrolled the tree away between two keys.
TEST_F(WhatLands, TreeShowsTheCategoryOfEveryTypedKey)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    QTreeView *tree = form->ui->ProductTree;
    const QAbstractItemModel *nodes = tree->model();
    const auto shows = [&](const QString &code) -> ::testing::AssertionResult {
        const std::string typed = code.toStdString();
        const TListData *row = form->catalogueView->model()->rowData(
            form->productListPanel().ProductList()->currentIndex());
        if (!row)
            return ::testing::AssertionFailure() << typed << ": no row";
        const QModelIndex category = treeIndex(row->TreeNode_[0]);
        if (tree->currentIndex() != category ||
            tree->selectionModel()->selectedIndexes() != QModelIndexList{category})
            return ::testing::AssertionFailure() << typed << ": node " << treeNode()
                                                 << " shown for category " << row->TreeNode_[0];
        std::vector<QModelIndex> open;
        for (QModelIndex up = category.parent(); up.isValid(); up = up.parent())
            open.push_back(up);
        std::vector<QModelIndex> todo{QModelIndex()};
        while (!todo.empty()) {
            const QModelIndex parent = todo.back();
            todo.pop_back();
            for (int r = 0; r < nodes->rowCount(parent); ++r) {
                const QModelIndex node = nodes->index(r, 0, parent);
                const bool onPath = std::find(open.begin(), open.end(), node) != open.end();
                if (tree->isExpanded(node) != onPath)
                    return ::testing::AssertionFailure()
                           << typed << ": node " << node.data(IdRole).toInt()
                           << (onPath ? " closed" : " open");
                todo.push_back(node);
            }
        }
        if (!tree->viewport()->rect().contains(tree->visualRect(category)))
            return ::testing::AssertionFailure() << typed << ": category out of view";
        return ::testing::AssertionSuccess();
    };

    int kept = 0;
    int changed = 0;
    int before = -1;
    for (const QString code : {u"5230147"_qs, u"326228"_qs, u"935359"_qs, u"5230147"_qs}) {
        ASSERT_TRUE(typeInto("EditID1", code.left(1)));
        for (qsizetype typed = 1;; ++typed) {
            ASSERT_TRUE(shows(code.left(typed)));
            (treeNode() == before ? kept : changed) += 1;
            before = treeNode();
            if (typed == code.size())
                break;
            if (typed == 3) {
                // Scene: the user scrolls the category out of view between two keys.
                QScrollBar *bar = tree->verticalScrollBar();
                const int y = tree->visualRect(tree->currentIndex()).center().y();
                bar->setValue(y > tree->viewport()->height() / 2 ? 0 : bar->maximum());
            }
            RealInput::type(code.mid(typed, 1));
        }
        ASSERT_EQ(label("LabelPartNo"), code);
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(changed, 1);
}

// The customer-key button narrows the list and leaves the typed input alone.
TEST_F(WhatLands, KeysButtonKeepsTheTypedInput)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("935359")));
    ASSERT_EQ(label("LabelPartNo"), u"935359");
    ASSERT_TRUE(press("BtnFilterByAddSearchKey"));
    EXPECT_EQ(child<QLineEdit>("EditID1")->text(), u"935359");
    EXPECT_LT(form->productListPanel().ProductList()->model()->rowCount(), list().size());
}

// The tree: the outdated node follows the option, every released key applies the node, and a
// click on the all-products node ends an order id's mode.
TEST_F(WhatLands, TreeFollowsItsOptionKeysAndClicks)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    QTreeView *tree = form->ui->ProductTree;
    const QModelIndex outdated = treeIndex(9999);
    ASSERT_TRUE(outdated.isValid());
    EXPECT_FALSE(tree->isRowHidden(outdated.row(), outdated.parent()));

    // A key released in the tree applies its focused node, also one that does not move it:
    // after a search the tree shows the product's category without narrowing the list.
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147")));
    ASSERT_EQ(form->productListPanel().ProductList()->model()->rowCount(), list().size());
    tree->setFocus(); // scene: the user is in the tree
    RealInput::key(Qt::Key_Right);
    EXPECT_LT(form->productListPanel().ProductList()->model()->rowCount(), list().size());

    // An order id entered, then the all-products node: the order-id button goes.
    standIn.data().orderIds.insert(QStringLiteral("C5230147"), {QStringLiteral("5230147"), true});
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("C5230147")));
    RealInput::key(Qt::Key_Return);
    auto *vistrel = child<QToolButton>("BtnVistrel");
    ASSERT_TRUE(waitUntil([&] { return vistrel->isVisible(); }));
    ASSERT_TRUE(RealInput::clickItem(tree, treeIndex(0)));
    EXPECT_FALSE(vistrel->isVisible());

    // The option switched off in the settings: the node goes with it.
    form->context().options->setFlag(u"OutDatedProducts", false);
    EXPECT_TRUE(tree->isRowHidden(outdated.row(), outdated.parent()));
}

// Return on an order id the service does not know asks the service again.
TEST_F(WhatLands, ReturnOnAnUnknownOrderIdAsksAgain)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    const auto orderRequests = [this] {
        int n = 0;
        for (const RecordedRequest &r : standIn.requests())
            n += r.target.contains("Qarto3DatOrderId");
        return n;
    };
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("C99999999")));
    EXPECT_EQ(orderRequests(), 0);
    RealInput::key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return orderRequests() == 1; }));
    RealInput::key(Qt::Key_Return); // at once again: the service may know it now
    EXPECT_TRUE(waitUntil([&] { return orderRequests() == 2; }));
    RealInput::key(Qt::Key_End); // the text stays; the order id waits again
    RealInput::key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return orderRequests() == 3; }));
    EXPECT_EQ(orderRequests(), 3);
}

// An order id resolved beside a configurable product: the basket link orders by the order id
// the button shows, not by the part number the field now holds.
TEST_F(WhatLands, BasketOfAConfigurableProductTakesTheOrderIdShown)
{
    start(folderWith());
    ASSERT_FALSE(HasFatalFailure());
    standIn.data().orderIds.insert(QStringLiteral("C17968"), {QStringLiteral("6455"), true});
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("C17968")));
    ASSERT_EQ(label("LabelPartNo"), u"991378"); // found by the first key
    ASSERT_EQ(list().row(list().indexOfPartNo(u"991378")).BTN_, u"F");
    RealInput::key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return child<QToolButton>("BtnVistrel")->isVisible(); }));
    ASSERT_EQ(child<QToolButton>("BtnVistrel")->text(), u"C17968");
    ASSERT_TRUE(child<QToolButton>("BtnVistrel")->isVisible());
    ASSERT_EQ(child<QLineEdit>("EditID1")->text(), u"6455");
    ASSERT_TRUE(press("BtnAdd2Basket"));
    EXPECT_TRUE(lastOpened().contains(u"?m_1=991378&q_1=1&ic1_1=C17968&xm_1="))
        << qPrintable(lastOpened());
    EXPECT_FALSE(lastOpened().contains(u"ic2_1")) << qPrintable(lastOpened());
}

// A customer number copied in another program: the second ID code is the key's own, or none;
// an earlier key's, or that of a key that found nothing, never goes into the list.
TEST_F(WhatLands, CustomerKeyWithoutSecondCodeLeavesItEmpty)
{
    start(folderWith({{QStringLiteral("AdditionalSearchkey.txt"),
                       "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\n"
                       "[Additional_SearchKey]\r\nF-1=6172292;6172292;0AXY12\r\n"
                       "F-2=3341278;3341278\r\n"
                       "F 3=6172292;NOSUCHCODE1;0AXY12\r\nF3=3341278;3341278\r\n"}}));
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char *copied;
        const char *shownPartNo, *id2;
    } cases[] = {
        {"F-1", "6172292", "0AXY12"},
        {"F-2", "3341278", ""}, // after a key with a second code
        {"F3", "3341278", ""},  // after its first key found nothing
    };
    std::size_t added = 0;
    for (const auto &c : cases) {
        RealInput::copyInAnotherProgram(QString::fromLatin1(c.copied));
        ASSERT_EQ(label("LabelPartNo"), QString::fromLatin1(c.shownPartNo)) << c.copied;
        EXPECT_EQ(child<QLineEdit>("EditID2")->text(), QString::fromLatin1(c.id2)) << c.copied;
        ASSERT_TRUE(press("BtnAddToPartsList"));
        const auto rows = listRows();
        ASSERT_EQ(rows.size(), ++added) << c.copied;
        EXPECT_EQ(rows.back()[PartsListColumn::PartNo], QString::fromLatin1(c.shownPartNo));
        EXPECT_EQ(rows.back()[PartsListColumn::ID2], QString::fromLatin1(c.id2)) << c.copied;
    }
}

// The stroke of the last session comes back with its product: the type code shown and the
// table line copied carry it, as the links do.
TEST_F(WhatLands, StrokeOfTheLastSessionShowsInTheTypeCodeAndTheCopy)
{
    const QString folder = folderWith();
    start(folder);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(typeInto("EditID1", QStringLiteral("326228")));
    ASSERT_TRUE(typeInto("Edit_X", QStringLiteral("12.5")));
    ASSERT_EQ(label("LabelTypeCode"), u"DSBG-32-12.5-R3");
    stop();
    start(folder);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(label("LabelPartNo"), u"326228");
    ASSERT_EQ(child<QLineEdit>("Edit_X")->text(), u"12.5");
    EXPECT_EQ(label("LabelTypeCode"), u"DSBG-32-12.5-R3");

    // The table line on the copy button's arrow.
    ASSERT_TRUE(chooseOnArrow("BtnCopyAll", [](QMenu *menu) {
        return menu->findChild<QAction *>(QStringLiteral("CopyTableLine"));
    }));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"DSBG-32-12.5-R3")) << qPrintable(copied);
    EXPECT_FALSE(copied.contains(u"DSBG-32-    -R3")) << qPrintable(copied);
}

// A key added in the "+" dialog lands in the key file the start read, also when its name differs
// from the usual one in letter case; a key file gone since the start is told, not dropped unsaid.
TEST_F(WhatLands, AddedKeyLandsInTheKeyFileReadOrIsToldWhyNot)
{
    const struct {
        const char *fileName;
        bool removedAfterStart;
    } cases[] = {{"AdditionalSearchKey.txt", false},
                 {"ADDITIONALSEARCHKEY.TXT", false},
                 {"AdditionalSearchkey.txt", true}};
    for (const auto &c : cases) {
        const QString folder = folderWith();
        const QString keyFile = folder + QLatin1String(c.fileName);
        if (keyFile != folder + QStringLiteral("AdditionalSearchkey.txt"))
            ASSERT_TRUE(QFile::rename(folder + QStringLiteral("AdditionalSearchkey.txt"), keyFile));
        start(folder);
        ASSERT_FALSE(HasFatalFailure());
        if (c.removedAfterStart)
            ASSERT_TRUE(QFile::remove(keyFile));
        ASSERT_TRUE(typeInto("EditID1", QStringLiteral("5230147"))); // a product without a key
        ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
        prompts.clear();
        bool added = false;
        prompts.dialogs.push_back([this, &added](QDialog &d) {
            auto &f = static_cast<TAdd2AdditionalSearchKeyForm &>(d);
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            // Centred on the main window at the size it shows at.
            EXPECT_LE(
                (d.frameGeometry().center() - form->frameGeometry().center()).manhattanLength(), 2)
                << d.frameGeometry().x() << ',' << d.frameGeometry().y();
            EXPECT_TRUE(RealInput::typeInto(f.EditCustPartNo, QStringLiteral("new-1")));
            added = RealInput::click(f.ButtonAdd);
            waitUntil([&d] { return !d.isVisible(); });
            return d.result();
        });
        ASSERT_TRUE(press("BtnAddToAddSearchKey"));
        ASSERT_TRUE(added) << c.fileName;
        const QStringList told = prompts.messages();
        if (c.removedAfterStart) {
            ASSERT_EQ(told.size(), 1) << qPrintable(told.join(u'\n'));
            EXPECT_TRUE(told[0].contains(keyFile)) << qPrintable(told[0]);
            EXPECT_FALSE(QFile::exists(keyFile));
        } else {
            EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join(u'\n'));
            AddOn::LoadOptions o;
            o.folder = folder;
            const AddOn::Data back = AddOn::load(o);
            ASSERT_TRUE(back.searchKeys) << c.fileName;
            EXPECT_EQ(back.searchKeys->fileName, QLatin1String(c.fileName));
            const auto &keys = back.searchKeys->keys;
            bool added = false;
            for (std::size_t i = 0; i < keys.size(); ++i)
                added = added || (keys.CustPartNo(i) == u"NEW-1" && keys.PartNo(i) == u"5230147");
            EXPECT_TRUE(added) << c.fileName;
        }
        stop();
        QFile::remove(keyFile);
    }
}

} // namespace
