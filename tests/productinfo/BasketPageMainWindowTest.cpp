#include "DetailMainWindow.h"

#include "foundation/FileUtils.h"
#include "productinfo/BasketPage.h"
#include "support/OpenRecorder.h"

#include <QAbstractButton>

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
