#include "foundation/FileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(FileUtils, PrivateTempFolderAndFiles)
{
    const QString dir = FileUtils::GetTempDir();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(dir.endsWith(u'/'));
    EXPECT_NE(dir, u"/");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const QString a = FileUtils::GetTempFile(), b = FileUtils::GetTempFile(QStringLiteral(".xml"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(u'~'));
    EXPECT_TRUE(b.endsWith(u".xml"));
    EXPECT_TRUE(a.startsWith(dir));
    EXPECT_EQ(QFileInfo(a).size(), 0);
    QFile::remove(a);
    QFile::remove(b);
}

TEST(FileUtils, ExpandExeDirAnyCase)
{
    EXPECT_EQ(FileUtils::ExpandExeDir(QStringLiteral("%EXEDIR%pic.png;%exedir%x"),
                                      QStringLiteral("/opt/ov/")),
              u"/opt/ov/pic.png;/opt/ov/x");
}

TEST(FileUtils, LanguageAbbreviations)
{
    const std::pair<const char *, const char *> cases[] = {
        {"en_US", "ENU"}, {"en_GB", "ENG"}, {"de_DE", "DEU"}, {"de_CH", "DES"},
        {"fr_FR", "FRA"}, {"ms_BN", "MSB"}, {"zh_CN", "CHS"}, {"C", "IVL"},
    };
    for (const auto &[name, abbrev] : cases)
        EXPECT_EQ(FileUtils::WindowsLanguageAbbreviation(QLocale(QString::fromLatin1(name))),
                  QString::fromLatin1(abbrev))
            << name;
}

TEST(FileUtils, AtomicWriteReplacesWholeFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("f.bin"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "first version, long"));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "second"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("second"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // A folder that does not exist fails and leaves nothing behind.
    EXPECT_FALSE(FileUtils::writeFileAtomically(tmp.filePath(QStringLiteral("no/such/f")), "x"));
}

TEST(FileUtils, IsDirWithinAnswersForLocalPaths)
{
    QTemporaryDir tmp;
    EXPECT_EQ(FileUtils::isDirWithin(tmp.path(), 2000), std::optional<bool>(true));
    EXPECT_EQ(FileUtils::isDirWithin(tmp.filePath(QStringLiteral("missing")), 2000),
              std::optional<bool>(false));
}

TEST(FileUtils, IsDirectoryWriteableLeavesAnExistingProbeAlone)
{
    QTemporaryDir tmp;
    EXPECT_TRUE(FileUtils::IsDirectoryWriteable(tmp.path()));
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("chk.tmp"))));
    QFile probe(tmp.filePath(QStringLiteral("chk.tmp")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.write("mine");
    probe.close();
    EXPECT_FALSE(FileUtils::IsDirectoryWriteable(tmp.path() + u'/'));
    EXPECT_EQ(probe.size(), 4);
    EXPECT_FALSE(FileUtils::IsDirectoryWriteable(tmp.filePath(QStringLiteral("missing"))));
}
