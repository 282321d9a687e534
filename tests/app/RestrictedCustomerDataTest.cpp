#include "app/MainForm.h"
#include "app/AppContext.h"
#include "app/ProgramWindows.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/CatalogueView.h"
#include "catalogue/ui/ProductListModel.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/PartListForm.h"
#include "partslist/ui/PartsListExportController.h"
#include "productinfo/ui/CopyAllController.h"
#include "productinfo/ui/ExportForms.h"
#include "productinfo/ui/ProductInfoPanel.h"
#include "support/DemoAddOnFolder.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/XlsxReadBack.h"
#include "ui_ExportFormMulit.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

// The real main window on the demo add-on folder: additional information 1 ("Stock") may go to
// the clipboard, 2 ("Location") is enciphered and may not, and the additional-products file is
// enciphered, so its product 900001 (kind "A") never leaves the program.
class RestrictedCustomerData : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        windows().PartListForm = new TPartListForm;
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        windows().MainForm = form.get();
        useDemoAddOnFolder(*form);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->firstActivationDone());
        ASSERT_TRUE(chooseAllProducts(*form));
        form->productInfo->launcher = &launcher;
        Launcher::instance().setStarter(starter);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        form.reset();
        windows().MainForm = nullptr;
        delete windows().PartListForm;
        windows().PartListForm = nullptr;
        qunsetenv("XDG_CONFIG_HOME");
    }

    const ProductList &list() const { return *form->catalogueView->productList(); }
    int rowOf(const QString &partNo) const
    {
        for (int r = 0; r < list().size(); ++r)
            if (list().row(r).PARTNO_ == partNo)
                return r;
        return -1;
    }
    // Selects the rows; the product list walks a selection in list order.
    void select(const std::vector<int> &rows) { selectProductRows(*form, rows); }
    // Ordinary catalogue products that come before the given row in list order.
    std::vector<int> productsBefore(int row, int count, const QStringList &except) const
    {
        std::vector<int> rows;
        const int limit = list().positionOf(row);
        for (int r : list().order()) {
            if (int(rows.size()) == count || list().positionOf(r) >= limit)
                break;
            const TListData &d = list().row(r);
            if (list().isVisible(r) && d.BTN_.isEmpty() && !d.IsAccCategory &&
                !except.contains(d.PARTNO_))
                rows.push_back(r);
        }
        return rows;
    }

    QTemporaryDir m_config;
    std::shared_ptr<OpenRecorder> starter = std::make_shared<OpenRecorder>();
    Launcher launcher{starter, BrowserLocator({QStringLiteral("/nonexistent")})};
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(RestrictedCustomerData, TableCopyHoldsBackEncipheredRowsAndLateRestrictedValues)
{
    const int stocked = rowOf(QStringLiteral("935359"));
    const int early = rowOf(QStringLiteral("1296324"));
    const int customerProduct = rowOf(QStringLiteral("900001"));
    ASSERT_GE(stocked, 0);
    ASSERT_GE(early, 0);
    ASSERT_GE(customerProduct, 0);
    ASSERT_EQ(list().row(customerProduct).BTN_, u"A");
    ASSERT_LT(list().positionOf(early), list().positionOf(stocked));
    // 1296324 is among the first ten rows of the copy, 935359 is row 11 or later.
    std::vector<int> rows = productsBefore(stocked, 9, {QStringLiteral("1296324")});
    ASSERT_EQ(rows.size(), 9u);
    rows.insert(rows.begin(), early);
    rows.push_back(stocked);
    rows.push_back(customerProduct);
    select(rows);

    auto *copyAll = CopyAllController::of(*form);
    ASSERT_NE(copyAll, nullptr);
    copyAll->execDialog = [](TExportFormMulit &d) {
        d.ui().CB_AddInfo1Mulit->setChecked(true);
        d.ui().CB_AddInfo2Mulit->setChecked(true);
        return int(mrOk);
    };
    form->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"))->click();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip && clip->hasHtml());
    const QString text = clip->text();
    EXPECT_FALSE(text.contains(u"900001")) << qPrintable(text);
    EXPECT_FALSE(clip->html().contains(u"900001"));

    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 12) << qPrintable(text); // the header and eleven products
    const QStringList header = lines[0].split(u'\t');
    const qsizetype stock = header.indexOf(u"Stock");
    const qsizetype location = header.indexOf(u"Location");
    ASSERT_GE(stock, 0) << qPrintable(lines[0]);
    ASSERT_GE(location, 0);
    const auto cellsOf = [&](const QString &partNo) {
        for (const QString &line : lines)
            if (line.contains(partNo))
                return line.split(u'\t');
        return QStringList();
    };
    // Within the first ten rows every column carries its value.
    const QStringList first = cellsOf(QStringLiteral("1296324"));
    ASSERT_GT(first.size(), location);
    EXPECT_EQ(first[location], list().row(early).AdditionalInformation[1]);
    EXPECT_NE(first[location], u"n/a");
    // Later rows: the stock, which may go to the clipboard, stays; the location does not.
    const QStringList late = cellsOf(QStringLiteral("935359"));
    ASSERT_GT(late.size(), location);
    EXPECT_EQ(late[stock], u"12");
    EXPECT_EQ(late[location], u"n/a");
    EXPECT_NE(list().row(stocked).AdditionalInformation[1], u"n/a");
}

