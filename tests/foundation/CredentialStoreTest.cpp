#include "foundation/CredentialStore.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

// Without a session bus (a server, a bare CI machine) the secret service cannot answer: the store
// must say so at once instead of hanging or pretending success.
TEST(KeychainCredentialStore, NoSessionBusIsAnAnswerNotAHang)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvanta-test-bus");
    KeychainCredentialStore store(QStringLiteral("orvanta-pro-test"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_NE(store.write(QStringLiteral("OLSPW"), QStringLiteral("secret")),
              CredentialStore::Status::Ok);
    EXPECT_NE(store.read(QStringLiteral("OLSPW")).status, CredentialStore::Status::Ok);
    EXPECT_LT(clock.elapsed(), 30'000);
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

TEST(MemoryCredentialStore, PlaysAPresentAndAMissingService)
{
    MemoryCredentialStore store;
    EXPECT_EQ(store.read(QStringLiteral("a")).status, CredentialStore::Status::NotFound);
    EXPECT_EQ(store.write(QStringLiteral("a"), QStringLiteral("1")), CredentialStore::Status::Ok);
    EXPECT_EQ(store.read(QStringLiteral("a")).secret, u"1");
    EXPECT_EQ(store.remove(QStringLiteral("a")), CredentialStore::Status::Ok);
    EXPECT_EQ(store.remove(QStringLiteral("a")), CredentialStore::Status::NotFound);
    store.setAvailable(false);
    EXPECT_EQ(store.write(QStringLiteral("a"), QStringLiteral("1")),
              CredentialStore::Status::Unavailable);
}
