// The indexed search against the linear walk it replaced: the same row, pass and field writes for
// random prefixes, mutations, "."/"," variants and stroke templates, in several list orders and
// with rows marked as accessories.

#include "catalogue/MatchText.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"
#include "catalogue/SearchOrderFormat.h"
#include "foundation/TextUtils.h"
#include "support/CatalogueFixture.h"
#include "support/MatchWalk.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Prints every field that same() compares, so a failed comparison shows both results side by side;
// an unset optional field text prints as "-".
std::string describe(const MatchResult &r)
{
    auto opt = [](const std::optional<QString> &s) {
        return s ? QStringLiteral("\"%1\"").arg(*s) : QStringLiteral("-");
    };
    return QStringLiteral("row %1 pass %2 keep %3 number %4 ID1 %5 ID2 %6 X %7")
        .arg(r.row)
        .arg(int(r.pass))
        .arg(r.KeepInput)
        .arg(r.typedNumber)
        .arg(opt(r.EditID1), opt(r.EditID2), opt(r.Edit_X))
        .toStdString();
}

// Compares exactly the fields describe() prints; two unset optionals are equal, and an unset one
// never equals a set one.
bool same(const MatchResult &a, const MatchResult &b)
{
    return a.row == b.row && a.pass == b.pass && a.KeepInput == b.KeepInput &&
           a.typedNumber == b.typedNumber && a.EditID1 == b.EditID1 && a.EditID2 == b.EditID2 &&
           a.Edit_X == b.Edit_X;
}

// The release with outdated products, plus rows that give the index its hard cases: repeated
// part numbers and type codes (customer-key rows after their catalogue row), empty type codes,
// type codes of separators only and additional products without a part number.
struct HardRows : NoAddOnRows {
    // Adds a search-key copy of every 97th catalogue row, with the same part number. A remainder
    // of 0 by 3 gives the type a suffix, 1 empties it, and 2 keeps it, which makes a duplicate
    // type code. For example, row 97 (remainder 1) gets an empty type, and row 194 (remainder 2)
    // gets a duplicate.
    void addSearchKeyRows(ProductList &list, qsizetype catalogueRow) const override
    {
        if (catalogueRow % 97 != 0)
            return;
        TListData key = list.row(catalogueRow);
        if (catalogueRow % 3 == 0)
            key.TYPE_ =
                key.TYPE_.toString() + QStringLiteral(" | K") + QString::number(catalogueRow);
        else if (catalogueRow % 3 == 1)
            key.TYPE_ = CellText();
        list.appendRow(key);
    }
    // Appends six rows in the group with part numbers "-10" to "-15" and SORTTYPE_ values base to
    // base+5. Their type codes include an empty one, a separator-only one, one with a four-space
    // stroke gap and a lower-case one with '.'. It returns 5, one less than the number of rows
    // appended.
    int addAdditionalProducts(ProductList &list, QChar group, int base) const override
    {
        const char *types[] = {"ABC", "-", "", "QS-8", "DSBG-32-    -PPVA", "abc-1.5"};
        int k = 0;
        for (const char *t : types) {
            TListData r;
            r.PARTNO_ = QStringLiteral("-1") + QString::number(k);
            r.TYPE_ = QString::fromLatin1(t);
            r.SEG_ = group;
            r.SORTTYPE_ = base + k++;
            list.appendRow(r);
        }
        return k - 1;
    }
};

// Built from the fixture release with outdated products and the hard rows, as a fresh list for
// each caller.
std::unique_ptr<ProductList> hardList()
{
    ProductListOptions o;
    o.outdatedProducts = true;
    o.hooks = std::make_shared<HardRows>();
    auto list = std::make_unique<ProductList>();
    list->build(CatalogueFixture::release(), o);
    return list;
}

