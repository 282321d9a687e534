#include "DetailMainWindow.h"
#include "app/LanguageController.h"
#include "foundation/FileUtils.h"
#include "productinfo/BasketPage.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/LanguageState.h"
#include "support/OpenRecorder.h"

#include <QAbstractButton>
#include <QComboBox>

class MainWindowBasketPage : public DetailMainWindow {
protected:
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    void SetUp() override
    {
        DetailMainWindow::SetUp();
        Launcher::instance().setStarter(recorder);
    }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        DetailMainWindow::TearDown();
    }
};

TEST_F(MainWindowBasketPage, SeveralSelectedProductsGoToTheBasketThroughTheLocalPage)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    ASSERT_EQ(rows.size(), 2u);
    main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2Basket"))->click();
    const QString file = FileUtils::GetTempDir() + u"Export.html";
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_EQ(recorder->opened.front(), QUrl::fromLocalFile(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray page = f.readAll();
    EXPECT_TRUE(page.startsWith("\xef\xbb\xbf<html>"));
    for (int n = 1; n <= 2; ++n) {
        const TListData &r = rows[std::size_t(n - 1)];
        EXPECT_TRUE(page.contains(QByteArray("<input name=\"m_" + QByteArray::number(n) +
                                             "\" value=\"" + r.PARTNO_.toHtmlEscaped().toUtf8())))
            << n;
        EXPECT_TRUE(page.contains(QByteArray("<td>" + r.TYPE_.toHtmlEscaped().toUtf8() + "</td>")));
    }
    EXPECT_FALSE(page.contains("m_3"));
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, QFileDevice::Permissions());
}

TEST_F(MainWindowBasketPage, OneSelectedProductOpensTheBasketLink)
{
    selectCatalogueProducts(1);
    main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2Basket"))->click();
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(recorder->opened.front().scheme().startsWith(u"http"));
}

namespace {
QByteArray basketPage()
{
    QFile f(FileUtils::GetTempDir() + u"Export.html");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The page names the shop of the chosen channel, in the Chinese form for the Chinese interface,
// and heads its table with the captions the main window shows.
TEST_F(MainWindowBasketPage, PageFollowsTheChannelTheLanguageAndTheWindowsCaptions)
{
    const QString protocol = main->productInfo->language.Protocol;
    selectCatalogueProducts(2);
    main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2BasketMulti"))->click();
    QByteArray page = basketPage();
    EXPECT_TRUE(page.contains(QByteArray("<form method=\"GET\" action=\"" + protocol.toUtf8() +
                                         "ols/addtobasket/wrap\">")));
    const auto *list = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
    const QString hint = main->findChild<QWidget *>(QStringLiteral("EditNo"))->toolTip();
    ASSERT_FALSE(hint.isEmpty());
    QByteArray header = "<td>No.</td>\r\n<td>" + hint.toHtmlEscaped().toUtf8() + "</td>\r\n";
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
    main->productInfo->options.staff = true;
    main->productInfo->options.olsChannel = false;
    selectCatalogueProducts(2);
    main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2BasketMulti"))->click();
    page = basketPage();
    const QString platform = main->productInfo->options.hosts.orderPlatform;
    EXPECT_TRUE(page.contains(
        QByteArray("<form method=\"GET\" action= \"" + platform.toUtf8() + "/addtobasket/wrap\">")))
        << page.toStdString();

    // The online shop from the Chinese interface: the regional site's shop.
    main->productInfo->options.olsChannel = true;
    main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2BasketMulti"))->click();
    EXPECT_TRUE(basketPage().contains(QByteArray("<form method=\"GET\" action= \"" +
                                                 main->productInfo->language.Protocol.toUtf8() +
                                                 "ols/addtobasket/wrap\">")));
    EXPECT_EQ(recorder->opened.size(), 3u);
}

// A customer's additional product goes to the basket under the part number the list shows.
class MainWindowBasketAddOn : public MainWindowBasketPage {
protected:
    QTemporaryDir folder;
    void beforeActivation() override
    {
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
    main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"))
        ->selectionModel()
        ->select(view->model()->indexOfRow(extra),
                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    main->catalogueView->ShowProductInformation(false);
    main->findChild<QAbstractButton *>(QStringLiteral("BtnAdd2Basket"))->click();
    const QByteArray page = basketPage();
    EXPECT_TRUE(page.contains(
        QByteArray("\" value=\"" + rows[0].PARTNO_.toUtf8() + "\" type=\"hidden\">")));
    EXPECT_TRUE(page.contains("\" value=\"ACME tools\" type=\"hidden\">")) << page.toStdString();
    EXPECT_FALSE(page.contains("value=\"-1\""));
}
