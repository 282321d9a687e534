#include "catalogue/ui/search/SearchInputController.h"

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/MainWindowStart.h"
#include "support/WebStandIn.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// The main window with the real catalogue, pointed at the stand-in through the base-address
// setting: typed input in EditID1 runs the search as the user would drive it.
TEST(SearchInputControllerTest, TypedInputInTheMainWindowResolvesOnline)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    // The product picked belongs to the US range, whatever the machine's locale.
    SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
    TMainForm form;
    ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
    activateMainWindow(form);
    SettingsStore &store = *form.context().ApplicationINI;
    store.WriteString(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress),
                      standIn.baseAddress());
    SearchInputController *controller = form.searchInput();
    ASSERT_NE(controller, nullptr);
    controller->refreshSettings();

    // The back end names a product of the real catalogue for the key and the order id.
    const QString partNo = QStringLiteral("5230147");
    standIn.data().productKeys.insert(QStringLiteral("7K3M9PQX2TD"), {partNo, partNo, QString()});
    standIn.data().orderIds.insert(QStringLiteral("C4711"), {partNo, true});
    QSignalSpy typedSearches(form.catalogueView, &CatalogueView::wholeListSearched);
    const auto shownPartNo = [&form] {
        const int row = form.catalogueView->currentRow();
        return row < 0 ? QString() : form.catalogueView->productList()->row(row).PARTNO_.toString();
    };
    QLineEdit *edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_NE(edit, nullptr);

    // A product key typed in lower case: one request, once the key is complete.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("7k3m9pqx2td"));
    EXPECT_EQ(edit->text(), partNo);
    ASSERT_EQ(standIn.requests().size(), 1);
    EXPECT_EQ(standIn.requests()[0].path(),
              "/spc/de_de/spare-parts-catalogue-backend/v1/partsLegacyXml");
    EXPECT_EQ(standIn.requests()[0].header("User-Agent"), form.context().UserAgentString.toUtf8());
    EXPECT_EQ(shownPartNo(), partNo);

    // An order id waits for Return, then the next Return searches its part number.
    edit->clear();
    form.catalogueView->clearSelection();
    typedSearches.clear();
    QTest::keyClicks(edit, QStringLiteral("c4711"));
    EXPECT_TRUE(form.context().IsOrderIDInput);
    EXPECT_EQ(typedSearches.size(), 1); // "C" alone, before the order id took shape
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), partNo);
    EXPECT_EQ(standIn.requests().last().query(QStringLiteral("orderId")), u"C4711");
    EXPECT_EQ(typedSearches.size(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(typedSearches.size(), 2);
    EXPECT_EQ(shownPartNo(), partNo);
    EXPECT_FALSE(form.context().IsOrderIDInput);

    store.DeleteValue(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}
} // namespace
