#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class WebClient;
class WebDownload;

// The per-user copy of the release's picture pack: made from the pack beside the program, or
// downloaded from the public file server. A copy only counts once it is complete and readable;
// a failed copy or download never replaces a good pack.
namespace PicturePack {

enum class InstallError { None, Status, Magic, Size, Index, Write, Cancelled, TooLarge };

// A download past this is broken off (TooLarge): far above any release's pack, it keeps an
// answer that never ends from filling the disk.
inline constexpr qint64 kMaxDownloadBytes = 2LL * 1024 * 1024 * 1024;

struct LocalPack {
    bool isLocalPICAvailable = false;
    QString PIC_Filename;
    // A pack that is there but cannot be read: the user hears of it, as of the other packs.
    QString unreadable;
};

// "<fileServer>/Public/PNEUMATIC/SOFTWARE_SERVICE/Orvanta/<release>.PIC"
QUrl downloadAddress(const QString &fileServer, const QString &release);

// The pack hash (FileUtils::FileHash) of the picture pack that ships with this build's release;
// 0 when the build carries none.
quint32 releasePackHash();

// Makes sure appDir holds a current copy of exeDir's "<release>.PIC" (with its volume files) and
// says which usable pack to read afterwards: the per-user copy, or the pack beside the program
// where no copy could be made. Without a pack beside the program the per-user copy is used only
// while its pack hash is the release's `expectedHash`.
LocalPack prepareLocalPack(const QString &exeDir, const QString &appDir, const QString &release,
                           quint32 expectedHash = releasePackHash());

// Checks a downloaded body (status 200, the "xPAC" magic, a size that holds the header and an
// index whose members all lie inside the file), writes it under a temporary name beside target
// and only then replaces target.
InstallError installDownloadedPack(int status, const QByteArray &body, const QString &target);
// The same checks on a body already streamed to the file `downloaded` beside target; the file is
// gone afterwards (renamed to target, or removed).
InstallError installDownloadedFile(int status, const QString &downloaded, const QString &target);

// The whole download, without blocking the window: streamed to "<target>.download" with an idle
// limit only (a pack is far too large for the web client's whole-request limit), then checked
// and put in place. done gets the outcome once; the handle reports progress and can cancel.
WebDownload *download(WebClient &web, const QUrl &url, const QString &target,
                      std::function<void(InstallError)> done);

} // namespace PicturePack
