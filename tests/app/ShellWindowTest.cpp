// The shell's window side through the real main window and the real catalogue: function keys,
// Return, zoom and the window switches.
#include "BuildInfo.h"
#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/SettingsController.h"
#include "app/ShellController.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/Launcher.h"
#include "platform/NetworkPresence.h"
#include "productinfo/ui/copy/CopyController.h"
#include "shell/Installation.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/VersionCheck.h"
#include "shell/ui/FunctionKeyController.h"
#include "shell/ui/ReturnActionsController.h"
#include "shell/ui/ShellWindows.h"
#include "shell/ui/VersionCheckController.h"
#include "shell/ui/WindowLayoutController.h"
#include "support/ClipboardFake.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "support/WebStandIn.h"
#include "ui_MainForm.h"
#include "ui_Settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <array>
#include <gtest/gtest.h>

namespace {
class ShellWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Checked today already: no question to the real portal from a test.
        SettingsStore(SettingsStore::defaultPath())
            .WriteDate(QStringLiteral("LastUpdateChecked"),
                       SettingsDates::fromDate(QDate::currentDate()));
    }
    void TearDown() override
    {
        NetworkPresence::setProbe({});
        qunsetenv("XDG_CONFIG_HOME");
    }

    std::unique_ptr<TMainForm> start() { return show(std::make_unique<TMainForm>()); }
    // The portal stand-in answers `version`, and the last check lies three days back: the next
    // start asks it.
    static void askPortalAtStart(WebStandIn &standIn, const QString &version)
    {
        standIn.data().portalVersion = version;
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteString(QStringLiteral("ServiceBaseAddress"), standIn.baseAddress());
        store.WriteDate(QStringLiteral("LastUpdateChecked"),
                        SettingsDates::fromDate(QDate::currentDate().addDays(-3)));
    }
    std::unique_ptr<TMainForm> show(std::unique_ptr<TMainForm> form)
    {
        // Whatever the test machine's network says.
        form->context().IsInternetAvailable = true;
        NetworkPresence::setProbe([] { return true; });
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()) || !form->firstActivationDone())
            return nullptr;
        auto fake = std::make_unique<ClipboardFake>();
        clipboard = fake.get();
        form->copyController()->setClipboardAccess(std::move(fake));
        return form;
    }
    // Types a part number of the release and waits until the detail panel shows it.
    static QString search(TMainForm &form, qsizetype line)
    {
        const QString partNo = form.context().productList->row(line).PARTNO_;
        form.searchBar().EditID1()->setFocus();
        form.searchBar().EditID1()->clear();
        QTest::keyClicks(form.searchBar().EditID1(), partNo);
        auto *shown = form.findChild<QLabel *>(QStringLiteral("LabelPartNo"));
        return waitUntil([&] { return shown->text() == partNo; }) ? partNo : QString();
    }
    static void key(TMainForm &form, QEvent::Type type, int k)
    {
        QKeyEvent e(type, k, Qt::NoModifier);
        QApplication::sendEvent(form.windowHandle(), &e);
    }

    // The user picks `entry` for the function key from the tool button's menu: the key, its
    // group, the entry. The window must be wide enough for the button to show.
    static ::testing::AssertionResult pickForKey(TMainForm &form, int key, QAction *entry)
    {
        FunctionKeyController *keys = form.shell()->functionKeys();
        if (!waitUntil([&] { return form.shell()->ToolButton7->isVisible(); }))
            return ::testing::AssertionFailure() << "the keys' button does not show";
        bool picked = false;
        QTimer::singleShot(0, &form, [&] {
            const auto closeAll = qScopeGuard([] {
                while (QWidget *popup = RealInput::openPopup())
                    popup->close();
            });
            auto *keysMenu = qobject_cast<QMenu *>(RealInput::openPopup());
            ASSERT_TRUE(keysMenu);
            QMenu *fn = keys->keyMenu(key);
            ASSERT_TRUE(RealInput::clickMenuEntry(keysMenu, fn->menuAction()));
            ASSERT_TRUE(waitUntil([fn] { return fn->isVisible(); }));
            QMenu *group = nullptr;
            for (QAction *a : fn->actions())
                if (a->menu() && a->menu()->actions().contains(entry))
                    group = a->menu();
            ASSERT_TRUE(group);
            ASSERT_TRUE(RealInput::clickMenuEntry(fn, group->menuAction()));
            ASSERT_TRUE(waitUntil([group] { return group->isVisible(); }));
            ASSERT_TRUE(RealInput::clickMenuEntry(group, entry));
            picked = true;
        });
        if (auto r = RealInput::click(form.shell()->ToolButton7); !r)
            return r;
        return picked ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure() << "the entry was not picked";
    }

    // The program's own desktop boxes instead of scripted answers, for as long as it lives.
    struct DesktopBoxes {
        DesktopBoxes() { TMainForm::usePrompts({}); }
        ~DesktopBoxes()
        {
            TMainForm::usePrompts([] { return std::make_unique<ScriptedPrompts>(); });
        }
    };
    // Started with the portal stand-in answering `version`, wide enough for the tool bar to show
    // the settings button.
    std::unique_ptr<TMainForm> startWithSettingsButton(WebStandIn &standIn, const QString &version)
    {
        standIn.data().portalVersion = version;
        SettingsStore(SettingsStore::defaultPath())
            .WriteString(QStringLiteral("ServiceBaseAddress"), standIn.baseAddress());
        auto form = start();
        if (!form)
            return nullptr;
        form->resize(1500, 900);
        QToolButton *open = form->settingsController()->BtnSettings;
        return waitUntil([open] { return open->isVisible(); }) ? std::move(form) : nullptr;
    }

    static QList<RecordedRequest> portalRequests(const WebStandIn &standIn)
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : standIn.requests())
            if (r.target.startsWith("/swd/"))
                out.append(r);
        return out;
    }

    QTemporaryDir m_config;
    ClipboardFake *clipboard = nullptr;
};
} // namespace

