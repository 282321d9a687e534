/*
 * Checks Matcher::find, which takes a MatchRequest (text, clipboard flag, options) against a
 * ProductList and returns a MatchResult: the row found, the pass that found it, and fields to
 * write back. The first test runs a twelve-row list through every pass and expects the first row
 * in list order to win. Later tests cover clipboard field writes, fast-type keys, skipped
 * accessory rows, FindMatchCodeInProductList and the MatchText helpers. The release tests build
 * the list from CatalogueFixture::release() and check that each pass can be reached with real type
 * codes.
 */
#include "catalogue/Matcher.h"

#include "catalogue/MatchText.h"
#include "catalogue/ProductList.h"
#include "support/CatalogueFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using CatalogueFixture::Product;

// Rows in list order (line order here): each case names the part number it expects.
const std::vector<Product> kProducts = {
    {"5340", "QS-8"},
    {"777", "ABCD-1"},
    {"534", "QS-6"},
    {"778", "ABC"},
    {"779", "GRLA-1.5-QS"},
    {"780", "VAK-1,5-B"},
    {"781", "DSBC-32-    -PPVA-N3", "X"},
    {"782", "EGC-80-P-    -", "X"},
    {"783", "MS6 LFR-1/4-D7"},
    {"784", ""},
    {"785", "V,1,5+"},
    {"786", "U.1.5+"},
};

// One table row. A null partNo means find must fail. editId1 and editX are compared only when set,
// so std::nullopt means "not checked" and is different from an empty QString. matchCodeOption is
// passed through to the request.
struct Case {
    const char *what;
    QString text;
    bool clipboard;
    const char *partNo; // nullptr: nothing found
    // Each is compared with the optional field of the same name in MatchResult, so an empty
    // QString expects the field to be written with an empty value.
    std::optional<QString> editId1 = std::nullopt, editX = std::nullopt;
    bool matchCodeOption = false;
};

TEST(Matcher, PassesFindTheFirstRowInListOrder)
{
    const auto list = CatalogueFixture::list(kProducts);
    // Typed text may match by prefix, but copied text must match exactly: "53" typed finds 5340,
    // while "53" copied finds nothing. "0534" fails because part numbers are compared as text, not
    // as numbers. A copied stroke must be plain digits with no leading zero. Only copied text can
    // fill the four-blank gap of rows 781 and 782, and the gap's digits come back in Edit_X.
    const std::vector<Case> cases = {
        {"typed exact part number wins over an earlier prefix", "534", false, "534"},
        {"typed prefix of a part number", "53", false, "5340"},
        {"copied prefix of a part number finds nothing", "53", true, nullptr},
        {"copied part number writes the type code", "534", true, "534", QStringLiteral("QS-6"),
         QString()},
        {"part number compared as typed", "0534", false, nullptr},
        {"typed ABC takes the earlier ABCD by prefix", "ABC", false, "777"},
        {"typed type code ignores case", "abc", false, "777"},
        {"copied ABC takes the exact row", "ABC", true, "778", QStringLiteral("ABC")},
        {"copied ABCD alone finds nothing by prefix", "ABCD", true, nullptr},
        {"typed 1,5 meets 1.5 by the other form", "grla-1,5-qs", false, "779"},
        {"typed 1.5 meets 1,5 by the other form", "VAK-1.5-B", false, "780"},
        {"with . and , only . is swapped", "V.1,5+", true, "785", QStringLiteral("V,1,5+")},
        {"with . and , the , stays", "U.1,5+", true, nullptr},
        {"letters and digits meet the match code", "ms6lfr14d7", false, "783"},
        {"copied match code writes the type code", "MS6-LFR 1/4 D7", true, "783",
         QStringLiteral("MS6 LFR-1/4-D7")},
        {"leading and trailing blanks are trimmed", "  534\t ", false, "534"},
        {"blanks around a type code", " ABC ", true, "778", QStringLiteral("ABC")},
        {"copied stroke fills the template", "DSBC-32-100-PPVA-N3", true, "781",
         QStringLiteral("DSBC-32-100-PPVA-N3"), QStringLiteral("100")},
        {"copied stroke with leading zero is no stroke", "DSBC-32-0100-PPVA-N3", true, nullptr},
        {"copied stroke with a letter is no stroke", "DSBC-32-10A0-PPVA-N3", true, nullptr},
        {"typed stroke never meets a template", "DSBC-32-100-PPVA-N3", false, nullptr},
        {"template open at the end", "egc-80-p-250", true, "782", QStringLiteral("EGC-80-P-250-"),
         QStringLiteral("250")},
        {"match code option compares typed text with match codes", "MS6LFR", false, "783",
         std::nullopt, std::nullopt, true},
        {"empty text", "", false, nullptr},
        {"only blanks", "   ", false, nullptr},
    };
    for (const Case &c : cases) {
        MatchRequest rq;
        rq.text = c.text;
        rq.FromClipboard = c.clipboard;
        rq.matchCodeOption = c.matchCodeOption;
        // Each case gets a fresh request, so no flag from an earlier case carries over.
        const MatchResult r = Matcher::find(*list, rq);
        if (!c.partNo) {
            // gtest only evaluates the streamed message when the check fails, that is, when a row
            // was found, so r.row is valid whenever it is printed.
            EXPECT_FALSE(r.found()) << c.what << ": found " << qPrintable(list->row(r.row).PARTNO_);
            continue;
        }
        // ASSERT ends the test on a miss, so row(r.row) below is never read for a row that was not
        // found.
        ASSERT_TRUE(r.found()) << c.what;
        EXPECT_EQ(list->row(r.row).PARTNO_, QString::fromLatin1(c.partNo)) << c.what;
        if (c.editId1) {
            EXPECT_EQ(r.EditID1, c.editId1) << c.what;
        }
        if (c.editX) {
            EXPECT_EQ(r.Edit_X, c.editX) << c.what;
        }
    }
}

