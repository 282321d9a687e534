/*
 * Builds small generated pictures and writes them, alone or packed, into a temporary folder for
 * tests. picture gives every PNG and JPEG its pixels. writePack and writeBytes return the written
 * file's full path, or an empty string on failure, and picturePack assembles a PackWriter that the
 * caller then passes to writePack.
 */
#include "PackFixtures.h"

#include "foundation/ImageCodec.h"

#include <QFile>
#include <QPainter>

namespace PackFixtures {

QImage picture(int width, int height, QColor colour)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    // The top-left quarter is painted white, so the picture is never a single colour: 40x30 gets a
    // white 20x15 block.
    p.fillRect(0, 0, width / 2, height / 2, Qt::white);
    return img;
}

QByteArray pngBytes(int width, int height, QColor colour)
{
    return ImageCodec::encodePng(picture(width, height, colour));
}

QByteArray jpegBytes(int width, int height, QColor colour)
{
    return ImageCodec::encodeJpeg(picture(width, height, colour));
}

QString writePack(const QTemporaryDir &dir, const QString &name, const PackWriter &writer)
{
    const QString path = dir.filePath(name);
    return writer.write(path) ? path : QString();
}

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write counts as failure, just as a failed open does.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

PackWriter picturePack(const QString &photoId, const QString &symbolId, const QString &hiResId)
{
    PackWriter w;
    // Five members: two PNGs under the photo id, two PNGs under the symbol id and one JPEG under
    // the high-resolution id, each in its own folder and at its own size. The ids are converted
    // with toLatin1.
    w.setExtensions(".png;.jpg");
    w.addMember("SI1/" + photoId.toLatin1() + ".png", pngBytes(40, 30, Qt::green));
    w.addMember("Si0/" + photoId.toLatin1() + ".png", pngBytes(8, 8, Qt::green));
    w.addMember("sym/" + symbolId.toLatin1() + ".png", pngBytes(20, 20, Qt::black));
    w.addMember("Sy1/" + symbolId.toLatin1() + ".png", pngBytes(60, 60, Qt::black));
    w.addMember("pic/" + hiResId.toLatin1() + ".jpg", jpegBytes(120, 90, Qt::green));
    return w;
}

} // namespace PackFixtures
