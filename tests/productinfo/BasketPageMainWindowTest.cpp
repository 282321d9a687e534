/*
 * Main-window tests of sending selected products to the online basket. The fixtures swap the
 * launcher's starter for an OpenRecorder, so each URL the program opens is recorded rather than
 * launched. The window is then driven with real input: the panel's button, the list's context
 * menu, F2 and Return. One selected product opens a web link. Several are written to Export.html
 * in the temporary folder, which is opened as a local file; basketPage and basketPartNumbers read
 * it back. Derived fixtures preset menu choices in the settings, or add a customer's product file,
 * before the window activates.
 */
#include "DetailMainWindow.h"
#include "app/LanguageController.h"
#include "catalogue/ui/list/AccessoryController.h"
#include "foundation/FileUtils.h"
#include "productinfo/BasketPage.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"
#include "shell/LanguageState.h"
#include "shell/ReturnActions.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeView>

#include <functional>

class MainWindowBasketPage : public DetailMainWindow {
protected:
    // The recorder is shared, so the launcher and the test hold the same one; opened lists the
    // URLs in the order they were opened.
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    void SetUp() override
    {
        DetailMainWindow::SetUp();
        Launcher::instance().setStarter(recorder);
    }
    void TearDown() override
    {
        // The starter is switched back before the base teardown, so no later test opens through
        // this fixture's recorder.
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        DetailMainWindow::TearDown();
    }
    // The user clicks the button named, once the panel has settled around the selection.
    ::testing::AssertionResult press(const char *name)
    {
        auto *button = main->findChild<QAbstractButton *>(QString::fromLatin1(name));
        // waitUntil polls until whyNotReachable returns an empty reason, and only then does the
        // click go ahead.
        waitUntil([&] { return RealInput::whyNotReachable(button).isEmpty(); });
        return RealInput::click(button);
    }
    // The user opens the product list's menu on the first selected row and chooses the entry.
    ::testing::AssertionResult chooseInListMenu(const char *entry)
    {
        auto *view = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return ::testing::AssertionFailure() << "nothing selected";
        // The topmost selected row, by row number rather than by selection order, gets the right
        // click. It is scrolled into view first so its cell has an on-screen rectangle.
        QModelIndex cell = rows.front();
        for (const QModelIndex &i : rows)
            cell = i.row() < cell.row() ? i : cell;
        view->scrollTo(cell);
        return RealInput::chooseInMenu(view->viewport(),
                                       {main->findChild<QAction *>(QString::fromLatin1(entry))},
                                       view->visualRect(cell).center(), Qt::RightButton);
    }
};

TEST_F(MainWindowBasketPage, SeveralSelectedProductsGoToTheBasketThroughTheLocalPage)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    ASSERT_EQ(rows.size(), 2u);
    // The page is always written to this one path. Each route removes it first, so a file left by
    // the previous route cannot pass.
    const QString file = FileUtils::GetTempDir() + u"Export.html";
    // The panel's button and the list's menu send the same page of the selection.
    const std::pair<const char *, std::function<::testing::AssertionResult()>> routes[] = {
        {"button", [&] { return press("BtnAdd2Basket"); }},
        {"list menu", [&] { return chooseInListMenu("DMAdd2Basket"); }}};
    for (const auto &[route, run] : routes) {
        recorder->opened.clear();
        QFile::remove(file);
        ASSERT_TRUE(run()) << route;
        // With two products the program opens only the local page, not a web link.
        ASSERT_EQ(recorder->opened.size(), 1u) << route;
        EXPECT_EQ(recorder->opened.front(), QUrl::fromLocalFile(file)) << route;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << route;
        const QByteArray page = f.readAll();
        // The page begins with the UTF-8 byte order mark.
        EXPECT_TRUE(page.startsWith("\xef\xbb\xbf<html>")) << route;
        for (int n = 1; n <= 2; ++n) {
            const TListData &r = rows[std::size_t(n - 1)];
            // Field m_n holds the n-th product's part number, HTML-escaped.
            EXPECT_TRUE(
                page.contains(QByteArray("<input name=\"m_" + QByteArray::number(n) +
                                         "\" value=\"" + r.PARTNO_.toHtmlEscaped().toUtf8())))
                << route << n;
            EXPECT_TRUE(
                page.contains(QByteArray("<td>" + r.TYPE_.toHtmlEscaped().toUtf8() + "</td>")))
                << route;
        }
        // Only two products are selected, so the numbering stops at m_2.
        EXPECT_FALSE(page.contains("m_3")) << route;
        // 0x0077 masks the group and other permission bits: the page must grant nothing to either.
        EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions()) << route;
    }
}

