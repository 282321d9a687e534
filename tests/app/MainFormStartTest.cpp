#include "app/AppContext.h"
#include "app/MainForm.h"
#include "foundation/CredentialStore.h"
#include "shell/SettingsStore.h"
#include "support/OpenRecorder.h"

#include "ui_MainForm.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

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
    QStringList storedNames() const { return SettingsStore(SettingsStore::defaultPath()).valueNames(); }

    QTemporaryDir m_config;
};

void sendKey(QWidget *window, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(window->windowHandle(), &e);
}
} // namespace

TEST_F(MainFormStart, EmptyStoreGetsOnlyTheInstallationIdUntilClose)
{
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
    EXPECT_EQ(form.windowTitle(), u"Orvanta Pro");
    EXPECT_EQ(storedNames(), QStringList{QStringLiteral("GUID")});
    EXPECT_TRUE(form.context().UserAgentString.startsWith(u"OrvantaPro2021.["));
    EXPECT_TRUE(form.context().UserAgentString.endsWith(u"];" + form.context().installationId));
    EXPECT_TRUE(form.context().FCreate);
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
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = form.findChild<QMessageBox *>(QStringLiteral("StartupErrorBox"))));
        EXPECT_EQ(box->text(), u"The password store cannot be reached.");
        EXPECT_EQ(box->windowTitle(), u"Error");
        box->accept();
        // Keys still reach a window that was only half set up.
        for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5})
            sendKey(&form, QEvent::KeyRelease, key);
        QTest::keyClicks(form.ui->EditID1, QStringLiteral("5230147"));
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

    form.ui->EditID1->setFocus();
    sendKey(&form, QEvent::KeyPress, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.ui->ProductList);
    sendKey(&form, QEvent::KeyPress, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form.ui->EditID1);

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
    form.ui->EditID1->setFocus();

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
    form.ui->EditID1->installEventFilter(&counter);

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