// Produces random search texts from the list's own rows; the seed makes every run give the same
// sequence.
class QueryMaker {
public:
    QueryMaker(const ProductList &list, std::uint32_t seed) : m_list(list), m_rng(seed)
    {
        // Rows whose type code holds four spaces become the stroke templates used by the default
        // case.
        for (int r = 0; r < list.size(); ++r)
            if (list.row(r).TYPE_.contains(QStringLiteral("    ")))
                m_templates.push_back(r);
    }

    QString next()
    {
        // Each query starts from a random row's part number or type code. Twelve cases then cut,
        // keep, mutate, fold, pad or replace it, and case 11 falls to the stroke template.
        const TListData &row = m_list.row(below(int(m_list.size())));
        QString t = below(2) ? row.PARTNO_ : row.TYPE_;
        switch (below(12)) {
        case 0:
        case 1:
            // A prefix of 1 to size characters, twice as likely as any other case; an empty text
            // stays empty.
            return t.left(1 + below(int(std::max<qsizetype>(1, t.size()))));
        case 2:
            return t;
        case 3:
            if (!t.isEmpty())
                t[below(int(t.size()))] = QChar(char16_t(kAlphabet[below(kAlphabetSize)]));
            return t;
        case 4:
            if (!t.isEmpty())
                t.remove(below(int(t.size())), 1);
            return t;
        case 5:
            // Choosing among size+1 places lets the new character land at the end too; for an
            // empty text it becomes the whole query.
            return t.insert(below(int(t.size()) + 1),
                            QChar(char16_t(kAlphabet[below(kAlphabetSize)])));
        case 6:
            return t.toLower();
        case 7:
            // Swaps one way only: dots become commas when there are any, otherwise commas become
            // dots.
            return t.contains(u'.') ? t.replace(u'.', u',') : t.replace(u',', u'.');
        case 8:
            return below(2) ? MatchText::MatchCode(t) : TextUtils::Strip_A_to_Z_0_to_9(t);
        case 9:
            // Pads with two leading spaces and a trailing tab.
            return QStringLiteral("  ") + t + QStringLiteral("\t");
        case 10:
            // A number unrelated to the rows: nine times in ten below 1000, otherwise up to eight
            // digits.
            return QString::number(below(10) ? below(1000) : below(100000000));
        default: {
            // The template's four-space gap is filled with one of nine strokes, among them an
            // empty one, decimal ones and an overlong one, and a third of the results are stripped
            // to letters and digits.
            static const char *strokes[] = {"100", "0100", "10A0",        "25", "",
                                            "1,5", "12.5", "99999999999", "7"};
            const TListData &tr =
                m_list.row(m_templates[std::size_t(below(int(m_templates.size())))]);
            QString filled = QString(tr.TYPE_).replace(QStringLiteral("    "),
                                                       QString::fromLatin1(strokes[below(9)]));
            return below(3) == 0 ? TextUtils::Strip_A_to_Z_0_to_9(filled) : filled;
        }
        }
    }

    // For n <= 0 it returns 0 without drawing, so later draws in the sequence do not shift.
    int below(int n) { return n <= 0 ? 0 : int(m_rng() % std::uint32_t(n)); }

private:
    // 43 characters, the count that kAlphabetSize has to match.
    static constexpr const char *kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZab-/ .,";
    static constexpr int kAlphabetSize = 43;
    const ProductList &m_list;
    std::mt19937 m_rng;
    std::vector<int> m_templates;
};

// Customer keys for the fast-type pass: shared numeric prefixes, keys whose ID1 names no row, an
// empty ID1 (it meets the first row without a type code).
std::vector<FastTypeKey> fastTypeKeys(const ProductList &list, QueryMaker &q)
{
    // 200 keys, each a digit from 0 to 4 followed by a number below 100000, so many share leading
    // digits; for example "3" and "421" give "3421". One key in ten names no row, and one in ten
    // has an empty ID1.
    std::vector<FastTypeKey> keys;
    for (int k = 0; k < 200; ++k) {
        const TListData &row = list.row(q.below(int(list.size())));
        const int kind = q.below(10);
        keys.push_back({QString::number(q.below(5)) + QString::number(q.below(100000)),
                        kind == 0   ? QStringLiteral("NOT-THERE")
                        : kind == 1 ? QString()
                                    : row.TYPE_.toString()});
    }
    return keys;
}

