// The shell's work on the real main window after its first activation, with the real catalogue:
// a zoom step, a resize, and what the automatic version check adds to the first activation.
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ShellController.h"
#include "shell/MainLayout.h"
#include "shell/SettingsStore.h"
#include "shell/ui/VersionCheckController.h"
#include "shell/ui/WindowLayoutController.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// One main window for all benchmarks: started and activated like the program does.
TMainForm &mainWindow()
{
    static TMainForm *form = [] {
        auto *f = new TMainForm;
        f->resize(1300, 860);
        f->show();
        f->activateWindow();
        QTest::qWaitForWindowActive(f);
        return f;
    }();
    return *form;
}

// One step of the zoom slider, until the lists are laid out again.
void BM_ZoomStep(benchmark::State &state)
{
    TMainForm &form = mainWindow();
    WindowLayoutController *layout = form.shell()->layout();
    bool up = true;
    for (auto _ : state) {
        if (layout->zoom() >= MainLayout::ZoomMax)
            up = false;
        if (layout->zoom() <= MainLayout::ZoomMin)
            up = true;
        up ? layout->ButtonZoomPlusClick() : layout->ButtonZoomMinusClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

// A size change of the main window during a live drag: the resize and the layout it causes.
void BM_FormResize(benchmark::State &state)
{
    TMainForm &form = mainWindow();
    int w = 1200;
    for (auto _ : state) {
        w = w == 1200 ? 1210 : 1200;
        form.resize(w, 860);
        // The layouts only; painting is the toolkit's and comes with the next frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_FormResize)->Unit(benchmark::kMillisecond);

// What the automatic check costs the first activation: reading the date, storing today and
// sending the question (the answer comes later, on its own).
void BM_AutomaticVersionCheckStart(benchmark::State &state)
{
    TMainForm &form = mainWindow();
    VersionCheckController *check = form.shell()->versionCheck();
    SettingsStore &store = *form.context().ApplicationINI;
    form.context().IsInternetAvailable = true;
    for (auto _ : state) {
        state.PauseTiming();
        check->abort();
        store.WriteDate(QStringLiteral("LastUpdateChecked"), 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(check->startAutomaticCheck(QDate::currentDate()));
    }
    check->abort();
}
BENCHMARK(BM_AutomaticVersionCheckStart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // The main window reads and writes its settings store; keep it away from the user's. The
    // version question goes to a closed local port.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    SettingsStore(SettingsStore::defaultPath())
        .WriteString(QStringLiteral("ServiceBaseAddress"), QStringLiteral("http://127.0.0.1:9/"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
