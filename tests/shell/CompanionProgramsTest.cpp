/*
 * Drives CompanionLocator with a fake file system to check where it finds the companion programs,
 * which of several registered places wins, and what the derived button flags say. A Fixture wires
 * the user's SettingsStore, an in-memory machine ini file, a fixed program folder and a map of
 * existing files into Sources. locate then runs one search and returns a CompanionPrograms
 * snapshot. The last test instead uses a real directory of executables for the browser search and
 * a real machine file on disk.
 */
#include "shell/CompanionPrograms.h"

#include "foundation/Launcher.h"
#include "shell/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Fake installations: the user's values, the machine file and the files that exist.
struct Fixture {
    // The user's settings file lives in the temporary directory, so each Fixture starts with an
    // empty store.
    QTemporaryDir tmp;
    SettingsStore user{tmp.filePath(QStringLiteral("user.conf"))};
    // fileExists only asks for keys, so an empty value still counts as an existing file.
    QMap<QString, QByteArray> files; // path -> content; present = exists
    QByteArray machine;

    CompanionPrograms locate(const BrowserLocator *browsers = nullptr)
    {
        // This is stored on every call, so the machine file exists even with empty content, and
        // changes to machine between calls take effect.
        files[QStringLiteral("/etc/xdg/Kavro/Orvanta.conf")] = machine;
        CompanionLocator::Sources s;
        s.user = &user;
        s.machineFile = QStringLiteral("/etc/xdg/Kavro/Orvanta.conf");
        s.exeDir = QStringLiteral("/opt/orvanta/");
        s.fileExists = [this](const QString &p) { return files.contains(p); };
        s.readFile = [this](const QString &p) { return files.value(p); };
        s.browsers = browsers;
        return CompanionLocator(s).locate();
    }
    void exists(const char *path) { files[QString::fromLatin1(path)] = {}; }
    void set(const char *name, const char *value)
    {
        user.WriteString(QString::fromLatin1(name), QString::fromLatin1(value));
    }
};
} // namespace

TEST(CompanionLocator, SchemlinEditionsPerUserThenPerMachine)
{
    { // only the starter edition, per machine: started directly
        Fixture f;
        f.machine = "[Schemlin]\nExePath=/opt/schemlin/s5\n";
        f.exists("/opt/schemlin/s5");
        const auto c = f.locate();
        EXPECT_TRUE(c.SchemlinS5_EXE_Found);
        EXPECT_FALSE(c.SchemlinP5_EXE_Found);
        EXPECT_TRUE(c.schemlinButtons());
        EXPECT_FALSE(c.schemlinEditionMenu());
        EXPECT_EQ(c.SchemlinStartFileName, u"/opt/schemlin/s5");
    }
    { // one per user, one per machine: both found, the buttons offer the menu
        Fixture f;
        f.set("Schemlin/ExePathP", "/home/u/p5");
        // Section and key names in the machine file match regardless of case and of spaces around
        // "=", and a ";" line is skipped.
        f.machine = "; machine\n[schemlin]\nexepath = /opt/s5\nExePathP=/opt/p5-machine\n";
        f.exists("/home/u/p5");
        f.exists("/opt/s5");
        f.exists("/opt/p5-machine");
        const auto c = f.locate();
        EXPECT_EQ(c.SchemlinP5FileName, u"/home/u/p5"); // the user's wins; the machine's not read
        EXPECT_EQ(c.SchemlinS5FileName, u"/opt/s5");
        EXPECT_TRUE(c.schemlinEditionMenu());
        // No single start file is chosen when both editions are present.
        EXPECT_TRUE(c.SchemlinStartFileName.isEmpty());
    }
    { // the professional edition only as demo; a registered file that is missing does not count
        Fixture f;
        f.set("Schemlin/ExePathP", "/gone/p5");
        f.set("Schemlin/ExePathPDemo", "/opt/p5demo");
        f.set("Schemlin/ExePath", "/gone/s5");
        f.exists("/opt/p5demo");
        const auto c = f.locate();
        // The demo path counts as the professional edition being found, while the missing P5 and
        // S5 paths are dropped.
        EXPECT_TRUE(c.SchemlinP5_EXE_Found);
        EXPECT_FALSE(c.SchemlinS5_EXE_Found);
        EXPECT_EQ(c.SchemlinStartFileName, u"/opt/p5demo");
    }
    { // nothing at all: the buttons stay hidden
        Fixture f;
        const auto c = f.locate();
        EXPECT_FALSE(c.schemlinButtons());
        EXPECT_FALSE(c.btnCadMulti());
        EXPECT_FALSE(c.LocalxQartoFound);
        EXPECT_TRUE(c.BrimoBinFile.isEmpty());
    }
}

TEST(CompanionLocator, ServerBrimoAndEplanAreUserOrProgramFolderOnly)
{
    Fixture f;
    f.machine = "[xQarto/App]\nBinDirectory=/opt/xq\n[Brimo]\nBin=/opt/brimo\n";
    f.exists("/opt/xq/xQartoServer.exe");
    // The machine file's xQarto and Brimo entries are not used, even though the server executable
    // exists there.
    EXPECT_FALSE(f.locate().LocalxQartoFound);
    EXPECT_TRUE(f.locate().BrimoBinFile.isEmpty());

    f.set("xQarto/App/BinDirectory", "/opt/xq");
    f.set("Brimo/Bin", "/not/checked/brimo");
    f.exists("/opt/orvanta/EplanDataPortal/EplanDataPortalExtern.exe");
    const auto c = f.locate();
    EXPECT_TRUE(c.LocalxQartoFound);
    // The Brimo path is taken from the user's setting without checking that the file exists.
    EXPECT_EQ(c.BrimoBinFile, u"/not/checked/brimo");
    EXPECT_TRUE(c.eplanClient);
    EXPECT_TRUE(c.btnCadMulti()); // the EPLAN entries alone keep the button
    EXPECT_FALSE(c.cadMulti());
}

