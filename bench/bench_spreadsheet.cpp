// Spreadsheet export of a 1,000-row parts list: cells only, and with photo, drawing, symbol and
// QR codes of the part numbers and links. Pictures come from a picture pack through the real
// loader; resident memory growth is reported as a counter (peak during the export minus the
// resident size before it).
#include "catalogue/ProductLookup.h"
#include "foundation/ImageCodec.h"
#include "foundation/PackArchive.h"
#include "partslist/SpreadsheetExport.h"
#include "partslist/SpreadsheetSources.h"
#include "productinfo/PictureLoader.h"
#include "support/ProcessMemory.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000;

QImage photo(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(90, 160, (seed * 37) % 255));
    g.setColorAt(1, QColor(20, 60, 120));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(w * 0.15, h * 0.3, w * 0.7, h * 0.4), 12, 12);
    return img;
}

QString partNo(int i)
{
    return QString::number(1000000 + i);
}

// Every product has its own photo, drawing and symbol in the pack.
struct Fixture {
    QTemporaryDir dir;
    QString packPath;
    std::vector<PartsListRow> rows;

    Fixture()
    {
        PackWriter w;
        w.setExtensions(".png;.jpg");
        w.setVolumeSize(64 * 1024 * 1024);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray id = QByteArray::number(500000 + i);
            w.addMember("SI1/" + id + ".png", ImageCodec::encodePng(photo(120, 90, i)));
            w.addMember("pic/" + id + ".jpg", ImageCodec::encodeJpeg(photo(400, 300, i), 80));
            w.addMember("sym/" + id + ".png", ImageCodec::encodePng(photo(40, 40, i)));
        }
        packPath = dir.filePath(QStringLiteral("202107.PIC"));
        w.write(packPath);
        for (int i = 0; i < kRows; ++i) {
            PartsListRow r;
            r[PartsListColumn::Quantity] = QString::number(1 + i % 7);
            r[PartsListColumn::PartNo] = partNo(i);
            r[PartsListColumn::Type] = QStringLiteral("DSBC-32-%1-PPVA-N3").arg(i);
            r[PartsListColumn::Designation] = QStringLiteral("Standard cylinder, double-acting");
            r[PartsListColumn::ID1] = r[PartsListColumn::Type];
            r[PartsListColumn::Remarks] = QStringLiteral("Line %1").arg(i);
            r.links.ItemColor = i % 3 ? 0xFFFFFF : 0xF7FFF0;
            rows.push_back(r);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

class BenchLookup : public ProductLookup {
public:
    std::optional<TListData> GetDataForPartNo(const QString &p) const override
    {
        TListData t;
        t.PARTNO_ = p;
        t.TYPE_ = QStringLiteral("DSBC");
        const QString id = QString::number(p.toInt() - 1000000 + 500000);
        t.PIC_ = t.SIG_ = t.SYM_ = id;
        return t;
    }
};

// Stands in for the QR encoder of the foundation: a 33-module code at 3 pixels a module with
// a pattern from the text, so that the PNG written is as large as a real code's.
QImage qrStandIn(const QString &text)
{
    const QByteArray h = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    QImage img(99, 99, QImage::Format_Grayscale8);
    img.fill(255);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x)
            if ((h[(x + y * 33) % 32] >> ((x * 7 + y) % 8)) & 1)
                for (int dy = 0; dy < 3; ++dy)
                    std::fill_n(img.scanLine(y * 3 + dy) + x * 3, 3, 0);
    return img;
}

using ProcessMemory::resetPeak;
using ProcessMemory::statusKb;

SpreadsheetTexts texts()
{
    SpreadsheetTexts t;
    t.tabName = QStringLiteral("Machine 1");
    for (int c = 0; c < PartsListColumn::Count; ++c)
        t.columnCaptions[std::size_t(c)] = QStringLiteral("Column %1").arg(c);
    t.photo = QStringLiteral("Photo");
    t.drawing = QStringLiteral("Drawing");
    t.symbol = QStringLiteral("Symbol");
    for (int k = 0; k < 12; ++k)
        t.linkItems[std::size_t(k)] = t.linkCellTexts[std::size_t(k)] =
            QStringLiteral("Link %1").arg(k);
    return t;
}

QList<QPair<QString, QString>> noFeatures(const QString &)
{
    return {};
}

void run(benchmark::State &state, const SpreadsheetOptions &options)
{
    Fixture &f = fixture();
    BenchLookup lookup;
    PictureLoader loader(nullptr);
    PictureSettings ps;
    ps.isLocalPICAvailable = true;
    ps.PIC_Filename = f.packPath;
    loader.setSettings(ps);
    SpreadsheetEnvironment env;
    env.lang.Protocol = QStringLiteral("https://www.kavro.com/");
    env.lang.LangPortal = QStringLiteral("en-gb_gb");
    env.lookup = &lookup;
    env.pictures = &loader;
    const SpreadsheetTexts t = texts();
    const QString out = f.dir.filePath(QStringLiteral("list.xlsx"));
    // The program has its pack open long before an export (thumbnails of the product list).
    loader.loadBlocking({PictureKind::Photo, lookup.GetDataForPartNo(partNo(0)).value(), {}, {}});
    long growth = 0;
    for (auto _ : state) {
        const long before = statusKb("VmRSS:");
        resetPeak();
        const SpreadsheetResult r = SpreadsheetExport::write(
            out, f.rows, options, t, CatalogueSpreadsheetSources(env, qrStandIn, noFeatures));
        growth = std::max(growth, statusKb("VmHWM:") - before);
        if (!r.ok)
            state.SkipWithError(r.error.toUtf8().constData());
    }
    state.counters["rss_growth_MB"] = double(growth) / 1024.0;
    state.counters["file_MB"] = double(QFile(out).size()) / (1024.0 * 1024.0);
}

SpreadsheetOptions cellsOnly()
{
    SpreadsheetOptions o;
    o.colourCodes = true;
    o.lineNumbers = true;
    o.drawing = o.symbol = false;
    o.columns = {0, 1, 2, 3, 4, 7};
    o.links[0] = o.links[2] = true;
    return o;
}

void BM_ExportWithoutPictures(benchmark::State &state)
{
    run(state, cellsOnly());
}
BENCHMARK(BM_ExportWithoutPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExportWithPicturesAndQr(benchmark::State &state)
{
    SpreadsheetOptions o = cellsOnly();
    o.photo = o.drawing = o.symbol = true;
    o.qrType = o.qrPartNo = true;
    run(state, o);
}
BENCHMARK(BM_ExportWithPicturesAndQr)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The picture decoders need a Gui application; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
