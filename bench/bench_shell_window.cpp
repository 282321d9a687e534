// The shell's work on the real main window after its first activation, with the real catalogue:
// a zoom step, a resize, what the automatic version check adds to the first activation, and a
// key typed into the input field until the window has painted its result.
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ShellController.h"
#include "shell/MainLayout.h"
#include "shell/SettingsStore.h"
#include "shell/ui/VersionCheckController.h"
#include "shell/ui/WindowLayoutController.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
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

// Typed in turn: part numbers and type codes of the catalogue, 84 keys in all.
const char *const kTypedCodes[] = {"8207280", "dsnu-32-230-a",       "1121144", "esg-2,5-30-q",
                                   "425942",  "lfr lr-m5-d9-erv-as", "205204",  "advu-6-370-p-a"};

// One key of a part number or type code typed into the input field, with the search, the detail
// panel and the list it changes, until the window has painted them (keyboard focus and X server
// left out: bench/keys measures those).
// Apart, so that an instruction count can be taken of it alone (valgrind --toggle-collect).
[[gnu::noinline]] void typeKey(QLineEdit *field, char key)
{
    QTest::keyClick(field, key);
    QCoreApplication::sendPostedEvents();
}

void BM_TypedKey(benchmark::State &state)
{
    TMainForm &form = mainWindow();
    QLineEdit *field = form.searchBar().EditID1();
    field->setFocus();
    std::size_t code = 0, at = 0;
    for (auto _ : state) {
        if (!kTypedCodes[code][at]) {
            state.PauseTiming();
            code = (code + 1) % std::size(kTypedCodes);
            at = 0;
            field->selectAll();
            QCoreApplication::sendPostedEvents();
            state.ResumeTiming();
        }
        typeKey(field, kTypedCodes[code][at++]);
    }
}
// Each code typed twice, the same keys in every run.
BENCHMARK(BM_TypedKey)->Iterations(168)->Unit(benchmark::kMillisecond);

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
