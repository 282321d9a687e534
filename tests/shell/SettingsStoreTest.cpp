#include "shell/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(SettingsStore, EveryKindRoundTripsThroughTheFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("Kavro/Orvanta.conf"));
    const QByteArray stream("\x00\x01\xff\n\t binary", 12);
    {
        SettingsStore s(path);
        s.WriteString(QStringLiteral("Text"), QStringLiteral("a\tb\nc\\d \u00fc"));
        s.WriteInteger(QStringLiteral("Count"), -42);
        s.WriteBool(QStringLiteral("Flag"), true);
        s.WriteDate(QStringLiteral("LastUpdateChecked"), 44390.5);
        s.WriteBinaryData(QStringLiteral("PartsListStream1"), stream);
    }
    SettingsStore s(path);
    EXPECT_FALSE(s.wasDamaged());
    EXPECT_EQ(s.ReadString(QStringLiteral("text"), {}), QStringLiteral("a\tb\nc\\d \u00fc"));
    EXPECT_EQ(s.ReadInteger(QStringLiteral("COUNT"), 0), -42);
    EXPECT_TRUE(s.ReadBool(QStringLiteral("flag"), false));
    EXPECT_EQ(s.ReadDate(QStringLiteral("lastupdatechecked"), 0), 44390.5);
    QByteArray out;
    EXPECT_TRUE(s.ReadBinaryData(QStringLiteral("partsliststream1"), out));
    EXPECT_EQ(out, stream);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(SettingsStore, ReadersFallBackToTheirDefaults)
{
    QTemporaryDir tmp;
    SettingsStore s(tmp.filePath(QStringLiteral("s.conf")));
    EXPECT_EQ(s.ReadString(QStringLiteral("GUID"), QStringLiteral("X")), u"X");
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Missing"), 6), 6);
    s.WriteString(QStringLiteral("NotANumber"), QStringLiteral("abc"));
    EXPECT_EQ(s.ReadInteger(QStringLiteral("NotANumber"), 7), 7);
    EXPECT_TRUE(s.ReadBool(QStringLiteral("NotANumber"), true));
    s.WriteString(QStringLiteral("Two"), QStringLiteral("2"));
    EXPECT_TRUE(s.ReadBool(QStringLiteral("Two"), false)); // any non-zero number is true
    QByteArray out("keep");
    EXPECT_FALSE(s.ReadBinaryData(QStringLiteral("Missing"), out));
    EXPECT_EQ(out, QByteArray("keep"));
}

TEST(SettingsStore, NamesMatchWithoutCaseAndTextKeepsItsKind)
{
    QTemporaryDir tmp;
    SettingsStore s(tmp.filePath(QStringLiteral("s.conf")));
    s.WriteString(QStringLiteral("EPlanUserName"), QStringLiteral("x"));
    s.WriteString(QStringLiteral("EPlanUsername"), QStringLiteral("y"));
    EXPECT_EQ(s.valueNames().size(), 1);
    EXPECT_EQ(s.ReadString(QStringLiteral("eplanusername"), {}), u"y");
    // An integer written over an existing text value stays text.
    s.WriteString(QStringLiteral("Browser"), QStringLiteral("1"));
    s.WriteInteger(QStringLiteral("Browser"), 4);
    EXPECT_EQ(s.ReadString(QStringLiteral("Browser"), {}), u"4");
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Browser"), 0), 4);
}

TEST(SettingsStore, BatchWritesOnceAndDamagedFileIsKeptAside)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    {
        SettingsStore s(path);
        SettingsStore::Batch batch(s);
        s.WriteInteger(QStringLiteral("A"), 1);
        EXPECT_FALSE(QFile::exists(path)); // nothing is written until the batch closes
    }
    EXPECT_TRUE(QFile::exists(path));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A\tint\tnot-a-number\n");
    f.close();
    SettingsStore s(path);
    EXPECT_TRUE(s.wasDamaged());
    EXPECT_EQ(s.ReadInteger(QStringLiteral("A"), 9), 9);
    EXPECT_EQ(fileBytes(path + QStringLiteral(".damaged")), QByteArray("A\tint\tnot-a-number\n"));
}

TEST(SettingsStore, InterruptedWriteNeverLeavesADamagedFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    const QByteArray a(2 * 1024 * 1024, 'a'), b(2 * 1024 * 1024, 'b');
    {
        SettingsStore s(path);
        s.WriteBinaryData(QStringLiteral("PartsListStream1"), a);
    }
    // A writer killed at some moment during its writes: the store must read as one whole version.
    for (int delayMs : {5, 20, 60}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore s(path);
            for (int i = 0;; ++i)
                s.WriteBinaryData(QStringLiteral("PartsListStream1"), (i % 2) ? a : b);
        }
        ::usleep(useconds_t(delayMs * 1000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        SettingsStore s(path);
        EXPECT_FALSE(s.wasDamaged());
        QByteArray out;
        ASSERT_TRUE(s.ReadBinaryData(QStringLiteral("PartsListStream1"), out));
        EXPECT_TRUE(out == a || out == b);
    }
}