TEST_F(ShellWindow, ChoosingCopyPartNumberForF5ThenF5CopiesIt)
{
    {
        auto form = start();
        ASSERT_TRUE(form);
        FunctionKeyController *keys = form->shell()->functionKeys();
        EXPECT_TRUE(keys->keyMenu(5)->title().endsWith(u" F5"))
            << qPrintable(keys->keyMenu(5)->title());

        const QString partNo = search(*form, 120);
        ASSERT_FALSE(partNo.isEmpty());
        key(*form, QEvent::KeyPress, Qt::Key_F5);
        key(*form, QEvent::KeyRelease, Qt::Key_F5);
        EXPECT_EQ(clipboard->text(), QString()); // nothing chosen yet

        // The user opens F5's menu and picks the part-number copy.
        Q_EMIT keys->keyMenu(5)->aboutToShow();
        QAction *copyPartNo = keys->entry(5, 81);
        ASSERT_TRUE(copyPartNo);
        copyPartNo->trigger();
        EXPECT_TRUE(keys->keyMenu(5)->title().contains(u" > "))
            << qPrintable(keys->keyMenu(5)->title());

        key(*form, QEvent::KeyPress, Qt::Key_F5);
        key(*form, QEvent::KeyRelease, Qt::Key_F5);
        EXPECT_EQ(clipboard->text(), partNo + u"\r\n");

        // Another product, another key press.
        const QString other = search(*form, 4711);
        ASSERT_FALSE(other.isEmpty());
        key(*form, QEvent::KeyRelease, Qt::Key_F5);
        EXPECT_EQ(clipboard->text(), other + u"\r\n");
        form->close();
    }
    // The choice is kept for the next start.
    SettingsStore store(SettingsStore::defaultPath());
    EXPECT_EQ(store.ReadInteger(QStringLiteral("F5L"), 0), 81);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("F6L"), 0), 200);
    auto again = start();
    ASSERT_TRUE(again);
    const QString partNo = search(*again, 7);
    key(*again, QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_EQ(clipboard->text(), partNo + u"\r\n");
}

TEST_F(ShellWindow, ReturnRunsTheChosenActionsInOrderUnlessBlocked)
{
    auto form = start();
    ASSERT_TRUE(form);
    ReturnActionsController *ret = form->shell()->returnActions();
    // No browser from a test: the search off; the parts list and a copy on.
    ret->item(ReturnActions::Item::RET_Search)->setChecked(false);
    ret->item(ReturnActions::Item::RET_PL)->setChecked(true);
    ret->item(ReturnActions::Item::RET_Type)->trigger();
    EXPECT_TRUE(ret->RET_CopyToClip->isChecked());

    const QString partNo = search(*form, 300);
    ASSERT_FALSE(partNo.isEmpty());
    const QString before = form->ShowPartslist->text();
    key(*form, QEvent::KeyPress, Qt::Key_Return);
    const QString typeCode = form->findChild<QLabel *>(QStringLiteral("LabelTypeCode"))->text();
    EXPECT_EQ(clipboard->text(), typeCode + u"\r\n");
    EXPECT_NE(form->ShowPartslist->text(), before); // the count of the active list grew

    // An order id waiting for Return, or Return switched off: nothing runs.
    clipboard->last.reset();
    form->context().IsOrderIDInput = true;
    key(*form, QEvent::KeyPress, Qt::Key_Return);
    form->context().IsOrderIDInput = false;
    form->ui->ProductTree->setFocus();
    form->RunActionOnReturn();
    form->searchBar().EditID1()->setFocus();
    EXPECT_EQ(clipboard->text(), QString());
    form->findChild<QAction *>(QStringLiteral("RET_Enabled"))->setChecked(false);
    key(*form, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(clipboard->text(), QString());
}

TEST_F(ShellWindow, ZoomSliderAndButtonsScaleTheListsAndAreKept)
{
    {
        auto form = start();
        ASSERT_TRUE(form);
        WindowLayoutController *layout = form->shell()->layout();
        EXPECT_EQ(layout->zoom(), 12);
        EXPECT_EQ(form->productListPanel().ProductList()->font().pointSize(), 12);
        layout->ButtonZoomPlus->click();
        EXPECT_EQ(form->productListPanel().ProductList()->font().pointSize(), 13);
        EXPECT_EQ(form->ui->ProductTree->font().pointSize(), 12);
        layout->TrackBarZoom->setValue(7);
        layout->ButtonZoomMinus->click();
        layout->ButtonZoomMinus->click(); // the slider stops at 6
        EXPECT_EQ(form->productListPanel().ProductList()->font().pointSize(), 6);
        layout->ButtonZoomPlus->click();
        EXPECT_EQ(layout->LabelZoom->text(), u"58%");
        form->close();
    }
    EXPECT_EQ(
        SettingsStore(SettingsStore::defaultPath()).ReadInteger(QStringLiteral("ZoomFactor"), 0),
        7);
    auto again = start();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->productListPanel().ProductList()->font().pointSize(), 7);
}