// Field writes depend on the request. A copied hit with KeepInput set leaves EditID1 and EditID2
// unset but still writes an empty Edit_X. A typed hit writes none of the three fields.
TEST(Matcher, FieldWritesOfClipboardHits)
{
    const auto list = CatalogueFixture::list(kProducts);
    MatchRequest rq;
    rq.text = QStringLiteral("534");
    rq.FromClipboard = true;
    rq.KeepInput = true;
    MatchResult r = Matcher::find(*list, rq);
    EXPECT_FALSE(r.EditID1) << "KeepInput leaves the first field";
    EXPECT_FALSE(r.EditID2);
    EXPECT_EQ(r.Edit_X, QString()) << "the stroke field is emptied on any clipboard hit";

    // KeepInput is still set on the request here, yet the template hit comes back with KeepInput
    // false.
    rq.text = QStringLiteral("DSBC-32-100-PPVA-N3");
    r = Matcher::find(*list, rq);
    EXPECT_EQ(r.pass, MatchPass::StrokeTemplate);
    EXPECT_FALSE(r.KeepInput) << "a template hit clears KeepInput";

    rq.FromClipboard = false;
    rq.text = QStringLiteral("534");
    r = Matcher::find(*list, rq);
    EXPECT_FALSE(r.EditID1 || r.EditID2 || r.Edit_X) << "typed callers keep their fields";
}

// When ShowFastType is on, the text is tried through the customer keys. The key pointing to
// "NOT-THERE" has no row, so the next key's "ABC" gives row 778 and not the earlier 777 (ABCD-1).
// The key to QS-8 is never reached.
TEST(Matcher, FastTypeFindsTheCustomerKeysRow)
{
    const auto list = CatalogueFixture::list(kProducts);
    const std::vector<FastTypeKey> keys = {
        {"4711-1", "NOT-THERE"}, {"4711-2", "ABC"}, {"4711-3", "QS-8"}};
    MatchRequest rq;
    rq.text = QStringLiteral("4711");
    rq.ShowFastType = true;
    rq.fastTypeKeys = keys;
    const MatchResult r = Matcher::find(*list, rq);
    ASSERT_TRUE(r.found());
    EXPECT_EQ(r.pass, MatchPass::FastType);
    // A key is therefore compared with type codes exactly, not by prefix; otherwise 777 would win.
    EXPECT_EQ(list->row(r.row).PARTNO_, u"778") << "a key without a row passes the turn on";
    rq.ShowFastType = false;
    // Without ShowFastType, "4711" matches no part number or type code, so nothing is found.
    EXPECT_FALSE(Matcher::find(*list, rq).found());
}

