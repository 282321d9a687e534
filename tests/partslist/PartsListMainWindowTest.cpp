// The parts-list commands through the real main window, its parts-list window and dialogs and the
// real catalogue: the lists the user builds, quick add with the web stand-in, and the clipboard.
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/AccessoryController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/ClipboardAccess.h"
#include "partslist/PartsListCodec.h"
#include "partslist/PartsListState.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/PartsListCommands.h"
#include "partslist/ui/export/PartsListExports.h"
#include "partslist/ui/export/RunProgressPanel.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/CatalogueFixture.h"
#include "support/ExportAnswers.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "support/WebStandIn.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

// Each test gets a fresh main window whose settings live in a temporary directory. The parts-list
// forms are created by the fixture and registered in ProgramWindows before the window is shown.
// `commands` and `store` are taken from the running window only after its first activation is
// done.
class PartsListMainWindow : public ::testing::Test {
protected:
    // Holds the settings and every list file a test writes; it is removed with the fixture, after
    // TearDown has run.
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> main;
    // A child of the main window, found in SetUp; it is only valid until `main` is reset in
    // TearDown.
    PartsListCommands *commands = nullptr;
    // Points into the main window's context, so it must not be used once `main` is gone.
    PartsListStore *store = nullptr;

    void SetUp() override
    {
        // Set before the main window is created, so the settings it reads and writes are looked up
        // under the temporary directory and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        main = std::make_unique<TMainForm>();
        // A non-empty startup error means the window did not start; the test stops here rather
        // than drive a half-built window.
        ASSERT_TRUE(main->startupError().isEmpty());
        ProgramWindows &w = windows();
        // The forms are made here and deleted in TearDown; ProgramWindows holds them as plain
        // pointers for the code under test.
        w.MainForm = main.get();
        w.PartListForm = new TPartListForm;
        w.QuickAddForm = new TQuickAddForm;
        w.PartsListEditForm = new TPartsListEditForm;
        w.PartsListFormDeleteAllItems = new TPartsListFormDeleteAllItems;
        w.ExportForm = new TExportForm;
        w.xQartoImportExport = new TxQartoImportExport;
        main->show();
        main->activateWindow();
        // Waiting for activation, then checking firstActivationDone, makes sure the window's
        // start-up work has run before its children are looked up.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(main->firstActivationDone());
        commands = main->findChild<PartsListCommands *>();
        ASSERT_NE(commands, nullptr);
        // The store behind every tab; model() reads its active tab.
        store = &main->context().PartsList->lists;
    }
    void TearDown() override
    {
        ProgramWindows &w = windows();
        // The list window sits inside the main window: it goes first, as at the program's end.
        delete w.PartListForm;
        // The main window goes after the list window and before the free-standing dialogs.
        main.reset();
        delete w.QuickAddForm;
        delete w.PartsListEditForm;
        delete w.PartsListFormDeleteAllItems;
        delete w.ExportForm;
        delete w.xQartoImportExport;
        // Clears the pointers to the deleted forms, so the next test starts from empty entries.
        w = ProgramWindows{};
        // Unset only after every window is gone.
        qunsetenv("XDG_CONFIG_HOME");
    }
    // What the window asks the user is answered here.
    ScriptedPrompts &scripted() { return scriptedPrompts(main->prompts()); }
    // The catalogue as the catalogue view currently holds it.
    const ProductList &list() { return *main->findChild<CatalogueView *>()->productList(); }
    // `position` is a place in the view's display order, not a row index: order() maps it to the
    // row, so product(5) is the sixth product shown.
    const TListData &product(int position)
    {
        return list().row(list().order()[std::size_t(position)]);
    }
    PartsListModel &model() { return *store->activeModel(); }
    // Writes the started server's base address under the web service key of the application
    // settings, then has the search input reread its settings so later look-ups go there.
    void askTheStandIn(const WebStandIn &standIn)
    {
        main->context().ApplicationINI->WriteString(
            QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
        main->searchInput()->refreshSettings();
    }
    QTableView &view() { return *windows().PartListForm->activeList(); }
    // Reads column c of every row of the active tab in model order; after a quantity sort, for
    // example, it gives the quantities from top to bottom.
    QStringList column(int c)
    {
        QStringList s;
        for (const auto &r : model().rows())
            s << r[c];
        return s;
    }
};

TEST_F(PartsListMainWindow, MixedRowsSortMergeMultiplyAndRound)
{
    // Quick add of part numbers builds the list; one product twice, one typed code unknown.
    const TListData &a = product(5), &b = product(6), &c = product(7);
    // Tab-separated quantity and part number lines: a appears twice (3 and 4), and X-UNKNOWN
    // matches no product but still becomes a row, so five rows in all.
    QGuiApplication::clipboard()->setText("3\t" + a.PARTNO_ + "\n10\tX-UNKNOWN\n1\t" + b.PARTNO_ +
                                          "\n4\t" + a.PARTNO_ + "\n7\t" + c.PARTNO_);
    windows().QuickAddForm->QA_Type->setChecked(false);
    // The spy is made before the click so that a quick finish is not missed.
    QSignalSpy done(&commands->quickAddRunner(), &QuickAddRunner::finished);
    // The quick-add dialog is answered with Accepted through the scripted prompts.
    scripted().dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    commands->QuickAddButton->click();
    ASSERT_TRUE(done.wait(kPatienceMs));
    ASSERT_EQ(model().rowCount(), 5);

    // Sort by quantity: numbers in numeric order; again: descending.
    scripted().answers = {QMessageBox::Yes, QMessageBox::Yes};
    view().horizontalHeader()->sectionClicked(Quantity);
    // Numeric, not text order: as strings, "10" would come before "3".
    EXPECT_EQ(column(Quantity), QStringList({"1", "3", "4", "7", "10"}));
    view().horizontalHeader()->sectionClicked(Quantity);
    EXPECT_EQ(column(Quantity), QStringList({"10", "7", "4", "3", "1"}));

    // Merge: the two rows of a go together, the others stay.
    scripted().answers.push_back(QMessageBox::Ok);
    // a's rows 3 and 4 merge into one row of 7, so five rows become four.
    commands->BtnConsolidate->click();
    ASSERT_EQ(model().rowCount(), 4);
    EXPECT_EQ(column(PartNo).count(a.PARTNO_), 1);
    const int rowA = int(column(PartNo).indexOf(a.PARTNO_));
    EXPECT_EQ(model().rows()[std::size_t(rowA)][Quantity], "7");

    // Multiply the selected row by 10, then round every row up to its packing unit.
    // Both from the list's menu, opened on the row.
    view().selectRow(rowA);
    // Finds each action by object name in the list form and chooses them in turn from the context
    // menu. The menu is opened by a real right click at the centre of rowA's part number cell,
    // which is scrolled into view first.
    const auto fromRowMenu = [this, rowA](const QList<const char *> &names) {
        QList<QAction *> path;
        for (const char *name : names)
            path << windows().PartListForm->findChild<QAction *>(QString::fromLatin1(name));
        const QModelIndex cell = view().model()->index(rowA, PartNo);
        view().scrollTo(cell);
        return RealInput::chooseInMenu(view().viewport(), path, view().visualRect(cell).center(),
                                       Qt::RightButton);
    };
    // This menu path multiplies the selection by 10 here: 7 becomes 70.
    ASSERT_TRUE(fromRowMenu({"CurrentSelectionQuantity", "x101"}));
    EXPECT_EQ(model().rows()[std::size_t(rowA)][Quantity], "70");
    // With a packing unit of 25, rounding up takes 70 to the next multiple, 75.
    model().setCells(rowA, {{PU, QStringLiteral("25")}});
    ASSERT_TRUE(fromRowMenu({"AdjusttoPackagingUnits"}));
    EXPECT_EQ(model().rows()[std::size_t(rowA)][Quantity], "75");

    // A double-click opens the row editor; a list docked inside the main window is first made
    // high enough for it.
    QWidget *panel = main->findChild<QWidget *>(QStringLiteral("PanelPartsList"));
    // Docked and under 300 high before the editor opens; editorPanelHeight is read inside the
    // dialog callback, so it is measured while the editor is showing.
    ASSERT_LT(panel->height(), 300);
    int editorPanelHeight = 0;
    scripted().dialogs.push_back([&](QDialog &) {
        editorPanelHeight = panel->height();
        return int(QDialog::Rejected);
    });
    // The signal is emitted directly, not through a real double click; the editor is rejected, so
    // the row stays as it was.
    view().doubleClicked(model().index(rowA, Remarks));
    EXPECT_GE(editorPanelHeight, 300);

    // The quick-add choices are kept for the next start.
    windows().QuickAddForm->RBSemicolon->setChecked(true);
    // Both choices differ from the defaults, so the file shows false for each once saved.
    windows().QuickAddForm->RB2->setChecked(true);
    main->SaveFormStatus();
    ASSERT_EQ(main->context().ApplicationINI->saveError(), QString());
    // A new SettingsStore on the file shows what was written, not what the window holds in memory.
    const SettingsStore saved(SettingsStore::defaultPath());
    EXPECT_FALSE(saved.ReadBool(QStringLiteral("FieldSeparatorTAB"), true));
    EXPECT_FALSE(saved.ReadBool(QStringLiteral("QuickAddRB1"), true));
    // Saving does not put the radio buttons back: RB1 stays unchecked.
    EXPECT_FALSE(windows().QuickAddForm->RB1->isChecked()) << "the choice itself was undone";
}

TEST_F(PartsListMainWindow, QuickAddOfKnownUnknownAndOnlineCodes)
{
    // The server is given the fixture's release data, so codes unknown to the local catalogue can
    // still be found through it.
    WebStandIn standIn{WebStandIn::Data::fromRelease(CatalogueFixture::release())};
    ASSERT_TRUE(standIn.start());
    askTheStandIn(standIn);
    // Marks the internet as available so quick add may ask the server.
    main->context().IsInternetAvailable = true;

    const TListData &known = product(12);
    // The release's ID code for release row 9; `online` is that row's part number, which quick add
    // should put into the third list row.
    const QString idCode = WebStandIn::releaseIdCode(9);
    const QString online = CatalogueFixture::release()->PARTNO_.at(9).toString();
    // Fields are quantity, part number and ID code. The second line has only a code that matches
    // nothing, and the third has an online code plus a fourth field, ZZ.
    QGuiApplication::clipboard()->setText("2\t" + known.PARTNO_ + "\t\n" + "1\t\tNOT-A-PRODUCT\n" +
                                          "5\t\t" + idCode + "\tZZ\n");
    QSignalSpy done(&commands->quickAddRunner(), &QuickAddRunner::finished);
    scripted().dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    commands->QuickAddButton->click();
    ASSERT_TRUE(done.wait(kPatienceMs));
    ASSERT_EQ(model().rowCount(), 3);
    const auto &rows = model().rows();
    EXPECT_EQ(rows[0][PartNo], known.PARTNO_);
    EXPECT_EQ(rows[0][Designation], known.DESCRIPTION_);
    // A row found in the catalogue is not painted grey.
    EXPECT_NE(rows[0].links.ItemColor, 0xC0C0C0u);
    EXPECT_EQ(rows[1][ID1], "NOT-A-PRODUCT");
    EXPECT_EQ(rows[1].links.ItemColor, 0xC0C0C0u); // grey
    EXPECT_EQ(rows[2][PartNo], online);
    EXPECT_EQ(rows[2][Quantity], "5");
    // The grey also reaches the table: row 1 of the view at index 1 returns it as its background.
    EXPECT_EQ(windows().PartListForm->listView(1)->model()->data(
                  windows().PartListForm->listView(1)->model()->index(1, 0), Qt::BackgroundRole),
              QVariant(QColor(0xC0, 0xC0, 0xC0)));
}

// Quick add and the export runs show in the window's one progress panel, one run at a time: a
// run of the other kind does not start while one goes on.
TEST_F(PartsListMainWindow, LongRunsShareOneProgressPanelOneRunAtATime)
{
    WebStandIn standIn{WebStandIn::Data::fromRelease(CatalogueFixture::release())};
    ASSERT_TRUE(standIn.start());
    askTheStandIn(standIn);
    TPartListForm &form = *windows().PartListForm;
    // Exactly one widget carries this name, and both the form and the commands point at that same
    // panel.
    const QList<QWidget *> panels =
        form.findChildren<QWidget *>(QStringLiteral("PanelQuickAddInProgress"));
    ASSERT_EQ(panels.size(), 1);
    RunProgressPanel *panel = form.PanelQuickAddInProgress;
    ASSERT_EQ(panels.first(), panel);
    EXPECT_EQ(commands->PanelQuickAddInProgress, panel);
    PartsListExports &exports = main->partsListExports();
    QAction *deliveryDates =
        form.findChild<QAction *>(QStringLiteral("ButtonDeliveryDatePartsList"));
    ASSERT_TRUE(deliveryDates);
    // Sixty rows of distinct products, each with quantity 1; with the two quick-add lines, the
    // list the delivery-date run counts has at least 62 rows.
    std::vector<PartsListRow> rows(60);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i][Quantity] = QStringLiteral("1");
        rows[i][PartNo] = product(int(i)).PARTNO_;
    }
    store->addRows(1, rows);
    store->setActiveTab(0);

    // Quick add runs: the delivery dates wait.
    QGuiApplication::clipboard()->setText("1\t" + product(70).PARTNO_ + "\n2\t" +
                                          product(71).PARTNO_);
    QSignalSpy quickAddDone(&commands->quickAddRunner(), &QuickAddRunner::finished);
    scripted().dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
    commands->QuickAddButton->click();
    // Checked right after the click, before any waiting: the run is still going.
    ASSERT_TRUE(commands->quickAddRunning());
    EXPECT_TRUE(panel->isVisibleTo(&form));
    EXPECT_EQ(panel->QuickAddInProgessHeader->text(), commands->QuickAddButton->text());
    // Delivery dates are asked for while quick add runs: no run starts, and the panel keeps the
    // quick-add header.
    exports.deliveryDates().ButtonDeliveryDatePartsListClick();
    EXPECT_FALSE(exports.run().runs().isRunning());
    EXPECT_EQ(panel->QuickAddInProgessHeader->text(), commands->QuickAddButton->text());
    ASSERT_TRUE(quickAddDone.wait(kPatienceMs));
    EXPECT_FALSE(panel->isVisibleTo(&form));
    const int added = model().rowCount();
    // At least 60 + 2; a match through the catalogue may add more.
    EXPECT_GE(added, 62);

    // The delivery dates run in the same panel: quick add waits; Cancel ends the run.
    QSignalSpy runDone(&exports.run().runs(), &ListRuns::finished);
    // The window must be exposed before a command is chosen with real input.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));
    ASSERT_TRUE(RealInput::chooseCommand(&form, deliveryDates));
    ASSERT_TRUE(exports.run().runs().isRunning());
    EXPECT_TRUE(panel->isVisibleTo(&form));
    // The header now shows the delivery-date action's tool tip instead of the quick-add text.
    EXPECT_EQ(panel->QuickAddInProgessHeader->text(), deliveryDates->toolTip());
    // Counted against every row; the first answers may be in by now.
    EXPECT_TRUE(panel->QuickAddinProgressNoOfItemsProcessed->text().endsWith(
        QStringLiteral("/%1").arg(added)))
        << panel->QuickAddinProgressNoOfItemsProcessed->text().toStdString();
    bool dialogShown = false;
    scripted().dialogs.push_back([&dialogShown](QDialog &) {
        dialogShown = true;
        return int(QDialog::Accepted);
    });
    // Called directly while the export run goes on: no quick-add dialog is shown and no quick add
    // starts.
    commands->ProceedQuickAdd();
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(commands->quickAddRunning());
    panel->ButtonCancel->click();
    // The count is checked first, since the run may end before wait() is entered.
    ASSERT_TRUE(runDone.count() > 0 || runDone.wait(kPatienceMs));
    EXPECT_FALSE(panel->isVisibleTo(&form));
    // The panel is released for the next run, and the cancelled run added no rows.
    EXPECT_FALSE(panel->isTaken());
    EXPECT_EQ(model().rowCount(), added);
}

