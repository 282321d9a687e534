/*
 * Checks a signed update manifest and replaces the program file with the download it names.
 * verifyManifest separates the signature line from the JSON payload, checks the Ed25519 signature,
 * and then checks each field against a Policy. SelfUpdateFlow fetches the manifest through the
 * WebClient, verifies it, and hands it to an UpdateInstaller it owns, turning the installer's
 * status into one finished(bool, message). UpdateInstaller streams the download into a private
 * file beside the program while hashing it. It then checks size and SHA-256, syncs the file, makes
 * it executable and renames it over the program. Any failure discards the temporary file and
 * aborts the reply.
 */
#include "SelfUpdate.h"

#include "BuildInfo.h"
#include "VersionCheck.h"
#include "foundation/CryptoModule.h"
#include "foundation/WebClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SelfUpdate {

namespace {
// Bounds both what SelfUpdateFlow asks the client to read and what verifyManifest accepts.
constexpr qsizetype MaxManifestSize = 64 * 1024;

ManifestResult refuse(const char *why)
{
    return ManifestResult{std::nullopt, QString::fromLatin1(why)};
}
} // namespace

QString Policy::currentPlatform()
{
    // For example, "linux-x86_64" on an x86-64 machine. The manifest's platform must match it
    // exactly.
    return QStringLiteral("linux-") + QSysInfo::currentCpuArchitecture();
}

Policy Policy::builtIn(const QString &currentVersion)
{
    Policy p;
    p.currentVersion = currentVersion;
    // The built-in host list is separated by ';', and empty entries are dropped.
    p.allowedHosts = QString::fromLatin1(BuildInfo::UpdateHosts).split(u';', Qt::SkipEmptyParts);
    return p;
}

QByteArray builtInPublicKey()
{
    return QByteArray::fromHex(BuildInfo::UpdatePublicKeyHex);
}

ManifestResult verifyManifest(const QByteArray &signedManifest, const QByteArray &publicKey,
                              const Policy &policy)
{
    if (signedManifest.size() > MaxManifestSize)
        return refuse("manifest too large");
    // The first line is the base64 signature. Everything after the first newline is the signed
    // payload, so the payload bytes are covered exactly as received.
    const qsizetype eol = signedManifest.indexOf('\n');
    if (eol < 0)
        return refuse("no signature line");
    // Only the signature line is trimmed. Aborting on decoding errors turns any stray character
    // into a refusal instead of a shortened signature.
    const auto decoded = QByteArray::fromBase64Encoding(signedManifest.left(eol).trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray payload = signedManifest.mid(eol + 1);
    if (!decoded)
        return refuse("bad signature");
    QString why;
    const CryptoModule *crypto = CryptoModule::get(&why);
    // Without a crypto module, the module's own reason is passed on instead of a fixed text.
    if (!crypto)
        return ManifestResult{std::nullopt, why};
    if (!crypto->verifyEd25519(publicKey, *decoded, payload))
        return refuse("bad signature");

    // The payload is parsed only after its signature has been checked.
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return refuse("unreadable manifest");
    const QJsonObject o = doc.object();
    Manifest m;
    m.product = o.value(u"product").toString();
    m.platform = o.value(u"platform").toString();
    m.version = o.value(u"version").toString();
    m.url = QUrl(o.value(u"url").toString(), QUrl::StrictMode);
    // JSON numbers arrive as double. A missing or non-numeric size reads as -1, which the size
    // check below refuses.
    const double size = o.value(u"size").toDouble(-1);
    m.sha256 = QByteArray::fromHex(o.value(u"sha256").toString().toLatin1());

    if (m.product != policy.product)
        return refuse("other product");
    if (m.platform != policy.platform)
        return refuse("other platform");
    // An equal or older version is refused, so a valid older manifest never reinstalls an older
    // program.
    if (!VersionCheck::isNewer(policy.currentVersion, m.version))
        return refuse("not newer");
    // The address must parse strictly, carry no user info, and use an allowed scheme and host. The
    // host comparison ignores case.
    if (!m.url.isValid() || !m.url.userInfo().isEmpty() ||
        !policy.allowedSchemes.contains(m.url.scheme()) ||
        !policy.allowedHosts.contains(m.url.host(), Qt::CaseInsensitive))
        return refuse("address not allowed");
    // The size must be a whole number from 1 to policy.maxSize. For example, 1234.5 differs from
    // its qint64 truncation 1234 and is refused.
    if (size < 1 || size > double(policy.maxSize) || size != double(qint64(size)))
        return refuse("bad size");
    m.size = qint64(size);
    // Both checks are needed because fromHex skips invalid characters. Only 64 characters that
    // decode to 32 bytes pass.
    if (m.sha256.size() != 32 || o.value(u"sha256").toString().size() != 64)
        return refuse("bad hash");
    return ManifestResult{m, {}};
}

bool isPackagedInstall(const QString &exePath)
{
    // A packaged build counts as packaged wherever it runs. Otherwise a program under /usr/ is
    // treated as installed by the package system.
    if (BuildInfo::Packaged)
        return true;
    const QString path = QFileInfo(exePath).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so the absolute path serves as
    // the fallback.
    const QString p = path.isEmpty() ? QFileInfo(exePath).absoluteFilePath() : path;
    return p.startsWith(QLatin1String("/usr/"));
}

} // namespace SelfUpdate

