#include "DetailMainWindow.h"
#include "FakeTool.h"
#include "app/ShellController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "platform/WindowActivation.h"
#include "productinfo/ui/cad/EngineeringController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "productinfo/ui/panel/StaffOnly.h"
#include "shell/AdditionalSettings.h"
#include "shell/FunctionKeyActions.h"
#include "shell/StoredCredentials.h"
#include "shell/ui/QuickStartController.h"
#include "support/EplanLoginAnswer.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Records the EPLAN password of its environment.
void writeFakeTool(const QString &path)
{
    ::writeFakeTool(path, "  printf 'password:%s\\n' \"$EPLAN_PASSWORD\"\n");
}

QByteArray record(const QString &tool)
{
    return fakeToolRecord(tool);
}

// Records the programs the launcher would start, starting none.
class ProgramRecorder : public OpenRecorder {
public:
    QStringList programs;
    bool startDetached(const QString &program, const QStringList &) override
    {
        programs << program;
        return true;
    }
};

} // namespace

// The real window with fake local tools found through the settings.
class MainWindowEngineering : public DetailMainWindow {
protected:
    QTemporaryDir install;
    QString pradix, mirdo, client;
    // The texts of the boxes the window showed since the last forget.
    QStringList boxes() const { return scriptedPrompts(main->prompts()).messages(); }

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
        scriptedPrompts(main->prompts()).clear();
    }
    EngineeringController &controller() { return *main->findChild<EngineeringController *>(); }
    QAction *entry(const char *name)
    {
        return controller().menu()->findChild<QAction *>(QString::fromLatin1(name));
    }
    // The user opens the engineering button's menu with a click and chooses the entry named,
    // through the sub-menus that hold it.
    ::testing::AssertionResult choose(const char *name)
    {
        const std::function<QList<QAction *>(const QMenu *)> pathTo = [&](const QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (a->objectName() == QLatin1StringView(name))
                    return QList<QAction *>{a};
                if (a->menu())
                    if (const QList<QAction *> rest = pathTo(a->menu()); !rest.isEmpty())
                        return QList<QAction *>{a} + rest;
            }
            return QList<QAction *>{};
        };
        const QList<QAction *> path = pathTo(controller().menu());
        if (path.isEmpty())
            return ::testing::AssertionFailure() << "the menu holds no " << name;
        // At the working size: at a first start's the bar folds the button into its overflow.
        main->resize(1300, 800);
        auto *dropDown = main->findChild<QToolButton *>(QStringLiteral("Engineering_DropDown"));
        waitUntil([&] { return RealInput::whyNotReachable(dropDown).isEmpty(); });
        return RealInput::chooseInMenu(dropDown, path);
    }
    // The user clicks the quick start button named.
    ::testing::AssertionResult press(const char *name)
    {
        auto *button = main->findChild<QToolButton *>(QString::fromLatin1(name));
        waitUntil([&] { return RealInput::whyNotReachable(button).isEmpty(); });
        return RealInput::click(button);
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
    EXPECT_EQ(
        controller().action(15)->link.right(40),
        QStringLiteral("/SupportPortal/Details/8364/Document.aspx?CallerID=Orvanta").right(40));

    EXPECT_TRUE(choose("END_Massentr"));
    EXPECT_EQ(record(pradix), "args:\npassword:\n");
    EXPECT_TRUE(choose("Mirdo3DOffline"));
    EXPECT_EQ(record(mirdo),
              "args:-prjfile\nargs:$CADENAS_DATA/23d-libs/kavro_mirdo/configurator/v10/"
              "configurator.prj\npassword:\n");
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(MainWindowEngineering, EplanLoginIsAskedAsStoredAndReachesTheClientInItsArguments)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    QStringList asked;
    // The login box shows the stored login; the user enters another.
    const auto login = [&asked](QDialog &d) {
        auto &box = dynamic_cast<EplanLoginDialog &>(d);
        asked << box.EditUser->text() << box.EditPassword->text();
        EXPECT_EQ(box.EditPassword->echoMode(), QLineEdit::Password);
        box.EditUser->setText(QStringLiteral("anna"));
        box.EditPassword->setText(QStringLiteral("s3cret -x"));
        return int(QDialog::Accepted);
    };
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.dialogs.push_back(login);
    prompts.dialogs.push_back(login);
    // The login is asked for as stored now, after a change since the start.
    main->context().credentials->eplanUser = QStringLiteral("changed later");
    // Without the client the failure is said after the login was asked and kept.
    controller().BtnEplanBasketClick();
    EXPECT_EQ(asked.value(0), u"changed later");
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Couldn't start EplanDataPortalExtern.exe")});
    EXPECT_EQ(main->context().credentials->eplanPassword, QStringLiteral("s3cret -x"));

    client = install.filePath(QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    writeFakeTool(client);
    EngineeringController::Tools tools;
    tools.eplanClient = client;
    controller().setTools(tools);
    controller().BtnEplanBasketClick();
    // The client takes the login only in its arguments, as entered; its environment carries none.
    QByteArray expected = "args:/LoginName\nargs:-anna\nargs:/Password\nargs:-s3cret -x\n"
                          "args:/Methode\nargs:-AddToBasket\nargs:/Parts\nargs:-";
    for (const TListData &r : rows)
        expected += r.PARTNO_.toUtf8() + ';';
    expected += "\npassword:\n";
    EXPECT_EQ(record(client), expected);
    EXPECT_EQ(asked.last(), QStringLiteral("s3cret -x"));

    controller().ImageSAPClick();
    EXPECT_EQ(boxes().last(), QStringLiteral("Couldn't start SAP"));
}

TEST_F(MainWindowEngineering, WebToolsAndMissingLocalToolsOpenTheirPageInTheBrowser)
{
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    EXPECT_TRUE(choose("ENG_Quelt")); // not installed: its support page
    EXPECT_TRUE(choose("ENG_G_Win"));
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 2u);
    EXPECT_TRUE(recorder->opened[0].toString().endsWith(
        QStringLiteral("/SupportPortal/Details/255356/Document.aspx?CallerID=Orvanta")))
        << recorder->opened[0].toString().toStdString();
    EXPECT_TRUE(recorder->opened[1].toString().contains(
        QStringLiteral("cat/xqarto/Qarto3Gripper.asp?lang=")));
    EXPECT_TRUE(
        recorder->opened[1].toString().endsWith(QStringLiteral("&Type=Angle&CallerID=Orvanta")));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(MainWindowEngineering, SapButtonStartsTheConfiguredShortcutWithThePartNumber)
{
    PanelOptions &o = main->productInfo->options;
    auto *sap = main->findChild<QToolButton *>(QStringLiteral("ImageSAP"));
    ASSERT_TRUE(sap);
    const struct {
        bool staff, sapLink, visible;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : cases) {
        o.staff = c.staff;
        o.useSapConnection = c.sapLink;
        selectCatalogueProducts(1);
        EXPECT_EQ(sap->isVisibleTo(main.get()), c.visible) << c.staff << c.sapLink;
    }
    o.staff = o.useSapConnection = true;
    const TListData row = selectCatalogueProducts(1).front();
    // No shortcut program configured, none on the search path.
    sap->click();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Couldn't start SAP")});
    scriptedPrompts(main->prompts()).clear();

    const QString shortcut = install.filePath(QStringLiteral("sap/sapshcut"));
    writeFakeTool(shortcut);
    main->context().ApplicationINI->WriteString(QStringLiteral("SAP/Shortcut"), shortcut);
    main->context().ApplicationINI->WriteString(QStringLiteral("SAP/SystemId"),
                                                QStringLiteral("T01"));
    controller().setInHouse(
        EngineeringController::InHouse::read(main->context().ApplicationINI.get()));
    // After the wait of the settings the transaction's first screen gets Return, through the
    // desktop's windows.
    struct ReturnRecorder : WindowActivation {
        QStringList confirmed;
        bool isSupported() const override { return true; }
        bool WinActivate(const QString &) override { return false; }
        bool sendReturn(const QString &title) override
        {
            confirmed << title;
            return true;
        }
    } windows;
    controller().replaceWindowActivation(windows);
    // The function key's and Return's SAP action is the button's.
    main->findChild<ShellController *>()->actions().run(4);
    EXPECT_EQ(record(shortcut), "args:-client=001\nargs:-cmd=*QXR41 MATNR=" + row.PARTNO_.toUtf8() +
                                    "\nargs:-sid=T01\nargs:-Client=001\nargs:-language=DE\n"
                                    "args:-reuse=1\nargs:-snc_name=p:CN=QXR, O=Kavro\n"
                                    "args:-snc_qop=9\npassword:\n");
    EXPECT_TRUE(boxes().isEmpty());
    // The hourglass shows while SAP's first screen is waited for, and goes with the Return.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows.confirmed.isEmpty(); }, 6000));
    EXPECT_EQ(windows.confirmed, QStringList{QStringLiteral("QXR41 Materialübersicht")});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A part number with characters no part number has (a customer's product) never reaches
    // the transaction call, where ";" would add field assignments; the user is told why.
    QFile::remove(install.filePath(QStringLiteral("sap/sapshcut.record")));
    // Under fast type the panel shows the customer's own number of a configured product.
    showAllProducts();
    const int configurable = rowOfKind("F");
    ASSERT_GE(configurable, 0);
    PanelOptions &options = main->productInfo->options;
    options.custKeyPanelVisible = options.showFastType = true;
    options.custKeys = {{list().row(configurable).PARTNO_, QStringLiteral("1;WERKS=9"),
                         QStringLiteral("CUST-1"), QString()}};
    main->findChild<CatalogueView *>()->Focus_and_Select_Node(configurable);
    main->findChild<QLineEdit *>(QStringLiteral("EditID1"))->setText(QStringLiteral("CUST-1"));
    main->catalogueView->ShowProductInformation(false);
    ASSERT_EQ(main->productInfo->shownText("LabelPartNo"), u"1;WERKS=9");
    // The window gives the panel's taller button rows their room first.
    QTest::qWaitFor([&] { return RealInput::whyNotReachable(sap).isEmpty(); }, 2000);
    ASSERT_TRUE(RealInput::click(sap));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("SAP was not started: the part number "
                                                  "\"1;WERKS=9\" holds characters a part number "
                                                  "cannot have.")});
    EXPECT_FALSE(QFile::exists(install.filePath(QStringLiteral("sap/sapshcut.record"))));
}

