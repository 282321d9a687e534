/*
 * Drives the real main window and its settings dialog end to end. Each test runs with the per-user
 * configuration directory pointed at a fresh temporary folder, and every credential store a form
 * asks for is routed to one in-memory store owned by the fixture. A test queues a zero-delay timer
 * on the dialog, then clicks the settings button. The timer's lambda plays the user inside the
 * open dialog and closes it, and the code after the click reads what the lambda recorded. The
 * tests then check the form, the settings file and the keyring, and sometimes a second form
 * started from the same files.
 */
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/SettingsController.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/Aes128.h"
#include "foundation/CredentialStore.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"
#include "shell/ui/ShellWindows.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "ui_Settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// A memory store that outlives the windows, standing in for the desktop's secret service.
class SharedKeyring : public CredentialStore {
public:
    // Forwards every call to a MemoryCredentialStore it only refers to, so that store must outlive
    // each keyring a form creates; the fixture's member does, as it lives for the whole test.
    explicit SharedKeyring(MemoryCredentialStore &store) : m_store(store) {}
    ReadResult read(const QString &name) override { return m_store.read(name); }
    Status write(const QString &name, const QString &s) override { return m_store.write(name, s); }
    Status remove(const QString &name) override { return m_store.remove(name); }

private:
    // A reference, so secrets written through one form's keyring are read by the next form and are
    // visible in m_keyring.secrets().
    MemoryCredentialStore &m_store;
};

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts without settings left by earlier tests or by the machine's own
        // configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Every TMainForm created from here on gets a new SharedKeyring over m_keyring. The lambda
        // captures this, so TearDown must clear it before the fixture is destroyed.
        TMainForm::useCredentialStore(
            [this] { return std::make_unique<SharedKeyring>(m_keyring); });
    }
    void TearDown() override
    {
        // Cleared first, so no later form can call a lambda that holds the dead fixture.
        TMainForm::useCredentialStore({});
        qunsetenv("XDG_CONFIG_HOME");
    }
    // ASSERT inside a void helper only returns from the helper; the calling test carries on after
    // a failure here.
    static void activate(TMainForm &form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.firstActivationDone());
    }
    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_config;
    MemoryCredentialStore m_keyring;
};
} // namespace

