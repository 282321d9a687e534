/*
 * Tests the static helpers that format the program version, make and format installation ids, read
 * a stored id from a settings store and build the user-agent string. Each helper is called
 * directly with fixed inputs. The id maker also accepts a number source, so its formatting can be
 * checked without chance.
 */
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

// A new id is eight upper-case hex digits of a number below 2^28 - 1; the program writes it
// itself once the window is up (see the main window's start tests).
TEST(Installation, NewIdsFromDrawnNumbers)
{
    const QString id = Installation::newInstallationId();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0[0-9A-F]{7}$")).match(id).hasMatch())
        << qPrintable(id);
    // The drawn number is written as eight upper-case hex digits with leading zeros, so 0xABCDEF
    // gives 00ABCDEF.
    EXPECT_EQ(Installation::newInstallationId([] { return 0xABCDEFu; }), u"00ABCDEF");
    EXPECT_EQ(Installation::newInstallationId([] { return 268435454u; }), u"0FFFFFFE");
    // A drawn value of exactly 2^28 - 1 must come out as all zeros, not as 0FFFFFFF.
    EXPECT_EQ(Installation::newInstallationId([] { return 268435455u; }), u"00000000");
}

TEST(Installation, StoredIdAndTheXPlaceholder)
{
    QTemporaryDir tmp;
    SettingsStore store(tmp.filePath(QStringLiteral("s.conf")));
    EXPECT_TRUE(Installation::storedInstallationId(store).isEmpty());
    store.WriteString(QStringLiteral("GUID"), QStringLiteral("X")); // treated as missing
    EXPECT_TRUE(Installation::storedInstallationId(store).isEmpty());
    store.WriteString(QStringLiteral("GUID"), QStringLiteral("0A1B2C3D"));
    EXPECT_EQ(Installation::storedInstallationId(store), u"0A1B2C3D");
}

TEST(Installation, UserAgent)
{
    // From the version 2021.07 only "2021." goes before the bracketed language; the id follows the
    // semicolon.
    EXPECT_EQ(Installation::buildUserAgent(QStringLiteral("2021.07"), QStringLiteral("ENU"),
                                           QStringLiteral("0ABC1234")),
              u"OrvantaPro2021.[ENU];0ABC1234");
    // With an empty version both the version part and its dot are left out.
    EXPECT_EQ(Installation::buildUserAgent(QString(), QStringLiteral("DEU"), QStringLiteral("01")),
              u"OrvantaPro[DEU];01");
}
