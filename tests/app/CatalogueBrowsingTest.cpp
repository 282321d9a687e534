// The catalogue's browsing through the composed main window with the real catalogue: the tree,
// the filters over the list, the search's effect on them, and the first start.
#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ShellController.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/BrowseController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/HistoryController.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/controls/PopupForm.h"
#include "productinfo/Documents.h"
#include "productinfo/ui/documents/DocumentsController.h"
#include "productinfo/ui/panel/DeliveryDateController.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsStore.h"
#include "shell/ui/WindowLayoutController.h"
#include "support/DemoAddOnFolder.h"
#include "support/MainWindowStart.h"
#include "ui_MainForm.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int IdRole = Qt::UserRole + 1;
constexpr int NodeRole = Qt::UserRole + 2;

class CatalogueBrowsing : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The products these tests pick belong to the US range, whatever the machine's locale.
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    static void start(TMainForm &form)
    {
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.firstActivationDone());
    }
    // The store a start reads, written before the window exists.
    static void storeLanguage(int block)
    {
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteBool(QStringLiteral("OverwriteLanguage2018_03"), true);
        store.WriteInteger(QStringLiteral("OverwriteLanguageIndex"), block);
    }

    QTemporaryDir m_config;
};

QTreeView *treeOf(TMainForm &form)
{
    return form.ui->ProductTree;
}

