#include "partslist/ui/PartsListCommands.h"

#include "catalogue/CatalogueProductLookup.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/ClipboardWriters.h"
#include "support/CatalogueFixture.h"
#include "support/ClipboardFake.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

class NoLinks : public PartsListCopies::LinkSource {
public:
    QString iconLink(int, const PartsListRow &, const QString &) const override { return {}; }
    QString pictureId(PartsListCopies::Picture, const QString &) const override { return {}; }
};

// The parts-list window with its commands over a small catalogue, everything else faked.
struct Fixture : PartsListHost {
    std::shared_ptr<ProductList> list =
        CatalogueFixture::list({{"100", "DSBC-32"}, {"200", "ADN-20"}, {"300", "VUVG-L10"}});
    CatalogueProductLookup lookup{list->catalogue(), list};
    ClipboardFake clip;
    ClipboardWriter writer{clip};
    NoLinks links;
    PartsListStore store;
    TPartListForm form;
    TQuickAddForm quickAdd;
    TPartsListEditForm editor;
    TPartsListFormDeleteAllItems deleteAll;
    ScriptedPrompts prompts;
    std::unique_ptr<PartsListCommands> commands;
    QString clipboardIn;
    int counts = 0;

    Fixture()
    {
        form.setStore(&store);
        commands =
            std::make_unique<PartsListCommands>(form, *this, quickAdd, editor, deleteAll, prompts);
        form.resize(900, 400);
        form.show();
    }
    QString partNoHeading() const override { return QStringLiteral("Part no."); }
    QString quantityHint() const override { return QStringLiteral("Quantity"); }
    QString partsListLabel() const override { return QStringLiteral("Parts list"); }
    AddToListInputs addInputs() const override { return {}; }
    QuickAddRunner::Context quickAddContext() const override
    {
        QuickAddRunner::Context c;
        c.list = list.get();
        c.lookup = &lookup;
        return c;
    }
    const PartsListCopies::LinkSource &linkSource(const ConfirmedConfigurations &) const override
    {
        return links;
    }
    std::optional<FullCopyRequest> askFullCopy(int, int, const QString &) override
    {
        FullCopyRequest r;
        r.options.columns = {Quantity, PartNo, Remarks};
        return r;
    }
    void handOnFullCopy(int, const QString &, const QString &, const QString &, bool) override {}
    CatalogueService *catalogueService() override { return nullptr; }
    ClipboardWriter &clipboard() override { return writer; }
    QString clipboardText() const override { return clipboardIn; }
    void countsChanged() override { ++counts; }
    bool monitorQuiet = false;
    void quietClipboardMonitor(bool quiet) override { monitorQuiet = quiet; }
    void makeRoomForEditor(QWidget &) override {}
    void centreOnMainWindow(QWidget &) override {}
    // The configurator: offered or not; a run waits until the test ends it.
    bool offered = false;
    std::function<void(std::optional<Configuration>)> pendingRun;
    bool configuratorOffered() const override { return offered; }
    bool runConfigurator(std::function<void(std::optional<Configuration>)> done) override
    {
        pendingRun = std::move(done);
        return true;
    }

    PartsListModel &model() { return *store.activeModel(); }
    QTableView &view() { return *form.activeList(); }
    void fill(const QStringList &partNos)
    {
        std::vector<PartsListRow> rows;
        for (const QString &p : partNos) {
            PartsListRow r;
            r[Quantity] = QStringLiteral("1");
            r[PartNo] = p;
            r[ID1] = p;
            rows.push_back(r);
        }
        store.addRows(1, rows);
    }
    QString order()
    {
        QString s;
        for (const auto &r : model().rows())
            s += r[PartNo];
        return s;
    }
    void select(std::initializer_list<int> rows)
    {
        view().clearSelection();
        for (int r : rows)
            view().selectionModel()->select(model().index(r, 0), QItemSelectionModel::Select |
                                                                     QItemSelectionModel::Rows);
    }
};

TEST(PartsListCommands, ColumnClickAsksThenSortsBothWays)
{
    Fixture f;
    f.fill({"b", "C", "a"});
    f.prompts.answers.push_back(QMessageBox::No);
    f.commands->ListViewColumnClick(1, PartNo);
    EXPECT_EQ(f.order(), "bCa");
    ASSERT_EQ(f.prompts.messages().size(), 1);
    EXPECT_TRUE(f.prompts.messages()[0].contains(QStringLiteral(" >PartNo<\r\n\r\n")));
    f.prompts.answers.push_back(QMessageBox::Yes);
    f.commands->ListViewColumnClick(1, PartNo);
    EXPECT_EQ(f.order(), "abC");
    f.prompts.answers.push_back(QMessageBox::Yes);
    f.commands->ListViewColumnClick(1, PartNo);
    EXPECT_EQ(f.order(), "Cba");
    f.prompts.answers.push_back(QMessageBox::Yes);
    f.commands->ListViewColumnClick(1, LineNo);
    EXPECT_EQ(f.order(), "bCa"); // line numbers give back the added order
}

