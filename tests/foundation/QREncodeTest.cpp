/*
 * Checks the QR encoder by encoding text, rendering it to an image and reading it back with ZXing,
 * then comparing the bytes, the text and the ECI flag. decode turns any image into 8-bit grey and
 * hands it to a QR-only reader. fullText builds texts that exactly fill a version, and formatRead
 * takes format bits straight from the matrix. The later tests cover version choice, text
 * preparation, image sizes and caps, overlays, dotted and blurred drawings, and TQRBarcode's
 * properties, including clearing its bitmap when a text yields no symbol.
 */
#include "foundation/QREncode.h"

#include <QPainter>
#include <QSignalSpy>

// The define must come before the include so the header sees it; decode's QString::fromStdString
// reads text() as UTF-8.
#define ZX_USE_UTF8 1 // text() as UTF-8
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

using namespace QREncode;

namespace {

// What the reader returned: whether a symbol was found, the raw payload bytes, the decoded text
// and whether an ECI marker was present.
struct Decoded {
    bool valid = false;
    QByteArray bytes;
    QString text;
    bool eci = false;
};

// With pure true the reader treats the image as one bare symbol; false switches pure off and
// tryHarder on, for drawings with overlays, dots or blur.
Decoded decode(const QImage &image, bool pure = true)
{
    // Grayscale8 has one byte per pixel, which matches ImageFormat::Lum; bytesPerLine is passed as
    // the stride because Qt pads each row.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setIsPure(pure);
    hints.setTryHarder(!pure);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Decoded d;
    d.valid = r.isValid();
    const auto &b = r.bytes();
    // The raw bytes let tests check what was encoded, apart from how the reader turns it into
    // text.
    d.bytes = QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
    d.text = QString::fromStdString(r.text());
    d.eci = r.hasECI();
    return d;
}

// The longest Latin-1 text a version holds, with characters from the whole range.
QString fullText(int version)
{
    // Takes the version's data bits, subtracts the byte-mode count field (8 bits up to version 9,
    // 16 beyond) and 8 more bits, then keeps whole bytes; for version 1 this must come to 7, which
    // matches the 7-to-version-1 case below.
    const int count = (dataBits(version) - 8 - (version <= 9 ? 8 : 16)) / 8;
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(char16_t(0x21 + (i * 37) % (0xFF - 0x21)));
    return s;
}

// The fifteen format bits read back from the first copy, bit 14 first.
int formatRead(const Matrix &m)
{
    int bits = 0;
    // Each module's low bit is shifted in, so the first module read ends up as bit 14.
    auto push = [&](int x, int y) { bits = (bits << 1) | (m.at(x, y) & 1); };
    // Column 6 and row 6 are skipped because they hold the timing pattern, not format bits.
    for (int x : {0, 1, 2, 3, 4, 5, 7})
        push(x, 8);
    push(8, 8);
    for (int y : {7, 5, 4, 3, 2, 1, 0})
        push(8, y);
    return bits;
}

} // namespace

// For each version, a text that exactly fills it must pick that version and decode back to its
// Latin-1 bytes, both with the mask encode picks (-1) and with a fixed one.
TEST(QREncode, EveryVersionDecodesToTheSameBytes)
{
    for (int v = 1; v <= 40; ++v) {
        SCOPED_TRACE(v);
        const QString text = fullText(v);
        const Payload p = payloadFor(text);
        ASSERT_FALSE(p.utf8);
        ASSERT_EQ(neededVersion(p), v);
        // the chosen mask, and once more with a fixed one so that every mask meets many sizes
        for (int mask : {-1, v % 8}) {
            const Matrix m = encode(p, v, mask);
            // Side length is 17 + 4v modules, for example 21 at version 1 and 177 at version 40.
            ASSERT_EQ(m.size, 17 + 4 * v);
            const Decoded d = decode(renderPlain(m, {}));
            ASSERT_TRUE(d.valid) << "mask " << m.mask;
            EXPECT_EQ(d.bytes, text.toLatin1());
        }
    }
}

