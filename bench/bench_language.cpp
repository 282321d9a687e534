// Switching the interface language: the state and texts of a block, the rule-driven texts of
// every window, and the real main window's switch.
#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueTranslation.h"
#include "catalogue/ProductList.h"
#include "shell/InterfaceLanguage.h"
#include "support/LanguageTestWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QResource>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Start-up: check and index the embedded table, read in place.
void BM_LoadLanguageTable(benchmark::State &state)
{
    const QResource res(QStringLiteral(":/data/language/ProgramStrings"));
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char *>(res.data()), qsizetype(res.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(LanguageTable::fromBytes(data));
    state.counters["bytes"] = double(data.size());
}
BENCHMARK(BM_LoadLanguageTable)->Unit(benchmark::kMillisecond);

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
        form.language()->LanguageCB_Change();
        block = block == 4 ? 10 : 4;
    }
    form.close();
}
BENCHMARK(BM_MainWindowLanguageChange)->Unit(benchmark::kMillisecond);

// The data part of the catalogue's re-translation at the release's sizes: every product row
// looks its designation up again (35,936 rows, 948 designation codes in 25 languages) and every
// category node its name (2,008 nodes, 28 language columns). The model reset and repaint that
// follow belong to the catalogue's views.
void BM_CatalogueRetranslationStandIn(benchmark::State &state)
{
    constexpr int kRows = 35936, kCodes = 948, kNodes = 2008;
    QStringList productStrings, stringsET, stringsCA, nodeNames;
    for (int L = 1; L <= 25; ++L)
        for (int i = 0; i < kCodes; ++i)
            productStrings << QStringLiteral("Designation %1 in language %2").arg(i).arg(L);
    for (int i = 0; i < kCodes; ++i) {
        stringsET << QStringLiteral("Nimetus %1").arg(i);
        stringsCA << QStringLiteral("Designacio %1").arg(i);
    }
    for (int j = 0; j < kNodes * CatalogueTranslation::kTreeNameColumns; ++j)
        nodeNames << QStringLiteral("Category %1").arg(j);
    std::vector<qsizetype> rowCode(kRows);
    for (int r = 0; r < kRows; ++r)
        rowCode[size_t(r)] = r % 97 == 0 ? -1 : (r * 7919) % kCodes;
    std::vector<QString> descriptions(kRows), treeNames(kNodes);
    const int languages[] = {3, 4, 99, 24, 98};
    int pick = 0;
    for (auto _ : state) {
        const int L = languages[pick++ % 5];
        for (int r = 0; r < kRows; ++r) {
            if (auto d = CatalogueTranslation::designation(productStrings, stringsET, stringsCA, L,
                                                           rowCode[size_t(r)]))
                descriptions[size_t(r)] = *d;
        }
        for (int j = 0; j < kNodes; ++j)
            treeNames[size_t(j)] = nodeNames.value(CatalogueTranslation::treeNameLine(j, L));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CatalogueRetranslationStandIn)->Unit(benchmark::kMillisecond);

// The real catalogue: every row of the world-wide list takes its designation in another
// product-text language (the outdated rows their translated text), as a language switch does.
void BM_CatalogueRetranslation(benchmark::State &state)
{
    ProductListOptions options;
    options.range = SalesRange::WW;
    ProductList list;
    list.build(Catalogue::loadEmbedded(), options);
    const int languages[] = {3, 4, 99, 24, 98};
    int pick = 0;
    for (auto _ : state) {
        list.retranslate(languages[pick++ % 5]);
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = double(list.size());
}
BENCHMARK(BM_CatalogueRetranslation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // The main window reads and writes its settings store; keep it away from the user's.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
