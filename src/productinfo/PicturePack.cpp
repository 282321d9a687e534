#include "PicturePack.h"

#include "BuildInfo.h"
#include "LinkBuilder.h"
#include "foundation/FileUtils.h"
#include "foundation/PackArchive.h"
#include "foundation/WebClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace PicturePack {

namespace {
// magic, L1, close flag, L2, the 1024-byte extension area and the index size.
constexpr qint64 kMinPackSize = 4 + 4 + 4 + 4 + 1024 + 8;

// Hashing both packs whole at every start read hundreds of megabytes; the tail hash and the size
// tell a changed pack just as well (a new release rewrites its index at the end).
bool sameFile(const QString &a, const QString &b)
{
    const quint32 hash = FileUtils::FileHash(a);
    return hash != 0 && QFileInfo(a).size() == QFileInfo(b).size() &&
           hash == FileUtils::FileHash(b);
}

// A pack whose index was read and whose members all point into volume files that exist.
bool isUsablePack(const QString &path, bool singleFile)
{
    TxQartoDecompressionManager m(QStringList{path}, QStringList{QFileInfo(path).absolutePath()},
                                  QList<bool>{true});
    if (!m.hasInfo())
        return false;
    const TAnsiStringList &names = m.Get_InfoFileNames(0);
    for (int i = 0; i < names.Count(); ++i) {
        const auto *e = static_cast<const TInt64Object4 *>(names.GetObject(i));
        if (singleFile && e->Value3 != 0)
            return false;
        const QFileInfo volume(VolumeFileName(path, static_cast<int>(e->Value3)));
        if (e->Value3 < 0 || e->Value1 < 0 || e->Value2 < 0 || !volume.isFile() ||
            e->Value1 >= volume.size())
            return false;
    }
    return true;
}

bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!FileUtils::isRegularFile(from) || !in.open(QIODevice::ReadOnly))
        return false;
    return FileUtils::writeFileAtomically(to, in.readAll(), 0644);
}
} // namespace

QUrl downloadAddress(const QString &fileServer, const QString &release)
{
    return QUrl(LinkBuilder::PicturePackLink(fileServer, release));
}

quint32 releasePackHash()
{
    return BuildInfo::PicturePackHash;
}

LocalPack prepareLocalPack(const QString &exeDir, const QString &appDir, const QString &release,
                           quint32 expectedHash)
{
    const QString name = release + QStringLiteral(".PIC");
    const QString source = exeDir + name;
    const QString copy = appDir + name;
    const bool beside = QFileInfo(source).isFile();
    // With no pack beside the program, a per-user copy (a download, or one left by an earlier
    // release or a broken copy) counts only when it is the release's own pack. A build that
    // carries no value for it (0) cannot tell and takes any usable copy: else a pack the user
    // downloaded would never be used and its download offered again at every start.
    if (!beside && expectedHash != 0 && FileUtils::FileHash(copy) != expectedHash)
        return {};
    if (beside && !sameFile(source, copy)) {
        // Copy the volumes first and the main file last: until the main file is replaced the
        // old copy stays whole, and a failed copy is removed rather than counted as current.
        QDir().mkpath(appDir);
        bool ok = true;
        int v = 1;
        for (; ok && QFileInfo(VolumeFileName(source, v)).isFile(); ++v)
            ok = copyFile(VolumeFileName(source, v), VolumeFileName(copy, v));
        for (int stale = v; QFileInfo(VolumeFileName(copy, stale)).isFile(); ++stale)
            QFile::remove(VolumeFileName(copy, stale));
        const QString temp = copy + QStringLiteral(".copy");
        ok = ok && copyFile(source, temp) && sameFile(temp, source) && replaceFile(temp, copy);
        if (!ok) {
            QFile::remove(temp);
            QFile::remove(copy);
        }
    }
    LocalPack pack;
    if (QFileInfo(copy).isFile() && isUsablePack(copy, false)) {
        pack.isLocalPICAvailable = true;
        pack.PIC_Filename = copy;
    } else if (beside && isUsablePack(source, false)) {
        // The user's folder could not take the copy: the pack beside the program is only read,
        // so it serves as well as a copy would.
        pack.isLocalPICAvailable = true;
        pack.PIC_Filename = source;
    } else if (QFileInfo(copy).isFile() || beside) {
        pack.unreadable = beside ? source : copy;
    }
    return pack;
}

InstallError installDownloadedPack(int status, const QByteArray &body, const QString &target)
{
    if (status != 200)
        return InstallError::Status;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return InstallError::Write;
    const QString temp = target + QStringLiteral(".download");
    if (!FileUtils::writeFileAtomically(temp, body, 0644))
        return InstallError::Write;
    return installDownloadedFile(status, temp, target);
}

InstallError installDownloadedFile(int status, const QString &downloaded, const QString &target)
{
    const auto fail = [&downloaded](InstallError e) {
        QFile::remove(downloaded);
        return e;
    };
    if (status != 200)
        return fail(InstallError::Status);
    QFile file(downloaded);
    if (!file.open(QIODevice::ReadOnly))
        return fail(InstallError::Write);
    const bool magic = file.read(4) == "xPAC";
    const qint64 size = file.size();
    file.close();
    if (!magic)
        return fail(InstallError::Magic);
    if (size < kMinPackSize)
        return fail(InstallError::Size);
    if (!isUsablePack(downloaded, true))
        return fail(InstallError::Index);
    if (!replaceFile(downloaded, target))
        return fail(InstallError::Write);
    // The downloaded pack is one file: volumes of an earlier copy no longer belong to it.
    for (int v = 1; QFileInfo(VolumeFileName(target, v)).isFile(); ++v)
        QFile::remove(VolumeFileName(target, v));
    return InstallError::None;
}

WebDownload *download(WebClient &web, const QUrl &url, const QString &target,
                      std::function<void(InstallError)> done)
{
    const QString temp = target + QStringLiteral(".download");
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        done(InstallError::Write);
        return nullptr;
    }
    FileDownloadOptions options;
    options.maxBytes = kMaxDownloadBytes;
    return web.downloadToFile(
        url, temp, options, [temp, target, done = std::move(done)](const WebResponse &r) {
            if (!r.error.isEmpty()) {
                QFile::remove(temp);
                done(r.error == WebDownload::cancelledError() ? InstallError::Cancelled
                     : r.error == WebRequest::tooLargeError(kMaxDownloadBytes)
                         ? InstallError::TooLarge
                         : InstallError::Status);
                return;
            }
            done(installDownloadedFile(r.status, temp, target));
        });
}

} // namespace PicturePack
