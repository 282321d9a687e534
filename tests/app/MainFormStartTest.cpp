#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/StartupPreparation.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/CredentialStore.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/ui/ShellWindows.h"
#include "support/DemoAddOnFolder.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Each test gets its own empty settings folder.
class MainFormStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Return runs the search, which opens a page: recorded here, never the user's browser.
        Launcher::instance().setStarter(opened);
    }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        qunsetenv("XDG_CONFIG_HOME");
    }
    std::shared_ptr<OpenRecorder> opened = std::make_shared<OpenRecorder>();
    QStringList storedNames() const
    {
        return SettingsStore(SettingsStore::defaultPath()).valueNames();
    }

    QTemporaryDir m_config;
};

// Calls `then` once, right after `target` has handled the first event of `type`.
class AfterEvent : public QObject {
public:
    AfterEvent(QObject &target, QEvent::Type type, std::function<void()> then)
        : m_type(type), m_then(std::move(then))
    {
        target.installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type && m_then)
            QTimer::singleShot(0, this, std::exchange(m_then, {}));
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_then;
};

void sendKey(QWidget *window, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(window->windowHandle(), &e);
}
} // namespace

// The installation id of a first start is not saved while the window is made or the first
// product found (a save waits for the disk), but soon after the first activation, or a little
// later without one.
TEST_F(MainFormStart, EmptyStoreGetsOnlyTheInstallationIdOnceTheWindowIsUp)
{
    for (const bool activated : {false, true}) {
        SCOPED_TRACE(activated ? "activated" : "never activated");
        QFile::remove(SettingsStore::defaultPath());
        QElapsedTimer sinceMade;
        sinceMade.start();
        TMainForm form;
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        EXPECT_EQ(form.windowTitle(), u"Orvanta Pro");
        EXPECT_TRUE(storedNames().isEmpty());
        EXPECT_TRUE(form.context().UserAgentString.startsWith(u"OrvantaPro2021.["));
        EXPECT_TRUE(form.context().UserAgentString.endsWith(u"];" + form.context().installationId));
        EXPECT_TRUE(form.context().FCreate);
        if (activated) {
            // What the store holds once the first activation is through: read by a call queued
            // at the activation itself, which runs before any later timer however slow the
            // machine.
            std::optional<QStringList> afterActivation;
            qint64 activatedAfter = 0;
            AfterEvent watch(form, QEvent::WindowActivate, [&] {
                afterActivation = storedNames();
                activatedAfter = sinceMade.elapsed();
            });
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            ASSERT_TRUE(form.firstActivationDone());
            ASSERT_TRUE(waitUntil([&] { return afterActivation.has_value(); }));
            // A machine so slow that the window came up only after the two seconds a start
            // without activation waits has saved it by then, as it should.
            if (activatedAfter < 2000)
                EXPECT_TRUE(afterActivation->isEmpty()) << qPrintable(afterActivation->join(u' '));
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return storedNames() == QStringList{QStringLiteral("GUID")}; }, 5000));
        EXPECT_EQ(SettingsStore(SettingsStore::defaultPath())
                      .ReadString(QStringLiteral("GUID"), QString()),
                  form.context().installationId);
    }
}

