/*
 * Checks SchemlinHandOver: it builds one XML item line per product, wraps the lines in a
 * CRLF-separated parts-list document, writes it to a private temporary file and starts the outside
 * tool with that file as its one argument. The window tests then drive it through the
 * single-product button, a function key, the multi-selection edition menu and the product list's
 * context menu. fakeTool installs a shell script that records its arguments and copies the handed
 * file next to itself, and waitForRecord reads those records back once they are complete. The
 * fixtures write the tool paths into a settings store under a redirected XDG_CONFIG_HOME before
 * the window is built, so the window finds the fake tool.
 */
#include "productinfo/SchemlinHandOver.h"

#include "DetailMainWindow.h"
#include "app/ShellController.h"
#include "catalogue/Stroke.h"
#include "foundation/FileUtils.h"
#include "productinfo/ui/cad/SchemlinController.h"
#include "shell/FunctionKeyActions.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// An outside tool that writes its arguments, one a line, and a copy of the file named by its
// first argument next to itself.
QString fakeTool(const QString &dir)
{
    // The script writes the arguments to args.tmp, copies the file, and only then renames args.tmp
    // to args. So once "args" exists, both records are complete. waitForRecord relies on this
    // order.
    const QString path = dir + QStringLiteral("/schemlin");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "printf '%s\\n' \"$@\" > \"$d/args.tmp\"\n"
            "cp \"$1\" \"$d/file.tmp\"\n"
            "mv \"$d/args.tmp\" \"$d/args\"\n");
    f.close();
    // Owner-only read, write and execute, so the script can be started directly.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Waits for the detached tool to have run.