TEST_F(MainWindowEngineering, StaffToolsMenuOpensTheInHousePages)
{
    main->context().ApplicationINI->WriteString(QStringLiteral("InHouse/Flowrate"),
                                                QStringLiteral("https://flow.test"));
    const auto inHouse = EngineeringController::InHouse::read(main->context().ApplicationINI.get());
    controller().setInHouse(inHouse);
    main->productInfo->options.staff = true;
    main->resize(1300, 800); // the working size: at a first start's the bar cuts the button off
    selectCatalogueProducts(1);
    auto *ulvex = main->findChild<QToolButton *>(QStringLiteral("ImageUlvex"));
    ASSERT_TRUE(ulvex && ulvex->isVisibleTo(main.get()));
    main->findChild<QLineEdit *>(QStringLiteral("EditID1"))->setText(QStringLiteral("A&B 1-32-P"));

    // Left button: the tools menu, its first entry naming the type up to its first "-".
    QMenu *tools = controller().PopupMenuKavroTools;
    QTest::mouseClick(ulvex, Qt::LeftButton);
    ASSERT_TRUE(tools->isVisible());
    const auto entry = [tools](const char *name) {
        return tools->findChild<QAction *>(QString::fromLatin1(name));
    };
    EXPECT_EQ(entry("MenuItemAnR")->text(), u"Applications+References ->A&B 1");
    tools->hide();
    QTest::mouseClick(ulvex, Qt::RightButton);
    auto *encrypt = main->findChild<QMenu *>(QStringLiteral("PopupMenuEncrypt"));
    ASSERT_TRUE(encrypt);
    EXPECT_TRUE(encrypt->isVisible());
    encrypt->hide();

    const QString protocol = main->productInfo->language.Protocol;
    const struct {
        const char *item;
        QString page;
    } cases[] = {
        {"MenuItemUlvexPlus", main->productInfo->linkLabel(QStringLiteral("LabelUlvex"))->Link()},
        {"MenuItemAnR", inHouse.anr + u"/ApplAndRefs/Public/Search.aspx?q=A%26B%201"
                                      u"&re=all&sts=Confidential,Public&cn=all&cnless=true"},
        {"FlowrateTool1", QStringLiteral("https://flow.test/?CallerID=Orvanta")},
        {"MenuItem12", inHouse.servoPneumatics + u"/?CallerID=Orvanta"},
        {"AirSpring1", inHouse.airSpring + u"/#!configuration/?CallerID=Orvanta"},
        {"Unitconversion1",
         protocol + u"net/en-us_us/CalculationTools/default.aspx/?CallerID=Orvanta"},
        {"CrossReferenceTool",
         inHouse.crossReference +
             u"/sap/bc/ui5_ui5/ui2/ushell/shells/abap/FioriLaunchpad.html#Product-lookup"},
    };
    // Outside the staff mode the cross-reference tool is not offered.
    EXPECT_FALSE(entry("CrossReferenceTool")->isVisible());
    applyStaffMode(*main, true); // the staff mode turned on, which offers it
    EXPECT_TRUE(entry("CrossReferenceTool")->isVisible());
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    for (const auto &c : cases)
        EXPECT_TRUE(RealInput::chooseInMenu(ulvex, {entry(c.item)})) << c.item;
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(recorder->opened[i].toString(), QUrl(cases[i].page).toString()) << cases[i].item;
}