TEST_F(RestrictedCustomerData, BasketPageLeavesOutEncipheredProducts)
{
    const int customerProduct = rowOf(QStringLiteral("900001"));
    const int catalogueProduct = rowOf(QStringLiteral("935359"));
    ASSERT_GE(customerProduct, 0);
    ASSERT_GE(catalogueProduct, 0);
    select({catalogueProduct, customerProduct});
    const QString page = FileUtils::GetTempDir() + u"Export.html";
    QFile::remove(page);
    form->productInfo->BtnAdd2BasketClick();
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(page);
    const QByteArray html = f.readAll();
    EXPECT_TRUE(html.contains("935359"));
    EXPECT_FALSE(html.contains("900001"));
}

TEST_F(RestrictedCustomerData, SpreadsheetKeepsRestrictedColumnsToTheFirstRows)
{
    std::vector<PartsListRow> rows;
    for (int i = 1; i <= 12; ++i) {
        PartsListRow row;
        row[Quantity] = QStringLiteral("1");
        row[PartNo] = QStringLiteral("935359");
        row[AddInfo] = QStringLiteral("stock%1").arg(i);
        row[AddInfo2] = QStringLiteral("location%1").arg(i);
        rows.push_back(row);
    }
    PartsListStore &lists = form->context().PartsList->lists;
    lists.addRows(1, rows);
    lists.setActiveTab(0);
    auto *exports = PartsListExportController::of(*form);
    ASSERT_NE(exports, nullptr);
    exports->askOptions = [] {
        SpreadsheetOptions o;
        o.columns = {PartNo, AddInfo, AddInfo2};
        return std::optional<SpreadsheetOptions>(o);
    };
    QString message;
    exports->showMessage = [&](const QString &, const QString &text) { message = text; };
    QAction *excel = windows().PartListForm->findChild<QAction *>(QStringLiteral("ExcelRun"));
    ASSERT_NE(excel, nullptr);
    excel->trigger();
    ASSERT_TRUE(message.isEmpty()) << qPrintable(message);
    XlsxReadBack book;
    ASSERT_TRUE(book.open(exports->lastSpreadsheet()));
    for (int i = 1; i <= 12; ++i) {
        const QString sheetRow = QString::number(i + 1);
        SCOPED_TRACE(i);
        EXPECT_EQ(book.text(u"B" + sheetRow), QStringLiteral("stock%1").arg(i));
        // The export's own count: the first eleven rows carry the restricted column.
        EXPECT_EQ(book.text(u"C" + sheetRow),
                  i <= 11 ? QStringLiteral("location%1").arg(i) : QString());
    }
}
