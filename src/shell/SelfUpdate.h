#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Replacing the program by a newer release. Nothing downloaded is trusted on its own: a manifest
// signed with the release key names the file by size and SHA-256, and the program file is only
// replaced (atomically) once a download matched both. Until then the running program's file is
// never touched, so any failure leaves it exactly as it was.
namespace SelfUpdate {

struct Manifest {
    QString product;
    QString platform;
    QString version;
    QUrl url;
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

struct Policy {
    QString product = QStringLiteral("OrvantaPro");
    QString platform = currentPlatform();
    QString currentVersion;   // only newer versions are accepted
    QStringList allowedHosts; // compared without case
    QStringList allowedSchemes = {QStringLiteral("https")};
    qint64 maxSize = qint64(1) << 30;

    static QString currentPlatform(); // "linux-x86_64"
    // The build's hosts and https only.
    static Policy builtIn(const QString &currentVersion);
};

// The release key compiled into the program (32 raw bytes).
QByteArray builtInPublicKey();

// The signed manifest: the Base64 of a 64-byte Ed25519 signature on the first line, then the
// signed bytes (a JSON object). The signature is checked before anything of the payload is read.
struct ManifestResult {
    std::optional<Manifest> manifest;
    QString error; // for the log of a failed update; not shown to the user
};
ManifestResult verifyManifest(const QByteArray &signedManifest, const QByteArray &publicKey,
                              const Policy &policy);

// Installed by the package system (under /usr, or built as a package): the program's files
// belong to the package manager and are never written by the program.
bool isPackagedInstall(const QString &exePath);

} // namespace SelfUpdate

// Downloads the manifest's file into a new private file beside the program, hashing as the bytes
// arrive, and renames it over the program only after status 200, the exact size and the hash
// matched. Cancel, any error or a mismatch removes the partial file.
class UpdateInstaller : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString exePath;       // the program file to replace
        bool packaged = false; // refuse (see isPackagedInstall)
        int transferTimeoutMs = 30000;
    };
    UpdateInstaller(Options options, QObject *parent = nullptr);
    ~UpdateInstaller() override;

    // Starts the download; finished() follows exactly once (also for an immediate refusal).
    void start(const SelfUpdate::Manifest &manifest);
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

    // CannotDelete: a new file left by an interrupted update could not be removed (detail: its
    // path and the system's reason). RenameFailed: the finished file could not replace the
    // program (detail: the system's error number and reason).
    enum class Status {
        Installed,
        Packaged,
        NotWriteable,
        DownloadFailed,
        Mismatch,
        Cancelled,
        CannotDelete,
        RenameFailed
    };
    Q_ENUM(Status)

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    void finished(UpdateInstaller::Status status, const QString &detail);

private:
    void onReadyRead();
    void onFinished();
    void fail(Status status, const QString &detail);
    bool commit(QString &detail);
    bool removeLeftovers(const QString &dir, QString &detail);
    void discardTemp();

    Options m_options;
    QString m_target; // the program file, symbolic links resolved
    SelfUpdate::Manifest m_manifest;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    struct Hash;
    std::unique_ptr<Hash> m_hash;
    QString m_tempPath;
    int m_fd = -1;
    qint64 m_received = 0;
    bool m_failed = false;
    bool m_renameFailed = false;
};

class WebClient;
struct WebResponse;

// The one-click update from start to end: the signed manifest is fetched and verified, then the
// installer replaces the program. The caller restarts the program after its normal close.
class SelfUpdateFlow : public QObject {
    Q_OBJECT
public:
    struct Options {
        QUrl manifestUrl;
        QByteArray publicKey = SelfUpdate::builtInPublicKey();
        SelfUpdate::Policy policy;
        UpdateInstaller::Options installer;
    };
    SelfUpdateFlow(WebClient &client, Options options, QObject *parent = nullptr);
    ~SelfUpdateFlow() override;

    void start();
    void cancel();
    bool isRunning() const { return m_running; }

    static QString packagedMessage();

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    // installed: the new program is in place. message: what to tell the user (empty after a
    // cancel or a success).
    void finished(bool installed, const QString &message);

private:
    void onManifest(const WebResponse &answer);
    void done(bool installed, const QString &message);

    WebClient &m_client;
    Options m_options;
    UpdateInstaller *m_installer = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_running = false;
};