TEST_F(MainWindowEngineering, FeedbackOpensTheContactPageOrTheInHouseTargets)
{
    ProductInfoPanel &panel = *main->productInfo;
    const EngineeringController::InHouse inHouse;
    auto *search = panel.linkLabel(QStringLiteral("LabelSearch"));
    const QString searchLink = search->Link();
    const struct {
        bool staff;
        int block;
        QString page;
    } cases[] = {
        {false, 20, panel.language.Protocol + u"Contact"},
        {true, 10, inHouse.feedbackPage},
        {true, 20, u"mailto:" + inHouse.feedbackMail},
    };
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    const int block = panel.language.block;
    for (const auto &c : cases) {
        panel.options.staff = c.staff;
        panel.language.block = c.block;
        main->findChild<QToolButton *>(QStringLiteral("ButtonFeedback"))->click();
    }
    panel.language.block = block;
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(recorder->opened[i].toString(), QUrl(cases[i].page).toString());
    EXPECT_EQ(search->Link(), searchLink);
}

TEST_F(MainWindowEngineering, EplanEntriesOfTheMenusStartTheClientWhereItExists)
{
    const TListData row = selectCatalogueProducts(1).front();
    auto *details = main->findChild<QMenu *>(QStringLiteral("PopupMenuDetails"));
    auto *multi = main->findChild<QMenu *>(QStringLiteral("PopupMenuCADMulti"));
    ASSERT_TRUE(details && multi);
    QAction *eplan = details->findChild<QAction *>(QStringLiteral("MNU_EPlan"));
    // Without the client the entry opens the product's page of the data portal.
    Q_EMIT details->aboutToShow();
    ASSERT_TRUE(eplan->isVisible());
    EXPECT_EQ(eplan->menu(), nullptr);
    EXPECT_FALSE(multi->findChild<QAction *>(QStringLiteral("MenuItemEPLANDXF"))->isVisible());
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    eplan->trigger();
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    const QString portal = main->findChild<TLnkLabel *>(QStringLiteral("LnkLabelEPLAN"))->Link();
    ASSERT_TRUE(portal.contains(row.PARTNO_));
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened[0], QUrl(portal));

    client = install.filePath(QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    writeFakeTool(client);
    EngineeringController::Tools tools;
    tools.eplanClient = client;
    controller().setTools(tools);
    scriptedPrompts(main->prompts())
        .dialogs.push_back(enterEplanLogin(QStringLiteral("anna"), QStringLiteral("pw")));
    Q_EMIT details->aboutToShow();
    ASSERT_TRUE(eplan->isVisible() && eplan->menu());
    QStringList entries;
    for (QAction *a : eplan->menu()->actions())
        entries << a->objectName();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("EPLANDataPortal1"), QStringLiteral("EPLANDXF"),
                                    QStringLiteral("EPLANBasket")}));
    eplan->menu()->actions().last()->trigger();
    EXPECT_EQ(record(client), "args:/LoginName\nargs:-anna\nargs:/Password\nargs:-pw\n"
                              "args:/Methode\nargs:-AddToBasket\nargs:/Parts\nargs:-" +
                                  row.PARTNO_.toUtf8() + ";\npassword:\n");
    EXPECT_TRUE(multi->findChild<QAction *>(QStringLiteral("MenuItemEPLANDXF"))->isVisible());
}