// Fed exactly the bytes written to the temporary file, in the same order.
struct UpdateInstaller::Hash {
    QCryptographicHash sha256{QCryptographicHash::Sha256};
    void add(const char *data, qint64 n) { sha256.addData(QByteArrayView(data, n)); }
    QByteArray result() { return sha256.result(); }
};

UpdateInstaller::UpdateInstaller(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_manager(new QNetworkAccessManager(this))
{
}

UpdateInstaller::~UpdateInstaller()
{
    // Disconnecting first keeps the finished signal that abort emits from reaching this object
    // while it is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    discardTemp();
}

void UpdateInstaller::start(const SelfUpdate::Manifest &manifest)
{
    // A second start while a download runs is ignored.
    if (m_reply)
        return;
    m_manifest = manifest;
    // Resets the per-run state, so the same installer can run again after a failure.
    m_failed = false;
    m_renameFailed = false;
    m_received = 0;
    if (m_options.packaged) {
        fail(Status::Packaged, QString());
        return;
    }
    const QFileInfo exe(m_options.exePath);
    // The canonical path resolves symbolic links, so the rename replaces the real program file
    // rather than a link to it.
    m_target = exe.canonicalFilePath();
    if (m_target.isEmpty() || !QFileInfo(m_target).isFile()) {
        fail(Status::NotWriteable, m_options.exePath);
        return;
    }
    // A private new file beside the program, so that the final rename stays on one file system.
    const QString dir = QFileInfo(m_target).absolutePath();
    QString leftover;
    // Leftovers of earlier interrupted updates must go first. If one cannot be removed, nothing is
    // downloaded.
    if (!removeLeftovers(dir, leftover)) {
        fail(Status::CannotDelete, leftover);
        return;
    }
    // For a program /opt/app/prog the pattern is /opt/app/.prog.update-XXXXXX. mkostemp replaces
    // the six Xs in place, which is why pattern holds the real path afterwards.
    QByteArray pattern =
        QFile::encodeName(dir + u"/." + QFileInfo(m_target).fileName() + u".update-XXXXXX");
    m_fd = mkostemp(pattern.data(), O_CLOEXEC); // O_CREAT | O_EXCL, mode 0600
    if (m_fd < 0) {
        fail(Status::NotWriteable, dir);
        return;
    }
    m_tempPath = QFile::decodeName(pattern);
    m_hash = std::make_unique<Hash>();

    QNetworkRequest req(manifest.url);
    // Qt's transfer timeout fires when no data moves for that long, not after a total download
    // time.
    req.setTransferTimeout(m_options.transferTimeoutMs);
    // Redirects could lead off the allowed hosts; the manifest names the final address.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    req.setRawHeader("User-Agent", "orvantapro");
    m_reply = m_manager->get(req);
    // Bounded buffering keeps memory flat whatever the file's size.
    m_reply->setReadBufferSize(256 * 1024);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateInstaller::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateInstaller::onFinished);
}

void UpdateInstaller::cancel()
{
    if (m_reply)
        fail(Status::Cancelled, QString());
}

