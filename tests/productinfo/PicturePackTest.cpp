/*
 * Tests PicturePack's handling of picture pack files: a downloaded pack replaces the installed one
 * only after it passes status, magic, size and index checks. The download goes through the web
 * interface without blocking and has a size bound of its own. prepareLocalPack copies the pack
 * beside the program, with its volume files, into the per-user folder, falls back to the program's
 * pack when no copy can be written, replaces a damaged copy, and without a program pack accepts a
 * per-user pack only when its hash matches the expected value (0 accepts any usable pack).
 */
#include "productinfo/PicturePack.h"

#include "foundation/FileUtils.h"
#include "support/PackFixtures.h"
#include "support/PictureFakeWeb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace PackFixtures;
using PicturePack::InstallError;

namespace {
// Returns an empty array for a file that cannot be opened, so a missing target fails the
// comparison with the old bytes.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray packBytes(const PackWriter &w)
{
    // build returns one byte array per volume; the front one is the main file, and it is the whole
    // pack unless a volume size was set.
    return w.build().front();
}
} // namespace

TEST(PicturePackDownload, OnlyACheckedPackReplacesTheOldOne)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("app/202107.PIC");
    QDir().mkpath(dir.filePath("app"));
    const QByteArray old = packBytes(picturePack("1", "2", "3"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(target, old));
    // A volume file left over from the installed pack; a successful install must remove it.
    writeBytes(dir, "app/202107.PIC.001", "stale volume");

    PackWriter multi = picturePack("7", "8", "9");
    // A small volume size puts members into separate volume files, so the main file alone (the
    // front volume) refers to data it does not contain.
    multi.setVolumeSize(200);
    PackWriter bad = picturePack("7", "8", "9");
    bad.addRawEntry("SI1/x.png", 99'999'999, 10, 0);
    const QByteArray good = packBytes(picturePack("4", "5", "6"));

    // Each case must stop at the check named by its expected error, leave the installed pack byte
    // for byte unchanged, and leave no ".download" temporary file behind.
    const struct {
        const char *what;
        int status;
        QByteArray body;
        InstallError expected;
    } cases[] = {
        {"not found", 404, good, InstallError::Status},
        {"an error page", 200, "<html>error</html>", InstallError::Magic},
        {"cut after the magic", 200, good.left(100), InstallError::Size},
        {"cut inside the index", 200, good.left(1060), InstallError::Index},
        {"member beyond the end", 200, packBytes(bad), InstallError::Index},
        {"member in a volume file", 200, multi.build().front(), InstallError::Index},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PicturePack::installDownloadedPack(c.status, c.body, target), c.expected)
            << c.what;
        EXPECT_EQ(contentOf(target), old) << c.what;
        EXPECT_FALSE(QFileInfo::exists(target + ".download")) << c.what;
    }
    EXPECT_EQ(PicturePack::installDownloadedPack(200, good, target), InstallError::None);
    EXPECT_EQ(contentOf(target), good);
    // Only the good install gets this far; the old volume belonged to the replaced pack and is
    // gone.
    EXPECT_FALSE(QFileInfo::exists(target + ".001")); // belonged to the old copy
}

TEST(PicturePackDownload, DownloadAsksTheFileServerWithoutBlocking)
{
    QTemporaryDir dir;
    PictureFakeWeb web;
    web.deferred = true;
    const QUrl url = PicturePack::downloadAddress("https://files.kavro.com", "202107");
    EXPECT_EQ(url.toString(),
              "https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/Orvanta/202107.PIC");
    web.answers[url.toString()] = {200, packBytes(picturePack("4", "5", "6")), {}, {}};
    std::optional<InstallError> outcome;
    // download returns before the answer arrives; the outcome stays unset until release delivers
    // it.
    PicturePack::download(web, url, dir.filePath("a/202107.PIC"),
                          [&](InstallError e) { outcome = e; });
    EXPECT_FALSE(outcome);
    web.release();
    EXPECT_EQ(outcome, InstallError::None);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("a/202107.PIC")));

    // The pack's size is not known up front: the download has a bound, and passing it is an
    // outcome of its own (the message names the bound), not a failed answer.
    EXPECT_EQ(web.downloadMaxBytes, 2LL * 1024 * 1024 * 1024);
    // Status 0 with the too-large error maps to TooLarge rather than Status, and neither the pack
    // nor its temporary file is written.
    web.answers[url.toString()] = {0, {}, WebRequest::tooLargeError(web.downloadMaxBytes), {}};
    PicturePack::download(web, url, dir.filePath("b/202107.PIC"),
                          [&](InstallError e) { outcome = e; });
    web.release();
    EXPECT_EQ(outcome, InstallError::TooLarge);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("b/202107.PIC")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("b/202107.PIC.download")));
}

