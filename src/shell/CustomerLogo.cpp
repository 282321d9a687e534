#include "CustomerLogo.h"

#include "foundation/FileUtils.h"
#include "foundation/ImageCodec.h"

#include <QDir>
#include <QFile>

QImage CustomerLogo::load(const QString &folder, qint64 maxBytes)
{
    const FileUtils::FileRead file =
        FileUtils::readRegularFile(QDir(folder).filePath(QStringLiteral("Logo.jpg")), maxBytes);
    if (!file.ok())
        return {};
    // The tool button is small: a scaled decode keeps a huge picture cheap.
    return ImageCodec::decodeJpeg(file.bytes, QSize(256, 64));
}