// A customer's additional product whose part number holds a blank.
class MainWindowEngineeringOddPartNo : public MainWindowEngineering {
protected:
    QTemporaryDir addOn;
    void beforeActivation() override
    {
        // The working size: a first start's window leaves the list only a few rows.
        main->resize(1300, 800);
        useAddOnFile(addOn, "AdditionalProducts.txt",
                     "[Settings]\r\nDescription=ACME parts\r\n[Additional_Products]\r\n"
                     "AB 12;ACME-AB-12;Odd bracket;;1;;;\r\n");
    }
};

// The EPLAN client takes the part numbers in one argument: one it cannot take is refused with a
// message that names it, before the login is asked. The product list's menu, as a user opens it.
TEST_F(MainWindowEngineeringOddPartNo, EplanBasketNamesThePartNumberItRefuses)
{
    showAllProducts();
    client = install.filePath(QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    writeFakeTool(client);
    EngineeringController::Tools tools;
    tools.eplanClient = client;
    controller().setTools(tools);
    int odd = -1;
    for (int r : list().order())
        if (list().row(r).PARTNO_ == u"AB 12")
            odd = r;
    ASSERT_GE(odd, 0) << "the additional product was not read";
    auto *view = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
    ASSERT_NE(view, nullptr);
    const QModelIndex index = main->catalogueView->model()->indexOfRow(odd);
    ASSERT_TRUE(RealInput::clickItem(view, index));
    // On the row, inside the shown part of the list. The detail panel of the clicked product
    // may have moved the row out of sight: the user brings it back before the right click.
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    const QPoint at(std::min(cell.center().x(), view->viewport()->width() / 2), cell.center().y());
    ASSERT_TRUE(RealInput::click(view->viewport(), at, Qt::RightButton));
    auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_NE(menu, nullptr);
    QAction *eplan = menu->findChild<QAction *>(QStringLiteral("MNU_EPlan"));
    ASSERT_TRUE(eplan && eplan->menu());
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, eplan));
    auto *sub = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_EQ(sub, eplan->menu());
    // A start would be recorded here at once, where the real one would leave its record late.
    auto programs = std::make_shared<ProgramRecorder>();
    Launcher::instance().setStarter(programs);
    ASSERT_TRUE(
        RealInput::clickMenuEntry(sub, main->findChild<QAction *>(QStringLiteral("EPLANBasket"))));
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("EplanDataPortalExtern.exe was not started: the "
                                                  "part number \"AB 12\" holds characters a part "
                                                  "number cannot have.")});
    EXPECT_TRUE(programs->programs.isEmpty()) << qPrintable(programs->programs.join(u' '));
}

