#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/ShellController.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/AccessoryController.h"
#include "catalogue/ui/list/BrowseController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListLayout.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/HistoryController.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/PackArchive.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/PopupForm.h"
#include "foundation/ui/controls/PopupMenu.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListState.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/DealerEdition.h"
#include "shell/MainLayout.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "shell/ui/ShellWindows.h"
#include "shell/ui/WindowLayoutController.h"
#include "support/CatalogueFixture.h"
#include "support/CopyDialogAnswers.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/WebStandIn.h"
#include "ui_MainForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

class BrowseWindow : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    static void start(TMainForm &form)
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.firstActivationDone());
    }
    // Started with the program in the folder's "exe/" and the user's data in `data` below it,
    // showing all products.
    static void startOverAllProducts(TMainForm &form, const QTemporaryDir &dir, const QString &data)
    {
        AppContext &c = form.context();
        c.ExeDir = c.FolderLocation = dir.filePath(QStringLiteral("exe/"));
        c.APP_Pfad = dir.filePath(data);
        start(form);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(chooseAllProducts(form));
    }

    QTemporaryDir m_config;
};

// A picture pack in the folder's "exe/" with the pictures of the built-in start product.
void packBesideTheProgram(const QTemporaryDir &dir)
{
    const Catalogue &catalogue = *CatalogueFixture::release();
    const qsizetype line = catalogue.PARTNO_.IndexOf(u"5230147");
    ASSERT_GT(line, 0);
    QDir().mkpath(dir.filePath(QStringLiteral("exe")));
    ASSERT_FALSE(
        PackFixtures::writePack(dir, QStringLiteral("exe/202107.PIC"),
                                PackFixtures::picturePack(catalogue.SIG_.at(line).toString(),
                                                          catalogue.SYM_.at(line).toString(),
                                                          catalogue.PIC_.at(line).toString()))
            .isEmpty());
}

QString count(TMainForm &form)
{
    return form.findChild<QLabel *>(QStringLiteral("NoOfItemsInProductList"))->text();
}

TEST_F(BrowseWindow, CategoryClickAndTypeFilterNarrowTheList)
{
    TMainForm form;
    start(form);
    QTreeView *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    QTreeView *list = form.productListPanel().ProductList();
    const qsizetype total = form.catalogueView->productList()->size();
    const auto &tree0 = form.browse->tree();
    const auto treeId = [&tree0, tree] {
        return tree0.node(tree->currentIndex().data(Qt::UserRole + 2).toInt()).data.Id;
    };
    // The start shows the focused row's category in the tree.
    const int shown = form.catalogueView->currentRow();
    ASSERT_GE(shown, 0);
    EXPECT_EQ(treeId(), form.catalogueView->productList()->row(shown).TreeNode_[0]);
    // After the all-products node the tree follows a newly focused row to its category, and
    // following does not narrow the list.
    ASSERT_TRUE(chooseAllProducts(form));
    EXPECT_EQ(count(form), QStringLiteral("%1/%1").arg(total));
    const QModelIndex far = list->model()->index(1000, 1);
    list->scrollTo(far);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(far).center());
    const TListData &farRow = *form.catalogueView->model()->rowData(far);
    ASSERT_GT(farRow.TreeNode_[0], 0);
    ASSERT_NE(farRow.TreeNode_[0], form.catalogueView->productList()->row(shown).TreeNode_[0]);
    EXPECT_EQ(treeId(), farRow.TreeNode_[0]);
    EXPECT_EQ(list->model()->rowCount(), total) << "following does not narrow the list";

    // The first main category (the all-products node comes first).
    const QModelIndex category = tree->model()->index(1, 0);
    tree->scrollTo(category);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(category).center());
    const int narrowed = list->model()->rowCount();
    EXPECT_GT(narrowed, 0);
    EXPECT_LT(narrowed, total);
    EXPECT_EQ(count(form), QStringLiteral("%1/%2").arg(narrowed).arg(total));
    // The first row is selected and in the first input field.
    const QModelIndex current = list->currentIndex();
    ASSERT_TRUE(current.isValid());
    const int currentRow = form.catalogueView->model()->productRow(current);
    EXPECT_EQ(form.searchBar().EditID1()->text(),
              form.catalogueView->productList()->row(currentRow).TYPE_);

    // Typing into the type filter narrows the category further, keystroke by keystroke, and the
    // selected row stays selected while it stays visible.
    auto *browse = form.browse;
    QTest::mouseClick(browse->ImageFilterTypeOFF, Qt::LeftButton);
    ASSERT_TRUE(browse->FilterByType->isVisible());
    ASSERT_TRUE(browse->ImageFilterTypeON->isVisible());
    ASSERT_FALSE(browse->ImageFilterTypeOFF->isVisible());
    const QString type = form.catalogueView->productList()->row(currentRow).TYPE_;
    const QString part = type.left(type.indexOf(u'-') + 2);
    int before = list->model()->rowCount();
    for (const QChar ch : part) {
        QTest::keyClick(browse->FilterByType, ch.toLatin1());
        const int now = list->model()->rowCount();
        EXPECT_LE(now, before);
        before = now;
    }
    EXPECT_LT(before, narrowed);
    EXPECT_EQ(count(form), QStringLiteral("%1/%2").arg(before).arg(total));
    for (int r = 0; r < before; ++r) {
        const int row = form.catalogueView->model()->productRow(list->model()->index(r, 1));
        ASSERT_TRUE(form.catalogueView->productList()->row(row).TYPE_.contains(part.toUpper()));
    }
    EXPECT_EQ(form.catalogueView->model()->productRow(list->currentIndex()), currentRow);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(list->currentIndex().row(), {}));

    // Closing the filter brings the category back; the all-products node the whole list.
    QTest::mouseClick(browse->ImageFilterTypeON, Qt::LeftButton);
    EXPECT_EQ(list->model()->rowCount(), narrowed);
    // The core-range button keeps only the local-focus products of the category.
    QTest::mouseClick(browse->BtnFilterCoreRange, Qt::LeftButton);
    const int core = list->model()->rowCount();
    EXPECT_GT(core, 0);
    EXPECT_LT(core, narrowed);
    for (int r = 0; r < core; ++r)
        ASSERT_EQ(form.catalogueView->model()->rowData(list->model()->index(r, 0))->SEG_, u"A");
    QTest::mouseClick(browse->BtnFilterCoreRange, Qt::LeftButton);
    EXPECT_EQ(list->model()->rowCount(), narrowed);
    const QModelIndex all = tree->model()->index(0, 0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(all).center());
    EXPECT_EQ(list->model()->rowCount(), total);
    // A typed search shows the whole list again, and the count says so with the product.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(category).center());
    ASSERT_LT(list->model()->rowCount(), total);
    ASSERT_TRUE(form.catalogueView->FindAndFocusItemInProductList(type, false, false));
    form.catalogueView->ShowProductInformation(false);
    EXPECT_EQ(count(form), QStringLiteral("%1/%1").arg(total));
    form.close();
}

TEST_F(BrowseWindow, HistoryListsNewestFirstBringsOneBackAndSurvivesARestart)
{
    QStringList types;
    QStringList menuAtClose;
    {
        TMainForm form;
        start(form);
        auto *h = form.history;
        // No pause ends while a code is typed, however slow the machine; the pause after the
        // last key is shortened.
        h->TimerHistory->setInterval(60000);
        const auto &list = *form.catalogueView->productList();
        for (int r : {10, 20, 30}) {
            const QString type = list.row(r).TYPE_;
            types << type;
            const int before = h->history().count();
            ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID1(), type));
            ASSERT_EQ(form.catalogueView->currentRow(), r) << qPrintable(type);
            h->TimerHistory->setInterval(1);
            ASSERT_TRUE(waitUntil([&] { return h->history().count() > before; }));
            h->TimerHistory->setInterval(60000);
        }
        const QList<QAction *> actions = h->PopupMenuHistory->actions();
        ASSERT_GE(actions.size(), 3);
        EXPECT_TRUE(actions[0]->text().contains(types[2])); // newest first
        EXPECT_TRUE(actions[2]->text().contains(types[0]));
        // The list the history button opens, once it shows.
        const auto openList = [&]() -> TPopupForm * {
            TPopupForm *open = nullptr;
            waitUntil([&] {
                const auto forms = form.findChildren<TPopupForm *>();
                open = forms.isEmpty() || !forms.last()->isVisible() ? nullptr : forms.last();
                return open != nullptr;
            });
            return open;
        };
        ASSERT_TRUE(RealInput::click(h->ButtonHistory));
        TPopupForm *shown = openList();
        ASSERT_NE(shown, nullptr);
        QListWidget *rows = shown->listBox();
        ASSERT_EQ(rows->count(), 3);
        EXPECT_TRUE(rows->item(2)->text().contains(types[0])) << qPrintable(rows->item(2)->text());
        ASSERT_TRUE(RealInput::clickItem(rows, rows->model()->index(2, 0)));
        EXPECT_TRUE(waitUntil([&] { return form.searchBar().EditID1()->text() == types[0]; }));
        EXPECT_EQ(form.catalogueView->currentRow(), 10);
        // A menu dismissed without a choice does not stop the recording.
        ASSERT_TRUE(RealInput::click(h->ButtonHistory));
        QPointer<TPopupForm> dismissed = openList();
        ASSERT_FALSE(dismissed.isNull());
        EXPECT_TRUE(h->history().isHistoryMenuOpen);
        RealInput::key(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return dismissed.isNull() || !dismissed->isVisible(); }));
        EXPECT_TRUE(waitUntil([h] { return !h->history().isHistoryMenuOpen; }));
        for (QAction *a : h->PopupMenuHistory->actions())
            menuAtClose << a->text();
        form.close();
    }
    TMainForm again;
    start(again);
    const QList<QAction *> restored = again.history->PopupMenuHistory->actions();
    QStringList menuAfter;
    for (QAction *a : restored)
        menuAfter << a->text();
    EXPECT_EQ(menuAfter, menuAtClose);
    again.close();
}

