#pragma once

#include "foundation/PackArchive.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// Small pictures and packs for the tests of the pack reader and the picture loaders.
namespace PackFixtures {

QImage picture(int width, int height, QColor colour);
QByteArray pngBytes(int width = 16, int height = 12, QColor colour = Qt::red);
QByteArray jpegBytes(int width = 64, int height = 48, QColor colour = Qt::blue);

// Writes the pack into dir and returns its full name ("" when writing failed).
QString writePack(const QTemporaryDir &dir, const QString &name, const PackWriter &writer);
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

// A pack of one photo, one symbol and one high-resolution photo for the ids given.
PackWriter picturePack(const QString &photoId, const QString &symbolId, const QString &hiResId);

} // namespace PackFixtures