TEST_F(MainWindowEngineering, QuickStartButtonsFillTheShownProductIntoTheirCommand)
{
    const TListData row = selectCatalogueProducts(1).front();
    const QString tool = install.filePath(QStringLiteral("qs/tool"));
    writeFakeTool(tool);
    const QString picture = install.filePath(QStringLiteral("QuickStart1.bmp"));
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::green);
    ASSERT_TRUE(glyph.save(picture, "BMP"));
    AdditionalSettings settings;
    settings.buttons = {
        {1, u'"' + tool + QStringLiteral("\" \"%partno% %edit1%\" %typeshort%"), false, picture},
        {2, QStringLiteral("https://intranet.test/p?n=%partno%&t=%type%"), false, picture},
    };
    auto *quickStart = main->findChild<QuickStartController *>();
    ASSERT_TRUE(quickStart);
    quickStart->apply(settings);
    // In the bottom bar after the language box.
    QApplication::processEvents();
    const auto left = [this](const char *name) {
        const auto *w = main->findChild<QWidget *>(QLatin1StringView(name));
        return w ? w->mapTo(main.get(), QPoint()).x() : -1;
    };
    EXPECT_LT(left("LanguageCB"), left("SpeedButtonAdd1"));
    EXPECT_LT(left("SpeedButtonAdd1"), left("SpeedButtonAdd2"));
    EXPECT_EQ(main->findChild<QWidget *>(QStringLiteral("SpeedButtonAdd1"))->width(), 42);
    auto recorder = std::make_shared<OpenRecorder>();
    const QString typeCode = main->findChild<QLabel *>(QStringLiteral("LabelTypeCode"))->text();
    const QString id1 = main->findChild<QLineEdit *>(QStringLiteral("EditID1"))->text();
    // One argument keeps its blank; nothing passes through a shell.
    EXPECT_TRUE(press("SpeedButtonAdd1"));
    EXPECT_EQ(record(tool), "args:" + (row.PARTNO_ + u' ' + id1).toUtf8() + "\nargs:" +
                                typeCode.section(u'-', 0, 0).toUtf8() + "\npassword:\n");
    Launcher::instance().setStarter(recorder);
    EXPECT_TRUE(press("SpeedButtonAdd2"));
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened[0].toString(),
              QUrl(u"https://intranet.test/p?n=" + row.PARTNO_ + u"&t=" +
                   QString::fromLatin1(QUrl::toPercentEncoding(typeCode)))
                  .toString());
    // A program on the search path starts by its name; a command that cannot start says so.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), install.filePath(QStringLiteral("qs")));
    settings.buttons = {{1, QStringLiteral("tool %partno%"), false, picture},
                        {2, QStringLiteral("no-such-tool %partno%"), false, picture}};
    quickStart->apply(settings, environment);
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.clear();
    QFile::remove(tool + u".record");
    EXPECT_TRUE(press("SpeedButtonAdd1"));
    EXPECT_EQ(record(tool), "args:" + row.PARTNO_.toUtf8() + "\npassword:\n");
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(press("SpeedButtonAdd2"));
    const QStringList warnings = prompts.messages();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(u"no-such-tool " + row.PARTNO_)) << warnings[0].toStdString();
}

