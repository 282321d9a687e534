/*
 * Tests delivery-date lookups at three levels. First the DeliveryDate helpers that format a Unix
 * time, read catalogue and order-system answers, split a customer-box entry and build the
 * order-system body. Then DeliveryDateService, which chooses between the order system and the
 * catalogue and sends through a WebClient. Last, the main window's delivery-date button and
 * customer box, driven with real input against the fixture's standIn. HeldWeb keeps callbacks
 * unanswered so a test sees which requests went out and which results came back at once, and the
 * window tests wait for deliveryDateShown before reading the button.
 */
#include "productinfo/DeliveryDate.h"

#include "DetailMainWindow.h"
#include "catalogue/CatalogueService.h"
#include "foundation/WebClient.h"
#include "productinfo/ui/panel/DeliveryDateController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>

namespace {

// A fixed locale keeps the date and currency texts the same on every machine.
const QLocale uk(QLocale::English, QLocale::UnitedKingdom);

DeliveryDateOptions ukOptions()
{
    DeliveryDateOptions o;
    o.locale = uk;
    return o;
}

TEST(DeliveryDate, DateIsTheDayAfterTheUnixTime)
{
    EXPECT_EQ(DeliveryDate::dateText(1626912000, uk), QStringLiteral("23/07/2021"));
    // 1626998399 is 86399 seconds after 1626912000, the last second of the same UTC day, so both
    // give the same text.
    EXPECT_EQ(DeliveryDate::dateText(1626998399, uk), QStringLiteral("23/07/2021"));
}

struct CatalogueCase {
    const char *name;
    WebResponse response;
    QString expected;
};
class CatalogueAnswers : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueAnswers, Read)
{
    EXPECT_EQ(DeliveryDate::catalogueResult(GetParam().response, ukOptions()), GetParam().expected);
}