// Clearing the history and searching once more stores the new entry from number 0; the higher
// numbers of an earlier save stay and come back with it at the next start.
TEST_F(BrowseWindow, ClearedHistoryKeepsTheHigherNumbersOfAnEarlierSave)
{
    QStringList partNos;
    {
        TMainForm form;
        start(form);
        const auto &list = *form.catalogueView->productList();
        for (int r : {10, 20, 30, 40})
            partNos << list.row(r).PARTNO_.toString();
        form.close();
    }
    {
        // An earlier run saved three entries.
        SettingsStore store(SettingsStore::defaultPath());
        for (int n = 0; n < 3; ++n) {
            const QString no = QString::number(n);
            store.WriteString(u"HistPARTNO_" + no, partNos[n]);
            store.WriteString(u"HistID1_" + no, partNos[n]);
            store.WriteString(u"HistTIMESTAMP_" + no, QStringLiteral("08:0") + no);
        }
    }
    const auto menuPartNos = [](TMainForm &form) {
        QStringList shown;
        for (QAction *a : form.history->PopupMenuHistory->actions())
            shown << a->text().section(QStringLiteral("   "), 1).section(QLatin1Char('\t'), 0, 0);
        return shown;
    };
    {
        TMainForm form;
        form.resize(1300, 800);
        start(form);
        auto *h = form.history;
        ASSERT_EQ(menuPartNos(form), (QStringList{partNos[2], partNos[1], partNos[0]}));
        // The user clears the history from the button's menu ...
        ASSERT_TRUE(RealInput::click(h->ButtonHistory, {}, Qt::RightButton));
        auto *menu = form.findChild<QMenu *>(QStringLiteral("PopupMenuDeleteHistory"));
        ASSERT_TRUE(RealInput::clickMenuEntry(
            menu, menu->findChild<QAction *>(QStringLiteral("MnuDeleteHistory"))));
        ASSERT_EQ(h->history().count(), 0);
        // ... and finds one product.
        ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID1(), partNos[3]));
        h->TimerHistory->setInterval(1); // the rest after the last key, shortened
        ASSERT_TRUE(waitUntil([h] { return h->history().count() == 1; }));
        form.close();
    }
    TMainForm again;
    start(again);
    EXPECT_EQ(menuPartNos(again), (QStringList{partNos[2], partNos[1], partNos[3]}));
    again.close();
}

TEST_F(BrowseWindow, RowWithAccessoriesExpandsFromTheServiceAndCollapses)
{
    const auto release = CatalogueFixture::release();
    TMainForm form;
    start(form);
    ASSERT_TRUE(chooseAllProducts(form)); // the row is looked for in the whole list
    const auto &products = *form.catalogueView->productList();
    int withAcc = -1;
    for (qsizetype r = 0; r < products.size() && withAcc < 0; ++r)
        if (products.row(r).HASACC_ && products.row(r).BTN_.isEmpty())
            withAcc = int(r);
    ASSERT_GE(withAcc, 0);
    const TListData &parent = products.row(withAcc);
    const QString a1 = products.row(1).PARTNO_, a2 = products.row(2).PARTNO_,
                  a3 = products.row(3).PARTNO_;
    WebStandIn::Data data = WebStandIn::Data::fromRelease(release);
    // The second group holds a part number that is not in the list: it is left out, the one
    // after it still shown; the sub-grouped third group comes first.
    data.accessories.insert(
        parent.PARTNO_, {{QStringLiteral("Mountings"), {a1}, {}},
                         {QStringLiteral("Fittings"), {QStringLiteral("0000000"), a2}, {}},
                         {QStringLiteral("Recommended"), {}, {{QStringLiteral("sub"), {a3}, {}}}}});
    WebStandIn standIn{data};
    ASSERT_TRUE(standIn.start());
    form.context().ApplicationINI->WriteString(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
    form.searchInput()->refreshSettings();

    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    const QModelIndex row = model->indexOfRow(withAcc, 0);
    ASSERT_TRUE(model->hasChildren(row));
    EXPECT_EQ(model->rowCount(row), 0); // no placeholder child
    QSignalSpy done(form.accessories, &AccessoryController::expansionDone);
    for (int expansion = 0; expansion < 2; ++expansion) {
        list->collapse(row);
        list->expand(row);
        ASSERT_TRUE(done.wait(kPatienceMs));
        // A second expansion fetches again and shows one set of children.
        ASSERT_EQ(model->rowCount(row), 3);
    }
    EXPECT_EQ(model->rowData(model->index(0, 0, row))->TYPE_, QStringLiteral("Recommended"));
    EXPECT_EQ(model->rowData(model->index(1, 0, row))->TYPE_, QStringLiteral("Mountings"));
    EXPECT_TRUE(list->isExpanded(model->index(0, 0, row))); // headings open with the row
    const QModelIndex fittings = model->index(2, 0, row);
    ASSERT_EQ(model->rowCount(fittings), 1);
    const TListData *acc = model->rowData(model->index(0, 0, fittings));
    EXPECT_TRUE(acc->IsAccessory);
    EXPECT_EQ(acc->PARTNO_, a2);
    EXPECT_EQ(acc->PACKINGUNIT_, products.row(2).PACKINGUNIT_);
    // The expanded row is the one shown.
    EXPECT_EQ(form.catalogueView->currentRow(), withAcc);
    EXPECT_TRUE(list->isExpanded(row));
    list->collapse(row);
    EXPECT_FALSE(list->isExpanded(row));
    // A filter run keeps the children under their row.
    form.browse->ProductTreeClick(false, false);
    EXPECT_EQ(model->rowCount(model->indexOfRow(withAcc, 0)), 3);
    form.close();
}

// A second row opened while the first one's accessories are still on their way gets its own:
// each answer fills the row that asked for it.
TEST_F(BrowseWindow, TwoRowsOpenedOneAfterTheOtherBothGetTheirAccessories)
{
    TMainForm form;
    form.resize(1300, 800);
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    const ProductList &products = *form.catalogueView->productList();
    std::vector<int> withAcc;
    for (int p = 0; p < 500 && withAcc.size() < 2; ++p) {
        const int r = products.order()[std::size_t(p)];
        if (products.row(r).HASACC_ && products.row(r).BTN_.isEmpty())
            withAcc.push_back(r);
    }
    ASSERT_EQ(withAcc.size(), 2u);
    const QString a1 = products.row(1).PARTNO_.toString(), a2 = products.row(2).PARTNO_.toString();
    WebStandIn::Data data = WebStandIn::Data::fromRelease(CatalogueFixture::release());
    data.accessories.insert(products.row(withAcc[0]).PARTNO_.toString(),
                            {{QStringLiteral("First"), {a1}, {}, {}}});
    data.accessories.insert(products.row(withAcc[1]).PARTNO_.toString(),
                            {{QStringLiteral("Second"), {a2}, {}, {}}});
    WebStandIn standIn{data};
    ASSERT_TRUE(standIn.start());
    form.context().ApplicationINI->WriteString(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
    form.searchInput()->refreshSettings();
    standIn.hold("/cat/xqarto/");

    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    QSignalSpy done(form.accessories, &AccessoryController::expansionDone);
    for (int r : withAcc) {
        ASSERT_TRUE(RealInput::clickItem(list, model->indexOfRow(r, 1)));
        RealInput::key(Qt::Key_Right);
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&standIn] { return standIn.requests().size() == 2; }, kPatienceMs));
    standIn.answerHeld();
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done.count() == 2; }, kPatienceMs));

    const struct {
        int row;
        const char *heading;
        QString accessory;
    } expect[] = {{withAcc[0], "First", a1}, {withAcc[1], "Second", a2}};
    for (const auto &e : expect) {
        const QModelIndex row = model->indexOfRow(e.row, 0);
        EXPECT_TRUE(list->isExpanded(row)) << e.heading;
        ASSERT_EQ(model->rowCount(row), 1) << e.heading;
        const QModelIndex heading = model->index(0, 0, row);
        EXPECT_EQ(model->rowData(heading)->TYPE_, QString::fromLatin1(e.heading));
        ASSERT_EQ(model->rowCount(heading), 1) << e.heading;
        EXPECT_EQ(model->rowData(model->index(0, 0, heading))->PARTNO_, e.accessory);
    }
    form.close();
}

