/*
 * Tests the product list from its model up to the running main window. The first tests drive
 * ProductListModel, ProductListDelegate and ProductTreeDelegate alone on fixture data.
 * QAbstractItemModelTester checks the model's signals, and grabbed viewport pixels check what the
 * delegates draw. The MainWindowCatalogue fixture starts a whole TMainForm and completes its first
 * activation before each of its tests. Those tests then type into EditID1, click rows and headers
 * and switch languages, and check the selection, the centring, the detail panel and the parts-list
 * window that follow, reading rows from the view's shared list by list row.
 */
#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListDelegate.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/list/ProductTreeDelegate.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "partslist/ui/window/WindowProducts.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "support/CatalogueFixture.h"
#include "support/MainWindowStart.h"
#include "support/MatchWalk.h"
#include "support/RealInput.h"
#include "ui_MainForm.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Reading rows never touches the search index (a painted cell once threw it away): a list gives
// out its rows read only, and the model and every reader of the catalogue view hold it as const.
static_assert(std::is_same_v<decltype(std::declval<ProductList &>().row(0)), const TListData &>);
// std::decay_t strips any reference or const on the returned pointer, so only the pointee has to
// be const whether productList() returns by value or by reference.
static_assert(
    std::is_same_v<std::decay_t<decltype(std::declval<ProductListModel &>().productList())>,
                   std::shared_ptr<const ProductList>>);
// Without decay the call's type must match exactly, so CatalogueView::productList() has to return
// the pointer by value.
static_assert(std::is_same_v<decltype(std::declval<CatalogueView &>().productList()),
                             std::shared_ptr<const ProductList>>);

TEST(ProductListModel, ConsistentThroughSortAndVisibility)
{
    std::shared_ptr<ProductList> list = CatalogueFixture::list(
        {{"20", "B-2", "", "0010", 2}, {"3", "A-10", "X", "0015", 1}, {"100", "A-9"}});
    ProductListModel model;
    // Fatal mode ends the test at the first inconsistency the tester sees in any signal the model
    // sends during setProductList, sort or visibilityChanged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The model sorts through this callback, which reorders the shared list itself; that is why
    // the list's own sortColumn() is checked after model.sort below.
    model.setProductList(list,
                         [list](int column, Qt::SortOrder order) { list->sortBy(column, order); });
    ASSERT_EQ(model.rowCount(), 3);
    // Fifteen columns, 0 to 14; column 14 is the one sorted on further down.
    ASSERT_EQ(model.columnCount(), 15);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"Type");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("\u2605"));
    EXPECT_EQ(model.index(0, 2).data().toString(), u"3") << "catalogue order first";
    EXPECT_EQ(model.index(0, 1).data().toString(), u"A-10");
    EXPECT_EQ(model.index(0, 3).data().toString(), u"T4:1");
    EXPECT_EQ(model.index(0, 0).data().toString(), QString());
    model.setColumnCaption(3, QStringLiteral("Bezeichnung"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), u"Bezeichnung");

    // Taken before the sort so the model must report its layout change: a reset would invalidate
    // the index, and a missing update would leave it at row 2.
    QPersistentModelIndex held = model.index(2, 1); // "100"
    model.sort(14, Qt::AscendingOrder);
    EXPECT_EQ(model.index(0, 2).data().toString(), u"100");
    EXPECT_EQ(held.row(), 0) << "persistent indexes follow their rows";
    EXPECT_EQ(list->sortColumn(), 14) << "the list itself is reordered for the search";

    // Visibility is set on the list by list row, found through indexOfPartNo; the model learns of
    // it only through visibilityChanged(), after which 3 rows drop to 2.
    list->setVisible(list->indexOfPartNo(u"3"), false);
    model.visibilityChanged();
    EXPECT_EQ(model.rowCount(), 2);
    // A hidden list row has no model index, while for a visible row indexOfRow and productRow
    // convert back and forth to the same list row.
    EXPECT_FALSE(model.indexOfRow(list->indexOfPartNo(u"3")).isValid());
    EXPECT_EQ(model.productRow(model.indexOfRow(list->indexOfPartNo(u"20"))),
              list->indexOfPartNo(u"20"));
}

