#include "DetailMainWindow.h"
#include "FakeTool.h"
#include "support/OpenRecorder.h"
#include "productinfo/ui/EngineeringController.h"
#include "shell/StoredCredentials.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Records the EPLAN password of its environment.
void writeFakeTool(const QString &path)
{
    ::writeFakeTool(path, "  printf 'password:%s\\n' \"$EPLAN_PASSWORD\"\n");
}

QByteArray record(const QString &tool) { return fakeToolRecord(tool); }

} // namespace

// The real window with fake local tools found through the settings.
class MainWindowEngineering : public DetailMainWindow {
protected:
    QTemporaryDir install;
    QString pradix, mirdo, client;
    QStringList boxes;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        pradix = install.filePath(QStringLiteral("xq/Tools/Pradix/Pradix.exe"));
        mirdo = install.filePath(QStringLiteral("m3d/software/bin/x86/32/pdatamgr.exe"));
        writeFakeTool(pradix);
        writeFakeTool(mirdo);
        {
            SettingsStore store(SettingsStore::defaultPath());
            store.WriteString(QStringLiteral("xQarto/App/BinDirectory"), install.filePath("xq"));
            store.WriteString(QStringLiteral("Mirdo3D/Version"), QStringLiteral("10.2"));
            store.WriteString(QStringLiteral("Mirdo3D/10.2/InstallDir"), install.filePath("m3d"));
        }
        DetailMainWindow::SetUp();
        controller().warn = [this](const QString &t) { boxes << t; };
    }
    EngineeringController &controller() { return *main->findChild<EngineeringController *>(); }
    QAction *entry(const char *name)
    {
        return controller().menu()->findChild<QAction *>(QString::fromLatin1(name));
    }
};

TEST_F(MainWindowEngineering, InstalledLocalToolsStartByTheirPathOthersOpenTheirPage)
{
    // Entries without a local tool name a page; every entry of the menu has an action.
    for (QAction *a : controller().menu()->findChildren<QAction *>())
        if (a->data().isValid()) {
            const auto act = controller().action(a->data().toInt());
            ASSERT_TRUE(act) << a->objectName().toStdString();
            EXPECT_TRUE(act->program.isEmpty() != act->link.isEmpty());
        }
    auto *dropDown = main->findChild<QToolButton *>(QStringLiteral("Engineering_DropDown"));
    ASSERT_TRUE(dropDown);
    EXPECT_EQ(dropDown->menu(), controller().menu());
    EXPECT_FALSE(controller().action(12));
    EXPECT_EQ(controller().action(15)->link.right(40),
              QStringLiteral("/SupportPortal/Details/8364/Document.aspx?CallerID=Orvanta").right(40));

    entry("END_Massentr")->trigger();
    EXPECT_EQ(record(pradix), "args:\npassword:\n");
    entry("Mirdo3DOffline")->trigger();
    EXPECT_EQ(record(mirdo),
              "args:-prjfile\nargs:$CADENAS_DATA/23d-libs/kavro_mirdo/configurator/v10/"
              "configurator.prj\npassword:\n");
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MainWindowEngineering, EplanPasswordReachesTheClientOnlyThroughItsEnvironment)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    QStringList asked;
    controller().askCredentials = [&asked](const QString &u, const QString &p) {
        asked << u << p;
        return std::optional(std::pair{QStringLiteral("anna"), QStringLiteral("s3cret -x")});
    };
    // Without the client the failure is said after the login was asked and kept.
    controller().BtnEplanBasketClick();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Couldn't start EplanDataPortalExtern.exe")});
    EXPECT_EQ(main->context().credentials->eplanPassword, QStringLiteral("s3cret -x"));

    client = install.filePath(QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    writeFakeTool(client);
    EngineeringController::Tools tools;
    tools.eplanClient = client;
    controller().setTools(tools);
    controller().BtnEplanBasketClick();
    QByteArray expected = "args:/LoginName\nargs:-anna\nargs:/Methode\nargs:-AddToBasket\nargs:/Parts\nargs:-";
    for (const TListData &r : rows)
        expected += r.PARTNO_.toUtf8() + ';';
    expected += "\npassword:s3cret -x\n";
    EXPECT_EQ(record(client), expected);
    EXPECT_EQ(asked.last(), QStringLiteral("s3cret -x"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(EngineeringController::PasswordVariable));

    controller().ImageSAPClick();
    EXPECT_EQ(boxes.last(), QStringLiteral("Couldn't start SAP"));
}

TEST_F(MainWindowEngineering, WebToolsAndMissingLocalToolsOpenTheirPageInTheBrowser)
{
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    entry("ENG_Quelt")->trigger(); // not installed: its support page
    entry("ENG_G_Win")->trigger();
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 2u);
    EXPECT_TRUE(recorder->opened[0].toString().endsWith(
        QStringLiteral("/SupportPortal/Details/255356/Document.aspx?CallerID=Orvanta")))
        << recorder->opened[0].toString().toStdString();
    EXPECT_TRUE(recorder->opened[1].toString().contains(
        QStringLiteral("cat/xqarto/Qarto3Gripper.asp?lang=")));
    EXPECT_TRUE(recorder->opened[1].toString().endsWith(
        QStringLiteral("&Type=Angle&CallerID=Orvanta")));
    EXPECT_TRUE(boxes.isEmpty());
}