// The program asks the stand-in for what the maker's services answer.
bool askTheStandIn(TMainForm &form, WebStandIn &standIn)
{
    if (!standIn.start())
        return false;
    form.context().ApplicationINI->WriteString(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
    form.searchInput()->refreshSettings();
    return true;
}

// The first catalogue row of the list with accessories, among the first 500; -1 when none.
int firstCatalogueRowWithAccessories(const ProductList &products)
{
    for (int p = 0; p < 500 && p < products.size(); ++p) {
        const int r = products.order()[std::size_t(p)];
        if (products.row(r).HASACC_ && products.row(r).BTN_.isEmpty())
            return r;
    }
    return -1;
}

// The expand arrow of a top-level row, where the user clicks it: left of the type code's text.
QPoint expandArrow(QTreeView *list, const QModelIndex &row)
{
    const QRect type = list->visualRect(row.siblingAtColumn(1));
    return QPoint(type.left() - list->indentation() / 2, type.center().y());
}

// A row opened again shows none of its last children while the service is asked again: they go
// before the request, and the answer brings them back once. By the expand arrow and by the keys.
TEST_F(BrowseWindow, ARowOpenedAgainShowsNoOldAccessoriesUntilTheAnswerComes)
{
    TMainForm form;
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    const ProductList &products = *form.catalogueView->productList();
    const int withAcc = firstCatalogueRowWithAccessories(products);
    ASSERT_GE(withAcc, 0);
    const QString accessory = products.row(1).PARTNO_;
    WebStandIn::Data data = WebStandIn::Data::fromRelease(CatalogueFixture::release());
    data.accessories.insert(products.row(withAcc).PARTNO_,
                            {{QStringLiteral("Mountings"), {accessory}, {}, {}}});
    WebStandIn standIn{data};
    ASSERT_TRUE(askTheStandIn(form, standIn));

    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    QSignalSpy done(form.accessories, &AccessoryController::expansionDone);
    const auto row = [&] { return model->indexOfRow(withAcc, 0); };
    ASSERT_TRUE(RealInput::clickItem(list, model->indexOfRow(withAcc, 1)));
    RealInput::key(Qt::Key_Right);
    ASSERT_TRUE(done.wait(kPatienceMs));
    ASSERT_EQ(model->rowCount(row()), 1);

    const struct {
        const char *route;
        std::function<void()> reopen;
    } routes[] = {
        {"expand arrow",
         [&] {
             ASSERT_TRUE(RealInput::click(list->viewport(), expandArrow(list, row())));
             ASSERT_FALSE(list->isExpanded(row()));
             ASSERT_TRUE(RealInput::click(list->viewport(), expandArrow(list, row())));
         }},
        {"keys",
         [&] {
             RealInput::key(Qt::Key_Left);
             ASSERT_FALSE(list->isExpanded(row()));
             RealInput::key(Qt::Key_Right);
         }},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(route.route);
        standIn.hold("/cat/xqarto/");
        const qsizetype asked = standIn.requests().size();
        done.clear();
        route.reopen();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(waitUntil([&] { return standIn.requests().size() == asked + 1; }));
        EXPECT_TRUE(list->isExpanded(row()));
        EXPECT_EQ(model->rowCount(row()), 0) << "the old children went before the request";
        standIn.answerHeld();
        ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
        ASSERT_EQ(model->rowCount(row()), 1);
        const QModelIndex heading = model->index(0, 0, row());
        ASSERT_EQ(model->rowCount(heading), 1);
        EXPECT_EQ(model->rowData(model->index(0, 0, heading))->PARTNO_, accessory);
    }
    form.close();
}

// Writes a customer add-on file into a data folder.
void writeAddOnFile(const QTemporaryDir &folder, const char *name, const QByteArray &bytes)
{
    QFile f(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A customer part number in an additional product's accessory list names the first row of the
// list with its key's type code, an accessory row shown under an opened row included: the
// additional product's child is a copy of that accessory row with the list's quantity.
TEST_F(BrowseWindow, CustomerAccessoryIsFoundAmongTheAccessoryRowsOfAnOpenedRow)
{
    // A product of the list without a kind of its own: its key makes no row of the key's code.
    QString plain;
    {
        TMainForm first;
        start(first);
        const ProductList &products = *first.catalogueView->productList();
        for (qsizetype r = 10; r < products.size() && plain.isEmpty(); ++r)
            if (products.row(r).BTN_.isEmpty() && !products.row(r).HASACC_)
                plain = products.row(r).PARTNO_.toString();
        first.close();
    }
    ASSERT_FALSE(plain.isEmpty());
    TMainForm form;
    QTemporaryDir folder;
    writeAddOnFile(folder, "AdditionalSearchkey.txt",
                   "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\nShowFastType=0\r\n"
                   "[Additional_SearchKey]\r\nC-900=" +
                       plain.toLatin1() + ";SPECIAL-HOLDER-9\r\n");
    writeAddOnFile(folder, "AdditionalProducts.txt",
                   "[Settings]\r\nDescription=ACME parts\r\n"
                   "[Additional_Products]\r\n"
                   "900001;ACME-KIT-1;Kit;;1;;;C-900|3\r\n");
    form.context().FolderLocation = folder.path() + u'/';
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    const ProductList &products = *form.catalogueView->productList();
    ASSERT_GE(products.indexOfPartNo(plain), 0);
    for (qsizetype r = 0; r < products.size(); ++r)
        ASSERT_NE(products.row(r).TYPE_, u"SPECIAL-HOLDER-9") << "no top-level row has the code";
    const int withAcc = firstCatalogueRowWithAccessories(products);
    ASSERT_GE(withAcc, 0);
    WebStandIn::Data data = WebStandIn::Data::fromRelease(CatalogueFixture::release());
    WebStandIn::Data::AccessoryGroup holders{QStringLiteral("Holders"), {plain}, {}, {}};
    holders.typeCodes.insert(plain, QStringLiteral("SPECIAL-HOLDER-9"));
    data.accessories.insert(products.row(withAcc).PARTNO_, {holders});
    WebStandIn standIn{data};
    ASSERT_TRUE(askTheStandIn(form, standIn));

    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    QSignalSpy done(form.accessories, &AccessoryController::expansionDone);
    ASSERT_TRUE(RealInput::clickItem(list, model->indexOfRow(withAcc, 1)));
    RealInput::key(Qt::Key_Right);
    ASSERT_TRUE(done.wait(kPatienceMs));
    const QModelIndex holder = model->index(0, 0, model->index(0, 0, model->indexOfRow(withAcc)));
    ASSERT_TRUE(holder.isValid());
    ASSERT_EQ(model->rowData(holder)->TYPE_, u"SPECIAL-HOLDER-9");

    const int kit = products.indexOfPartNo(u"900001");
    ASSERT_GE(kit, 0);
    done.clear();
    ASSERT_TRUE(RealInput::clickItem(list, model->indexOfRow(kit, 1)));
    RealInput::key(Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
    const QModelIndex kitRow = model->indexOfRow(kit, 0);
    ASSERT_EQ(model->rowCount(kitRow), 1);
    const TListData *child = model->rowData(model->index(0, 0, kitRow));
    EXPECT_EQ(child->PARTNO_, plain);
    EXPECT_EQ(child->TYPE_, u"SPECIAL-HOLDER-9");
    EXPECT_EQ(child->PACKINGUNIT_, u"3");
    EXPECT_NE(model->rowData(holder)->PACKINGUNIT_, u"3") << "the accessory row keeps its own";
    form.close();
}

void ctrlWheel(QTreeView *list, int delta)
{
    const QPointF at = list->viewport()->rect().center();
    QWheelEvent e(at, list->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &e);
}

TEST_F(BrowseWindow, LastProductColumnsOrderAndZoomReturnAfterARestart)
{
    QString partNo;
    {
        TMainForm form;
        start(form);
        QTreeView *list = form.productListPanel().ProductList();
        const int before = list->columnWidth(1);
        ctrlWheel(list, 120);
        ctrlWheel(list, 120);
        EXPECT_EQ(form.listLayout->zoom(), 14);
        EXPECT_EQ(list->columnWidth(1), before + 18); // 9 pixels a step
        EXPECT_EQ(list->font().pointSize(), 14);
        ctrlWheel(list, -120);
        EXPECT_EQ(form.listLayout->zoom(), 13);
        // Zooming far out never drives a width below the minimum.
        list->setColumnWidth(4, 8);
        form.listLayout->zoomTo(MainLayout::ZoomMin);
        EXPECT_GE(list->columnWidth(4), ProductListLayout::kMinColumnWidth);
        form.listLayout->zoomTo(14);
        form.shell()->layout()->TrackBarZoom->setValue(14);

        // A copy of its own: the row's text lives in the catalogue, which goes with the window.
        const QString &rowPartNo = form.catalogueView->productList()->row(40).PARTNO_;
        partNo = QString(rowPartNo.constData(), rowPartNo.size());
        ASSERT_TRUE(form.catalogueView->FindAndFocusItemInProductList(partNo, false, false));
        form.catalogueView->ShowProductInformation(false);
        list->setColumnWidth(3, 133);
        QHeaderView *h = list->header();
        h->moveSection(h->visualIndex(3), 2);
        form.close();
    }
    {
        TMainForm form;
        start(form);
        QTreeView *list = form.productListPanel().ProductList();
        EXPECT_EQ(SettingsStore(SettingsStore::defaultPath())
                      .ReadString(QStringLiteral("LastPartNo"), {}),
                  partNo);
        const int current = form.catalogueView->currentRow();
        ASSERT_GE(current, 0);
        EXPECT_EQ(form.catalogueView->productList()->row(current).PARTNO_, partNo);
        EXPECT_EQ(list->columnWidth(3), 133);
        EXPECT_EQ(list->header()->visualIndex(3), 2);
        EXPECT_EQ(list->header()->visualIndex(14), 1);
        EXPECT_EQ(form.listLayout->zoom(), 14);
        EXPECT_EQ(list->font().pointSize(), 14);
        form.close();
    }
    // A damaged order (two columns at one place) falls back to the default order.
    {
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteInteger(QStringLiteral("ColPos0"), 5);
        store.WriteInteger(QStringLiteral("ColPos5"), 5);
        store.save();
    }
    TMainForm form;
    start(form);
    const QHeaderView *h = form.productListPanel().ProductList()->header();
    EXPECT_EQ(h->visualIndex(0), 0);
    EXPECT_EQ(h->visualIndex(14), 1);
    EXPECT_EQ(h->visualIndex(3), 4);
    form.close();
}

TEST_F(BrowseWindow, CtrlASelectsEveryVisibleRowAndTabGoesToTheFirstField)
{
    TMainForm form;
    start(form);
    QTreeView *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    QTreeView *list = form.productListPanel().ProductList();
    // Narrow the list to a category: Ctrl+A takes only what is shown.
    const QModelIndex category = tree->model()->index(1, 0);
    tree->scrollTo(category);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(category).center());
    const int shown = list->model()->rowCount();
    ASSERT_GT(shown, 1);
    ASSERT_LT(shown, form.catalogueView->productList()->size());
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), shown);
    EXPECT_TRUE(list->hasFocus()) << "Ctrl+A is not a typed character";

    // Tab leaves the list for the first field (holding the clicked row's type) with its text
    // selected, to be typed over.
    const QString typed = form.searchBar().EditID1()->text();
    ASSERT_FALSE(typed.isEmpty());
    form.searchBar().EditID1()->deselect();
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(form.searchBar().EditID1()->hasFocus());
    EXPECT_EQ(form.searchBar().EditID1()->selectedText(), typed);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), shown) << "Tab keeps the selection";
}