// The extra HASACC_ table handed to the fixture is what gives list row 0 children here; list row 1
// gets none, as the two checks below show.
TEST(ProductListModel, AccessoryChildrenStayWithTheirRow)
{
    std::shared_ptr<ProductList> list = CatalogueFixture::list(
        {{"20", "B-2"}, {"3", "A-10"}, {"100", "A-9"}},
        {{QStringLiteral("HASACC_"),
          CatalogueFixture::utf8Table(
              {QStringLiteral("HASACC_"), QStringLiteral("1"), QString(), QString()})}});
    ProductListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setProductList(list,
                         [list](int column, Qt::SortOrder order) { list->sortBy(column, order); });
    // indexOfRow takes a list row and a column and gives that product's top-level model index.
    const QModelIndex parent = model.indexOfRow(0, 0);
    EXPECT_TRUE(model.hasChildren(parent));
    EXPECT_FALSE(model.hasChildren(model.indexOfRow(1, 0)));
    // A category heading holding one node with list row 2's data, so the parent row gets a heading
    // and, one level further down, a product.
    AccessoryNode heading;
    heading.data.IsAccCategory = true;
    heading.data.TYPE_ = QStringLiteral("Group");
    heading.children.push_back({list->row(2), {}});
    std::vector<AccessoryNode> children;
    children.push_back(heading);
    // Called twice with the same nodes; the tester checks the remove and insert signals both
    // times, and the count must still be 1 afterwards.
    model.setChildren(parent, children);
    model.setChildren(parent, children); // replaced, not added
    ASSERT_EQ(model.rowCount(parent), 1);
    // The heading shows its TYPE_ text in column 1, the same column that shows a product's type
    // code.
    const QModelIndex group = model.index(0, 1, parent);
    EXPECT_EQ(group.data().toString(), u"Group");
    const QPersistentModelIndex child = model.index(0, 1, model.index(0, 0, parent));
    EXPECT_EQ(child.data().toString(), u"A-9");
    // productRow gives -1 for a node below a product row, even though this node shows list row 2's
    // data.
    EXPECT_EQ(model.productRow(child), -1);

    // After a descending sort on column 2 the child must still be valid and hang under whatever
    // model row now holds list row 0, not under model row 0.
    model.sort(2, Qt::DescendingOrder);
    EXPECT_TRUE(child.isValid());
    EXPECT_EQ(child.parent().parent(), model.indexOfRow(0, 0));
    // Hiding the parent's list row drops its whole subtree; when it is shown again the heading is
    // back without another setChildren call.
    list->setVisible(0, false);
    model.visibilityChanged();
    EXPECT_FALSE(child.isValid()) << "hidden with its row";
    list->setVisible(0, true);
    model.visibilityChanged();
    EXPECT_EQ(model.rowCount(model.indexOfRow(0, 0)), 1);
}

// Cut texts stay in their cells whatever the script: Latin ones are laid out from the font's own
// glyphs, others (and characters the font lacks) through the text engine.
TEST(ProductListDelegate, CutTextsOfEveryScriptStayInTheirCells)
{
    // Type codes in several scripts, one with a tab and one of a single letter; all but the last
    // are long enough to be cut at both widths below.
    const std::vector<CatalogueFixture::Product> products = {
        {"1", "DSNU-32-230-PPV-A-long-enough-to-be-cut"},
        {"2", QStringLiteral("Gr\u00F6\u00DFenverstellbarer-\u00C4\u00D6\u00DC-Zylinder-lang")},
        {"3", QStringLiteral("\u65E5\u672C\u8A9E\u306E\u3068\u3066\u3082\u9577\u3044\u578B\u5F0F")},
        {"4", QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC-"
                             "\u03BC\u03B5\u03B3\u03AC\u03BB\u03BF")},
        {"5", QStringLiteral("tab\there-and-a-long-tail-after-it")},
        {"6", "A"},
    };
    std::shared_ptr<ProductList> list = CatalogueFixture::list(products);
    QTreeView view;
    ProductListModel model;
    model.setProductList(list, [list](int c, Qt::SortOrder o) { list->sortBy(c, o); });
    view.setModel(&model);
    new ProductListDelegate(&view, &model);
    view.setRootIsDecorated(false);
    view.resize(500, 300);
    // Each width is painted and checked in turn: 60 cuts every long text hard, and 110 cuts less
    // but still cuts.
    for (int width : {60, 110}) {
        view.setColumnWidth(1, width);
        const QImage page = view.viewport()->grab().toImage();
        for (int r = 0; r < model.rowCount(); ++r) {
            const QRect cell = view.visualRect(model.index(r, 1));
            // The background is sampled at the cell's right edge, a pixel the spill check below
            // requires to stay unpainted anyway.
            const QRgb back = page.pixel(cell.right(), cell.top());
            bool inked = false;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                // Any pixel left of the last two columns that differs from the background counts
                // as ink, so every row, the one-letter one included, must draw something.
                for (int x = cell.left(); x < cell.right() - 1; ++x)
                    inked = inked || page.pixel(x, y) != back;
                // The cell's last two pixel columns and the first three of the next column must
                // all be background; text drawn past its cut would mark them.
                for (int x = cell.right() - 1; x <= cell.right() + 3; ++x)
                    ASSERT_EQ(page.pixel(x, y), back)
                        << "row " << r << " at width " << width << " spills at " << x << "," << y;
            }
            EXPECT_TRUE(inked) << "row " << r << " shows something";
        }
    }
}

