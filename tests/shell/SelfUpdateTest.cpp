#include "shell/SelfUpdate.h"

#include "foundation/WebClient.h"
#include "support/Patience.h"
#include "support/UpdateSigning.h"
#include "support/WebStandIn.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A missing file yields a marker text rather than empty bytes, so it can never match an expected
// program.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

TEST(UpdateManifest, SignatureFirstThenEveryField)
{
    const TestKey key;
    const TestKey otherKey;
    const QByteArray file = "new program";
    const QJsonObject good =
        manifestJson(QStringLiteral("https://updates.example/o/OrvantaPro"), file);
    // Each variant is signed again after the change, so it is refused by the field checks and not
    // by a failed signature.
    auto with = [&](const char *field, const QJsonValue &v) {
        QJsonObject o = good;
        o.insert(QLatin1String(field), v);
        return key.sign(json(o));
    };
    const QByteArray signedGood = key.sign(json(good));
    QByteArray tampered = signedGood;
    // The text is altered after signing, so the bytes no longer match the signature; 2021.08 is
    // the version the good manifest carries.
    tampered.replace("2021.08", "2021.09");

    const struct {
        const char *name;
        QByteArray manifest;
        bool accepted;
    } cases[] = {
        {"good", signedGood, true},
        {"payload changed after signing", tampered, false},
        {"signed with another key", otherKey.sign(json(good)), false},
        {"no signature line", json(good), false},
        {"signature not base64", "@@@@\n" + json(good), false},
        {"signed garbage", key.sign("{not json"), false},
        {"other product", with("product", "Other"), false},
        {"other platform", with("platform", "windows-i386"), false},
        {"same version", with("version", "2021.07"), false},
        {"older version", with("version", "2020.12"), false},
        {"version with markup", with("version", "2021.08<b>"), false},
        {"plain http", with("url", "http://updates.example/o/OrvantaPro"), false},
        {"host not allowed", with("url", "https://evil.example/o/OrvantaPro"), false},
        {"host as suffix", with("url", "https://updates.example.evil.example/o"), false},
        {"user in address", with("url", "https://x@updates.example/o"), false},
        {"size zero", with("size", 0), false},
        {"size fraction", with("size", 10.5), false},
        {"size too large", with("size", 4e9), false},
        {"short hash", with("sha256", "abcd"), false},
        {"hash not hex", with("sha256", QString(64, u'z')), false},
    };
    // Each rejected case prints its name and error text, which shows which check refused it.
    for (const auto &c : cases) {
        const auto r = SelfUpdate::verifyManifest(c.manifest, key.publicKey(), testPolicy());
        EXPECT_EQ(r.manifest.has_value(), c.accepted) << c.name << ": " << qPrintable(r.error);
    }
    const auto ok = SelfUpdate::verifyManifest(signedGood, key.publicKey(), testPolicy());
    ASSERT_TRUE(ok.manifest);
    // The size comes from manifestJson's file, here 11 bytes for "new program".
    EXPECT_EQ(ok.manifest->size, file.size());
    EXPECT_EQ(ok.manifest->version, u"2021.08");
    // The compiled-in key is a real Ed25519 key, and it did not sign the test's manifest.
    EXPECT_EQ(SelfUpdate::builtInPublicKey().size(), 32);
    EXPECT_FALSE(
        SelfUpdate::verifyManifest(signedGood, SelfUpdate::builtInPublicKey(), testPolicy())
            .manifest);
}

TEST(UpdateManifest, PackagedInstallsAreRecognisedByTheirPlace)
{
    // Paths under /usr/ count as packaged, but /opt/usr/ does not, so only the path's start is
    // matched, not any /usr/ inside it.
    EXPECT_TRUE(SelfUpdate::isPackagedInstall(QStringLiteral("/usr/bin/orvanta-pro")));
    EXPECT_TRUE(SelfUpdate::isPackagedInstall(QStringLiteral("/usr/lib/orvanta/orvanta-pro")));
    EXPECT_FALSE(SelfUpdate::isPackagedInstall(QStringLiteral("/home/u/Orvanta/orvanta-pro")));
    EXPECT_FALSE(SelfUpdate::isPackagedInstall(QStringLiteral("/opt/usr/orvanta-pro")));
}