// Each WebResponse holds a status, body, error text and reason phrase. deliv_DATE is read the same
// in milliseconds or seconds, as the first two cases give one date. A missing or non-numeric value
// or a server error gives On request, and no answer at all gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Answers, CatalogueAnswers,
    ::testing::Values(
        // HTTP/2 sends no reason phrase: the status code decides.
        CatalogueCase{"Http2WithoutStatusText",
                      {200, "{\"deliv_DATE\":\"1626912000000\"}", {}, ""},
                      "23/07/2021"},
        CatalogueCase{"Http1", {200, "{\"deliv_DATE\":\"1626912000\"}", {}, "OK"}, "23/07/2021"},
        CatalogueCase{"NoMarker", {200, "{\"result\":\"none\"}", {}, ""}, "On request"},
        CatalogueCase{"NotANumber", {200, "{\"deliv_DATE\":\"soon\"}", {}, ""}, "On request"},
        CatalogueCase{
            "ServerError", {500, "{\"deliv_DATE\":\"1626912000\"}", {}, "Error"}, "On request"},
        CatalogueCase{"NoAnswer", {0, {}, "Connection refused", {}}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeliveryDate, CustomerAndCountryFromTheBox)
{
    using C = DeliveryDate::Customer;
    const auto eq = [](const C &a, const C &b) {
        return a.customer == b.customer && a.country == b.country;
    };
    // The country is the two-letter token just before the number. A three-letter token is not
    // taken, and with no such token the second argument is the country.
    EXPECT_TRUE(eq(DeliveryDate::customerOf("Muster GmbH DE 123456", "AT"), C{"123456", "DE"}));
    EXPECT_TRUE(eq(DeliveryDate::customerOf("Muster DEU 123456", "AT"), C{"123456", "AT"}));
    EXPECT_TRUE(eq(DeliveryDate::customerOf("123456", "AT"), C{"123456", "AT"}));
}

TEST(DeliveryDate, OrderSystemBodyKeepsTheLayoutAndEscapesEveryString)
{
    // The body keeps a fixed member order and spacing, writes the quantity unquoted as a number
    // and sends shop_MAPUSER empty.
    EXPECT_EQ(DeliveryDate::orderSystemBody("QL5", "", {"123456", "DE"}, "2", "1000001"),
              QByteArray("{\"Y_02VSI_EM_DELIVERYDATE_DATA\": {\"importparam\": {\"idcode2\": \"\","
                         "\"idcode1\": \"QL5\",\"country\": \"DE\",\"customer\": \"123456\","
                         "\"req_QTY\":2,\"shop_MAPUSER\": \"\",\"material\": \"1000001\"}}}"));
    // A quote in a value cannot add a member (another customer).
    const QByteArray body = DeliveryDate::orderSystemBody("QL5\",\"customer\": \"999", "a\\b",
                                                          {"123456", "DE"}, "1", "1000001");
    // Parsing back shows the escaping held: still seven members, the customer unchanged, and the
    // quote and backslash kept inside their own values.
    const QJsonObject in = QJsonDocument::fromJson(body)
                               .object()["Y_02VSI_EM_DELIVERYDATE_DATA"]
                               .toObject()["importparam"]
                               .toObject();
    EXPECT_EQ(in.size(), 7);
    EXPECT_EQ(in["customer"].toString(), "123456");
    EXPECT_EQ(in["idcode1"].toString(), "QL5\",\"customer\": \"999");
    EXPECT_EQ(in["idcode2"].toString(), "a\\b");
}

TEST(DeliveryDate, OrderSystemAnswers)
{
    const auto read = [](const QByteArray &body, int status = 200) {
        return DeliveryDate::orderSystemResult({status, body, {}, {}}, ukOptions());
    };
    // The price is appended after two spaces, in the locale's currency format.
    const QString price = QStringLiteral("  ") + uk.toCurrencyString(12.5, QStringLiteral("EUR"));
    EXPECT_EQ(read("{\"outputparam\":{\"net_PRICE\":12.5,\"currency\":\"EUR\","
                   "\"deliv_DATE\":1626912000000}}"),
              "23/07/2021" + price);
    // A zero price, or a price sent as a string, leaves the date alone.
    EXPECT_EQ(read("{\"outputparam\":{\"net_PRICE\":0,\"currency\":\"EUR\","
                   "\"deliv_DATE\":1626912000000}}"),
              "23/07/2021");
    EXPECT_EQ(read("{\"outputparam\":{\"net_PRICE\":\"12.5\",\"currency\":\"EUR\","
                   "\"deliv_DATE\":1626912000000}}"),
              "23/07/2021");
    // Without a date, the text is On request followed by a tab and the price.
    EXPECT_EQ(read("{\"outputparam\":{\"net_PRICE\":12.5,\"currency\":\"EUR\"}}"),
              "On request\t" + price);
    // A failed status gives an empty text even when a date is present.
    EXPECT_EQ(read("{\"outputparam\":{\"deliv_DATE\":1626912000000}}", 500), "");
    // jsonPathValue returns the raw JSON text at the path, quotes included, and an empty text when
    // a key is missing.
    EXPECT_EQ(DeliveryDate::jsonPathValue("{\"a\":{\"b\":\"x\"}}", {"a", "b"}), "\"x\"");
    EXPECT_EQ(DeliveryDate::jsonPathValue("{\"a\":{\"b\":\"x\"}}", {"a", "c"}), "");
}

// Holds every request until the test answers it.
class HeldWeb : public WebClient {
public:
    // Each request with its callback, in order. Nothing is ever answered, so only results given
    // without a request reach the test.
    QList<QPair<WebRequest, std::function<void(const WebResponse &)>>> pending;
    void sendAsync(const WebRequest &request,
                   std::function<void(const WebResponse &)> done) override
    {
        pending.append({request, std::move(done)});
    }
};

TEST(DeliveryDateService, OrderSystemOnlyForAChosenCustomerAndADigitsQuantity)
{
    HeldWeb web;
    CatalogueService service(web);
    DeliveryDateService dates(service);
    DeliveryDateOptions o = ukOptions();
    o.orderSystem = QUrl(QStringLiteral("http://127.0.0.1:7626/ebiz/json/gen/DE"));
    o.custNoVisible = true;
    o.custNo = QStringLiteral("DE 123456");
    o.editCountry = QStringLiteral("AT");
    QStringList results;
    const auto keep = [&](const QString &r) { results << r; };

    // With a customer box showing a number, a digits-only quantity and the last field false, one
    // POST with a JSON content type goes to the order system.
    dates.GetDeliveryDate({"2", "1000001", {}, {}, false}, o, keep);
    ASSERT_EQ(web.pending.size(), 1);
    EXPECT_EQ(web.pending[0].first.method, "POST");
    EXPECT_EQ(web.pending[0].first.headers,
              (QList<QPair<QByteArray, QByteArray>>{{"Content-Type", "application/json"}}));
    // Not digits: never put bare into the body.
    dates.GetDeliveryDate({"2,\"customer\":\"9", "1000001", {}, {}, false}, o, keep);
    // The quantity fails the digits check, so no request goes out and On request comes back at
    // once.
    EXPECT_EQ(web.pending.size(), 1);
    EXPECT_EQ(results, QStringList{"On request"});
    // The parts-list run's later rows and a box without a customer use the catalogue.
    dates.GetDeliveryDate({"2", "1000001", {}, {}, true}, o, keep);
    o.custNo.clear();
    dates.GetDeliveryDate({"2", "1000001", {}, {}, false}, o, keep);
    // Both catalogue lookups are GETs and stay pending, so results still holds one entry.
    ASSERT_EQ(web.pending.size(), 3);
    EXPECT_EQ(web.pending[1].first.method, "GET");
    EXPECT_EQ(web.pending[2].first.method, "GET");
    // Offline, no request is sent and the callback gets an empty text right away.
    o.online = false;
    dates.GetDeliveryDate({"2", "1000001", {}, {}, false}, o, keep);
    EXPECT_EQ(web.pending.size(), 3);
    EXPECT_EQ(results.back(), "");
}

using MainWindowDeliveryDate = DetailMainWindow;

QAbstractButton *deliveryButton(TMainForm &form)
{
    // Looks the button up by object name on the form.
    return form.findChild<QAbstractButton *>(QStringLiteral("BtnDeliveryDate"));
}

TEST_F(MainWindowDeliveryDate, ButtonShowsTheStandInsDate)
{
    const TListData row = shown();
    // The shown row's part number gets a Unix time in standIn's data, so the catalogue answer
    // carries that time.
    standIn.data().deliveryDates.insert(row.PARTNO_, 1626912000);
    auto *controller = main->deliveryDateController();
    QSignalSpy shownDate(controller, &DeliveryDateController::deliveryDateShown);
    ASSERT_TRUE(RealInput::click(deliveryButton(*main)));
    ASSERT_TRUE(shownDate.wait(kPatienceMs));
    // The caption is the formatted date in the default locale.
    EXPECT_EQ(deliveryButton(*main)->text(), DeliveryDate::dateText(1626912000, QLocale()));
    // The last request names the part number and the query kind.
    const RecordedRequest &r = standIn.requests().back();
    EXPECT_EQ(r.query(QStringLiteral("PartNoList")), row.PARTNO_);
    EXPECT_EQ(r.query(QStringLiteral("xR")), QStringLiteral("Qarto3DatDeliveryDateV1"));
}

TEST_F(MainWindowDeliveryDate, PriceOfTheChosenCustomerFromTheOrderSystem)
{
    const TListData row = shown();
    // Offers are keyed by customer and part number joined by a tab. The second customer's
    // different price and date show which customer the POST named.
    standIn.data().offers.insert(u"123456\t" + row.PARTNO_, {42.5, 1626912000, "EUR"});
    standIn.data().offers.insert(u"654321\t" + row.PARTNO_, {40, 1627084800, "EUR"});
    // With the order-system address written to the INI, the button posts to standIn rather than
    // asking the catalogue.
    main->context().ApplicationINI->WriteString(
        QString::fromLatin1(DeliveryDateController::kOrderSystemAddress), standIn.baseAddress());
    auto *controller = main->deliveryDateController();
    // A staff member on a computer of the Polish subsidiary sees the customer box, filled with
    // the data folder's customer numbers and (the box sizes itself to its entries) wide enough
    // for its longest line.
    const QString longest = QStringLiteral("PL 700001 Zakłady Mechaniczne Północ Sp. z o.o.");
    controller->setupCustomerBox(true, nullptr, {QStringLiteral("DE 123456"), longest},
                                 QStringLiteral("someone"), QStringLiteral("XPL0042"));
    ASSERT_TRUE(controller->CBCustNo()->isVisibleTo(main.get()));
    ASSERT_EQ(controller->CBCustNo()->count(), 2);
    // The box is at least as wide as the longest entry's text advance plus 24 pixels.
    EXPECT_GE(controller->CBCustNo()->width(),
              QFontMetrics(main->font()).horizontalAdvance(longest) + 24);
    // A number the staff member types and confirms is used, never added to the folder's list.
    ASSERT_TRUE(RealInput::click(controller->CBCustNo()->lineEdit()));
    // Select all, type over the edit text, then confirm with Return.
    RealInput::key(Qt::Key_A, Qt::ControlModifier);
    RealInput::type(QStringLiteral("DE 999"));
    RealInput::key(Qt::Key_Return);
    EXPECT_TRUE(deliveryButton(*main)->text().contains(QStringLiteral("DE 999")));
    // The confirmed number shows in the caption, but the list stays at two entries.
    EXPECT_EQ(controller->CBCustNo()->count(), 2);
    // Setting the edit text directly also updates the caption, and the click below uses this
    // customer.
    controller->CBCustNo()->setEditText(QStringLiteral("DE 123456"));
    EXPECT_TRUE(deliveryButton(*main)->text().contains(QStringLiteral("DE 123456")));

    QSignalSpy shownDate(controller, &DeliveryDateController::deliveryDateShown);
    ASSERT_TRUE(RealInput::click(deliveryButton(*main)));
    ASSERT_TRUE(shownDate.wait(kPatienceMs));
    // The caption is the date, two spaces and the chosen customer's price: 42.5 EUR, not the other
    // customer's 40.
    EXPECT_EQ(deliveryButton(*main)->text(),
              DeliveryDate::dateText(1626912000, QLocale()) + QStringLiteral("  ") +
                  QLocale().toCurrencyString(42.5, QStringLiteral("EUR")));
    const RecordedRequest &r = standIn.requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path(), "/ebiz/json/gen/DE");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    // The POST body names the chosen customer.
    EXPECT_TRUE(r.body.contains("\"customer\": \"123456\""));
}