TEST_F(ShellWindow, ButtonsWithTextAndStayOnTopSwitch)
{
    auto form = start();
    ASSERT_TRUE(form);
    ShellController *shell = form->shell();
    shell->ButtonsWithText1->trigger();
    EXPECT_TRUE(shell->ButtonsWithText1->isChecked());
    EXPECT_EQ(form->ui->ToolBarMain->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    shell->ButtonsWithText1->trigger();
    EXPECT_EQ(form->ui->ToolBarMain->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The same switch in the menus of the other tool bars; each one switches them all.
    for (int n = 2; n <= 10; ++n) {
        auto *item = form->findChild<QAction *>(QStringLiteral("ButtonsWithText%1").arg(n));
        ASSERT_TRUE(item) << n;
        item->trigger();
        EXPECT_TRUE(shell->ButtonsWithText1->isChecked()) << n;
        EXPECT_EQ(form->ui->ToolBarMain->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << n;
        item->trigger();
        EXPECT_FALSE(shell->ButtonsWithText1->isChecked()) << n;
    }

    // The clipboard and Return switches carry their language captions; pressed means on.
    auto *clip = form->findChild<QToolButton *>(QStringLiteral("BtnClipBrdMonitoring"));
    auto *enter = form->findChild<QToolButton *>(QStringLiteral("ButtonActionOnReturn"));
    ASSERT_TRUE(clip && enter);
    const Texts &texts = form->context().Language->texts();
    EXPECT_EQ(clip->text(), texts.line(121));
    EXPECT_EQ(enter->text(), texts.line(62));
    const bool monitoring = clip->isChecked();
    clip->click();
    EXPECT_NE(clip->isChecked(), monitoring);
    EXPECT_EQ(form->findChild<QAction *>(QStringLiteral("ClipboardMonitoringOnOff"))->isChecked(),
              !monitoring);
    EXPECT_EQ(clip->text(), texts.line(121));
    clip->click();

    shell->MNU_StayOnTop->trigger();
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());
    shell->MNU_StayOnTop->trigger();
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ShellWindow, ANewerVersionOnThePortalOpensTheDialogAfterTwoDays)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    askPortalAtStart(standIn, QStringLiteral("2099.1"));
    auto form = start();
    ASSERT_TRUE(form);
    // The portal is asked after the start, so that a part number typed at once is found first.
    EXPECT_NE(form->context().ApplicationINI->ReadDate(QStringLiteral("LastUpdateChecked"), 0),
              SettingsDates::fromDate(QDate::currentDate()));
    TNewVersiondialog *dialog = windows().NewVersiondialog;
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isVisible(); }));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog->LabelVNeu->text(), u"Orvanta Pro V. 2099.1");
    const QList<RecordedRequest> asked = portalRequests(standIn);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().target,
              "/swd/" + QByteArray(BuildInfo::SupportProductId) + "/version/");
    EXPECT_EQ(asked.first().header("User-Agent"), "orvantapro");
    EXPECT_EQ(SettingsStore(SettingsStore::defaultPath())
                  .ReadDate(QStringLiteral("LastUpdateChecked"), 0),
              SettingsDates::fromDate(QDate::currentDate()));

    // The manual way's program folder opens in the file manager.
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    struct RestoreStarter {
        ~RestoreStarter()
        {
            Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        }
    } restoreStarter;
    dialog->showInstructions(true); // as a read-only program folder shows them
    ASSERT_TRUE(waitUntil([dialog] { return dialog->Label_my_File_Location->isVisible(); }));
    ASSERT_TRUE(RealInput::click(dialog->Label_my_File_Location));
    EXPECT_EQ(recorder->opened, std::vector<QUrl>{QUrl::fromLocalFile(
                                    QFileInfo(form->context().ExeDir).absoluteFilePath())});
    EXPECT_TRUE(scriptedPrompts(form->prompts()).messages().isEmpty())
        << qPrintable(scriptedPrompts(form->prompts()).messages().join(u'\n'));
    dialog->hide();
}