TEST_F(PartsListMainWindow, CopiesPasteAsTextAndHtml)
{
    PartsListRow r;
    r[Quantity] = QStringLiteral("2");
    r[PartNo] = product(3).PARTNO_;
    r[Type] = product(3).TYPE_;
    r[ID1] = product(3).TYPE_;
    // The remark holds <, & and a tab, to show how each clipboard form treats them.
    r[Remarks] = QStringLiteral("a < b & c\td");
    // Adds a new tab after the active one, holding just this row.
    store->addRows(store->activeTab() + 1, {r});

    // This copy command writes only the part number and quantity: part number, tab, 2, CR LF.
    ASSERT_TRUE(RealInput::chooseCommand(windows().PartListForm, commands->PartListCopyForSAP));
    const QMimeData *m = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(m->text(), r[PartNo] + "\t2\r\n");
    EXPECT_FALSE(m->hasFormat(ClipboardFormats::OwnMimeType)); // our monitor reads it too

    // Every column, with a header.
    scriptedPrompts(main->prompts()).dialogs.push_back([](QDialog &dialog) {
        auto &d = static_cast<TExportForm &>(dialog);
        for (int p = 0; p < int(d.options().columns().size()); ++p)
            d.options().setColumnChecked(p, true);
        d.options().CBWithTableHeader = true;
        return int(mrOk);
    });
    commands->Copy_Image->click();
    m = QGuiApplication::clipboard()->mimeData();
    // In plain text the tab inside the remark becomes a space, so it does not split the column; <
    // and & stay as they are.
    EXPECT_TRUE(m->text().contains("\ta < b & c d\t")) << m->text().toStdString();
    const QString html = QString::fromUtf8(m->data("text/html"));
    // In the HTML, < and & are escaped while the tab is kept.
    EXPECT_TRUE(html.contains("a &lt; b &amp; c\td")) << html.toStdString();
    EXPECT_TRUE(html.contains("<tbody><tr>"));
}

} // namespace