// An answer shows bold in blue at its own width; another customer chosen in the box asks anew,
// and the button looks again as it did for that customer before any answer.
TEST_F(MainWindowDeliveryDate, AnotherCustomerAfterAnAnswerShowsThePlainCaption)
{
    const TListData row = shown();
    standIn.data().offers.insert(u"123456\t" + row.PARTNO_, {42.5, 1626912000, "EUR"});
    main->context().ApplicationINI->WriteString(
        QString::fromLatin1(DeliveryDateController::kOrderSystemAddress), standIn.baseAddress());
    auto *controller = main->deliveryDateController();
    controller->setupCustomerBox(true, nullptr,
                                 {QStringLiteral("DE 123456"), QStringLiteral("DE 654321")},
                                 QStringLiteral("someone"), QStringLiteral("XPL0042"));
    QComboBox *box = controller->CBCustNo();
    QAbstractButton *button = deliveryButton(*main);
    // The user opens the box at its arrow and clicks a customer in the list.
    const auto choose = [&](int index) {
        // Clicks 6 pixels inside the right edge, where the arrow is, and waits for the popup to
        // open and then close around the item click.
        ASSERT_TRUE(RealInput::click(box, QPoint(box->width() - 6, box->height() / 2)));
        ASSERT_TRUE(waitUntil([&] { return box->view()->isVisible(); }));
        ASSERT_TRUE(RealInput::clickItem(box->view(), box->model()->index(index, 0)));
        ASSERT_TRUE(waitUntil([&] { return !box->view()->isVisible(); }));
        ASSERT_EQ(box->currentIndex(), index);
    };
    // True if any pixel has the answer's blue; the whole image is scanned, as the blue may be
    // anywhere in the caption.
    const auto blue = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(0x00, 0x91, 0xDC))
                    return true;
        return false;
    };
    const auto look = [&] {
        // Converting to RGB32 gives every grab one format, so two grabs compare pixel for pixel.
        return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    // Customer 1 first, to record the button's width and look before any answer.
    choose(1);
    ASSERT_TRUE(button->text().contains(u"DE 654321"));
    QApplication::processEvents(); // the row is laid out for the new caption
    const int plainWidth = button->width();
    const QImage plain = look();
    EXPECT_FALSE(blue(plain));

    choose(0);
    QSignalSpy shownDate(controller, &DeliveryDateController::deliveryDateShown);
    ASSERT_TRUE(RealInput::click(button));
    ASSERT_TRUE(shownDate.wait(kPatienceMs));
    // Customer 0 has an offer; the blue may appear only after a later repaint, hence waitUntil.
    ASSERT_TRUE(waitUntil([&] { return blue(look()); })) << "the answer's look";

    // Choosing customer 1 again must bring back the caption, width and image recorded before the
    // answer.
    choose(1);
    EXPECT_TRUE(button->text().contains(u"DE 654321")) << qPrintable(button->text());
    EXPECT_TRUE(waitUntil([&] { return button->width() == plainWidth; }))
        << button->width() << " wide, not " << plainWidth;
    EXPECT_FALSE(blue(look()));
    EXPECT_EQ(look(), plain); // plain weight and the caption's grey, as before the answer
}

