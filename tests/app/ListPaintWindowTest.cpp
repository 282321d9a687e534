// The product list as the user sees it in the real main window with the real catalogue: texts
// inside their cells, row colours and marks, the colour legend and the thumbnail column.

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/BrowseController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ColourLegend.h"
#include "catalogue/ui/list/ProductListDelegate.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "productinfo/PictureLoader.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "shell/SettingsStore.h"
#include "support/DemoAddOnFolder.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "ui_MainForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <numeric>

namespace {

class ListPaintWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // A type and a packing-unit column the user narrowed: the columns looked at here stay in
        // the window.
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteInteger(QStringLiteral("ColWidth1"), 175);
        store.WriteInteger(QStringLiteral("ColWidth4"), 60);
        store.save();
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    static void start(TMainForm &form)
    {
        form.resize(1200, 800);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.firstActivationDone());
    }

    // The demo data folder: filters, additional information, keys and additional products.
    static void startWithDemoFolder(TMainForm &form)
    {
        useDemoAddOnFolder(form);
        start(form);
    }

    // The release's picture pack beside the program, and folders of its own for the rest.
    void startWithPicturePack(TMainForm &form)
    {
        AppContext &c = form.context();
        c.ExeDir = QStringLiteral(ORVANTA_PACK_DIR);
        c.APP_Pfad = m_folders.filePath(QStringLiteral("app/"));
        c.FolderLocation = m_folders.filePath(QStringLiteral("data/"));
        QDir().mkpath(c.FolderLocation);
        start(form);
    }

    QTemporaryDir m_config;
    QTemporaryDir m_folders;
};

// The first row of the list with the part number.
int rowOfPartNo(const ProductList &list, QStringView partNo)
{
    for (qsizetype r = 0; r < list.size(); ++r)
        if (list.row(r).PARTNO_ == partNo)
            return int(r);
    return -1;
}

// The x of every pixel of the rectangle whose colour passes the test.
template <typename Test>
std::vector<int> pixelsWhere(const QImage &image, const QRect &r, Test test)
{
    std::vector<int> xs;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(QColor(image.pixel(x, y))))
                xs.push_back(x);
    return xs;
}

// The visible top-level rows of the list, top to bottom.
std::vector<int> visibleModelRows(const QTreeView *list)
{
    std::vector<int> rows;
    const QAbstractItemModel *model = list->model();
    // In the type column, which a mirrored list shows at its right.
    const QPoint first(list->header()->sectionViewportPosition(1) + 2, 1);
    for (QModelIndex i = list->indexAt(first); i.isValid() && !i.parent().isValid();
         i = model->index(i.row() + 1, 1)) {
        const QRect r = list->visualRect(i);
        if (r.bottom() >= list->viewport()->height())
            break;
        rows.push_back(i.row());
    }
    return rows;
}

bool sameColour(QRgb a, const QColor &b)
{
    return QColor(a).rgb() == b.rgb();
}

} // namespace

// Long type codes are cut inside their own cell (nothing spills into the part number next to
// them), every row carries its kind's colour in the mark column, and the selected row shows the
// selection over its colours with its texts still drawn.
TEST_F(ListPaintWindow, TextsStayInTheirCellsAndRowsShowColoursAndSelection)
{
    TMainForm form;
    start(form);
    QTreeView *list = form.productListPanel().ProductList();
    ProductListModel *model = form.catalogueView->model();
    list->setColumnWidth(1, 90); // most type codes are longer
    QApplication::processEvents();
    const QImage page = list->viewport()->grab().toImage();
    const QFontMetrics fm(list->font());
    const QPalette palette = list->palette();
    const std::vector<int> rows = visibleModelRows(list);
    ASSERT_GT(rows.size(), 10u);

    int elided = 0, stroke = 0, plain = 0;
    bool sawSelected = false;
    for (const int r : rows) {
        const QModelIndex type = model->index(r, 1);
        const TListData &row = *model->rowData(type);
        const QRect typeCell = list->visualRect(type);
        const QRect partCell = list->visualRect(model->index(r, 2));
        const QRect markCell = list->visualRect(model->index(r, 0));
        const QRgb mark = page.pixel(markCell.center());
        const bool selected = list->selectionModel()->isRowSelected(r, {});
        const QRgb partBack = page.pixel(partCell.left() + 1, partCell.top());
        if (selected) {
            sawSelected = true;
            EXPECT_TRUE(sameColour(mark, palette.color(QPalette::Active, QPalette::Highlight)) ||
                        sameColour(mark, palette.color(QPalette::Inactive, QPalette::Highlight)));
        } else if (row.BTN_ == u"X" && row.SEG_ != u"A") {
            ++stroke;
            EXPECT_TRUE(sameColour(mark, QColor(0xFF, 0x96, 0x00))) << qPrintable(row.TYPE_);
            EXPECT_TRUE(sameColour(page.pixel(typeCell.right() - 1, typeCell.top()),
                                   QColor(0xFF, 0xF7, 0xF0)));
        } else if (row.BTN_.isEmpty() && row.SEG_ == u"W") {
            ++plain;
            EXPECT_TRUE(sameColour(mark, QColor(0x37, 0x37, 0x37))) << qPrintable(row.TYPE_);
        }
        // The type's text is drawn in its cell ...
        bool inked = false;
        for (int x = typeCell.left(); x <= typeCell.right() && !inked; ++x)
            for (int y = typeCell.top(); y <= typeCell.bottom() && !inked; ++y)
                inked = page.pixel(x, y) != page.pixel(typeCell.right(), typeCell.top());
        EXPECT_TRUE(inked) << "row " << r << " " << qPrintable(row.TYPE_);
        // ... and a cut one keeps clear of the cell's right edge and of the part number.
        if (fm.horizontalAdvance(row.TYPE_) <= typeCell.width())
            continue;
        ++elided;
        for (int x = typeCell.right() - 1; x < partCell.left() + 4; ++x)
            for (int y = partCell.top(); y <= partCell.bottom(); ++y)
                ASSERT_EQ(page.pixel(x, y), partBack)
                    << "text of " << qPrintable(row.TYPE_) << " spills at " << x << "," << y;
    }
    EXPECT_TRUE(sawSelected) << "the focused start product is on the page";
    EXPECT_GT(elided, 0);
    EXPECT_GT(stroke + plain, 0);
}