void UpdateInstaller::onReadyRead()
{
    if (m_failed || !m_reply)
        return;
    // The status is checked for every chunk, so the body of an error or redirect answer is never
    // written to the file.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        fail(Status::DownloadFailed, QStringLiteral("status %1").arg(status));
        return;
    }
    char buf[64 * 1024];
    for (;;) {
        const qint64 n = m_reply->read(buf, sizeof buf);
        if (n <= 0)
            break;
        // Checked before writing, so the file never grows past the announced size.
        if (m_received + n > m_manifest.size) {
            fail(Status::Mismatch, QStringLiteral("more bytes than announced"));
            return;
        }
        // write may store fewer bytes than asked or be interrupted by a signal, so the loop
        // retries until the whole chunk is on disk.
        for (qint64 done = 0; done < n;) {
            const ssize_t w = ::write(m_fd, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                fail(Status::NotWriteable, QString::fromLocal8Bit(std::strerror(errno)));
                return;
            }
            done += w;
        }
        // Hashing and counting come after a successful write, so the hash covers exactly what the
        // file holds.
        m_hash->add(buf, n);
        m_received += n;
    }
    // Emitted once per readyRead, after all readable bytes have been drained.
    Q_EMIT progress(m_received, m_manifest.size);
}

void UpdateInstaller::onFinished()
{
    if (m_failed || !m_reply)
        return;
    // Drains any bytes that arrived together with the finish and were not read yet.
    onReadyRead();
    if (m_failed)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError || status != 200) {
        fail(Status::DownloadFailed, m_reply->errorString());
        return;
    }
    // Catches a short download that ended without a network error.
    if (m_received != m_manifest.size) {
        fail(Status::Mismatch,
             QStringLiteral("size %1 of %2").arg(m_received).arg(m_manifest.size));
        return;
    }
    if (m_hash->result() != m_manifest.sha256) {
        fail(Status::Mismatch, QStringLiteral("hash differs"));
        return;
    }
    QString detail;
    if (!commit(detail)) {
        // A failure before the rename is reported as NotWriteable. Only the rename itself gives
        // RenameFailed.
        fail(m_renameFailed ? Status::RenameFailed : Status::NotWriteable, detail);
        return;
    }
    m_reply->deleteLater();
    m_reply = nullptr;
    Q_EMIT finished(Status::Installed, m_target);
}

bool UpdateInstaller::commit(QString &detail)
{
    auto error = [&detail](const char *step) {
        detail = QString::fromLatin1(step) + u": " + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    // Flushes the data to disk before the rename, so the program name is not switched to data that
    // is still only cached.
    if (::fsync(m_fd) != 0)
        return error("fsync");
    // Makes the new program executable, since the temporary file was created with mode 0600.
    if (::fchmod(m_fd, 0755) != 0)
        return error("chmod");
    const int fd = m_fd;
    // m_fd is cleared before close, so discardTemp never closes the descriptor a second time, even
    // when close fails.
    m_fd = -1;
    if (::close(fd) != 0)
        return error("close");
    if (::rename(QFile::encodeName(m_tempPath).constData(),
                 QFile::encodeName(m_target).constData()) != 0) {
        const int code = errno;
        detail = QString::number(code) + u" (" + QString::fromLocal8Bit(std::strerror(code)) + u')';
        m_renameFailed = true;
        return false;
    }
    // From here on the temporary file is the program. Clearing the path keeps discardTemp from
    // unlinking it.
    m_tempPath.clear();
    // The rename itself must reach the disk too.
    const int dirFd = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failing directory sync is ignored, because the rename has already taken effect.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// The new file of an update that was interrupted (power cut, killed program) stays behind under
// our own name; it is removed before the next one starts.
bool UpdateInstaller::removeLeftovers(const QString &dir, QString &detail)
{
    // Matches only this program's own temporary files, which are named like the mkostemp pattern
    // in start.
    const QString pattern = u'.' + QFileInfo(m_target).fileName() + QStringLiteral(".update-*");
    const QFileInfoList stale =
        QDir(dir).entryInfoList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : stale) {
        const QByteArray name = QFile::encodeName(f.absoluteFilePath());
        // A file that is already gone (ENOENT) counts as removed.
        if (::unlink(name.constData()) != 0 && errno != ENOENT) {
            detail =
                f.absoluteFilePath() + u" (" + QString::fromLocal8Bit(std::strerror(errno)) + u')';
            return false;
        }
    }
    return true;
}

void UpdateInstaller::discardTemp()
{
    // Each step is guarded and then reset, so fail and the destructor can both call this without
    // acting twice.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempPath.clear();
    }
    m_hash.reset();
}