TEST_F(MainWindowDeliveryDate, CountryFieldOnlyForTheListedStaffNames)
{
    // Staff names are separated by semicolons; the cases show that matching ignores case and also
    // needs the staff flag.
    main->context().ApplicationINI->WriteString(
        QString::fromLatin1(DeliveryDateController::kCountryFieldUsers),
        QStringLiteral("jdoe;MMUSTER"));
    auto *controller = main->deliveryDateController();
    const struct {
        const char *user;
        bool staff, shown;
    } cases[] = {{"JDoe", true, true},
                 {"mmuster", true, true},
                 {"someone", true, false},
                 {"jdoe", false, false}};
    for (const auto &c : cases) {
        // Hidden first, so the visibility checked comes from this call alone and not from the
        // previous case.
        controller->EditCountry()->hide();
        controller->setupCustomerBox(c.staff, nullptr, {}, QString::fromLatin1(c.user),
                                     QStringLiteral("XDE0042"));
        EXPECT_EQ(controller->EditCountry()->isVisibleTo(main.get()), c.shown) << c.user;
    }
    // The short names of the price users are let go once the start is done.
    EXPECT_TRUE(main->context().catalogue->PRICEUSERS.isEmpty());
}

TEST_F(MainWindowDeliveryDate, CustomerBoxFitsItsLongestEntryAndTheScrollBar)
{
    auto *controller = main->deliveryDateController();
    const QString longest = QStringLiteral("PL 700001 Zakłady Mechaniczne Północ Sp. z o.o.");
    QStringList customers{longest};
    // Thirteen entries exceed the combo box's default of ten visible items, so the list needs a
    // scroll bar.
    for (int i = 0; i < 12; ++i)
        customers << QStringLiteral("DE %1").arg(100000 + i);
    controller->setupCustomerBox(true, nullptr, customers, QStringLiteral("someone"),
                                 QStringLiteral("XPL0042"));
    QComboBox *box = controller->CBCustNo();
    ASSERT_TRUE(box->isVisibleTo(main.get()));
    // The wanted width is the longest entry's advance, the 24-pixel margin and the style's scroll
    // bar extent; both the box and its popup view must reach it.
    const int wanted = QFontMetrics(main->font()).horizontalAdvance(longest) + 24 +
                       box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    EXPECT_GE(box->width(), wanted);
    EXPECT_GE(box->view()->minimumWidth(), wanted);
}