TEST_F(PartsListMainWindow, ADamagedFileOpenedKeepsItsRowsBeforeTheDamageAndSaysSoOnce)
{
    const TListData &a = product(5), &b = product(6);
    store->addRows(store->activeTab() + 1, {PartsListRow{}});
    // A separate store writes a valid two-row list in the file format: a with quantity 2, b with
    // quantity 3.
    PartsListStore scratch;
    scratch.addRows(1, {PartsListRow{}, PartsListRow{}});
    scratch.model(1)->setCells(0, {{Quantity, QStringLiteral("2")}, {PartNo, a.PARTNO_}});
    scratch.model(1)->setCells(1, {{Quantity, QStringLiteral("3")}, {PartNo, b.PARTNO_}});
    const QByteArray whole = scratch.writeStream(1);
    const QString path = dir.filePath(QStringLiteral("Damaged.OV+"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(whole.size() - 100)); // the second row is cut short
    }
    TPartListForm &form = *windows().PartListForm;
    const QString tabName = store->name(store->activeTab());
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    // Cleared so that the messages checked below come only from this load; the file dialog is
    // answered with the damaged file.
    prompts.clear();
    prompts.files.push_back(path);

    // A real click needs the button on screen, so the window is sized and pending events are
    // handled first.
    main->resize(1300, 900);
    QApplication::processEvents();
    ASSERT_TRUE(RealInput::click(form.ButtonLoadPL));

    // Only the row written before the damage is loaded: a with quantity 2.
    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(column(PartNo), QStringList{a.PARTNO_});
    EXPECT_EQ(column(Quantity), QStringList{QStringLiteral("2")});
    const QStringList shown = prompts.messages();
    // Exactly one message, naming the file and saying it is damaged.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(u"Damaged.OV+")) << qPrintable(shown[0]);
    EXPECT_TRUE(shown[0].contains(u"damaged")) << qPrintable(shown[0]);
    // The load fills the active tab without renaming it.
    EXPECT_EQ(store->name(store->activeTab()), tabName);
}