// The category tree keeps the pictures of its nodes: wherever a node is drawn again, after the
// tree moved, a node changed, the column narrowed or the selection moved, it looks exactly as
// the style draws it at that moment.
TEST(ProductTreeDelegate, NodesLookAsTheStyleDrawsThemWhereverTheyAreDrawn)
{
    // model is declared before view, so the view is destroyed first and never outlives the model
    // it shows.
    struct Tree {
        QStandardItemModel model;
        QTreeView view;
    };
    Tree kept, drawn; // the tree's own nodes; nodes the style draws every time
    for (Tree *t : {&kept, &drawn}) {
        for (int top = 0; top < 3; ++top) {
            // Each top node has four children with names long enough to be cut once the column
            // narrows.
            auto *parent = new QStandardItem(QStringLiteral("Gr\u00F6\u00DFe %1").arg(top));
            for (int c = 0; c < 4; ++c)
                parent->appendRow(new QStandardItem(
                    QStringLiteral("Category %1.%2 with a name long enough to be cut off")
                        .arg(top)
                        .arg(c)));
            t->model.appendRow(parent);
        }
        // A background on one top node and a foreground on one child give the comparison colours
        // that a kept picture would have to carry correctly.
        t->model.item(1)->setData(QColor(0xFF, 0xEB, 0xF3), Qt::BackgroundRole);
        t->model.item(2)->child(1)->setData(QColor(Qt::darkGreen), Qt::ForegroundRole);
        t->view.setModel(&t->model);
        t->view.setHeaderHidden(true);
        t->view.resize(260, 300);
        t->view.expandAll();
    }
    // Only the kept tree gets the delegate, owned by its view; the drawn tree keeps Qt's default
    // delegate, so any pixel difference comes from ProductTreeDelegate.
    kept.view.setItemDelegate(new ProductTreeDelegate(&kept.view));
    auto same = [&](const char *step) {
        const QImage a = kept.view.viewport()->grab().toImage();
        const QImage b = drawn.view.viewport()->grab().toImage();
        EXPECT_TRUE(a == b) << step;
    };
    // The second grab repaints with nothing changed, so it can use whatever the first paint left
    // the delegate holding.
    same("first paint");
    same("painted from the kept pictures");
    const std::vector<std::pair<const char *, std::function<void(Tree &)>>> steps = {
        {"a node closed, the rows below moved up",
         [](Tree &t) { t.view.collapse(t.model.index(0, 0)); }},
        {"a node renamed", [](Tree &t) { t.model.item(1)->child(2)->setText("Renamed"); }},
        {"a node coloured",
         [](Tree &t) { t.model.item(2)->setData(QColor(Qt::yellow), Qt::BackgroundRole); }},
        {"the column narrowed", [](Tree &t) { t.view.resize(180, 300); }},
        {"a node selected",
         [](Tree &t) {
             t.view.selectionModel()->setCurrentIndex(t.model.item(1)->child(0)->index(),
                                                      QItemSelectionModel::ClearAndSelect);
         }},
        {"the tree scrolled",
         [](Tree &t) {
             t.view.resize(180, 90);
             t.view.verticalScrollBar()->setValue(t.view.verticalScrollBar()->maximum());
         }},
    };
    // Each change goes to both trees before they are compared, and the changes build on one
    // another, so later steps also test pictures kept across all the earlier ones.
    for (const auto &[step, change] : steps) {
        change(kept);
        change(drawn);
        same(step);
    }
}

