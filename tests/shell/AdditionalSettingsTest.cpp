/*
 * Checks how AdditionalSettings::read finds the settings file beside the program or in the machine
 * folder, and which QuickStart buttons it keeps. It also checks where FolderLocation points, and
 * when commands are refused because another user could change the file, its folder, a picture or
 * any link on the way. The folder probe is passed in as a function returning an optional bool, so
 * tests can fake an answer or no answer at all. The last test covers QuickStartCommand, which
 * turns a command line into a program, a web address or a file to open and fills in values without
 * letting them spill into other arguments.
 */
#include "shell/AdditionalSettings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Narrows each file to owner read and write, so written files pass the ownership checks unless a
// test loosens them. The ASSERT ends only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void writePicture(const QString &path)
{
    // A real bitmap, so the picture check sees an image that loads.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "BMP"));
}

std::optional<bool> realDir(const QString &path)
{
    // The real probe answers whether the folder exists and never gives std::nullopt.
    return QDir(path).exists();
}
} // namespace

TEST(AdditionalSettings, ButtonsNeedCommandAndReadablePicture)
{
    QTemporaryDir exe, machine;
    const QString dir = exe.path() + u'/';
    writeFile(dir + QStringLiteral("AdditionalSettings.txt"),
              "[Settings]\r\n"
              "QuickStart1=http://intranet/p?%partno%\r\n"
              "QuickStart2=/usr/bin/xdg-open %edit1%\r\n"
              "CloseOnStart2=0\r\n"
              "QuickStart3=broken picture\r\n"
              "QuickStart5=no picture\r\n"
              "QuickStart21=never read\r\n");
    // Only 1 and 2 get both a command and a loadable picture. 3's picture starts with BM but does
    // not load, 5 has none, 6 has no command, and 21 yields no button despite having both.
    for (int n : {1, 2, 6, 21})
        writePicture(dir + QStringLiteral("QuickStart%1.bmp").arg(n));
    writeFile(dir + QStringLiteral("QuickStart3.bmp"), "BM not a bitmap");
    const AdditionalSettings s = AdditionalSettings::read(exe.path(), machine.path(), realDir);
    EXPECT_EQ(s.file, dir + QStringLiteral("AdditionalSettings.txt"));
    ASSERT_EQ(s.buttons.size(), 2u);
    EXPECT_EQ(s.buttons[0].number, 1);
    // closeOnStart is true unless a CloseOnStartN line says 0, as for button 2.
    EXPECT_TRUE(s.buttons[0].closeOnStart);
    EXPECT_EQ(s.buttons[1].command, u"/usr/bin/xdg-open %edit1%");
    EXPECT_FALSE(s.buttons[1].closeOnStart);
    // Without a FolderLocation line, the program folder with a trailing slash is used and no
    // description is set.
    EXPECT_EQ(s.FolderLocation, dir);
    EXPECT_EQ(s.AdditionalSettingsDescription, QString());
}

TEST(AdditionalSettings, FolderLocationAndItsDescriptions)
{
    QTemporaryDir exe, machine, data;
    struct Case {
        QByteArray folderLine;
        std::optional<bool> probe; // what the folder check answers
        QString folder, description;
    };
    const QString exeDir = exe.path() + u'/';
    // An existing folder is used with a slash appended, and Description is returned with a leading
    // space. A missing folder or an unanswered probe falls back to the program folder with
    // DescriptionLocalUsage. An empty value gives the program folder and no description.
    const Case cases[] = {
        {"FolderLocation=" + data.path().toUtf8(), true, data.path() + u'/',
         QStringLiteral(" Shared data")},
        {"FolderLocation=/no/such/folder", false, exeDir, QStringLiteral(" Local copy")},
        // An offline network folder does not answer in time: the program folder serves this run.
        {"FolderLocation=/net/offline", std::nullopt, exeDir, QStringLiteral(" Local copy")},
        {"FolderLocation=", true, exeDir, QString()},
    };
    for (const Case &c : cases) {
        // Rewritten each round, so only folderLine differs between rows.
        writeFile(exeDir + QStringLiteral("AdditionalSettings.txt"),
                  "[Settings]\n" + c.folderLine +
                      "\nDescription=Shared data\nDescriptionLocalUsage=Local copy\n");
        const auto s = AdditionalSettings::read(exe.path(), machine.path(),
                                                [&](const QString &) { return c.probe; });
        EXPECT_EQ(s.FolderLocation, c.folder) << c.folderLine.constData();
        EXPECT_EQ(s.AdditionalSettingsDescription, c.description) << c.folderLine.constData();
    }
}