TEST(PartsListCommands, SelectionEnablesMovesAndTheBlockStaysWhole)
{
    Fixture f;
    f.fill({"a", "b", "c", "d", "e"});
    EXPECT_FALSE(f.commands->BtnSortUp->isEnabled());
    f.select({0, 1});
    EXPECT_TRUE(f.commands->BtnSortUp->isEnabled());
    f.commands->BtnSortUp->click(); // a block at the top stays
    EXPECT_EQ(f.order(), "abcde");
    f.commands->SortLast->click();
    EXPECT_EQ(f.order(), "cdeab");
    f.commands->BtnSortDown->click();
    EXPECT_EQ(f.order(), "cdeab");
    f.commands->BtnSortUp->click();
    EXPECT_EQ(f.order(), "cdabe");
    EXPECT_EQ(f.form.selectedRows(1), QList<int>({2, 3}));
}

TEST(PartsListCommands, DeleteKeysActOnAnOpenEditorOnly)
{
    Fixture f;
    f.fill({"a", "b", "c", "d", "e"});
    f.select({1, 3});
    f.view().setFocus();
    QTest::keyClick(&f.view(), Qt::Key_Delete);
    EXPECT_EQ(f.order(), "ace");
    EXPECT_EQ(f.form.selectedRows(1), QList<int>({1})); // the row now at the first position

    // An open cell editor takes Delete and Ctrl+X; the toolbar's delete empties its text.
    // The menu's edit entry opens the editor over the cell where the menu was asked for.
    f.view().scrollTo(f.model().index(1, Remarks));
    const QRect cell = f.view().visualRect(f.model().index(1, Remarks));
    Q_EMIT f.view().customContextMenuRequested(cell.center());
    f.form.PopupMenuPartsList->close();
    f.commands->PartsListEdit->trigger();
    QLineEdit *e = f.view().viewport()->findChild<QLineEdit *>();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isVisible());
    e->setText(QStringLiteral("note"));
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(e->isVisible()); // Ctrl in the editor is the editor's
    EXPECT_EQ(f.order(), "ace");
    EXPECT_TRUE(f.prompts.messages().isEmpty());
    e->setText(QStringLiteral("note"));
    f.commands->Cut->click();
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(f.order(), "ace");

    // Ctrl+A on a list without a selected row selects every row and opens no editor.
    f.view().clearSelection();
    f.view().setFocus();
    QTest::keyClick(&f.view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.form.selectedRows(1).size(), 3);
}