TEST_F(BrowseWindow, AutoFitWidensNarrowColumnsToTheirContents)
{
    TMainForm form;
    start(form);
    QTreeView *list = form.productListPanel().ProductList();
    for (int c = 1; c <= 4; ++c)
        list->setColumnWidth(c, ProductListLayout::kMinColumnWidth);
    auto *fit = form.findChild<QAction *>(QStringLiteral("MNUAutoFitColumnWidthProductList"));
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE(form.catalogueView->PopupMenuDetails->actions().contains(fit));
    fit->trigger();
    const QFontMetrics fm(form.font());
    for (int c = 2; c <= 4; ++c) {
        const QString caption = list->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(list->columnWidth(c), fm.horizontalAdvance(caption) + 20) << c;
        const QString text = list->model()->index(0, c).data().toString();
        EXPECT_GT(list->columnWidth(c), list->fontMetrics().horizontalAdvance(text)) << c;
    }
    // Fitting again changes nothing but column 1's room for the filter marks.
    std::vector<int> widths;
    for (int c = 2; c <= 4; ++c)
        widths.push_back(list->columnWidth(c));
    fit->trigger();
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(list->columnWidth(c), widths[std::size_t(c - 2)]) << c;
}

template <typename T> T *child(TMainForm &form, const char *name)
{
    T *w = form.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Clicks the list's top-level row `row` in column 1 with the given keys held.
void clickRow(TMainForm &form, int row, Qt::KeyboardModifiers keys = {})
{
    QTreeView *list = form.productListPanel().ProductList();
    const QModelIndex index = list->model()->index(row, 1);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualRect(index).center());
}

TEST_F(BrowseWindow, SeveralSelectedRowsShowTheMultiSelectionViewAndItsCommands)
{
    TMainForm form;
    start(form);
    QTreeView *list = form.productListPanel().ProductList();
    auto *panel = child<QWidget>(form, "PanelMultiSelect");
    auto *bar = child<QToolBar>(form, "ToolBarMulitSelect");
    auto *lines = child<QListWidget>(form, "ListBoxMultiSelect");
    auto *label = child<QLabel>(form, "LabelMultiSelect");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(bar->isVisible());

    // 150 rows: the basket and the circuit-diagram tool refuse, the parts list takes them. The
    // start product's category has fewer.
    ASSERT_TRUE(chooseAllProducts(form));
    clickRow(form, 0);
    clickRow(form, 149, Qt::ShiftModifier);
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 150);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(bar->isVisible());
    // The single product's buttons go; the window's own tool bar stays.
    EXPECT_FALSE(child<QWidget>(form, "ToolBarProduct")->isVisible());
    EXPECT_TRUE(form.ui->ToolBarMain->isVisible());
    EXPECT_FALSE(form.ui->PanelInput->isVisible());
    ASSERT_EQ(lines->count(), 20);
    EXPECT_EQ(lines->item(19)->text(), QStringLiteral("..."));
    EXPECT_EQ(lines->currentRow(), 19);
    const TListData *first = form.catalogueView->model()->rowData(list->model()->index(0, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lines->item(0)->text(),
              first->TYPE_ + u'\t' + first->PARTNO_ + u'\t' + first->DESCRIPTION_);
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(" 150"))) << label->text().toStdString();
    EXPECT_FALSE(child<QToolButton>(form, "BtnAdd2BasketMulti")->isEnabled());
    // Tools that are not installed stay out of the bar while it shows.
    for (const char *name : {"ButtonAdd2SchemlinMulti", "BtnCADMulti"})
        EXPECT_FALSE(child<QWidget>(form, name)->isVisible()) << name;
    EXPECT_FALSE(child<QToolButton>(form, "BtnCompareMulti")->isEnabled());
    auto *add = child<QToolButton>(form, "BtnAddToPartsListMulti");
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(add->text().isEmpty()) << "named after the active parts list";

    // The bar's parts-list button adds the whole selection to the active list.
    PartsListState &lists = *form.context().PartsList;
    const int before = lists.lists.activeModel()->rowCount();
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(lists.lists.activeModel()->rowCount(), before + 150);

    // Two rows: everything is allowed, the comparison included.
    clickRow(form, 3);
    clickRow(form, 5, Qt::ControlModifier);
    EXPECT_EQ(lines->count(), 2);
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(" 2")));
    for (const char *name : {"BtnAdd2BasketMulti", "BtnCompareMulti", "BtnCADCompare"})
        EXPECT_TRUE(child<QWidget>(form, name)->isEnabled()) << name;

    // One row again: back to the single product, its type code in the first field.
    clickRow(form, 7);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(form.ui->ToolBarMain->isVisible());
    EXPECT_TRUE(form.ui->PanelInput->isVisible());
    const TListData *seventh = form.catalogueView->model()->rowData(list->model()->index(7, 1));
    EXPECT_EQ(form.searchBar().EditID1()->text(),
              seventh->TYPE_.toString().section(QStringLiteral(" | "), 0, 0));

    // Taking the only selected row out with Ctrl chooses nothing: the fields keep what they had.
    form.searchBar().EditID1()->setText(QStringLiteral("TYPED"));
    clickRow(form, 7, Qt::ControlModifier);
    ASSERT_TRUE(list->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(form.searchBar().EditID1()->text(), QStringLiteral("TYPED"));
    EXPECT_FALSE(panel->isVisible());

    // A typed search that selects one row leaves the multi-selection view as well.
    clickRow(form, 3);
    clickRow(form, 5, Qt::ControlModifier);
    ASSERT_TRUE(panel->isVisible());
    form.catalogueView->FindAndFocusItemInProductList(first->PARTNO_, false, false);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(form.ui->PanelInput->isVisible());
}