TEST(SearchIndex, FindsWhatTheWalkFinds)
{
    const auto list = hardList();
    QueryMaker q(*list, 20210701);
    const std::vector<FastTypeKey> keys = fastTypeKeys(*list, q);
    // An index over the keys and the list, used only in config 5; config 4 passes the same keys
    // without it, so the matcher must answer the same either way.
    const FastTypeIndex keyIndex(keys, *list);

    struct Order {
        int column;
        Qt::SortOrder order;
        int accessories; // rows marked as accessories before this round
    };
    // Column 1 is never sorted again, so the first round keeps the order the list was built in.
    const Order orders[] = {{1, Qt::AscendingOrder, 0},
                            {2, Qt::AscendingOrder, 0},
                            {14, Qt::DescendingOrder, 0},
                            {3, Qt::AscendingOrder, 40},
                            {0, Qt::DescendingOrder, 40}};
    int compared = 0;
    for (const Order &o : orders) {
        if (o.column != 1)
            list->sortBy(o.column, o.order);
        // Accessory marks build up: the fourth and fifth rounds each mark 40 random rows,
        // alternating between the two flags, and nothing clears them.
        for (int a = 0; a < o.accessories; ++a) {
            const int r = q.below(int(list->size()));
            list->setAccessoryFlags(r, a % 2 == 0, a % 2 == 1);
        }
        // Made anew each round so the walk sees the current order and flags.
        const MatchWalk walk(*list);
        for (int i = 0; i < 500; ++i) {
            const QString text = q.next();
            const std::string where =
                "order " + std::to_string(o.column) + " text \"" + text.toStdString() + "\"";
            // Bit 0 of config sets FromClipboard and bit 1 sets KeepInput; 4 and 5 add the
            // match-code option and fast type, and 5 also adds the key index. For example, config
            // 3 is clipboard plus KeepInput with no fast type.
            for (int config = 0; config < 6; ++config) {
                MatchRequest rq;
                rq.text = text;
                rq.FromClipboard = config & 1;
                rq.KeepInput = config & 2;
                rq.matchCodeOption = config == 4;
                rq.ShowFastType = config >= 4;
                rq.fastTypeKeys = keys;
                rq.fastTypeIndex = config == 5 ? &keyIndex : nullptr;
                const MatchResult expected = walk.find(rq), got = Matcher::find(*list, rq);
                ASSERT_TRUE(same(got, expected))
                    << where << " config " << config << "\n  index " << describe(got)
                    << "\n  walk  " << describe(expected);
                ++compared;
            }
            // Separate copies, because FindMatchCodeInProductList takes its text by non-const
            // reference and may rewrite it; the two rewritten texts must agree as well.
            QString a = text, b = text;
            ASSERT_EQ(Matcher::FindMatchCodeInProductList(*list, a),
                      walk.FindMatchCodeInProductList(b))
                << where;
            ASSERT_EQ(a, b) << where;
            ASSERT_EQ(list->indexOfPartNo(text), walk.indexOfPartNo(text)) << where;
            ASSERT_EQ(list->FindItemInProductList(text), walk.FindItemInProductList(text)) << where;
        }
    }
    // 5 orders × 500 texts × 6 setups = 15000 comparisons, so no round was skipped.
    EXPECT_EQ(compared, 5 * 500 * 6);
}

// The ranges of the index around duplicates and prefixes that end where keys end.
// Search orders as the release generator compiles them, for a fixture's products.
QMap<QString, QByteArray> compiledOrders(const std::vector<CatalogueFixture::Product> &products)
{
    // Writes the part numbers and type codes in fixture order through SearchOrderFormat and
    // returns them under the table name SEARCHORDERS, in the form a fixture list takes its extra
    // tables.
    std::vector<std::u16string> partNos, types;
    for (const auto &p : products) {
        partNos.push_back(p.partNo.toStdU16String());
        types.push_back(p.type.toStdU16String());
    }
    return {{QStringLiteral("SEARCHORDERS"),
             QByteArray::fromStdString(SearchOrderFormat::write(partNos, types))}};
}

