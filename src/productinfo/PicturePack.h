#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class WebClient;

// The per-user copy of the release's picture pack: made from the pack beside the program, or
// downloaded from the public file server. A copy only counts once it is complete and readable;
// a failed copy or download never replaces a good pack.
namespace PicturePack {

enum class InstallError { None, Status, Magic, Size, Index, Write };

struct LocalPack {
    bool isLocalPICAvailable = false;
    QString PIC_Filename;
};

// The maker's public file server (a setting of the build).
inline QString defaultFileServer()
{
    return QStringLiteral("https://files.example.com");
}

// "<fileServer>/Public/PNEUMATIC/SOFTWARE_SERVICE/Orvanta/<release>.PIC"
QUrl downloadAddress(const QString &fileServer, const QString &release);

// Makes sure appDir holds a current copy of exeDir's "<release>.PIC" (with its volume files) and
// says whether a usable per-user pack exists afterwards.
LocalPack prepareLocalPack(const QString &exeDir, const QString &appDir, const QString &release);

// Checks a downloaded body (status 200, the "xPAC" magic, a size that holds the header and an
// index whose members all lie inside the file), writes it under a temporary name beside target
// and only then replaces target.
InstallError installDownloadedPack(int status, const QByteArray &body, const QString &target);

// The whole download, without blocking the window; done gets the outcome once.
void download(WebClient &web, const QUrl &url, const QString &target,
              std::function<void(InstallError)> done);

} // namespace PicturePack