// The whole update against the loopback stand-in, on a throw-away copy of a program: only a
// signed manifest with the right size and hash replaces it; everything else leaves it
// byte-identical and no temporary file behind.
TEST(SelfUpdateInstall, ReplacesTheProgramOnlyWhenEverythingMatches)
{
    const TestKey key;
    const QByteArray oldProgram = QByteArray("#!/bin/sh\necho old\n");
    // Each line is 19 bytes, so both bodies are 95,000 bytes. The wrong file therefore has the
    // right size and only its hash can reject it.
    const QByteArray newProgram = QByteArray("#!/bin/sh\necho new\n").repeated(5000);
    const QByteArray otherBytes = QByteArray("#!/bin/sh\necho bad\n").repeated(5000);

    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    QByteArray served;
    int status = 200;
    // The route reads served and status when the request arrives, so each case sets them before
    // the installer starts.
    standIn.setRoute("/dl/", [&](const RecordedRequest &) {
        StandInAnswer a;
        a.status = status;
        a.reason = status == 200 ? "OK" : "Other";
        a.contentType = "application/octet-stream";
        a.body = served;
        return a;
    });
    SelfUpdate::Policy policy = testPolicy();
    // Without this the manifest's plain http address would be refused by the URL check.
    policy.allowedSchemes = {QStringLiteral("http")}; // the stand-in speaks plain HTTP
    const QString url = standIn.baseAddress() + QStringLiteral("dl/OrvantaPro");
    auto sign = [&](const QJsonObject &o) { return key.sign(json(o)); };
    QJsonObject wrongHash = manifestJson(url, newProgram);
    // Keeps newProgram's size but takes the hash of otherBytes, so a correctly signed manifest
    // names a hash the served file cannot match.
    wrongHash.insert("sha256", manifestJson(url, otherBytes).value("sha256"));

    const struct {
        const char *name;
        QByteArray manifest;
        QByteArray served;
        int status;
        bool packaged;
        std::optional<UpdateInstaller::Status> expect; // nullopt: the manifest is refused
    } cases[] = {
        {"signed and matching", sign(manifestJson(url, newProgram)), newProgram, 200, false,
         UpdateInstaller::Status::Installed},
        {"file differs from its hash", sign(manifestJson(url, newProgram)), otherBytes, 200, false,
         UpdateInstaller::Status::Mismatch},
        {"hash in the manifest differs", sign(wrongHash), newProgram, 200, false,
         UpdateInstaller::Status::Mismatch},
        {"file shorter", sign(manifestJson(url, newProgram)), newProgram.left(1000), 200, false,
         UpdateInstaller::Status::Mismatch},
        {"file longer", sign(manifestJson(url, newProgram)), newProgram + "x", 200, false,
         UpdateInstaller::Status::Mismatch},
        {"not found", sign(manifestJson(url, newProgram)), newProgram, 404, false,
         UpdateInstaller::Status::DownloadFailed},
        {"redirected", sign(manifestJson(url, newProgram)), newProgram, 302, false,
         UpdateInstaller::Status::DownloadFailed},
        {"packaged install", sign(manifestJson(url, newProgram)), newProgram, 200, true,
         UpdateInstaller::Status::Packaged},
        {"unsigned manifest", json(manifestJson(url, newProgram)), newProgram, 200, false,
         std::nullopt},
        {"signed by someone else", TestKey().sign(json(manifestJson(url, newProgram))), newProgram,
         200, false, std::nullopt},
    };
    // Every case gets a fresh folder and program, so a failed case cannot leave files that affect
    // the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString exe = throwAwayProgram(dir.path(), oldProgram);
        served = c.served;
        status = c.status;

        const auto m = SelfUpdate::verifyManifest(c.manifest, key.publicKey(), policy);
        ASSERT_EQ(m.manifest.has_value(), c.expect.has_value()) << qPrintable(m.error);
        if (m.manifest) {
            // The second field marks the install as packaged; that case ends with Packaged and
            // leaves the program unchanged.
            UpdateInstaller installer({exe, c.packaged, 5000});
            QSignalSpy done(&installer, &UpdateInstaller::finished);
            installer.start(*m.manifest);
            // finished may already have fired inside start, and wait would then only time out, so
            // the count is checked first.
            ASSERT_TRUE(done.size() == 1 || done.wait(kPatienceMs));
            ASSERT_EQ(done.size(), 1);
            EXPECT_EQ(done.first().at(0).value<UpdateInstaller::Status>(), *c.expect)
                << qPrintable(done.first().at(1).toString());
        }
        // A refused manifest has nullopt here, which compares unequal to Installed, so the program
        // must keep its old bytes.
        const bool installed = c.expect == UpdateInstaller::Status::Installed;
        EXPECT_EQ(readAll(exe), installed ? newProgram : oldProgram);
        // Hidden entries are listed as well, so any temporary download or backup left next to the
        // program makes this fail.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("orvanta-pro")});
        if (installed) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(exe).constData(), &st), 0);
            // Masking with 07777 also covers setuid, setgid and sticky bits, so the replaced
            // program must have exactly mode 0755.
            EXPECT_EQ(st.st_mode & 07777, 0755u);
        }
    }
}