// The tree's index of the first node with that id, anywhere in the tree.
QModelIndex nodeIndex(TMainForm &form, int id)
{
    const QModelIndexList found = treeOf(form)->model()->match(
        treeOf(form)->model()->index(0, 0), IdRole, id, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void clickNode(TMainForm &form, const QModelIndex &index)
{
    QTreeView *tree = treeOf(form);
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

int shownRows(TMainForm &form)
{
    return form.productListPanel().ProductList()->model()->rowCount();
}

} // namespace

// A typed search shows the whole list: the core-range button it found down goes up, the tree no
// longer narrows the list, and the next category click is not narrowed by the old range.
TEST_F(CatalogueBrowsing, TypedSearchReleasesTheRangeFilters)
{
    TMainForm form;
    start(form);
    if (HasFatalFailure())
        return;
    BrowseController *browse = form.browse;
    const qsizetype total = form.catalogueView->productList()->size();
    const QModelIndex category = treeOf(form)->model()->index(1, 0);
    clickNode(form, category);
    const int narrowed = shownRows(form);
    ASSERT_LT(narrowed, total);
    QTest::mouseClick(browse->BtnFilterCoreRange, Qt::LeftButton);
    ASSERT_TRUE(browse->BtnFilterCoreRange->isChecked());
    ASSERT_LT(shownRows(form), narrowed);

    QLineEdit *edit = form.searchBar().EditID1();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("DSBG-32-150"));
    EXPECT_EQ(shownRows(form), total);
    EXPECT_FALSE(browse->BtnFilterCoreRange->isChecked());
    EXPECT_FALSE(browse->ProductListIsFiltered);
    clickNode(form, category);
    EXPECT_EQ(shownRows(form), narrowed);
    form.close();
}

// The outdated node carries the phased-out caption of the interface language, at the start and
// after a switch; a Catalan start names the categories in Spanish.
TEST_F(CatalogueBrowsing, TreeCaptionsFollowTheInterfaceLanguage)
{
    const int german = 4, catalan = 2;
    storeLanguage(catalan);
    {
        TMainForm form;
        start(form);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(form.context().Language->state().productTextNumber, 98);
        const Catalogue &catalogue = *form.catalogueView->catalogue();
        const QModelIndex first = treeOf(form)->model()->index(1, 0);
        const int line = form.browse->tree().node(first.data(NodeRole).toInt()).tableLine;
        ASSERT_GE(line, 0);
        ASSERT_NE(catalogue.NodeName(line, 6), catalogue.NodeName(line, 26));
        EXPECT_EQ(first.data().toString(), catalogue.NodeName(line, 6));

        form.LanguageCB->setCurrentIndex(german);
        form.language()->LanguageCB_Change();
        EXPECT_EQ(nodeIndex(form, 9999).data().toString(), QStringLiteral("Ausgelaufene Produkte"));
        form.close();
    }
    storeLanguage(german);
    TMainForm form;
    start(form);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(nodeIndex(form, 9999).data().toString(), QStringLiteral("Ausgelaufene Produkte"));
    form.close();
}

// A text filter narrows the rows of the product-filter node too, which the node itself shows
// unfiltered; the count says how many are left.
TEST_F(CatalogueBrowsing, TypeFilterNarrowsTheProductFilterNode)
{
    TMainForm form;
    useDemoAddOnFolder(form);
    start(form);
    if (HasFatalFailure())
        return;
    const ProductList &list = *form.catalogueView->productList();
    clickNode(form, nodeIndex(form, 8501));
    ASSERT_EQ(list.visibleCount(), 2); // the favourites 935359 and 733554
    QTest::mouseClick(form.browse->ImageFilterTypeOFF, Qt::LeftButton);
    QTest::keyClicks(form.browse->FilterByType, QStringLiteral("DSNU-32"));
    ASSERT_EQ(list.visibleCount(), 1);
    ASSERT_EQ(shownRows(form), 1);
    const TListData *row = form.catalogueView->model()->rowData(
        form.productListPanel().ProductList()->model()->index(0, 1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->PARTNO_, QStringLiteral("935359"));
    EXPECT_EQ(form.browse->NoOfItemsInProductList->text(), QStringLiteral("1/%1").arg(list.size()));
    form.close();
}

// The tree's special nodes carry their backgrounds and swatches; its expand arrow focuses and
// applies its node; Return opens the focused node; typing in the tree starts a search.
TEST_F(CatalogueBrowsing, TreePaintsSpecialNodesAndTakesArrowClicksReturnAndTyping)
{
    TMainForm form;
    useDemoAddOnFolder(form);
    start(form);
    if (HasFatalFailure())
        return;
    QTreeView *tree = treeOf(form);
    const qsizetype total = form.catalogueView->productList()->size();

    // The first additional-products group: its light colour as background, its colour as swatch.
    const QModelIndex group = nodeIndex(form, 9000);
    ASSERT_TRUE(group.isValid());
    tree->scrollTo(group);
    tree->selectionModel()->clearSelection();
    const QRect cell = tree->visualRect(group);
    const QImage shot = tree->viewport()->grab().toImage();
    for (int x = cell.left(); x < cell.left() + 9; ++x)
        EXPECT_EQ(shot.pixelColor(x, cell.center().y()), QColor(0xE0, 0xE0, 0xFF)) << x;
    EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.center().y()), QColor(0x44, 0xFF, 0xFF));
    EXPECT_EQ(nodeIndex(form, 9999).data(Qt::BackgroundRole).value<QColor>(),
              QColor(0xFF, 0xEB, 0xF3));

    // A click on a category's expand arrow.
    const QModelIndex category = tree->model()->index(1, 0);
    ASSERT_TRUE(tree->model()->hasChildren(category));
    tree->collapseAll();
    tree->scrollTo(category);
    const QRect text = tree->visualRect(category);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(text.left() - tree->indentation() / 2, text.center().y()));
    EXPECT_TRUE(tree->isExpanded(category));
    EXPECT_EQ(tree->currentIndex(), category);
    EXPECT_LT(shownRows(form), total);
    EXPECT_TRUE(form.browse->ProductListIsFiltered);

    // Return opens the focused node.
    const QModelIndex sub = tree->model()->index(0, 0, category);
    ASSERT_TRUE(tree->model()->hasChildren(sub));
    tree->setFocus();
    tree->setCurrentIndex(sub);
    ASSERT_FALSE(tree->isExpanded(sub));
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(tree->isExpanded(sub));

    // A letter typed in the tree goes to the first input field, not to the tree's type-ahead.
    ASSERT_EQ(form.productListPanel().ProductList()->selectionModel()->selectedRows().size(), 1);
    QTest::keyClicks(tree, QStringLiteral("D"));
    EXPECT_EQ(form.searchBar().EditID1()->text(), QStringLiteral("D"));
    EXPECT_TRUE(form.searchBar().EditID1()->hasFocus());
    EXPECT_EQ(tree->currentIndex(), sub);
    form.close();
}

