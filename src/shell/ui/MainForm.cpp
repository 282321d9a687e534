/*
 * The main window: it builds the designer UI, adds the parts-list button, and in FormCreate fills
 * the shared AppContext (flags, folders, settings store, user agent, web client) and makes the
 * helper windows. An exception from FormCreate or FirstActivation is kept in m_startupError
 * instead of escaping, and a stored error stops FirstActivation and the save on close.
 * FirstActivation runs once, on the first WindowActivate. An event filter on the native window
 * sees Tab, Return and Escape before the focused control does. Closing saves the status, deletes
 * the helper windows and quits the application.
 */
#include "MainForm.h"

#include "ui_MainForm.h"

#include "ProgramWindows.h"
#include "ShellWindows.h"
#include "catalogue/ui/Add2AdditionalSearchKeyForm.h"
#include "foundation/FileUtils.h"
#include "foundation/WebClient.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "shell/AppContext.h"
#include "shell/Installation.h"
#include "shell/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QNetworkInformation>
#include <QToolButton>
#include <QWindow>

#include <stdexcept>

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainForm), m_ctx(new AppContext)
{
    ui->setupUi(this);
    ShowPartslist = new QToolButton(this);
    ShowPartslist->setObjectName(QStringLiteral("ShowPartslist"));
    ShowPartslist->setText(QStringLiteral("Sss")); // replaced once the parts lists are loaded
    ShowPartslist->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ui->ToolBarMain->addWidget(ShowPartslist);
    ui->EditID2->setVisible(false);
    setupProductInfo();

    // Catching here lets the window still be constructed after a failed start; the message is kept
    // for the caller.
    try {
        FormCreate();
    } catch (const std::exception &e) {
        m_startupError = QString::fromUtf8(e.what());
    }
}

TMainForm::~TMainForm()
{
    // FormDestroy runs while ui still exists, before it is deleted.
    FormDestroy();
    delete ui;
}

void TMainForm::FormCreate()
{
    AppContext &c = *m_ctx;
    // Accept dropped parts-list files; the handler comes with the parts-list window.
    setAcceptDrops(true);
    (void)winId();

    // Dialog keys are seen before the focused control gets them.
    if (QWindow *w = windowHandle())
        w->installEventFilter(this);

    c.RoundUpPackagingUnits = false;
    c.ShowAlternatives = false;
    c.IS_ZEP = false;

    c.WindowsTempDir = FileUtils::GetTempDir();
    c.ClipboardTriggered = true;

    // Tested once: the online look-ups are skipped for the whole run when we start offline.
    c.IsInternetAvailable = true;
    // Without a usable backend the value stays true, so the program behaves as online.
    if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance())
        c.IsInternetAvailable =
            QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;

    c.DontReactOnClipboard = false;
    c.DontReactOnClipboardOnce = false;
    c.FCreate = true;
    c.FirstLoad = true;
    c.CountryWithShop = true;
    c.AdditionalSearchDescription.clear();
    c.Is_DemoMode = false;
    c.ShowFastType = false;

    // The store must be open before anything reads it: the panel state here and the installation
    // id below.
    c.ApplicationINI = std::make_unique<SettingsStore>(SettingsStore::defaultPath());
    c.TopPanelExpanded = c.ApplicationINI->ReadBool(QStringLiteral("TopPanelExpanded"), false);
    UpdateTopSplitterMinSize();

    ProgramWindows &w = windows();
    // Helper windows are parented to the main window; FormClose deletes them explicitly and nulls
    // each pointer in windows().
    w.Settings = new TSettings(this);
    w.NewVersiondialog = new TNewVersiondialog(this);
    w.ExportFormMulit = new TExportFormMulit(this);
    w.DrillTempForm = new TDrillTempForm(this);
    w.Add2AdditionalSearchKeyForm = new TAdd2AdditionalSearchKeyForm(this);

    c.AdditionalSettingsDescription.clear();
    c.APP_Pfad = FileUtils::GetAppDataFolder() + QStringLiteral("Kavro/OrvantaPro/");
    c.ExeDir = QCoreApplication::applicationDirPath() + u'/';
    c.FolderLocation = c.ExeDir;

    c.windowsLanguageAbbrev = FileUtils::WindowsLanguageAbbreviation(QLocale::system());
    // This needs Settings to exist, so it must stay after the helper windows are made.
    w.Settings->LabelWindowsLanguageID->setText(c.windowsLanguageAbbrev);
    c.MyVersion = Installation::programVersion();
    w.Settings->MyVersion = c.MyVersion;
    setWindowTitle(QStringLiteral("Orvanta Pro"));

    c.installationId = Installation::installationId(*c.ApplicationINI);
    // The installation id comes from the store and goes into the user agent, which the web client
    // gets just below.
    c.UserAgentString =
        Installation::buildUserAgent(c.MyVersion, c.windowsLanguageAbbrev, c.installationId);

    c.webClient = new WebClient(this);
    c.webClient->setUserAgent(c.UserAgentString.toUtf8());

    SetIsZep();
    LanguageCB_Change();
}

