#include "catalogue/AddOnFiles.h"
#include "catalogue/ProductDisplay.h"
#include "catalogue/SearchHistory.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListPanel.h"
#include "catalogue/ui/search/Add2AdditionalSearchKeyForm.h"
#include "catalogue/ui/search/SearchKeyPanel.h"
#include "foundation/TextCipher.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/OwnerDrawComboBox.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kLines = 36000;

QString partNo(int i)
{
    return QString::number(1000000 + i * 13);
}

// A data folder with nine additional-information files of 36,000 lines each, every one enciphered
// with the user key and the entry's offset (the costliest of the flags).
struct Folder {
    QTemporaryDir dir;
    AddOn::LoadOptions options;
    Folder()
    {
        options.folder = dir.path() + u'/';
        options.keys.userKey = 1234;
        for (int n = 1; n <= 9; ++n) {
            QByteArray text = "[Settings]\r\nAdditionalInformationDescription=Info " +
                              QByteArray::number(n) +
                              "\r\nCryptedX=1\r\n[Additional_Information]\r\n";
            for (int i = 0; i < kLines; ++i) {
                const QString value = QStringLiteral("Lager %1 Regal %2").arg(i % 97).arg(n);
                text +=
                    partNo(i).toLatin1() + '=' +
                    TextCipher::encryptString(value, TextCipher::keyFor(1234, partNo(i).toInt()))
                        .toLatin1() +
                    "\r\n";
            }
            QFile f(options.folder + QStringLiteral("AdditionalInformation%1.txt").arg(n));
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}
} // namespace

static void BM_LoadNineAddInfoFiles(benchmark::State &state)
{
    Folder &f = folder();
    for (auto _ : state) {
        auto d = std::make_unique<AddOn::Data>(AddOn::load(f.options));
        benchmark::DoNotOptimize(d->addInfo[9]->table.entries.size());
        // The program keeps what it loaded until it ends; freeing it is not part of the start.
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadNineAddInfoFiles)->Unit(benchmark::kMillisecond);

// What the list build asks: nine texts for each of 36,000 rows.
static void BM_ListBuildLookups(benchmark::State &state)
{
    const AddOn::Data d = AddOn::load(folder().options);
    std::vector<QString> parts;
    for (int i = 0; i < kLines; ++i)
        parts.push_back(partNo(i));
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &p : parts) {
            AdditionalInformationTexts texts;
            d.fillAdditionalInformation(p, texts);
            total += texts[8].size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ListBuildLookups)->Unit(benchmark::kMillisecond);

// The search-key panel of a file with 10,000 keys, on the real main-window form.
static void BM_KeyBoxFill(benchmark::State &state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_addon";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    QMainWindow window;
    Ui::MainForm ui;
    ui.setupUi(&window);
    MultiSelectPanel multi(window, *ui.PanelSubTop, {}, *ui.ImagePIC);
    CatalogueView catalogue(window, *ui.PanelInput, *ui.PanelClient, multi, {});
    TAdd2AdditionalSearchKeyForm dialog(&window);
    DesktopPrompts prompts(&window); // nothing is asked while the box fills
    struct NothingShown : ShownProductSource {
        ShownProduct shownProduct() const override { return {}; }
    } shown;
    TLnkLabel docuLink;
    SearchKeyPanel panel(window, catalogue, catalogue, dialog, prompts,
                         {shown, docuLink, *ui.PanelClient->filterControls().legend});
    auto data = std::make_shared<AddOn::Data>();
    data->searchKeys.emplace();
    for (int i = 0; i < 10000; ++i)
        data->searchKeys->keys.push_back(*AddOn::TAddSearchKey::fromLine(
            QStringLiteral("CUST-%1=%2;TYPE-%1;ID2-%1").arg(i).arg(partNo(i))));
    for (auto _ : state) {
        panel.setup(data, QString());
        benchmark::DoNotOptimize(panel.CustNoCB->count());
    }
}
BENCHMARK(BM_KeyBoxFill)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