// Sorting by a header click keeps the focused row in view.
TEST_F(CatalogueBrowsing, HeaderClickKeepsTheFocusedRowInView)
{
    TMainForm form;
    start(form);
    if (HasFatalFailure())
        return;
    QTreeView *list = form.productListPanel().ProductList();
    ASSERT_TRUE(chooseAllProducts(form));
    ASSERT_TRUE(
        form.catalogueView->FindAndFocusItemInProductList(QStringLiteral("5013431"), false, false));
    QHeaderView *header = list->header();
    for (int column : {2, 3, 1}) {
        SCOPED_TRACE(column);
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        ASSERT_EQ(header->sortIndicatorSection(), column);
        const TListData *row = form.catalogueView->model()->rowData(list->currentIndex());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->PARTNO_, QStringLiteral("5013431"));
        EXPECT_TRUE(
            list->viewport()->rect().contains(list->visualRect(list->currentIndex()).center()));
    }
    form.close();
}

// A first start shows the built-in product as a click on its row does, with its type code in the
// first field; a later start keeps the inputs left at the last close.
TEST_F(CatalogueBrowsing, StartShowsTheLastProductWithItsInputs)
{
    {
        TMainForm form;
        start(form);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(form.searchBar().EditID1()->text(), QStringLiteral("QLMB-KT-16-25-P-A"));
        ASSERT_GE(form.catalogueView->currentRow(), 0);
        EXPECT_EQ(form.catalogueView->productList()->row(form.catalogueView->currentRow()).PARTNO_,
                  QStringLiteral("5230147"));
        form.close();
    }
    {
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteString(QStringLiteral("LastPartNo"), QStringLiteral("5013431"));
        store.WriteString(QStringLiteral("LastID1"), QStringLiteral("DSBG-32-150-PPVA"));
        store.WriteString(QStringLiteral("LastX"), QStringLiteral("150"));
    }
    TMainForm form;
    start(form);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(form.searchBar().EditID1()->text(), QStringLiteral("DSBG-32-150-PPVA"));
    EXPECT_EQ(form.searchBar().Edit_X()->text(), QStringLiteral("150"));
    EXPECT_EQ(form.catalogueView->productList()->row(form.catalogueView->currentRow()).PARTNO_,
              QStringLiteral("5013431"));
    form.close();
}

// The rows point into the tables compiled into the program: the part numbers, the type codes,
// the designations of all languages and the category names are not decoded as a whole, and the
// outdated products read their fields in place. A language switch designates both kinds of row
// anew, an outdated product's English description through the English block.
TEST_F(CatalogueBrowsing, RowsReadTheCompiledTablesInPlaceAndFollowTheLanguage)
{
    SettingsStore(SettingsStore::defaultPath()).WriteBool(QStringLiteral("OutDatedProducts"), true);
    TMainForm form;
    start(form);
    if (HasFatalFailure())
        return;
    const Catalogue &catalogue = *form.catalogueView->catalogue();
    for (const TextTable *t :
         {&catalogue.PARTNO_, &catalogue.TYPE_, &catalogue.ProductStrings, &catalogue.NodeNames})
        EXPECT_EQ(t->memoryBytes(), 0u);
    // The outdated products' UTF-16 text is read where it is: only its line index is made.
    EXPECT_LE(catalogue.OUTDATEDPRODUCTS.memoryBytes(),
              std::size_t(catalogue.OUTDATEDPRODUCTS.count() + 1) * sizeof(quint64));
    const ProductList &list = *form.catalogueView->productList();

    // An outdated product whose English description the English block translates.
    const auto english = catalogue.designations(4);
    qsizetype outdatedLine = -1, offset = -1;
    for (qsizetype k = 0; k < catalogue.OUTDATEDPRODUCTS.count() && offset < 0; ++k) {
        const QString description =
            TextUtils::GetToken(catalogue.OUTDATEDPRODUCTS.string(k), u";", 3);
        const auto it = std::find(english->begin(), english->end(), description);
        if (!description.isEmpty() && it != english->end()) {
            outdatedLine = k;
            offset = it - english->begin();
        }
    }
    ASSERT_GE(offset, 0);
    const QString line = catalogue.OUTDATEDPRODUCTS.string(outdatedLine);
    const int outdated = list.indexOfPartNo(TextUtils::GetToken(line, u";", 1));
    ASSERT_GE(outdated, 0);
    EXPECT_EQ(list.row(outdated).BTN_, u"O");
    EXPECT_EQ(list.row(outdated).TYPE_.toString(), TextUtils::GetToken(line, u";", 2));

    const int german = 4;
    form.LanguageCB->setCurrentIndex(german);
    form.language()->LanguageCB_Change();
    const int language = form.context().Language->state().productTextNumber;
    ASSERT_NE(language, 4);
    EXPECT_EQ(list.row(outdated).DESCRIPTION_.toString(),
              catalogue.descriptionAt(offset, language));
    int designated = 0;
    for (qsizetype r = 0; r < list.size(); ++r) {
        const TListData &row = list.row(r);
        if (row.BTN_ == u"O" || row.BTN_ == u"A" || row.XYNO_.isEmpty())
            continue;
        ASSERT_EQ(row.DESCRIPTION_.toString(),
                  catalogue.Description(row.XYNO_.toString(), language))
            << qPrintable(row.PARTNO_.toString());
        ++designated;
    }
    EXPECT_GT(designated, 30000);
    form.close();
}

