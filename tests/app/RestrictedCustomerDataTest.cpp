/*
 * Runs the real main window on a copy of the demo add-on folder, plus two extra plain information
 * files, and checks which customer data three outputs let out: the Copy All clipboard table, the
 * basket page and the parts-list spreadsheet. The fixture builds the windows in the order the
 * program needs, fills files 8 and 9 from the release catalogue's part numbers, and sends program
 * starts to a recorder. Each test finds rows by part number, selects them through the product list
 * and reads the output back. Most compare an early row with a late one to see where restricted
 * values stop.
 */
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/export/PartsListExports.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/CatalogueFixture.h"
#include "support/CopyDialogAnswers.h"
#include "support/DemoAddOnFolder.h"
#include "support/ExportAnswers.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/ScriptedPrompts.h"
#include "support/XlsxReadBack.h"
#include "ui_ExportFormMulit.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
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
        // Keeps the settings the window reads and writes inside a folder that is removed with the
        // fixture.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        windows().PartListForm = new TPartListForm;
        // Before the first activation, which gives the export options dialog its choices.
        windows().ExportForm = new TExportForm;
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        windows().MainForm = form.get();
        useDemoAddOnFolder(*form);
        // The demo folder, plus two plain information files for the rows past the tenth:
        // 8 may not go to the clipboard, 9 may.
        ASSERT_TRUE(m_addOn.isValid());
        // Copies every demo file into the fixture's own folder, so the two files written below sit
        // beside them and the demo folder stays unchanged.
        for (const QFileInfo &f : QDir(demoAddOnFolder()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.filePath(), m_addOn.filePath(f.fileName())));
        ProductList release;
        release.build(CatalogueFixture::release(), {});
        // Both files start with a settings section; only file 8 sets NotShowOnClipboard, which is
        // the one difference the tests look at.
        QByteArray restricted = "[Settings]\r\nAdditionalInformationDescription=Bin\r\n"
                                "NotShowOnClipboard=1\r\n[Additional_Information]\r\n";
        QByteArray open = "[Settings]\r\nAdditionalInformationDescription=Shelf\r\n"
                          "[Additional_Information]\r\n";
        // Both files get one line per release product, in list order, with values such as
        // bin-935359 and shelf-935359 that the tests rebuild from the part number.
        for (int r : release.order()) {
            const QByteArray partNo = release.row(r).PARTNO_.toUtf8();
            restricted += partNo + "=bin-" + partNo + "\r\n";
            open += partNo + "=shelf-" + partNo + "\r\n";
            // Caps file 8 at a little over 200000 bytes; both files stop at the same product, so
            // they always cover the same part numbers.
            if (restricted.size() > 200000)
                break;
        }
        for (const auto &[name, content] : {std::pair("AdditionalInformation8.txt", restricted),
                                            std::pair("AdditionalInformation9.txt", open)}) {
            QFile f(m_addOn.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Points the window at the copy before it is shown, so the first activation works on files
        // 8 and 9 too.
        form->context().FolderLocation = m_addOn.path() + u'/';
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->firstActivationDone());
        ASSERT_TRUE(chooseAllProducts(*form));
        // The panel's launcher and the shared launcher both start programs through the recorder;
        // TearDown puts the system starter back on the shared one.
        form->productInfo->launcher = &launcher;
        Launcher::instance().setStarter(starter);
        // Emptied so a clipboard left by an earlier test or program cannot satisfy the copy
        // checks.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Restored first, because the shared launcher outlives the fixture and would otherwise
        // keep the recorder.
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        // The list window sits inside the main window: it goes first, as at the program's end.
        delete windows().PartListForm;
        delete windows().ExportForm;
        // Cleared by hand because the reset below only runs after the main window is gone.
        windows().ExportForm = nullptr;
        form.reset();
        windows() = ProgramWindows{};
        qunsetenv("XDG_CONFIG_HOME");
    }

    const ProductList &list() const { return *form->catalogueView->productList(); }
    // Linear scan over all rows; returns -1 for an unknown part number, which each test rejects
    // with ASSERT_GE before using the row.
    int rowOf(const QString &partNo) const
    {
        for (int r = 0; r < list().size(); ++r)
            if (list().row(r).PARTNO_ == partNo)
                return r;
        return -1;
    }
    // Selects the rows; the product list walks a selection in list order.
    void select(const std::vector<int> &rows) { selectProductRows(*form, rows); }
    // Up to count ordinary catalogue products right after the given row in list order.
    std::vector<int> productsAfter(int row, int count) const
    {
        std::vector<int> rows;
        const std::vector<int> &order = list().order();
        // If the row is not in the list order, the iterator stays at the end and the result is
        // empty.
        auto it = std::find(order.begin(), order.end(), row);
        for (it = it == order.end() ? it : it + 1; it != order.end(); ++it) {
            const TListData &d = list().row(*it);
            // Checked before the filter, so the loop stops as soon as count rows are taken,
            // without walking the rest of the list.
            if (int(rows.size()) == count)
                break;
            // Skips hidden rows, accessory categories and rows with a kind letter, such as 900001
            // with kind A.
            if (list().isVisible(*it) && d.BTN_.isEmpty() && !d.IsAccCategory)
                rows.push_back(*it);
        }
        return rows;
    }

    QTemporaryDir m_config;
    QTemporaryDir m_addOn;
    // Declared before launcher, which is built from it; member order makes it ready in time.
    std::shared_ptr<OpenRecorder> starter = std::make_shared<OpenRecorder>();
    Launcher launcher{starter, BrowserLocator({QStringLiteral("/nonexistent")})};
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(RestrictedCustomerData, TableCopyHoldsBackEncipheredRowsAndLateRestrictedValues)
{
    const int stocked = rowOf(QStringLiteral("935359"));
    const int customerProduct = rowOf(QStringLiteral("900001"));
    ASSERT_GE(stocked, 0);
    ASSERT_GE(customerProduct, 0);
    ASSERT_EQ(list().row(customerProduct).BTN_, u"A");
    // AdditionalInformation is zero-based: index 1 is information 2, the location. Index 7 below
    // is information 8, the Bin file.
    const QString location = list().row(stocked).AdditionalInformation[1];
    ASSERT_FALSE(location.isEmpty());
    ASSERT_NE(location, u"n/a");

    auto *copyAll = form->copyAllController();
    ASSERT_NE(copyAll, nullptr);
    // Ticks information 1, 2, 8 and 9 in the copy dialog and confirms it with OK.
    answerCopyDialog(form->prompts(), [](TExportFormMulit &d) {
        for (QCheckBox *box : {d.ui().CB_AddInfo1Mulit, d.ui().CB_AddInfo2Mulit,
                               d.ui().CB_AddInfo8Mulit, d.ui().CB_AddInfo9Mulit})
            box->setChecked(true);
        return int(mrOk);
    });
    // 935359 and the ten products after it, and the enciphered customer product.
    std::vector<int> rows{stocked};
    for (int r : productsAfter(stocked, 10))
        rows.push_back(r);
    ASSERT_EQ(rows.size(), 11u);
    rows.push_back(customerProduct);
    select(rows);
    form->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"))->click();
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip && clip->hasHtml());
    const QString text = clip->text();
    EXPECT_FALSE(text.contains(u"900001")) << qPrintable(text);
    // The HTML is checked as well, since the clipboard carries both forms.
    EXPECT_FALSE(clip->html().contains(u"900001"));

    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    // Twelve rows were selected, but the enciphered product is dropped, which leaves the header
    // and eleven products.
    ASSERT_EQ(lines.size(), 12) << qPrintable(text); // the header and eleven products
    const QStringList header = lines[0].trimmed().split(u'\t');
    // indexOf gives -1 for a missing caption, which the asserts below rule out before any cell is
    // read.
    const auto column = [&](const char *caption) { return header.indexOf(QLatin1String(caption)); };
    for (const char *caption : {"Stock", "Location", "Bin", "Shelf"})
        ASSERT_GE(column(caption), 0) << caption << qPrintable(lines[0]);
    const auto cells = [&](int row) { return lines[row].trimmed().split(u'\t'); };
    // Row 1: every column carries its value, also the enciphered location.
    const QStringList first = cells(1);
    // Ensures the row has every looked-up column, since Shelf is asserted present in the header.
    ASSERT_GT(first.size(), column("Shelf")) << qPrintable(lines[1]);
    EXPECT_EQ(first[column("Stock")], u"12");
    EXPECT_EQ(first[column("Location")], location);
    EXPECT_EQ(first[column("Bin")], u"bin-935359");
    // Row 11: what may go to the clipboard stays, the rest shows the file's empty value.
    const QStringList late = cells(11);
    ASSERT_GT(late.size(), column("Shelf")) << qPrintable(lines[11]);
    const QString partNo = list().row(rows[10]).PARTNO_;
    // Confirms file 8 does hold a value for this product, so a differing Bin cell comes from the
    // copy and not from a gap in the file.
    ASSERT_EQ(list().row(rows[10]).AdditionalInformation[7], u"bin-" + partNo);
    EXPECT_EQ(late[column("Shelf")], u"shelf-" + partNo);
    EXPECT_NE(late[column("Bin")], u"bin-" + partNo);
    EXPECT_EQ(late[column("Location")], u"n/a");
}