void TMainForm::FirstActivation()
{
    AppContext &c = *m_ctx;
    // Clearing FCreate marks the end of the creation phase before the parts lists load.
    c.FCreate = false;
    LoadPartsListStatus();
    if (TSplashScreen *splash = windows().SplashScreen) {
        splash->hide();
        // The splash goes through deleteLater and its pointer is nulled, so no later code reaches
        // a deleted window.
        splash->deleteLater();
        windows().SplashScreen = nullptr;
    }
    ShowProductInformation(false);
}

bool TMainForm::event(QEvent *e)
{
    // The flag is set before the call, so a FirstActivation that throws is not retried; it is
    // skipped entirely after a failed FormCreate. The event still goes on to QMainWindow.
    if (e->type() == QEvent::WindowActivate && !m_firstActivationDone && m_startupError.isEmpty()) {
        m_firstActivationDone = true;
        try {
            FirstActivation();
        } catch (const std::exception &ex) {
            m_startupError = QString::fromUtf8(ex.what());
        }
    }
    return QMainWindow::event(e);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key; only keys that handleDialogKey claims are kept from the
        // focused control.
        if (handleDialogKey(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::handleDialogKey(int key, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    switch (key) {
    case Qt::Key_Tab:
    // Tab and Backtab swap focus between EditID1 and ProductList only; from any other control they
    // keep their normal behaviour.
    case Qt::Key_Backtab: {
        QWidget *focus = QApplication::focusWidget();
        if (focus == ui->EditID1) {
            ui->ProductList->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (focus == ui->ProductList) {
            ui->EditID1->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returns false even after running the actions, so the focused control still receives
        // Return; nothing runs while an order id is being typed.
        if (!m_ctx->IsOrderIDInput)
            RunActionOnReturn();
        return false;
    case Qt::Key_Escape:
        // Escape asks both high-resolution views to close and then passes on as well.
        ImageSymHiResClick();
        PanelPhotoHiResClick();
        return false;
    default:
        return false;
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The flag makes FormClose run only once, even if the window gets several close events.
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    event->accept();
    QCoreApplication::quit();
}

void TMainForm::FormClose()
{
    // A start that never loaded the parts lists leaves the stored settings exactly as they were.
    if (ShowPartslist->text() != u"Sss" && m_startupError.isEmpty())
        SaveFormStatus();
    ProgramWindows &w = windows();
    // Each helper window is deleted and its pointer nulled, so FormClose leaves no dangling
    // entries in windows().
    delete w.DrillTempForm;
    w.DrillTempForm = nullptr;
    delete w.Settings;
    w.Settings = nullptr;
    delete w.ExportFormMulit;
    w.ExportFormMulit = nullptr;
    delete w.NewVersiondialog;
    w.NewVersiondialog = nullptr;
    delete w.Add2AdditionalSearchKeyForm;
    w.Add2AdditionalSearchKeyForm = nullptr;
}

void TMainForm::FormDestroy()
{
    if (QWindow *w = windowHandle())
        w->removeEventFilter(this);
    // Resetting the store here, after FormClose saved, closes it before the window is gone.
    m_ctx->ApplicationINI.reset();
}

void TMainForm::SaveFormStatus()
{
    SettingsStore &store = *m_ctx->ApplicationINI;
    // Both writes happen while batch is alive.
    SettingsStore::Batch batch(store);
    SavePartsListStatus();
    store.WriteBool(QStringLiteral("TopPanelExpanded"), m_ctx->TopPanelExpanded);
}

void TMainForm::ActionOnFunctionKey(int n)
{
    // The key is only forwarded as a signal; the receiver decides what to run.
    Q_EMIT functionKeyPressed(n);
}

void TMainForm::RunActionOnReturn()
{
    Q_EMIT returnActionRequested();
}

void TMainForm::LanguageCB_Change()
{
}
