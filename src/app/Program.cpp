#include "Program.h"

#include "AppContext.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/ui/PopupForm.h"
#include "partslist/ui/PartsListWindows.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "shell/Installation.h"
#include "shell/ui/ShellWindows.h"

#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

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

int signalPipe[2] = {-1, -1};
void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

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
    // Hand-over documents of earlier runs have been opened long since.
    FileUtils::RemoveOldTempFiles(QDateTime::currentDateTime().addDays(-1));

    ProgramWindows &w = windows();
    w.SplashScreen = new TSplashScreen;
    w.SplashScreen->LabelVersion->setText(QStringLiteral("Version ") +
                                          Installation::programVersion());
    w.SplashScreen->show();
    QCoreApplication::processEvents();

    w.MainForm = new TMainForm;
    if (!w.MainForm->startupError().isEmpty()) {
        // A start that cannot complete ends cleanly, leaving the stored settings untouched.
        delete w.SplashScreen;
        w.SplashScreen = nullptr;
        QMessageBox::critical(nullptr, QStringLiteral("Error"), w.MainForm->startupError());
        delete w.MainForm;
        w = ProgramWindows{};
        return 1;
    }
    w.PartListForm = new TPartListForm;
    w.ExportForm = new TExportForm;
    w.QuickAddForm = new TQuickAddForm;
    w.xQartoImportExport = new TxQartoImportExport;
    w.PartsListFormDeleteAllItems = new TPartsListFormDeleteAllItems;
    w.PartsListEditForm = new TPartsListEditForm;
    w.FormCADPreview = new TFormCADPreview;
    w.PopupForm = new TPopupForm;

    QApplication::setStyle(new HintStyle);

    // SIGTERM and SIGINT close the main window like the user would, so nothing is lost.
    std::unique_ptr<QSocketNotifier> terminateNotifier;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        terminateNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(terminateNotifier.get(), &QSocketNotifier::activated, [] {
            char c;
            [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
            if (TMainForm *main = windows().MainForm)
                main->close();
        });
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGINT, onTerminate);
    }

    w.MainForm->show();
    w.MainForm->activateWindow();
    const int rc = app.exec();
    const QString restart = w.MainForm->context().restartProgram;

    // Windows go in the reverse order of their creation, the main window last.
    delete w.PopupForm;
    delete w.FormCADPreview;
    delete w.PartsListEditForm;
    delete w.PartsListFormDeleteAllItems;
    delete w.xQartoImportExport;
    delete w.QuickAddForm;
    delete w.ExportForm;
    delete w.PartListForm;
    delete w.SplashScreen;
    delete w.MainForm;
    w = ProgramWindows{};
    // After a self-update: everything is saved, the new program takes over.
    if (!restart.isEmpty())
        Launcher::instance().startProgram(restart, {});
    return rc;
}
