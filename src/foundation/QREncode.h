#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

// QR Code symbols (Model 2), always error-correction level H and one byte-mode segment.
namespace QREncode {

// No image side grows beyond this many pixels, whatever zoom is asked for.
constexpr int MaxSide = 8192;

// Cell codes of the module matrix. The mask penalty compares codes, so a function cell never
// counts as equal to a data cell.
enum Cell : std::uint8_t {
    Light = 0,         // data (or still free)
    Dark = 1,          // data
    FunctionLight = 2, // separators, timing, inner rings
    FunctionDark = 3,  // finders, timing, alignment, the dark module
    Reserved = 4,      // format or version information not yet written
};

struct Matrix {
    int version = 0; // 0: no symbol
    int size = 0;    // modules per side
    int mask = -1;
    std::vector<std::uint8_t> cells; // x + y * size

    std::uint8_t at(int x, int y) const { return cells[std::size_t(x + y * size)]; }
    std::uint8_t &at(int x, int y) { return cells[std::size_t(x + y * size)]; }
    bool isDark(int x, int y) const { return at(x, y) & 1; }
    bool isNull() const { return version == 0; }
};

// What goes into the symbol: CR LF folded to LF, blanks and control characters trimmed at both
// ends.
QString prepareText(const QString &text);

struct Payload {
    QByteArray bytes;
    bool utf8 = false; // announced with ECI 26
};
// Latin-1 where every character fits, else UTF-8 (scanners read that only with the ECI header).
Payload payloadFor(const QString &preparedText);

// Data bits of level H for a version, and the smallest version that holds the payload (0: none).
int dataBits(int version);
int neededVersion(const Payload &payload);

// The symbol in the given version (1 to 40) with the given mask, or the mask of lowest penalty
// when mask is -1. A payload that does not fit gives a null matrix.
Matrix encode(const Payload &payload, int version, int mask = -1);
int penalty(const Matrix &m);

struct RenderOptions {
    int quietZone = 4; // modules, 0 to 10
    int zoom = 2;      // pixels per module, 1 to 100 (lowered where the side would pass MaxSide)
    int blur = 0;      // softening passes, 0 to 10
    QColor color0 = Qt::white;
    QColor color1 = Qt::black;
    bool showBorder = false;
    bool showOverlayBorder = false;
    bool showOverlay = false;
    QImage overlay;
};

// Square modules; (size + 2 quiet zone) * zoom pixels per side (+2 with the border).
QImage renderPlain(const Matrix &m, const RenderOptions &o);
// Round, softly joined modules of the same size.
QImage renderDotted(const Matrix &m, const RenderOptions &o);

// In-place 3x3 box softening that leaves the outer edge as it is.
void BlurBitmap(QImage &image);
// Bilinear resampling; an empty source or target size gives a null image.
QImage ResizeBitmap(const QImage &source, int width, int height);

// The plain symbol of a text, or a null image when the text is empty or too long.
QImage image(const QString &text, const RenderOptions &o = {});

} // namespace QREncode

// The QR-code component the main window owns: properties that regenerate the symbol when they
// change, the symbol of the last text as a bitmap.
class TQRBarcode : public QObject {
    Q_OBJECT
public:
    explicit TQRBarcode(QObject *parent = nullptr);

    QString QRText() const { return m_text; }
    void setQRText(const QString &text);
    // The version of the last generation; 0 when it made no symbol.
    int Version() const { return m_matrix.version; }
    void setVersion(int version);
    bool AutoVersion() const { return m_autoVersion; }
    void setAutoVersion(bool on);
    bool DottedQR() const { return m_dotted; }
    void setDottedQR(bool on);
    int QuietZone() const { return m_render.quietZone; }
    void setQuietZone(int modules);
    int Zoom() const { return m_render.zoom; }
    void setZoom(int pixels);
    int Blur() const { return m_render.blur; }
    void setBlur(int passes);
    void setColor0(const QColor &c);
    void setColor1(const QColor &c);
    void setShowBorder(bool on);
    void setShowOverlayBorder(bool on);
    void setShowOverlay(bool on);
    void setOverlay(const QImage &overlay);

    void GenerateQR();
    // The handed-out bitmap of the last generation: dotted or plain. A text that gave no symbol
    // gives a null image, never the symbol of an earlier text.
    QImage GetQRBitmap() const { return m_dotted ? m_dottedBitmap : m_plainBitmap; }
    const QREncode::Matrix &matrix() const { return m_matrix; }
    // Regenerates and draws the plain bitmap; draws nothing when there is no symbol.
    void QRDrawCanvas(int x, int y, QPainter &canvas);

Q_SIGNALS:
    void QRGenerated();

private:
    QString m_text;
    int m_requestedVersion = 0;
    bool m_autoVersion = true;
    bool m_dotted = false;
    QREncode::RenderOptions m_render;
    QREncode::Matrix m_matrix;
    QImage m_plainBitmap;
    QImage m_dottedBitmap;
};