// With the demo folder: a row of product filter 1 carries the filter's caption in its colour under
// the filter's button, a core-range row the star under the core-range button; an
// additional-information cell with a value is highlighted in its file's colour, one with the
// file's empty value is not.
TEST_F(ListPaintWindow, RowsCarryFilterMarksStarAndAdditionalInformationHighlight)
{
    TMainForm form;
    startWithDemoFolder(form);
    ASSERT_TRUE(chooseAllProducts(form)); // the rows looked at lie in other categories
    QTreeView *list = form.productListPanel().ProductList();
    ProductListModel *model = form.catalogueView->model();
    const ProductList &rows = *form.catalogueView->productList();
    BrowseController *browse = form.browse;
    list->selectionModel()->clearSelection();
    ASSERT_TRUE(browse->BtnFilterProductList[0]->isVisible());

    auto pageAround = [&](int productRow) {
        list->scrollTo(model->indexOfRow(productRow), QAbstractItemView::PositionAtCenter);
        QApplication::processEvents();
        return list->viewport()->grab().toImage();
    };
    auto red = [](const QColor &c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; };
    auto starBlue = [](const QColor &c) {
        return c.red() < 80 && c.green() > 100 && c.green() < 180 && c.blue() > 170;
    };
    auto green = [](QRgb c) { return QColor(c).rgb() == QColor(0x00, 0xFF, 0x00).rgb(); };

    // Filter 1 ("Favourites", red) and the stock column (green unless "-").
    const int favourite = rowOfPartNo(rows, u"935359");
    ASSERT_GE(favourite, 0);
    ASSERT_TRUE(rows.row(favourite).Filter_[0]);
    QImage page = pageAround(favourite);
    const int coreWidth = browse->BtnFilterCoreRange->width();
    const int filterWidth = browse->BtnFilterProductList[0]->width();
    const QRect typeCell = list->visualRect(model->indexOfRow(favourite, 1));
    const int right = typeCell.left() + typeCell.width();
    const std::vector<int> caption = pixelsWhere(page, typeCell, red);
    ASSERT_FALSE(caption.empty()) << "the filter caption is drawn";
    EXPECT_GE(*std::min_element(caption.begin(), caption.end()), right - coreWidth - filterWidth);
    EXPECT_LT(*std::max_element(caption.begin(), caption.end()), right - coreWidth);
    const QRect stock = list->visualRect(model->indexOfRow(favourite, 5));
    EXPECT_TRUE(green(page.pixel(stock.topLeft() + QPoint(1, 1))));
    int checkedEmpty = 0;
    for (const int r : visibleModelRows(list)) {
        const QModelIndex i = model->index(r, 5);
        const TListData &row = *model->rowData(i);
        if (row.AdditionalInformation[0] != u"-" || row.Filter_[0] || row.SEG_ == u"A")
            continue;
        ++checkedEmpty;
        EXPECT_FALSE(green(page.pixel(list->visualRect(i).topLeft() + QPoint(1, 1))));
        EXPECT_TRUE(pixelsWhere(page, list->visualRect(model->index(r, 1)), red).empty())
            << "no caption on a row outside the filter";
    }
    EXPECT_GT(checkedEmpty, 0);

    // The core range's star.
    int core = -1;
    for (qsizetype r = 0; r < rows.size() && core < 0; ++r)
        if (rows.row(r).SEG_ == u"A" && model->indexOfRow(int(r)).isValid())
            core = int(r);
    ASSERT_GE(core, 0);
    page = pageAround(core);
    const QRect coreCell = list->visualRect(model->indexOfRow(core, 1));
    const int coreRight = coreCell.left() + coreCell.width();
    const std::vector<int> star =
        pixelsWhere(page, coreCell.adjusted(coreCell.width() - coreWidth, 0, 0, 0), starBlue);
    EXPECT_FALSE(star.empty()) << "the star stands under the core-range button";
    EXPECT_GE(*std::min_element(star.begin(), star.end()), coreRight - coreWidth);
    form.close();
}

