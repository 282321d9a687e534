// KeychainCredentialStore against a stand-in of the desktop's wallet service (the KDE wallet's
// D-Bus interface, which QtKeychain speaks without further libraries) on a private session bus.
// The program runs twice: as the test, and with "--fake-wallet" as the wallet service.
#include "foundation/CredentialStore.h"
#include "support/PrivateFolders.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Answers the wallet calls on the bus from an in-memory map. Handle, wallet-name and application
// arguments are ignored everywhere except in isOpen.
class FakeWallet : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWallet")
public:
    // Each key joins a folder and an entry key with one slash: folder "A" and key "b" give "A/b".
    QHash<QString, QString> entries; // folder + "/" + key

public Q_SLOTS:
    Q_SCRIPTABLE bool isEnabled() { return true; }
    Q_SCRIPTABLE QString networkWallet() { return QStringLiteral("kdewallet"); }
    Q_SCRIPTABLE QString localWallet() { return QStringLiteral("kdewallet"); }
    Q_SCRIPTABLE int open(const QString &, qlonglong, const QString &) { return 7; }
    Q_SCRIPTABLE bool isOpen(int handle) { return handle == 7; }
    // A folder exists when some entry's key starts with the folder name plus a slash, or when
    // createFolder named it. The slash keeps folder "A" from matching an entry of folder "AB".
    Q_SCRIPTABLE bool hasFolder(int, const QString &folder, const QString &)
    {
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            if (it.key().startsWith(folder + u'/'))
                return true;
        return m_folders.contains(folder);
    }
    Q_SCRIPTABLE bool createFolder(int, const QString &folder, const QString &)
    {
        m_folders.insert(folder);
        return true;
    }
    Q_SCRIPTABLE bool hasEntry(int, const QString &folder, const QString &key, const QString &)
    {
        return entries.contains(folder + u'/' + key);
    }
    // Any stored entry reports type 1, and an absent one reports 0.
    Q_SCRIPTABLE int entryType(int, const QString &folder, const QString &key, const QString &)
    {
        return entries.contains(folder + u'/' + key) ? 1 : 0; // 1: password
    }
    Q_SCRIPTABLE QString readPassword(int, const QString &folder, const QString &key,
                                      const QString &)
    {
        return entries.value(folder + u'/' + key);
    }
    // A second write to the same folder and key replaces the value. The result is always 0.
    Q_SCRIPTABLE int writePassword(int, const QString &folder, const QString &key,
                                   const QString &value, const QString &)
    {
        entries.insert(folder + u'/' + key, value);
        return 0;
    }
    // Returns 0 when an entry was removed and -1 when there was none to remove.
    Q_SCRIPTABLE int removeEntry(int, const QString &folder, const QString &key, const QString &)
    {
        return entries.remove(folder + u'/' + key) > 0 ? 0 : -1;
    }
    // For the test: every stored entry as "folder/key=value".
    Q_SCRIPTABLE QStringList dump()
    {
        QStringList out;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            out << it.key() + u'=' + it.value();
        return out;
    }

private:
    // Holds only the names given to createFolder. Removing entries never takes a folder out of it.
    QSet<QString> m_folders;
};

// Asks the wallet process over the session bus on each call. A failed reply becomes the single
// line "no answer", which then shows in the failure message.
QStringList walletDump()
{
    QDBusInterface wallet(QStringLiteral("org.kde.kwalletd5"), QStringLiteral("/modules/kwalletd5"),
                          QStringLiteral("org.kde.KWallet"));
    const QDBusReply<QStringList> reply = wallet.call(QStringLiteral("dump"));
    return reply.isValid() ? reply.value() : QStringList{QStringLiteral("no answer")};
}
} // namespace

// Covers the full cycle: absent, written, visible in the wallet's own map as "folder/OLSPW=value",
// read back with the non-ASCII character intact, removed, and absent again.
TEST(KeychainCredentialStore, SecretsLandInTheWalletService)
{
    KeychainCredentialStore store(QStringLiteral("Orvanta Pro"));
    EXPECT_EQ(store.read(QStringLiteral("OLSPW")).status, CredentialStore::Status::NotFound);
    ASSERT_EQ(store.write(QStringLiteral("OLSPW"), QStringLiteral("s3cret \u00fc")),
              CredentialStore::Status::Ok);
    EXPECT_TRUE(walletDump().join(u'\n').contains(QStringLiteral("OLSPW=s3cret \u00fc")))
        << qPrintable(walletDump().join(u'\n'));
    const auto r = store.read(QStringLiteral("OLSPW"));
    EXPECT_EQ(r.status, CredentialStore::Status::Ok);
    EXPECT_EQ(r.secret, u"s3cret \u00fc");
    EXPECT_EQ(store.remove(QStringLiteral("OLSPW")), CredentialStore::Status::Ok);
    EXPECT_EQ(store.read(QStringLiteral("OLSPW")).status, CredentialStore::Status::NotFound);
}

int main(int argc, char **argv)
{
    // The wallet half runs in the folders and on the bus of the test half that started it.
    if (argc > 1 && qstrcmp(argv[1], "--fake-wallet") == 0) {
        QCoreApplication app(argc, argv);
        FakeWallet wallet;
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object is exported before the service name is claimed, so the name only appears once
        // calls can be answered. If either step fails, the process exits with 2.
        if (!bus.registerObject(QStringLiteral("/modules/kwalletd5"), &wallet,
                                QDBusConnection::ExportScriptableSlots) ||
            !bus.registerService(QStringLiteral("org.kde.kwalletd5")))
            return 2;
        return app.exec();
    }
    const PrivateFolders folders;
    // A private session bus, so that no test ever touches the user's own wallet.
    QProcess daemon;
    // "--print-address" makes the daemon write its bus address as its first line of output, which
    // is read below. "--nofork" keeps the daemon a child process, so kill() ends it.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address")});
    // Generous bounds: a busy machine starts programs slowly, and each wait ends as soon as its
    // condition holds.
    if (!daemon.waitForStarted(30'000) || !daemon.waitForReadyRead(30'000)) {
        std::puts("dbus-daemon not available");
        return 1;
    }
    const QByteArray address = daemon.readLine().trimmed();
    // These variables are set before the application object exists and before any session-bus
    // connection is made. That way this process, and the wallet child that inherits the
    // environment, both join the private bus. The desktop variables make the session look like KDE
    // 5.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("KDE_SESSION_VERSION", "5");
    QCoreApplication app(argc, argv);
    QProcess wallet;
    // Starts this same program in wallet mode.
    wallet.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fake-wallet")});
    wallet.waitForStarted(30'000);
    const QDeadlineTimer deadline(30'000);
    // Polls every 20 ms until the name is registered, the child exits, or 30 s pass. The tests run
    // in every case, and an absent service shows up as test failures.
    while (!QDBusConnection::sessionBus().interface()->isServiceRegistered(
               QStringLiteral("org.kde.kwalletd5")) &&
           wallet.state() == QProcess::Running && !deadline.hasExpired())
        QThread::msleep(20);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Both children are stopped after the tests, and the test result becomes the exit code.
    wallet.kill();
    wallet.waitForFinished();
    daemon.kill();
    daemon.waitForFinished();
    return result;
}

#include "KeychainFakeTest.moc"