TEST_F(MainWindowBasketPage, OneSelectedProductOpensTheBasketLink)
{
    const std::vector<TListData> rows = selectCatalogueProducts(1);
    ASSERT_TRUE(press("BtnAdd2Basket"));
    ASSERT_EQ(recorder->opened.size(), 1u);
    // A single product goes straight to a web URL that carries its part number.
    EXPECT_TRUE(recorder->opened.front().scheme().startsWith(u"http"));
    EXPECT_TRUE(recorder->opened.front().toString().contains(rows[0].PARTNO_))
        << qPrintable(recorder->opened.front().toString());
}

namespace {
QByteArray basketPage()
{
    QFile f(FileUtils::GetTempDir() + u"Export.html");
    // A missing page yields an empty array, so it simply fails the content checks.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The part numbers of the page's form in their order ("m_1", "m_2", ...), and whether the
// numbers run from 1 without a gap.
QStringList basketPartNumbers(const QByteArray &page)
{
    QStringList partNos;
    // Looks for m_1, m_2, and so on, and stops at the first number missing. A gap therefore shows
    // as a shorter list: a page with m_1 and m_3 gives only m_1's part number.
    for (int n = 1;; ++n) {
        const QByteArray name = "<input name=\"m_" + QByteArray::number(n) + "\" value=\"";
        const qsizetype at = page.indexOf(name);
        if (at < 0)
            return partNos;
        const qsizetype from = at + name.size();
        // The value runs from just after value=" up to the next double quote.
        partNos << QString::fromUtf8(page.mid(from, page.indexOf('"', from) - from));
    }
}
} // namespace

// F2 and Return run the basket, as the user chose them in the menus of an earlier session.
class MainWindowBasketRoutes : public MainWindowBasketPage {
protected:
    void SetUp() override
    {
        // Set before the store is opened at defaultPath and before the base SetUp, so both use
        // this test's folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        {
            // The inner scope closes the store before the base SetUp runs.
            SettingsStore store(SettingsStore::defaultPath());
            // F2 gets assignment 2, Return adds to the basket instead of searching, and the routes
            // test expects both keys to reach the basket.
            store.WriteInteger(FunctionKeys::Assignments::settingName(2), 2);
            store.WriteBool(ReturnActions::settingName(ReturnActions::Item::RET_Add2Basket), true);
            store.WriteBool(ReturnActions::settingName(ReturnActions::Item::RET_Search), false);
        }
        MainWindowBasketPage::SetUp();
    }
    // The working size: a first start's window leaves the list only a few rows.
    void beforeActivation() override { main->resize(1300, 800); }
    QTreeView *productList() { return main->findChild<QTreeView *>(QStringLiteral("ProductList")); }
    // A click on the first row, Ctrl+clicks on the others, as the user selects them: on the type
    // code (a click on the first column shows the colour legend).
    ::testing::AssertionResult clickRows(const QModelIndexList &rows)
    {
        // Column 1 is the type code. Ctrl keeps the earlier rows selected. The loop stops at the
        // first failed click and returns that failure.
        for (const QModelIndex &i : rows)
            if (auto r =
                    RealInput::clickItem(productList(), i.siblingAtColumn(1),
                                         i == rows.front() ? Qt::NoModifier : Qt::ControlModifier);
                !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    // The next visible catalogue products of the list, from the top.
    QModelIndexList catalogueRows(int n)
    {
        QModelIndexList rows;
        // Walks the rows in list order and keeps up to n that are visible, have an empty BTN_ and
        // are not accessory headings. The indexes are in column 0.
        for (int r : list().order())
            if (rows.size() < n && list().isVisible(r) && list().row(r).BTN_.isEmpty() &&
                !list().row(r).IsAccCategory)
                rows << main->catalogueView->model()->indexOfRow(r, 0);
        return rows;
    }
};

// Every route to the online basket writes the page of the selected products and opens it: the
// multi-selection's button, the list's menu entry, the function key and Return.
TEST_F(MainWindowBasketRoutes, EveryRouteWritesAndOpensThePageOfTheSelection)
{
    const QModelIndexList rows = catalogueRows(2);
    ASSERT_EQ(rows.size(), 2);
    ASSERT_TRUE(clickRows(rows));
    QStringList expected;
    for (const QModelIndex &i : rows)
        expected << main->catalogueView->model()->rowData(i)->PARTNO_.toString();
    QTreeView *view = productList();
    const auto listMenu = [&] {
        const QRect cell = view->visualRect(rows.front().siblingAtColumn(1));
        if (auto r = RealInput::click(view->viewport(), cell.center(), Qt::RightButton); !r)
            return r;
        // openPopup yields the menu that the right click opened; its entry is then clicked with
        // real input.
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        return RealInput::clickMenuEntry(menu, main->findChild<QAction *>("DMAdd2Basket"));
    };
    const struct {
        const char *route;
        std::function<::testing::AssertionResult()> take;
    } routes[] = {
        {"button",
         [&] {
             return RealInput::click(
                 main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2BasketMulti")));
         }},
        {"list menu", listMenu},
        {"F2",
         [] {
             // The key routes report success at once; the wait for an opened URL below is what
             // fails if a key did nothing.
             RealInput::key(Qt::Key_F2);
             return ::testing::AssertionSuccess();
         }},
        {"Return",
         [] {
             RealInput::key(Qt::Key_Return);
             return ::testing::AssertionSuccess();
         }},
    };
    const QString file = FileUtils::GetTempDir() + u"Export.html";
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        // Each route starts with no file and no recorded opens, and the same two rows stay
        // selected for all four routes.
        QFile::remove(file);
        recorder->opened.clear();
        ASSERT_TRUE(r.take());
        ASSERT_TRUE(waitUntil([&] { return !recorder->opened.empty(); }));
        // The local page, opened exactly once.
        EXPECT_EQ(recorder->opened, std::vector<QUrl>{QUrl::fromLocalFile(file)});
        EXPECT_EQ(basketPartNumbers(basketPage()), expected);
    }
}

// Accessories opened below a product are products of the selection; their group heading is
// skipped and the numbers run on without a gap.
TEST_F(MainWindowBasketRoutes, OpenedAccessoriesJoinTheSelectionTheirHeadingIsSkipped)
{
    showAllProducts();
    int withAcc = -1;
    // The first row in list order that has accessories and an empty BTN_.
    for (int r : list().order())
        if (withAcc < 0 && list().row(r).HASACC_ && list().row(r).BTN_.isEmpty())
            withAcc = r;
    ASSERT_GE(withAcc, 0);
    ProductListModel *model = main->catalogueView->model();
    const QModelIndex parent = model->indexOfRow(withAcc, 0);
    const QModelIndex next = parent.siblingAtRow(parent.row() + 1);
    // Any catalogue product can serve as the accessory, except the parent itself; in that case the
    // row after the parent is used.
    const QString accessory = catalogueRows(1).front() == parent
                                  ? model->rowData(next)->PARTNO_.toString()
                                  : model->rowData(catalogueRows(1).front())->PARTNO_.toString();
    standIn.data().accessories.insert(list().row(withAcc).PARTNO_.toString(),
                                      {{QStringLiteral("Mountings"), {accessory}, {}, {}}});
    QTreeView *view = productList();
    view->scrollTo(parent);
    // The expand arrow, left of the type code.
    const QRect type = view->visualRect(parent.siblingAtColumn(1));
    QSignalSpy done(main->accessories, &AccessoryController::expansionDone);
    // Half the indentation left of the type column hits that row's expand arrow.
    ASSERT_TRUE(RealInput::click(view->viewport(),
                                 QPoint(type.left() - view->indentation() / 2, type.center().y())));
    // The expansion may finish during the click itself, so a signal already counted is accepted
    // before any waiting.
    ASSERT_TRUE(done.size() == 1 || done.wait(kPatienceMs));
    // The parent's first child is the group heading, and the heading's first child is the
    // accessory.
    const QModelIndex heading = model->index(0, 0, parent);
    const QModelIndex item = model->index(0, 0, heading);
    ASSERT_TRUE(model->rowData(heading) && model->rowData(heading)->IsAccCategory);
    ASSERT_TRUE(model->rowData(item) && model->rowData(item)->IsAccessory);

    // All four rows are selected, heading included. The page must list parent, accessory and next
    // row, in that order.
    ASSERT_TRUE(clickRows({parent, heading, item, next}));
    ASSERT_TRUE(
        RealInput::click(main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2BasketMulti"))));
    ASSERT_EQ(recorder->opened.size(), 1u);
    const QByteArray page = basketPage();
    EXPECT_EQ(basketPartNumbers(page),
              (QStringList{list().row(withAcc).PARTNO_.toString(), accessory,
                           model->rowData(next)->PARTNO_.toString()}));
    EXPECT_FALSE(page.contains("Mountings")) << page.toStdString();
    // The third table row is numbered 3, so no number was spent on the heading.
    EXPECT_TRUE(page.contains("<tr>\r\n<td>\r\n3\r\n</td>")) << page.toStdString();
}

// The page names the shop of the chosen channel, in the Chinese form for the Chinese interface,
// and heads its table with the captions the main window shows.
TEST_F(MainWindowBasketPage, PageFollowsTheChannelTheLanguageAndTheWindowsCaptions)
{
    // Protocol is read before the language change; the later shop check reads it afresh.
    const QString protocol = main->productInfo->language.Protocol;
    selectCatalogueProducts(2);
    ASSERT_TRUE(chooseInListMenu("DMAdd2Basket"));
    QByteArray page = basketPage();
    EXPECT_TRUE(page.contains(QByteArray("<form method=\"GET\" action=\"" + protocol.toUtf8() +
                                         "ols/addtobasket/wrap\">")));
    const auto *list = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
    // After No., the second caption is the EditNo field's tooltip.
    const QString hint = main->findChild<QWidget *>(QStringLiteral("EditNo"))->toolTip();
    ASSERT_FALSE(hint.isEmpty());
    QByteArray header = "<td>No.</td>\r\n<td>" + hint.toHtmlEscaped().toUtf8() + "</td>\r\n";
    // Then come the list's column captions in the order 2, 1, 3, each HTML-escaped.
    for (int column : {2, 1, 3})
        header +=
            "<td>" +
            list->model()->headerData(column, Qt::Horizontal).toString().toHtmlEscaped().toUtf8() +
            "</td>\r\n";
    EXPECT_TRUE(page.contains(QByteArray(header + "<td>ID1</td>\r\n<td>ID2</td>\r\n</tr>")))
        << page.toStdString();

    // Staff sending to the order platform from the Chinese interface.
    main->LanguageCB->setCurrentIndex(LanguageState::ChinaBlock);
    main->language()->LanguageCB_Change();
    ASSERT_EQ(main->productInfo->language.block, LanguageState::ChinaBlock);
    // A staff user with olsChannel off sends to the order platform host instead of the shop.
    main->productInfo->options.staff = true;
    main->productInfo->options.olsChannel = false;
    selectCatalogueProducts(2);
    ASSERT_TRUE(chooseInListMenu("DMAdd2Basket"));
    page = basketPage();
    const QString platform = main->productInfo->options.hosts.orderPlatform;
    // This form's markup has a space after action=, and the match keeps it.
    EXPECT_TRUE(page.contains(
        QByteArray("<form method=\"GET\" action= \"" + platform.toUtf8() + "/addtobasket/wrap\">")))
        << page.toStdString();

    // The online shop from the Chinese interface: the regional site's shop.
    main->productInfo->options.olsChannel = true;
    // The two products selected before are still selected; only the channel has changed.
    ASSERT_TRUE(chooseInListMenu("DMAdd2Basket"));
    EXPECT_TRUE(basketPage().contains(QByteArray("<form method=\"GET\" action= \"" +
                                                 main->productInfo->language.Protocol.toUtf8() +
                                                 "ols/addtobasket/wrap\">")));
    // The recorder is never cleared in this test, so it holds one open for each of the three
    // sends.
    EXPECT_EQ(recorder->opened.size(), 3u);
}

// A customer's additional product goes to the basket under the part number the list shows.
class MainWindowBasketAddOn : public MainWindowBasketPage {
protected:
    QTemporaryDir folder;
    void beforeActivation() override
    {
        // Written before the window activates, so the file is in place from the start: one product
        // with part number -1, plus the descriptions in [Settings].
        useAddOnFile(folder, "AdditionalProducts.txt",
                     "[Settings]\r\nDescription=ACME parts\r\nDescription2=ACME tools\r\n"
                     "[Additional_Products]\r\n-1;ACME-SPARE-9;Spare kit;;2;;;\r\n");
    }
};

TEST_F(MainWindowBasketAddOn, AdditionalProductCarriesItsShownPartNumber)
{
    showAllProducts();
    int extra = -1;
    for (int r : list().order())
        if (list().row(r).PARTNO_ == u"-1")
            extra = r;
    ASSERT_GE(extra, 0);
    std::vector<TListData> rows = selectCatalogueProducts(1);
    CatalogueView *view = main->findChild<CatalogueView *>();
    // The add-on row joins the selection through the selection model rather than a click, and
    // ShowProductInformation is then called directly before the button is pressed.
    main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"))
        ->selectionModel()
        ->select(view->model()->indexOfRow(extra),
                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    main->catalogueView->ShowProductInformation(false);
    ASSERT_TRUE(press("BtnAdd2Basket"));
    const QByteArray page = basketPage();
    // The catalogue product's part number appears as a hidden field. For the add-on product the
    // page carries ACME tools, the file's Description2, and never the raw -1.
    EXPECT_TRUE(page.contains(
        QByteArray("\" value=\"" + rows[0].PARTNO_.toUtf8() + "\" type=\"hidden\">")));
    EXPECT_TRUE(page.contains("\" value=\"ACME tools\" type=\"hidden\">")) << page.toStdString();
    EXPECT_FALSE(page.contains("value=\"-1\""));
}
