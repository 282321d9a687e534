/*
 * Checks the pack reader TxQartoDecompressionManager and the free functions that load or extract
 * members. Members written by the PackWriter fixture, in one file or split over numbered volumes,
 * must read back byte for byte. Lookup ignores case and separator and admits only extensions the
 * pack declares. Damaged headers, index entries and zlib data, made by patching built bytes at
 * known offsets, must give a pack without members or a Damaged error. Extraction must stay inside
 * the private extract folder, and ImageCodec's scaled JPEG decoding and fast PNG encoding are
 * checked alongside.
 */
#include "foundation/PackArchive.h"

#include "foundation/FileUtils.h"
#include "foundation/ImageCodec.h"
#include "support/PackFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace PackFixtures;

namespace {
// Header of a pack without base path: magic, L1, close flag, L2, 1024 bytes of extension area.
constexpr qsizetype kIndexSizeAt = 4 + 4 + 4 + 4 + 1024;
// The 8-byte index size sits at 1040, so the index itself starts at 1048. These offsets hold only
// for packs written without a base path, which is how the patches below build them.
constexpr qsizetype kIndexAt = kIndexSizeAt + 8;

// Writes value little-endian over the bytes starting at offset at, in place. at + sizeof(T) must
// lie within bytes.
template <typename T> void patch(QByteArray &bytes, qsizetype at, T value)
{
    qToLittleEndian<T>(value, bytes.data() + at);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PackArchive : public ::testing::Test {
protected:
    // Freed after each test, so no pack opened by one test is still registered in the next.
    void TearDown() override { PackRegistry::FreeArchiveRegistry(); }
    QTemporaryDir dir;
};
} // namespace

TEST(PackVolumes, VolumeNamesHaveAtLeastThreeDigits)
{
    // Volume 0 is the pack's own name. Later volumes append their number padded to three digits,
    // and 1000 simply uses four.
    EXPECT_EQ(VolumeFileName("202107.PIC", 0), "202107.PIC");
    EXPECT_EQ(VolumeFileName("202107.PIC", 7), "202107.PIC.007");
    EXPECT_EQ(VolumeFileName("202107.PIC", 12), "202107.PIC.012");
    EXPECT_EQ(VolumeFileName("202107.PIC", 1000), "202107.PIC.1000");
}

TEST_F(PackArchive, MembersRoundTripInOneAndInSeveralVolumes)
{
    PackWriter w;
    w.setExtensions(".png;.pdf");
    QList<QPair<QByteArray, QByteArray>> members;
    // Twelve members of 3000 to 8500 random bytes, 69000 in all, each seeded by its index so runs
    // repeat. Random bytes barely compress, so an 8000-byte volume size forces several volume
    // files.
    for (int i = 0; i < 12; ++i) {
        QByteArray data;
        QRandomGenerator random(static_cast<quint32>(i + 1));
        for (int j = 0; j < 3000 + i * 500; ++j)
            data += static_cast<char>(random.bounded(256)); // does not compress
        members << qMakePair("docs/m" + QByteArray::number(i) + ".pdf", data);
        w.addMember(members.last().first, data);
    }
    // A member of zero bytes must round-trip as an empty array, not as not found.
    members << qMakePair(QByteArray("empty.pdf"), QByteArray());
    w.addMember("empty.pdf", {});

    for (qint64 volumeSize : {qint64(0), qint64(8000)}) {
        // Each pass copies the writer so its volume size does not carry into the next pass. With
        // size 0 everything stays in one file and no .003 exists.
        PackWriter v = w;
        v.setVolumeSize(volumeSize);
        const QString name = QStringLiteral("v%1.DAT").arg(volumeSize);
        const QString path = writePack(dir, name, v);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo::exists(path + ".003"), volumeSize > 0) << volumeSize;

        TxQartoDecompressionManager m(path);
        ASSERT_TRUE(m.hasInfo());
        for (const auto &[memberName, data] : members) {
            const auto got = m.FileExists(memberName);
            ASSERT_TRUE(got) << memberName.toStdString() << " volume size " << volumeSize;
            EXPECT_EQ(*got, data);
        }
    }
}