// The history opens as a list window on every click, also after a click on the empty history;
// every recorded entry, the start's product too, brings its product back; the button stays in
// the multi-selection view and an entry chosen there ends it.
TEST_F(CatalogueBrowsing, HistoryListOpensEveryTimeAndEachEntryBringsItsProductBack)
{
    TMainForm form;
    start(form);
    if (HasFatalFailure())
        return;
    HistoryController *h = form.history;
    auto popup = [&form]() -> TPopupForm * {
        const auto forms = form.findChildren<TPopupForm *>();
        return forms.isEmpty() ? nullptr : forms.last();
    };
    auto closePopup = [&] {
        QPointer<TPopupForm> open = popup();
        if (open)
            QTest::keyClick(open->listBox(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 2000));
    };
    ASSERT_EQ(h->history().count(), 0);
    QTest::mouseClick(h->ButtonHistory, Qt::LeftButton);
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->isVisible());
    closePopup();

    // The start's product, then two more.
    h->TimerHistory->setInterval(1);
    h->EnableTimerHistory();
    ASSERT_TRUE(QTest::qWaitFor([h] { return h->history().count() == 1; }, 2000));
    const ProductList &list = *form.catalogueView->productList();
    for (const char *part : {"5013431", "935359"}) {
        QLineEdit *edit = form.searchBar().EditID1();
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(part));
        const int before = h->history().count();
        h->EnableTimerHistory();
        ASSERT_TRUE(QTest::qWaitFor([&] { return h->history().count() > before; }, 2000)) << part;
    }
    ASSERT_EQ(h->history().count(), 3);

    QTest::mouseClick(h->ButtonHistory, Qt::LeftButton);
    TPopupForm *shown = popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->listBox()->count(), 3);
    EXPECT_EQ(shown->width(), TPopupForm::kWidth + 4);
    EXPECT_EQ(shown->height(), 3 * shown->rowHeight() + 4);
    closePopup();

    // Each entry, chosen while several rows are selected, brings its product back alone.
    QTreeView *view = form.productListPanel().ProductList();
    for (int entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        const QAbstractItemModel *rows0 = view->model();
        view->selectionModel()->select(QItemSelection(rows0->index(0, 0), rows0->index(2, 1)),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        form.catalogueView->ProductListClick();
        ASSERT_TRUE(form.findChild<QWidget *>(QStringLiteral("PanelMultiSelect"))->isVisible());
        ASSERT_TRUE(h->ButtonHistory->isVisible());
        QTest::mouseClick(h->ButtonHistory, Qt::LeftButton);
        TPopupForm *open = popup();
        ASSERT_NE(open, nullptr);
        QListWidget *rows = open->listBox();
        const int line = 2 - entry; // newest first
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualItemRect(rows->item(line)).center());
        const THistoryItem &e = h->history().items()[std::size_t(entry)];
        EXPECT_FALSE(e.ID1.isEmpty());
        EXPECT_EQ(form.searchBar().EditID1()->text(), e.ID1);
        ASSERT_GE(form.catalogueView->currentRow(), 0);
        EXPECT_EQ(list.row(form.catalogueView->currentRow()).PARTNO_, e.PARTNO_);
        EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
        EXPECT_TRUE(form.ui->ToolBarMain->isVisible());
    }
    form.close();
}