// Each test gets a freshly started main form. show and processEvents let it lay out, and
// FirstActivation is called only if showing did not already run it, so the catalogue view and its
// list exist before a test reads view.
class MainWindowCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        if (!form->firstActivationDone())
            form->FirstActivation();
        view = form->catalogueView;
        // Tests read rows through view, so a missing view or list stops the test here instead of
        // being dereferenced.
        ASSERT_TRUE(view && view->productList());
    }
    QString currentPartNo() const
    {
        // currentRow is a list row, used with row(); -1 means no current row and gives an empty
        // string.
        const int r = view->currentRow();
        return r < 0 ? QString() : view->productList()->row(r).PARTNO_.toString();
    }
    QLineEdit *edit(const char *name) const
    {
        // Looked up by object name on every call; gives null if the form has no line edit of that
        // name.
        return form->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QTreeView *productListView() const
    {
        return form->findChild<QTreeView *>(QStringLiteral("ProductList"));
    }
    std::unique_ptr<TMainForm> form;
    CatalogueView *view = nullptr;
};

TEST_F(MainWindowCatalogue, FirstActivationShowsTheRowsAndFocusesTheDefaultProduct)
{
    // EXPECT_EQ on shared pointers compares addresses, so the context and the view must share one
    // list and one catalogue object, not copies.
    const auto &list = view->productList();
    EXPECT_EQ(form->context().productList, list);
    EXPECT_EQ(form->context().catalogue, view->catalogue());
    // The list opens on the default product's category.
    const int opened = productListView()->model()->rowCount();
    // Fewer rows than the list holds, yet exactly its visible count: the model shows the rows left
    // visible by the opening category, not all of them.
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, list->size());
    EXPECT_EQ(opened, list->visibleCount());
    // The list starts sorted on column 1, and the header's sort indicator must agree with it.
    EXPECT_EQ(list->sortColumn(), 1);
    EXPECT_EQ(productListView()->header()->sortIndicatorSection(), 1);
    EXPECT_TRUE(productListView()->isColumnHidden(5));
    EXPECT_TRUE(productListView()->isColumnHidden(14)) << "thumbnails only with a picture pack";
    // Later tests rely on part number 5230147 being the current product right after activation.
    EXPECT_EQ(currentPartNo(), u"5230147");
    // The all-products node shows every row and keeps the product.
    ASSERT_TRUE(chooseAllProducts(*form));
    // With every row shown, the model row count equals the list size, and the same product stays
    // current.
    EXPECT_EQ(productListView()->model()->rowCount(), list->size());
    EXPECT_EQ(currentPartNo(), u"5230147");
}

TEST_F(MainWindowCatalogue, TypingSelectsFocusesAndCentresTheRow)
{
    QTreeView *pl = productListView();
    // Two inputs, a lower-case type code and the part number of list row 100, each typed key by
    // key into a cleared field.
    for (const QString &typed :
         {QStringLiteral("qlmb-kt-16-25-p-a"), view->productList()->row(100).PARTNO_.toString()}) {
        edit("EditID1")->clear();
        QTest::keyClicks(edit("EditID1"), typed);
        const int r = view->currentRow();
        ASSERT_GE(r, 0) << qPrintable(typed);
        const TListData &row = view->productList()->row(r);
        // The same field takes both kinds of input, so the found row must carry the text as its
        // part number or, ignoring case, as its type code.
        EXPECT_TRUE(row.PARTNO_ == typed ||
                    row.TYPE_.toString().compare(typed, Qt::CaseInsensitive) == 0)
            << qPrintable(typed);
        EXPECT_EQ(pl->selectionModel()->selectedRows().size(), 1);
        const QRect rect = pl->visualRect(pl->currentIndex());
        // Centred means the row's middle lies within one row height of the viewport's middle; for
        // a 400-pixel viewport and 20-pixel rows that is y 180 to 220.
        EXPECT_LE(std::abs(rect.center().y() - pl->viewport()->height() / 2), rect.height())
            << "centred";
        EXPECT_EQ(edit("EditID1")->text(), typed.toUpper())
            << "typed input keeps its text (upper case)";
    }
}

TEST_F(MainWindowCatalogue, ClickingARowPutsItsTypeCodeIntoTheFirstField)
{
    QTreeView *pl = productListView();
    // Model row 3 in column 1; the precondition makes sure the click must move the current row, so
    // a click that does nothing cannot pass.
    const QModelIndex idx = pl->model()->index(3, 1);
    ASSERT_NE(pl->currentIndex().row(), idx.row());
    ASSERT_TRUE(RealInput::clickItem(pl, idx));
    ASSERT_EQ(pl->currentIndex().row(), idx.row());
    EXPECT_EQ(pl->selectionModel()->selectedRows().size(), 1);
    // The clicked product's type code, read from the list through the view's current row; it must
    // not be empty, or the comparison with the field would prove nothing.
    const QString typeCode = view->productList()->row(view->currentRow()).TYPE_.toString();
    ASSERT_FALSE(typeCode.isEmpty());
    EXPECT_EQ(edit("EditID1")->text(), typeCode);

    // Typing in the list with one row selected starts a new search in the first field.
    RealInput::key(Qt::Key_7);
    // The key replaces the field's text instead of being appended to the type code, and the cursor
    // ends after the single character.
    EXPECT_EQ(edit("EditID1")->text(), u"7");
    EXPECT_EQ(edit("EditID1")->cursorPosition(), 1);
}