TEST_F(MainWindowDeliveryDate, HeldAnswerNeverLandsOnTheNextProduct)
{
    // standIn holds answers for the catalogue path, so the first click stays waiting.
    standIn.hold("/cat/xqarto/");
    auto *controller = main->deliveryDateController();
    ASSERT_TRUE(RealInput::click(deliveryButton(*main)));
    ASSERT_TRUE(waitUntil([&] { return standIn.requests().size() == 1; }));
    EXPECT_TRUE(controller->isWaiting());
    // The window goes on working: a second click is ignored, typing goes on.
    ASSERT_TRUE(RealInput::click(deliveryButton(*main)));
    auto *quantity = main->findChild<QLineEdit *>(QStringLiteral("EditNo"));
    // Typing into the quantity field while the answer is held shows the event loop keeps running.
    ASSERT_TRUE(RealInput::typeInto(quantity, QStringLiteral("7")));
    EXPECT_EQ(quantity->text(), QStringLiteral("7"));
    // Gives a second click time to send a request, which must not happen.
    QTest::qWait(100);
    EXPECT_EQ(standIn.requests().size(), 1);
    const QString before = deliveryButton(*main)->text();
    main->catalogueView->ShowProductInformation(false); // another product (or the same anew)
    // Showing a product ends the wait, and the caption stays as it was before.
    EXPECT_FALSE(controller->isWaiting());
    EXPECT_EQ(deliveryButton(*main)->text(), before);
}

} // namespace