// The portal's versions are compared with the running one as text: 2021.1 comes after 2021.07.
TEST_F(ShellWindow, APortalVersionThatSortsAfterTheRunningOneAsTextOpensTheDialog)
{
    ASSERT_EQ(Installation::programVersion(), u"2021.07");
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    askPortalAtStart(standIn, QStringLiteral("2021.1"));
    auto form = start();
    ASSERT_TRUE(form);
    TNewVersiondialog *dialog = windows().NewVersiondialog;
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal); // never holds up the start
    EXPECT_EQ(dialog->LabelVNeu->text(), u"Orvanta Pro V. 2021.1");
    EXPECT_EQ(dialog->LabelVAlt->text(), u"Orvanta Pro V. 2021.07");
    dialog->hide();
}

// The new-version dialog opens in the middle of the screen, wherever the main window stands on it,
// and whole on the screen.
TEST_F(ShellWindow, TheNewVersionDialogOpensInTheMiddleOfTheScreen)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    standIn.hold("/swd/");
    askPortalAtStart(standIn, QStringLiteral("2099.1"));
    auto form = start();
    ASSERT_TRUE(form);
    const QRect screen = form->screen()->availableGeometry();
    // The main window in the screen's top left corner, well away from its middle.
    form->setGeometry(QRect(screen.topLeft(), QSize(screen.width() / 2, screen.height() / 2)));
    ASSERT_TRUE(waitUntil([&] { return !portalRequests(standIn).isEmpty(); }));
    standIn.answerHeld();
    TNewVersiondialog *dialog = windows().NewVersiondialog;
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isVisible(); }));
    const QRect at = dialog->frameGeometry();
    EXPECT_LE((at.center() - screen.center()).manhattanLength(), 2)
        << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    EXPECT_TRUE(screen.contains(at));
    dialog->hide();
    form->close();
}

// An answer far longer than any version ("2099." and 3,000 digits) is malformed: on both routes
// it counts as a failed check, so no dialog stretched by it ever opens.
TEST_F(ShellWindow, AnAnswerLongerThanAnyVersionIsAFailedCheck)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    askPortalAtStart(standIn, QStringLiteral("2099.") + QString(3000, u'7'));
    auto form = start();
    ASSERT_TRUE(form);
    TNewVersiondialog *dialog = windows().NewVersiondialog;
    ASSERT_TRUE(dialog);
    VersionCheckController *check = form->shell()->versionCheck();
    // The automatic check: silent, as for any unusable answer.
    ASSERT_TRUE(
        waitUntil([&] { return !portalRequests(standIn).isEmpty() && !check->isChecking(); }));
    EXPECT_EQ(check->NewVersion(), u"-1");
    EXPECT_FALSE(dialog->isVisible());
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    EXPECT_TRUE(prompts.noticeTexts(QStringLiteral("VersionCheckMessage")).isEmpty());

    // The settings dialog's button: the failed check's message, no dialog.
    form->resize(1500, 900); // the settings button shows in a wide window's tool bar
    QToolButton *open = form->settingsController()->BtnSettings;
    ASSERT_TRUE(waitUntil([open] { return open->isVisible(); }));
    TSettings *settings = windows().Settings;
    bool clicked = false;
    QTimer::singleShot(0, settings, [&] {
        clicked = RealInput::click(settings->ui->ButtonCheckforNewVersion);
        settings->close();
    });
    ASSERT_TRUE(RealInput::click(open));
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(
        waitUntil([&] { return portalRequests(standIn).size() == 2 && !check->isChecking(); }));
    EXPECT_EQ(prompts.noticeTexts(QStringLiteral("VersionCheckMessage")),
              QStringList{QStringLiteral("Sorry, unable to check for new version online.")});
    EXPECT_FALSE(dialog->isVisible());
    form->close();
}

