/*
 * Decodes and encodes pictures. Input is classified as JPEG, PNG or BMP by its leading bytes. JPEG
 * is decoded with libjpeg, optionally scaled down inside the decoder, while PNG and BMP are left
 * to Qt's readers. Output is JPEG through libjpeg, or PNG either through Qt or through a
 * hand-built writer that deflates all rows into one IDAT chunk with zlib. libjpeg's fatal errors
 * longjmp back to the setjmp in small helpers, after which the public functions destroy the
 * libjpeg object and free its buffers on both paths.
 */
#include "ImageCodec.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <zlib.h>

namespace ImageCodec {

namespace {
// libjpeg reports fatal errors through a callback that must not return; jump back out instead
// of letting the library call exit().
struct ErrorManager {
    // pub must come first: cinfo->err points at it, and onError casts that pointer back to the
    // whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    // Makes the setjmp of whichever helper armed the buffer return 1.
    std::longjmp(err->jump, 1);
}

// Drops warnings that libjpeg would otherwise print.
void onMessage(j_common_ptr) {}

// Pictures larger than this are refused before any pixel buffer is allocated.
constexpr unsigned kMaxSide = 16384;
} // namespace

// Only the leading bytes are looked at; an empty or short buffer gives Unknown.
Format sniff(const QByteArray &data)
{
    if (data.startsWith("\xFF\xD8\xFF"))
        return Format::Jpeg;
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return Format::Png;
    if (data.startsWith("BM"))
        return Format::Bmp;
    return Format::Unknown;
}

namespace {
// setjmp lives in small functions whose frames hold no object with a destructor, so a jump out
// of libjpeg never skips one.
struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
};

bool startDecode(Decoder &d, const QByteArray &data, QSize minSize)
{
    // setjmp returns 0 when armed and nonzero after onError jumps back here.
    if (setjmp(d.err.jump))
        return false;
    jpeg_mem_src(&d.cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    // Checked after the header and before jpeg_start_decompress allocates anything; 16384×16384
    // RGB would already be 768 MiB. CMYK and YCCK are refused rather than converted.
    if (d.cinfo.image_width > kMaxSide || d.cinfo.image_height > kMaxSide ||
        d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK)
        return false;
    // libjpeg converts every multi-component picture to RGB; one component stays grey.
    d.cinfo.out_color_space = d.cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = 1;
    if (minSize.isValid() && !minSize.isEmpty()) {
        // Picks the largest reduction that still covers minSize. For 4000×3000 with minSize
        // 800×600, /8 gives 500×375 (too small) and /4 gives 1000×750, so the denominator is 4; if
        // none fits, it stays 1.
        for (unsigned denom : {8u, 4u, 2u}) {
            if (d.cinfo.image_width / denom >= static_cast<unsigned>(minSize.width()) &&
                d.cinfo.image_height / denom >= static_cast<unsigned>(minSize.height())) {
                d.cinfo.scale_denom = denom;
                break;
            }
        }
        // The faster, less exact DCT is used only when the caller asked for a target size.
        d.cinfo.dct_method = JDCT_IFAST;
    }
    // Sets output_width and output_height, which decodeJpeg uses to size the QImage.
    jpeg_start_decompress(&d.cinfo);
    return true;
}

bool readPixels(Decoder &d, uchar *bits, qsizetype bytesPerLine)
{
    if (setjmp(d.err.jump))
        return false;
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        // Rows are decoded straight into the QImage and stepped by bytesPerLine, which includes
        // Qt's row padding.
        JSAMPROW line = bits + static_cast<qsizetype>(d.cinfo.output_scanline) * bytesPerLine;
        jpeg_read_scanlines(&d.cinfo, &line, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
};

bool runEncode(Encoder &e, const QImage &rgb, int quality)
{
    if (setjmp(e.err.jump))
        return false;
    // jpeg_mem_dest allocates e.out; encodeJpeg frees it even after a jump.
    jpeg_mem_dest(&e.cinfo, &e.out, &e.outSize);
    e.cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    e.cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    e.cinfo.input_components = 3;
    e.cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must be set before this call.
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        JSAMPROW line =
            const_cast<uchar *>(rgb.constScanLine(static_cast<int>(e.cinfo.next_scanline)));
        jpeg_write_scanlines(&e.cinfo, &line, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}
} // namespace

QImage decodeJpeg(const QByteArray &data, QSize minSize)
{
    if (data.isEmpty())
        return {};
    Decoder d;
    // The error manager is installed before jpeg_create_decompress, so even creation failures jump
    // rather than exit.
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = onError;
    d.err.pub.output_message = onMessage;
    jpeg_create_decompress(&d.cinfo);
    QImage img;
    if (startDecode(d, data, minSize)) {
        img = QImage(
            static_cast<int>(d.cinfo.output_width), static_cast<int>(d.cinfo.output_height),
            d.cinfo.output_components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        // A null image (allocation failure) or a failed read both yield an empty QImage.
        if (img.isNull() || !readPixels(d, img.bits(), img.bytesPerLine()))
            img = QImage();
    }
    // Runs on every path, including after a jump in either helper.
    jpeg_destroy_decompress(&d.cinfo);
    return img;
}

QImage decode(const QByteArray &data, QSize minSize)
{
    switch (sniff(data)) {
    case Format::Jpeg:
        return decodeJpeg(data, minSize);
    case Format::Png:
        // PNG and BMP carry no side limit here; Qt's readers decide.
        return QImage::fromData(data, "PNG");
    case Format::Bmp:
        return QImage::fromData(data, "BMP");
    case Format::Unknown:
        break;
    }
    return {};
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        return {};
    // Converted so each row is 3 bytes per pixel, as in_color_space JCS_RGB expects.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Encoder e;
    e.cinfo.err = jpeg_std_error(&e.err.pub);
    e.err.pub.error_exit = onError;
    e.err.pub.output_message = onMessage;
    jpeg_create_compress(&e.cinfo);
    QByteArray result;
    if (runEncode(e, rgb, quality))
        result =
            QByteArray(reinterpret_cast<const char *>(e.out), static_cast<qsizetype>(e.outSize));
    jpeg_destroy_compress(&e.cinfo);
    // Also runs when runEncode failed; std::free of nullptr does nothing.
    std::free(e.out);
    return result;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt's PNG writer; an empty result on failure.
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

QByteArray encodePngFast(const QImage &source)
{
    if (source.isNull())
        return {};
    // Indexed pictures count as grey only when every palette entry is grey.
    const bool grey = source.format() == QImage::Format_Grayscale8 ||
                      source.format() == QImage::Format_Mono ||
                      source.format() == QImage::Format_MonoLSB ||
                      (source.format() == QImage::Format_Indexed8 && source.allGray());
    const bool alpha = !grey && source.hasAlphaChannel();
    const QImage image = source.convertToFormat(grey    ? QImage::Format_Grayscale8
                                                : alpha ? QImage::Format_RGBA8888
                                                        : QImage::Format_RGB888);
    // Black-and-white pictures (QR codes) go in at one bit a pixel.
    bool bilevel = grey;
    // Bilevel only if every grey value is exactly 0 or 255.
    for (int y = 0; bilevel && y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        bilevel =
            std::all_of(line, line + image.width(), [](uchar v) { return v == 0 || v == 255; });
    }
    const int channels = grey ? 1 : alpha ? 4 : 3;
    // A width of 21 gives (21+7)/8 = 3 bytes when bilevel, and 63 bytes as RGB.
    const qsizetype rowBytes =
        bilevel ? (qsizetype(image.width()) + 7) / 8 : qsizetype(image.width()) * channels;

    // Each row is preceded by its filter type, 0 (none).
    QByteArray raw;
    raw.reserve((rowBytes + 1) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        raw += '\0';
        const uchar *line = image.constScanLine(y);
        if (!bilevel) {
            // Copies only rowBytes, skipping the padding at the end of Qt's rows.
            raw.append(reinterpret_cast<const char *>(line), rowBytes);
            continue;
        }
        // Packed leftmost pixel first, with any nonzero pixel as 1: pixels 0, 255, 255, 0, 0, 0,
        // 0, 0 give 0x60. Unused bits of the last byte stay 0.
        for (qsizetype b = 0; b < rowBytes; ++b) {
            uchar bits = 0;
            for (int k = 0; k < 8; ++k) {
                const qsizetype x = b * 8 + k;
                if (x < image.width() && line[x])
                    bits |= uchar(0x80 >> k);
            }
            raw += char(bits);
        }
    }
    // Small pictures are the common case (QR codes of a few kilobytes): a window and hash table
    // sized to the data saves setting up zlib's full quarter megabyte for each of them.
    int windowBits = 9;
    // The smallest window from 512 bytes up that covers the data: 3000 bytes give windowBits 12
    // and memLevel 5.
    while (windowBits < 15 && (qsizetype(1) << windowBits) < raw.size())
        ++windowBits;
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, std::max(1, windowBits - 7),
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound makes the output room large enough for the single Z_FINISH call below.
    QByteArray packed(qsizetype(deflateBound(&z, uLong(raw.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(raw.data());
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef *>(packed.data());
    z.avail_out = uInt(packed.size());
    const int done = deflate(&z, Z_FINISH);
    packed.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    // Anything other than Z_STREAM_END means the stream is incomplete, so nothing is returned.
    if (done != Z_STREAM_END)
        return {};

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    // Writes a chunk as a big-endian length, the type, the data, and a CRC-32 over type plus data.
    auto chunk = [&out](const char *type, const QByteArray &data) {
        char len[4];
        qToBigEndian(quint32(data.size()), len);
        out.append(len, 4);
        const QByteArray body = QByteArray(type, 4) + data;
        out += body;
        char crc[4];
        qToBigEndian(
            quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
            crc);
        out.append(crc, 4);
    };
    QByteArray header(13, '\0');
    qToBigEndian(quint32(image.width()), header.data());
    qToBigEndian(quint32(image.height()), header.data() + 4);
    // A bit depth of 1 is used only for bilevel pictures, which are always grey.
    header[8] = bilevel ? 1 : 8;                // bits per channel
    header[9] = char(grey ? 0 : alpha ? 6 : 2); // grey, RGBA, RGB
    chunk("IHDR", header);
    // All rows in one IDAT chunk; header bytes 10 to 12 stay 0, meaning deflate, filter method 0
    // and no interlacing.
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

} // namespace ImageCodec