QByteArray waitForRecord(const QString &dir, const char *name)
{
    // Always waits for "args", whatever record is asked for, because that file appears last. It
    // gives an empty array if the record cannot be opened.
    QFile f(dir + u'/' + QLatin1StringView(name));
    waitUntil([&] { return QFileInfo::exists(dir + QStringLiteral("/args")); });
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SchemlinList, ShownProductItemLines)
{
    using SchemlinHandOver::ShownProduct;
    // ShownProduct's fields, as the cases fill them, are quantity, part number, type, symbol,
    // kind, stroke, two ID codes and an optional customer part number. The expected strings pin
    // exact spacing: the double blank before id or stroke attributes, and whether ">" follows a
    // blank.
    struct Case {
        const char *name;
        ShownProduct p;
        QString line;
    } cases[] = {
        {"plain catalogue product",
         {"2", "1234", "TYPE-1", "S1", "", "", "", "", std::nullopt},
         R"(<item quantity="2" part-no="1234" type="TYPE-1" symbol="S1" >)"},
        {"configured: blanks leave both ID codes",
         {"1", "55", "CFG", "S", "F", "", " A B ", "\tC D\n", std::nullopt},
         R"(<item quantity="1" part-no="55" type="CFG" symbol="S"  id1="AB" id2="CD">)"},
        {"stroke kind: stroke and type code with the stroke, blank before the end",
         {"1", "77", "DSBC-32-", "S", "X", "100", "", "", std::nullopt},
         QStringLiteral(R"(<item quantity="1" part-no="77" type="DSBC-32-" symbol="S"  )"
                        R"(x-stroke="100" id1="%1" >)")
             .arg(Stroke::InsertStrokeLength(QStringLiteral("DSBC-32-"), QStringLiteral("100")))},
        {"every value escaped: no attribute or markup can be slipped in",
         {"1\"", "1&2", "T\" onload=\"x", "<s>", "", "", "", "", QStringLiteral("C\"<&>")},
         R"(<item quantity="1&quot;" part-no="1&amp;2" type="T&quot; onload=&quot;x" )"
         R"(symbol="&lt;s&gt;"  cust-part-no="C&quot;&lt;&amp;&gt;">)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SchemlinHandOver::shownItem(c.p), c.line) << c.name;
}

TEST(SchemlinList, SelectionItemsAndWholeFile)
{
    using SchemlinHandOver::ListProduct;
    // A selection item always has quantity 1, whatever the selection. A Key adds id1, id2 and
    // cust-part-no, escaped like the rest.
    const QString plain = SchemlinHandOver::listItem({"11", "A-1", "S", std::nullopt});
    const QString keyed =
        SchemlinHandOver::listItem({"12", "B\"2", "S", ListProduct::Key{"I1", "I&2", "K"}});
    EXPECT_EQ(plain, R"(<item quantity="1" part-no="11" type="A-1" symbol="S" >)");
    EXPECT_EQ(keyed, R"(<item quantity="1" part-no="12" type="B&quot;2" symbol="S"  )"
                     R"(id1="I1" id2="I&amp;2" cust-part-no="K" >)");
    // Every line ends in CRLF. Each item line is followed by its own closing tag, inside the root
    // element that carries the creator attribute.
    const QByteArray golden = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                              "<parts-list creator=\"Orvanta Pro\">\r\n"
                              "<item quantity=\"1\" part-no=\"11\" type=\"A-1\" symbol=\"S\" >\r\n"
                              "</item>\r\n"
                              "</parts-list>\r\n";
    EXPECT_EQ(SchemlinHandOver::partsList({plain}), golden);
    EXPECT_EQ(SchemlinHandOver::partsList({}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<parts-list creator=\"Orvanta Pro\">\r\n</parts-list>\r\n");
    // "&" in a value is written escaped: raw, it would make the file no XML at all. The file
    // reads back with the value as it was.
    QXmlStreamReader xml(SchemlinHandOver::partsList({keyed}));
    QString id2;
    // The loop stops on a parse error as well as at the end, so hasError() tells the two apart.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd())
        if (xml.isStartElement() && xml.name() == u"item")
            id2 = xml.attributes().value(QStringLiteral("id2")).toString();
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    EXPECT_EQ(id2, u"I&2");
    // UTF-8 without byte-order mark.
    const QByteArray umlaut = SchemlinHandOver::partsList({QStringLiteral("\u00e4")});
    EXPECT_TRUE(umlaut.contains("\xc3\xa4"));
    EXPECT_TRUE(umlaut.startsWith("<?xml"));
}

TEST(SchemlinHandOver, FakeToolGetsThePrivateFileAsItsOneArgument)
{
    QTemporaryDir tools;
    const QString tool = fakeTool(tools.path());
    Launcher launcher;
    // The item text contains a shell-style "$(id)". The copied file must still equal the list byte
    // for byte.
    const QByteArray list = SchemlinHandOver::partsList({QStringLiteral("<item x=\"$(id)\">")});
    const SchemlinHandOver::Result r = SchemlinHandOver::handOver(launcher, tool, list);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The argument record is the file path plus one newline, so the tool got exactly one argument.
    EXPECT_EQ(waitForRecord(tools.path(), "args"), r.file.toUtf8() + '\n');
    EXPECT_EQ(waitForRecord(tools.path(), "file.tmp"), list);
    const QFileInfo file(r.file);
    EXPECT_TRUE(file.fileName().startsWith(u'~'));
    EXPECT_TRUE(file.fileName().endsWith(u".tmp"));
    EXPECT_EQ(file.absolutePath() + u'/', FileUtils::GetTempDir());
    // The mask keeps all Qt permission bits. Only the read and write bits of owner and user may be
    // set: the file is not executable and is closed to group and others. The temporary directory
    // itself must have no group or other bits.
    EXPECT_EQ(file.permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QFileInfo(FileUtils::GetTempDir()).permissions() & 0x00ff,
              QFileDevice::Permissions());
    // Each hand-over has its own file.
    EXPECT_NE(SchemlinHandOver::writeFile(list), r.file);

    // No edition known, or a relative name: not started, the message, the file stays.
    for (const QString &program : {QString(), QStringLiteral("schemlin")}) {
        const SchemlinHandOver::Result failed = SchemlinHandOver::handOver(launcher, program, list);
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.message, u"Couldn't start Schemlin");
        EXPECT_TRUE(QFileInfo::exists(failed.file));
    }
}

// The real window: the fake tool is the starter edition found in the settings.
class MainWindowSchemlin : public DetailMainWindow {
protected:
    QTemporaryDir tools;
    QString tool;
    // The texts of the boxes the window showed since the last forget.
    QStringList warnings() const { return scriptedPrompts(main->prompts()).messages(); }

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        tool = fakeTool(tools.path());
        {
            SettingsStore store(SettingsStore::defaultPath());
            store.WriteString(QStringLiteral("Schemlin/ExePath"), tool);
        }
        DetailMainWindow::SetUp();
    }
    SchemlinController &controller() { return *main->findChild<SchemlinController *>(); }
    // Picks the first visible row in list order whose BTN_ equals kind, skipping accessory
    // categories. It makes that row the only selection and shows its information. FAIL() ends the
    // test if none is found.
    void showFirst(const QString &kind)
    {
        CatalogueView *view = main->findChild<CatalogueView *>();
        for (int r : list().order())
            if (list().isVisible(r) && list().row(r).BTN_ == kind && !list().row(r).IsAccCategory) {
                view->clearSelection();
                view->Focus_and_Select_Node(r);
                main->catalogueView->ShowProductInformation(false);
                return;
            }
        FAIL() << "no product of kind " << kind.toStdString();
    }
};

TEST_F(MainWindowSchemlin, ButtonHandsTheShownProductToTheFoundEdition)
{
    // The empty kind picks a catalogue product, so stroke and both ID codes are expected empty in
    // the item below.
    showFirst(QString());
    const TListData row = shown();
    auto *button = main->findChild<QAbstractButton *>(QStringLiteral("ButtonAdd2Schemlin"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisibleTo(main.get()));
    button->click();
    const QString file = controller().lastFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(waitForRecord(tools.path(), "args"), file.toUtf8() + '\n');
    const QString quantity = main->findChild<QLineEdit *>(QStringLiteral("EditNo"))->text();
    const QString type = main->findChild<QLabel *>(QStringLiteral("LabelTypeCode"))->text();
    // The expected file is rebuilt from what the panel shows: the quantity from EditNo and the
    // type from LabelTypeCode, not from the row.
    const QByteArray expected = SchemlinHandOver::partsList({SchemlinHandOver::shownItem(
        {quantity, row.PARTNO_, type, row.SYM_, row.BTN_, "", "", "", std::nullopt})});
    EXPECT_EQ(waitForRecord(tools.path(), "file.tmp").toStdString(), expected.toStdString());
    EXPECT_TRUE(expected.contains(QByteArray("part-no=\"" + row.PARTNO_.toUtf8() + '"')));
}

TEST_F(MainWindowSchemlin, KeyActionUsesTheProfessionalEditionAndKeepsTheButtonsEdition)
{
    showFirst(QString());
    scriptedPrompts(main->prompts()).clear();
    ActionRegistry &actions = main->findChild<ShellController *>()->actions();
    ASSERT_TRUE(actions.hasHandler(3));
    ASSERT_TRUE(actions.hasHandler(24));
    // Only the starter edition is installed: the key asks for the professional one and fails.
    EXPECT_EQ(actions.run(3), ActionRegistry::Result::Ran);
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Couldn't start Schemlin")});
    EXPECT_FALSE(QFileInfo::exists(tools.path() + QStringLiteral("/args")));
    // The button still starts the starter edition.
    EXPECT_EQ(controller().startFile(), tool);
    controller().ButtonAdd2SchemlinClick();
    EXPECT_EQ(waitForRecord(tools.path(), "args"), controller().lastFile().toUtf8() + '\n');
    EXPECT_EQ(warnings().size(), 1);
}

// Both editions installed: each button offers its own edition menu, and the edition chosen in
// either stays for the later hand-overs.
class MainWindowBothSchemlinEditions : public DetailMainWindow {
protected:
    QTemporaryDir starter, professional;
    // Both edition paths are written, each to its own fake tool in its own directory, so a record
    // shows which edition ran.
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        {
            SettingsStore store(SettingsStore::defaultPath());
            store.WriteString(QStringLiteral("Schemlin/ExePath"), fakeTool(starter.path()));
            store.WriteString(QStringLiteral("Schemlin/ExePathP"), fakeTool(professional.path()));
        }
        DetailMainWindow::SetUp();
    }
};

TEST_F(MainWindowBothSchemlinEditions, MultiSelectionButtonOffersItsOwnEditionMenu)
{
    auto *controller = main->findChild<SchemlinController *>();
    auto *single = main->findChild<QMenu *>(QStringLiteral("PopupMenuSchemlin"));
    auto *multi = main->findChild<QMenu *>(QStringLiteral("PopupMenuSchemlinMulti"));
    ASSERT_TRUE(controller && single && multi);
    const auto names = [](const QMenu *m) {
        QStringList n;
        for (const QAction *a : m->actions())
            n << a->objectName();
        return n;
    };
    // Both menus list the professional entry before the starter entry. With two editions installed
    // and none chosen yet, startFile is empty.
    EXPECT_EQ(names(single), (QStringList{"Schemlin5Professional1", "Schemlin5Starter1"}));
    EXPECT_EQ(names(multi), (QStringList{"Schemlin5ProfessionalMulti", "Schemlin5StarterMulti"}));
    EXPECT_TRUE(controller->startFile().isEmpty());

    // The window is resized so the multi-selection button and list are on screen for the real
    // mouse input that follows.
    main->resize(1300, 800);
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    clickThenCtrlClick(rows);
    // clickThenCtrlClick can fail fatally inside a helper, which returns only from the helper, so
    // the test stops here.
    if (HasFatalFailure())
        return;
    auto *button = main->findChild<QAbstractButton *>(QStringLiteral("ButtonAdd2SchemlinMulti"));
    ASSERT_TRUE(button && button->isEnabled());
    ASSERT_TRUE(RealInput::click(button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return multi->isVisible(); }, 5000));
    ASSERT_TRUE(RealInput::clickMenuEntry(
        multi, multi->findChild<QAction *>(QStringLiteral("Schemlin5StarterMulti"))));
    // Choosing the starter entry in the multi menu hands over every selected row, does not run the
    // professional tool, and becomes the edition later hand-overs use.
    const QByteArray list = waitForRecord(starter.path(), "file.tmp");
    for (const TListData &r : rows)
        EXPECT_TRUE(list.contains(QByteArray("part-no=\"" + r.PARTNO_.toUtf8() + '"')))
            << list.toStdString();
    EXPECT_FALSE(QFileInfo::exists(professional.path() + QStringLiteral("/args")));
    EXPECT_EQ(controller->startFile(), starter.path() + QStringLiteral("/schemlin"));
}

// The product list's menu entry hands the clicked product over, as the button does.
TEST_F(MainWindowSchemlin, ListMenuEntryHandsTheClickedProductOver)
{
    main->resize(1300, 800);
    const TListData row = selectCatalogueProducts(1).front();
    auto *view = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
    // Column 1 of the clicked product's row, so the right click lands on a cell of that row.
    const QModelIndex index = main->catalogueView->model()->indexOfRow(
        int(list().indexOfPartNo(row.PARTNO_.toString())), 1);
    ASSERT_TRUE(RealInput::clickItem(view, index));
    ASSERT_TRUE(
        RealInput::click(view->viewport(), view->visualRect(index).center(), Qt::RightButton));
    auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, menu->findChild<QAction *>("DMSchemlin")));
    const QString file = controller().lastFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(waitForRecord(tools.path(), "args"), file.toUtf8() + '\n');
    EXPECT_TRUE(waitForRecord(tools.path(), "file.tmp")
                    .contains(QByteArray("part-no=\"" + row.PARTNO_.toUtf8() + '"')));
}