// Sorted at build, and read from compiled orders: the same answers.
class FirstPosition : public testing::TestWithParam<bool> {
protected:
    // With the parameter true the list is built with compiled orders for exactly these products
    // and must report using them; with false there are no tables and the index is sorted.
    std::unique_ptr<ProductList> list(const std::vector<CatalogueFixture::Product> &products)
    {
        auto l = CatalogueFixture::list(products, GetParam() ? compiledOrders(products)
                                                             : QMap<QString, QByteArray>());
        EXPECT_EQ(l->searchIndexUsesCompiledOrders(), GetParam());
        return l;
    }
};

TEST_P(FirstPosition, OverDuplicatesAndPrefixes)
{
    // Part number 534 occurs three times, once with an empty type code, and 5340 is a longer key
    // that starts with 534.
    auto list = this->list(
        {{"5340", "AB"}, {"534", "ABC"}, {"534", "AB"}, {"53", "A"}, {"6", "B"}, {"534", ""}});
    using Column = SearchIndex::Column;
    using Match = SearchIndex::Match;
    auto first = [&list](Column c, const char *t, Match m = Match::Exact) {
        // rowAt turns the position from firstPosition into a list row, negative when nothing
        // matched; that case is shown as an empty string.
        const int r = list->rowAt(list->firstPosition(c, QString::fromLatin1(t), m));
        return r < 0 ? QString() : list->row(r).PARTNO_ + u'/' + list->row(r).TYPE_;
    };
    // Each answer is the first matching row in the list's current order, so the prefix 53 can give
    // 5340 rather than 53 itself.
    EXPECT_EQ(first(Column::PartNo, "534"), u"534/ABC");
    EXPECT_EQ(first(Column::PartNo, "53", Match::Prefix), u"5340/AB");
    // A prefix that no key starts with finds nothing.
    EXPECT_EQ(first(Column::PartNo, "5341", Match::Prefix), QString());
    EXPECT_EQ(first(Column::Type, "AB"), u"5340/AB");
    EXPECT_EQ(first(Column::Type, "ABCD", Match::Prefix), QString());
    EXPECT_EQ(first(Column::TypeMatchCode, ""), QString()) << "empty type codes take no part";

    list->sortBy(2, Qt::DescendingOrder); // 5340, 534 three times, 53, 6
    EXPECT_EQ(first(Column::Type, "A", Match::Prefix), u"5340/AB");
    EXPECT_EQ(first(Column::PartNo, "534"), u"534/ABC") << "equal keys keep their order";
    // The second accessory flag keeps 5340 out of this positional search, though GetDataForPartNo
    // still finds it; clearing the flag brings it back.
    list->setAccessoryFlags(list->indexOfPartNo(u"5340"), false, true);
    EXPECT_EQ(first(Column::Type, "A", Match::Prefix), u"534/ABC");
    EXPECT_EQ(list->GetDataForPartNo(u"5340")->TYPE_, u"AB") << "look-ups keep accessories";
    list->setAccessoryFlags(list->indexOfPartNo(u"5340"), false, false);
    EXPECT_EQ(first(Column::Type, "A", Match::Prefix), u"5340/AB");
    // Code units beyond 8 bits make a column of 16-bit keys; an 8-bit column still meets them.
    auto wide = this->list({{"7", QStringLiteral("Z\u20AC-2")},
                            {"8", QStringLiteral("Z\u00C4")},
                            {"9", QStringLiteral("Z\u20AC")}});
    // Only the type codes hold code units beyond 8 bits; the part numbers stay 8-bit, so the wide
    // probe on the part-number column must simply miss.
    auto at = [&wide](Column c, const QString &t, Match m = Match::Exact) {
        const int r = wide->rowAt(wide->firstPosition(c, t, m));
        return r < 0 ? QString() : wide->row(r).PARTNO_.toString();
    };
    // An exact probe finds only the row whose whole type equals it, while a prefix probe also
    // reaches the row with the longer type.
    EXPECT_EQ(at(Column::Type, QStringLiteral("Z\u20AC")), u"9");
    EXPECT_EQ(at(Column::Type, QStringLiteral("Z\u20AC"), Match::Prefix), u"7");
    EXPECT_EQ(at(Column::Type, QStringLiteral("Z"), Match::Prefix), u"7");
    // The match code drops the '-', so the probe written without it finds row 7.
    EXPECT_EQ(at(Column::TypeMatchCode, QStringLiteral("Z\u20AC2")), u"7");
    EXPECT_EQ(at(Column::PartNo, QStringLiteral("\u20AC")), QString());
    EXPECT_EQ(at(Column::PartNo, QStringLiteral("8")), u"8");
    // Type codes of separators only have an empty match code that takes part.
    auto separators = this->list({{"1", "AB"}, {"2", ""}, {"3", "-/"}, {"4", "A-B"}});
    // Row 2, whose type is only separators, is found with the empty match code, unlike an empty
    // type code, which takes no part.
    EXPECT_EQ(separators->rowAt(separators->firstPosition(Column::TypeMatchCode, u"")), 2);
    EXPECT_EQ(separators->rowAt(separators->firstPosition(Column::TypeMatchCode, u"AB")), 0);
}
// Names the two instances "compiled" and "sorted" after the parameter.
INSTANTIATE_TEST_SUITE_P(SearchIndex, FirstPosition, testing::Bool(),
                         [](const auto &info) { return info.param ? "compiled" : "sorted"; });