// A line break in a customer's information value (a file written so, or one deciphered with
// another user's key) leaves every row one line high: the value is shown on one line, and the
// filter marks stand on the line of the type code beside them.
TEST_F(ListPaintWindow, ALineBreakInAnInformationValueKeepsEveryRowOneLineHigh)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    QFile info(folder + QStringLiteral("AdditionalInformation1.txt"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(info.readAll());
    info.close();
    ASSERT_TRUE(text.contains(u"935359 = 12"));
    // CR and LF end the file's line; these break a line inside a value.
    for (const char16_t lineBreak : {u'\x2028', u'\x2029'}) {
        SCOPED_TRACE(int(lineBreak));
        const QString broken = QString(text).replace(
            QStringLiteral("935359 = 12"),
            QStringLiteral("935359 = 12") + QChar(lineBreak) + QStringLiteral("second"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
        info.write("\xEF\xBB\xBF" + broken.toUtf8());
        info.close();

        TMainForm form;
        useDemoAddOnFolder(form);
        form.context().FolderLocation = folder;
        start(form);
        ASSERT_TRUE(chooseAllProducts(form));
        QTreeView *list = form.productListPanel().ProductList();
        ProductListModel *model = form.catalogueView->model();
        const ProductList &rows = *form.catalogueView->productList();
        const int favourite = rowOfPartNo(rows, u"935359");
        ASSERT_GE(favourite, 0);
        ASSERT_TRUE(rows.row(favourite).AdditionalInformation[0].contains(u"second"));
        list->selectionModel()->clearSelection();
        list->scrollTo(model->indexOfRow(favourite), QAbstractItemView::PositionAtCenter);
        QApplication::processEvents();
        const QImage page = list->viewport()->grab().toImage();
        const int line = QFontMetrics(list->font()).lineSpacing();

        const QRect typeCell = list->visualRect(model->indexOfRow(favourite, 1));
        EXPECT_LT(typeCell.height(), line * 3 / 2) << "rows stay one line high";
        EXPECT_LT(list->visualRect(model->index(0, 1)).height(), line * 3 / 2);
        // The value's cell: its text on one line.
        const QRect stock = list->visualRect(model->indexOfRow(favourite, 5));
        const QRgb stockBack = page.pixel(stock.topLeft() + QPoint(1, 1));
        int inkTop = stock.bottom(), inkBottom = stock.top();
        for (int y = stock.top(); y <= stock.bottom(); ++y)
            for (int x = stock.left() + 1; x < stock.right(); ++x)
                if (page.pixel(x, y) != stockBack) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
        ASSERT_LE(inkTop, inkBottom) << "the value is drawn";
        EXPECT_LT(inkBottom - inkTop, line) << "on one line";

        // The red caption of filter 1 stands on the type code's line, not above it.
        const int coreWidth = form.browse->BtnFilterCoreRange->width();
        const int filterWidth = form.browse->BtnFilterProductList[0]->width();
        const int marksLeft = typeCell.left() + typeCell.width() - coreWidth - filterWidth;
        std::vector<int> captionYs, typeYs;
        for (int y = typeCell.top(); y <= typeCell.bottom(); ++y)
            for (int x = typeCell.left(); x <= typeCell.right(); ++x) {
                const QColor c(page.pixel(x, y));
                if (x >= marksLeft && c.red() > 200 && c.green() < 70 && c.blue() < 70)
                    captionYs.push_back(y);
                else if (x < marksLeft - 2 && c.lightness() < 100)
                    typeYs.push_back(y);
            }
        ASSERT_FALSE(captionYs.empty());
        ASSERT_FALSE(typeYs.empty());
        const auto middle = [](const std::vector<int> &ys) {
            return (*std::min_element(ys.begin(), ys.end()) +
                    *std::max_element(ys.begin(), ys.end())) /
                   2;
        };
        EXPECT_LE(std::abs(middle(captionYs) - middle(typeYs)), 3);
        form.close();
    }
}

// A line break in a product filter's caption: its button over the list shows the caption on one
// line, as wide as that line, and the caption drawn in a member row stays under the button, clear
// of the core-range star's place. Its node in the category tree shows its long caption on one line.
TEST_F(ListPaintWindow, ALineBreakInAFilterCaptionKeepsButtonAndMarksOnOneLine)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    QFile filterFile(folder + QStringLiteral("ProductFilter1.txt"));
    ASSERT_TRUE(filterFile.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(filterFile.readAll());
    filterFile.close();
    ASSERT_TRUE(text.contains(u"=Favourites\r\n"));
    text.replace(QStringLiteral("=Favourites\r\n"), QStringLiteral("=Fav\u2028ourites\r\n"));
    // The long caption names the filter's node in the category tree.
    text.replace(QStringLiteral("=Our favourite products\r\n"),
                 QStringLiteral("=Our favourite\u2028products\r\n"));
    ASSERT_TRUE(filterFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    filterFile.write("\xEF\xBB\xBF" + text.toUtf8());
    filterFile.close();

    TMainForm form;
    useDemoAddOnFolder(form);
    form.context().FolderLocation = folder;
    start(form);
    ASSERT_TRUE(chooseAllProducts(form));
    QToolButton *button = form.browse->BtnFilterProductList[0];
    ASSERT_TRUE(button->isVisible());
    const auto red = [](const QColor &c) {
        return c.red() > 200 && c.green() < 70 && c.blue() < 70;
    };
    const auto extent = [](const std::vector<QPoint> &ink) {
        QRect r;
        for (const QPoint &p : ink)
            r |= QRect(p, QSize(1, 1));
        return r;
    };
    const auto inkOf = [&red](const QImage &image, const QRect &area) {
        std::vector<QPoint> ink;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (red(QColor(image.pixel(x, y))))
                    ink.emplace_back(x, y);
        return ink;
    };

    // The button: the whole caption in one line, inside the button.
    QApplication::processEvents();
    const QImage face = button->grab().toImage();
    const QRect caption = extent(inkOf(face, face.rect()));
    ASSERT_FALSE(caption.isEmpty()) << "the caption is drawn";
    const QFontMetrics fm(button->font());
    EXPECT_LT(caption.height(), fm.lineSpacing()) << "on one line";
    EXPECT_GT(caption.width(), fm.horizontalAdvance(QStringLiteral("Fav ourites")) * 4 / 5)
        << "the whole caption on that line";
    EXPECT_GT(caption.left(), 0);
    EXPECT_LT(caption.right(), face.width() - 1);

    // The mark of a member row: on one line, under the button, not under the star's place.
    QTreeView *list = form.productListPanel().ProductList();
    ProductListModel *model = form.catalogueView->model();
    const int favourite = rowOfPartNo(*form.catalogueView->productList(), u"935359");
    ASSERT_GE(favourite, 0);
    list->selectionModel()->clearSelection();
    list->scrollTo(model->indexOfRow(favourite), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    const QImage page = list->viewport()->grab().toImage();
    const QRect typeCell = list->visualRect(model->indexOfRow(favourite, 1));
    const QRect mark = extent(inkOf(page, typeCell));
    ASSERT_FALSE(mark.isEmpty()) << "the mark is drawn";
    const int right = typeCell.left() + typeCell.width();
    const int coreWidth = form.browse->BtnFilterCoreRange->width();
    EXPECT_GE(mark.left(), right - coreWidth - button->width());
    EXPECT_LT(mark.right(), right - coreWidth) << "clear of the star's place";
    EXPECT_LT(mark.height(), QFontMetrics(list->font()).lineSpacing());

    // The filter's node in the category tree: the whole caption on one line.
    auto *tree = form.findChild<QTreeView *>(QStringLiteral("ProductTree"));
    ASSERT_NE(tree, nullptr);
    const QModelIndexList nodes =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole,
                             QStringLiteral("Our favourite"), 1, Qt::MatchStartsWith);
    ASSERT_EQ(nodes.size(), 1);
    tree->scrollTo(nodes.first());
    QApplication::processEvents();
    const QImage treePage = tree->viewport()->grab().toImage();
    const QRect node = tree->visualRect(nodes.first());
    const QRect nodeCaption = extent(inkOf(treePage, node));
    ASSERT_FALSE(nodeCaption.isEmpty()) << "the node's caption is drawn";
    EXPECT_LT(nodeCaption.height(), QFontMetrics(tree->font()).lineSpacing()) << "on one line";
    EXPECT_GT(
        nodeCaption.width(),
        QFontMetrics(tree->font()).horizontalAdvance(QStringLiteral("Our favourite products")) * 3 /
            4)
        << "the whole caption on that line";
    form.close();
}

// A click on a row's mark column shows the colour legend beside the list with a line for the
// customer's search keys and one per named group of additional products; a click on another
// column or on the legend hides it.
TEST_F(ListPaintWindow, MarkColumnClickShowsTheLegendOfTheCustomersRows)
{
    TMainForm form;
    startWithDemoFolder(form);
    QTreeView *list = form.productListPanel().ProductList();
    ColourLegend *legend = form.browse->legend;
    ASSERT_NE(legend, nullptr);
    QWidget *panel = legend->PanelHintColorCodes;
    EXPECT_FALSE(panel->isVisible());
    const QModelIndex current = list->currentIndex();
    ASSERT_TRUE(current.isValid());
    const QRect mark = list->visualRect(current.siblingAtColumn(0));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mark.center());
    ASSERT_TRUE(panel->isVisible());
    const QPoint clicked = list->viewport()->mapTo(panel->parentWidget(), mark.center());
    // At the left edge of the list panel, beside the categories.
    EXPECT_EQ(panel->mapTo(&form, QPoint(0, 0)).x(),
              form.productListPanel().mapTo(&form, QPoint(0, 0)).x());
    EXPECT_LE(panel->y(), clicked.y());
    EXPECT_GE(panel->geometry().bottom(), clicked.y());

    auto shown = [panel](const QLabel *l) { return l->isVisibleTo(panel); };
    EXPECT_TRUE(legend->LabelStandard->text().startsWith(u" ")); // the language's texts
    EXPECT_GT(legend->LabelStandard->text().size(), 1);
    ASSERT_TRUE(shown(legend->LabelCustNoLegend));
    EXPECT_EQ(legend->LabelCustNoLegend->text(), u" ACME No.");
    EXPECT_EQ(legend->LabelCustNoLegend->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(legend->LabelCustNoLegendSmall->palette().color(QPalette::Window),
              QColor(Qt::yellow));
    ASSERT_TRUE(shown(legend->LabelAddProductLegend[0]));
    EXPECT_EQ(legend->LabelAddProductLegend[0]->text(), u" ACME parts");
    EXPECT_EQ(legend->LabelAddProductLegendSmall[0]->palette().color(QPalette::Window),
              QColor(0xE0, 0xE0, 0xFF)); // ColorBack $00FFE0E0
    ASSERT_TRUE(shown(legend->LabelAddProductLegend[1]));
    EXPECT_EQ(legend->LabelAddProductLegend[1]->text(), u" ACME tools");
    EXPECT_FALSE(shown(legend->LabelAddProductLegend[2])) << "a group without a name";
    const ProductList &rows = *form.catalogueView->productList();
    EXPECT_EQ(shown(legend->LabelOutdatedProductLegend), rows.row(rows.size() - 1).BTN_ == u"O");

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(current.siblingAtColumn(3)).center());
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, mark.center());
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseClick(legend->LabelCustNoLegend, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    form.close();
}

// With the phased-out products in the list, at the size a fresh start opens the window, every
// line of the legend shows whole inside the list panel, the last group's too.
TEST_F(ListPaintWindow, LegendShowsEveryLineAtTheFirstStartSizeWithPhasedOutProducts)
{
    SettingsStore store(SettingsStore::defaultPath());
    store.DeleteValue(QStringLiteral("ColWidth1"));
    store.DeleteValue(QStringLiteral("ColWidth4"));
    store.WriteBool(QStringLiteral("OutDatedProducts"), true);
    store.save();
    TMainForm form;
    useDemoAddOnFolder(form);
    activateMainWindowAsStarted(form);
    QTreeView *list = form.productListPanel().ProductList();
    ColourLegend *legend = form.browse->legend;
    QWidget *panel = legend->PanelHintColorCodes;
    QWidget *host = panel->parentWidget();
    const QModelIndex current = list->currentIndex();
    ASSERT_TRUE(current.isValid());
    ASSERT_TRUE(
        RealInput::click(list->viewport(), list->visualRect(current.siblingAtColumn(0)).center()));
    ASSERT_TRUE(panel->isVisible());
    ASSERT_TRUE(legend->LabelOutdatedProductLegend->isVisibleTo(panel));
    ASSERT_TRUE(legend->LabelAddProductLegend[1]->isVisibleTo(panel));
    EXPECT_TRUE(host->rect().contains(panel->geometry()))
        << "legend " << panel->height() << " high in a panel " << host->height() << " high";
    for (const QLabel *line :
         panel->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label")))) {
        if (!line->isVisibleTo(panel) || line->objectName().endsWith(u"Small"))
            continue;
        const QRect shown(line->mapTo(host, QPoint(0, 0)), line->size());
        EXPECT_TRUE(host->rect().contains(shown)) << qPrintable(line->text());
        EXPECT_GE(line->height(), line->fontMetrics().height()) << qPrintable(line->text());
    }
    form.close();
}

// A list panel lower than the legend: the legend reaches over the detail panel above it, centred
// on the click, with every line at its full height and whole in the window.
TEST_F(ListPaintWindow, LegendKeepsEveryLineWholeBesideALowList)
{
    SettingsStore store(SettingsStore::defaultPath());
    store.WriteBool(QStringLiteral("OutDatedProducts"), true);
    store.save();
    TMainForm form;
    startWithDemoFolder(form);
    form.resize(1200, 800);
    auto *rows = form.findChild<QSplitter *>(QStringLiteral("SplitterTop"));
    ASSERT_NE(rows, nullptr);
    QList<int> sizes = rows->sizes();
    ASSERT_GE(sizes.size(), 2);
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    sizes.fill(0);
    sizes[1] = 140;
    sizes[0] = total - 140;
    rows->setSizes(sizes);
    QApplication::processEvents();
    QTreeView *list = form.productListPanel().ProductList();
    QWidget *panel = form.browse->legend->PanelHintColorCodes;
    const QModelIndex current = list->currentIndex();
    ASSERT_TRUE(current.isValid());
    const QRect mark = list->visualRect(current.siblingAtColumn(0));
    ASSERT_TRUE(RealInput::click(list->viewport(), mark.center()));
    ASSERT_TRUE(panel->isVisible());
    const QRect shown(panel->mapTo(&form, QPoint(0, 0)), panel->size());
    ASSERT_GT(shown.height(), form.productListPanel().height()) << "the list is lower than it";
    // Centred on the click as far as the window's client area lets it: the list stands low.
    const int clickedY = list->viewport()->mapTo(&form, mark.center()).y();
    const QWidget *area = form.centralWidget();
    const QRect client(area->mapTo(&form, QPoint(0, 0)), area->size());
    EXPECT_TRUE(client.contains(shown));
    EXPECT_EQ(shown.y(),
              std::min(clickedY - shown.height() / 2, client.bottom() + 1 - shown.height()));
    EXPECT_TRUE(shown.contains(shown.x(), clickedY));
    EXPECT_EQ(shown.x(), form.productListPanel().mapTo(&form, QPoint(0, 0)).x());
    int lines = 0;
    for (QLabel *line :
         panel->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label")))) {
        if (!line->isVisibleTo(panel) || line->objectName().contains(u"Small"))
            continue;
        ++lines;
        EXPECT_EQ(line->height(), 22) << qPrintable(line->text());
        const QString why = RealInput::whyTextNotWhole(line);
        EXPECT_TRUE(why.isEmpty()) << qPrintable(why);
    }
    EXPECT_GE(lines, 8);

    // The window made as small as it goes under the open legend: the legend stays within reach,
    // and closes at a click on it.
    form.resize(300, 200);
    QApplication::processEvents();
    ASSERT_TRUE(RealInput::click(panel));
    ASSERT_FALSE(panel->isVisible());
    // Just high enough for a row of the list: every line still shows whole.
    form.resize(form.width(), form.height() + 2 * list->header()->height());
    sizes = rows->sizes();
    sizes[1] += sizes[0];
    sizes[0] = 0; // the detail panel at its least
    rows->setSizes(sizes);
    QApplication::processEvents();
    list->scrollTo(current);
    ASSERT_TRUE(
        RealInput::click(list->viewport(), list->visualRect(current.siblingAtColumn(0)).center()));
    ASSERT_TRUE(panel->isVisible());
    for (QLabel *line :
         panel->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label")))) {
        if (!line->isVisibleTo(panel) || line->objectName().contains(u"Small"))
            continue;
        const QString why = RealInput::whyTextNotWhole(line);
        EXPECT_TRUE(why.isEmpty()) << qPrintable(why);
    }
    form.close();
}

// A product found by a search is shown in the whole list: the search-key filter button is released
// and an open type filter closed, so the next category click is not narrowed by them.
TEST_F(ListPaintWindow, AHitReleasesTheSearchKeyFilterAndClosesTheTypeFilter)
{
    TMainForm form;
    startWithDemoFolder(form);
    QTreeView *list = form.productListPanel().ProductList();
    BrowseController *browse = form.browse;
    const ProductList &rows = *form.catalogueView->productList();
    ASSERT_TRUE(browse->BtnFilterByAddSearchKey->isVisible());
    QTest::mouseClick(browse->BtnFilterByAddSearchKey, Qt::LeftButton);
    ASSERT_TRUE(browse->BtnFilterByAddSearchKey->isChecked());
    QTest::mouseClick(browse->ImageFilterTypeOFF, Qt::LeftButton);
    QTest::keyClicks(browse->FilterByType, QStringLiteral("DSNU"));
    ASSERT_LT(list->model()->rowCount(), rows.size());

    QLineEdit *edit = form.searchBar().EditID1();
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("733554"));
    ASSERT_EQ(rows.row(form.catalogueView->currentRow()).PARTNO_, u"733554");
    EXPECT_FALSE(browse->BtnFilterByAddSearchKey->isChecked());
    EXPECT_FALSE(browse->ImageFilterTypeON->isVisible());
    EXPECT_TRUE(browse->ImageFilterTypeOFF->isVisible());
    EXPECT_FALSE(browse->FilterByType->isVisible());
    EXPECT_FALSE(browse->filters().searchKeys);
    EXPECT_FALSE(browse->filters().typeOn);
    EXPECT_EQ(list->model()->rowCount(), rows.size());
    form.close();
}

// In a right-to-left language the list is mirrored, whether the program starts in it or the user
// picks it in the language box: a type code that fits its column is drawn whole from the cell's
// right edge, a cut one keeps its beginning at the right and stays inside its cell, the core
// range's star stands under its button at the cell's left end and the small photo at the cell's
// right.
TEST_F(ListPaintWindow, ARightToLeftListShowsWholeTypeCodesAndMirroredMarksAndPhotos)
{
    for (const bool pickedInTheBox : {false, true}) {
        SCOPED_TRACE(pickedInTheBox ? "picked in the language box" : "started in Arabic");
        {
            SettingsStore store(SettingsStore::defaultPath());
            store.WriteBool(QStringLiteral("OverwriteLanguage2018_03"), true);
            store.WriteInteger(QStringLiteral("OverwriteLanguageIndex"), pickedInTheBox ? 10 : 0);
            store.save();
        }
        TMainForm form;
        startWithPicturePack(form);
        if (pickedInTheBox) {
            ASSERT_EQ(form.layoutDirection(), Qt::LeftToRight);
            ASSERT_TRUE(RealInput::pickInBox(form.LanguageCB, 0));
        }
        ASSERT_EQ(form.layoutDirection(), Qt::RightToLeft);
        ASSERT_TRUE(chooseAllProducts(form)); // the rows looked at lie in other categories
        QTreeView *list = form.productListPanel().ProductList();
        ProductListModel *model = form.catalogueView->model();
        const ProductList &rows = *form.catalogueView->productList();
        list->selectionModel()->clearSelection();
        const QFontMetrics fm(list->font());
        const int margin =
            list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        // Ink: pixels unlike the cell's own background at its top corner on the far side.
        const auto inkIn = [](const QImage &page, const QRect &cell, int backX) {
            const QRgb back = page.pixel(backX, cell.top());
            return pixelsWhere(page, cell,
                               [back](const QColor &c) { return c.rgb() != QColor(back).rgb(); });
        };

        // Wide enough for the codes at the list's start, then narrowed so that longer ones are cut.
        for (const int width : {175, 90}) {
            SCOPED_TRACE(width);
            list->setColumnWidth(1, width);
            list->scrollTo(model->indexOfRow(0), QAbstractItemView::PositionAtTop);
            QApplication::processEvents();
            const QImage page = list->viewport()->grab().toImage();
            int whole = 0, cut = 0;
            for (const int r : visibleModelRows(list)) {
                const QModelIndex type = model->index(r, 1);
                const TListData &row = *model->rowData(type);
                if (row.SEG_ == u"A")
                    continue; // the star shares the cell
                const QRect cell = list->visualRect(type);
                ASSERT_GE(cell.left(), 0) << "the type column is shown whole";
                const std::vector<int> ink = inkIn(page, cell, cell.left());
                ASSERT_FALSE(ink.empty()) << qPrintable(row.TYPE_);
                const auto [first, last] = std::minmax_element(ink.begin(), ink.end());
                const int advance = fm.horizontalAdvance(row.TYPE_);
                // The code starts at the right edge, less the text margin.
                EXPECT_GE(*last, cell.right() - margin - 3) << qPrintable(row.TYPE_);
                EXPECT_LE(*last, cell.right() - margin + 1) << qPrintable(row.TYPE_);
                if (advance <= cell.width() - 2 * margin) {
                    ++whole;
                    EXPECT_GE(*last - *first + 1, advance - 4)
                        << "drawn whole: " << qPrintable(row.TYPE_);
                } else {
                    ++cut;
                    EXPECT_GE(*first, cell.left() + margin - 1)
                        << "inside its cell: " << qPrintable(row.TYPE_);
                }
            }
            EXPECT_GT(width == 175 ? whole : cut, 0);
        }

        // The core range's star, under the core-range button at the cell's left end.
        BrowseController *browse = form.browse;
        int core = -1;
        for (qsizetype r = 0; r < rows.size() && core < 0; ++r)
            if (rows.row(r).SEG_ == u"A" && model->indexOfRow(int(r)).isValid())
                core = int(r);
        ASSERT_GE(core, 0);
        list->scrollTo(model->indexOfRow(core), QAbstractItemView::PositionAtCenter);
        QApplication::processEvents();
        QImage page = list->viewport()->grab().toImage();
        const QRect coreCell = list->visualRect(model->indexOfRow(core, 1));
        const auto starBlue = [](const QColor &c) {
            return c.red() < 80 && c.green() > 100 && c.green() < 180 && c.blue() > 170;
        };
        const std::vector<int> star = pixelsWhere(page, coreCell, starBlue);
        ASSERT_FALSE(star.empty()) << "the star is drawn";
        const QWidget *button = browse->BtnFilterCoreRange;
        const int buttonLeft =
            list->viewport()->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))).x();
        EXPECT_GE(*std::min_element(star.begin(), star.end()), buttonLeft);
        EXPECT_LT(*std::max_element(star.begin(), star.end()), buttonLeft + button->width());
        EXPECT_LT(*std::max_element(star.begin(), star.end()), coreCell.left() + button->width());

        // The small photo, square at the cell's right.
        const int pictured = rowOfPartNo(rows, u"935359");
        ASSERT_GE(pictured, 0);
        list->scrollTo(model->indexOfRow(pictured), QAbstractItemView::PositionAtCenter);
        (void)list->viewport()->grab(); // the paint reads the photo (a slow pack's after it)
        const QRect photoCell =
            list->visualRect(model->indexOfRow(pictured, ProductListDelegate::kThumbnailColumn));
        std::vector<int> photo;
        waitUntil([&] {
            page = list->viewport()->grab().toImage();
            photo = inkIn(page, photoCell, photoCell.left());
            return !photo.empty();
        });
        ASSERT_FALSE(photo.empty()) << "the photo is drawn";
        EXPECT_EQ(*std::max_element(photo.begin(), photo.end()), photoCell.right());
        EXPECT_GT(*std::min_element(photo.begin(), photo.end()),
                  photoCell.right() - photoCell.height());
        form.close();
    }
}

