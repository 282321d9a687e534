// Robustness run of the pack reader: damaged packs (flipped bits, cut files, hostile numbers in
// the header and index, damaged volume files) must give "not found", never a crash, a hang or a
// huge allocation. Fixed seed, bounded by iterations and by time.
#include "foundation/AnsiStringList.h"
#include "foundation/ImageCodec.h"
#include "foundation/PackArchive.h"
#include "support/PackFixtures.h"
#include "support/PrivateFolders.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QtEndian>

#include <cstdio>

namespace {
const QList<QByteArray> kNames = {"SI1\\1.png", "si1/2.PNG", "pic\\3.jpg", "docs/a.pdf",
                                  "PDF.txt",    "x.gif",     "Sy1\\9.png"};

std::vector<QByteArray> corpus()
{
    std::vector<QByteArray> seeds;
    PackWriter a;
    a.setExtensions(".png;.jpg;.pdf;.txt");
    a.addMember("SI1/1.png", PackFixtures::pngBytes(8, 8));
    a.addMember("SI1/2.png", PackFixtures::pngBytes(4, 4));
    a.addMember("pic/3.jpg", PackFixtures::jpegBytes(32, 24));
    a.addMember("docs/a.pdf", QByteArray(3000, 'p'));
    a.addMember("PDF.txt", "a.pdf\r\n\r\nb.pdf\n");
    seeds.push_back(a.build().front());
    PackWriter b = a;
    b.setBasePath("pictures\\set");
    b.setExtensions(QByteArray(1100, ';') + ".png");
    seeds.push_back(b.build().front());
    return seeds;
}

QByteArray mutate(QByteArray bytes, QRandomGenerator &rng)
{
    const int steps = 1 + static_cast<int>(rng.bounded(4));
    for (int s = 0; s < steps && !bytes.isEmpty(); ++s) {
        const auto at = static_cast<qsizetype>(rng.bounded(static_cast<quint32>(bytes.size())));
        switch (rng.bounded(6)) {
        case 0: // flip a bit
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << rng.bounded(8)));
            break;
        case 1: // cut the file
            bytes.truncate(at);
            break;
        case 2: { // a hostile 32-bit number into the header or index
            static const quint32 values[] = {0,    1,          27,         28,         1023,
                                             1024, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFF0};
            const qsizetype pos = rng.bounded(2) ? at : rng.bounded(1200);
            if (pos + 4 <= bytes.size())
                qToLittleEndian<quint32>(values[rng.bounded(10)], bytes.data() + pos);
            break;
        }
        case 3: { // a hostile 64-bit number
            static const qint64 values[] = {0, -1, 1LL << 40, 0x7FFFFFFFFFFFFFFF, 1048, 5000};
            const qsizetype pos = rng.bounded(2) ? at : 1040 + rng.bounded(200);
            if (pos + 8 <= bytes.size())
                qToLittleEndian<qint64>(values[rng.bounded(6)], bytes.data() + pos);
            break;
        }
        case 4: // drop a chunk
            bytes.remove(at, 1 + rng.bounded(64));
            break;
        default: // insert random bytes
            for (int i = 0, n = 1 + static_cast<int>(rng.bounded(16)); i < n; ++i)
                bytes.insert(at, static_cast<char>(rng.bounded(256)));
            break;
        }
    }
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
} // namespace

int main(int argc, char **argv)
{
    const PrivateFolders folders;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Damaged pictures make the PNG reader complain on every run; that is expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("fuzz.PIC");
    QRandomGenerator rng(20210701);
    const std::vector<QByteArray> seeds = corpus();

    // A two-volume pack: the mutations hit volume 0 or the volume file.
    PackWriter multi;
    multi.setExtensions(".png");
    for (int i = 0; i < 6; ++i)
        multi.addMember("SI1/" + QByteArray::number(i) + ".png",
                        PackFixtures::pngBytes(30, 30 + i));
    multi.setVolumeSize(1500);
    const std::vector<QByteArray> volumes = multi.build();

    QElapsedTimer clock;
    clock.start();
    int runs = 0;
    long found = 0;
    for (; runs < 12000 && clock.elapsed() < 15000; ++runs) {
        if (runs % 4 == 3) {
            const bool hitVolume = rng.bounded(2);
            writeFile(path, hitVolume ? volumes[0] : mutate(volumes[0], rng));
            writeFile(VolumeFileName(path, 1), hitVolume ? mutate(volumes[1], rng) : volumes[1]);
        } else {
            QFile::remove(VolumeFileName(path, 1));
            writeFile(path, mutate(seeds[rng.bounded(static_cast<quint32>(seeds.size()))], rng));
        }
        TxQartoDecompressionManager m(path);
        for (const QByteArray &name : kNames) {
            if (auto data = m.FileExists(name)) {
                ++found;
                (void)ImageCodec::decode(*data);
                TAnsiStringList lines;
                lines.SetTextStr(*data);
            }
        }
        for (int i = 0; i < 6; ++i)
            if (auto data = m.FileExists(QByteArray("SI1\\" + QByteArray::number(i) + ".png")))
                found += !ImageCodec::decode(*data).isNull();
        // Extraction syncs its file to disk, so it runs on a sample of the packs only.
        if (runs % 16 == 0)
            if (auto extracted = m.FileMakePhysical("docs/a.pdf"))
                found += extracted->startsWith(GetExtractFolder());
    }
    std::printf("%d damaged packs read, %ld members found, %lld ms\n", runs, found,
                static_cast<long long>(clock.elapsed()));
    return 0;
}