// The settings dialog's check answers over the open dialog, in the desktop's own boxes owned by
// the main window as in the program: the message takes a click and the new-version dialog Esc
// while the settings dialog stays open, and Return pressed again while the portal has not answered
// (and once more on the answer) asks nothing more.
TEST_F(ShellWindow, TheSettingsDialogsCheckIsAnsweredWhileTheDialogIsOpen)
{
    const DesktopBoxes boxes;
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    auto form = startWithSettingsButton(standIn, QStringLiteral("2021.07"));
    ASSERT_TRUE(form);
    QToolButton *open = form->settingsController()->BtnSettings;
    TSettings *settings = windows().Settings;
    QPushButton *check = settings->ui->ButtonCheckforNewVersion;
    TNewVersiondialog *newVersion = windows().NewVersiondialog;
    const auto shownMessage = []() -> QMessageBox * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == u"VersionCheckMessage")
                return qobject_cast<QMessageBox *>(w);
        return nullptr;
    };
    const auto active = [](QWidget *w) {
        return waitUntil([w] { return w && QApplication::activeWindow() == w; });
    };
    // Without a window manager nothing is active once a box has closed: the user's click on the
    // dialog's title bar.
    const auto backTo = [&](QWidget *w) {
        w->activateWindow();
        return active(w);
    };

    bool scenarioRan = false;
    QTimer::singleShot(0, settings, [&] {
        struct Close {
            TSettings *s;
            ~Close() { s->close(); }
        } closeAtEnd{settings};
        ASSERT_TRUE(active(settings));
        // By a click: the message's OK closes it, the dialog stays.
        ASSERT_TRUE(RealInput::click(check));
        ASSERT_TRUE(waitUntil([&] { return shownMessage() != nullptr; }));
        QPointer<QMessageBox> box = shownMessage();
        EXPECT_TRUE(box->text().contains(u"2021.07")) << qPrintable(box->text());
        ASSERT_TRUE(RealInput::click(box->button(QMessageBox::Ok)));
        EXPECT_TRUE(waitUntil([&] { return !box || !box->isVisible(); }));
        EXPECT_TRUE(settings->isVisible());
        ASSERT_TRUE(backTo(settings));
        EXPECT_EQ(portalRequests(standIn).size(), 1);

        // By Return on the button, twice while the portal holds the answer, and once more on it.
        standIn.hold("/swd/");
        check->setFocus();
        RealInput::key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return portalRequests(standIn).size() == 2; }));
        RealInput::key(Qt::Key_Return);
        QTest::qWait(100); // a second question would be on its way by now
        standIn.answerHeld();
        ASSERT_TRUE(waitUntil([&] { return shownMessage() != nullptr; }));
        box = shownMessage();
        ASSERT_TRUE(active(box));
        RealInput::key(Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return !box || !box->isVisible(); }));
        EXPECT_EQ(shownMessage(), nullptr);
        EXPECT_TRUE(settings->isVisible());
        EXPECT_EQ(portalRequests(standIn).size(), 2);

        // A newer version: Esc closes its dialog, the settings dialog stays.
        standIn.data().portalVersion = QStringLiteral("2099.1");
        ASSERT_TRUE(backTo(settings));
        ASSERT_TRUE(RealInput::click(check));
        ASSERT_TRUE(waitUntil([&] { return newVersion->isVisible(); }));
        ASSERT_TRUE(active(newVersion));
        RealInput::key(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !newVersion->isVisible(); }));
        EXPECT_TRUE(settings->isVisible());
        EXPECT_EQ(portalRequests(standIn).size(), 3);
        scenarioRan = true;
    });
    ASSERT_TRUE(RealInput::click(open));
    EXPECT_TRUE(scenarioRan);
    EXPECT_FALSE(settings->isVisible());
    form->close();
}