TEST_F(PackArchive, LookupIgnoresCaseAndSeparatorAndGatesOnExtensions)
{
    PackWriter w;
    // The extension list is matched without regard to case, so .JPG admits pic/77.jpg. The .gif
    // member is in the pack but stays hidden.
    w.setExtensions(".png;.JPG");
    w.addMember("SI1/1234.png", pngBytes());
    w.addMember("pic/77.jpg", jpegBytes());
    w.addMember("SI1/1234.gif", "GIF89a");
    w.addMember("old\\5.png", pngBytes()); // an index written with backslashes
    const QString path = writePack(dir, "p.PIC", w);
    TxQartoDecompressionManager m(path);

    // Slash and backslash are interchangeable and case is ignored, but otherwise the name must
    // match exactly: a missing digit, no extension or a trailing space is not found.
    const struct {
        const char *name;
        bool found;
    } cases[] = {
        {"SI1\\1234.png", true},  {"si1/1234.PNG", true}, {"Si1\\1234.Png", true},
        {"pic\\77.JPG", true},    {"old/5.png", true},    {"SI1\\123.png", false},
        {"SI1\\1234.gif", false}, {"SI1\\1234", false},   {"SI1\\1234.png ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bool(m.FileExists(c.name)), c.found) << c.name;
    EXPECT_TRUE(m.HasExt(".jpg"));
    EXPECT_FALSE(m.HasExt(".GIF"));

    // The same member is found once the pack declares the extension.
    PackWriter withGif = w;
    withGif.setExtensions(".png;.jpg;.gif");
    TxQartoDecompressionManager g(writePack(dir, "g.PIC", withGif));
    EXPECT_TRUE(g.FileExists("si1\\1234.GIF"));

    // A name given with the pack's base directory in front is found below it.
    TxQartoDecompressionManager based(QStringList{path}, QStringList{"/data/packs\\"});
    EXPECT_TRUE(based.FileExists("/DATA/packs/SI1\\1234.png"));
}

TEST_F(PackArchive, NamesWithWindows1252LettersAreFound)
{
    // Member names are 8-bit Windows-1252: the euro sign is 0x80, Š 0x8A.
    PackWriter w;
    w.setExtensions(".pdf");
    // The member name is stored as raw 8-bit bytes while the lookup name is the same text in
    // UTF-16, so a match needs stored names read as Windows-1252.
    w.addMember("docs/\x80-\x8A.pdf", "%PDF-1.4");
    const QString path = writePack(dir, "c.CAT", w);
    const QString name = QString::fromUtf16(u"docs\\\u20AC-\u0160.pdf");
    const auto data = LoadFileFromArchive(path, name, TArchiveSource::Archives);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, "%PDF-1.4");
    // The extracted file keeps those letters in its own name.
    const auto extracted = ExtractFileFromArchive(path, name);
    ASSERT_TRUE(extracted);
    EXPECT_TRUE(extracted->endsWith(QString::fromUtf16(u"\u20AC-\u0160.pdf")))
        << qPrintable(*extracted);
}

TEST_F(PackArchive, ExtensionAreaOfAnyLengthIsSkippedCorrectly)
{
    // Extension areas shorter than, equal to and longer than 1024 bytes, each with a base path set
    // too, must all be skipped correctly to reach the index.
    for (int length : {0, 10, 1023, 1024, 1500}) {
        PackWriter w;
        QByteArray ext = ".png";
        // ".png" grows by ";.x" until it reaches length and is then cut to it, but never below 4,
        // so .png stays declared. For 10 the list is ".png;.x;.x", and for 0 just ".png".
        while (ext.size() < length)
            ext += ";.x";
        ext.truncate(std::max(length, 4));
        w.setExtensions(ext);
        w.setBasePath("pictures\\set");
        w.addMember("a.png", "payload");
        TxQartoDecompressionManager m(writePack(dir, QStringLiteral("e%1.PIC").arg(length), w));
        const auto got = m.FileExists("A.PNG");
        ASSERT_TRUE(got) << length;
        EXPECT_EQ(*got, "payload");
    }
}

TEST_F(PackArchive, DamagedHeaderOrIndexGivesAPackWithoutMembers)
{
    PackWriter w;
    w.addMember("SI1/1.png", pngBytes());
    w.addMember("SI1/2.png", pngBytes());
    // front is the only volume here, since no volume size is set.
    const QByteArray good = w.build().front();

    // Only the first two cases lose the "xPAC" start. Every other case keeps it and damages a
    // length, the extension area or the index.
    const struct {
        const char *what;
        std::function<QByteArray()> make;
    } cases[] = {
        {"wrong magic",
         [&] {
             QByteArray b = good;
             b[0] = 'X';
             return b;
         }},
        {"too short for the magic", [] { return QByteArray("xPA"); }},
        {"truncated extension area", [&] { return good.left(500); }},
        {"truncated index", [&] { return good.left(kIndexAt + 12); }},
        {"absurd base path length",
         [&] {
             QByteArray b = good;
             // Offset 4 is the base path length that follows the 4-byte magic, and offset 12 is
             // the extension length.
             patch<quint32>(b, 4, 0xFFFFFFF0u);
             return b;
         }},
        {"absurd extension length",
         [&] {
             QByteArray b = good;
             patch<quint32>(b, 12, 0x7FFFFFFFu);
             return b;
         }},
        {"index larger than the file",
         [&] {
             QByteArray b = good;
             // A 2^40-byte index cannot fit in the file.
             patch<qint64>(b, kIndexSizeAt, qint64(1) << 40);
             return b;
         }},
        {"negative index size",
         [&] {
             QByteArray b = good;
             patch<qint64>(b, kIndexSizeAt, -5);
             return b;
         }},
        {"name longer than the index",
         [&] {
             QByteArray b = good;
             // The index begins with the first member's name length, and the largest 32-bit value
             // runs past the end of the index.
             patch<quint32>(b, kIndexAt, 0xFFFFFFFFu);
             return b;
         }},
    };
    for (const auto &c : cases) {
        const QString path = writeBytes(dir, QString::fromLatin1(c.what) + ".PIC", c.make());
        TxQartoDecompressionManager m(path);
        EXPECT_FALSE(m.hasInfo()) << c.what;
        EXPECT_FALSE(m.FileExists("SI1\\1.png")) << c.what;
        // A file that is no pack at all holds nothing; a damaged pack is reported.
        const bool pack = c.make().startsWith("xPAC");
        EXPECT_EQ(m.unreadable(), pack) << c.what;
        const PackError expected = pack ? PackError::Unreadable : PackError::NotFound;
        EXPECT_EQ(LoadGraphicFromArchive(path, "SI1\\1.png").error, expected) << c.what;
        EXPECT_EQ(ExtractFileFromArchive(path, "SI1\\1.png").error, expected) << c.what;
        EXPECT_EQ(PackErrorText(expected, QStringLiteral("SI1/1.png")),
                  pack ? u"Error reading file" : u"Not found: SI1/1.png");
    }
    EXPECT_EQ(PackErrorText(PackError::UnknownExtension, QStringLiteral("a/b.tif")),
              u"Unknown Extension for Graphic: .tif");
}

TEST_F(PackArchive, MemberNumbersThatDoNotFitTheFilesAreNotFound)
{
    const QByteArray png = pngBytes();
    PackWriter w;
    w.addMember("SI1/good.png", png);
    // addRawEntry writes an index entry with the given offset, size and volume in that order, so
    // each entry below points at bytes that cannot be its member.
    w.addRawEntry("SI1/huge.png", 1100, qint64(1) << 40, 0); // absurd size
    w.addRawEntry("SI1/ratio.png", 1100, 400'000'000, 0);    // more than deflate can give
    w.addRawEntry("SI1/negative.png", -8, 10, 0);
    w.addRawEntry("SI1/beyond.png", qint64(1) << 33, 10, 0); // offset past the end
    w.addRawEntry("SI1/novolume.png", 0, 10, 5);             // volume file missing
    w.addRawEntry("SI1/badvolume.png", 0, 10, -1);
    w.addRawEntry("SI1/notzlib.png", 0, 10, 0); // points at the header
    const QString path = writePack(dir, "n.PIC", w);
    TxQartoDecompressionManager m(path);
    ASSERT_TRUE(m.hasInfo());
    EXPECT_TRUE(m.FileExists("SI1\\good.png"));
    // Each bad entry gives Damaged, while the good member in the same pack is still found.
    for (const char *name :
         {"SI1\\huge.png", "SI1\\ratio.png", "SI1\\negative.png", "SI1\\beyond.png",
          "SI1\\novolume.png", "SI1\\badvolume.png", "SI1\\notzlib.png"})
        EXPECT_EQ(m.FileExists(name).error, PackError::Damaged) << name;
}

TEST_F(PackArchive, DamagedOrShortZlibDataIsNotFound)
{
    PackWriter w;
    QByteArray data(20000, 'a');
    for (int i = 0; i < data.size(); i += 7)
        data[i] = static_cast<char>(i % 256);
    w.addMember("a.png", data);
    QByteArray bytes = w.build().front();
    // The compressed data of a.png starts after the index. The index begins at 1048 and holds one
    // entry: a 4-byte name length, the 5-byte name and 24 more bytes, so 1048 + 33 = 1081.
    const qsizetype dataAt = kIndexAt + 4 + 5 + 24;

    QByteArray flipped = bytes;
    for (qsizetype i = dataAt + 20; i < dataAt + 60; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    QByteArray cut = bytes.left(dataAt + 100);
    QByteArray claimsMore = bytes;
    // Eight bytes past the entry's name the member's size is overwritten with 20010, so the stream
    // ends before that many bytes come out.
    patch<qint64>(claimsMore, kIndexAt + 4 + 5 + 8, data.size() + 10); // stream ends too early

    for (const auto &[name, b] : {std::pair{"flipped", flipped}, std::pair{"cut", cut},
                                  std::pair{"claims more", claimsMore}}) {
        TxQartoDecompressionManager m(writeBytes(dir, QString::fromLatin1(name) + ".PIC", b));
        EXPECT_EQ(m.FileExists("a.png").error, PackError::Damaged) << name;
    }
}

TEST_F(PackArchive, ExtractionStaysInsideThePrivateFolder)
{
    PackWriter w;
    w.setExtensions(".pdf");
    w.addMember("docs/a.pdf", "%PDF-a");
    w.addMember("../../escape.pdf", "%PDF-b");
    w.addMember("/abs/x.pdf", "%PDF-c");
    const QString path = writePack(dir, "d.DAT", w);

    const auto a = ExtractFileFromArchive(path, "docs\\a.pdf");
    ASSERT_TRUE(a);
    // The member's separator becomes an underscore, so docs\a.pdf is written as docs_a.pdf
    // directly in the extract folder.
    EXPECT_EQ(*a, GetExtractFolder() + "docs_a.pdf");
    EXPECT_EQ(bytesOf(*a), "%PDF-a");
    EXPECT_TRUE(GetExtractFolder().startsWith(FileUtils::GetTempDir()));

    // Names that climb out with .. or start at the root are still extracted, but straight into the
    // extract folder.
    for (const char *hostile : {"../../escape.pdf", "/abs/x.pdf"}) {
        const auto r = ExtractFileFromArchive(path, QString::fromLatin1(hostile));
        ASSERT_TRUE(r) << hostile;
        EXPECT_EQ(QFileInfo(*r).absolutePath(), QDir(GetExtractFolder()).absolutePath()) << hostile;
    }
    EXPECT_EQ(ExtractFileFromArchive(path, "docs\\none.pdf").error, PackError::NotFound);
    EXPECT_EQ(ExtractFileFromArchive(dir.filePath("missing.DAT"), "docs\\a.pdf").error,
              PackError::ArchiveMissing);

    // A manager's own extractions go with it; ExtractFileFromArchive's stay for the viewer.
    QString temporary;
    {
        TxQartoDecompressionManager m(path);
        const auto r = m.FileMakePhysical("docs/a.pdf");
        ASSERT_TRUE(r);
        temporary = *r;
        EXPECT_TRUE(QFileInfo::exists(temporary));
    }
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

TEST_F(PackArchive, LoadersReturnPicturesAndLines)
{
    PackWriter w;
    w.setExtensions(".png;.jpg;.txt;.gif");
    w.addMember("SI1/1.png", pngBytes(16, 12));
    w.addMember("pic/1.jpg", jpegBytes(64, 48));
    w.addMember("pic/broken.jpg", "not a picture");
    w.addMember("x.gif", "GIF89a");
    w.addMember("PDF.txt", "a.pdf\r\nb.pdf\r\n");
    w.addMember("PDFlf.txt", "a.pdf\nb.pdf");
    const QString path = writePack(dir, "l.CAT", w);

    // Spaces around the name are trimmed here, unlike in FileExists, and case and separator are
    // ignored as before.
    const auto png = LoadGraphicFromArchive(path, " SI1\\1.png ");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), QSize(16, 12));
    const auto jpg = LoadGraphicFromArchive(path, "PIC\\1.JPG");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->size(), QSize(64, 48));
    // broken.jpg is found but cannot be decoded. x.gif is declared by the pack yet has no graphic
    // class, so it fails as UnknownExtension.
    EXPECT_EQ(LoadGraphicFromArchive(path, "pic\\broken.jpg").error, PackError::Undecodable);
    EXPECT_EQ(LoadGraphicFromArchive(path, "x.gif").error, PackError::UnknownExtension);
    EXPECT_EQ(LoadGraphicFromArchive(dir.filePath("none.PIC"), "SI1\\1.png").error,
              PackError::ArchiveMissing);

    const auto crlf = LoadStringsFromArchive(path, "PDF.txt");
    const auto lf = LoadStringsFromArchive(path, "pdflf.TXT");
    ASSERT_TRUE(crlf && lf);
    // The CRLF and LF files give the same text and two lines, and the trailing line end adds no
    // empty third line.
    EXPECT_EQ(crlf->GetTextStr(), lf->GetTextStr());
    EXPECT_EQ(crlf->Count(), 2);

    // An absolute name of a file on disk wins over the pack; a bare name never reads the disk.
    const QString onDisk = writeBytes(dir, "disk.png", pngBytes(5, 5));
    EXPECT_EQ(LoadGraphicFromArchive(path, onDisk)->size(), QSize(5, 5));
    EXPECT_FALSE(LoadGraphicFromArchive(path, onDisk, TArchiveSource::Archives));
}