// With the release's picture pack beside the program the thumbnail column shows each row's small
// photo, square in the row's height; a row whose photo is not in the pack keeps an empty cell.
TEST_F(ListPaintWindow, ThumbnailColumnShowsThePacksPhotosAndLeavesMissingOnesBlank)
{
    TMainForm form;
    startWithPicturePack(form);
    ASSERT_TRUE(chooseAllProducts(form)); // the rows looked at lie in other categories
    QTreeView *list = form.productListPanel().ProductList();
    ProductListModel *model = form.catalogueView->model();
    const ProductList &rows = *form.catalogueView->productList();
    ASSERT_FALSE(list->isColumnHidden(ProductListDelegate::kThumbnailColumn));
    list->selectionModel()->clearSelection();

    // 935359 is among the products the pack draws; a row of a late catalogue line is not.
    const int pictured = rowOfPartNo(rows, u"935359");
    ASSERT_GE(pictured, 0);
    int missing = -1;
    for (qsizetype r = rows.size() / 2; r < rows.size() && missing < 0; ++r)
        if (rows.row(r).BTN_.isEmpty() && !rows.row(r).PIC_.isEmpty() &&
            rows.row(r).sourceLine > 1000)
            missing = int(r);
    ASSERT_GE(missing, 0);
    for (const int r : {pictured, missing}) {
        list->scrollTo(model->indexOfRow(r), QAbstractItemView::PositionAtCenter);
        (void)list->viewport()->grab(); // the paint reads the photo (a slow pack's after it)
        QApplication::processEvents();
        const QRect cell =
            list->visualRect(model->indexOfRow(r, ProductListDelegate::kThumbnailColumn));
        std::vector<int> photo;
        waitUntil([&] {
            const QImage page = list->viewport()->grab().toImage();
            const QRgb back = page.pixel(list->visualRect(model->indexOfRow(r, 3)).topRight());
            photo = pixelsWhere(page, cell,
                                [back](const QColor &p) { return p.rgb() != QColor(back).rgb(); });
            return r == missing || !photo.empty();
        });
        if (r == missing) {
            EXPECT_TRUE(photo.empty()) << "no photo, no drawing";
            continue;
        }
        ASSERT_FALSE(photo.empty()) << "the photo is drawn";
        EXPECT_EQ(*std::min_element(photo.begin(), photo.end()), cell.left());
        EXPECT_LT(*std::max_element(photo.begin(), photo.end()), cell.left() + cell.height());
    }
    form.close();
}