void UpdateInstaller::fail(Status status, const QString &detail)
{
    // m_failed stops onReadyRead and onFinished from acting on data or a finish that arrives after
    // the failure.
    m_failed = true;
    discardTemp();
    if (m_reply) {
        // m_reply is cleared and disconnected before abort, so the reply's own finished signal
        // does not re-enter onFinished. deleteLater keeps the reply alive until control returns to
        // the event loop.
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    Q_EMIT finished(status, detail);
}

SelfUpdateFlow::SelfUpdateFlow(WebClient &client, Options options, QObject *parent)
    : QObject(parent), m_client(client), m_options(std::move(options))
{
}

// Clearing the shared flag makes the callback drop a manifest answer that arrives after
// destruction.
SelfUpdateFlow::~SelfUpdateFlow()
{
    *m_alive = false;
}

QString SelfUpdateFlow::packagedMessage()
{
    return QStringLiteral("Orvanta Pro was installed by the package system. Please update it "
                          "with the system's package manager.");
}

void SelfUpdateFlow::start()
{
    // A second start while running is ignored. done() clears m_running again.
    if (m_running)
        return;
    m_running = true;
    // Before anything is fetched: a packaged install is not ours to replace.
    if (m_options.installer.packaged) {
        done(false, packagedMessage());
        return;
    }
    // The callback holds only a weak pointer. It calls onManifest only while the flow still exists
    // and the captured flag is still true.
    std::weak_ptr<bool> alive = m_alive;
    // A manifest is small: a larger answer is not read at all.
    m_client.sendAsync(
        WebRequest{"GET", m_options.manifestUrl, {}, {}, SelfUpdate::MaxManifestSize},
        [this, alive](const WebResponse &r) {
            const auto a = alive.lock();
            if (a && *a)
                onManifest(r);
        });
}

void SelfUpdateFlow::onManifest(const WebResponse &answer)
{
    const QString failure = QStringLiteral("Error while downloading ");
    // A non-200 status without a transport error gives the message without a reason.
    if (!answer.error.isEmpty() || answer.status != 200) {
        // A transport failure names its reason (refused, timed out, too large).
        done(false, failure + m_options.manifestUrl.toString() +
                        (answer.error.isEmpty() ? QString() : u": " + answer.error));
        return;
    }
    const auto verified =
        SelfUpdate::verifyManifest(answer.body, m_options.publicKey, m_options.policy);
    // The refusal reason from verifyManifest is not shown. The message names only the manifest
    // address.
    if (!verified.manifest) {
        done(false, failure + m_options.manifestUrl.toString());
        return;
    }
    const QString address = verified.manifest->url.toString();
    // A new installer is made for each manifest and parented to the flow. done() schedules its
    // deletion.
    m_installer = new UpdateInstaller(m_options.installer, this);
    connect(m_installer, &UpdateInstaller::progress, this, &SelfUpdateFlow::progress);
    connect(m_installer, &UpdateInstaller::finished, this,
            [this, failure, address](UpdateInstaller::Status s, const QString &detail) {
                switch (s) {
                case UpdateInstaller::Status::Installed:
                    done(true, QString());
                    break;
                case UpdateInstaller::Status::Cancelled:
                    done(false, QString());
                    break;
                case UpdateInstaller::Status::Packaged:
                    done(false, packagedMessage());
                    break;
                case UpdateInstaller::Status::CannotDelete:
                    done(false, QStringLiteral("Cannot delete ") + detail);
                    break;
                case UpdateInstaller::Status::RenameFailed:
                    done(false, m_options.installer.exePath +
                                    QStringLiteral(" rename failed with error: ") + detail);
                    break;
                // DownloadFailed, NotWriteable and Mismatch all end here and report the download
                // address.
                default:
                    done(false, failure + address);
                }
            });
    m_installer->start(*verified.manifest);
}

void SelfUpdateFlow::cancel()
{
    if (!m_running)
        return;
    // During the download, cancelling goes through the installer. Its Cancelled status reaches
    // done() through the finished connection.
    if (m_installer && m_installer->isRunning()) {
        m_installer->cancel();
        return;
    }
    // Still fetching the manifest: its answer finds nobody.
    *m_alive = false;
    // A fresh flag for the next start. The old callback still holds the flag now set to false, so
    // it stays silent.
    m_alive = std::make_shared<bool>(true);
    done(false, QString());
}

void SelfUpdateFlow::done(bool installed, const QString &message)
{
    m_running = false;
    if (m_installer) {
        // Uses deleteLater because done() may run inside the installer's own finished signal.
        m_installer->deleteLater();
        m_installer = nullptr;
    }
    Q_EMIT finished(installed, message);
}