TEST_F(BrowseWindow, HoveringAThumbnailPreviewsTheLargePhotoBesideTheRow)
{
    QTemporaryDir dir;
    packBesideTheProgram(dir);
    TMainForm form;
    // In the whole list the row can stand at the bottom of the window.
    startOverAllProducts(form, dir, QStringLiteral("app/"));
    ASSERT_FALSE(HasFatalFailure());
    QTreeView *list = form.productListPanel().ProductList();
    ASSERT_FALSE(list->isColumnHidden(14)) << "the pack brings the small photos";
    auto *preview = child<QWidget>(form, "PanelDetails");
    auto *photo = child<QLabel>(form, "ImageAccPhoto");
    const QModelIndex current = list->currentIndex();
    ASSERT_EQ(form.catalogueView->model()->rowData(current)->PARTNO_, u"5230147");
    const auto hover = [list](const QModelIndex &index) {
        QMouseEvent move(QEvent::MouseMove, QPointF(list->visualRect(index).center()),
                         list->viewport()->mapToGlobal(QPointF(list->visualRect(index).center())),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    };
    const auto cellIn = [&form, list](const QModelIndex &index) {
        const QRect cell = list->visualRect(index);
        return QRect(list->viewport()->mapTo(form.centralWidget(), cell.topLeft()), cell.size());
    };

    // The designation column shows nothing; the thumbnail shows the photo right of the cell,
    // below the row while it fits.
    const QModelIndex thumbnail = current.siblingAtColumn(14);
    hover(current.siblingAtColumn(3));
    QApplication::processEvents();
    EXPECT_FALSE(preview->isVisible());
    list->scrollTo(current, QAbstractItemView::PositionAtTop);
    hover(thumbnail);
    ASSERT_TRUE(waitUntil([preview] { return preview->isVisible(); }));
    EXPECT_EQ(photo->pixmap().size(), QSize(120, 90));
    const QRect cell = cellIn(thumbnail);
    EXPECT_GT(preview->x(), cell.right());
    EXPECT_EQ(preview->y(), cell.bottom() + 1);

    // Leaving the cell hides it; near the bottom of the window the photo stands above the row.
    hover(current.siblingAtColumn(2));
    EXPECT_FALSE(preview->isVisible());
    list->scrollTo(current, QAbstractItemView::PositionAtBottom);
    hover(thumbnail);
    ASSERT_TRUE(waitUntil([preview] { return preview->isVisible(); }));
    EXPECT_EQ(preview->geometry().bottom() + 1, cellIn(thumbnail).top());

    // Choosing a row puts the preview away.
    form.catalogueView->ProductListClick();
    EXPECT_FALSE(preview->isVisible());
    PackRegistry::FreeArchiveRegistry();
}

// Where the user's data folder cannot take a copy of the picture pack (a file stands in its
// place), the pack beside the program is read instead: thumbnails and the photo come, and no
// download is offered.
TEST_F(BrowseWindow, PicturesComeFromThePackBesideTheProgramWhereNoCopyCanBeMade)
{
    QTemporaryDir dir;
    packBesideTheProgram(dir);
    ASSERT_FALSE(HasFatalFailure());
    {
        QFile blocker(dir.filePath(QStringLiteral("data")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("a file where the folder should be");
    }
    TMainForm form;
    startOverAllProducts(form, dir, QStringLiteral("data/Kavro/OrvantaPro/"));
    ASSERT_FALSE(HasFatalFailure());
    QTreeView *list = form.productListPanel().ProductList();
    EXPECT_FALSE(list->isColumnHidden(14)) << "the pack brings the small photos";
    ASSERT_EQ(form.catalogueView->model()->rowData(list->currentIndex())->PARTNO_, u"5230147");
    auto *photo = child<QLabel>(form, "Image_SI0");
    EXPECT_TRUE(waitUntil([photo] { return !PicturePanels::pictureOf(photo).isNull(); }));
    EXPECT_FALSE(child<QWidget>(form, "ButtonGetLocalPIC")->isVisible());
    EXPECT_FALSE(QFileInfo::exists(form.context().APP_Pfad + QStringLiteral("202107.PIC")));
    PackRegistry::FreeArchiveRegistry();
}

TEST_F(BrowseWindow, RestartBringsBackTheLastInputsAndPlacesTheWindowsOnScreen)
{
    // The program makes the CAD preview beside the main window.
    const auto cadPreview = std::make_unique<TFormCADPreview>();
    windows().FormCADPreview = cadPreview.get();
    const auto forget = qScopeGuard([] { windows().FormCADPreview = nullptr; });
    {
        TMainForm form;
        start(form);
        // A configurable product's ID codes and a stroke, as the user left them.
        ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID1(), QStringLiteral("DSBC-32-125")));
        ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID2(), QStringLiteral("A1B")));
        // The stroke field shows with stroke products only; the stroke left in it is the scene.
        form.searchBar().Edit_X()->setText(QStringLiteral("125"));
        QWidget *preview = cadPreview.get();
        preview->move(210, 120);
        preview->resize(500, 380);
        form.close();
    }
    SettingsStore store(SettingsStore::defaultPath());
    EXPECT_EQ(store.ReadString(QStringLiteral("LastID1"), {}), QStringLiteral("DSBC-32-125"));
    EXPECT_EQ(store.ReadString(QStringLiteral("LastID2"), {}), QStringLiteral("A1B"));
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Window3DPreviewWidth"), 0), 500);
    // The window was last on a screen far to the right that is gone now.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    store.WriteInteger(QStringLiteral("WindowPositionLeft"), work.right() - 150);
    store.WriteInteger(QStringLiteral("WindowPositionTop"), work.bottom() - 150);
    store.WriteInteger(QStringLiteral("Window3DPreviewHeight"), 20);
    store.save();

    TMainForm form;
    start(form);
    EXPECT_EQ(form.searchBar().Edit_X()->text(), QStringLiteral("125"));
    EXPECT_EQ(form.searchBar().EditID2()->text(), QStringLiteral("A1B"));
    EXPECT_TRUE(work.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y();
    const QWidget *preview = cadPreview.get();
    EXPECT_EQ(preview->pos(), QPoint(210, 120));
    EXPECT_EQ(preview->size(), QSize(500, 50)) << "never smaller than its buttons need";
}

TEST_F(BrowseWindow, ChoosingARowEndsTheOrderIdMode)
{
    TMainForm form;
    start(form);
    // An order id was entered: the button shows it and the manual's link names it.
    const QString orderId = QStringLiteral("C7654321");
    form.productInfo->setOrderId(orderId);
    form.catalogueView->ShowProductInformation(false);
    auto *vistrel = child<QAbstractButton>(form, "BtnVistrel");
    auto *manual = child<TLnkLabel>(form, "LnkLabelManual");
    ASSERT_TRUE(vistrel->isVisible());
    ASSERT_TRUE(manual->Link().contains(orderId)) << manual->Link().toStdString();

    // Another product chosen in the list is not what the order id names.
    clickRow(form, 4);
    EXPECT_FALSE(vistrel->isVisible());
    EXPECT_FALSE(manual->Link().contains(orderId)) << manual->Link().toStdString();
}

TEST_F(BrowseWindow, ALaterActivationChangesNothing)
{
    TMainForm form;
    start(form);
    clickRow(form, 6);
    form.searchBar().EditID1()->setText(QStringLiteral("TYPED"));
    const auto list = form.catalogueView->productList();
    const int current = form.catalogueView->currentRow();
    // Back from another program: the window is activated again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(form.catalogueView->productList(), list) << "the catalogue is loaded once";
    EXPECT_EQ(form.catalogueView->currentRow(), current);
    EXPECT_EQ(form.searchBar().EditID1()->text(), QStringLiteral("TYPED"));
}

TEST_F(BrowseWindow, DealerEditionShowsTheDealerAndNoBasket)
{
    TMainForm form;
    DealerEdition &dealer = form.context().dealer;
    dealer = DealerEdition::parse("1000=Hydraulik Nord\n"
                                  "1001=https://shop.example.net/find?part=%1\n"
                                  "1002=https://shop.example.net/download\n"
                                  "1003=https://shop.example.net/\n"
                                  "1004=4711\n");
    dealer.picture = QImage(40, 20, QImage::Format_RGB32);
    dealer.picture.fill(Qt::darkBlue);
    start(form);
    auto *picture = child<QLabel>(form, "ImageDealer");
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->toolTip(), QStringLiteral("https://shop.example.net/"));
    EXPECT_EQ(picture->pixmap().size(), QSize(40, 20));
    EXPECT_EQ(windows().NewVersiondialog->SuPLink,
              QStringLiteral("https://shop.example.net/download"));
    EXPECT_EQ(child<QAction>(form, "MenuEncodeTXT")->text(),
              QStringLiteral("Encrypt TXT file for customers of Hydraulik Nord"));
    // No basket of the maker, also after a change of the language.
    form.LanguageCB->setCurrentIndex(form.LanguageCB->currentIndex() == 1 ? 2 : 1);
    form.language()->LanguageCB_Change();
    for (const char *name : {"BtnAdd2Basket", "BtnAdd2BasketMulti"})
        EXPECT_TRUE(child<QWidget>(form, name)->isHidden()) << name;

    // A click on the picture opens the dealer's page of the shown product.
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    QTest::mouseClick(picture, Qt::LeftButton);
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened.front().toString(),
              QStringLiteral("https://shop.example.net/find?part=") +
                  child<QLabel>(form, "LabelPartNo")->text());
}

