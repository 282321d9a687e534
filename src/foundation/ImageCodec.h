#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Picture decoding for photos, symbols and thumbnails. JPEG goes straight through libjpeg so that a
// thumbnail can be decoded at 1/2, 1/4 or 1/8 scale, which is far cheaper than a full decode.
namespace ImageCodec {

enum class Format { Unknown, Jpeg, Png, Bmp };

// Recognises the encoding by its first bytes, whatever a file name claims.
Format sniff(const QByteArray &data);

// A JPEG whose side lengths are each at least minSize (when given) at the smallest libjpeg scale
// that allows it; a null image when the data is not a readable JPEG.
QImage decodeJpeg(const QByteArray &data, QSize minSize = {});
// Any supported encoding (JPEG scaled as above); a null image when unreadable.
QImage decode(const QByteArray &data, QSize minSize = {});
// A baseline JPEG of the image; empty on failure.
QByteArray encodeJpeg(const QImage &image, int quality = 85);
QByteArray encodePng(const QImage &image);
// A PNG written for speed: no row filters and the fastest deflate level, for pictures that go
// into a file that is compressed as a whole afterwards (spreadsheets). Grey pictures stay grey.
QByteArray encodePngFast(const QImage &image);

} // namespace ImageCodec
