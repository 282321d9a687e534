#include "catalogue/AddOnFiles.h"
#include "catalogue/AddOnRows.h"
#include "catalogue/Catalogue.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductDisplay.h"
#include "catalogue/ProductList.h"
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
        benchmark::DoNotOptimize(d->addInfo[9]->values.size());
        // The program keeps what it loaded until it ends; freeing it is not part of the start.
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadNineAddInfoFiles)->Unit(benchmark::kMillisecond);

namespace {
// A value of /proc/self/status in kB (VmRSS, VmHWM).
qint64 statusKb(const char *name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Resident memory from here on: the high-water mark starts again at the present size.
qint64 restartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusKb("VmRSS:");
}
// Writes `head`, then line(0), line(1), ... while the file holds less than 60 MB, then `tail`; the
// file's size.
template <typename Line>
qint64 writeSixtyMegabytes(const QString &path, QByteArray head, Line line,
                           const QByteArray &tail = {})
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    qint64 size = 0;
    QByteArray chunk = std::move(head);
    for (int i = 0; size + chunk.size() < 60'000'000; ++i) {
        chunk += line(i);
        if (chunk.size() > (1 << 20)) {
            size += f.write(chunk);
            chunk.clear();
        }
    }
    return size + f.write(chunk + tail);
}

// One additional-information file of 60 MB (plain text, about 2.3 million short entries).
struct LargeFolder {
    QTemporaryDir dir;
    AddOn::LoadOptions options;
    qint64 size = 0;
    QString lastPartNo;
    LargeFolder()
    {
        options.folder = dir.path() + u'/';
        size = writeSixtyMegabytes(
            options.folder + QStringLiteral("AdditionalInformation1.txt"),
            "[Settings]\r\nAdditionalInformationDescription=Stock\r\n[Additional_Information]\r\n",
            [this](int i) -> QByteArray {
                lastPartNo = QString::number(1000000 + i);
                return lastPartNo.toLatin1() + "=Lager " + QByteArray::number(i % 97) + " Regal " +
                       QByteArray::number(i % 13) + "\r\n";
            });
    }
};
} // namespace

// The start with a 60 MB additional-information file: from reading it to the first value found,
// with the peak of resident memory the load adds (the bound is four times the file).
static void BM_LargeAddInfoFileToFirstHit(benchmark::State &state)
{
    static LargeFolder f;
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = restartPeak();
        state.ResumeTiming();
        auto d = std::make_unique<AddOn::Data>(AddOn::load(f.options));
        const QString hit = d->GetAddInfoForPartNo(f.lastPartNo, 1);
        state.PauseTiming();
        if (hit.isEmpty())
            state.SkipWithError("the last entry was not found");
        peakMb = std::max(peakMb, double(statusKb("VmHWM:") - before) / 1024.0);
        d.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(f.size) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_per_file"] = peakMb * 1024.0 * 1024.0 / double(f.size);
}
BENCHMARK(BM_LargeAddInfoFileToFirstHit)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {
// A search-key file of 60 MB of customer numbers. Shape 0: keys naming parts the catalogue does
// not know, each with its own ID code (every key in the look-ups by part and by code); shape 1:
// about 3.6 million numbers of one real product, the shape a customer's export takes.
struct LargeKeyFolder {
    QTemporaryDir dir;
    AddOn::LoadOptions options;
    qint64 size = 0;
    qint64 keys = 1;
    explicit LargeKeyFolder(int shape)
    {
        options.folder = dir.path() + u'/';
        // The key looked for comes last: a number, as fast type needs, naming the product by its
        // type code.
        size = writeSixtyMegabytes(
            options.folder + QStringLiteral("AdditionalSearchkey.txt"),
            "[Settings]\r\nAdditionalSearchDescription=Our number\r\nShowFastType=1\r\n"
            "[Additional_SearchKey]\r\n",
            [this, shape](int i) -> QByteArray {
                ++keys;
                const QByteArray n = QByteArray::number(i);
                return shape == 0 ? QByteArray('K' + n + "=9" + n + ";T" + n + "\r\n")
                                  : QByteArray('K' + n + "=935359;\r\n");
            },
            "88812345=935359;DSNU-32-230-A\r\n");
    }
};

LargeKeyFolder &largeKeyFolder(int shape)
{
    static LargeKeyFolder unknownParts(0), onePart(1);
    return shape == 0 ? unknownParts : onePart;
}
} // namespace

// The start with a 60 MB search-key file: reading it, the product rows made with its keys and the
// first key found by fast type; the peak is what the file adds to the rows made without it.
static void BM_LargeSearchKeyFileToFirstHit(benchmark::State &state)
{
    LargeKeyFolder &f = largeKeyFolder(int(state.range(0)));
    const std::shared_ptr<const Catalogue> catalogue = Catalogue::loadEmbedded();
    ProductListOptions plain;
    plain.range = SalesRange::WW;
    double withoutMb = 0;
    {
        const qint64 before = restartPeak();
        auto list = std::make_unique<ProductList>();
        list->build(catalogue, plain);
        withoutMb = double(statusKb("VmHWM:") - before) / 1024.0;
    }
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 before = restartPeak();
        state.ResumeTiming();
        auto d = std::make_shared<const AddOn::Data>(AddOn::load(f.options));
        ProductListOptions o = plain;
        o.hooks = AddOn::makeProductListHooks(d, true);
        auto list = std::make_unique<ProductList>();
        list->build(catalogue, o);
        MatchRequest rq;
        rq.text = QStringLiteral("88812345");
        rq.ShowFastType = true;
        rq.fastTypeSource = &d->searchKeys->keys;
        const int row = Matcher::find(*list, rq).row;
        state.PauseTiming();
        if (row < 0 || list->row(row).PARTNO_ != u"935359")
            state.SkipWithError("the last key was not found");
        peakMb = std::max(peakMb, double(statusKb("VmHWM:") - before) / 1024.0 - withoutMb);
        list.reset();
        o.hooks.reset();
        d.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(f.size) / (1024.0 * 1024.0);
    state.counters["keys"] = double(f.keys);
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_per_file"] = peakMb * 1024.0 * 1024.0 / double(f.size);
}
BENCHMARK(BM_LargeSearchKeyFileToFirstHit)
    ->ArgName("onePart")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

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
        data->searchKeys->keys.add(
            QStringLiteral("CUST-%1=%2;TYPE-%1;ID2-%1").arg(i).arg(partNo(i)));
    data->searchKeys->keys.finish(false);
    for (auto _ : state) {
        panel.setup(data, QString());
        benchmark::DoNotOptimize(panel.CustNoCB->count());
    }
}
BENCHMARK(BM_KeyBoxFill)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