TEST(QREncode, EveryMaskDecodesAndCarriesItsFormatBits)
{
    // Level H format strings of the standard, masks 0 to 7.
    const int format[8] = {0b001011010001001, 0b001001110111110, 0b001110011100111,
                           0b001100111010000, 0b000011101100010, 0b000001001010101,
                           0b000110100001100, 0b000100000111011};
    const QString text = QStringLiteral("https://www.kavro.com/cat/de_de/search?query=8047463");
    for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        // Version 7 is forced so each mask is tried at a size that also carries the version
        // information blocks.
        const Matrix m = encode(payloadFor(text), 7, mask);
        EXPECT_EQ(formatRead(m), format[mask]);
        const Decoded d = decode(renderPlain(m, {}));
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.text, text);
    }
    // version 7 information in the lower-left block: bit k at (k div 3, N - 11 + k mod 3)
    const Matrix m = encode(payloadFor(text), 7);
    int bits = 0;
    for (int k = 17; k >= 0; --k)
        bits = (bits << 1) | (m.at(k / 3, m.size - 11 + k % 3) & 1);
    EXPECT_EQ(bits, 0b000111110010010100);
}

// The first text stays within Latin-1 and must go out as Latin-1 bytes without ECI; the others
// hold characters beyond Latin-1 and must go out as UTF-8 marked by ECI.
TEST(QREncode, TextsBeyondLatin1GoOutAsUtf8WithEci)
{
    const struct {
        QString text;
        bool eci;
    } cases[] = {
        {QStringLiteral(u"Ma\u00DF 12 \u00B0C \u00E4\u00F6\u00FC \u00FF"), false},
        {QStringLiteral(u"Ventil \u2264 8 bar \u2013 \u65E5\u672C\u8A9E"), true},
        {QStringLiteral(u"\u0431\u044A\u043B\u0433\u0430\u0440\u0438\u043D \U0001F600"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QImage img = image(c.text);
        ASSERT_FALSE(img.isNull());
        const Decoded d = decode(img);
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.eci, c.eci);
        EXPECT_EQ(d.bytes, c.eci ? c.text.toUtf8() : c.text.toLatin1());
        // The decoded text is compared only for the ECI cases.
        if (c.eci) {
            EXPECT_EQ(d.text, c.text);
        }
    }
}

TEST(QREncode, VersionFollowsLengthAndPreparedText)
{
    const struct {
        int length;
        int version;
    } cases[] = {{0, 0}, {7, 1}, {8, 2}, {119, 10}, {120, 11}, {1273, 40}, {1274, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(neededVersion(payloadFor(QString(c.length, u'x'))), c.version) << c.length;

    EXPECT_EQ(prepareText(QStringLiteral(" \tlink \r\n")), u"link");
    EXPECT_EQ(prepareText(QStringLiteral("a\r\nb")), u"a\nb");
    const Decoded d = decode(image(QStringLiteral("a\r\nb\r\n  ")));
    EXPECT_EQ(d.bytes, QByteArray("a\nb"));
}

TEST(QREncode, RenderingSizesAndCaps)
{
    const Matrix v2 = encode(payloadFor(QStringLiteral("12345678")), 2);
    // A version-2 symbol has 25 modules a side.
    EXPECT_EQ(renderPlain(v2, {}).size(), QSize(66, 66));
    RenderOptions o;
    o.showBorder = true;
    const QImage bordered = renderPlain(v2, o);
    // The border adds one pixel on each side, from 66 to 68: a black outer ring with white just
    // inside.
    EXPECT_EQ(bordered.size(), QSize(68, 68));
    EXPECT_EQ(bordered.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bordered.pixel(1, 1), qRgb(255, 255, 255));

    // 197 modules at 100 pixels each would be 19,700 pixels a side
    const Matrix v40 = encode(payloadFor(QString(1000, u'x')), 40);
    o.zoom = 100;
    o.quietZone = 10;
    const QImage big = renderPlain(v40, o);
    EXPECT_LE(big.width(), MaxSide);
    EXPECT_EQ(big.width(), big.height());
    // Zoom is lowered until the side fits MaxSide, but it stays a whole number of pixels per
    // module: the width less the 2 border pixels divides by 177 modules plus 10 quiet modules on
    // each side.
    EXPECT_EQ((big.width() - 2) % (177 + 20), 0);
}

TEST(QREncode, OverlayOfAnySizeKeepsTheSymbolReadable)
{
    const QString text = QStringLiteral("https://www.kavro.com/cat/en-gb_gb/search?query=574381");
    const Matrix m = encode(payloadFor(text), neededVersion(payloadFor(text)));
    // Degenerate logo shapes (one pixel, a thin line either way) and an ordinary one must all be
    // placed so the symbol still decodes; the trace packs width and height into one number.
    for (const QSize size : {QSize(1, 1), QSize(1, 400), QSize(400, 1), QSize(64, 48)}) {
        SCOPED_TRACE(size.width() * 1000 + size.height());
        QImage logo(size, QImage::Format_RGB32);
        logo.fill(Qt::red);
        RenderOptions o;
        o.zoom = 4;
        o.showOverlay = true;
        o.showOverlayBorder = true;
        o.overlay = logo;
        const QImage img = renderPlain(m, o);
        ASSERT_FALSE(img.isNull());
        const Decoded d = decode(img, false);
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.text, text);
    }
    // A target width of 0 yields a null image, not a scaled one.
    EXPECT_TRUE(ResizeBitmap(QImage(1, 1, QImage::Format_RGB32), 0, 5).isNull());
    EXPECT_EQ(ResizeBitmap(QImage(1, 1, QImage::Format_RGB32), 3, 3).size(), QSize(3, 3));
}

TEST(QREncode, DottedAndSoftenedRenderingsDecode)
{
    const QString text = QStringLiteral("https://www.kavro.com/cat/de_de/search?query=8047463");
    const Matrix m = encode(payloadFor(text), neededVersion(payloadFor(text)));
    RenderOptions o;
    o.zoom = 4;
    const QImage dotted = renderDotted(m, o);
    // Dots replace squares without changing the image size, and neither dots nor a blur of 2 stop
    // a non-pure read.
    EXPECT_EQ(dotted.size(), renderPlain(m, o).size());
    EXPECT_EQ(decode(dotted, false).text, text);
    o.blur = 2;
    EXPECT_EQ(decode(renderPlain(m, o), false).text, text);
}

TEST(TQRBarcode, PropertiesRegenerateAndFailuresShowNothing)
{
    TQRBarcode qr;
    QSignalSpy generated(&qr, &TQRBarcode::QRGenerated);
    qr.setQRText(QStringLiteral("https://example.com/a"));
    // Setting the same text again regenerates nothing, so the signal fires once.
    qr.setQRText(QStringLiteral("https://example.com/a"));
    EXPECT_EQ(generated.count(), 1);
    EXPECT_FALSE(qr.GetQRBitmap().isNull());

    // A text without a symbol must not leave the previous link's code behind.
    for (const QString &bad : {QString(), QString(1274, u'x'), QStringLiteral(" \r\n ")}) {
        qr.setQRText(QStringLiteral("https://example.com/a"));
        qr.setQRText(bad);
        EXPECT_EQ(qr.Version(), 0);
        EXPECT_TRUE(qr.GetQRBitmap().isNull());
        QImage canvas(50, 50, QImage::Format_RGB32);
        canvas.fill(Qt::green);
        QPainter p(&canvas);
        qr.QRDrawCanvas(0, 0, p);
        p.end();
        EXPECT_EQ(canvas.pixel(10, 10), QColor(Qt::green).rgb());
    }

    // With auto-version off, the set version holds while the text fits (10 characters in version
    // 5) and grows when it does not (60 characters need 7); setVersion clamps 50 to 40.
    qr.setAutoVersion(false);
    qr.setVersion(5);
    qr.setQRText(QString(10, u'a'));
    EXPECT_EQ(qr.Version(), 5);
    qr.setQRText(QString(60, u'a'));
    EXPECT_EQ(qr.Version(), 7);
    qr.setVersion(50);
    EXPECT_EQ(qr.Version(), 40);
    qr.setZoom(0);
    EXPECT_EQ(qr.Zoom(), 1);
    // Zoom 0 becomes 1, so the version-40 bitmap is 177 modules plus 4 quiet modules on each side:
    // 185 pixels.
    EXPECT_EQ(qr.GetQRBitmap().width(), 177 + 8);
    qr.setZoom(3);
    qr.setDottedQR(true);
    EXPECT_EQ(decode(qr.GetQRBitmap(), false).text, QString(60, u'a'));
}