// A notice still open when the settings dialog opens (here the tool-bar menu's check answer) lies
// under the dialog; the dialog's own check answers over the dialog at once all the same, offline
// too, and each press gives one answer.
TEST_F(ShellWindow, TheSettingsDialogsCheckIsAnsweredOverANoticeAlreadyOpen)
{
    const DesktopBoxes boxes;
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    auto form = startWithSettingsButton(standIn, QStringLiteral("2021.07"));
    ASSERT_TRUE(form);
    QToolButton *open = form->settingsController()->BtnSettings;
    const auto shownMessages = [] {
        QList<QMessageBox *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == u"VersionCheckMessage")
                out << qobject_cast<QMessageBox *>(w);
        return out;
    };
    const auto modalMessage = [&]() -> QMessageBox * {
        for (QMessageBox *box : shownMessages())
            if (box->windowModality() == Qt::ApplicationModal)
                return box;
        return nullptr;
    };
    auto *menuCheck = form->findChild<QAction *>(QStringLiteral("MNU_CheckForNewVersion"));
    ASSERT_TRUE(menuCheck);
    // The tool bar's own menu, opened by a right click on the bar as the user opens it.
    auto *bar = form->findChild<QToolBar *>(QStringLiteral("ToolBarMain"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(
        RealInput::click(bar, QPoint(bar->width() - 4, bar->height() / 2), Qt::RightButton));
    auto *barMenu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_NE(barMenu, nullptr);
    ASSERT_TRUE(RealInput::clickMenuEntry(barMenu, menuCheck));
    ASSERT_TRUE(waitUntil([&] { return shownMessages().size() == 1; }));
    QPointer<QMessageBox> earlier = shownMessages().first();

    TSettings *settings = windows().Settings;
    QPushButton *check = settings->ui->ButtonCheckforNewVersion;
    QStringList answers;
    const auto answer = [&] {
        if (!waitUntil([&] { return modalMessage() != nullptr; }))
            return false;
        QPointer<QMessageBox> box = modalMessage();
        answers << box->text();
        if (!RealInput::click(box->button(QMessageBox::Ok)))
            return false;
        return waitUntil([&] { return !box || !box->isVisible(); });
    };
    bool scenarioRan = false;
    QTimer::singleShot(0, settings, [&] {
        struct Close {
            TSettings *s;
            ~Close() { s->close(); }
        } closeAtEnd{settings};
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == settings; }));
        for (int press = 0; press < 2; ++press) {
            ASSERT_TRUE(RealInput::click(check));
            ASSERT_TRUE(answer());
            EXPECT_EQ(shownMessages(), QList<QMessageBox *>{earlier.data()});
            settings->activateWindow(); // the user's click on its title bar
            ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == settings; }));
        }
        // The network went away after the start: the next check says so.
        NetworkPresence::setProbe([] { return false; });
        ASSERT_TRUE(RealInput::click(check));
        ASSERT_TRUE(answer());
        ASSERT_TRUE(answer());
        QTest::qWait(50);
        EXPECT_EQ(shownMessages(), QList<QMessageBox *>{earlier.data()});
        scenarioRan = true;
    });
    ASSERT_TRUE(RealInput::click(open));
    EXPECT_TRUE(scenarioRan);
    const QString latest = form->context().Language->texts().Latest_Version_String() +
                           QStringLiteral(" Orvanta Pro V. 2021.07");
    EXPECT_EQ(answers,
              (QStringList{latest, latest, QString::fromLatin1(VersionCheck::OfflineMessage),
                           QStringLiteral("Sorry, unable to check for new version online.")}));
    EXPECT_EQ(portalRequests(standIn).size(), 3);
    ASSERT_TRUE(earlier);
    earlier->close();
    form->close();
}

TEST_F(ShellWindow, OfflineManualCheckSaysSoWithoutAskingUntilTheNetworkIsBack)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    SettingsStore(SettingsStore::defaultPath())
        .WriteString(QStringLiteral("ServiceBaseAddress"), standIn.baseAddress());
    auto form = start();
    ASSERT_TRUE(form);
    NetworkPresence::setProbe([] { return false; });
    form->shell()->versionCheck()->ButtonCheckforNewVersionClick();
    // A notice: it does not stop the window.
    const QStringList texts =
        scriptedPrompts(form->prompts()).noticeTexts(QStringLiteral("VersionCheckMessage"));
    EXPECT_TRUE(texts.contains(QString::fromLatin1(VersionCheck::OfflineMessage)))
        << qPrintable(texts.join(u" | "));
    EXPECT_TRUE(portalRequests(standIn).isEmpty());
    // The network is back: the next check asks the portal.
    NetworkPresence::setProbe([] { return true; });
    form->shell()->versionCheck()->ButtonCheckforNewVersionClick();
    EXPECT_TRUE(waitUntil([&] { return portalRequests(standIn).size() == 1; }));
}

TEST_F(ShellWindow, ClosingDuringTheCheckDropsTheAnswerSilently)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    standIn.data().portalVersion = QStringLiteral("2099.1");
    standIn.hold("/swd/");
    {
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteString(QStringLiteral("ServiceBaseAddress"), standIn.baseAddress());
        store.WriteDate(QStringLiteral("LastUpdateChecked"), 0);
    }
    auto form = start();
    ASSERT_TRUE(form);
    waitUntil([&] { return !portalRequests(standIn).isEmpty(); });
    ASSERT_EQ(portalRequests(standIn).size(), 1);
    form->close();
    QTest::qWait(100);
    EXPECT_TRUE(QApplication::topLevelWidgets().size() >= 1);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == u"VersionCheckMessage");
    EXPECT_TRUE(scriptedPrompts(form->prompts())
                    .noticeTexts(QStringLiteral("VersionCheckMessage"))
                    .isEmpty());
}

