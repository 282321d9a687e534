/*
 * Exercises SettingsStore, a file of typed name, kind and value lines whose names match without
 * regard to case. The tests cover round trips of each kind, fallback defaults, Batch holding
 * writes back until it closes, loading damaged files while keeping a private copy of the original,
 * refusing to save over a file that could not be read, merging two stores that save the same file
 * in turn, waiting on another writer's lock file, and a writer killed mid-save. A write outside a
 * Batch saves at once, which the lock and kill tests rely on.
 */
#include "shell/SettingsStore.h"

#include "foundation/FileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <csignal>
#include <future>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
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
    // The subdirectory does not exist yet, so the first save has to create it.
    const QString path = tmp.filePath(QStringLiteral("Kavro/Orvanta.conf"));
    // The length is given because the literal starts with a NUL byte: the escapes, newline, tab
    // and space make six bytes and "binary" six more, 12 in all.
    const QByteArray stream("\x00\x01\xff\n\t binary", 12);
    {
        SettingsStore s(path);
        // Tab, newline and backslash are the characters the line format uses, so this value only
        // survives if the store escapes them; the last character checks non-ASCII text.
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
    // The saved file must stay unreadable to group and others.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST(SettingsStore, ReadersFallBackToTheirDefaults)
{
    QTemporaryDir tmp;
    SettingsStore s(tmp.filePath(QStringLiteral("s.conf")));
    EXPECT_EQ(s.ReadString(QStringLiteral("GUID"), QStringLiteral("X")), u"X");
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Missing"), 6), 6);
    s.WriteString(QStringLiteral("NotANumber"), QStringLiteral("abc"));
    // Text that is no number gives the integer default, and ReadBool on it also keeps its default
    // of true.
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
    // The second spelling replaces the first rather than adding a name.
    s.WriteString(QStringLiteral("EPlanUserName"), QStringLiteral("x"));
    s.WriteString(QStringLiteral("EPlanUsername"), QStringLiteral("y"));
    EXPECT_EQ(s.valueNames().size(), 1);
    EXPECT_EQ(s.ReadString(QStringLiteral("eplanusername"), {}), u"y");
    // An integer written over an existing text value stays text.
    s.WriteString(QStringLiteral("Browser"), QStringLiteral("1"));
    // Writing an integer over text stores "4" as text, which still reads back as the integer 4.
    s.WriteInteger(QStringLiteral("Browser"), 4);
    EXPECT_EQ(s.ReadString(QStringLiteral("Browser"), {}), u"4");
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Browser"), 0), 4);
}

TEST(SettingsStore, BatchWritesOnce)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    SettingsStore s(path);
    {
        SettingsStore::Batch batch(s);
        s.WriteInteger(QStringLiteral("A"), 1);
        EXPECT_FALSE(QFile::exists(path)); // nothing is written until the batch closes
    }
    EXPECT_TRUE(QFile::exists(path));
}

TEST(SettingsStore, BadLinesCostOnlyTheirOwnValues)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    // Six lines are bad: the non-number ColW20, the line without tabs, the short date, the binary
    // value !!, the unknown kind colour and the unknown escape. The comment line, the CRLF ending
    // and the missing final line break are all accepted.
    const QByteArray damaged = "# header\n"
                               "Browser\tint\t3\r\n"
                               "ColW20\tint\tx\n" // not a number
                               "1ColW20\tint\t40\n"
                               "garbage without tabs\n"
                               "LastUpdateChecked\tdate\tAAAA\n" // a date of 3 bytes
                               "PartsListStream1\tbinary\t!!\n"
                               "Odd\tcolour\tred\n"
                               "Text\ttext\tbad \\q escape\n"
                               "LastPartNo\ttext\t5230147"; // no final line break
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    const SettingsStore s(path);
    EXPECT_TRUE(s.wasDamaged());
    EXPECT_EQ(s.damagedLineCount(), 6);
    EXPECT_TRUE(s.damagedNames().contains(QStringLiteral("ColW20")));
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Browser"), 0), 3);
    EXPECT_EQ(s.ReadInteger(QStringLiteral("1ColW20"), 0), 40);
    EXPECT_EQ(s.ReadString(QStringLiteral("LastPartNo"), {}), u"5230147");
    // ColW20 was bad, so the default 17 comes back, while 1ColW20 on the next line loaded as 40.
    EXPECT_EQ(s.ReadInteger(QStringLiteral("ColW20"), 17), 17);
    EXPECT_EQ(s.ReadDate(QStringLiteral("LastUpdateChecked"), 1.5), 1.5);
    // The kept copy holds the damaged bytes exactly as they were on disk.
    EXPECT_EQ(fileBytes(s.keptCopyPath()), damaged);

    // A second damaged start keeps a copy of its own; the first one stays as it was.
    const SettingsStore again(path);
    ASSERT_FALSE(again.keptCopyPath().isEmpty());
    EXPECT_NE(again.keptCopyPath(), s.keptCopyPath());
    EXPECT_EQ(fileBytes(s.keptCopyPath()), damaged);
    EXPECT_EQ(QFileInfo(again.keptCopyPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              0);
}