// Orders compiled for other tables are not used: the keys are sorted instead.
TEST(SearchIndex, OrdersThatDoNotFitTheTablesAreSorted)
{
    // other differs from products only in its middle part number, so its orders have the right
    // number of lines but keys that do not fit.
    const std::vector<CatalogueFixture::Product> products = {
        {"100", "A-1"}, {"200", "B-2"}, {"300", "C-3"}};
    const std::vector<CatalogueFixture::Product> other = {
        {"100", "A-1"}, {"250", "B-2"}, {"300", "C-3"}};
    // Dropping the last 8 bytes gives orders that are cut short.
    QByteArray truncated = compiledOrders(products).first();
    truncated.chop(8);
    const struct {
        const char *what;
        QMap<QString, QByteArray> tables;
    } cases[] = {
        {"another release", compiledOrders(other)},
        {"fewer lines", compiledOrders({products[0], products[1]})},
        {"cut short", {{QStringLiteral("SEARCHORDERS"), truncated}}},
        {"no orders", {{QStringLiteral("SEARCHORDERS"), QByteArray("junk")}}},
    };
    // In each case the list must fall back to sorting and still find rows by part number and type
    // code; 250 exists only in the other release.
    for (const auto &c : cases) {
        auto list = CatalogueFixture::list(products, c.tables);
        EXPECT_FALSE(list->searchIndexUsesCompiledOrders()) << c.what;
        EXPECT_EQ(list->indexOfPartNo(u"200"), 1) << c.what;
        EXPECT_EQ(list->indexOfPartNo(u"250"), -1) << c.what;
        EXPECT_EQ(list->FindItemInProductList(u"C-3"), 2) << c.what;
    }
}