TEST(Matcher, AccessoryRowsAreSkipped)
{
    auto list = CatalogueFixture::list({{"100", "ACC-1"}, {"200", "ACC-1"}});
    // Marks row 0 so that find passes over it. Both the part-number pass and the type-code pass
    // then skip part 100, and ACC-1 resolves to 200.
    list->setAccessoryFlags(0, false, true);
    MatchRequest rq;
    rq.text = QStringLiteral("100");
    EXPECT_FALSE(Matcher::find(*list, rq).found());
    rq.text = QStringLiteral("ACC-1");
    EXPECT_EQ(list->row(Matcher::find(*list, rq).row).PARTNO_, u"200");
    // GetDataForPartNo still returns the marked row, so only Matcher applies the accessory skip.
    EXPECT_EQ(list->GetDataForPartNo(u"100"), &list->row(0)) << "look-ups skip no row kind";
}

// FindMatchCodeInProductList takes the text by reference and rewrites it. On a hit the text
// becomes the row's type code, with stroke digits put into the blanks. With a non-digit stroke
// ("x5") row 781 is still found, but the template's blanks stay. On a miss the text is unchanged
// and the result is negative.
TEST(Matcher, FindMatchCodeInProductList)
{
    const auto list = CatalogueFixture::list(kProducts);
    struct MC {
        QString text;
        const char *partNo;
        QString result;
    };
    for (const MC &c : {MC{"ms6lfr14d7", "783", "MS6 LFR-1/4-D7"},
                        MC{"DSBC32125PPVAN3", "781", "DSBC-32-125-PPVA-N3"},
                        MC{"DSBC32x5PPVAN3", "781", "DSBC-32-    -PPVA-N3"},
                        MC{"nothing", nullptr, "nothing"}, MC{"", nullptr, ""}}) {
        QString text = c.text;
        // A negative return means no row, which the check below maps to an empty part number.
        const int r = Matcher::FindMatchCodeInProductList(*list, text);
        EXPECT_EQ(r >= 0 ? list->row(r).PARTNO_.toString() : QString(),
                  c.partNo ? QString::fromLatin1(c.partNo) : QString())
            << qPrintable(c.text);
        EXPECT_EQ(text, c.result) << qPrintable(c.text);
    }
}

// A part number, its type code, and the same type code in lower case with a trailing blank all
// resolve to the same release row.
TEST(Matcher, ReleaseDefaultProductAndPrefixNeighbour)
{
    ProductList list;
    list.build(CatalogueFixture::release(), {});
    for (const char *text : {"5230147", "QLMB-KT-16-25-P-A", "qlmb-kt-16-25-p-a "}) {
        MatchRequest rq;
        rq.text = QString::fromLatin1(text);
        const MatchResult r = Matcher::find(list, rq);
        ASSERT_TRUE(r.found()) << text;
        EXPECT_EQ(list.row(r.row).PARTNO_, u"5230147") << text;
    }
}