// The 3D design tool installed for the whole machine serves a user whose settings name none; its
// release 9 is not started.
TEST_F(MainWindowEngineering, DesignToolOfTheMachineFileServesWhereTheUsersSettingsNameNone)
{
    QTemporaryDir other;
    const QString machineFile = other.filePath(QStringLiteral("Orvanta.conf"));
    const auto writeMachine = [&](const char *version) {
        QFile f(machineFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Mirdo3D]\nVersion=") + version + "\n[Mirdo3D/" + version +
                "]\nInstallDir=" + install.filePath(QStringLiteral("m3d")).toUtf8() + "\n");
    };
    writeMachine("10.3");
    const SettingsStore empty(other.filePath(QStringLiteral("user.conf")));
    EngineeringController::Tools tools =
        EngineeringController::Tools::locate(&empty, main->context().ExeDir, machineFile);
    EXPECT_EQ(tools.mirdo, QFileInfo(mirdo).absoluteFilePath());
    controller().setTools(tools);
    EXPECT_TRUE(choose("Mirdo3DOffline"));
    EXPECT_TRUE(record(mirdo).startsWith("args:-prjfile\n"));

    // The user's own installation comes first, from the user's settings alone.
    const SettingsStore user(SettingsStore::defaultPath());
    EXPECT_EQ(EngineeringController::Tools::locate(&user, main->context().ExeDir, machineFile)
                  .mirdoVersion,
              u"10.2");

    writeMachine("9.1");
    controller().setTools(
        EngineeringController::Tools::locate(&empty, main->context().ExeDir, machineFile));
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    EXPECT_TRUE(choose("Mirdo3DOffline"));
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(recorder->opened[0].toString().endsWith(u"/Mirdo-3D_Setup.zip"));
}

