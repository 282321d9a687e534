// Opening the settings dialog: fitting it to the mode, showing the options and the window.
#include "foundation/CredentialStore.h"
#include "shell/Options.h"
#include "shell/StoredCredentials.h"
#include "shell/ui/ShellWindows.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {
void open(TSettings &dlg, const Options &options, const StoredCredentials &credentials)
{
    dlg.fitTo(true, false, false);
    dlg.showValues(options, credentials);
    dlg.show();
    QApplication::processEvents();
}
} // namespace

// The dialog exists from start-up; a click on the settings button only opens it.
static void BM_OpenSettingsDialog(benchmark::State &state)
{
    MemoryCredentialStore keyring;
    StoredCredentials credentials(keyring, {}, false);
    const Options options({.staffMode = true});
    TSettings dlg;
    for (int i = 0; i < 65; ++i)
        dlg.LanguageCB_Settings->addItem(QStringLiteral("Language %1").arg(i));
    for (auto _ : state) {
        open(dlg, options, credentials);
        dlg.hide();
    }
}
BENCHMARK(BM_OpenSettingsDialog)->Unit(benchmark::kMillisecond);

// Including the creation of the dialog from its form (done once at start-up).
static void BM_CreateAndOpenSettingsDialog(benchmark::State &state)
{
    MemoryCredentialStore keyring;
    StoredCredentials credentials(keyring, {}, false);
    const Options options({.staffMode = true});
    for (auto _ : state) {
        TSettings dlg;
        for (int i = 0; i < 65; ++i)
            dlg.LanguageCB_Settings->addItem(QStringLiteral("Language %1").arg(i));
        open(dlg, options, credentials);
    }
}
BENCHMARK(BM_CreateAndOpenSettingsDialog)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
