#include "catalogue/SearchInput.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/InputState.h"
#include "foundation/XmlAnswer.h"
#include "support/CatalogueFixture.h"
#include "support/Patience.h"
#include "support/SearchTestFields.h"
#include "support/WebStandIn.h"

#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// ---- Pure checks -------------------------------------------------------------------------------

struct KeyCase {
    const char *text;
    int expected;
};
class CheckProductKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CheckProductKeyTest, Classifies)
{
    EXPECT_EQ(SearchInput::CheckProductKey(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CheckProductKeyTest,
    ::testing::Values(KeyCase{"7K3M9PQX2TD", 0}, KeyCase{" 7k3m9pqx2td\t", 0},
                      KeyCase{"00000000000", 0}, KeyCase{"01000000002", 0}, // weight 2
                      KeyCase{"B000000000B", 0}, KeyCase{"ZZZZZZZZZZ0", 0}, // weights sum mod 31
                      KeyCase{"7K3M9PQX2T", -1}, KeyCase{"7K3M9PQX2TDD", -1}, KeyCase{"", -1},
                      KeyCase{"AK3M9PQX2TD", -2}, KeyCase{"7K3M9PQE2TD", -2}, // vowels never occur
                      KeyCase{"7K3M9PQX2TB", -3},
                      KeyCase{"7K3M9PQX2TA", -3})); // the last character is only compared

struct OrderCase {
    const char *text;
    bool expected;
};
class OrderIdPreCheckTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderIdPreCheckTest, Classifies)
{
    EXPECT_EQ(SearchInput::OrderID_PreCheck(QString::fromUtf8(GetParam().text)),
              GetParam().expected)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    OrderIds, OrderIdPreCheckTest,
    ::testing::Values(OrderCase{"C12345-3", true}, OrderCase{"c12345", true},
                      OrderCase{"C12345-4", true}, OrderCase{"C1-2", true},
                      OrderCase{"C2147483647", true}, OrderCase{"C2147483648", false},
                      OrderCase{"C12345-5", false}, OrderCase{"C12X45", false},
                      OrderCase{"C", false}, OrderCase{"C-1", false}, OrderCase{"X12345", false},
                      // Only digits: a sign, a blank or a hex prefix is not an order id.
                      OrderCase{"C-5", false}, OrderCase{"C+5", false}, OrderCase{"C 5", false},
                      OrderCase{"C$1F", false}, OrderCase{"C5&x=1", false}));

struct SplitCase {
    const char *text;
    const char *part1;
    const char *part2;
};
class SplitIdCodeTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitIdCodeTest, Splits)
{
    const auto parts = SearchInput::SplitIdCode(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(parts.part1, QString::fromUtf8(GetParam().part1)) << GetParam().text;
    EXPECT_EQ(parts.part2, QString::fromUtf8(GetParam().part2)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    IdCodes, SplitIdCodeTest,
    ::testing::Values(SplitCase{"QL5-M", "QL5-M", ""}, SplitCase{"  QL5-M \r\n", "QL5-M", ""},
                      SplitCase{"QL5-M\tA7B\tX", "QL5-M", "A7B"},
                      SplitCase{"QL5-M\r\nA7B", "QL5-M", "A7B"},
                      SplitCase{"QL5-M\nA7B", "QL5-M", "A7B"}, // the desktop's line break
                      SplitCase{"QL5-M\r\n\r\nA7B", "QL5-M", ""},
                      SplitCase{"QL5-M | A7B", "QL5-M", "A7B"},
                      SplitCase{"QL5-M;A7B", "QL5-M", "A7B"},
                      SplitCase{"QL5-M|A7B;C", "QL5-M", "A7B;C"}, // the first separator found wins
                      SplitCase{"QL5-M\tA|B", "QL5-M", "A|B"}));

// ---- The input handler against the stand-in -----------------------------------------------------

// The list, the panel and the order-id button are recorded: the fixture plays all three.
class SearchFlowTest : public ::testing::Test,
                       public ProductListSearch,
                       public ProductDisplay,
                       public SearchResultView {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(standIn.start());
        client.setUserAgent("Orvanta Pro/2021.07 (Test)");
        service.setConfig({standIn.baseAddress(), QStringLiteral("DiruvQAZX"),
                           QStringLiteral("ZAVIVOD"), QStringLiteral("DiruvENGB"),
                           QStringLiteral("en-gb_gb"), QStringLiteral("engb")});
        ctx.IsInternetAvailable = true;
    }

    int findAndFocus(const QString &text, bool, bool) override
    {
        searched.append(text);
        const qsizetype row = catalogue.indexOf(text.toUpper());
        if (row >= 0)
            focused = int(row);
        return int(row);
    }
    int findCustomerKey(const QString &text) override
    {
        customerKeysAsked.append(text);
        return customerKeyRow;
    }
    bool isIdCodePrefix(QStringView p) const override { return p == u"QL"; }
    void ShowProductInformation(bool) override { shown.append(focused); }
    void showEmptyDetailPanel(const ProductKeyInput &key) override
    {
        ++emptyPanels;
        keyShown = key;
        keyBesideProduct = false;
    }
    void showProductKeyLinks(const ProductKeyInput &key) override
    {
        keyShown = key;
        keyBesideProduct = true;
    }
    void showOrderIdButton(const QString &id) override { orderIdButton = id; }
    std::optional<QString> applyStroke(const QString &) override { return std::nullopt; }
    void setBusy(bool busy) override { busyCalls.append(busy); }
    std::unique_ptr<EarlierProduct> showNoProduct() override
    {
        ++noProducts;
        return nullptr;
    }

    // The input handler, waited for until it ends; whether it found a product.
    bool inputChange(bool reset = true)
    {
        std::optional<SearchInput::InputOutcome> out;
        input.InputChange(reset, [&](const SearchInput::InputOutcome &o) { out = o; });
        EXPECT_TRUE(waitUntil([&] { return out.has_value(); }));
        return out && out->found;
    }
    bool idCode(const QString &text)
    {
        std::optional<bool> out;
        input.FindAndFocusIDCodeInProductList(text, [&](bool found) { out = found; });
        EXPECT_TRUE(waitUntil([&] { return out.has_value(); }));
        return out.value_or(false);
    }
    QString orderPartNo(const QString &orderId)
    {
        std::optional<QString> out;
        input.GetPartNoFromOrderID(orderId, [&](const QString &p) { out = p; });
        EXPECT_TRUE(waitUntil([&] { return out.has_value(); }));
        return out.value_or(QStringLiteral("none"));
    }
    // A key release, and whatever look-up it started, to its end.
    void keyUp(int key, bool autoRepeat = false)
    {
        input.EditID1KeyUp(key, autoRepeat);
        EXPECT_TRUE(waitUntil([&] { return !input.lookupPending(); }));
    }

    QStringList requestTargets() const
    {
        QStringList out;
        for (const RecordedRequest &r : standIn.requests())
            out.append(QString::fromUtf8(r.method + ' ' + r.target));
        return out;
    }
    QStringList postedPart1s() const
    {
        QStringList out;
        for (const RecordedRequest &r : standIn.requests())
            if (r.method == "POST") {
                const XmlAnswer body(QString::fromUtf8(r.body));
                out.append(body.value(QStringLiteral("//Part1")) + u'|' +
                           body.value(QStringLiteral("//Part2")));
            }
        return out;
    }

    WebStandIn standIn;
    WebClient client;
    CatalogueService service{client};
    InputState ctx;
    SearchTestFields fields;
    SearchInput input{ctx, fields, service, *this, *this, *this};

    QStringList catalogue{QStringLiteral("1000001"), QStringLiteral("1000002"),
                          QStringLiteral("2000002"), QStringLiteral("2000003"),
                          QStringLiteral("QLVX-32")};
    int focused = -1;
    QStringList searched;
    QList<int> shown;
    int emptyPanels = 0;
    QString orderIdButton = QStringLiteral("untouched");
    ProductKeyInput keyShown;
    bool keyBesideProduct = false;
    QStringList customerKeysAsked;
    int customerKeyRow = -1;
    QList<bool> busyCalls;
    int noProducts = 0;
};

TEST_F(SearchFlowTest, ProductKeyResolvesThroughTheSparePartsBackEnd)
{
    fields.id1 = QStringLiteral("7K3M9PQX2TD");
    EXPECT_TRUE(inputChange());

    ASSERT_EQ(standIn.requests().size(), 1);
    const RecordedRequest &r = standIn.requests()[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target,
              "/spc/de_de/spare-parts-catalogue-backend/v1/partsLegacyXml?item1=7K3M9PQX2TD");
    EXPECT_EQ(r.header("User-Agent"), "Orvanta Pro/2021.07 (Test)");
    EXPECT_EQ(fields.id1, u"1000001");
    EXPECT_EQ(focused, 0);
    EXPECT_EQ(shown, QList<int>{0});
    // The key's links lead to the site that resolved it; the cursor waited only for the request.
    EXPECT_TRUE(keyBesideProduct);
    EXPECT_EQ(keyShown.key, u"7K3M9PQX2TD");
    EXPECT_EQ(keyShown.protocol, standIn.baseAddress());
    EXPECT_EQ(busyCalls, (QList<bool>{true, false}));
}

// The back end names an ID code; its first answer is ERROR for "0.5" and the service knows "0,5".
TEST_F(SearchFlowTest, ProductKeyWithIdCodeRetriesWithTheOtherDecimalSeparator)
{
    fields.id1 = QStringLiteral("4BCD5FGH6JY");
    EXPECT_TRUE(inputChange());

    EXPECT_EQ(postedPart1s(),
              (QStringList{QStringLiteral("QL5-M-0.5|A7B"), QStringLiteral("QL5-M-0,5|A7B")}));
    const RecordedRequest &post = standIn.requests().at(1);
    EXPECT_EQ(post.target, "/cfp/KavroMIS/KavroMIS");
    EXPECT_EQ(post.header("Content-Type"), "text/xml");
    EXPECT_EQ(post.header("User-Agent"), "Orvanta Pro/2021.07 (Test)");
    EXPECT_EQ(
        post.body,
        "<Envelope><Request><Value>Materials</Value><Value>Characteristics</Value><Value>Ordercode"
        "</Value></Request><Data><Ordercode><Part1>QL5-M-0.5</Part1><Part2>A7B</Part2></Ordercode>"
        "</Data><Message/></Envelope>");
    // "Optimal>" names 0000002000002; the fields take the service's normalised codes.
    EXPECT_EQ(catalogue.value(focused), u"2000002");
    EXPECT_EQ(fields.id1, u"QL5-M-0,5");
    EXPECT_EQ(fields.id2, u"A7B");
    EXPECT_EQ(fields.x, QString()); // the code names no stroke
}

TEST_F(SearchFlowTest, IdCodeRetriesWithTheSecondFieldAndResolvesAVariant)
{
    fields.id1 = QStringLiteral("QL7.K");
    fields.id2 = QStringLiteral("Z1"); // hidden: only the last retry reads it
    standIn.data().materials.insert(
        QStringLiteral("QL7,K\tZ1"),
        {QString(), QStringLiteral("0002000003"), QStringLiteral("QL7-K"), QStringLiteral("Z1")});
    EXPECT_TRUE(inputChange());

    EXPECT_EQ(postedPart1s(), (QStringList{QStringLiteral("QL7.K|"), QStringLiteral("QL7,K|"),
                                           QStringLiteral("QL7,K|Z1")}));
    EXPECT_EQ(catalogue.value(focused), u"2000003");
    EXPECT_EQ(fields.id1, u"QL7-K");
}

TEST_F(SearchFlowTest, TypedCodesNeverChangeTheRequest)
{
    fields.id1 = QStringLiteral("QL</Part1><Part1>1000001");
    fields.id2Visible = true;
    fields.id2 = QStringLiteral("&amp;");
    EXPECT_FALSE(inputChange());
    const RecordedRequest &post = standIn.requests().at(0);
    EXPECT_TRUE(post.body.contains(
        "<Part1>QL&lt;/Part1&gt;&lt;Part1&gt;1000001</Part1><Part2>&amp;amp;</Part2>"))
        << post.body.constData();
}

TEST_F(SearchFlowTest, UnresolvedProductKeyShowsTheEmptyPanelAndNoLocalSearch)
{
    focused = 4; // a row left from an earlier search
    fields.id1 = QStringLiteral("ZZZZZZZZZZ0");
    EXPECT_FALSE(inputChange());
    EXPECT_EQ(emptyPanels, 2); // while the back end is asked, and for its answer
    EXPECT_FALSE(keyBesideProduct);
    EXPECT_TRUE(searched.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    // The whole key, not the text of an earlier key release.
    EXPECT_EQ(keyShown.key, u"ZZZZZZZZZZ0");
}

TEST_F(SearchFlowTest, SuccessOnlyForAHitOfThisCall)
{
    fields.id1 = QStringLiteral("qlvx-32");
    EXPECT_TRUE(inputChange());
    fields.id1 = QStringLiteral("NOTHING-LIKE-IT");
    EXPECT_FALSE(inputChange());
    EXPECT_EQ(shown, (QList<int>{4, 4})); // the panel still shows the earlier row
}

TEST_F(SearchFlowTest, MatchCodeRetryStripsSeparators)
{
    input.setOptions({/*matchCode*/ true, /*liveIdCodeSearch*/ false, false});
    fields.id1 = QStringLiteral("20/00.0-0 3");
    EXPECT_TRUE(inputChange());
    EXPECT_EQ(searched, (QStringList{QStringLiteral("20/00.0-0 3"), QStringLiteral("2000003")}));
}

TEST_F(SearchFlowTest, CustomerKeysAreTriedBeforeTheService)
{
    input.setOptions({false, true, /*customerKeysVisible*/ true});
    customerKeyRow = 2;
    fields.id1 = QStringLiteral("QL9;B2");
    EXPECT_TRUE(inputChange());
    EXPECT_EQ(customerKeysAsked, QStringList{QStringLiteral("QL9 | B2")});
    EXPECT_EQ(fields.id1, u"QL9");
    EXPECT_EQ(fields.id2, u"B2");
    EXPECT_TRUE(standIn.requests().isEmpty());
}

TEST_F(SearchFlowTest, IdCodeLookUpAsksNothingOfflineOrForAnUnknownPrefix)
{
    fields.id1 = QStringLiteral("XX5-M");
    EXPECT_FALSE(inputChange());
    ctx.IsInternetAvailable = false;
    fields.id1 = QStringLiteral("QL5-M");
    EXPECT_FALSE(inputChange());
    EXPECT_TRUE(standIn.requests().isEmpty());
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST_F(SearchFlowTest, OrderIdWaitsForReturnAndIsResolvedByTheCatalogueService)
{
    fields.id1 = QStringLiteral("C4");
    keyUp(Qt::Key_4);
    EXPECT_TRUE(ctx.IsOrderIDInput);
    fields.id1 = QStringLiteral("C4711");
    keyUp(Qt::Key_1);
    EXPECT_TRUE(standIn.requests().isEmpty());
    EXPECT_TRUE(searched.isEmpty());

    keyUp(Qt::Key_Return);
    ASSERT_EQ(
        requestTargets(),
        QStringList{QStringLiteral("GET /cat/de_de/xqarto.asp?xR=Qarto3DatOrderId&orderId=C4711")});
    EXPECT_EQ(fields.id1, u"1000001");
    EXPECT_EQ(orderIdButton, u"C4711");
    EXPECT_TRUE(ctx.IsOrderIDInput);
    EXPECT_TRUE(shown.isEmpty());

    // The next Return searches the part number; showing it ends the order-id entry.
    keyUp(Qt::Key_Return);
    EXPECT_EQ(shown, QList<int>{0});
    EXPECT_FALSE(ctx.IsOrderIDInput);
    EXPECT_TRUE(orderIdButton.isEmpty());
}

TEST_F(SearchFlowTest, InvalidOrderIdFallsThroughToTheLocalSearch)
{
    fields.id1 = QStringLiteral("C4712"); // the service calls it invalid
    ctx.IsOrderIDInput = true;
    keyUp(Qt::Key_Enter);
    EXPECT_EQ(searched, QStringList{QStringLiteral("C4712")});
    EXPECT_EQ(fields.id1, u"C4712");
    // Found nowhere: the order id still waits, and the next Return asks the service again.
    EXPECT_TRUE(ctx.IsOrderIDInput);
    keyUp(Qt::Key_Return);
    EXPECT_EQ(searched, (QStringList{QStringLiteral("C4712"), QStringLiteral("C4712")}));
    EXPECT_EQ(requestTargets().size(), 2);
}

// A key that changes nothing searches the list again, but what a service answered for the same
// input stays as shown and is not asked for again.
TEST_F(SearchFlowTest, KeysThatChangeNothingSearchAgainButSendNoRequestAgain)
{
    fields.id1 = QStringLiteral("ZZZZZZZZZZ0");
    keyUp(Qt::Key_0);
    keyUp(Qt::Key_Shift);
    keyUp(Qt::Key_Left);
    keyUp(Qt::Key_0, /*autoRepeat*/ true);
    EXPECT_EQ(standIn.requests().size(), 1);
    fields.id1 = QStringLiteral("ZZZZZZZZZZ");
    keyUp(Qt::Key_Backspace);
    fields.id1 = QStringLiteral("ZZZZZZZZZZ0");
    keyUp(Qt::Key_0);
    EXPECT_EQ(standIn.requests().size(), 2);

    fields.id1 = QStringLiteral("2000003");
    keyUp(Qt::Key_3);
    focused = -1; // the user moved on in the list
    keyUp(Qt::Key_End);
    EXPECT_EQ(searched.count(QStringLiteral("2000003")), 2);
    EXPECT_EQ(shown.last(), 3);
    EXPECT_EQ(standIn.requests().size(), 2);

    // An ID code the service resolved: the same product is shown again, without a request.
    fields.id1 = QStringLiteral("QL7-K");
    standIn.data().materials.insert(
        QStringLiteral("QL7-K\t"),
        {QString(), QStringLiteral("0002000003"), QStringLiteral("QL7-K"), QString()});
    keyUp(Qt::Key_K);
    ASSERT_EQ(standIn.requests().size(), 3);
    ASSERT_EQ(searched.count(QStringLiteral("2000003")), 3);
    focused = -1;
    const qsizetype shownBefore = shown.size();
    keyUp(Qt::Key_End);
    EXPECT_EQ(searched.count(QStringLiteral("2000003")), 4);
    ASSERT_GT(shown.size(), shownBefore);
    EXPECT_EQ(shown.last(), 3);
    EXPECT_EQ(fields.id1, u"QL7-K");
    EXPECT_EQ(standIn.requests().size(), 3);
}

TEST_F(SearchFlowTest, CtrlNeitherSearchesNorGuardsTheClipboard)
{
    fields.id1 = QStringLiteral("1000001");
    keyUp(Qt::Key_A);
    searched.clear();
    EXPECT_EQ(input.EditIDKeyDown(Qt::Key_Control), SearchKeyDownAction::None);
    keyUp(Qt::Key_Control);
    EXPECT_FALSE(ctx.DontReactOnClipboardOnce);
    EXPECT_TRUE(searched.isEmpty());
    // Return without a waiting order id is the window's Return action, not a search.
    keyUp(Qt::Key_Return);
    EXPECT_TRUE(searched.isEmpty());
    EXPECT_EQ(input.EditIDKeyDown(Qt::Key_Down), SearchKeyDownAction::FocusProductList);
    EXPECT_EQ(input.EditIDKeyDown(Qt::Key_Escape), SearchKeyDownAction::SelectAll);
}

// ---- Failures of the service --------------------------------------------------------------------

TEST_F(SearchFlowTest, ServiceThatDoesNotAnswerInTimeIsAFailure)
{
    client.setTimeoutMs(300);
    standIn.hold("/spc/");
    standIn.hold("/cat/");
    standIn.hold("/cfp/");

    fields.id1 = QStringLiteral("7K3M9PQX2TD");
    EXPECT_FALSE(inputChange());
    EXPECT_EQ(emptyPanels, 2);

    fields.id1 = QStringLiteral("C4711");
    EXPECT_FALSE(inputChange());
    EXPECT_EQ(searched.value(0), u"C4711"); // the order id itself is searched locally

    EXPECT_FALSE(idCode(QStringLiteral("QL5-M-0.5\tA7B")));
    EXPECT_EQ(standIn.requests().size(), 3); // no retry after a failed request
}

// A pending look-up ends when a newer input starts or when the fields change by another route;
// its answer, should it still come, never replaces what the fields show by then.
TEST_F(SearchFlowTest, ANewerInputSupersedesAPendingLookUp)
{
    standIn.hold("/spc/");
    bool firstEnded = false;
    fields.id1 = QStringLiteral("7K3M9PQX2TD");
    input.InputChange(true, [&](const SearchInput::InputOutcome &) { firstEnded = true; });
    ASSERT_TRUE(waitUntil([&] { return standIn.requests().size() == 1; }));
    EXPECT_TRUE(input.lookupPending());
    EXPECT_EQ(emptyPanels, 1); // no earlier product stays while the back end is asked
    EXPECT_EQ(busyCalls, QList<bool>{true});

    fields.id1 = QStringLiteral("2000002");
    EXPECT_TRUE(inputChange()); // at once, and the busy cursor goes with the old request
    EXPECT_EQ(busyCalls, (QList<bool>{true, false}));

    // Another route writes the fields while a look-up waits: its answer is dropped too.
    bool secondEnded = false;
    fields.id1 = QStringLiteral("ZZZZZZZZZZ0");
    input.InputChange(true, [&](const SearchInput::InputOutcome &) { secondEnded = true; });
    ASSERT_TRUE(waitUntil([&] { return standIn.requests().size() == 2; }));
    fields.id1 = QStringLiteral("1000002");
    standIn.answerHeld();
    EXPECT_TRUE(waitUntil([&] { return !input.lookupPending(); }));

    EXPECT_FALSE(firstEnded);
    EXPECT_FALSE(secondEnded);
    EXPECT_EQ(fields.id1, u"1000002");
    EXPECT_EQ(shown, QList<int>{2}); // only the newer input's product was shown
    EXPECT_EQ(emptyPanels, 2);       // each key's pending state, never a late answer's
    EXPECT_EQ(busyCalls, (QList<bool>{true, false, true, false}));
}

TEST_F(SearchFlowTest, RefusedConnectionIsAFailure)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    CatalogueServiceConfig c = service.config();
    c.Protocol = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    service.setConfig(c);

    fields.id1 = QStringLiteral("7K3M9PQX2TD");
    EXPECT_FALSE(inputChange());
    EXPECT_EQ(emptyPanels, 2);
    EXPECT_TRUE(orderPartNo(QStringLiteral("C4711")).isEmpty());
    EXPECT_FALSE(idCode(QStringLiteral("QL5-M-0,5\tA7B")));
}

// ---- The stand-in over the release
// ---------------------------------------------------------------

// The release's part numbers and ID-code prefixes; nothing is shown.
class ReleaseSearch : public ProductListSearch, public SearchTestNoView {
public:
    explicit ReleaseSearch(const Catalogue &release) : m_release(release) {}
    int findAndFocus(const QString &text, bool, bool) override
    {
        const qsizetype line = m_release.PARTNO_.IndexOf(text);
        if (line < 1)
            return -1;
        found = text;
        return int(line);
    }
    int findCustomerKey(const QString &) override { return -1; }
    bool isIdCodePrefix(QStringView p) const override
    {
        return m_release.LBStartIDCode.IndexOf(p) >= 0;
    }

    QString found;

private:
    const Catalogue &m_release;
};

// The running program is tested against the stand-in's answers from the release: the inputs it
// gives for a line must resolve to that line's product at both ends of the catalogue, the sample
// entries still win, and inputs beyond the catalogue resolve to nothing.
TEST(ReleaseStandInTest, EachKindOfInputResolvesToTheProductOfItsLine)
{
    const std::shared_ptr<const Catalogue> release = CatalogueFixture::release();
    const qsizetype count = release->productCount();
    WebStandIn standIn(WebStandIn::Data::fromRelease(release));
    ASSERT_TRUE(standIn.start());
    WebClient client;
    CatalogueServiceConfig config;
    config.Protocol = standIn.baseAddress();
    CatalogueService service(client, config);
    InputState ctx;
    ctx.IsInternetAvailable = true;
    SearchTestFields fields;
    ReleaseSearch list(*release);
    SearchInput input(ctx, fields, service, list, list, list);
    const auto inputChange = [&] {
        std::optional<bool> found;
        input.InputChange(true, [&](const SearchInput::InputOutcome &o) { found = o.found; });
        EXPECT_TRUE(waitUntil([&] { return found.has_value(); }));
        return found.value_or(false);
    };
    const auto orderPartNo = [&](const QString &orderId) {
        std::optional<QString> partNo;
        input.GetPartNoFromOrderID(orderId, [&](const QString &p) { partNo = p; });
        EXPECT_TRUE(waitUntil([&] { return partNo.has_value(); }));
        return partNo.value_or(QStringLiteral("none"));
    };
    const auto idCode = [&](const QString &text) {
        std::optional<bool> found;
        input.FindAndFocusIDCodeInProductList(text, [&](bool f) { found = f; });
        EXPECT_TRUE(waitUntil([&] { return found.has_value(); }));
        return found.value_or(true);
    };

    const QString lastPrefix =
        release->LBStartIDCode.at(release->LBStartIDCode.count() - 1).toString();
    for (const qsizetype line : {qsizetype(1), count / 2, count}) {
        const QString partNo = release->PARTNO_.at(line).toString();
        for (const QString &text :
             {WebStandIn::releaseProductKey(*release, line), WebStandIn::releaseIdCode(line),
              WebStandIn::releaseIdCode(line, lastPrefix)}) {
            list.found.clear();
            fields.id1 = text;
            EXPECT_TRUE(inputChange()) << text.toStdString();
            EXPECT_EQ(list.found, partNo) << text.toStdString();
        }
        EXPECT_EQ(orderPartNo(WebStandIn::releaseOrderId(line)), partNo);
    }
    EXPECT_EQ(orderPartNo(QStringLiteral("C4711")), u"1000001");
    for (const qsizetype outside : {qsizetype(0), count + 1}) {
        EXPECT_TRUE(orderPartNo(WebStandIn::releaseOrderId(outside)).isEmpty());
        EXPECT_FALSE(idCode(WebStandIn::releaseIdCode(outside)));
    }
}

} // namespace