// A typed code scrolls the list to rows not shown before: the paint that shows them draws their
// small photos, so the rows do not come first without photos and a frame later with them. A pack
// too slow for that gives the paint only a few and the rest just after it, so the paint never
// waits long; every visible row ends with its photo either way.
TEST_F(ListPaintWindow, RowsATypedCodeBringsShowTheirPhotosWithThePaintThatShowsThem)
{
    TMainForm form;
    startWithPicturePack(form);
    ASSERT_TRUE(chooseAllProducts(form));
    QTreeView *list = form.productListPanel().ProductList();
    ProductListModel *model = form.catalogueView->model();
    const ProductList &rows = *form.catalogueView->productList();
    const PicturePanels *pictures = form.productInfoController()->pictures();
    ASSERT_NE(pictures, nullptr);

    // What the program was handling when a photo was read: the list's paint, or something after.
    struct LastEvent : QObject {
        const QObject *receiver = nullptr;
        QEvent::Type type = QEvent::None;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            receiver = o;
            type = e->type();
            return false;
        }
    } last;
    qApp->installEventFilter(&last);

    // Two pictured products far apart in the list (the pack pictures the early catalogue lines),
    // each typed as its part number.
    const int first = rowOfPartNo(rows, u"935359");
    ASSERT_GE(first, 0);
    QString far;
    for (qsizetype r = 0; r < rows.size() && far.isEmpty(); ++r)
        if (std::abs(r - first) > 500 && rows.row(r).BTN_.isEmpty() &&
            !pictures->LoadThumbnailPhoto(rows.row(r), 16).isNull())
            far = rows.row(r).PARTNO_;
    const struct {
        QString partNo;
        int readMs;
    } cases[] = {{u"935359"_qs, 0}, {far, 3}};
    for (const auto &c : cases) {
        ASSERT_FALSE(c.partNo.isEmpty());
        int inPaint = 0, after = 0;
        form.catalogueView->listPainter().setThumbnailSource([&](const TListData &row, int side) {
            QThread::msleep(c.readMs);
            ++(last.receiver == list->viewport() && last.type == QEvent::Paint ? inPaint : after);
            return pictures->LoadThumbnailPhoto(row, side);
        });
        ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID1(), c.partNo));
        const int row = rowOfPartNo(rows, c.partNo);
        ASSERT_EQ(list->currentIndex().row(), model->indexOfRow(row).row()) << qPrintable(c.partNo);
        EXPECT_GE(inPaint, 1) << qPrintable(c.partNo) << ": the paint draws the photos it meets";
        if (c.readMs > 0) {
            EXPECT_GE(after, 1) << "a slow pack gives the paint only the first photos";
        }
        QTest::qWait(50);
        // Every visible row ends with its photo, square at the cell's left; one without, blank.
        const QImage page = list->viewport()->grab().toImage();
        int drawn = 0;
        for (QModelIndex i = list->indexAt(QPoint(1, 1)); i.isValid(); i = list->indexBelow(i)) {
            const QRect cell =
                list->visualRect(i.siblingAtColumn(ProductListDelegate::kThumbnailColumn));
            if (!list->viewport()->rect().contains(cell))
                break; // the rows shown whole
            const TListData *shown = model->rowData(i);
            ASSERT_NE(shown, nullptr);
            if (shown->IsAccCategory)
                continue;
            const QRgb back = page.pixel(cell.right(), cell.center().y());
            const std::vector<int> photo =
                pixelsWhere(page, cell, [back](const QColor &p) { return p.rgb() != back; });
            const bool pictured = !pictures->LoadThumbnailPhoto(*shown, cell.height()).isNull();
            EXPECT_EQ(!photo.empty(), pictured)
                << qPrintable(c.partNo) << ", row " << qPrintable(shown->PARTNO_.toString());
            if (!photo.empty()) {
                ++drawn;
                EXPECT_EQ(*std::min_element(photo.begin(), photo.end()), cell.left());
                EXPECT_LT(*std::max_element(photo.begin(), photo.end()),
                          cell.left() + cell.height());
            }
        }
        EXPECT_GT(drawn, 0) << qPrintable(c.partNo);
    }
    qApp->removeEventFilter(&last);
    form.close();
}

