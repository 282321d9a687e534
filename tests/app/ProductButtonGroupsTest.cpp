// The groups of the product's buttons in the composed main window over the shipped catalogue:
// the reading direction puts them on its side, the captions switch reaches their buttons, and
// a language change that leaves the multi-selection shows them again.
#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/ShellController.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class ProductButtonGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        activateMainWindow(*form);
        ASSERT_TRUE(chooseAllProducts(*form));
        products = ordinaryProducts(3);
        ASSERT_EQ(products.size(), 3u);
        selectProductRows(*form, {products[0]});
        ASSERT_FALSE(form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text().isEmpty());
    }
    void TearDown() override
    {
        // The list window sits inside the main window: it goes first, as at the program's end.
        delete windows().PartListForm;
        form.reset();
        windows() = ProgramWindows{};
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The first catalogue products of the list, in list order.
    std::vector<int> ordinaryProducts(std::size_t count) const
    {
        const ProductList &list = *form->catalogueView->productList();
        std::vector<int> rows;
        for (int r : list.order()) {
            const TListData &d = list.row(r);
            if (rows.size() < count && list.isVisible(r) && d.BTN_.isEmpty() && !d.IsAccCategory)
                rows.push_back(r);
        }
        return rows;
    }

    QWidget *child(const char *name) const
    {
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Where a control stands in the product's button row.
    QRect inRow(const char *name) const
    {
        QWidget *w = child(name);
        QWidget *row = child("ToolBarProduct");
        return {w->mapTo(row, QPoint(0, 0)), w->size()};
    }
    void chooseLanguage(int block)
    {
        form->LanguageCB->setCurrentIndex(block);
        form->language()->LanguageCB_Change();
    }

    QTemporaryDir m_config;
    std::unique_ptr<TMainForm> form;
    std::vector<int> products;
};

TEST_F(ProductButtonGroups, TakeTheSideOfTheReadingDirection)
{
    const struct {
        int block;
        bool rightToLeft;
    } cases[] = {{26, true}, {10, false}, {35, true}, {0, true}, {4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.block);
        chooseLanguage(c.block);
        QWidget *row = child("ToolBarProduct");
        // The quantity's panel leads the row at its side with the parts-list button at its inner
        // edge, the next group follows in the reading direction, and the logo's tool bar stands
        // on the other side of the window's tool bars.
        const auto placed = [&] {
            const QRect quantityPanel = inRow("PanelEditNo");
            const QRect editNo = inRow("EditNo");
            const QRect addToList = inRow("ToolBar01");
            const int logo = child("ToolBarKavro")->mapTo(form.get(), QPoint(0, 0)).x();
            const int finder = child("ToolBarPF")->mapTo(form.get(), QPoint(0, 0)).x();
            return QStringList{
                QString::number(c.rightToLeft ? row->width() - 1 - quantityPanel.right()
                                              : quantityPanel.left()),
                QString::number(quantityPanel.contains(editNo) &&
                                quantityPanel.contains(addToList)),
                QString::number(editNo.left() > addToList.left()),
                // the panel ends where the parts-list button ends
                QString::number(c.rightToLeft ? addToList.left() - quantityPanel.left()
                                              : quantityPanel.right() - addToList.right()),
                QString::number(inRow("ToolBar04").left() < quantityPanel.left()),
                QString::number(logo < finder)};
        };
        const QString side = QString::number(c.rightToLeft);
        const QStringList expected{
            QStringLiteral("0"), QStringLiteral("1"), side, QStringLiteral("0"), side, side};
        EXPECT_TRUE(waitUntil([&] { return placed() == expected; }))
            << qPrintable(placed().join(u' ')) << " expected " << qPrintable(expected.join(u' '));
    }
}

TEST_F(ProductButtonGroups, CaptionsSwitchReachesEveryGroup)
{
    // The buttons carry no pictures of their own; one is given to a button of some groups.
    const char *pictured[] = {"BtnAddToPartsList", "BtnCopyAll", "BtnCAD", "BtnAdd2Basket",
                              "BtnRelDataSheet"};
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    for (const char *name : pictured)
        form->findChild<QToolButton *>(QString::fromLatin1(name))->setIcon(picture);
    auto *documentation = form->findChild<QToolButton *>(QStringLiteral("BtnDocumentation"));
    ShellController *shell = form->shell();

    for (bool on : {true, false, true}) {
        if (shell->ButtonsWithText1->isChecked() != on)
            shell->ButtonsWithText1->trigger();
        const auto style = on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
        for (const char *name : pictured)
            EXPECT_EQ(form->findChild<QToolButton *>(QString::fromLatin1(name))->toolButtonStyle(),
                      style)
                << name << ' ' << on;
        // Without a picture a button keeps its caption, having nothing else to show.
        EXPECT_EQ(documentation->toolButtonStyle(), Qt::ToolButtonTextOnly);
        EXPECT_FALSE(documentation->text().isEmpty());
    }
}

TEST_F(ProductButtonGroups, LeavingTheMultiSelectionShowsTheGroupsAndTabReachesTheQuantity)
{
    // A click on one row and a shift-click two rows further.
    QTreeView *list = form->productListPanel().ProductList();
    const std::pair<int, Qt::KeyboardModifiers> clicks[] = {{0, Qt::NoModifier},
                                                            {2, Qt::ShiftModifier}};
    for (const auto &[line, keys] : clicks) {
        const QModelIndex index = list->model()->index(line, 1);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualRect(index).center());
    }
    QWidget *multi = child("PanelMultiSelect");
    ASSERT_TRUE(multi->isVisible());
    const char *groups[] = {"PanelEditNo", "ToolBar02", "ToolBar03", "ToolBar10", "ToolBar11"};
    for (const char *name : groups)
        child(name)->hide();

    chooseLanguage(form->LanguageCB->currentIndex());
    EXPECT_FALSE(multi->isVisible());
    for (const char *name : groups)
        EXPECT_TRUE(child(name)->isVisibleTo(form.get())) << name;

    // With the product's buttons shown, Tab goes from the first input field to the quantity.
    selectProductRows(*form, {products[0]});
    form->searchBar().EditID1()->setFocus();
    QTest::keyClick(form->searchBar().EditID1(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child("EditNo"));
}

} // namespace