TEST(PicturePackCopy, ThePackBesideTheProgramIsCopiedWithItsVolumes)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("exe/");
    const QString app = dir.filePath("app/");
    QDir().mkpath(exe);
    PackWriter w = picturePack("1", "2", "3");
    // A volume size of 300 makes write split the pack into numbered volume files, .002 among them.
    w.setVolumeSize(300);
    ASSERT_TRUE(w.write(exe + "202107.PIC"));
    ASSERT_TRUE(QFileInfo::exists(exe + "202107.PIC.002"));

    // The pack is copied into the per-user folder, and that copy becomes the one to read.
    auto pack = PicturePack::prepareLocalPack(exe, app, "202107");
    EXPECT_TRUE(pack.isLocalPICAvailable);
    EXPECT_EQ(pack.PIC_Filename, app + "202107.PIC");
    EXPECT_EQ(contentOf(app + "202107.PIC.002"), contentOf(exe + "202107.PIC.002"));

    // Without a pack anywhere nothing is available; where no copy can be written, the pack beside
    // the program is read in its place.
    EXPECT_FALSE(
        PicturePack::prepareLocalPack(dir.filePath("none/"), dir.filePath("empty/"), "202107")
            .isLocalPICAvailable);
    // A file stands where the per-user folder should be, so no copy can be made; the program's
    // pack is read instead, and that is not reported as unreadable.
    writeBytes(dir, "blocked", "a file where the folder should be");
    pack = PicturePack::prepareLocalPack(exe, dir.filePath("blocked/"), "202107");
    EXPECT_TRUE(pack.isLocalPICAvailable);
    EXPECT_EQ(pack.PIC_Filename, exe + "202107.PIC");
    EXPECT_TRUE(pack.unreadable.isEmpty());

    // A damaged per-user copy is replaced by the program's pack.
    ASSERT_TRUE(FileUtils::writeFileAtomically(app + "202107.PIC", "xPAC broken"));
    pack = PicturePack::prepareLocalPack(exe, app, "202107");
    EXPECT_TRUE(pack.isLocalPICAvailable);
    EXPECT_EQ(contentOf(app + "202107.PIC"), contentOf(exe + "202107.PIC"));
}

TEST(PicturePackCopy, WithoutThePackBesideTheProgramOnlyTheReleasesOwnPackIsUsed)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("exe/"); // holds no pack
    const QString app = dir.filePath("app/");
    QDir().mkpath(app);
    ASSERT_TRUE(picturePack("1", "2", "3").write(app + "202107.PIC"));
    // A hash of 0 would mean "no expected value" in the cases below, so the test requires a
    // non-zero hash.
    const quint32 own = FileUtils::FileHash(app + "202107.PIC");
    ASSERT_NE(own, 0u);

    const struct {
        const char *what;
        quint32 expected;
        bool used;
    } cases[] = {
        {"the release's pack", own, true},
        {"another release's pack", own + 1, false},
        {"a build without the value takes any usable pack", 0, true},
    };
    for (const auto &c : cases) {
        const auto pack = PicturePack::prepareLocalPack(exe, app, "202107", c.expected);
        EXPECT_EQ(pack.isLocalPICAvailable, c.used) << c.what;
        EXPECT_EQ(pack.PIC_Filename, c.used ? app + "202107.PIC" : QString()) << c.what;
    }
}