// A key that brings another product paints each text of the detail panel once, in the frame that
// shows the product: neither a label the product resizes, shows or hides, nor the description
// that the layouts measure at other widths, comes again a moment later in a second frame.
TEST_F(ListPaintWindow, EveryTypedKeyPaintsThePanelsTextsOnce)
{
    TMainForm form;
    startWithPicturePack(form);
    const auto child = [&form](const char *name) {
        return form.findChild<QLabel *>(QString::fromLatin1(name));
    };
    const auto label = [&child](const char *name) { return child(name)->text(); };
    struct Paints : QObject {
        std::map<QString, int> count;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++count[o->objectName()];
            return false;
        }
    } paints;
    const char *texts[] = {"LabelPartNo", "LabelStar",     "LabelStarVoll",
                           "LabelStar3",  "LabelTypeCode", "LabelDESCRIPTION"};
    for (const char *name : texts) {
        ASSERT_NE(child(name), nullptr) << name;
        child(name)->installEventFilter(&paints);
    }
    ASSERT_TRUE(RealInput::click(form.searchBar().EditID1()));
    int shownChanged = 0;
    int resized = 0;
    for (const QString &code : {u"5230147"_qs, u"935359"_qs, u"5230147"_qs, u"935359"_qs}) {
        RealInput::key(Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : code) {
            const QString before = label("LabelPartNo");
            const QSize size = child("LabelPartNo")->size();
            paints.count.clear();
            RealInput::type(c);
            QTest::qWait(30); // whatever the key set off, a second frame included
            if (label("LabelPartNo") == before)
                continue;
            ++shownChanged;
            resized += child("LabelPartNo")->size() != size;
            for (const char *name : texts)
                EXPECT_LE(paints.count[name], 1) << name << " painted again after "
                                                 << qPrintable(code) << " key " << c.toLatin1();
        }
        ASSERT_EQ(label("LabelPartNo"), code);
    }
    EXPECT_GT(shownChanged, 3);
    EXPECT_GT(resized, 0) << "the part number's label took other widths";

    // The texts stay the user's to select with the mouse and copy.
    QLabel *partNo = child("LabelPartNo");
    const int y = partNo->height() / 2;
    ASSERT_TRUE(RealInput::press(partNo, QPoint(1, y)));
    ASSERT_TRUE(RealInput::moveTo(partNo, QPoint(partNo->width() - 1, y)));
    ASSERT_TRUE(RealInput::release(partNo, QPoint(partNo->width() - 1, y)));
    QGuiApplication::clipboard()->clear();
    RealInput::key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), label("LabelPartNo"));
    form.close();
}