// "http" in small letters names a page for the chosen browser, filled in encoded; any other
// command, "HTTP" in capitals too, goes to the desktop as it stands.
TEST_F(MainWindowEngineering, QuickStartCommandInCapitalHttpGoesToTheDesktopAsItStands)
{
    selectCatalogueProducts(1);
    main->findChild<QLineEdit *>(QStringLiteral("EditID1"))->setText(QStringLiteral("A B#C"));
    const QString picture = install.filePath(QStringLiteral("QuickStart.bmp"));
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::green);
    ASSERT_TRUE(glyph.save(picture, "BMP"));
    AdditionalSettings settings;
    settings.buttons = {{1, QStringLiteral("http://intranet.test/find?q=%edit1%"), false, picture},
                        {2, QStringLiteral("HTTP://intranet.test/find?q=%edit1%"), false, picture}};
    main->findChild<QuickStartController *>()->apply(settings);
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    EXPECT_TRUE(press("SpeedButtonAdd1"));
    EXPECT_TRUE(press("SpeedButtonAdd2"));
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 2u);
    EXPECT_EQ(recorder->opened[0].query(QUrl::FullyEncoded), u"q=A%20B%23C");
    EXPECT_EQ(recorder->opened[1].query(QUrl::FullyEncoded), u"q=A%20B");
    EXPECT_EQ(recorder->opened[1].fragment(), u"C");
}

// The EPLAN client installed in the program's folder, as the start finds it there.
class MainWindowEplanClientInstalled : public MainWindowEngineering {
protected:
    QTemporaryDir programDir;
    void SetUp() override
    {
        client = programDir.filePath(QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
        writeFakeTool(client);
        programFolder = programDir.path();
        MainWindowEngineering::SetUp();
    }
    void beforeActivation() override { main->resize(1300, 800); }
};

// The multi-selection's CAD button drops down its menu; its EPLAN basket entry starts the client
// with the selected part numbers. The staff's SAP button says when the shortcut is missing.
TEST_F(MainWindowEplanClientInstalled, CadButtonsMenuSendsTheSelectionToTheEplanBasket)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    clickThenCtrlClick(rows);
    if (HasFatalFailure())
        return;
    auto *button = main->findChild<QToolButton *>(QStringLiteral("BtnCADMulti"));
    auto *menu = main->findChild<QMenu *>(QStringLiteral("PopupMenuCADMulti"));
    ASSERT_TRUE(button && menu);
    ASSERT_EQ(button->menu(), menu);
    QAction *basket = menu->findChild<QAction *>(QStringLiteral("MenuItemEPLANBasket"));
    ASSERT_TRUE(basket);
    scriptedPrompts(main->prompts())
        .dialogs.push_back(enterEplanLogin(QStringLiteral("anna"), QStringLiteral("pw")));
    // The drop-down runs its own loop while it is open: the user's next click lands there.
    ::testing::AssertionResult entryClicked = ::testing::AssertionFailure() << "no menu";
    QTimer::singleShot(0, menu, [&] {
        if (QTest::qWaitFor([menu] { return menu->isVisible(); }, kPatienceMs))
            entryClicked = RealInput::clickMenuEntry(menu, basket);
        menu->close();
    });
    ASSERT_TRUE(RealInput::click(button));
    ASSERT_TRUE(entryClicked);
    QByteArray expected = "args:/LoginName\nargs:-anna\nargs:/Password\nargs:-pw\n"
                          "args:/Methode\nargs:-AddToBasket\nargs:/Parts\nargs:-";
    for (const TListData &r : rows)
        expected += r.PARTNO_.toUtf8() + ';';
    EXPECT_EQ(record(client), expected + "\npassword:\n");
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();

    PanelOptions &o = main->productInfo->options;
    o.staff = o.useSapConnection = true;
    selectCatalogueProducts(1);
    auto *sap = main->findChild<QToolButton *>(QStringLiteral("ImageSAP"));
    QTest::qWaitFor([&] { return RealInput::whyNotReachable(sap).isEmpty(); }, 2000);
    ASSERT_TRUE(RealInput::click(sap));
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Couldn't start SAP")});
}