TEST(AdditionalSettings, MachineFileAndWritableFilesRefused)
{
    QTemporaryDir exe, machine;
    // The program folder stays empty, so read falls back to the machine folder.
    const QString file = machine.path() + QStringLiteral("/AdditionalSettings.txt");
    writeFile(file, "[Settings]\nQuickStart1=http://intranet/\n");
    writePicture(machine.path() + QStringLiteral("/QuickStart1.bmp"));
    auto s = AdditionalSettings::read(exe.path(), machine.path(), realDir);
    EXPECT_EQ(s.file, file);
    EXPECT_EQ(s.buttons.size(), 1u);
    // Write access for others refuses every button, though the file is still found.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther |
                                    QFile::ReadOther);
    s = AdditionalSettings::read(exe.path(), machine.path(), realDir);
    EXPECT_TRUE(s.quickStartRefused);
    EXPECT_TRUE(s.buttons.empty());
}

// Commands are taken only where no other user can change or replace them: the file, its folder
// and the pictures of the buttons, each owned by root or the user and writable by the owner
// alone. The reason names the culprit.
TEST(AdditionalSettings, QuickStartOnlyFromFilesNoOtherUserCanChangeOrReplace)
{
    // A chown to this id needs root; without it the row is skipped, not failed.
    constexpr uid_t kOtherUser = 65534;
    enum Target { File, Folder, Picture };
    struct Case {
        const char *name;
        Target target;
        mode_t mode;   // 0: left as written
        bool stranger; // handed to another user
        const char *why;
    };
    // Even a sticky world-writable folder is refused. Each refusal text must name the offending
    // path and the reason.
    const Case cases[] = {
        {"private", File, 0, false, nullptr},
        {"file group-writable", File, 0620, false, "can be changed by other users"},
        {"file world-writable", File, 0602, false, "can be changed by other users"},
        {"file of another user", File, 0, true, "belongs to another user"},
        {"folder group-writable", Folder, 0770, false, "can be changed by other users"},
        {"folder everyone's, sticky", Folder, 01777, false, "can be changed by other users"},
        {"folder of another user", Folder, 0, true, "belongs to another user"},
        {"picture group-writable", Picture, 0660, false, "can be changed by other users"},
        {"picture of another user", Picture, 0, true, "belongs to another user"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir exe, machine;
        const QString dir = exe.path();
        const QString file = dir + QStringLiteral("/AdditionalSettings.txt");
        const QString picture = dir + QStringLiteral("/QuickStart1.bmp");
        writeFile(file, "[Settings]\nQuickStart1=http://intranet/\n");
        writePicture(picture);
        const QString target = c.target == File ? file : c.target == Folder ? dir : picture;
        const QByteArray native = QFile::encodeName(target);
        if (c.mode)
            ASSERT_EQ(::chmod(native.constData(), c.mode), 0);
        if (c.stranger && ::chown(native.constData(), kOtherUser, kOtherUser) != 0) {
            std::cout << "skipped: only root hands a file to another user\n";
            continue;
        }
        const auto s = AdditionalSettings::read(dir, machine.path(), realDir);
        EXPECT_EQ(s.quickStartRefused, c.why != nullptr);
        EXPECT_EQ(s.buttons.size(), c.why ? 0u : 1u);
        if (c.why) {
            EXPECT_TRUE(s.quickStartRefusal.contains(target)) << qPrintable(s.quickStartRefusal);
            EXPECT_TRUE(s.quickStartRefusal.contains(QLatin1String(c.why)))
                << qPrintable(s.quickStartRefusal);
        } else {
            EXPECT_EQ(s.quickStartRefusal, QString());
        }
    }
}

// A link beside the program counts by the file it leads to, and by that file's folder.
TEST(AdditionalSettings, QuickStartThroughALinkChecksWhereItLeads)
{
    QTemporaryDir exe, machine, elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("real.txt")),
              "[Settings]\nQuickStart1=http://intranet/\n");
    writePicture(exe.filePath(QStringLiteral("QuickStart1.bmp")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("real.txt")),
                            exe.filePath(QStringLiteral("AdditionalSettings.txt"))));
    // The link target starts in a private folder, so the button is kept. Opening that folder to
    // everyone then refuses it, and the refusal names the target's folder.
    EXPECT_EQ(AdditionalSettings::read(exe.path(), machine.path(), realDir).buttons.size(), 1u);

    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0777), 0);
    const auto s = AdditionalSettings::read(exe.path(), machine.path(), realDir);
    EXPECT_TRUE(s.buttons.empty());
    EXPECT_TRUE(s.quickStartRefusal.contains(elsewhere.path())) << qPrintable(s.quickStartRefusal);
}