// The small photo of a row is the one its own small-photo id names; the id of its large photo
// plays no part. A customer's key row takes the catalogue row's small photo under a picture name
// of its own, which may be another product's, or none.
TEST_F(ListPaintWindow, ThumbnailFollowsTheRowsSmallPhotoNotItsLargePhoto)
{
    TMainForm form;
    startWithPicturePack(form);
    QTreeView *list = form.productListPanel().ProductList();
    ProductListModel *model = form.catalogueView->model();
    const PicturePanels *pictures = form.productInfoController()->pictures();
    ASSERT_NE(pictures, nullptr);

    // Two catalogue products whose small photos differ.
    const ProductList &shown = *form.catalogueView->productList();
    QString partA, partB;
    QImage photoA;
    for (qsizetype r = 0; r < shown.size() && partB.isEmpty(); ++r) {
        const QImage photo = pictures->LoadThumbnailPhoto(shown.row(r), 16);
        if (photo.isNull() || shown.row(r).PIC_.isEmpty())
            continue;
        if (partA.isEmpty()) {
            partA = shown.row(r).PARTNO_;
            photoA = photo;
        } else if (photo != photoA) {
            partB = shown.row(r).PARTNO_;
        }
    }
    ASSERT_FALSE(partB.isEmpty());

    // B's photo under A's picture name, and B's photo under no picture name, as key rows do.
    struct KeyRows : NoAddOnRows {
        QString partA, partB;
        void finishList(ProductList &rows) const override
        {
            const TListData a = rows.row(rowOfPartNo(rows, partA));
            for (const QString &picture : {a.PIC_.toString(), QString()}) {
                TListData copy = rows.row(rowOfPartNo(rows, partB));
                copy.PARTNO_ = copy.PARTNO_ + u'-' + QString::number(picture.isEmpty());
                copy.PIC_ = picture;
                rows.appendRow(std::move(copy));
            }
        }
    };
    auto keyRows = std::make_shared<KeyRows>();
    keyRows->partA = partA;
    keyRows->partB = partB;
    ProductListOptions o;
    o.hooks = keyRows;
    auto rows = std::make_shared<ProductList>();
    rows->build(form.catalogueView->catalogue(), o);
    model->setProductList(rows, {});
    list->selectionModel()->clearSelection();
    list->setColumnHidden(ProductListDelegate::kThumbnailColumn, false);

    const auto cellOf = [&](const QString &partNo) {
        const QModelIndex i =
            model->indexOfRow(rowOfPartNo(*rows, partNo), ProductListDelegate::kThumbnailColumn);
        list->scrollTo(i, QAbstractItemView::PositionAtCenter);
        (void)list->viewport()->grab(); // the paint reads the photo (a slow pack's after it)
        const QRect cell = list->visualRect(i);
        QImage shown;
        waitUntil([&] {
            shown = list->viewport()->grab().toImage().copy(cell.x(), cell.y(), cell.height(),
                                                            cell.height());
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != shown.pixel(0, 0))
                        return true;
            return false;
        });
        return shown;
    };
    const QImage a = cellOf(partA);
    const QImage b = cellOf(partB);
    ASSERT_NE(a, b);
    for (const QString &copy : QStringList{partB + u"-0", partB + u"-1"})
        EXPECT_TRUE(cellOf(copy) == b) << qPrintable(copy) << " shows another photo";
    form.close();
}

