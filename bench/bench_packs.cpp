// Pack reader and picture decoding: opening the picture pack and loading one member, and the
// thumbnail decodes of the product list.
#include "foundation/ImageCodec.h"
#include "foundation/PackArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
QImage photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(90, 160, 220));
    g.setColorAt(1, QColor(20, 60, 120));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(w * 0.15, h * 0.3, w * 0.7, h * 0.4), 12, 12);
    return img;
}

// A pack the size of the release's: 300 products with photo, thumbnail, JPEG and symbols.
struct ReleasePack {
    QTemporaryDir dir;
    QString path;
    ReleasePack()
    {
        PackWriter w;
        w.setExtensions(".png;.jpg");
        w.setVolumeSize(1024 * 1024);
        const QByteArray png = ImageCodec::encodePng(photo(120, 90));
        const QByteArray thumb = ImageCodec::encodePng(photo(24, 24));
        const QByteArray jpg = ImageCodec::encodeJpeg(photo(400, 300), 80);
        for (int i = 1; i <= 300; ++i) {
            const QByteArray id = QByteArray::number(100000 + i);
            w.addMember("SI1/" + id + ".png", png);
            w.addMember("Si0/" + id + ".png", thumb);
            w.addMember("pic/" + id + ".jpg", jpg);
            w.addMember("sym/" + QByteArray::number(i) + ".png", thumb);
        }
        path = dir.filePath("202107.PIC");
        w.write(path);
    }
};

ReleasePack &pack()
{
    static ReleasePack p;
    return p;
}
} // namespace

// A manager that was opened before: look-up and inflate of one photo.
static void BM_LoadMemberFromOpenPack(benchmark::State &state)
{
    const QString path = pack().path;
    TxQartoDecompressionManager *m = PackRegistry::GetArchiveManager(path);
    for (auto _ : state) {
        auto data = m->FileExists("SI1\\100150.png");
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_LoadMemberFromOpenPack)->Unit(benchmark::kMicrosecond);

// The loader path as the program takes it (registry, extension gate, decode of the PNG).
static void BM_LoadGraphicFromArchive(benchmark::State &state)
{
    const QString path = pack().path;
    for (auto _ : state) {
        auto image = LoadGraphicFromArchive(path, QStringLiteral("SI1\\100150.png"));
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_LoadGraphicFromArchive)->Unit(benchmark::kMicrosecond);

// First open: header and index of 1,200 members, then one member.
static void BM_OpenPackAndLoadMember(benchmark::State &state)
{
    const QString path = pack().path;
    for (auto _ : state) {
        TxQartoDecompressionManager m(path);
        auto data = m.FileExists("pic\\100299.jpg");
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_OpenPackAndLoadMember)->Unit(benchmark::kMicrosecond);

// The product list's thumbnail: the member "Si0\<id>.png" from the pack, decoded.
static void BM_ThumbnailFromPack(benchmark::State &state)
{
    TxQartoDecompressionManager *m = PackRegistry::GetArchiveManager(pack().path);
    for (auto _ : state) {
        QImage img = ImageCodec::decode(*m->FileExists("Si0\\100150.png"));
        benchmark::DoNotOptimize(img);
    }
}
BENCHMARK(BM_ThumbnailFromPack)->Unit(benchmark::kMicrosecond);

// The hover preview's scaled decode of the 400 x 300 JPEG (1/8 scale for a 48-pixel row).
static void BM_ThumbnailJpegScaledDecode(benchmark::State &state)
{
    const QByteArray jpg = ImageCodec::encodeJpeg(photo(400, 300), 80);
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QImage img = ImageCodec::decodeJpeg(jpg, QSize(side, side));
        benchmark::DoNotOptimize(img);
    }
}
BENCHMARK(BM_ThumbnailJpegScaledDecode)->Arg(32)->Arg(100)->Arg(0)->Unit(benchmark::kMicrosecond);

// The release's own picture pack from the build folder (several volumes), when it is there.
static void BM_ReleasePackHiResPhoto(benchmark::State &state)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../202107.PIC");
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("release pack not built");
        return;
    }
    // The last product with pictures has its photo in the last volume.
    QFile ids(QCoreApplication::applicationDirPath() +
              QStringLiteral("/../data/release/PictureIds.txt"));
    QByteArray member;
    if (ids.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = ids.readAll().trimmed().split('\n');
        member = "pic\\" + lines.last().split(';').value(1).trimmed() + ".jpg";
    }
    TxQartoDecompressionManager *m = PackRegistry::GetArchiveManager(path);
    for (auto _ : state) {
        auto data = m->FileExists(member);
        if (!data) {
            state.SkipWithError("member missing from the release pack");
            return;
        }
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ReleasePackHiResPhoto)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PackRegistry::FreeArchiveRegistry();
    return 0;
}
