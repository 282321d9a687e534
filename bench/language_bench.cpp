// Switching the interface language: the state and texts of a block, the rule-driven texts of
// every window, and the real main window's switch.
#include "shell/AppContext.h"
#include "shell/InterfaceLanguage.h"
#include "shell/ui/MainForm.h"
#include "support/LanguageTestWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

void BM_SelectLanguage(benchmark::State &state)
{
    InterfaceLanguage language(LanguageTable::embedded());
    int block = 0;
    for (auto _ : state) {
        language.select(block, true, QDate(2026, 1, 1));
        block = (block + 1) % LanguageTable::kBlocks;
        benchmark::DoNotOptimize(language.state().Protocol);
    }
}
BENCHMARK(BM_SelectLanguage);

// Every control the rules name exists (the main window and all dialogs in full).
void BM_ApplyAllTexts(benchmark::State &state)
{
    LanguageTestWindows windows;
    const LanguageTable *table = LanguageTable::embedded();
    TextOptions options;
    int block = 0;
    for (auto _ : state) {
        const Texts texts(table, block);
        windows.writer.apply(mainWindowTextRules(), texts, options);
        windows.writer.apply(partsListWindowTextRules(), texts, options);
        block = block == 4 ? 10 : 4;
    }
    state.counters["controls"] = windows.controlCount();
    state.counters["rules"] =
        double(mainWindowTextRules().size() + partsListWindowTextRules().size());
}
BENCHMARK(BM_ApplyAllTexts)->Unit(benchmark::kMillisecond);

// The program's own main window as it stands, after start-up.
void BM_MainWindowLanguageChange(benchmark::State &state)
{
    TMainForm form;
    form.context().FCreate = false;
    int block = 0;
    for (auto _ : state) {
        form.LanguageCB->setCurrentIndex(block);
        form.LanguageCB_Change();
        block = block == 4 ? 10 : 4;
    }
    form.close();
}
BENCHMARK(BM_MainWindowLanguageChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