// A function key acts whichever window of the program has the focus: adding the shown product to
// the parts list runs at once, also in a modal window, and again for each repeat of a held key.
TEST_F(ShellWindow, AFunctionKeyAddsToTheActivePartsListAlsoInAModalWindow)
{
    auto form = start();
    ASSERT_TRUE(form);
    FunctionKeyController *keys = form->shell()->functionKeys();
    QAction *addToList = keys->entry(2, 1);
    ASSERT_TRUE(addToList);
    form->resize(1500, 900); // the keys' button shows in a wide window's tool bar
    ASSERT_TRUE(pickForKey(*form, 2, addToList));
    EXPECT_TRUE(addToList->isChecked());
    EXPECT_TRUE(keys->keyMenu(2)->title().contains(u" > "))
        << qPrintable(keys->keyMenu(2)->title());

    ASSERT_FALSE(search(*form, 50).isEmpty());
    QString count = form->ShowPartslist->text();
    const auto added = [&] {
        const bool changed = waitUntil([&] { return form->ShowPartslist->text() != count; });
        count = form->ShowPartslist->text();
        return changed;
    };
    RealInput::key(Qt::Key_F2);
    EXPECT_TRUE(added());

    QDialog modal(form.get());
    modal.setModal(true);
    modal.show();
    modal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
    RealInput::key(Qt::Key_F2);
    EXPECT_TRUE(added());
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(modal.windowHandle(), &repeat);
    EXPECT_TRUE(added());
    // Nothing waited for the window to close.
    modal.hide();
    QTest::qWait(50);
    EXPECT_EQ(form->ShowPartslist->text(), count);
}

// Each key's entry of the function-key menu shows a picture of its key: a cap with the key's name,
// drawn at the size the screen's scale asks for, and readable in a light and in a dark palette.
TEST_F(ShellWindow, TheFunctionKeyMenuShowsAPictureOfEachKey)
{
    auto form = start();
    ASSERT_TRUE(form);
    FunctionKeyController *keys = form->shell()->functionKeys();
    form->resize(1500, 900); // the keys' button shows in a wide window's tool bar
    ASSERT_TRUE(waitUntil([&] { return form->shell()->ToolButton7->isVisible(); }));
    std::array<RealInput::DrawnMenuEntry, 12> drawn;
    bool seen = false;
    QTimer::singleShot(0, form.get(), [&] {
        const auto closeAll = qScopeGuard([] {
            while (QWidget *popup = RealInput::openPopup())
                popup->close();
        });
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        ASSERT_TRUE(menu);
        for (int key = 1; key <= 12; ++key)
            drawn[std::size_t(key - 1)] =
                RealInput::drawnEntry(menu, keys->keyMenu(key)->menuAction());
        seen = true;
    });
    ASSERT_TRUE(RealInput::click(form->shell()->ToolButton7));
    ASSERT_TRUE(seen);

    // The characters of a cap's name: runs of columns with ink inside the cap's face.
    const auto characters = [](const QImage &image) {
        const QPalette p = QGuiApplication::palette();
        const QColor face = p.color(QPalette::Button);
        const QColor ink = p.color(QPalette::ButtonText);
        const auto distance = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        const int w = image.width();
        const int h = image.height();
        int runs = 0;
        bool inRun = false;
        for (int x = w * 12 / 100; x < w * 88 / 100; ++x) {
            bool inked = false;
            for (int y = h * 20 / 100; y < h * 75 / 100 && !inked; ++y) {
                const QColor c = image.pixelColor(x, y);
                inked = c.alpha() > 128 && distance(c, ink) < distance(c, face);
            }
            runs += inked && !inRun ? 1 : 0;
            inRun = inked;
        }
        return runs;
    };
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, Qt::white);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    for (const QPalette &palette : {before, dark}) {
        QApplication::setPalette(palette);
        QList<QImage> pictures;
        for (int key = 1; key <= 12; ++key) {
            SCOPED_TRACE(key);
            const QIcon icon = drawn[std::size_t(key - 1)].icon;
            ASSERT_FALSE(icon.isNull());
            // On a screen of twice the density: drawn at 32 pixels, not a small picture enlarged.
            const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
            EXPECT_EQ(sharp.size(), QSize(32, 32));
            QImage drawnSharp = sharp.toImage().convertToFormat(QImage::Format_ARGB32);
            drawnSharp.setDevicePixelRatio(1.0);
            EXPECT_EQ(
                drawnSharp,
                icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
            const QImage large = icon.pixmap(QSize(64, 64), 1.0).toImage();
            EXPECT_EQ(characters(large), QStringLiteral("F%1").arg(key).size());
            EXPECT_FALSE(pictures.contains(large)) << "each key its own picture";
            pictures << large;
        }
    }
}

// The search button beside the first input field shows the chosen browser's picture.
TEST_F(ShellWindow, TheSearchButtonShowsTheChosenBrowser)
{
    auto form = start();
    ASSERT_TRUE(form);
    auto *search = form->findChild<QToolButton *>(QStringLiteral("RightButton"));
    ASSERT_TRUE(search);
    const auto picture = [search] { return search->icon().pixmap(16, 16).toImage(); };
    const QImage standard = picture();
    EXPECT_FALSE(standard.isNull());
    EXPECT_EQ(search->toolButtonStyle(), Qt::ToolButtonIconOnly);
    form->context().options->setInteger(u"Browser", int(Browser::Firefox));
    form->language()->LanguageCB_Change();
    EXPECT_FALSE(picture().isNull());
    EXPECT_NE(picture(), standard);
}

