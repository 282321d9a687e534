#include "shell/Installation.h"

#include "shell/SettingsStore.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Installation, VersionHasTwoDigitMinor)
{
    EXPECT_EQ(Installation::formatVersion(2021, 7), u"2021.07");
    EXPECT_EQ(Installation::formatVersion(2021, 12), u"2021.12");
    EXPECT_EQ(Installation::programVersion(), u"2021.07");
}

TEST(Installation, IdIsMadeOnceAndWrittenAtOnce)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    QString id;
    {
        SettingsStore store(path);
        id = Installation::installationId(store);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^0[0-9A-F]{7}$")).match(id).hasMatch())
            << qPrintable(id);
    }
    SettingsStore store(path); // written at once, not at close
    EXPECT_EQ(store.ReadString(QStringLiteral("GUID"), {}), id);
    EXPECT_EQ(Installation::installationId(store), id);
}

TEST(Installation, IdFromDrawnNumbersAndTheXPlaceholder)
{
    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    store.WriteString(QStringLiteral("GUID"), QStringLiteral("X")); // treated as missing
    EXPECT_EQ(Installation::installationId(store, [] { return 0xABCDEFu; }), u"00ABCDEF");
    store.WriteString(QStringLiteral("GUID"), QStringLiteral("X"));
    EXPECT_EQ(Installation::installationId(store, [] { return 268435454u; }), u"0FFFFFFE");
    store.WriteString(QStringLiteral("GUID"), QStringLiteral("X"));
    EXPECT_EQ(Installation::installationId(store, [] { return 268435455u; }), u"00000000");
}

TEST(Installation, UserAgent)
{
    EXPECT_EQ(Installation::buildUserAgent(QStringLiteral("2021.07"), QStringLiteral("ENU"),
                                           QStringLiteral("0ABC1234")),
              u"OrvantaPro2021.[ENU];0ABC1234");
    EXPECT_EQ(Installation::buildUserAgent(QString(), QStringLiteral("DEU"), QStringLiteral("01")),
              u"OrvantaPro[DEU];01");
}