TEST(SelfUpdateInstall, CancelAndAnUnwritableFolderLeaveNothingBehind)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    // The request is kept unanswered, so the download stays open until it is cancelled.
    standIn.hold("/dl/");
    QTemporaryDir dir;
    const QString exe = throwAwayProgram(dir.path(), "old");
    SelfUpdate::Manifest m;
    m.url = QUrl(standIn.baseAddress() + QStringLiteral("dl/x"));
    m.size = 100;
    // Size and hash are never checked because the download never finishes; any values serve.
    m.sha256 = QByteArray(32, '\0');

    UpdateInstaller installer({exe, false, 5000});
    QSignalSpy done(&installer, &UpdateInstaller::finished);
    installer.start(m);
    EXPECT_TRUE(installer.isRunning());
    waitUntil([&] { return !standIn.requests().isEmpty(); });
    ASSERT_EQ(standIn.requests().size(), 1);
    // finished is expected to fire inside cancel, since the count is checked right away without
    // waiting.
    installer.cancel();
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first().at(0).value<UpdateInstaller::Status>(),
              UpdateInstaller::Status::Cancelled);
    EXPECT_EQ(readAll(exe), "old");
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
        1);

    if (::geteuid() != 0) { // root writes anywhere
        // With only read and execute for the owner, nothing can be created beside the program.
        // start then reports NotWriteable at once, before any request.
        ASSERT_TRUE(
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        UpdateInstaller locked({exe, false, 5000});
        QSignalSpy lockedDone(&locked, &UpdateInstaller::finished);
        locked.start(m);
        ASSERT_EQ(lockedDone.size(), 1);
        EXPECT_EQ(lockedDone.first().at(0).value<UpdateInstaller::Status>(),
                  UpdateInstaller::Status::NotWriteable);
        // Write permission is given back so QTemporaryDir can remove the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }
}

// A manifest is a few hundred bytes; an answer of more than 64 KiB is broken off unread, and the
// user is told why the update did not come.
TEST(SelfUpdateFlow, OversizedManifestIsNotReadAndTheMessageSaysWhy)
{
    const TestKey key;
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    standIn.setRoute("/manifest", [](const RecordedRequest &) {
        StandInAnswer a;
        // One byte over the 64 KiB limit is enough to break the answer off.
        a.body = QByteArray(64 * 1024 + 1, '{');
        return a;
    });
    QTemporaryDir dir;
    const QString exe = throwAwayProgram(dir.path(), "old");
    SelfUpdateFlow::Options o;
    o.manifestUrl = QUrl(standIn.baseAddress() + QStringLiteral("manifest"));
    o.publicKey = key.publicKey();
    o.policy = testPolicy();
    o.installer = {exe, false, 5000};
    WebClient client;
    SelfUpdateFlow flow(client, o);
    QSignalSpy done(&flow, &SelfUpdateFlow::finished);
    flow.start();
    ASSERT_TRUE(done.size() == 1 || done.wait(kPatienceMs));
    EXPECT_FALSE(done.first().at(0).toBool());
    EXPECT_EQ(done.first().at(1).toString(),
              u"Error while downloading " + standIn.baseAddress() +
                  u"manifest: the answer is larger than 64 KiB and was not read");
    EXPECT_EQ(readAll(exe), QByteArray("old"));
}

TEST(SelfUpdateFlow, ManifestThenFileOrTheMessageWithTheAddress)
{
    const TestKey key;
    const TestKey otherKey;
    const QByteArray newProgram = QByteArray("new program\n").repeated(1000);
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    const QString fileUrl = standIn.baseAddress() + QStringLiteral("dl/OrvantaPro");
    // Replaced per case below; the route reads it when the request arrives.
    QByteArray manifest = key.sign(json(manifestJson(fileUrl, newProgram)));
    int manifestStatus = 200;
    standIn.setRoute("/manifest", [&](const RecordedRequest &) {
        StandInAnswer a;
        a.status = manifestStatus;
        a.body = manifest;
        return a;
    });
    // What stands beside the program: a leftover of an interrupted update that can go, one that
    // cannot, or the program's place taken by a folder while the file comes in.
    enum Beside { Nothing, Leftover, StuckLeftover, FolderInItsPlace };
    Beside beside = Nothing;
    QString exe;
    // For FolderInItsPlace the program is swapped for a non-empty folder while the file is being
    // served. The final rename onto it fails, as the expected message shows.
    standIn.setRoute("/dl/", [&](const RecordedRequest &) {
        if (beside == FolderInItsPlace) {
            QFile::remove(exe);
            QDir().mkpath(exe + QStringLiteral("/inside"));
        }
        StandInAnswer a;
        a.body = newProgram;
        return a;
    });
    WebClient client;

    const struct {
        const char *name;
        int manifestStatus;
        bool signedRight;
        bool packaged;
        Beside beside;
        bool installed;
        QString message; // %1: the folder
    } cases[] = {
        {"good", 200, true, false, Nothing, true, {}},
        {"good after an interrupted one", 200, true, false, Leftover, true, {}},
        {"no manifest", 404, true, false, Nothing, false,
         u"Error while downloading " + standIn.baseAddress() + u"manifest"},
        {"manifest of another key", 200, false, false, Nothing, false,
         u"Error while downloading " + standIn.baseAddress() + u"manifest"},
        {"packaged", 200, true, true, Nothing, false, SelfUpdateFlow::packagedMessage()},
        {"leftover that cannot go", 200, true, false, StuckLeftover, false,
         QStringLiteral("Cannot delete %1/.orvanta-pro.update-old (Is a directory)")},
        {"rename refused", 200, true, false, FolderInItsPlace, false,
         QStringLiteral("%1/orvanta-pro rename failed with error: 21 (Is a directory)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        exe = throwAwayProgram(dir.path(), "old");
        beside = c.beside;
        const QString leftover = dir.filePath(QStringLiteral(".orvanta-pro.update-old"));
        if (c.beside == Leftover)
            ASSERT_TRUE(writeFile(leftover, "partial"));
        if (c.beside == StuckLeftover)
            ASSERT_TRUE(QDir().mkpath(leftover + QStringLiteral("/inside")));
        manifestStatus = c.manifestStatus;
        // Only the signing key changes; a manifest from otherKey must be refused with the download
        // error naming the manifest address.
        manifest = (c.signedRight ? key : otherKey).sign(json(manifestJson(fileUrl, newProgram)));
        // Cleared per case, so the packaged case can prove that no request at all was made, not
        // even for the manifest.
        standIn.clearRequests();

        SelfUpdateFlow::Options o;
        o.manifestUrl = QUrl(standIn.baseAddress() + QStringLiteral("manifest"));
        o.publicKey = key.publicKey();
        o.policy = testPolicy();
        o.policy.allowedSchemes = {QStringLiteral("http")};
        o.installer = {exe, c.packaged, 5000};
        SelfUpdateFlow flow(client, o);
        QSignalSpy done(&flow, &SelfUpdateFlow::finished);
        flow.start();
        ASSERT_TRUE(done.size() == 1 || done.wait(kPatienceMs));
        EXPECT_EQ(done.first().at(0).toBool(), c.installed);
        EXPECT_EQ(done.first().at(1).toString(),
                  c.message.contains(u"%1") ? c.message.arg(dir.path()) : c.message);
        // The program's path is now a folder, so reading it back would prove nothing.
        if (c.beside == FolderInItsPlace)
            continue;
        EXPECT_EQ(readAll(exe), c.installed ? newProgram : QByteArray("old"));
        // A plain leftover file from an interrupted update is removed during a successful run.
        if (c.beside == Leftover)
            EXPECT_FALSE(QFileInfo::exists(leftover));
        if (c.packaged)
            EXPECT_TRUE(standIn.requests().isEmpty());
    }
}