// After a restart the list opens on the last product's category with the product focused and
// shown; where the mouse pointer rests over the tree plays no part in it.
TEST_F(BrowseWindow, RestartOpensTheLastProductsCategoryWhereverThePointerRests)
{
    QString partNo;
    {
        TMainForm form;
        start(form);
        const ProductList &list = *form.catalogueView->productList();
        const int startCategory = list.row(form.catalogueView->currentRow()).TreeNode_[0];
        // A catalogue product of another category than the built-in start product's.
        for (qsizetype r = list.size() / 2; r < list.size() && partNo.isEmpty(); ++r) {
            const TListData &row = list.row(r);
            if (row.BTN_.isEmpty() && !row.IsAccCategory && row.TreeNode_[0] > 0 &&
                row.TreeNode_[0] < 8000 && row.TreeNode_[0] != startCategory)
                partNo = row.PARTNO_.toString();
        }
        ASSERT_FALSE(partNo.isEmpty());
        ASSERT_TRUE(form.catalogueView->FindAndFocusItemInProductList(partNo, false, false));
        form.catalogueView->ShowProductInformation(false);
        form.close();
    }

    TMainForm form;
    QTreeView *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    // Whenever the tree has followed the product during the start, the pointer moves onto another
    // node: the first one on screen that is neither the followed node nor above it.
    const auto pointElsewhere = [tree] {
        std::vector<QModelIndex> followed;
        for (QModelIndex i = tree->currentIndex(); i.isValid(); i = i.parent())
            followed.push_back(i);
        for (QModelIndex i = tree->indexAt(QPoint(4, 4)); i.isValid(); i = tree->indexBelow(i)) {
            const QRect rect = tree->visualRect(i);
            if (rect.bottom() >= tree->viewport()->height())
                return;
            if (std::find(followed.begin(), followed.end(), i) != followed.end())
                continue;
            const QPoint at = rect.center();
            QCursor::setPos(tree->viewport()->mapToGlobal(at));
            QMouseEvent move(QEvent::MouseMove, QPointF(at),
                             QPointF(tree->viewport()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &move);
            return;
        }
    };
    QObject::connect(form.productListPanel().ProductList()->selectionModel(),
                     &QItemSelectionModel::currentChanged, tree, pointElsewhere);
    start(form);

    const ProductList &list = *form.catalogueView->productList();
    const CategoryTree &categories = form.browse->tree();
    const int focused = form.catalogueView->currentRow();
    ASSERT_GE(focused, 0);
    EXPECT_EQ(list.row(focused).PARTNO_, partNo);
    EXPECT_TRUE(form.productListPanel().ProductList()->selectionModel()->isRowSelected(
        form.productListPanel().ProductList()->currentIndex().row(), {}));
    EXPECT_EQ(child<QLabel>(form, "LabelPartNo")->text(), partNo);
    const QModelIndex under = tree->indexAt(tree->viewport()->mapFromGlobal(QCursor::pos()));
    ASSERT_TRUE(under.isValid()) << "the pointer rests on a node";
    EXPECT_NE(under, tree->currentIndex());

    // Exactly the rows of the product's category and the categories below it are shown.
    const int node = categories.FindTreeNodeById(list.row(focused).TreeNode_[0]);
    ASSERT_GE(node, 0);
    std::set<int> ids;
    for (std::vector<int> open{node}; !open.empty();) {
        const CategoryTree::Node &n = categories.node(open.back());
        open.pop_back();
        ids.insert(n.data.Id);
        open.insert(open.end(), n.children.begin(), n.children.end());
    }
    qsizetype expected = 0;
    for (qsizetype r = 0; r < list.size(); ++r) {
        const auto &nodes = list.row(r).TreeNode_;
        const bool in = std::any_of(std::begin(nodes), std::end(nodes),
                                    [&ids](int id) { return ids.count(id) > 0; });
        expected += in;
        ASSERT_EQ(list.isVisible(r), in) << qPrintable(list.row(r).PARTNO_);
    }
    EXPECT_LT(expected, list.size());
    EXPECT_EQ(count(form), QStringLiteral("%1/%2").arg(expected).arg(list.size()));
    EXPECT_EQ(form.productListPanel().ProductList()->model()->rowCount(), expected);
}

// The list's first visible row is at its top: a filter run showed the list from its start.
bool showsFirstRow(const QTreeView *list)
{
    return list->verticalScrollBar()->value() == 0 && list->indexAt(QPoint(1, 1)).row() == 0;
}

// Each keystroke in a text filter, and a click on the all-products node while a filter is on,
// shows the list from its first row; the focused row stays focused wherever it is.
TEST_F(BrowseWindow, FilterKeystrokesAndTheAllProductsNodeShowTheListFromItsFirstRow)
{
    TMainForm form;
    form.resize(1300, 800);
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    QTreeView *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    const ProductList &products = *form.catalogueView->productList();
    BrowseController *browse = form.browse;

    const struct {
        const char *filter;
        QToolButton *open, *close;
        QString (*text)(const TListData &);
    } filters[] = {
        {"type", browse->ImageFilterTypeOFF, browse->ImageFilterTypeON,
         [](const TListData &row) { return row.TYPE_.toString().left(2); }},
        {"designation", browse->ImageFilterDesignationOFF, browse->ImageFilterDesignationON,
         [](const TListData &row) { return row.DESCRIPTION_.toString().left(3).toUpper(); }},
    };
    for (const auto &f : filters) {
        SCOPED_TRACE(f.filter);
        // A catalogue row late in the list whose text many earlier rows share.
        int focused = -1;
        QString text;
        for (int p = int(products.size()) - 1; p > 0 && focused < 0; --p) {
            const int r = products.order()[std::size_t(p)];
            const TListData &row = products.row(r);
            if (!row.BTN_.isEmpty() || f.text(row).size() < 2)
                continue;
            int earlier = 0;
            for (int q = 0; q < p && earlier <= 200; ++q)
                earlier += f.text(products.row(products.order()[std::size_t(q)])) == f.text(row);
            if (earlier > 200) {
                focused = r;
                text = f.text(row);
            }
        }
        ASSERT_GE(focused, 0);
        ASSERT_TRUE(RealInput::clickItem(list, model->indexOfRow(focused, 1)));
        ASSERT_TRUE(RealInput::scrollIntoView(f.open));
        ASSERT_TRUE(RealInput::click(f.open));
        for (const QChar c : text) {
            list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
            ASSERT_FALSE(showsFirstRow(list));
            RealInput::type(QString(c));
            EXPECT_TRUE(showsFirstRow(list)) << "after " << qPrintable(QString(c));
            EXPECT_EQ(form.catalogueView->currentRow(), focused);
        }
        EXPECT_LT(list->model()->rowCount(), products.size());

        // The all-products node with the filter on: the same.
        list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
        ASSERT_FALSE(showsFirstRow(list));
        const QModelIndex all = tree->model()->index(0, 0);
        ASSERT_TRUE(RealInput::click(tree->viewport(), tree->visualRect(all).center()));
        EXPECT_TRUE(showsFirstRow(list));
        EXPECT_EQ(form.catalogueView->currentRow(), focused);
        ASSERT_TRUE(RealInput::scrollIntoView(f.close));
        ASSERT_TRUE(RealInput::click(f.close));
    }
    form.close();
}

// A category click that leaves no row to show still narrows the list: the count says 0 and the
// list counts as narrowed by the tree.
TEST_F(BrowseWindow, ACategoryClickThatShowsNoRowNarrowsTheList)
{
    TMainForm form;
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    QTreeView *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    QTreeView *list = form.productListPanel().ProductList();
    BrowseController *browse = form.browse;
    ASSERT_TRUE(RealInput::scrollIntoView(browse->ImageFilterTypeOFF));
    ASSERT_TRUE(RealInput::click(browse->ImageFilterTypeOFF));
    RealInput::type(QStringLiteral("QQ#QQ"));
    ASSERT_EQ(list->model()->rowCount(), 0);
    ASSERT_FALSE(browse->ProductListIsFiltered);
    const QModelIndex category = tree->model()->index(1, 0);
    ASSERT_TRUE(RealInput::click(tree->viewport(), tree->visualRect(category).center()));
    EXPECT_EQ(tree->currentIndex(), category);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_TRUE(browse->ProductListIsFiltered);
    EXPECT_EQ(count(form), QStringLiteral("0/%1").arg(form.catalogueView->productList()->size()));
    form.close();
}

// After the start the category tree has the keys: an arrow walks to the next category, which
// narrows the list to it; a typed character still starts a search in the first field.
TEST_F(BrowseWindow, TheTreeHasTheKeysAfterTheStart)
{
    TMainForm form;
    start(form);
    QTreeView *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    QTreeView *list = form.productListPanel().ProductList();
    ASSERT_EQ(QApplication::focusWidget(), tree) << qPrintable(RealInput::focusName());
    const QModelIndex before = tree->currentIndex();
    RealInput::key(Qt::Key_Down);
    EXPECT_NE(tree->currentIndex(), before);
    EXPECT_TRUE(form.browse->ProductListIsFiltered);
    EXPECT_LT(list->model()->rowCount(), form.catalogueView->productList()->size());
    RealInput::type(QStringLiteral("5"));
    EXPECT_EQ(form.searchBar().EditID1()->text(), u"5");
    EXPECT_TRUE(form.searchBar().EditID1()->hasFocus());
    form.close();
}

// A fresh start shows the mark column as the narrow strip it is and the packing unit at its own
// width; dragged wider, the mark column stops at 16 pixels, and its width is kept as shown.
TEST_F(BrowseWindow, MarkColumnStaysANarrowStripAndKeepsItsWidth)
{
    for (const int drag : {0, 40}) {
        SCOPED_TRACE(drag);
        {
            TMainForm form;
            start(form);
            QTreeView *list = form.productListPanel().ProductList();
            QHeaderView *h = list->header();
            EXPECT_EQ(h->sectionSize(0), 10);
            EXPECT_EQ(h->sectionSize(4), 326);
            if (drag) {
                // The user takes the column's right edge and pulls it to the right.
                const int edge = h->sectionViewportPosition(0) + h->sectionSize(0) - 1;
                const int y = h->height() / 2;
                ASSERT_TRUE(RealInput::press(h->viewport(), QPoint(edge, y)));
                for (int step = 1; step <= 4; ++step)
                    ASSERT_TRUE(
                        RealInput::moveTo(h->viewport(), QPoint(edge + step * drag / 4, y)));
                ASSERT_TRUE(RealInput::release(h->viewport(), QPoint(edge + drag, y)));
                EXPECT_EQ(h->sectionSize(0), 16);
            }
            form.close();
        }
        EXPECT_EQ(SettingsStore(SettingsStore::defaultPath())
                      .ReadInteger(QStringLiteral("ColWidth0"), -1),
                  drag ? 16 : 10);
        TMainForm again;
        start(again);
        EXPECT_EQ(again.productListPanel().ProductList()->header()->sectionSize(0), drag ? 16 : 10);
        again.close();
        QFile::remove(SettingsStore::defaultPath());
    }
}

// Three part numbers of the list as the accessories of a row, sent in none of their orders.
struct UnorderedAccessories {
    QStringList sent, ascending, inListOrder;
};
UnorderedAccessories unorderedAccessories(const ProductList &products)
{
    UnorderedAccessories a;
    std::vector<int> rows{5, 1, 9};
    for (int r : rows)
        a.sent << products.row(r).PARTNO_.toString();
    a.ascending = a.sent;
    std::sort(a.ascending.begin(), a.ascending.end(), [](const QString &x, const QString &y) {
        return TextUtils::NaturalCompare(x, y) < 0;
    });
    std::sort(rows.begin(), rows.end(),
              [&](int x, int y) { return products.positionOf(x) < products.positionOf(y); });
    for (int r : rows)
        a.inListOrder << products.row(r).PARTNO_.toString();
    return a;
}

// The part numbers of the accessories under a row's single group heading, top to bottom.
QStringList accessoriesShown(const ProductListModel *model, int row)
{
    const QModelIndex heading = model->index(0, 0, model->indexOfRow(row, 0));
    QStringList partNos;
    for (int k = 0; k < model->rowCount(heading); ++k)
        partNos << model->rowData(model->index(k, 0, heading))->PARTNO_.toString();
    return partNos;
}

// A click on the part-number header; true when it landed.
bool clickPartNoHeader(QTreeView *list)
{
    QHeaderView *h = list->header();
    const int x = h->sectionViewportPosition(2) + h->sectionSize(2) / 3;
    return RealInput::click(h->viewport(), QPoint(x, h->height() / 2));
}

// Starts the window on all products, with the stand-in answering for the first catalogue row with
// accessories three part numbers of the list in none of their orders.
struct AccessoryScene {
    int withAcc = -1;
    UnorderedAccessories acc;
    std::unique_ptr<WebStandIn> standIn;
};
void startWithUnorderedAccessories(TMainForm &form, AccessoryScene &scene)
{
    int &withAcc = scene.withAcc;
    UnorderedAccessories &acc = scene.acc;
    std::unique_ptr<WebStandIn> &standIn = scene.standIn;
    form.resize(1300, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.firstActivationDone());
    ASSERT_TRUE(chooseAllProducts(form));
    const ProductList &products = *form.catalogueView->productList();
    withAcc = firstCatalogueRowWithAccessories(products);
    ASSERT_GE(withAcc, 0);
    acc = unorderedAccessories(products);
    ASSERT_NE(acc.ascending, acc.sent);
    WebStandIn::Data data = WebStandIn::Data::fromRelease(CatalogueFixture::release());
    data.accessories.insert(products.row(withAcc).PARTNO_,
                            {{QStringLiteral("Mountings"), acc.sent, {}, {}}});
    standIn = std::make_unique<WebStandIn>(data);
    ASSERT_TRUE(askTheStandIn(form, *standIn));
}

// A header click orders the accessory rows under an opened row among themselves as well, both
// ways; the look-ups then meet them in that order.
TEST_F(BrowseWindow, AHeaderClickOrdersTheAccessoryRowsToo)
{
    TMainForm form;
    AccessoryScene scene;
    startWithUnorderedAccessories(form, scene);
    ASSERT_FALSE(HasFatalFailure());
    const int withAcc = scene.withAcc;
    const UnorderedAccessories &acc = scene.acc;
    ASSERT_NE(acc.inListOrder, acc.sent);

    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    QSignalSpy done(form.accessories, &AccessoryController::expansionDone);
    ASSERT_TRUE(RealInput::clickItem(list, model->indexOfRow(withAcc, 1)));
    RealInput::key(Qt::Key_Right);
    ASSERT_TRUE(done.wait(kPatienceMs));
    ASSERT_EQ(accessoriesShown(model, withAcc), acc.inListOrder)
        << "they come in the list's starting order, the catalogue's";

    QHeaderView *h = list->header();
    ASSERT_TRUE(clickPartNoHeader(list));
    ASSERT_EQ(h->sortIndicatorSection(), 2);
    const bool up = h->sortIndicatorOrder() == Qt::AscendingOrder;
    QStringList expected = acc.ascending;
    if (!up)
        std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(accessoriesShown(model, withAcc), expected);
    ASSERT_TRUE(clickPartNoHeader(list));
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(accessoriesShown(model, withAcc), expected);
    // The rows under the opened row are still the accessories, each once, with their records.
    const QModelIndex heading = model->index(0, 0, model->indexOfRow(withAcc, 0));
    for (int k = 0; k < model->rowCount(heading); ++k)
        EXPECT_TRUE(model->rowData(model->index(k, 0, heading))->IsAccessory);
    form.close();
}

// A row opened after a header click shows its accessories in the order the user chose, and the
// look-ups meet them in that order, whichever way the header sorts.
TEST_F(BrowseWindow, ARowOpenedAfterAHeaderClickShowsItsAccessoriesInThatOrder)
{
    TMainForm form;
    AccessoryScene scene;
    startWithUnorderedAccessories(form, scene);
    ASSERT_FALSE(HasFatalFailure());
    const int withAcc = scene.withAcc;
    const UnorderedAccessories &acc = scene.acc;
    ASSERT_NE(acc.ascending, QStringList(acc.sent.rbegin(), acc.sent.rend()));
    const ProductList &products = *form.catalogueView->productList();
    const QString parentPartNo = products.row(withAcc).PARTNO_.toString();

    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    QSignalSpy done(form.accessories, &AccessoryController::expansionDone);
    // The first accessory the part-number look-ups meet under the opened row.
    const auto firstLookedUp = [&products]() -> QString {
        const TListData *first =
            products.firstRowWhere([](const TListData &d) { return d.IsAccessory; });
        return first ? first->PARTNO_.toString() : QString();
    };
    for (int clicks = 1; clicks <= 2; ++clicks) {
        SCOPED_TRACE(clicks);
        ASSERT_TRUE(clickPartNoHeader(list));
        ASSERT_EQ(list->header()->sortIndicatorSection(), 2);
        QStringList expected = acc.ascending;
        if (list->header()->sortIndicatorOrder() == Qt::DescendingOrder)
            std::reverse(expected.begin(), expected.end());
        // The user finds the product and opens it by its expand arrow.
        ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID1(), parentPartNo));
        ASSERT_TRUE(waitUntil([&] { return form.catalogueView->currentRow() == withAcc; }));
        const QModelIndex row = model->indexOfRow(withAcc, 0);
        if (list->isExpanded(row)) {
            ASSERT_TRUE(RealInput::click(list->viewport(), expandArrow(list, row)));
        }
        ASSERT_FALSE(list->isExpanded(row));
        done.clear();
        ASSERT_TRUE(RealInput::click(list->viewport(), expandArrow(list, row)));
        ASSERT_TRUE(waitUntil([&] { return done.count() == 1; }));
        EXPECT_EQ(accessoriesShown(model, withAcc), expected);
        EXPECT_EQ(firstLookedUp(), expected.first());
    }
    form.close();
}

