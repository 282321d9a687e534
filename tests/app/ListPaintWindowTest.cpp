// The product list as the user sees it in the real main window with the real catalogue: texts
// inside their cells, row colours and marks, the colour legend and the thumbnail column.

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/CatalogueView.h"
#include "catalogue/ui/ProductListModel.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class ListPaintWindow : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path())); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    static void start(TMainForm &form)
    {
        form.resize(1200, 800);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(form.firstActivationDone());
    }

    QTemporaryDir m_config;
};

// The visible top-level rows of the list, top to bottom.
std::vector<int> visibleModelRows(const QTreeView *list)
{
    std::vector<int> rows;
    const QAbstractItemModel *model = list->model();
    for (QModelIndex i = list->indexAt(QPoint(1, 1)); i.isValid() && !i.parent().isValid();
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
    QTreeView *list = form.ui->ProductList;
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