TEST(SettingsStore, AnUnreadableFileStartsFromDefaultsAndIsNeverWrittenOver)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    {
        SettingsStore s(path);
        s.WriteInteger(QStringLiteral("Browser"), 2);
    }
    // Beyond any size a settings file reaches (sparse, so the test stays cheap).
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // 65 MiB, that is 68157440 bytes, set by resize without writing any data.
    ASSERT_TRUE(f.resize(qint64(65) * 1024 * 1024));
    f.close();
    SettingsStore s(path);
    EXPECT_TRUE(s.wasDamaged());
    EXPECT_TRUE(s.unreadable());
    EXPECT_TRUE(s.readError().contains(u"larger")) << qPrintable(s.readError());
    EXPECT_EQ(s.ReadInteger(QStringLiteral("Browser"), 0), 0);
    s.WriteInteger(QStringLiteral("ZoomFactor"), 9);
    EXPECT_TRUE(s.hasUnsavedChanges());
    // The save fails and the oversized file keeps its size, while the change stays pending.
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(s.saveError().contains(u"not written over")) << qPrintable(s.saveError());
    EXPECT_EQ(QFileInfo(path).size(), qint64(65) * 1024 * 1024);
}

TEST(SettingsStore, TwoCopiesSavingInTurnKeepBothChanges)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    {
        SettingsStore s(path);
        SettingsStore::Batch batch(s);
        s.WriteInteger(QStringLiteral("Browser"), 1);
        s.WriteString(QStringLiteral("LastID1"), QStringLiteral("old"));
        s.WriteString(QStringLiteral("HistPARTNO_9"), QStringLiteral("123"));
    }
    // Both stores load the same file before either saves, so each holds only the values written
    // above.
    SettingsStore first(path), second(path);
    {
        SettingsStore::Batch batch(first);
        first.WriteInteger(QStringLiteral("ZoomFactor"), 14);
        first.DeleteValue(QStringLiteral("HistPARTNO_9"));
    }
    {
        SettingsStore::Batch batch(second);
        // A save merges with what is on disk: first's ZoomFactor and its deletion survive second's
        // save, and browser in lower case replaces Browser.
        second.WriteInteger(QStringLiteral("browser"), 4); // same value, other case
        second.WriteString(QStringLiteral("LastID2"), QStringLiteral("new"));
    }
    const SettingsStore after(path);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("ZoomFactor"), 0), 14);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Browser"), 0), 4);
    EXPECT_EQ(after.ReadString(QStringLiteral("LastID1"), {}), u"old");
    EXPECT_EQ(after.ReadString(QStringLiteral("LastID2"), {}), u"new");
    EXPECT_FALSE(after.ValueExists(QStringLiteral("HistPARTNO_9")));
    // The saving copy sees what the other one saved.
    EXPECT_EQ(second.ReadInteger(QStringLiteral("ZoomFactor"), 0), 14);
}

TEST(SettingsStore, SaveWaitsForTheOtherCopysLock)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("s.conf"));
    SettingsStore s(path);
    std::promise<void> locked, release;
    // The other copy: holds the lock while it writes a value of its own.
    std::thread other([&] {
        QLockFile lock(path + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.tryLock(0));
        locked.set_value();
        release.get_future().wait();
        FileUtils::writeFileAtomically(path, "Other\tint\t7\n");
    });
    // Waiting here makes sure the lock is held before the saver starts, so the saver's write has
    // to wait for it.
    locked.get_future().wait();
    std::thread saver([&] { s.WriteInteger(QStringLiteral("A"), 1); });
    release.set_value();
    other.join();
    saver.join();
    const SettingsStore after(path);
    // Both values are present only if the saver read the file after the lock was freed and merged
    // Other into its own save.
    EXPECT_EQ(after.ReadInteger(QStringLiteral("A"), 0), 1);
    EXPECT_EQ(after.ReadInteger(QStringLiteral("Other"), 0), 7);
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
        // The child loops forever, switching between b and a, and ends only through SIGKILL;
        // waitpid reaps it before the parent reads.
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
        // Whatever moment the kill hit, the file must hold one whole payload, old or new.
        EXPECT_TRUE(out == a || out == b);
    }
}