TEST(MatchText, Primitives)
{
    using namespace MatchText;
    // With no replacement list given, ReplaceAll removes each pattern. "A-B/C" becomes "ABC".
    const QStringList separators = {"-", "/", " ", ".", ","};
    EXPECT_EQ(ReplaceAll(QStringLiteral("A-B/C"), separators), u"ABC");
    EXPECT_EQ(ReplaceAll(QStringLiteral("aXbxc"), {"x"}, {"-"}), u"a-b-c")
        << "patterns ignore case";
    // The patterns run one after another: "aaa" becomes "bbbbbb" through a→bb, then "ccc" through
    // bb→c.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), {"a", "bb"}, {"bb", "c"}), u"ccc")
        << "later patterns see earlier results";
    // "aaaa" with aa→a gives "aa": matches do not overlap, and inserted text is not searched
    // again.
    EXPECT_EQ(FastStringReplace(QStringLiteral("aaaa"), u"aa", u"a", true, false), u"aa")
        << "no overlap, no rescan";
    // With the flags false, true only the first "b" is replaced, and it matches the pattern "B"
    // regardless of case.
    EXPECT_EQ(FastStringReplace(QStringLiteral("abab"), u"B", u"c", false, true), u"acab");
    EXPECT_EQ(FastStringReplace(QString(), u"a", u"b", true, true), QString());
    // The first argument is the prefix, so an empty prefix always matches and a longer one never
    // does.
    EXPECT_TRUE(StartsWith(u"", u"abc"));
    EXPECT_TRUE(StartsWith(u"ab", u"abc"));
    EXPECT_FALSE(StartsWith(u"abcd", u"abc"));
    EXPECT_FALSE(StartsWith(u"A", u"abc")) << "case-sensitive";
    // MatchCode keeps only letters and digits: blanks, '-', '/', ',' and '.' all go.
    EXPECT_EQ(MatchCode(u"MS6 LFR-1/4-D7,5.0"), u"MS6LFR14D750");

    // Leading blanks and a sign are accepted, but trailing blanks and decimals are not. "$" and
    // "0x" mark hex, and a leading zero stays decimal ("0123" is 123). Values beyond the qint32
    // range give no value.
    const std::vector<std::pair<QString, std::optional<qint32>>> ints = {
        {"123", 123},
        {" 42", 42},
        {"-7", -7},
        {"+7", 7},
        {"$1F", 31},
        {"0x10", 16},
        {"0123", 123},
        {"42 ", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"12345678901", std::nullopt},
        {"10A0", std::nullopt},
        {"$", std::nullopt}};
    for (const auto &[text, value] : ints)
        EXPECT_EQ(TryStrToInt(text), value) << qPrintable(text);
}

} // namespace

namespace {

// The release carries a case for every pass: each text below is taken from the release itself.
TEST(Matcher, ReleaseMeetsEveryPass)
{
    ProductList list;
    list.build(CatalogueFixture::release(), {});
    // Walks the list in list order and returns the first type code that pred accepts, or an empty
    // string if none does.
    auto firstType = [&list](auto pred) -> QString {
        for (int r : list.order())
            if (pred(list.row(r).TYPE_))
                return list.row(r).TYPE_;
        return {};
    };
    const QString dotted =
        firstType([](const QString &t) { return t.startsWith(u"GRLA-") && t.contains(u'.'); });
    const QString spaced = firstType([](const QString &t) { return t.startsWith(u"MS6 "); });
    const QString templ =
        firstType([](const QString &t) { return t.startsWith(u"DSBG-") && t.contains(u"-    -"); });
    const QString configurable = firstType([](const QString &t) { return t.startsWith(u"VTUG-"); });
    // Every pattern must exist in the release, otherwise the cases below would be built from empty
    // text.
    ASSERT_FALSE(dotted.isEmpty() || spaced.isEmpty() || templ.isEmpty() || configurable.isEmpty());
    // A configurable code with two blanks but no run of four must not be mistaken for a stroke
    // template.
    EXPECT_TRUE(configurable.contains(u"  ") && !configurable.contains(u"    "))
        << "configurable codes have gaps but are no stroke templates";
    // 5340 comes before 534 in list order, so typed "534" only reaches ExactPartNo if exact part
    // numbers are tried before prefixes.
    EXPECT_LT(list.positionOf(list.indexOfPartNo(u"5340")),
              list.positionOf(list.indexOfPartNo(u"534")));

    struct Case {
        QString text;
        bool clipboard;
        MatchPass pass;
    };
    // Each text is built from release data. The dotted type code with '.' swapped for ',' still
    // reaches TypeCode. The template's "-    -" gap filled with "-125-" and sent as copied text
    // reaches StrokeTemplate.
    const std::vector<Case> cases = {
        {"534", false, MatchPass::ExactPartNo},
        {"523014", false, MatchPass::PartNoPrefix},
        {"QLMB-KT-16-25-P", false, MatchPass::TypeCode},
        {QString(dotted).replace(u'.', u','), false, MatchPass::TypeCode},
        {MatchText::MatchCode(spaced), false, MatchPass::MatchCode},
        {QString(templ).replace(QStringLiteral("-    -"), QStringLiteral("-125-")), true,
         MatchPass::StrokeTemplate},
    };
    for (const Case &c : cases) {
        MatchRequest rq;
        rq.text = c.text;
        rq.FromClipboard = c.clipboard;
        EXPECT_EQ(Matcher::find(list, rq).pass, c.pass) << qPrintable(c.text);
    }
}

} // namespace