TEST_F(PartsListMainWindow, SavedListsKeepTheirColumnWidthsAsStored)
{
    TPartListForm &form = *windows().PartListForm;
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.clear();
    main->resize(1300, 900);
    QApplication::processEvents();
    // Answers the save dialog with a path in the temporary directory, clicks Save for real and
    // decodes the file. A file that stores no widths gives an empty Widths.
    const auto savedWidths = [&](const char *name) {
        const QString saveTo = dir.filePath(QString::fromLatin1(name));
        prompts.files.push_back(saveTo);
        EXPECT_TRUE(RealInput::click(form.ButtonSavePL));
        QFile f(saveTo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return PartsListCodec::read(f.readAll()).widths.value_or(PartsListCodec::Widths{});
    };
    // Writes a one-row list file whose ID1 and ID2 columns are idWidth wide and whose part number
    // column is partNoWidth wide; the other widths are as the model gives them.
    const auto fileWith = [&](const char *name, int idWidth, int partNoWidth) {
        PartsListStore scratch;
        scratch.addRows(1, {PartsListRow{}});
        scratch.model(1)->setCells(0,
                                   {{Quantity, QStringLiteral("1")}, {PartNo, product(5).PARTNO_}});
        PartsListModel::Widths w = scratch.model(1)->columnWidths();
        w[ID1] = w[ID2] = idWidth;
        w[PartNo] = partNoWidth;
        scratch.model(1)->setColumnWidths(w);
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scratch.writeStream(1));
        return path;
    };

    // A new list has the widths the window declares: the ID codes 10, the part number 60.
    store->addRows(store->activeTab() + 1, {PartsListRow{}});
    const auto fresh = savedWidths("Fresh.OV+");
    EXPECT_EQ(fresh[ID1], 10);
    EXPECT_EQ(fresh[ID2], 10);
    EXPECT_EQ(fresh[PartNo], 60);

    // A narrow list opened after a wide one is saved as narrow as it was stored.
    prompts.files.push_back(fileWith("Wide.OV+", 200, 200));
    // The wide list is opened first, so the narrow one that follows must not keep its widths of
    // 200.
    ASSERT_TRUE(RealInput::click(form.ButtonLoadPL));
    prompts.files.push_back(fileWith("Narrow.OV+", 10, 60));
    ASSERT_TRUE(RealInput::click(form.ButtonLoadPL));
    // The narrow list replaced the wide one in the same tab.
    ASSERT_EQ(model().rowCount(), 1);
    const auto again = savedWidths("Again.OV+");
    EXPECT_EQ(again[ID1], 10);
    EXPECT_EQ(again[ID2], 10);
    EXPECT_EQ(again[PartNo], 60);
    // No message at any step; on failure the messages are printed.
    EXPECT_TRUE(prompts.messages().isEmpty()) << qPrintable(prompts.messages().join(u'\n'));
}

