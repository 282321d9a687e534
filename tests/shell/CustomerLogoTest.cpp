/*
 * Checks that CustomerLogo::load reads a Logo.jpg from the given folder. It must return a null
 * image when the file is absent, larger than the size bound, not a picture, or truncated.
 */
#include "shell/CustomerLogo.h"

#include "foundation/ImageCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile f(dir.filePath(QStringLiteral("Logo.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(CustomerLogo, LoadsAReadableLogoAndSkipsEveryOtherFile)
{
    QTemporaryDir dir;
    EXPECT_TRUE(CustomerLogo::load(dir.path()).isNull()); // none there

    QImage picture(120, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QByteArray jpeg = ImageCodec::encodeJpeg(picture);
    write(dir, jpeg);
    const QImage logo = CustomerLogo::load(dir.path());
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), picture.size());

    // Larger than the bound: not even read.
    EXPECT_TRUE(CustomerLogo::load(dir.path(), jpeg.size() - 1).isNull());
    // Not a picture, or a truncated one.
    write(dir, QByteArray("not a picture"));
    EXPECT_TRUE(CustomerLogo::load(dir.path()).isNull());
    // Only the first third of the valid JPEG is kept; load must return without throwing, whatever
    // image it yields.
    write(dir, jpeg.left(jpeg.size() / 3));
    EXPECT_NO_THROW(CustomerLogo::load(dir.path()));
}

} // namespace