// The enlarged photo follows the product shown: opened by a click after codes typed while it was
// closed, and while it stays open; the photo copied after a copied code, the panel closed all
// along, is the whole photo of the product the copy found.
TEST_F(ListPaintWindow, EnlargedPhotoOpensAndCopiesWithTheProductFoundWhileClosed)
{
    TMainForm form;
    startWithPicturePack(form);
    PicturePanels *pictures = form.productInfoController()->pictures();
    ASSERT_NE(pictures, nullptr);
    auto *photo = form.findChild<QLabel *>(QStringLiteral("Image_SI0"));
    ASSERT_NE(photo, nullptr);
    const ProductList &rows = *form.catalogueView->productList();
    const auto rgb = [](const QImage &i) { return i.convertToFormat(QImage::Format_RGB32); };
    const auto whole = [&](const QString &code) {
        const int row = rowOfPartNo(rows, code);
        return row < 0 ? QImage()
                       : pictures->loader()
                             ->loadBlocking({PictureKind::HiResPhoto, rows.row(row), {}, {}})
                             .image;
    };
    const auto typeCode = [](const QString &code) {
        RealInput::key(Qt::Key_A, Qt::ControlModifier);
        RealInput::type(code);
    };
    // The open panel shows the code's whole photo, fitted into its width.
    const auto expectShown = [&](const QString &code) {
        const QImage expected = whole(code);
        ASSERT_FALSE(expected.isNull()) << qPrintable(code);
        ASSERT_TRUE(pictures->PanelPhotoHiRes->isVisible()) << qPrintable(code);
        const QPixmap shown = pictures->ImagePICHiRes->pixmap();
        ASSERT_FALSE(shown.isNull()) << qPrintable(code);
        EXPECT_EQ(rgb(shown.toImage()), rgb(shown.size() == expected.size()
                                                ? expected
                                                : expected.scaled(shown.size(), Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation)))
            << qPrintable(code);
    };
    ASSERT_TRUE(RealInput::click(form.searchBar().EditID1()));
    typeCode(u"5230147"_qs);
    typeCode(u"935359"_qs); // typed while the panel is closed
    ASSERT_FALSE(pictures->PanelPhotoHiRes->isVisible());
    ASSERT_TRUE(RealInput::click(photo));
    expectShown(u"935359"_qs);
    typeCode(u"5230147"_qs); // typed while it is open
    expectShown(u"5230147"_qs);
    ASSERT_TRUE(RealInput::click(pictures->ImagePICHiRes));
    EXPECT_FALSE(pictures->PanelPhotoHiRes->isVisible());
    typeCode(u"935359"_qs);
    ASSERT_TRUE(RealInput::click(photo));
    expectShown(u"935359"_qs);
    ASSERT_TRUE(RealInput::click(pictures->ImagePICHiRes));
    EXPECT_FALSE(pictures->PanelPhotoHiRes->isVisible());

    // The photo chosen among the actions on a copied code, through the clipboard button's menu,
    // which runs its own loop: its entries are clicked once they are up.
    auto *monitor = form.findChild<QToolButton *>(QStringLiteral("BtnClipBrdMonitoring"));
    ASSERT_NE(monitor, nullptr);
    QAction *photoAction = form.clipboardMonitor()->action(ClipboardAction::CB_Photo);
    bool groupOpened = false, photoChosen = false;
    QTimer::singleShot(50, monitor, [&] {
        auto *actions = qobject_cast<QMenu *>(RealInput::openPopup());
        QAction *copyBack = nullptr;
        for (QAction *a : actions ? actions->actions() : QList<QAction *>())
            if (a->objectName() == u"CB_Copybacktoclipboard")
                copyBack = a;
        groupOpened = copyBack && RealInput::clickMenuEntry(actions, copyBack);
        QTimer::singleShot(50, monitor, [&] {
            auto *group = qobject_cast<QMenu *>(RealInput::openPopup());
            photoChosen = group && RealInput::clickMenuEntry(group, photoAction);
            if (!photoChosen)
                while (QWidget *open = RealInput::openPopup())
                    open->close();
        });
    });
    ASSERT_TRUE(RealInput::click(monitor, QPoint(monitor->width() - 3, monitor->height() / 2)));
    ASSERT_TRUE(waitUntil([&] { return photoChosen || !RealInput::openPopup(); }));
    EXPECT_TRUE(groupOpened);
    ASSERT_TRUE(photoChosen);
    ASSERT_TRUE(photoAction->isChecked());
    RealInput::copyInAnotherProgram(u"5230147"_qs);
    ASSERT_TRUE(waitUntil([] { return !QGuiApplication::clipboard()->image().isNull(); }));
    EXPECT_EQ(rgb(QGuiApplication::clipboard()->image()), rgb(whole(u"5230147"_qs)));
    EXPECT_FALSE(pictures->PanelPhotoHiRes->isVisible());
    form.close();
}

// A code copied in another program shows the photo its product has, the one typing the same
// code shows, and never the photo of the product shown before: a product with a photo in the pack,
// and one without (by its part number and by a stroke template's code), each after products with
// photos of their own.
TEST_F(ListPaintWindow, ACopiedCodeShowsItsOwnPhotoNeverThePreviousOne)
{
    TMainForm form;
    startWithPicturePack(form);
    auto *photo = form.findChild<QLabel *>(QStringLiteral("Image_SI0"));
    ASSERT_NE(photo, nullptr);
    QLineEdit *edit1 = form.searchBar().EditID1();
    const auto shown = [photo] {
        return PicturePanels::pictureOf(photo).convertToFormat(QImage::Format_RGB32);
    };
    const auto typed = [&](const char *code) {
        EXPECT_TRUE(RealInput::typeInto(edit1, QString::fromLatin1(code))) << code;
        return shown();
    };
    const struct {
        const char *before;
        const char *copied;
        const char *partNo;
        bool hasPhoto;
    } cases[] = {{"5230147", "935359", "935359", true},
                 {"935359", "326228", "326228", false},
                 {"5230147", "326228", "326228", false},
                 {"935359", "DSBG-32-150-R3", "326228", false}};
    for (const auto &c : cases) {
        const QImage own = typed(c.partNo);
        ASSERT_EQ(own.isNull(), !c.hasPhoto) << c.partNo;
        const QImage before = typed(c.before);
        ASSERT_FALSE(before.isNull()) << c.before;
        ASSERT_NE(before, own) << c.before;
        RealInput::copyInAnotherProgram(QString::fromLatin1(c.copied));
        ASSERT_TRUE(waitUntil([&] {
            return form.findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text() ==
                   QLatin1String(c.partNo);
        })) << c.copied;
        EXPECT_TRUE(waitUntil([&] { return shown() == own; }))
            << c.copied << " after " << c.before << ": not the photo the typed code shows";
        EXPECT_NE(shown(), before) << c.copied << " after " << c.before;
    }
    form.close();
}

// A code far from the product shown before, copied in another program or typed: its row becomes
// the current one and the only selected one, and is brought to the middle of the list.
TEST_F(ListPaintWindow, ACodeFarAwayIsCurrentSelectedAndCentred)
{
    TMainForm form;
    start(form);
    QTreeView *list = &form.catalogueView->productListView();
    const ProductList &rows = *form.catalogueView->productList();
    ASSERT_GT(rows.size(), 1000);
    const struct {
        qsizetype row;
        bool copied;
    } cases[] = {{rows.size() - 100, true},  {100, true},
                 {rows.size() / 2, true},    {rows.size() / 3, false},
                 {rows.size() - 200, false}, {200, false}};
    for (const auto &c : cases) {
        const QString partNo = rows.row(c.row).PARTNO_;
        if (c.copied) {
            RealInput::copyInAnotherProgram(partNo);
        } else {
            ASSERT_TRUE(RealInput::typeInto(form.searchBar().EditID1(), partNo));
        }
        ASSERT_TRUE(waitUntil([&] { return form.windowTitle().contains(partNo); }))
            << qPrintable(partNo);
        const QModelIndex current = list->currentIndex();
        ASSERT_TRUE(current.isValid()) << qPrintable(partNo);
        const TListData *shown = form.catalogueView->model()->rowData(current);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->PARTNO_, partNo);
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1) << qPrintable(partNo);
        EXPECT_EQ(selected[0].row(), current.row()) << qPrintable(partNo);
        // In the middle of the list, give or take the rows the centring rounds by; a row only
        // scrolled into view would sit at an edge.
        const QRect cell = list->visualRect(current);
        EXPECT_LE(std::abs(cell.center().y() - list->viewport()->height() / 2), 2 * cell.height())
            << qPrintable(partNo) << " row " << current.row() << " at " << cell.y() << " of "
            << list->viewport()->height() << (c.copied ? ", copied" : ", typed");
    }
    form.close();
}