// A list that cannot be saved says where and why, in the system's words; the list stays.
TEST_F(PartsListMainWindow, FailedSaveNamesTheFileAndTheSystemsReason)
{
    TPartListForm &form = *windows().PartListForm;
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    main->resize(1300, 900);
    QApplication::processEvents();
    store->addRows(store->activeTab() + 1, {PartsListRow{}});
    // An empty regular file, used below as if it were a directory.
    const QString plainFile = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A missing parent directory gives ENOENT; a path through a regular file gives ENOTDIR.
    const struct {
        QString path;
        int reason;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing/List.OV+")), ENOENT},
        {plainFile + QStringLiteral("/List.OV+"), ENOTDIR},
    };
    for (const auto &c : cases) {
        prompts.clear();
        prompts.files.push_back(c.path);
        ASSERT_TRUE(RealInput::click(form.ButtonSavePL));
        // The expected text is built from the path and the C library's strerror text for that
        // errno, read in the local 8-bit encoding.
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("Cannot create file \"%1\". %2")
                                  .arg(c.path, QString::fromLocal8Bit(std::strerror(c.reason)))});
        // The single row is still there after each failed save.
        EXPECT_EQ(model().rowCount(), 1);
    }
}

// With the local platform installed, which offers taking in its lists.
class PartsListWithPlatform : public PartsListMainWindow {
protected:
    // Before the base SetUp creates the window: makes an empty server executable in a bin
    // directory and records that directory in the settings file. XDG_CONFIG_HOME is set first so
    // that defaultPath points into the temporary directory; the base SetUp sets it again.
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        const QString bin = dir.filePath(QStringLiteral("xq"));
        ASSERT_TRUE(QDir().mkpath(bin));
        QFile server(bin + QStringLiteral("/xQartoServer.exe"));
        ASSERT_TRUE(server.open(QIODevice::WriteOnly));
        SettingsStore(SettingsStore::defaultPath())
            .WriteString(QStringLiteral("xQarto/App/BinDirectory"), bin);
        PartsListMainWindow::SetUp();
    }
};