// Internet Explorer, kept as a choice for the settings it shares, never runs here: whether stored,
// chosen in the settings dialog or by a function key, a link goes to the desktop's browser.
TEST_F(ShellWindow, InternetExplorerChosenOpensLinksInTheDesktopsBrowser)
{
    QTemporaryDir bin; // no browser installed there
    Launcher::instance().setLocator(BrowserLocator({bin.path()}));
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    const auto restore = qScopeGuard([] {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        Launcher::instance().setLocator(BrowserLocator());
    });
    SettingsStore(SettingsStore::defaultPath())
        .WriteInteger(QStringLiteral("Browser"), int(Browser::InternetExplorer));
    auto form = start();
    ASSERT_TRUE(form);
    form->resize(1500, 900); // the settings and keys' buttons show in a wide window's tool bar
    auto *search = form->findChild<QToolButton *>(QStringLiteral("RightButton"));
    ASSERT_TRUE(search);
    const auto linkLands = [&] {
        recorder->opened.clear();
        if (auto r = RealInput::click(search); !r)
            return r;
        const QStringList said = scriptedPrompts(form->prompts()).messages();
        if (recorder->opened.size() != 1 || !recorder->opened[0].scheme().startsWith(u"http"))
            return ::testing::AssertionFailure() << qPrintable(said.join(u'\n'));
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(linkLands()) << "stored";

    // Chosen in the dialog's box, which offers it among the others.
    form->context().options->setInteger(u"Browser", int(Browser::Firefox));
    TSettings *dlg = windows().Settings;
    QStringList offered;
    QTimer::singleShot(0, dlg, [&] {
        QComboBox *box = dlg->ui->CBBrowser;
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        EXPECT_TRUE(RealInput::pickInBox(box, int(Browser::InternetExplorer)));
        dlg->close(); // the close box applies like OK
    });
    QToolButton *open = form->settingsController()->BtnSettings;
    ASSERT_TRUE(waitUntil([open] { return open->isVisible(); }));
    ASSERT_TRUE(RealInput::click(open));
    EXPECT_EQ(offered.value(int(Browser::InternetExplorer)), u"Internet Explorer")
        << qPrintable(offered.join(u", "));
    EXPECT_TRUE(linkLands()) << "the dialog's box";

    // Chosen with a function key's entry, offered among its options.
    form->context().options->setInteger(u"Browser", int(Browser::Firefox));
    QAction *explorer = form->shell()->functionKeys()->entry(4, 503);
    ASSERT_TRUE(explorer);
    EXPECT_EQ(explorer->text(), u"Browser: Internet Explorer");
    ASSERT_TRUE(pickForKey(*form, 4, explorer));
    RealInput::key(Qt::Key_F4);
    EXPECT_TRUE(linkLands()) << "a function key";
    form->close();
}

// A first start opens at the window's default size; the user's size is kept from then on.
TEST_F(ShellWindow, FirstStartOpensAtTheDefaultSizeThenKeepsTheUsers)
{
    QSize users;
    {
        auto form = start();
        ASSERT_TRUE(form);
        // (a little wider where the window's contents need the room)
        EXPECT_EQ(form->height(), 640);
        EXPECT_GE(form->width(), 720);
        EXPECT_LT(form->width(), 800);
        users = QSize(form->width() + 6, 660);
        form->resize(users);
        form->close();
    }
    auto form = start();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->size(), users);
}

TEST_F(ShellWindow, ABottomBarControlShowingMovesNothingAbove)
{
    // The bottom bar is as tall as its tallest control from the start, hidden ones too: the
    // country field shown to a user later neither shortens the lists nor shifts the bar.
    auto form = std::make_unique<TMainForm>();
    auto *country = form->findChild<QLineEdit *>(QStringLiteral("EditCountry"));
    ASSERT_TRUE(country);
    ASSERT_TRUE(country->isHidden());
    // Taller than the bar's other controls, as a line edit is beside combo boxes on some screens.
    country->setMinimumHeight(country->sizeHint().height() + 6);
    form = show(std::move(form));
    ASSERT_TRUE(form);
    // Heights only: the window may widen for the field.
    const auto placed = [&form] {
        const QRect lists = form->centralWidget()->geometry();
        const QRect bar = form->statusBar()->geometry();
        return std::array{lists.top(), lists.height(), bar.top(), bar.height()};
    };
    const auto atStart = placed();
    country->show();
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(country->isVisible());
    EXPECT_EQ(placed(), atStart);
}