TEST(PackGraphics, GraphicClassFollowsTheExtension)
{
    // Case is ignored, and .gif and an empty extension have no class.
    const struct {
        const char *ext;
        TGraphicClass cls;
    } cases[] = {{".JPEG", TGraphicClass::Jpeg}, {".jpg", TGraphicClass::Jpeg},
                 {".Png", TGraphicClass::Png},   {".bmp", TGraphicClass::Bmp},
                 {".ico", TGraphicClass::Icon},  {".EMF", TGraphicClass::Metafile},
                 {".gif", TGraphicClass::None},  {"", TGraphicClass::None}};
    for (const auto &c : cases)
        EXPECT_EQ(GraphicClassForExtension(QString::fromLatin1(c.ext)), c.cls) << c.ext;
}

TEST(ImageCodecTest, JpegIsDecodedAtTheSmallestScaleThatStillFits)
{
    const QByteArray jpeg = jpegBytes(400, 320);
    // Without a wanted size the full 400x320 comes back.
    EXPECT_EQ(ImageCodec::decode(jpeg).size(), QSize(400, 320));
    // The decoder picks, among 1/8, 1/4, 1/2 and full size, the smallest that is at least the
    // wanted size in both directions. 60x40 needs 100x80 because 50 is under 60, 150x100 needs
    // 200x160, and 300x300 needs the full 400x320 since 200x160 falls short.
    const struct {
        QSize wanted;
        QSize got;
    } cases[] = {{{50, 40}, {50, 40}},
                 {{60, 40}, {100, 80}},
                 {{150, 100}, {200, 160}},
                 {{300, 300}, {400, 320}}};
    for (const auto &c : cases)
        EXPECT_EQ(ImageCodec::decodeJpeg(jpeg, c.wanted).size(), c.got);

    // Damaged JPEG data never crashes; cut data still gives an image or nothing.
    EXPECT_TRUE(ImageCodec::decodeJpeg(jpeg.left(4)).isNull());
    QByteArray bad = jpeg;
    for (qsizetype i = 0; i < 30; ++i)
        bad[i + 2] = 'z';
    EXPECT_TRUE(ImageCodec::decode(bad).isNull());
    (void)ImageCodec::decode(jpeg.left(jpeg.size() / 2));
}

