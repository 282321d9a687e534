#include "DetailMainWindow.h"
#include "foundation/Launcher.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The detail panel's commands in the real main window over the real catalogue.
class PanelCommandsWindow : public DetailMainWindow {
protected:
    void SetUp() override
    {
        // Outdated products listed (for their row kind): read with the options at the start.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        SettingsStore(SettingsStore::defaultPath())
            .WriteBool(QStringLiteral("OutDatedProducts"), true);
        DetailMainWindow::SetUp();
    }
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    Launcher launcher{recorder, BrowserLocator({QStringLiteral("/nonexistent")})};

    void beforeActivation() override { main->productInfo->launcher = &launcher; }
    void type(const QString &text)
    {
        QLineEdit *id1 = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
        id1->selectAll();
        QTest::keyClicks(id1, text);
    }
    QString label(const char *name) const
    {
        const auto *l = main->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    QString link(const char *name) const
    {
        const auto *l = main->findChild<TLnkLabel *>(QString::fromLatin1(name));
        return l ? l->Link() : QString();
    }
    bool enabled(const char *name) const
    {
        if (const auto *w = main->findChild<QWidget *>(QString::fromLatin1(name)))
            return w->isEnabled();
        return main->findChild<QAction *>(QString::fromLatin1(name))->isEnabled();
    }
    void showRow(int row)
    {
        ASSERT_GE(row, 0);
        main->catalogueView->Focus_and_Select_Node(row);
        main->catalogueView->ShowProductInformation(false);
    }
};

TEST_F(PanelCommandsWindow, EmptyPanelNeverActsOnTheProductShownBefore)
{
    type(QStringLiteral("5230147"));
    ASSERT_EQ(label("LabelPartNo"), u"5230147");
    ASSERT_TRUE(link("LabelAdd2OnlineBasket").contains(u"5230147"));

    type(QStringLiteral("ZZQ"));
    ASSERT_FALSE(main->productInfo->state().hasProduct);
    ASSERT_EQ(label("LabelPartNo"), QString());

    // No label keeps an address of the product; the panel's visible ones are clicked as a user
    // would.
    auto *panel = main->findChild<QWidget *>(QStringLiteral("ProductInfoPanel"));
    for (TLnkLabel *l : main->findChildren<TLnkLabel *>()) {
        EXPECT_FALSE(l->Link().contains(u"5230147")) << qPrintable(l->objectName());
        if (l->isVisibleTo(main.get()) &&
            (panel->isAncestorOf(l) || l->objectName() == u"LabelSearch"))
            l->Execute();
    }
    for (const char *name : {"LabelPhoto", "LabelDrawing", "LabelSymbol", "LabelAdd2OnlineBasket"})
        EXPECT_FALSE(main->findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(main.get()))
            << name;
    // Every button of the panel the user can reach, and the commands that run without one.
    for (QAbstractButton *b : panel->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(main.get()) && b->isEnabled())
            b->click();
    main->findChild<QAction *>(QStringLiteral("MenuItemCADOnline"))->trigger();
    ProductInfoPanel &p = *main->productInfo;
    p.BtnCompareMultiClick();
    p.MNUAlternativesCompareClick();
    p.BtnSparePartsClick();
    p.BtnAdd2BasketClick();
    p.BtnUserClick();
    p.BtnFioriClick();

    // What opened is the online search for the typed text, nothing of 5230147.
    ASSERT_FALSE(recorder->opened.empty());
    for (const QUrl &u : recorder->opened)
        EXPECT_FALSE(u.toString().contains(u"5230147")) << qPrintable(u.toString());
    EXPECT_TRUE(recorder->opened.front().toString().contains(u"ZZQ"))
        << qPrintable(recorder->opened.front().toString());
}

// The online CAD page and the comparisons are decided by ordinary and outdated products only;
// configurable and stroke products leave them as the product before set them.
TEST_F(PanelCommandsWindow, CadOnlineAndComparisonsFollowOrdinaryAndOutdatedProducts)
{
    showAllProducts();
    const int ordinary = rowOfKind("");
    const int outdated = rowOfKind("O");
    const int configurable = rowOfKind("F");
    const int stroke = rowOfKind("X");
    ASSERT_TRUE(ordinary >= 0 && configurable >= 0 && stroke >= 0);
    struct Step {
        int row;
        bool on;
    };
    ASSERT_GE(outdated, 0);
    const Step steps[] = {{ordinary, true},  {configurable, true},  {stroke, true},
                          {outdated, false}, {configurable, false}, {stroke, false},
                          {ordinary, true}};
    for (const Step &s : steps) {
        showRow(s.row);
        SCOPED_TRACE(qPrintable(u"kind '" + shown().BTN_ + u'\''));
        for (const char *name : {"MenuItemCADOnline", "BtnCompareMulti", "BtnCADCompare"})
            EXPECT_EQ(enabled(name), s.on) << name;
    }
    // The empty panel keeps them as well, but they act on nothing.
    type(QStringLiteral("ZZQ"));
    EXPECT_TRUE(enabled("BtnCompareMulti"));
}

TEST_F(PanelCommandsWindow, SecondIdCodeOnlyWhileItsFieldIsShown)
{
    ProductInfoPanel &p = *main->productInfo;
    auto *id2 = main->findChild<QLineEdit *>(QStringLiteral("EditID2"));
    id2->setText(QStringLiteral("B2"));
    id2->show();
    EXPECT_EQ(p.GetEditID2IfVisible(QStringLiteral(" | ")), QStringLiteral(" | B2"));
    id2->setText(QString());
    EXPECT_EQ(p.GetEditID2IfVisible(QStringLiteral("\t")), QStringLiteral("\t"));
    id2->setText(QStringLiteral("B2"));
    id2->hide();
    EXPECT_EQ(p.GetEditID2IfVisible(QStringLiteral(" ")), QString());
}

// A customer key file that shows the customer's own part numbers: the first stroke product of
// the range carries one.
class CustomerNumberWindow : public PanelCommandsWindow {
protected:
    QTemporaryDir folder;
    QString partNo, typeCode;