TEST(CompanionLocator, CadPartManagerBasketAndComparison)
{
    { // per-user installation without its starter, complete per-machine one: the machine's
        Fixture f;
        f.set("CAD/Version", "11");
        f.set("CAD/11/InstallDir", "/home/u/cad");
        f.machine = "[CAD]\nVersion=12\n[CAD/12]\nInstallDir=/opt/cad\n";
        f.files[QStringLiteral("/opt/cad/Software/start.env")] =
            "[OTHER]\nCADENAS_DATA=/wrong\n[ENVIRONS]\nCADENAS_DATA=/srv/cad-data/\n";
        f.exists("/srv/cad-data/23d-libs/kavro/script/qarto/cadbasket.exe");
        f.exists("/srv/cad-data/23d-libs/kavro/script/qarto/compare.vbb");
        f.exists("/opt/orvanta/CADBasket/CADBasket.exe");
        const auto c = f.locate();
        // Version 12 from the machine file replaces the user's 11. The starter path is built under
        // its folder in lower case, while start.env is read from "Software/".
        EXPECT_EQ(c.CadenasInstallDir, u"/opt/cad");
        EXPECT_EQ(c.CadenasFileName, u"/opt/cad/software/bin/x86/32/assistantredirector.exe");
        // Only CADENAS_DATA under [ENVIRONS] is read. Its trailing slash is not doubled when the
        // script folder is appended, and the data folder's basket wins over the program folder's.
        EXPECT_EQ(c.CADBasketFileName, u"/srv/cad-data/23d-libs/kavro/script/qarto/cadbasket.exe");
        EXPECT_EQ(c.CADCompareVBB, u"/srv/cad-data/23d-libs/kavro/script/qarto/compare.vbb");
        EXPECT_TRUE(c.cadCompare);
        EXPECT_TRUE(c.cadMulti());
    }
    { // a data folder that is not absolute is never used; the program folder's basket serves
        Fixture f;
        f.set("CAD/Version", "11");
        f.set("CAD/11/InstallDir", "/home/u/cad");
        f.exists("/home/u/cad/software/bin/x86/32/assistantredirector.exe");
        f.files[QStringLiteral("/home/u/cad/Software/start.env")] =
            "[ENVIRONS]\nCADENAS_DATA=../../tmp/evil\n";
        f.exists("../../tmp/evil/23d-libs/kavro/script/qarto/cadbasket.exe");
        f.exists("/opt/orvanta/CADBasket/CADBasket.exe");
        const auto c = f.locate();
        // The relative data folder is dropped even though files exist under it, so there is no
        // comparison script.
        EXPECT_TRUE(c.CADCompareVBB.isEmpty());
        EXPECT_FALSE(c.cadCompare);
        EXPECT_EQ(c.CADBasketFileName, u"/opt/orvanta/CADBasket/CADBasket.exe");
    }
    { // no part manager: the program folder's basket is not offered either
        Fixture f;
        f.exists("/opt/orvanta/CADBasket/CADBasket.exe");
        EXPECT_FALSE(f.locate().cadMulti());
    }
}

TEST(CompanionLocator, BrowsersOnThePathAndTheRealMachineFileIsOnlyRead)
{
    QTemporaryDir bin;
    for (const char *name : {"firefox-esr", "chromium"}) {
        QFile f(bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Only the temporary directory is searched; "firefox-esr" counts as Firefox and "chromium" as
    // Chrome, and nothing there stands for Edge.
    const BrowserLocator browsers({bin.path()});
    Fixture f;
    const auto c = f.locate(&browsers);
    EXPECT_TRUE(c.firefox);
    EXPECT_TRUE(c.chrome);
    EXPECT_FALSE(c.edge);

    // The real file system: a machine file that exists is read, and stays as it was.
    QTemporaryDir etc;
    const QString machine = etc.filePath(QStringLiteral("Orvanta.conf"));
    const QString s5 = etc.filePath(QStringLiteral("s5"));
    QFile(s5).open(QIODevice::WriteOnly);
    {
        QFile m(machine);
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write("[Schemlin]\nExePath=" + s5.toUtf8() + "\n");
    }
    const QByteArray before = [&] {
        QFile m(machine);
        m.open(QIODevice::ReadOnly);
        return m.readAll();
    }();
    // With only machineFile set, the search uses the real file system, as the found s5 path shows.
    CompanionLocator::Sources s;
    s.machineFile = machine;
    const auto real = CompanionLocator(s).locate();
    EXPECT_EQ(real.SchemlinStartFileName, s5);
    QFile m(machine);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    // The file's bytes are compared with the snapshot taken before, so locate must leave the
    // machine file unchanged.
    EXPECT_EQ(m.readAll(), before);
}