TEST_F(RestrictedCustomerData, BasketPageLeavesOutEncipheredProducts)
{
    const int customerProduct = rowOf(QStringLiteral("900001"));
    const int catalogueProduct = rowOf(QStringLiteral("935359"));
    ASSERT_GE(customerProduct, 0);
    ASSERT_GE(catalogueProduct, 0);
    select({catalogueProduct, customerProduct});
    const QString page = FileUtils::GetTempDir() + u"Export.html";
    // Removed first, so a page left by an earlier run cannot pass the check.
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
    // Twelve rows with one part number; only the numbered stock and location values tell them
    // apart on the sheet.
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
    PartsListExports *exports = &form->partsListExports();
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    SpreadsheetOptions choice;
    choice.columns = {PartNo, AddInfo, AddInfo2};
    answerSpreadsheetOptions(prompts, choice);
    // Cleared after the answer is set, so the empty-messages check sees only what the export
    // itself reports.
    prompts.clear();
    QAction *excel = windows().PartListForm->findChild<QAction *>(QStringLiteral("ExcelRun"));
    ASSERT_NE(excel, nullptr);
    excel->trigger();
    ASSERT_TRUE(prompts.messages().isEmpty()) << qPrintable(prompts.messages().join(u'\n'));
    XlsxReadBack book;
    ASSERT_TRUE(book.open(exports->spreadsheet().lastSpreadsheet()));
    // The part-number column, then the two information columns.
    QChar partNoColumn;
    // Looks for the part number in sheet row 2, the first data row, across columns A to J, and
    // stops at the first match.
    for (QChar c = u'A'; c <= u'J' && partNoColumn.isNull(); c = QChar(c.unicode() + 1))
        if (book.text(QString(c) + u'2') == u"935359")
            partNoColumn = c;
    ASSERT_FALSE(partNoColumn.isNull());
    // The chosen columns come out side by side, so a part number in column B puts stock in C and
    // location in D.
    const QString stock(QChar(partNoColumn.unicode() + 1));
    const QString location(QChar(partNoColumn.unicode() + 2));
    for (int i = 1; i <= 12; ++i) {
        // Data row i sits one sheet row lower, so i = 1 is read from row 2.
        const QString sheetRow = QString::number(i + 1);
        SCOPED_TRACE(i);
        EXPECT_EQ(book.text(stock + sheetRow), QStringLiteral("stock%1").arg(i));
        // The export's own count: the first eleven rows carry the restricted column.
        EXPECT_EQ(book.text(location + sheetRow),
                  i <= 11 ? QStringLiteral("location%1").arg(i) : QString());
    }
}