TEST_F(MainWindowCatalogue, DetailPanelAndPartsListsReadTheCatalogue)
{
    const auto &c = view->catalogue();
    const ProductLookup &lookup = *form->productInfo->lookup;
    // Used as a pointer: the product must be found before its TYPE_ is read.
    ASSERT_TRUE(lookup.GetDataForPartNo(QStringLiteral("5230147")));
    EXPECT_EQ(lookup.GetDataForPartNo(QStringLiteral("5230147"))->TYPE_, u"QLMB-KT-16-25-P-A");
    // The first RelDataSheet entry of the catalogue must be in the lookup's list of that name.
    EXPECT_TRUE(
        lookup.contains(ProductLookup::List::RelDataSheet, c->RelDataSheet.at(0).toString()));
    EXPECT_TRUE(lookup.contains(ProductLookup::List::ZweiZeiligerIDCode, QStringLiteral("445566")));
    EXPECT_FALSE(lookup.contains(ProductLookup::List::PARTNO_NPC, QStringLiteral("5230147x")));
    // FXLengthInfo entry 1 gives a part number with a stroke range. Its own maximum must be in
    // range, "1,5" out of range, and the default part number must report NoRange.
    const QString stroke = c->FXLengthInfo[1].PartNo;
    using State = StrokeRange::State;
    EXPECT_EQ(lookup.CheckForXLengthMinMax(stroke, c->FXLengthInfo[1].ValMax).state,
              State::InRange);
    EXPECT_EQ(lookup.CheckForXLengthMinMax(stroke, QStringLiteral("1,5")).state, State::OutOfRange);
    EXPECT_EQ(lookup.CheckForXLengthMinMax(QStringLiteral("5230147"), QStringLiteral("1")).state,
              State::NoRange);

    // The detail panel, the parts-list window and the catalogue view all start on the same
    // product.
    EXPECT_EQ(form->productInfo->focusedRow()->PARTNO_, u"5230147");
    auto *products = form->findChild<WindowProducts *>();
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(products->selectedProducts().size(), 1u);
    EXPECT_EQ(products->selectedProducts().front()->PARTNO_, u"5230147");
    // After the window's selection is cleared, findItem with "534" must succeed and move the
    // catalogue view's current row to that part number.
    products->clearProductSelection();
    EXPECT_TRUE(products->selectedProducts().empty());
    EXPECT_TRUE(products->findItem(QStringLiteral("534")));
    EXPECT_EQ(currentPartNo(), u"534");
}

TEST_F(MainWindowCatalogue, LanguageSwitchRetranslatesTheRows)
{
    InterfaceLanguage *language = form->context().Language;
    ASSERT_TRUE(language);
    const auto &list = view->productList();
    // A reference held across both switches, so each switch must rewrite the row's description
    // where it lies rather than leave the reference on stale text.
    const TListData &row = *list->GetDataForPartNo(u"5230147");
    for (const int block : {4, 10}) { // German, then English (United Kingdom)
        language->select(block, true, QDate(2021, 7, 1));
        const int lang = language->state().productTextNumber;
        // Each description must equal the catalogue's text for the row's XYNO_ in the product text
        // number chosen by the language just selected.
        EXPECT_EQ(row.DESCRIPTION_, view->catalogue()->Description(row.XYNO_.toString(), lang))
            << block;
    }
    EXPECT_EQ(language->partNumberListSizes()[0], 35936);
}