// The part-number look-ups see the accessory rows of an expanded row where the tree shows them:
// a platform list taken in afterwards takes the product as the earlier accessory row gives it.
TEST_F(PartsListWithPlatform, LookUpsSeeAccessoryRowsOfAnExpandedRowInTreeOrder)
{
    main->resize(1300, 900);
    // Shows the whole catalogue, so the positions below refer to all products.
    ASSERT_TRUE(chooseAllProducts(*main));
    const ProductList &products = list();
    int parentRow = -1;
    // Scans the first 200 display positions for a product that has accessories and an empty BTN_;
    // parentRow is a row index, not a position.
    for (int p = 0; p < 200 && parentRow < 0; ++p) {
        const int r = products.order()[std::size_t(p)];
        if (products.row(r).HASACC_ && products.row(r).BTN_.isEmpty())
            parentRow = r;
    }
    ASSERT_GE(parentRow, 0);
    // The product five positions below the parent is made one of the parent's accessories, with
    // type ACC-TYPE-1. Once the parent is expanded, that accessory row comes before the product's
    // own row in tree order.
    const TListData &later = product(products.positionOf(parentRow) + 5);
    ASSERT_TRUE(later.BTN_.isEmpty());
    const QString partNo = later.PARTNO_.toString();
    WebStandIn::Data data = WebStandIn::Data::fromRelease(CatalogueFixture::release());
    WebStandIn::Data::AccessoryGroup group{QStringLiteral("Mountings"), {partNo}, {}, {}};
    group.typeCodes.insert(partNo, QStringLiteral("ACC-TYPE-1"));
    data.accessories.insert(products.row(parentRow).PARTNO_.toString(), {group});
    WebStandIn standIn{data};
    ASSERT_TRUE(standIn.start());
    askTheStandIn(standIn);

    // The user opens the row's accessories.
    QTreeView *tree = main->findChild<QTreeView *>(QStringLiteral("ProductList"));
    // The row is clicked in column 1; expansion is checked on its column 0 sibling.
    const QModelIndex parent = main->catalogueView->model()->indexOfRow(parentRow, 1);
    ASSERT_TRUE(RealInput::clickItem(tree, parent));
    QSignalSpy expanded(main->accessories, &AccessoryController::expansionDone);
    // Right arrow expands the selected row; the spy waits until the accessories have arrived.
    RealInput::key(Qt::Key_Right);
    ASSERT_TRUE(expanded.wait(kPatienceMs));
    ASSERT_TRUE(tree->isExpanded(parent.sibling(parent.row(), 0)));

    // Then takes in a platform list naming the product.
    answerInstructions(scriptedPrompts(main->prompts()), true);
    // A header line and one data line, separated by CR LF: the product with quantity 3.
    QGuiApplication::clipboard()->setText(u"PartNo\tQty\r\n" + partNo + u"\t3\r\n");
    QAction *import =
        windows().PartListForm->findChild<QAction *>(QStringLiteral("Import_From_xQarto"));
    ASSERT_NE(import, nullptr);
    // Its button sits in the bottom bar, beside the list's own file buttons.
    QToolButton *button = nullptr;
    // The button is found through its default action among the bottom bar's tool buttons; the last
    // match is kept.
    for (auto *b : windows().PartListForm->PanelBottom->findChildren<QToolButton *>())
        if (b->defaultAction() == import)
            button = b;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(RealInput::click(button));

    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(column(PartNo), QStringList{partNo});
    // The type comes from the earlier accessory row, not from the product's own TYPE_.
    EXPECT_EQ(column(Type), QStringList{QStringLiteral("ACC-TYPE-1")});
    EXPECT_EQ(column(Quantity), QStringList{QStringLiteral("3")});
}