// A fast-type row shows the customer part number of the first key of its code, wherever that key
// stands in the file and whichever part number it names.
TEST_F(BrowseWindow, FastTypeRowShowsTheFirstKeyOfItsCode)
{
    TMainForm form;
    QTemporaryDir folder;
    QFile keys(folder.filePath(QStringLiteral("AdditionalSearchkey.txt")));
    ASSERT_TRUE(keys.open(QIODevice::WriteOnly));
    keys.write("[Settings]\r\nAdditionalSearchDescription=ACME No.\r\nShowFastType=1\r\n"
               "[Additional_SearchKey]\r\nC-1=5230147;DSBG-SAME-1\r\nC-2=326228;DSBG-SAME-1\r\n"
               "C-3=326228;DSBG-OWN-2\r\n");
    keys.close();
    form.context().FolderLocation = folder.path() + u'/';
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    const ProductList &products = *form.catalogueView->productList();
    auto *model = form.catalogueView->model();
    std::map<QString, QString> shownByType;
    for (qsizetype r = 0; r < products.size(); ++r)
        if (products.row(r).BTN_ == u"T") {
            const QModelIndex cell = model->indexOfRow(int(r), 2);
            ASSERT_TRUE(cell.isValid());
            shownByType[products.row(r).TYPE_.toString()] = cell.data().toString();
            EXPECT_EQ(products.row(r).PARTNO_, u"326228");
        }
    EXPECT_EQ(shownByType, (std::map<QString, QString>{{QStringLiteral("DSBG-SAME-1"), "C-1"},
                                                       {QStringLiteral("DSBG-OWN-2"), "C-3"}}));
    form.close();
}