// The document packs lie beside the program, not in the data folder; the staff's customer list
// of the data folder is read once, as 8-bit text where it has no byte-order mark.
TEST_F(CatalogueBrowsing, PacksBesideTheProgramAndTheCustomerListOfTheDataFolder)
{
    QTemporaryDir data, program, perUser;
    {
        QFile customers(data.filePath(QStringLiteral("Customers.txt")));
        ASSERT_TRUE(customers.open(QIODevice::WriteOnly));
        customers.write("PL 700001 Caf\xE9\r\nDE 123456\r\n");
    }
    qputenv("COMPUTERNAME", "XPL0042");
    const auto restore = qScopeGuard([] { qunsetenv("COMPUTERNAME"); });
    {
        TMainForm form;
        form.context().ExeDir = QStringLiteral(ORVANTA_PACK_DIR);
        form.context().APP_Pfad = perUser.path() + u'/'; // the picture pack's copy goes here
        form.context().FolderLocation = data.path() + u'/';
        form.context().Ulvex_Visible = true;
        start(form);
        if (HasFatalFailure())
            return;
        const LocalPacks &packs = form.documentsController()->packs();
        EXPECT_TRUE(packs.isLocalDATAvailable());
        EXPECT_TRUE(packs.isLocalCATAvailable());
        QComboBox *customers = form.deliveryDateController()->CBCustNo();
        ASSERT_EQ(customers->count(), 2);
        EXPECT_EQ(customers->itemText(0), QStringLiteral("PL 700001 Caf\u00E9"));
        form.close();
    }
    // Packs in the data folder only are not the release's packs.
    TMainForm form;
    form.context().ExeDir = program.path() + u'/';
    form.context().APP_Pfad = perUser.path() + u'/';
    form.context().FolderLocation = QStringLiteral(ORVANTA_PACK_DIR);
    start(form);
    if (HasFatalFailure())
        return;
    EXPECT_FALSE(form.documentsController()->packs().isLocalDATAvailable());
    form.close();
}

// The zoom sizes the list's header, the filter panels over it and the tree's nodes.
TEST_F(CatalogueBrowsing, ZoomSizesTheHeaderTheFilterPanelsAndTheTreeNodes)
{
    TMainForm form;
    useDemoAddOnFolder(form);
    start(form);
    if (HasFatalFailure())
        return;
    auto heightFor = [](const QFont &font) {
        const int tm = QFontMetrics(font).height();
        return int(std::nearbyint(tm + tm / 8.0));
    };
    QTreeView *tree = treeOf(form);
    QWidget *type = form.findChild<QWidget *>(QStringLiteral("PanelFilterType"));
    QWidget *stock = form.findChild<QWidget *>(QStringLiteral("PanelFilterAddInfo1"));
    ASSERT_TRUE(type && stock);
    std::vector<int> heights;
    for (int position : {18, 6}) {
        SCOPED_TRACE(position);
        form.shell()->layout()->TrackBarZoom->setValue(position);
        const int h = heightFor(form.productListPanel().ProductList()->font());
        heights.push_back(h);
        EXPECT_EQ(form.productListPanel().ProductList()->header()->height(), h);
        EXPECT_EQ(type->height(), h);
        EXPECT_EQ(stock->height(), h);
        EXPECT_EQ(tree->visualRect(tree->model()->index(0, 0)).height(), heightFor(tree->font()));
    }
    EXPECT_GT(heights[0], heights[1]);
    form.close();
}