TEST_F(SettingsWindow, DialogChangesBrowserRangeAndLanguageAndTheyLast)
{
    // A shop login of an older version, in the AES form in the file.
    {
        // The store lives only in this block, so this writer is gone before the form below reads
        // the file.
        SettingsStore store(SettingsStore::defaultPath());
        // The login goes under the older key, encrypted, with the range set to 0; the first start
        // must move the login into the keyring.
        store.WriteString(
            QStringLiteral("OLSUSR"),
            Aes128::EncryptStringAES(QStringLiteral("shopper"), QStringLiteral("Qm7#vLt2&zW")));
        store.WriteInteger(QStringLiteral("ProductRange"), 0);
    }
    {
        TMainForm form;
        // The start error is streamed into the failure message, so a failed start shows why.
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        activate(form);
        // Moved to the secret service once, and gone from the file.
        EXPECT_EQ(m_keyring.secrets().value(QStringLiteral("OLSUSR")), u"shopper");
        EXPECT_FALSE(
            SettingsStore(SettingsStore::defaultPath()).ValueExists(QStringLiteral("OLSUSR")));
        auto *search = form.searchInput();
        EXPECT_EQ(search->service().config().xQartoUser, u"DiruvQBZY"); // Europe/Asia

        // The lambda is queued on the dialog before the button is pressed, so it runs while the
        // dialog is open.
        TSettings *dlg = windows().Settings;
        bool sawDialog = false;
        QTimer::singleShot(0, dlg, [&] {
            sawDialog = dlg->isVisible();
            EXPECT_EQ(dlg->ui->EditUser->text(), u"shopper");
            EXPECT_FALSE(dlg->ui->GroupBoxSAPConnection->isVisible()); // not staff
            EXPECT_TRUE(dlg->ui->LabelUserDomain->text().startsWith(u"D-"));
            EXPECT_EQ(dlg->ui->LabelUserID->text().size(), 4);
            // Browser index 1; after closing, the form must hold Firefox and the file the integer
            // 1.
            dlg->ui->CBBrowser->setCurrentIndex(1);
            // Clicks 6 pixels in from the left at mid height, on the range button's indicator; the
            // restart hint must show at once.
            QTest::mouseClick(dlg->ui->WW, Qt::LeftButton, {},
                              QPoint(6, dlg->ui->WW->height() / 2));
            EXPECT_TRUE(dlg->ui->LabelHint->isVisible());
            dlg->OverwriteLanguage->setChecked(true);
            // With the override ticked, language index 4 must reach the form's language box and
            // the portal language without a restart.
            dlg->LanguageCB_Settings->setCurrentIndex(4);
            dlg->ui->EditPass->setText(QStringLiteral("pw"));
            dlg->ui->CheckBoxStayOnTop->setChecked(true);
            dlg->close(); // the close box applies like OK
        });
        // A programmatic click, which works even though the button is hidden in a window of the
        // default size.
        form.settingsController()->BtnSettings->click();
        ASSERT_TRUE(sawDialog);
        // Opened again before the restart, the dialog still asks for it.
        bool hintStays = false;
        QTimer::singleShot(0, dlg, [&] {
            hintStays = dlg->isVisible() && dlg->ui->LabelHint->isVisible();
            dlg->close();
        });
        // The settings button shows in a wide window's tool bar; the user opens the dialog there.
        form.resize(1500, 900);
        // After the resize the layout needs time, so the test waits up to kPatienceMs for the
        // button to show before clicking it for real.
        QToolButton *open = form.settingsController()->BtnSettings;
        ASSERT_TRUE(QTest::qWaitFor([open] { return open->isVisible(); }, kPatienceMs));
        ASSERT_TRUE(RealInput::click(open));
        EXPECT_TRUE(hintStays);

        EXPECT_EQ(form.productInfo->browser, Browser::Firefox);
        EXPECT_EQ(form.LanguageCB->currentIndex(), 4);
        EXPECT_EQ(form.context().Language->state().LangPortal, u"de_de");
        EXPECT_EQ(search->service().config().xQartoUser, u"DiruvQAZX"); // world-wide at once
        EXPECT_EQ(form.productInfo->options.xQartoUser, u"DiruvQAZX");
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(form.isVisible());
        form.close();
    }
    // The form has been closed and destroyed; the file must now hold each choice, with range 2
    // from the WW click.
    const SettingsStore store(SettingsStore::defaultPath());
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Browser"), 0), 1);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("ProductRange"), 0), 2);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("OverwriteLanguage2018_03"), false));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("OverwriteLanguageIndex"), 0), 4);
    // The typed password is kept only in the keyring, never in the file.
    EXPECT_FALSE(store.ValueExists(QStringLiteral("OLSPW")));
    EXPECT_EQ(m_keyring.secrets().value(QStringLiteral("OLSPW")), u"pw");
    QFile file(SettingsStore::defaultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reads the raw bytes: the plain login name must appear nowhere in the file.
    EXPECT_FALSE(file.readAll().contains("shopper"));

    // The next start begins where the dialog left off.
    TMainForm again;
    activate(again);
    EXPECT_EQ(again.LanguageCB->currentIndex(), 4);
    EXPECT_EQ(again.productInfo->browser, Browser::Firefox);
    EXPECT_TRUE(again.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(again.context().credentials->olsPassword, u"pw");
    EXPECT_EQ(again.searchInput()->service().config().xQartoUser, u"DiruvQAZX");
    again.close();
}

// "Buttons with Text" ticked in the dialog and confirmed with OK shows the captions of the tool
// buttons at once, and the bar menu's entry carries the mark.
TEST_F(SettingsWindow, ButtonsWithTextAppliesWhenTheDialogCloses)
{
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
    // Wide enough for the settings button to show in the tool bar.
    form.resize(1500, 900);
    activate(form);
    QToolButton *settings = form.settingsController()->BtnSettings;
    auto *mark = form.findChild<QAction *>(QStringLiteral("ButtonsWithText1"));
    ASSERT_TRUE(mark);
    ASSERT_FALSE(mark->isChecked());
    ASSERT_EQ(settings->toolButtonStyle(), Qt::ToolButtonIconOnly);

    TSettings *dlg = windows().Settings;
    bool sawDialog = false;
    QTimer::singleShot(0, dlg, [&] {
        sawDialog = dlg->isVisible();
        // Clicks at 6 pixels in, at mid height, so the click lands on the check box's indicator.
        EXPECT_TRUE(RealInput::click(dlg->ui->CheckBoxButtonsWithText,
                                     QPoint(6, dlg->ui->CheckBoxButtonsWithText->height() / 2)));
        EXPECT_TRUE(RealInput::click(dlg->ui->ButtonOK));
        // If OK left the dialog open, it is closed anyway, so the click on the settings button
        // returns and the failure is reported.
        if (dlg->isVisible())
            dlg->close();
    });
    ASSERT_TRUE(RealInput::click(settings));
    ASSERT_TRUE(sawDialog);
    EXPECT_TRUE(mark->isChecked());
    // The settings button itself now shows its caption under its icon.
    EXPECT_EQ(settings->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    form.close();
}

// The restart hint that a range button shows moves nothing: the box the user aims at next is
// still under the pointer, and the click lands there.
TEST_F(SettingsWindow, RestartHintLeavesTheOtherControlsInPlace)
{
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
    form.resize(1500, 900);
    activate(form);
    TSettings *dlg = windows().Settings;
    bool sawDialog = false, httpsBefore = false;
    QTimer::singleShot(0, dlg, [&] {
        sawDialog = dlg->isVisible();
        httpsBefore = dlg->CBHTTPS->isChecked();
        QCheckBox *captions = dlg->ui->CheckBoxButtonsWithText;
        // Records the rectangle, in dialog coordinates, of each visible child except the hint,
        // which is expected to appear.
        const auto placesOf = [dlg] {
            QMap<QWidget *, QRect> places;
            for (QWidget *w : dlg->findChildren<QWidget *>())
                if (w->isVisible() && w != dlg->ui->LabelHint)
                    places.insert(w, QRect(w->mapTo(dlg, QPoint()), w->size()));
            return places;
        };
        const QMap<QWidget *, QRect> before = placesOf();
        // Aim point taken before the hint shows, in the check box's own coordinates.
        const QPoint aim(6, captions->height() / 2);
        EXPECT_TRUE(RealInput::click(dlg->ui->WW, QPoint(6, dlg->ui->WW->height() / 2)));
        // Lets the layout react to the hint before the places are measured again.
        QApplication::processEvents();
        EXPECT_TRUE(dlg->ui->LabelHint->isVisible());
        const QMap<QWidget *, QRect> after = placesOf();
        // A widget visible before but missing afterwards yields an empty QRect from value() and
        // fails against its old rectangle.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key()->objectName());
        // The user clicks where the box was drawn before the hint came.
        EXPECT_TRUE(RealInput::click(dlg, captions->mapTo(dlg, aim)));
        EXPECT_TRUE(RealInput::click(dlg->ui->ButtonOK));
        if (dlg->isVisible())
            dlg->close();
    });
    ASSERT_TRUE(RealInput::click(form.settingsController()->BtnSettings));
    ASSERT_TRUE(sawDialog);
    form.close();
    const SettingsStore store(SettingsStore::defaultPath());
    EXPECT_TRUE(store.ReadBool(QStringLiteral("ButtonsWithText"), false));
    // The default is the opposite of the shown state, so a missing key fails; equality means OK
    // kept the HTTPS box as it was shown.
    EXPECT_EQ(store.ReadBool(QStringLiteral("ForceHTTPS"), !httpsBefore), httpsBefore);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("ProductRange"), 0), 2);
}

// Switches an older file holds as numbers are written back as the text "1" or "0", with the
// values they had; the next start reads them the same.
TEST_F(SettingsWindow, SwitchesStoredAsNumbersAreWrittenBackAsText)
{
    {
        // Written as integers, the older format; the next check confirms the tab-separated "int"
        // line in the file.
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteInteger(QStringLiteral("Matchcode"), 1);
        store.WriteInteger(QStringLiteral("ForceHTTPS"), 0);
        store.WriteInteger(QStringLiteral("RET_Search"), 0);
    }
    const auto lines = [] {
        QFile file(SettingsStore::defaultPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    };
    ASSERT_TRUE(lines().contains("Matchcode\tint\t1"));
    // The first run converts the switches to text. The second run checks that the text form reads
    // back the same and is written back unchanged.
    for (int run = 0; run < 2; ++run) {
        TMainForm form;
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        activate(form);
        EXPECT_TRUE(form.context().options->flag(u"Matchcode")) << run;
        EXPECT_FALSE(windows().Settings->CBHTTPS->isChecked()) << run;
        EXPECT_FALSE(form.context().options->flag(u"RET_Search")) << run;
        form.close();
        const QList<QByteArray> file = lines();
        for (const char *line :
             {"Matchcode\ttext\t1", "ForceHTTPS\ttext\t0", "RET_Search\ttext\t0"})
            EXPECT_TRUE(file.contains(line)) << line << " " << run;
    }
}

// "Window always stays on top" has two switches, the settings dialog's box and the main tool
// bar's menu entry: whichever the user flips, the other shows it, and the main and parts-list
// windows both follow.
TEST_F(SettingsWindow, StayOnTopFromTheDialogOrTheBarMenuShowsInBoth)
{
    // The form is registered in windows() so that createWindowsAfterMainWindow can build the
    // parts-list window around it.
    auto form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
    windows().MainForm = form.get();
    createWindowsAfterMainWindow();
    // The guard hands the form from the unique_ptr to windows().MainForm before deleteWindows
    // runs, so at teardown it has a single owner.
    const auto cleanUp = qScopeGuard([&form] {
        windows().MainForm = form.release();
        deleteWindows();
    });
    form->resize(1500, 900);
    activate(*form);
    QWidget *listWindow = windows().PartListForm;
    ASSERT_TRUE(listWindow);
    TSettings *dlg = windows().Settings;
    QCheckBox *box = dlg->ui->CheckBoxStayOnTop;
    QAction *entry = form->findChild<QAction *>(QStringLiteral("MNU_StayOnTop"));
    ASSERT_TRUE(entry);
    const auto onTop = [](const QWidget *w) {
        return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    // The dialog opened by its button; `change` clicks the box, then OK closes it.
    const auto throughDialog = [&](bool change) {
        bool shownTicked = false;
        QTimer::singleShot(0, dlg, [&] {
            // Records the box as shown when the dialog opened, before any click changes it.
            shownTicked = box->isChecked();
            if (change)
                EXPECT_TRUE(RealInput::click(box, QPoint(6, box->height() / 2)));
            EXPECT_TRUE(RealInput::click(dlg->ui->ButtonOK));
            if (dlg->isVisible())
                dlg->close();
        });
        EXPECT_TRUE(RealInput::click(form->settingsController()->BtnSettings));
        return shownTicked;
    };
    // The tool bar's menu, opened by a right click at its end: the entry's tick as shown.
    QWidget *bar = form->findChild<QWidget *>(QStringLiteral("ToolBarMain"));
    // Returns nullptr if the right click fails or no QMenu pops up; callers assert on that.
    const auto openBarMenu = [&]() -> QMenu * {
        if (!RealInput::click(bar, QPoint(bar->width() - 4, bar->height() / 2), Qt::RightButton))
            return nullptr;
        return qobject_cast<QMenu *>(RealInput::openPopup());
    };

    // The dialog turns the switch on for both windows, and the menu must then show the tick. The
    // menu turns it off, and the dialog must show that. The menu turns it on again, and the dialog
    // must show it while both windows stay on top.
    EXPECT_FALSE(throughDialog(true)) << "off at a fresh start";
    EXPECT_TRUE(onTop(form.get()));
    EXPECT_TRUE(onTop(listWindow));
    QMenu *menu = openBarMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(entry->isChecked()) << "the menu shows what the dialog chose";
    // Clicking the ticked entry turns the switch off.
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, entry));
    EXPECT_FALSE(onTop(form.get()));
    EXPECT_FALSE(onTop(listWindow));
    EXPECT_FALSE(throughDialog(false)) << "the dialog shows what the menu chose";
    EXPECT_FALSE(onTop(form.get()));
    menu = openBarMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(entry->isChecked());
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, entry));
    // Opens the dialog and confirms with OK without touching the box, so the state set by the menu
    // must survive OK.
    EXPECT_TRUE(throughDialog(false));
    EXPECT_TRUE(onTop(form.get()));
    EXPECT_TRUE(onTop(listWindow));
    form->close();
}
