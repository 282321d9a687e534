#include "catalogue/ui/search/SearchInputController.h"

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/CatalogueFixture.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/WebStandIn.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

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
    EXPECT_TRUE(waitUntil([&] { return edit->text() == partNo; }));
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
    EXPECT_TRUE(waitUntil([&] { return edit->text() == partNo; }));
    EXPECT_EQ(standIn.requests().last().query(QStringLiteral("orderId")), u"C4711");
    EXPECT_EQ(typedSearches.size(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(typedSearches.size(), 2);
    EXPECT_EQ(shownPartNo(), partNo);
    EXPECT_FALSE(form.context().IsOrderIDInput);

    store.DeleteValue(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}

// The composed window against a service that takes every request and answers none until the test
// lets it: whatever the user types, copies or presses meanwhile is taken and shown at once.
class SilentServiceWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(standIn.start());
        for (const char *service : {"/spc/", "/cat/", "/cfp/"})
            standIn.hold(service);
        // The test turns the event loop itself and never runs one of its own: a request that
        // arrives inside a nested loop came from a handler that waits for its answer. That is
        // the fault; the held requests are then let go so that the test ends.
        standIn.setObserver([this](const RecordedRequest &r) {
            if (QThread::currentThread()->loopLevel() == 0)
                return;
            ADD_FAILURE() << "the window waited for " << r.target.constData();
            QTimer::singleShot(0, &form, [this] { standIn.answerHeld(); });
        });
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
        ASSERT_TRUE(form.startupError().isEmpty()) << qPrintable(form.startupError());
        activateMainWindow(form);
        SettingsStore &store = *form.context().ApplicationINI;
        store.WriteString(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress),
                          standIn.baseAddress());
        form.searchInput()->refreshSettings();
        // The ID-code look-up runs also where the test machine has no network of its own.
        form.context().IsInternetAvailable = true;
        edit = form.findChild<QLineEdit *>(QStringLiteral("EditID1"));
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override
    {
        form.context().ApplicationINI->DeleteValue(
            QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
    }

    QString shownPartNo() const
    {
        const int row = form.catalogueView->currentRow();
        return row < 0 ? QString() : form.catalogueView->productList()->row(row).PARTNO_.toString();
    }
    // Once every held request is answered, a request of our own comes back after them.
    void letTheServiceAnswer()
    {
        standIn.answerHeld();
        WebClient probe;
        bool back = false;
        probe.sendAsync({"GET",
                         QUrl(standIn.baseAddress() +
                              QStringLiteral("cat/de_de/xqarto.asp?xR=Qarto3DatOrderId")),
                         {},
                         {}},
                        [&back](const WebResponse &) { back = true; });
        ASSERT_TRUE(waitUntil([&] { return back; }));
        QCoreApplication::processEvents();
    }
    QStringList idCodesAsked() const
    {
        QStringList out;
        for (const RecordedRequest &r : standIn.requests())
            if (r.method == "POST")
                out << QString::fromUtf8(r.body)
                           .section(QStringLiteral("<Part1>"), 1)
                           .section(QStringLiteral("</Part1>"), 0, 0);
        return out;
    }

    std::shared_ptr<const Catalogue> release = CatalogueFixture::release();
    WebStandIn standIn{WebStandIn::Data::fromRelease(release)};
    TMainForm form;
    QLineEdit *edit = nullptr;
};

TEST_F(SilentServiceWindow, TypingGoesOnWhileAnIdCodeIsAsked)
{
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("km2")));
    EXPECT_TRUE(waitUntil([&] { return idCodesAsked().contains(QStringLiteral("KM2")); }));
    // Nothing of an earlier input stays selected while the service is asked.
    EXPECT_EQ(shownPartNo(), QString());
    for (int i = 0; i < 3; ++i)
        RealInput::key(Qt::Key_Backspace);
    RealInput::type(QStringLiteral("8207280"));
    EXPECT_EQ(edit->text(), u"8207280");
    EXPECT_EQ(shownPartNo(), u"8207280");
    letTheServiceAnswer();
    EXPECT_EQ(shownPartNo(), u"8207280");
}