// A copied two-part ID code that a customer key carries shows that key's row, without asking the
// service: the key rows are looked through first while the key panel shows.
TEST_F(BrowseWindow, ACopiedIdCodeOfACustomerKeyShowsItsRowWithoutAskingTheService)
{
    TMainForm form;
    QTemporaryDir folder;
    writeAddOnFile(folder, "AdditionalSearchkey.txt",
                   "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\nShowFastType=0\r\n"
                   "[Additional_SearchKey]\r\nK-F1=991378;CPX-17-A1;B2\r\n");
    form.context().FolderLocation = folder.path() + u'/';
    start(form);
    WebStandIn standIn;
    ASSERT_TRUE(askTheStandIn(form, standIn));
    ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID1(), QStringLiteral("935359")));
    const auto *partNo = form.findChild<QLabel *>(QStringLiteral("LabelPartNo"));
    ASSERT_TRUE(waitUntil([&] { return partNo->text() == u"935359"; }));
    standIn.clearRequests();

    // Copied in another program: the clipboard is this route's outside input.
    QGuiApplication::clipboard()->setText(QStringLiteral("CPX-17-A1\tB2"));
    EXPECT_TRUE(waitUntil([&] { return partNo->text() == u"991378"; }))
        << qPrintable(partNo->text());
    EXPECT_EQ(form.searchBar().EditID1()->text(), u"CPX-17-A1");
    EXPECT_EQ(form.searchBar().EditID2()->text(), u"B2");
    const TListData *row = form.catalogueView->model()->rowData(
        form.catalogueView->model()->indexOfRow(form.catalogueView->currentRow(), 0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->TYPE_, u"CPX-17-A1 | B2") << "the key's own row";
    for (const RecordedRequest &r : standIn.requests())
        EXPECT_FALSE(r.path().contains("KavroMIS")) << r.target.constData();
    form.close();
}

// The rows under an opened row are products as any other: a click shows the product in the
// detail panel and the title, two of them Shift-selected go into the parts list with their
// quantities, and a copy carries their part numbers. For the accessories the service names and
// for those of a customer product (one by its customer part number with its own quantity); a
// heading of accessories chooses nothing.
TEST_F(BrowseWindow, AccessoryRowsAreShownAddedAndCopiedAsProducts)
{
    TMainForm form;
    QTemporaryDir folder;
    writeAddOnFile(folder, "AdditionalSearchkey.txt",
                   "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\n"
                   "[Additional_SearchKey]\r\nC-300=99999;DSNU-32-230-A\r\n");
    writeAddOnFile(folder, "AdditionalProducts.txt",
                   "[Settings]\r\nDescription=My group\r\n"
                   "[Additional_Products]\r\n"
                   "ADD-1;ADD-TYPE-1;Additional one;;1;;;457022,C-300|2,4711\r\n");
    form.context().FolderLocation = folder.path() + u'/';
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    const ProductList &products = *form.catalogueView->productList();
    const int withAcc = firstCatalogueRowWithAccessories(products);
    ASSERT_GE(withAcc, 0);
    const int a1 = products.indexOfPartNo(u"935359"), a2 = products.indexOfPartNo(u"457022");
    ASSERT_GE(a1, 0);
    ASSERT_GE(a2, 0);
    WebStandIn::Data data = WebStandIn::Data::fromRelease(CatalogueFixture::release());
    data.accessories.insert(
        products.row(withAcc).PARTNO_.toString(),
        {{QStringLiteral("Mountings"),
          {products.row(a1).PARTNO_.toString(), products.row(a2).PARTNO_.toString()},
          {},
          {}}});
    WebStandIn standIn{data};
    ASSERT_TRUE(askTheStandIn(form, standIn));

    QTreeView *list = form.productListPanel().ProductList();
    auto *model = form.catalogueView->model();
    QSignalSpy done(form.accessories, &AccessoryController::expansionDone);
    // Opens a top-level row by the keys and gives the parent of its accessory rows.
    const auto open = [&](int row, bool underHeading) -> QPersistentModelIndex {
        done.clear();
        if (!RealInput::clickItem(list, model->indexOfRow(row, 1)))
            return {};
        RealInput::key(Qt::Key_Right);
        if (!waitUntil([&] { return done.count() == 1; }))
            return {};
        const QModelIndex top = model->indexOfRow(row, 0);
        return underHeading ? model->index(0, 0, top) : top;
    };
    const int kit = products.indexOfPartNo(u"ADD-1");
    ASSERT_GE(kit, 0);
    const struct {
        const char *scene;
        int row;
        bool underHeading;
        QString quantityOf935359; // the packing unit the accessory row carries
    } scenes[] = {
        {"accessories of the service", withAcc, true, products.row(a1).PACKINGUNIT_.toString()},
        {"accessories of a customer product", kit, false, QStringLiteral("2")},
    };
    const PartsListModel *partsList = form.context().PartsList->lists.activeModel();
    auto *shownPartNo = child<QLabel>(form, "LabelPartNo");
    for (const auto &scene : scenes) {
        SCOPED_TRACE(scene.scene);
        const QPersistentModelIndex parent = open(scene.row, scene.underHeading);
        ASSERT_TRUE(parent.isValid());
        ASSERT_EQ(model->rowCount(parent), 2);
        QModelIndex dsnu, qlmb;
        for (int k = 0; k < 2; ++k) {
            const QModelIndex child = model->index(k, 1, parent);
            (model->rowData(child)->PARTNO_ == u"935359" ? dsnu : qlmb) = child;
        }
        ASSERT_TRUE(dsnu.isValid() && qlmb.isValid());
        EXPECT_EQ(model->rowData(dsnu)->PACKINGUNIT_, scene.quantityOf935359);

        if (scene.underHeading) {
            // The heading names a group, no product: what is shown stays.
            const QString title = form.windowTitle();
            const QString typed = form.searchBar().EditID1()->text();
            ASSERT_TRUE(RealInput::clickItem(list, parent.sibling(parent.row(), 1)));
            EXPECT_EQ(form.windowTitle(), title);
            EXPECT_EQ(form.searchBar().EditID1()->text(), typed);
        }

        ASSERT_TRUE(RealInput::clickItem(list, qlmb));
        EXPECT_EQ(shownPartNo->text(), u"457022");
        EXPECT_TRUE(form.windowTitle().startsWith(u"457022 - QLMB-100-100-P"))
            << qPrintable(form.windowTitle());
        EXPECT_EQ(form.searchBar().EditID1()->text(), u"QLMB-100-100-P");
        EXPECT_FALSE(form.searchBar().EditID2()->isVisible());

        ASSERT_TRUE(RealInput::clickItem(list, dsnu, Qt::ShiftModifier));
        ASSERT_TRUE(child<QWidget>(form, "PanelMultiSelect")->isVisible());
        const int before = partsList->rowCount();
        ASSERT_TRUE(RealInput::click(child<QToolButton>(form, "BtnAddToPartsListMulti")));
        ASSERT_EQ(partsList->rowCount(), before + 2);
        std::map<QString, QString> added; // part number -> quantity
        for (int r = before; r < before + 2; ++r)
            added[(*partsList->row(r))[PartsListColumn::PartNo]] =
                (*partsList->row(r))[PartsListColumn::Quantity];
        EXPECT_EQ(added,
                  (std::map<QString, QString>{
                      {QStringLiteral("935359"), scene.quantityOf935359},
                      {QStringLiteral("457022"), products.row(a2).PACKINGUNIT_.toString()}}));

        // Ctrl+C in the list copies both rows.
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        answerCopyDialog(form.prompts(), [](TExportFormMulit &) { return int(mrOk); });
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        list->setFocus();
        RealInput::key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] {
            return clipboard->text().contains(u"935359\t") &&
                   clipboard->text().contains(u"457022\t");
        })) << qPrintable(clipboard->text());
        list->collapse(model->indexOfRow(scene.row, 0));
    }
    form.close();
}

} // namespace