// A code typed as soon as the program starts reaches the splash while it has the keyboard, then
// the window before its first activation, when no field has the focus yet. Those keys are typed
// into the first field after the first activation, in order and ahead of the keys typed later,
// and the code is found; a Return among them runs its action once. Keys the desktop still gives
// the hidden splash follow them, and a function key given to it then runs its action once.
TEST_F(MainFormStart, ACodeTypedWhileTheWindowIsMadeIsFound)
{
    struct Case {
        const char *name;
        QString atSplash, atWindow, atHiddenSplash, typedAfter;
        bool returnAtSplash;
    };
    const Case cases[] = {
        {"split over the windows", QStringLiteral("82"), QStringLiteral("0"), QStringLiteral("7"),
         QStringLiteral("280"), false},
        {"all at the splash, with Return", QStringLiteral("8207280"), {}, {}, {}, true},
    };
    // The keys as the desktop delivers them to a window.
    const auto keysTo = [](QWindow *window, const QString &text) {
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *splash = new TSplashScreen(QString());
        windows().SplashScreen = splash;
        splash->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
        keysTo(splash->windowHandle(), c.atSplash);
        if (c.returnAtSplash)
            QTest::keyClick(splash->windowHandle(), Qt::Key_Return);
        {
            TMainForm form;
            QSignalSpy returns(&form, &TMainForm::returnActionRequested);
            form.winId();
            keysTo(form.windowHandle(), c.atWindow);
            EXPECT_FALSE(form.firstActivationDone());
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            ASSERT_TRUE(form.firstActivationDone());
            EXPECT_FALSE(splash->isVisible());
            EXPECT_EQ(returns.count(), c.returnAtSplash ? 1 : 0);
            QList<int> functionKeys;
            QObject::connect(&form, &TMainForm::functionKeyPressed,
                             [&](int n) { functionKeys << n; });
            keysTo(splash->windowHandle(), c.atHiddenSplash);
            QTest::keyClick(splash->windowHandle(), Qt::Key_F12);
            EXPECT_EQ(functionKeys, QList<int>{12});
            RealInput::type(c.typedAfter);
            const auto *field = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), u"8207280");
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return form.windowTitle().startsWith(u"8207280"); }, 2000))
                << qPrintable(form.windowTitle());
        }
        delete windows().SplashScreen;
        windows() = ProgramWindows{};
    }
}

TEST_F(MainFormStart, CloseBeforeThePartsListsAreLoadedSavesNothing)
{
    {
        TMainForm form; // never shown, so never activated
        EXPECT_EQ(form.ShowPartslist->text(), u"Sss");
        form.close();
    }
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("GUID")});
}

// A step of the creation that fails (here the desktop's password store) is shown to the user;
// the program goes on with the window as far as it was set up, and the close saves nothing.
TEST_F(MainFormStart, AFailedStepIsShownAndTheProgramGoesOnWithoutSaving)
{
    TMainForm::useCredentialStore([]() -> std::unique_ptr<CredentialStore> {
        throw std::runtime_error("The password store cannot be reached.");
    });
    {
        TMainForm form;
        TMainForm::useCredentialStore({});
        EXPECT_EQ(form.startupError(), u"The password store cannot be reached.");
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The window's notice names what failed.
        const ScriptedPrompts &prompts = scriptedPrompts(form.prompts());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !prompts.noticeTexts(QStringLiteral("StartupErrorBox")).isEmpty(); },
            5000));
        const ScriptedPrompts::Asked shown = prompts.notices().front();
        EXPECT_EQ(shown.text, u"The password store cannot be reached.");
        EXPECT_EQ(shown.title, u"Error");
        EXPECT_EQ(shown.icon, QMessageBox::Critical);
        EXPECT_EQ(shown.modality, Qt::WindowModal); // the half-built window waits for it
        // Keys still reach a window that was only half set up.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5})
            sendKey(&form, QEvent::KeyRelease, key);
        QTest::keyClicks(form.searchBar().EditID1(), QStringLiteral("5230147"));
        EXPECT_TRUE(form.isVisible());
        form.close();
    }
    EXPECT_TRUE(storedNames().isEmpty()) << qPrintable(storedNames().join(u' '));
}

TEST_F(MainFormStart, FirstActivationCompletesStartAndCloseSaves)
{
    {
        TMainForm form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_TRUE(form.firstActivationDone());
        EXPECT_FALSE(form.context().FCreate);
        EXPECT_NE(form.ShowPartslist->text(), u"Sss");
        form.resize(800, 600);
        form.close();
    }
    EXPECT_GT(storedNames().size(), 1);
    const SettingsStore store(SettingsStore::defaultPath());
    EXPECT_EQ(store.ReadInteger(QStringLiteral("WindowWidth"), 0), 800);
}