    void SetUp() override
    {
        const Catalogue &c = *CatalogueFixture::release();
        for (qsizetype i = 1; i < c.PARTNO_.count() && partNo.isEmpty(); ++i)
            if (c.BTN_.at(i) == u"X" && c.PARTNO_US.IndexOf(c.PARTNO_.at(i)) >= 0) {
                partNo = c.PARTNO_.at(i).toString();
                typeCode = c.TYPE_.at(i).toString();
            }
        ASSERT_FALSE(partNo.isEmpty());
        PanelCommandsWindow::SetUp();
    }
    void beforeActivation() override
    {
        PanelCommandsWindow::beforeActivation();
        useAddOnFile(folder, "AdditionalSearchkey.txt",
                     "[Settings]\nAdditionalSearchDescription=ACME No.\nShowFastType=1\n"
                     "[Additional_SearchKey]\nCUST-77=" +
                         partNo.toUtf8() + ';' + typeCode.toUtf8() + ";;\n");
    }
};

TEST_F(CustomerNumberWindow, PartNumberLinksUseTheNumberThePanelShows)
{
    auto *keys = main->findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->count(), 1);
    keys->setCurrentIndex(0);
    Q_EMIT keys->activated(0); // the user's choice
    ASSERT_EQ(shown().PARTNO_, partNo);
    ASSERT_EQ(label("LabelPartNo"), u"CUST-77");

    ProductInfoPanel &p = *main->productInfo;
    p.dealerTemplate = QStringLiteral("https://dealer.example/find?p=%1");
    EXPECT_TRUE(link("LnkLabelSpareParts").contains(u"CUST-77"))
        << qPrintable(link("LnkLabelSpareParts"));
    EXPECT_TRUE(link("LabelAdd2OnlineBasket").contains(u"m_1=CUST-77&"))
        << qPrintable(link("LabelAdd2OnlineBasket"));
    EXPECT_TRUE(p.rebuildSparePartsLink().contains(u"CUST-77"));
    EXPECT_TRUE(p.rebuildBasketLink().contains(u"m_1=CUST-77&"));
    EXPECT_TRUE(p.rebuildAlternativesCompareLink().contains(u"CUST-77"));
    ASSERT_TRUE(p.OpenDealerLink());
    EXPECT_EQ(link("Label_Dealer"), u"https://dealer.example/find?p=CUST-77");
    p.BtnFioriClick();
    EXPECT_TRUE(link("LnkLabelCompareMulti").endsWith(u"Material:CUST-77"))
        << qPrintable(link("LnkLabelCompareMulti"));
    // The CAD page and the photo stay with the catalogue's part number.
    EXPECT_TRUE(link("LnkLabelCAD").contains(partNo)) << qPrintable(link("LnkLabelCAD"));
    EXPECT_TRUE(link("LabelPhoto").contains(partNo));
}

} // namespace