// The list exists only after the first activation; its column titles still come from the
// language in force, and a language switch replaces them.
TEST_F(MainWindowCatalogue, ColumnTitlesFollowTheInterfaceLanguage)
{
    InterfaceLanguage *language = form->context().Language;
    ASSERT_TRUE(language);
    QAbstractItemModel *model = form->productListPanel().ProductList()->model();
    const int current = language->block();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), language->texts().line(44));
    // Picks a block that differs from the current one, so the switch below really changes
    // language: 4 becomes 10, anything else becomes 4.
    const int other = current == 4 ? 10 : 4;
    // The combo index is used as the block number; the handler is then called directly, so the
    // check does not depend on how the combo's signal is connected.
    form->LanguageCB->setCurrentIndex(other);
    form->language()->LanguageCB_Change();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), language->texts().line(44));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), language->texts().line(14));
    for (int column = 0; column < model->columnCount(); ++column)
        (void)model->headerData(column, Qt::Horizontal, Qt::ToolTipRole); // every hint readable
}

TEST(ProductListModel, DesignHintsBeforeTheLanguageApplies)
{
    // A const model with no list and no language applied must already answer header hints.
    const ProductListModel model;
    EXPECT_EQ(model.headerData(14, Qt::Horizontal, Qt::ToolTipRole).toString(), u"x");
    EXPECT_FALSE(model.headerData(13, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

// An order id resolved from the clipboard shows its part number with the order id kept on its
// button; a typed search of the part number (with reset) ends the order-id display.
TEST_F(MainWindowCatalogue, OrderIdButtonStaysWithTheProductUntilAReset)
{
    SearchInputController *search = form->searchInput();
    ASSERT_NE(search, nullptr);
    const QString partNo = view->productList()->row(100).PARTNO_;
    for (const bool reset : {false, true}) {
        // Set again each round, so the reset round starts from the same order-id display as the
        // round without reset.
        form->productInfo->setOrderId(QStringLiteral("C4711"));
        edit("EditID1")->setText(partNo);
        bool found = false; // a part number is found without asking any service
        // InputChange reports its outcome only through the callback, which is the one place found
        // is set.
        search->input().InputChange(reset,
                                    [&](const SearchInput::InputOutcome &o) { found = o.found; });
        EXPECT_TRUE(found);
        EXPECT_EQ(currentPartNo(), partNo);
        const auto *button = form->findChild<QAbstractButton *>(QStringLiteral("BtnVistrel"));
        ASSERT_NE(button, nullptr);
        // isVisibleTo checks the button against the form, so the answer depends only on whether
        // the order id is still shown.
        EXPECT_EQ(button->isVisibleTo(form.get()), !reset) << "reset " << reset;
        if (!reset) {
            EXPECT_EQ(button->text(), u"C4711");
        }
    }
}

// A header click reorders the list; a typed search then selects the first row in the new order,
// as the walk over the rows does, also after the list was painted in between.
TEST_F(MainWindowCatalogue, TypedSearchFindsTheFirstRowOfTheSortedList)
{
    QTreeView *pl = productListView();
    QHeaderView *header = pl->header();
    const auto &list = view->productList();
    auto clickHeader = [header](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                   header->height() / 2));
    };
    // The first type code containing '.' is written in lower case with ',' instead, so the search
    // has to treat the two separators as one and ignore case.
    QString decimal; // a type code with "." typed with ","
    for (int r = 0; r < list->size() && decimal.isEmpty(); ++r)
        if (list->row(r).TYPE_.contains(u"."))
            decimal = QString(list->row(r).TYPE_).replace(u'.', u',').toLower();
    // The thumbnail column is shown (as with a picture pack) so that its header can be clicked.
    form->catalogueView->listPainter().setThumbnailSource(
        [](const TListData &, int) { return QImage(); });
    // Column 2 is clicked twice, and a second click on the same header asks for the opposite
    // order; column 14 is clicked last.
    for (const int section : {2, 2, 14}) {
        clickHeader(section);
        ASSERT_EQ(list->sortColumn(), section);
        // Built after each header click, so the walk sees the order the click just made.
        const MatchWalk walk(*list);
        for (const QString &typed : {QStringLiteral("53"), QStringLiteral("dsbc-32"), decimal}) {
            (void)pl->viewport()->grab(); // every visible cell reads its row
            edit("EditID1")->clear();
            QTest::keyClicks(edit("EditID1"), typed);
            MatchRequest rq;
            rq.text = typed;
            // The expected row is what the linear walk returns for the same text with a default
            // request.
            const int expected = walk.find(rq).row;
            ASSERT_GE(expected, 0) << qPrintable(typed);
            EXPECT_EQ(view->currentRow(), expected)
                << qPrintable(typed) << " sorted by " << section;
            EXPECT_EQ(pl->currentIndex().row(), list->positionOf(expected))
                << "the whole list is shown, so the model row is the list position";
        }
    }
}

} // namespace
