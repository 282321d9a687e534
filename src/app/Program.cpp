#include "Program.h"

#include "AppContext.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/SecretPages.h"
#include "foundation/ShortCutText.h"
#include "foundation/ui/controls/PopupForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "platform/KeyboardLayout.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "shell/DealerEdition.h"
#include "shell/Installation.h"
#include "shell/ui/ShellWindows.h"

#include <QApplication>
#include <QProxyStyle>

namespace {
// Hints appear at once.
class HintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Background clipboard watching and docking need X11: ask for it unless the user chose a platform.
void preferX11(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0)
            return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
} // namespace

int runProgram(int argc, char **argv)
{
    preferX11(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kavro"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvanta Pro"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Before the first widget: a style set later polishes every widget made until then again.
    QApplication::setStyle(new HintStyle);
    // Menu short cuts name the Ctrl key as the keyboard's caps do ("Strg" on a German layout).
    ShortCutText::installLocalCtrlName(&app, KeyboardLayout::current());
    // Hand-over documents of earlier runs have been opened long since.
    FileUtils::RemoveOldTempFiles(QDateTime::currentDateTime().addDays(-1));
    // Login pages a crashed or killed copy left behind hold a password: they go at once.
    SecretPages::RemoveAbandoned();

    ProgramWindows &w = windows();
    w.SplashScreen = new TSplashScreen(DealerEdition::embedded().name);
    w.SplashScreen->LabelVersion->setText(QStringLiteral("Version ") +
                                          Installation::programVersion());
    w.SplashScreen->show();
    QCoreApplication::processEvents();

    // A step of the main window's creation that fails is reported when the window shows; the
    // program goes on with what was set up.
    w.MainForm = new TMainForm;

    // SIGTERM and SIGINT save everything and end, without waiting on any dialog.
    w.MainForm->closeOnTerminationSignals();

    w.MainForm->show();
    w.MainForm->activateWindow();
    // The other windows come after the main window's show, which they do not hold up; they
    // exist before the message loop runs, so before the first activation.
    createWindowsAfterMainWindow();
    const int rc = app.exec();
    const QString restart = w.MainForm->context().restartProgram;

    deleteWindows();
    // After a self-update: everything is saved, the new program takes over.
    if (!restart.isEmpty())
        Launcher::instance().startProgram(restart, {});
    return rc;
}