// The release's compiled orders against the sort over the same rows, in every range, with
// add-on rows, customer keys and outdated products beside the catalogue lines: the same first
// position for every key and many prefixes, before and after a sort and with accessories.
TEST(SearchIndex, CompiledOrdersAnswerAsTheSort)
{
    using Match = SearchIndex::Match;
    const QStringList limited = {QStringLiteral("5230147"), QStringLiteral("8000000"),
                                 QStringLiteral("1234567")};
    // Four builds: WW with outdated products, EU, US, and WW limited to three part numbers; every
    // one must read the compiled orders.
    for (int variant = 0; variant < 4; ++variant) {
        ProductListOptions o;
        o.hooks = std::make_shared<HardRows>();
        o.outdatedProducts = variant == 0;
        o.range = variant == 1 ? SalesRange::EU : variant == 2 ? SalesRange::US : SalesRange::WW;
        if (variant == 3)
            o.limitedPartNumbers = limited;
        ProductList list;
        list.build(CatalogueFixture::release(), o);
        ASSERT_TRUE(list.searchIndexUsesCompiledOrders()) << variant;
        // A second index over the same rows and positions, built without compiled orders, serves
        // as the reference.
        SearchIndex sorted;
        sorted.build(list.rows(), list.positions());
        ASSERT_FALSE(sorted.usesCompiledOrders());
        std::mt19937 rng(variant);
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                list.sortBy(14, Qt::DescendingOrder);
                for (int a = 0; a < 30; ++a) {
                    const qint32 r = qint32(rng() % std::uint32_t(list.size()));
                    list.setAccessoryFlags(r, a % 2 == 0, a % 2 == 1);
                    // The reference marks every chosen row as an accessory, whichever of the two
                    // flags the list got, so either flag must affect the list's index the same
                    // way.
                    sorted.setAccessory(r, true);
                }
                sorted.reposition(list.positions());
            }
            // Every row when outdated products are in, every fifth row otherwise.
            for (qsizetype r = 0; r < list.size(); r += variant == 0 ? 1 : 5) {
                const TListData &row = list.row(r);
                const QString keys[] = {row.PARTNO_, row.TYPE_,
                                        MatchText::MatchCode(row.TYPE_.toString())};
                for (int c = 0; c < SearchIndex::kColumns; ++c) {
                    const QString &k = keys[c];
                    // A prefix length from 0 to size+1; left() stops at the size, so the whole key
                    // can come out as well.
                    const QString prefix = k.left(qsizetype(rng() % std::uint32_t(k.size() + 2)));
                    // Appending '~' gives a probe that no row has exactly.
                    const QString miss = k + QStringLiteral("~");
                    for (const QString &text : {k, prefix, miss})
                        for (const Match m : {Match::Exact, Match::Prefix})
                            for (const bool acc : {false, c != SearchIndex::TypeMatchCode}) {
                                const auto column = SearchIndex::Column(c);
                                ASSERT_EQ(list.firstPosition(column, text, m, acc),
                                          sorted.firstPosition(list.rows(), column, text, m, acc))
                                    << "variant " << variant << " round " << round << " column "
                                    << c << " text \"" << text.toStdString() << "\"";
                            }
                }
            }
        }
    }
}

} // namespace

namespace {

// The index is made beside the caller: changes of the rows right after the build wait for it,
// and a row added after the build is found once the index is made again.
TEST(SearchIndex, ChangesRightAfterTheBuildWaitForTheIndex)
{
    // The list must answer correctly after a second build made right after the first.
    ProductList list;
    list.build(CatalogueFixture::release(), {});
    list.build(CatalogueFixture::release(), {}); // a second build while the first index is made
    TListData extra;
    extra.PARTNO_ = QStringLiteral("123123123");
    extra.TYPE_ = QStringLiteral("QLMB-KT-16-25-P-A");
    // appendRow returns the new row's list index, which the look-ups below are compared with.
    const qsizetype r = list.appendRow(extra);
    EXPECT_EQ(list.indexOfPartNo(u"123123123"), r);
    EXPECT_NE(list.FindItemInProductList(u"QLMB-KT-16-25-P-A"), r) << "the earlier row wins";
    list.sortBy(2, Qt::DescendingOrder);
    EXPECT_EQ(list.FindItemInProductList(u"QLMB-KT-16-25-P-A"), r) << "first after the sort";
    ProductList gone;
    gone.build(CatalogueFixture::release(), {}); // destroyed while its index may be in the making
}

} // namespace
