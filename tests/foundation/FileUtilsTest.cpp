/*
 * Checks the private temporary folder and the files made in it, the expansion of %EXEDIR%, the
 * mapping from locale to language abbreviation, whole-file atomic writes, directory probes, and
 * SecretPages, whose pages last only while the object that wrote them exists. GetTempDir,
 * WriteTempFile and SecretPages all use the one temp folder. The SecretPages test therefore counts
 * on RemoveAbandoned treating only its planted page there as abandoned.
 */
#include "foundation/FileUtils.h"

#include "foundation/SecretPages.h"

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
    // Only the permission bits are compared. 0700 means the owner alone may list, read or enter
    // the folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const QString a = FileUtils::GetTempFile(), b = FileUtils::GetTempFile(QStringLiteral(".xml"));
    // Two calls in a row give distinct names, even though the first file already exists when the
    // second is named.
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(u'~'));
    EXPECT_TRUE(b.endsWith(u".xml"));
    EXPECT_TRUE(a.startsWith(dir));
    // A size of 0 shows that GetTempFile creates the file rather than only naming it, so the name
    // is taken before it is returned.
    EXPECT_EQ(QFileInfo(a).size(), 0);
    QFile::remove(a);
    QFile::remove(b);
}

TEST(FileUtils, ExpandExeDirAnyCase)
{
    // Both spellings are replaced, each occurrence, and the folder is inserted as given, trailing
    // slash included.
    EXPECT_EQ(FileUtils::ExpandExeDir(QStringLiteral("%EXEDIR%pic.png;%exedir%x"),
                                      QStringLiteral("/opt/ov/")),
              u"/opt/ov/pic.png;/opt/ov/x");
}

TEST(FileUtils, LanguageAbbreviations)
{
    // The "C" locale has no language of its own and maps to IVL. Each failing case prints its
    // locale name.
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
    // The second content is shorter than the first. Reading back exactly "second" shows the file
    // is replaced whole, because an overwrite in place would leave the rest of the first text
    // after it.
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
    // A local folder that exists answers true within the given limit of 2000, and a missing one
    // answers false. Both come back as a filled optional.
    EXPECT_EQ(FileUtils::isDirWithin(tmp.path(), 2000), std::optional<bool>(true));
    EXPECT_EQ(FileUtils::isDirWithin(tmp.filePath(QStringLiteral("missing")), 2000),
              std::optional<bool>(false));
}

TEST(FileUtils, IsDirectoryWriteableLeavesAnExistingProbeAlone)
{
    QTemporaryDir tmp;
    // The probe file chk.tmp is created and removed again, so nothing is left behind after a true
    // answer.
    EXPECT_TRUE(FileUtils::IsDirectoryWriteable(tmp.path()));
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("chk.tmp"))));
    QFile probe(tmp.filePath(QStringLiteral("chk.tmp")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    probe.write("mine");
    probe.close();
    // With a chk.tmp already present the call answers false, even for a path with a trailing
    // slash, and the file keeps its four bytes.
    EXPECT_FALSE(FileUtils::IsDirectoryWriteable(tmp.path() + u'/'));
    EXPECT_EQ(probe.size(), 4);
    EXPECT_FALSE(FileUtils::IsDirectoryWriteable(tmp.filePath(QStringLiteral("missing"))));
}

// Pages that hold a secret stay only while a running program keeps them: a start removes those
// a crash left behind, whatever their age, and leaves those of a copy still running.
TEST(SecretPages, KeptUntilRemovedAndLeftoversGoAtAStart)
{
    const QString dir = FileUtils::GetTempDir();
    QString leftover;
    {
        SecretPages running;
        // The page lands in the private temp folder with the requested suffix, holds the content
        // as given and grants no read right to group or others.
        const QString page = running.write("<form>pw</form>", QStringLiteral(".html"));
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.startsWith(dir));
        EXPECT_TRUE(page.endsWith(u".html"));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "<form>pw</form>");
        EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

        // What a crashed copy leaves: a page nobody keeps, however new.
        leftover = dir + QStringLiteral("~held-crashed.html");
        QFile crashed(leftover);
        ASSERT_TRUE(crashed.open(QIODevice::WriteOnly));
        crashed.write("<form>pw</form>");
        crashed.close();
        // Other hand-over files are the day-old clean-up's business.
        const QString handOver = FileUtils::WriteTempFile("list", QStringLiteral(".xml"));

        // Exactly one file counts as abandoned: the planted page that no SecretPages object keeps.
        // The page held by running and the hand-over file from WriteTempFile both stay.
        EXPECT_EQ(SecretPages::RemoveAbandoned(), 1);
        EXPECT_FALSE(QFile::exists(leftover));
        EXPECT_TRUE(QFile::exists(page));
        EXPECT_TRUE(QFile::exists(handOver));
        QFile::remove(handOver);

        const QString second = running.write("x", QStringLiteral(".html"));
        EXPECT_NE(second, page);
        // remove deletes only the named page, and the first page stays kept.
        running.remove(second);
        EXPECT_FALSE(QFile::exists(second));
        EXPECT_TRUE(QFile::exists(page));
        // leftover now names the kept page, so the check after the block tests whether the
        // destructor of running removed it.
        leftover = page;
    }
    EXPECT_FALSE(QFile::exists(leftover)); // went with the program that kept it
}