TEST(ImageCodecTest, FastPngDecodesToTheSamePixels)
{
    // Each pixel is 0 or 255, making this the black-and-white case, and grey adds a single 128 so
    // it cannot use one bit a pixel.
    QImage code(37, 21, QImage::Format_Grayscale8); // odd width: the last byte of a row is partial
    for (int y = 0; y < code.height(); ++y)
        for (int x = 0; x < code.width(); ++x)
            code.scanLine(y)[x] = (x * 7 + y * 3) % 5 ? 255 : 0;
    QImage grey = code.copy();
    grey.scanLine(3)[4] = 128;
    QImage colour(30, 20, QImage::Format_RGB32);
    colour.fill(qRgb(10, 200, 30));
    colour.setPixel(3, 4, qRgb(1, 2, 3));
    QImage alpha(8, 8, QImage::Format_ARGB32);
    alpha.fill(qRgba(200, 0, 0, 77));

    // Each image must survive encodePngFast and a decode by Qt's own PNG reader pixel for pixel,
    // including the alpha of the last one.
    for (const QImage &image : {code, grey, colour, alpha}) {
        const QByteArray png = ImageCodec::encodePngFast(image);
        ASSERT_EQ(ImageCodec::sniff(png), ImageCodec::Format::Png);
        const QImage back = QImage::fromData(png, "PNG");
        ASSERT_EQ(back.size(), image.size());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
    }
    // A black-and-white code takes one bit a pixel.
    EXPECT_LT(ImageCodec::encodePngFast(code).size(), ImageCodec::encodePngFast(grey).size());
    // A null image encodes to an empty array.
    EXPECT_TRUE(ImageCodec::encodePngFast(QImage()).isEmpty());
}