// The answer for an ID code comes after the user has typed another part number: it is dropped.
// Once the user waits for it, the same code's answer shows its product.
TEST_F(SilentServiceWindow, AnAnswerForAnOlderInputIsDropped)
{
    const QString older = QStringLiteral("8207280"), newer = QStringLiteral("5230147");
    const QString idCode = WebStandIn::releaseIdCode(release->PARTNO_.IndexOf(older));
    ASSERT_TRUE(RealInput::typeInto(edit, idCode));
    ASSERT_TRUE(waitUntil([&] { return idCodesAsked().contains(idCode); }));
    RealInput::key(Qt::Key_Escape); // selects the field's text, which the next key replaces
    RealInput::type(newer);
    EXPECT_EQ(shownPartNo(), newer);
    letTheServiceAnswer();
    EXPECT_EQ(edit->text(), newer);
    EXPECT_EQ(shownPartNo(), newer);

    // The same code again, answered while it is still the input: its product shows.
    RealInput::key(Qt::Key_Escape);
    RealInput::type(idCode);
    EXPECT_TRUE(waitUntil([&] { return shownPartNo() == older; }));
}

// A copied ID code: the window goes on while the service is asked, and shows the product when the
// answer comes.
TEST_F(SilentServiceWindow, ACopiedIdCodeShowsItsProductWhenTheServiceAnswers)
{
    const QString partNo = QStringLiteral("8207280");
    const QString idCode = WebStandIn::releaseIdCode(release->PARTNO_.IndexOf(partNo));
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("5230147")));
    RealInput::copyInAnotherProgram(idCode);
    ASSERT_TRUE(waitUntil([&] { return idCodesAsked().contains(idCode); }));
    EXPECT_EQ(shownPartNo(), u"5230147");
    standIn.answerHeld();
    EXPECT_TRUE(waitUntil([&] { return shownPartNo() == partNo; }));
}

// Return on an order id the service never answers: the window still takes keys and clicks.
TEST_F(SilentServiceWindow, ReturnOnAnUnansweredOrderIdLeavesTheWindowWorking)
{
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("c9999999")));
    RealInput::key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        return !standIn.requests().isEmpty() &&
               standIn.requests().last().query(QStringLiteral("orderId")) == u"C9999999";
    }));
    // While it is asked, no product of an earlier input is there to copy or add.
    EXPECT_EQ(shownPartNo(), QString());
    RealInput::key(Qt::Key_Escape);
    EXPECT_EQ(edit->selectedText(), u"C9999999");
    RealInput::type(QStringLiteral("8207280"));
    EXPECT_EQ(shownPartNo(), u"8207280");
    // A click on another row of the list shows that row.
    auto *list = form.findChild<QTreeView *>(QStringLiteral("ProductList"));
    ASSERT_NE(list, nullptr);
    const QModelIndex below = list->indexBelow(list->currentIndex());
    ASSERT_TRUE(below.isValid());
    ASSERT_TRUE(RealInput::clickItem(list, below));
    EXPECT_NE(shownPartNo(), u"8207280");
    EXPECT_FALSE(shownPartNo().isEmpty());
}

// An order id answered after the user clicked a row: the row stays, without the order id's
// button. Answered while it is still the input: the button stands beside the product shown
// before Return, and the field takes the part number.
TEST_F(SilentServiceWindow, AnOrderIdAnsweredLateLeavesTheClickedRowAlone)
{
    const QString orderId = WebStandIn::releaseOrderId(release->PARTNO_.IndexOf(u"8207280"));
    auto *list = form.findChild<QTreeView *>(QStringLiteral("ProductList"));
    auto *vistrel = form.findChild<QToolButton *>(QStringLiteral("BtnVistrel"));
    ASSERT_TRUE(list && vistrel);
    const auto askedFor = [this](const QString &id) {
        return waitUntil([&] {
            return !standIn.requests().isEmpty() &&
                   standIn.requests().last().query(QStringLiteral("orderId")) == id;
        });
    };
    ASSERT_TRUE(RealInput::typeInto(edit, orderId));
    RealInput::key(Qt::Key_Return);
    ASSERT_TRUE(askedFor(orderId));
    ASSERT_TRUE(RealInput::clickItem(list, list->indexAt(QPoint(20, 10))));
    const QString clicked = shownPartNo();
    ASSERT_FALSE(clicked.isEmpty());
    letTheServiceAnswer();
    EXPECT_EQ(shownPartNo(), clicked);
    EXPECT_FALSE(vistrel->isVisible());

    ASSERT_TRUE(RealInput::typeInto(edit, orderId));
    const QString before = shownPartNo(); // found by the "C" alone
    ASSERT_FALSE(before.isEmpty());
    RealInput::key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return edit->text() == u"8207280"; })) << qPrintable(edit->text());
    EXPECT_TRUE(vistrel->isVisible());
    EXPECT_EQ(vistrel->text(), orderId);
    EXPECT_EQ(shownPartNo(), before);
}
} // namespace
