#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "support/MainWindowStart.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Controls that configurable and stroke products leave as the product before set them.
bool keptByKind(const QString &kind, const QString &control)
{
    const bool keeps = kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R" || kind == u"A";
    return keeps && (control == u"BtnCompareMulti" || control == u"BtnCADCompare");
}

// The main window over the shipped catalogue, with the first product of every row kind.
class PanelRowKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Outdated products listed (for their row kind): read with the options at the start.
        SettingsStore(SettingsStore::defaultPath())
            .WriteBool(QStringLiteral("OutDatedProducts"), true);
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        activateMainWindow(*form);
        ASSERT_TRUE(form->catalogueView->productList());
        const ProductList &list = *form->catalogueView->productList();
        for (int r = 0; r < list.size(); ++r) {
            const TListData &row = list.row(r);
            if (!kinds.contains(row.BTN_))
                kinds.insert(row.BTN_, r);
            if (row.HASACC_ && row.BTN_.isEmpty() &&
                !kinds.contains(QStringLiteral("with accessories")))
                kinds.insert(QStringLiteral("with accessories"), r);
        }
    }

    void show(int row)
    {
        form->catalogueView->Focus_and_Select_Node(row);
        form->catalogueView->ShowProductInformation(false);
    }
    QString text(const char *name) const
    {
        const auto *label = form->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    // What the user sees of the panel's buttons.
    QStringList buttons() const
    {
        QStringList seen;
        const QWidget *bar = form->findChild<QWidget *>(QStringLiteral("ToolBarProduct"));
        for (const QAbstractButton *b : bar->findChildren<QAbstractButton *>())
            seen << b->objectName() + u' ' + b->text() + u' ' + QString::number(b->isEnabled()) +
                        QString::number(b->isVisibleTo(bar));
        return seen;
    }

    std::unique_ptr<TMainForm> form;
    QMap<QString, int> kinds; // row kind -> first product row of that kind
};

TEST_F(PanelRowKinds, EveryKindFillsThePanelWhateverWasShownBefore)
{
    for (const char *kind : {"", "X", "F", "O", "Grelvo", "Mirdo", "with accessories"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << "release lacks kind " << kind;

    const QWidget *bar = form->findChild<QWidget *>(QStringLiteral("ToolBarProduct"));
    const QList<QAbstractButton *> all = bar->findChildren<QAbstractButton *>();
    for (auto k = kinds.cbegin(); k != kinds.cend(); ++k) {
        SCOPED_TRACE(qPrintable(u"kind '" + k.key() + u'\''));
        show(-1);
        show(k.value());
        const ProductPanelState &s = form->productInfo->state();
        EXPECT_TRUE(s.hasProduct);
        EXPECT_FALSE(text("LabelPartNo").isEmpty());
        EXPECT_FALSE(text("LabelDESCRIPTION").isEmpty());
        EXPECT_FALSE(text("LabelTypeCode").isEmpty());
        for (const QAbstractButton *b : all) {
            // A button is set itself or through the group that holds it; the parts-list button
            // beside the quantity is the parts lists' own.
            const QString name = b->objectName();
            const QString group = b->parentWidget()->objectName();
            const auto set = [&s](const QString &n) {
                return s.enabled.contains(n) || s.visible.contains(n);
            };
            if (!keptByKind(k.key(), name) && name != u"BtnAddToPartsList") {
                EXPECT_TRUE(set(name) || set(group)) << qPrintable(name) << " left as it was";
            }
            if (b->isVisibleTo(bar)) {
                EXPECT_FALSE(b->text().isEmpty()) << qPrintable(b->objectName());
            }
        }

        // The same product after any other kind looks exactly as after the empty panel, apart
        // from the comparisons that configurable and stroke products keep.
        const QStringList fresh = buttons();
        for (auto before = kinds.cbegin(); before != kinds.cend(); ++before) {
            show(before.value());
            show(k.value());
            QStringList now = buttons();
            QStringList expected = fresh;
            for (QStringList *l : {&now, &expected})
                l->erase(std::remove_if(l->begin(), l->end(),
                                        [&](const QString &b) {
                                            return keptByKind(k.key(), b.section(u' ', 0, 0));
                                        }),
                         l->end());
            EXPECT_EQ(now, expected) << "after kind '" << qPrintable(before.key()) << "'";
        }
    }
}

// Every control a shown state writes was handed over to the panel, and it is the control the window
// holds under that name: the empty panel, every row kind (the configurable and stroke products
// among them) and a customer's own key of a configurable product.
TEST_F(PanelRowKinds, EveryControlTheStateWritesIsHandedOver)
{
    const auto everyWrittenControlIsThere = [this](const QString &what) {
        SCOPED_TRACE(qPrintable(what));
        const ProductPanelState &s = form->productInfo->state();
        // Written whatever the state holds.
        QStringList names{QStringLiteral("EditID1"), QStringLiteral("EditID2"),
                          QStringLiteral("Edit_X"), QStringLiteral("CustNoCB"),
                          QStringLiteral("BtnVistrel")};
        names << s.texts.keys() << s.hints.keys() << s.links.keys() << s.colours.keys()
              << s.fontColours.keys() << s.enabled.keys() << s.visible.keys();
        const PanelStateTargets &targets = form->productInfo->stateTargets();
        for (const QString &name : names) {
            const QObject *target = targets.find<QObject>(name);
            EXPECT_NE(target, nullptr) << qPrintable(name) << " was not handed over";
            // Another control of that name in the main window would have been written before.
            if (const auto *w = qobject_cast<const QWidget *>(target)) {
                if (const auto *own = form->findChild<QWidget *>(name))
                    EXPECT_EQ(w, own) << qPrintable(name);
            } else if (const auto *a = qobject_cast<const QAction *>(target)) {
                if (const auto *own = form->findChild<QAction *>(name))
                    EXPECT_EQ(a, own) << qPrintable(name);
            }
        }
    };
    // Every row can be focused (the start shows only the last product's category).
    ASSERT_TRUE(chooseAllProducts(*form));
    show(-1);
    everyWrittenControlIsThere(QStringLiteral("the empty panel"));
    for (auto k = kinds.cbegin(); k != kinds.cend(); ++k) {
        show(k.value());
        everyWrittenControlIsThere(u"kind '" + k.key() + u'\'');
    }

    ASSERT_TRUE(kinds.contains(QStringLiteral("F")));
    const int configurable = kinds.value(QStringLiteral("F"));
    PanelOptions &options = form->productInfo->options;
    options.custKeyPanelVisible = options.showFastType = true;
    options.custKeys = {{form->catalogueView->productList()->row(configurable).PARTNO_,
                         QStringLiteral("1;WERKS=9"), QStringLiteral("CUST-1"), QString()}};
    form->catalogueView->Focus_and_Select_Node(configurable);
    form->findChild<QLineEdit *>(QStringLiteral("EditID1"))->setText(QStringLiteral("CUST-1"));
    form->catalogueView->ShowProductInformation(false);
    ASSERT_EQ(form->productInfo->shownText("LabelPartNo"), u"1;WERKS=9");
    everyWrittenControlIsThere(QStringLiteral("a customer's key"));
}

} // namespace