// Every link on the way counts: one lying in a folder everyone may change could be led
// elsewhere, though the first name and the file it ends at both lie safe.
TEST(AdditionalSettings, QuickStartThroughAChainOfLinksChecksEveryLinksFolder)
{
    QTemporaryDir exe, machine, open, openToo, safe;
    const QString real = safe.filePath(QStringLiteral("real.txt"));
    const QString middle = open.filePath(QStringLiteral("middle.txt"));
    const QString named = exe.filePath(QStringLiteral("AdditionalSettings.txt"));
    writeFile(real, "[Settings]\nQuickStart1=http://intranet/\n");
    writePicture(exe.filePath(QStringLiteral("QuickStart1.bmp")));
    ASSERT_TRUE(QFile::link(real, middle));
    ASSERT_TRUE(QFile::link(middle, named));
    // The chain runs from named in exe, through middle in open, to real in safe. Only open's mode
    // changes, yet the button is refused because the chain passes through it.
    EXPECT_EQ(AdditionalSettings::read(exe.path(), machine.path(), realDir).buttons.size(), 1u);

    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    auto s = AdditionalSettings::read(exe.path(), machine.path(), realDir);
    EXPECT_TRUE(s.buttons.empty());
    EXPECT_TRUE(s.quickStartRefusal.contains(open.path())) << qPrintable(s.quickStartRefusal);

    // The same for a button's picture.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0700), 0);
    // open is private again, so the next refusal can only come from openToo, which now holds the
    // middle link to the picture.
    const QString picture = exe.filePath(QStringLiteral("QuickStart1.bmp"));
    ASSERT_TRUE(QFile::rename(picture, safe.filePath(QStringLiteral("p.bmp"))));
    ASSERT_TRUE(QFile::link(safe.filePath(QStringLiteral("p.bmp")),
                            openToo.filePath(QStringLiteral("p.bmp"))));
    ASSERT_TRUE(QFile::link(openToo.filePath(QStringLiteral("p.bmp")), picture));
    EXPECT_EQ(AdditionalSettings::read(exe.path(), machine.path(), realDir).buttons.size(), 1u);
    ASSERT_EQ(::chmod(QFile::encodeName(openToo.path()).constData(), 0777), 0);
    s = AdditionalSettings::read(exe.path(), machine.path(), realDir);
    EXPECT_TRUE(s.buttons.empty());
    EXPECT_TRUE(s.quickStartRefusal.contains(openToo.path())) << qPrintable(s.quickStartRefusal);
}

TEST(QuickStartCommand, ValuesStayInsideTheirArgument)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("TOOLS"), QStringLiteral("/opt/tools"));
    const QuickStartCommand::Values hostile{
        QStringLiteral("123; rm -rf ~"), QStringLiteral("QLMB-KT-16 \"x\" %edit1%"),
        QStringLiteral("a b&c=d#e"), QStringLiteral("$(reboot)"), QStringLiteral("/opt/app/")};

    // Mixes an environment variable, quoted and bare placeholders, a placeholder with no value and
    // trailing blanks.
    const auto program =
        QuickStartCommand::parse(QStringLiteral("%TOOLS%/Brimo \"--part=%partno%\" %typeshort% -t "
                                                "%type% \"%EXEDIR%/x y\" %HOME_UNSET% \t"),
                                 env);
    ASSERT_EQ(program.kind(), QuickStartCommand::Kind::Program);
    const auto p = program.fill(hostile);
    // Each value fills exactly one argument. The part number keeps its semicolon and spaces inside
    // --part=..., and %typeshort% gives QLMB, the type up to its first '-'. The quotes and %edit1%
    // inside the type are not expanded again. %EXEDIR% followed by '/' yields one slash, the
    // unknown %HOME_UNSET% stays literal, and the trailing blanks add no empty argument.
    EXPECT_EQ(p.program, u"/opt/tools/Brimo");
    EXPECT_EQ(p.arguments,
              (QStringList{QStringLiteral("--part=123; rm -rf ~"), QStringLiteral("QLMB"),
                           QStringLiteral("-t"), QStringLiteral("QLMB-KT-16 \"x\" %edit1%"),
                           QStringLiteral("/opt/app/x y"), QStringLiteral("%HOME_UNSET%")}));

    const auto web = QuickStartCommand::parse(
        QStringLiteral("https://intranet.example/find?p=%partno%&q=%edit1%"), env);
    ASSERT_EQ(web.kind(), QuickStartCommand::Kind::Web);
    // In a web address, values are percent-encoded into the query, so ; space & = # cannot start a
    // new parameter or a fragment, and the host stays as written.
    const QUrl url = web.fill(hostile).url;
    EXPECT_EQ(url.host(), u"intranet.example");
    EXPECT_EQ(url.query(QUrl::FullyEncoded), u"p=123%3B%20rm%20-rf%20~&q=a%20b%26c%3Dd%23e");
    EXPECT_TRUE(url.fragment().isEmpty());

    // Placeholders match regardless of case. For a file to open, values go into the path
    // unencoded.
    const auto open = QuickStartCommand::parse(QStringLiteral("%exedir%/docs/%partno%.pdf"), env);
    ASSERT_EQ(open.kind(), QuickStartCommand::Kind::Open);
    EXPECT_EQ(open.fill(hostile).target, u"/opt/app/docs/123; rm -rf ~.pdf");
}
