#include "CustomerLogo.h"

#include "foundation/ImageCodec.h"

#include <QDir>
#include <QFile>

QImage CustomerLogo::load(const QString &folder, qint64 maxBytes)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Logo.jpg")));
    if (!file.exists() || file.size() > maxBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.read(maxBytes + 1);
    if (data.size() > maxBytes)
        return {}; // grew while we looked
    // The tool button is small: a scaled decode keeps a huge picture cheap.
    return ImageCodec::decodeJpeg(data, QSize(256, 64));
}