// The row editor opened by a double-click: a refill from the catalogue changes the row at once,
// so closing the editor without OK keeps it; a refill that finds nothing empties the five product
// fields, which OK then writes.
TEST_F(PartsListMainWindow, RowEditorRefillStaysWithoutOkAndAMissEmptiesTheFields)
{
    const TListData &first = product(5), &other = product(9);
    store->addRows(store->activeTab() + 1, {PartsListRow{}});
    model().setCells(0, {{Quantity, QStringLiteral("2")},
                         {PartNo, first.PARTNO_.toString()},
                         {Type, first.TYPE_.toString()},
                         {Remarks, QStringLiteral("left bay")}});
    main->resize(1300, 900);
    QApplication::processEvents();
    TPartsListEditForm &editor = *windows().PartsListEditForm;
    QString step;
    // One callback serves both openings, and `step` chooses the path. The dialog is shown and
    // exposed first, so that typing and clicks go through real input.
    const auto edit = [&](QDialog &d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (step == u"refill") {
            // Typing another part number and fetching its data fills the type field from the
            // catalogue at once.
            EXPECT_TRUE(RealInput::typeInto(editor.EditTableLinePTN, other.PARTNO_.toString()));
            EXPECT_TRUE(RealInput::click(editor.BtnGetDataForPartNo));
            EXPECT_EQ(editor.EditTableLineTYP->text(), other.TYPE_.toString());
            EXPECT_TRUE(RealInput::typeInto(editor.EditTableLineNo, QStringLiteral("7")));
            RealInput::key(Qt::Key_Escape); // closed without OK
        } else {
            // A part number expected to match no product.
            EXPECT_TRUE(RealInput::typeInto(editor.EditTableLinePTN, QStringLiteral("9999999")));
            EXPECT_TRUE(RealInput::click(editor.BtnGetDataForPartNo));
            for (QLineEdit *e :
                 {editor.EditTableLinePTN, editor.EditTableLineTYP, editor.EditTableLineDES,
                  editor.EditTableLineID1, editor.EditTableLineID2})
                EXPECT_EQ(e->text(), QString()) << qPrintable(e->objectName());
            EXPECT_TRUE(RealInput::click(editor.ButtonOK));
        }
        // The dialog's own result is handed back, as exec would return it.
        return d.result();
    };

    // Two callbacks, one for each double-click below.
    scripted().dialogs = {edit, edit};
    step = QStringLiteral("refill");
    ASSERT_TRUE(RealInput::doubleClickItem(&view(), model().index(0, PartNo)));
    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(column(PartNo), QStringList{other.PARTNO_.toString()});
    EXPECT_EQ(column(Type), QStringList{other.TYPE_.toString()});
    EXPECT_EQ(column(Quantity), QStringList{QStringLiteral("2")}); // the typed 7 is lost
    EXPECT_EQ(column(Remarks), QStringList{QStringLiteral("left bay")});

    step = QStringLiteral("miss");
    ASSERT_TRUE(RealInput::doubleClickItem(&view(), model().index(0, PartNo)));
    // After OK, each of the five product fields of the row is empty, while the quantity keeps its
    // 2.
    for (int c : {int(PartNo), int(Type), int(Designation), int(ID1), int(ID2)})
        EXPECT_EQ(column(c), QStringList{QString()}) << "column " << c;
    EXPECT_EQ(column(Quantity), QStringList{QStringLiteral("2")});
}