TEST_F(MainFormStart, DialogKeys)
{
    TMainForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    form.searchBar().EditID1()->setFocus();
    sendKey(&form, QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.productListPanel().ProductList());
    sendKey(&form, QEvent::KeyPress, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form.searchBar().EditID1());

    QSignalSpy returns(&form, &TMainForm::returnActionRequested);
    sendKey(&form, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    form.context().IsOrderIDInput = true; // an order id waits for its own Return
    sendKey(&form, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
}

TEST_F(MainFormStart, FunctionKeysOncePerReleaseAndRepeatAndStillReachTheControl)
{
    TMainForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.searchBar().EditID1()->setFocus();

    QList<int> keys;
    QObject::connect(&form, &TMainForm::functionKeyPressed, [&](int n) { keys << n; });

    int reachedEdit = 0;
    struct Counter : QObject {
        int *count;
        explicit Counter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
                ++*count;
            return false;
        }
    } counter(&reachedEdit);
    form.searchBar().EditID1()->installEventFilter(&counter);

    sendKey(&form, QEvent::KeyPress, Qt::Key_F5);
    EXPECT_TRUE(keys.isEmpty()); // the first press alone runs nothing
    sendKey(&form, QEvent::KeyPress, Qt::Key_F5, true);
    sendKey(&form, QEvent::KeyPress, Qt::Key_F5, true);
    sendKey(&form, QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_EQ(keys, (QList<int>{5, 5, 5}));
    sendKey(&form, QEvent::KeyRelease, Qt::Key_F12);
    sendKey(&form, QEvent::KeyRelease, Qt::Key_A);
    EXPECT_EQ(keys.last(), 12);
    EXPECT_EQ(keys.size(), 4);
    EXPECT_EQ(reachedEdit, 6);
}

// The catalogue, the add-on files and the product list are made on another thread while the
// window is created and shown; the first activation takes them, and a part number typed then is
// found at once.
TEST_F(MainFormStart, TheFirstActivationTakesTheCatalogueMadeWhileTheWindowWasCreated)
{
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
    ASSERT_TRUE(form.startupPreparation());
    const ProductList *ahead = form.startupPreparation()->madeAhead();
    ASSERT_TRUE(ahead);
    activateMainWindow(form);
    EXPECT_EQ(form.catalogueView->productList().get(), ahead);
    EXPECT_FALSE(form.startupPreparation()) << "let go once taken";
    QLineEdit *id1 = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    id1->selectAll();
    QTest::keyClicks(id1, QStringLiteral("8207280"));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text(), u"8207280");
}

// Each showing of a product asks again for its pictures, features and delivery date: the start
// shows the last product once, with its type code in the first field.
TEST_F(MainFormStart, TheFirstActivationShowsTheLastProductOnce)
{
    SettingsStore(SettingsStore::defaultPath())
        .WriteString(QStringLiteral("LastPartNo"), QStringLiteral("8207280"));
    TMainForm form;
    auto *info = form.findChild<ProductInfoController *>();
    ASSERT_TRUE(info);
    QSignalSpy shown(info, &ProductInfoController::showingProduct);
    activateMainWindow(form);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text(), u"8207280");
    const int row = form.catalogueView->currentRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(form.findChild<QLineEdit *>(QStringLiteral("EditID1"))->text(),
              form.catalogueView->productList()->row(row).TYPE_);
}

// What changes between the creation and the first activation (a test's folder, an option) counts:
// the rows are made again for it.
TEST_F(MainFormStart, InputsChangedBeforeTheFirstActivationMakeTheRowsAgain)
{
    struct Case {
        const char *name;
        std::function<void(TMainForm &)> change;
        std::function<bool(TMainForm &, const ProductList &)> holds;
    };
    const Case cases[] = {
        {"the data folder of the add-on files", [](TMainForm &f) { useDemoAddOnFolder(f); },
         [](TMainForm &, const ProductList &list) {
             for (qsizetype r = 0; r < list.size(); ++r)
                 if (!list.row(r).AdditionalInformation[0].isEmpty())
                     return true;
             return false;
         }},
        {"the outdated products",
         [](TMainForm &f) {
             Options &o = *f.context().options;
             o.setFlag(u"OutDatedProducts", !o.flag(u"OutDatedProducts"));
         },
         [](TMainForm &f, const ProductList &list) {
             const bool outdatedRows = list.row(list.size() - 1).SEG_ == u"Y";
             return outdatedRows == f.context().options->flag(u"OutDatedProducts");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm form;
        ASSERT_TRUE(form.startupPreparation());
        const ProductList *ahead = form.startupPreparation()->madeAhead();
        c.change(form);
        activateMainWindow(form);
        const auto list = form.catalogueView->productList();
        ASSERT_TRUE(list);
        EXPECT_NE(list.get(), ahead);
        EXPECT_TRUE(c.holds(form, *list));
    }
}