TEST(PartsListCommands, DeleteAllEmptiesTheCheckedListsAndRenamesThem)
{
    Fixture f;
    f.fill({"a", "b"});
    f.store.model(4)->appendRows(f.model().rows());
    f.store.setName(3, QStringLiteral("Four"));
    f.prompts.dialogs.push_back([&f](QDialog &d) {
        EXPECT_EQ(&d, &f.deleteAll);
        EXPECT_TRUE(f.deleteAll.CBPartslist[0]->isChecked()); // the active list only
        EXPECT_FALSE(f.deleteAll.CBPartslist[3]->isChecked());
        EXPECT_EQ(f.deleteAll.CBPartslist[3]->text(), "Four[2]");
        f.deleteAll.CheckBoxSelectAll->setChecked(true);
        f.deleteAll.CheckBoxSelectAllClick();
        f.deleteAll.CBPartslist[0]->setChecked(false);
        f.deleteAll.CheckBoxResetSelectedNames->setChecked(true);
        return int(QDialog::Accepted);
    });
    f.view().setFocus();
    QTest::keyClick(&f.view(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.model().rowCount(), 2);
    EXPECT_EQ(f.store.model(4)->rowCount(), 0);
    EXPECT_EQ(f.store.name(3), "Parts list4");
}

TEST(PartsListCommands, ConsolidateRefusesOnAnErrorAndCopiesGoToTheClipboard)
{
    Fixture f;
    f.fill({"a", "a", "b"});
    f.model().setCells(1, {{Quantity, QStringLiteral("x")}});
    f.prompts.answers.push_back(QMessageBox::Ok);
    f.commands->BtnConsolidate->click();
    EXPECT_EQ(f.model().rowCount(), 3);
    EXPECT_EQ(f.prompts.messages().last(), "''x'' is not a valid integer value");
    f.model().setCells(1, {{Quantity, QStringLiteral("4")}});
    f.prompts.answers.push_back(QMessageBox::Ok);
    f.commands->BtnConsolidate->click();
    EXPECT_EQ(f.order(), "ab");
    EXPECT_EQ(f.model().rows()[0][Quantity], "5");

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
    ASSERT_TRUE(RealInput::chooseCommand(&f.form, f.commands->PartListCopyForQDR));
    EXPECT_EQ(f.clip.text(), "a, 5\r\nb, 1\r\n");
    EXPECT_FALSE(f.clip.last->hasFormat(ClipboardFormats::OwnMimeType));
    f.model().setCells(0, {{Remarks, QStringLiteral("<&\tx>")}});
    f.commands->Copy_Image->click();
    EXPECT_EQ(f.clip.text(), "no.\tPartNo\tRemarks\t\r\n5\ta\t<& x>\t\r\n1\tb\t\t\r\n");
    EXPECT_TRUE(f.clip.html().contains("&lt;&amp;\tx&gt;"));
}

TEST(PartsListCommands, QuickAddFixesItsListAndDisablesListCommandsWhileRunning)
{
    Fixture f;
    f.clipboardIn = QStringLiteral("2\t100\t\n1\t\tadn-20\n5\t999\tNOPE");
    f.prompts.dialogs.push_back([&f](QDialog &d) {
        EXPECT_EQ(&d, &f.quickAdd);
        EXPECT_EQ(f.quickAdd.QuickAddMemo->toPlainText(), f.clipboardIn);
        return int(QDialog::Accepted);
    });
    QSignalSpy done(&f.commands->quickAddRunner(), &QuickAddRunner::finished);
    f.commands->QuickAddButton->click();
    EXPECT_FALSE(f.commands->DelAll->isEnabled());
    EXPECT_TRUE(f.commands->PanelQuickAddInProgress->isVisible());
    EXPECT_TRUE(f.monitorQuiet); // the clipboard monitor is silent while the run reads
    f.store.setActiveTab(4);     // the run keeps its list
    ASSERT_TRUE(done.wait(kPatienceMs));
    EXPECT_FALSE(f.monitorQuiet);
    EXPECT_TRUE(f.commands->DelAll->isEnabled());
    EXPECT_FALSE(f.commands->PanelQuickAddInProgress->isVisible());
    const PartsListModel &target = *f.store.model(1);
    ASSERT_EQ(target.rowCount(), 3);
    EXPECT_EQ(target.rows()[0][PartNo], "100");
    EXPECT_EQ(target.rows()[0][Quantity], "2");
    EXPECT_EQ(target.rows()[1][PartNo], "200");
    EXPECT_EQ(target.rows()[2][PartNo], "999");
    EXPECT_EQ(target.rows()[2].links.ItemColor, RowFactory::kColorNotFound);
    EXPECT_EQ(f.store.model(5)->rowCount(), 0);
}

TEST(PartsListCommands, RowEditorWritesWithOkAndARefillAtOnce)
{
    Fixture f;
    f.fill({"a", "b"});
    f.select({0});
    f.prompts.dialogs.push_back([&f](QDialog &) {
        EXPECT_TRUE(f.editor.EditTableLinePTN->hasFocus() || !f.editor.isVisible());
        f.editor.EditTableLinePTN->setText(QStringLiteral("200"));
        f.editor.BtnGetDataForPartNo->setEnabled(true);
        f.editor.BtnGetDataForPartNo->click();
        EXPECT_EQ(f.editor.EditTableLineTYP->text(), "ADN-20");
        f.editor.EditTableLineNo->setText(QStringLiteral("7"));
        return int(QDialog::Rejected); // closed with the window's button
    });
    f.commands->ListViewDblClick(1, {});
    // The refill stays; the quantity typed in the editor is lost.
    EXPECT_EQ(f.model().rows()[0][PartNo], "200");
    EXPECT_EQ(f.model().rows()[0][Type], "ADN-20");
    EXPECT_EQ(f.model().rows()[0][Quantity], "1");

    f.prompts.dialogs.push_back([&f](QDialog &) {
        f.editor.EditTableLinePTN->clear();
        QTest::keyClicks(f.editor.EditTableLinePTN, QStringLiteral("nothing"));
        f.editor.BtnGetDataForPartNo->click();
        // The five product fields are emptied, the part number's marked.
        for (QLineEdit *e :
             {f.editor.EditTableLinePTN, f.editor.EditTableLineTYP, f.editor.EditTableLineDES,
              f.editor.EditTableLineID1, f.editor.EditTableLineID2})
            EXPECT_EQ(e->text(), QString()) << qPrintable(e->objectName());
        EXPECT_TRUE(f.editor.EditTableLinePTN->property("notFound").toBool());
        f.editor.EditTableLineTYP->clear();
        QTest::keyClicks(f.editor.EditTableLineTYP, QStringLiteral("dsbc-32"));
        f.editor.BtnGetDataForType->click();
        f.editor.EditRemarks->setText(QStringLiteral("line\tone"));
        f.editor.ButtonEditNextItem->click(); // writes this row, goes to the next
        EXPECT_EQ(f.form.selectedRows(1), QList<int>({1}));
        f.editor.EditTableLineNo->setText(QStringLiteral("9"));
        return int(QDialog::Accepted);
    });
    f.commands->ListViewDblClick(1, {});
    EXPECT_EQ(f.model().rows()[0][PartNo], "100");
    EXPECT_EQ(f.model().rows()[0][ID1], "DSBC-32");
    EXPECT_EQ(f.model().rows()[0][Remarks], "lineone");
    EXPECT_EQ(f.model().rows()[1][Quantity], "9");
}

// The configurator's answer comes later: meanwhile OK and the steps are off; no result or the
// editor's own result fills the four fields only; a result for an editor closed meanwhile is
// dropped, also when the editor is open again on another row.
TEST(PartsListCommands, ConfigureAgainFillsOnlyItsOwnEditor)
{
    Fixture f;
    f.fill({"a", "b"});
    f.select({0});
    const PartsListHost::Configuration result{"K1", "K2", "200", "ADN-20"};
    const auto waiting = [&f] {
        return !f.editor.ButtonOK->isEnabled() && !f.editor.ButtonEditNextItem->isEnabled() &&
               !f.editor.ButtonLeft->isEnabled() && !f.editor.BtnConfigureAgain->isEnabled();
    };
    f.prompts.dialogs.push_back([&](QDialog &) {
        EXPECT_TRUE(f.editor.BtnConfigureAgain->isHidden());
        return int(QDialog::Rejected);
    });
    f.commands->ListViewDblClick(1, {});

    f.offered = true;
    f.prompts.dialogs.push_back([&](QDialog &) {
        EXPECT_FALSE(f.editor.BtnConfigureAgain->isHidden());
        f.editor.BtnConfigureAgain->click();
        EXPECT_TRUE(waiting());
        f.pendingRun(std::nullopt); // closed without a configuration
        EXPECT_FALSE(waiting());
        EXPECT_EQ(f.editor.EditTableLinePTN->text(), "a");
        f.editor.BtnConfigureAgain->click();
        f.editor.ButtonEditNextItem->click(); // off while waiting
        EXPECT_EQ(f.form.selectedRows(1), QList<int>({0}));
        f.pendingRun(result);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(f.editor.EditTableLineID1->text(), "K1");
        EXPECT_EQ(f.editor.EditTableLineID2->text(), "K2");
        EXPECT_EQ(f.editor.EditTableLinePTN->text(), "200");
        EXPECT_EQ(f.editor.EditTableLineTYP->text(), "ADN-20");
        EXPECT_EQ(f.model().rows()[0][PartNo], "a"); // the row waits for OK
        return int(QDialog::Accepted);
    });
    f.commands->ListViewDblClick(1, {});
    EXPECT_EQ(f.model().rows()[0][PartNo], "200");
    EXPECT_EQ(f.model().rows()[0][ID2], "K2");

    // Closed while the run waits, then opened on the next row before the result comes.
    f.prompts.dialogs.push_back([&](QDialog &) {
        f.editor.BtnConfigureAgain->click();
        return int(QDialog::Rejected);
    });
    f.commands->ListViewDblClick(1, {});
    const auto lateRun = f.pendingRun;
    f.select({1});
    f.prompts.dialogs.push_back([&](QDialog &) {
        EXPECT_FALSE(waiting());
        lateRun(PartsListHost::Configuration{"L1", "L2", "300", "VUVG-L10"});
        EXPECT_EQ(f.editor.EditTableLinePTN->text(), "b");
        EXPECT_EQ(f.editor.EditTableLineID1->text(), "b");
        return int(QDialog::Accepted);
    });
    f.commands->ListViewDblClick(1, {});
    EXPECT_EQ(f.model().rows()[0][PartNo], "200");
    EXPECT_EQ(f.model().rows()[1][PartNo], "b");
    EXPECT_EQ(f.model().rows()[1][ID1], "b");
}

} // namespace