// Consolidating a list through its toolbar button: rows of one product merge into the first; a
// quantity that is no number stops the run with its message, the merges before it kept; rows
// without codes of different products stay apart.
TEST_F(PartsListMainWindow, ConsolidateKeepsTheMergesBeforeABadQuantity)
{
    const TListData &a = product(5), &b = product(6), &c = product(7), &d = product(8);
    // `codes` decides whether ID1 is filled, taking the product's type.
    const auto make = [](const QString &qty, const TListData &p, bool codes) {
        PartsListRow r;
        r[Quantity] = qty;
        r[PartNo] = p.PARTNO_.toString();
        r[Type] = p.TYPE_.toString();
        if (codes)
            r[ID1] = p.TYPE_.toString();
        return r;
    };
    // The rows are a 1, a 2, b x, b 1, c 1 and d 1.
    store->addRows(store->activeTab() + 1,
                   {make(QStringLiteral("1"), a, true), make(QStringLiteral("2"), a, true),
                    make(QStringLiteral("x"), b, true), make(QStringLiteral("1"), b, true),
                    make(QStringLiteral("1"), c, false), make(QStringLiteral("1"), d, false)});
    main->resize(1300, 900);
    QApplication::processEvents();

    // The OK answers the question asked before consolidating.
    scripted().answers.push_back(QMessageBox::Ok);
    ASSERT_TRUE(RealInput::click(commands->BtnConsolidate));
    // a's 1 and 2 merge into a first row of 3. b's "x" stops the run, so both b rows stay, and c
    // and d are different products and stay apart.
    EXPECT_EQ(column(PartNo),
              (QStringList{a.PARTNO_.toString(), b.PARTNO_.toString(), b.PARTNO_.toString(),
                           c.PARTNO_.toString(), d.PARTNO_.toString()}));
    EXPECT_EQ(column(Quantity), (QStringList{"3", "x", "1", "1", "1"}));
    // The question, then the error once.
    const QStringList messages = scripted().messages();
    ASSERT_EQ(messages.size(), 2);
    // The error quotes the bad text between doubled single quotes.
    EXPECT_EQ(messages[1], u"''x'' is not a valid integer value");
}
