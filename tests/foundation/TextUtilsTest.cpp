/*
 * Table and spot checks for the string helpers: splitting and counting fields by a separator,
 * fetching tokens in place, replacing, character filters, case-folding prefix and suffix tests,
 * file-name and character search, natural ordering and the part-number check.
 */
#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

using namespace TextUtils;

TEST(TextUtils, GetTokenFields)
{
    struct Case {
        QString s, sep;
        int n;
        QString expected;
    };
    // Fields are numbered from 1. An index of 0, below 0 or past the last field gives an empty
    // string, and so does an empty field between two separators.
    const Case cases[] = {
        {"a;b;c", ";", 2, "b"},
        {"a;b;c", ";", 4, ""},
        {"a;b;c", ";", 0, ""},
        {"a;;c", ";", 2, ""},
        {"abc", ";", 1, "abc"},
        {"a;b;c", ";", -1, ""},
        {"x- -y- -z", "- -", 3, "z"},
        // The field after an opening tag runs up to the next separator, closing tag start included.
        {"<Optimal>12</Optimal>", "Optimal>", 2, "12</"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetToken(c.s, c.sep, c.n), c.expected) << qPrintable(c.s) << " n=" << c.n;
}

TEST(TextUtils, FetchTokenConsumesText)
{
    QString s = QStringLiteral("key=value=more");
    // The text before the first separator is returned and cut from s together with the separator.
    // With no separator found, or an empty one, all of s is returned and s is left empty.
    EXPECT_EQ(FetchToken(s, u"="), u"key");
    EXPECT_EQ(s, u"value=more");
    EXPECT_EQ(FetchToken(s, u"|"), u"value=more");
    EXPECT_TRUE(s.isEmpty());
    QString t = QStringLiteral("abc");
    EXPECT_EQ(FetchToken(t, u""), u"abc");
    EXPECT_TRUE(t.isEmpty());
}

TEST(TextUtils, CountTokens)
{
    // An empty string has no fields, and empty fields before or between separators count. A single
    // trailing separator adds none: "a;b;" and ";a" both give 2.
    const std::pair<QString, int> cases[] = {{"", 0},     {"a", 1},  {"a;b", 2}, {"a;;b", 3},
                                             {"a;b;", 2}, {";a", 2}, {";", 1}};
    for (const auto &[s, n] : cases)
        EXPECT_EQ(CountTokens(s, u";"), n) << qPrintable(s);
}

TEST(TextUtils, StrReplaceAllNeverRescansInsertedText)
{
    EXPECT_EQ(StrReplaceAll(QStringLiteral("a\"b\"c"), u"\"", u"&quot;"), u"a&quot;b&quot;c");
    // Each "a" becomes "aa" once, so 3 characters become 6, because the search goes on after the
    // inserted text. An empty pattern changes nothing.
    EXPECT_EQ(StrReplaceAll(QStringLiteral("aaa"), u"a", u"aa"), u"aaaaaa");
    EXPECT_EQ(StrReplaceAll(QStringLiteral("abc"), u"", u"x"), u"abc");
}

TEST(TextUtils, CharacterFilters)
{
    // Unicode spaces such as U+00A0, U+2003 and U+0085 go along with the ASCII ones, while letters
    // outside ASCII stay.
    EXPECT_EQ(RemoveWhiteSpace(u" a\tb\r\nc\u00A0d\u2003e\u0085"), u"abcde");
    EXPECT_EQ(RemoveWhiteSpace(u"\u00E4 \u00FC"), u"\u00E4\u00FC");

    EXPECT_EQ(TrimLeadingZeros(QStringLiteral("0012")), u"12");
    EXPECT_EQ(TrimLeadingZeros(QStringLiteral("000")), u"0");
    EXPECT_EQ(TrimLeadingZeros(QStringLiteral("0")), u"0");
    EXPECT_EQ(TrimLeadingZeros(QString()), u"");

    EXPECT_EQ(StripNonAscii(QStringLiteral("1\t12345")), u"12345");
    EXPECT_EQ(StripNonAscii(QStringLiteral("123456\tx")), u"123456\tx");
    EXPECT_EQ(StripNonAscii(QString::fromUtf16(u"abc\u00E4")), u"abc");
    // U+0001 is dropped, while DEL, CR and LF stay.
    EXPECT_EQ(StripNonAscii(QString::fromUtf16(u"a\u0001b\x7f\r\n")), u"ab\x7f\r\n");

    EXPECT_EQ(Strip_A_to_Z_0_to_9(u"ab-12 C"), u"ab12C");
    EXPECT_EQ(CleanFileName(u"a\\b/c:d*e?f\"g<h>i|j&k#l$m[n]o"), u"abcdefghijklmno");
}

TEST(TextUtils, PrefixAndSuffix)
{
    EXPECT_TRUE(EndsWithText(u"ABC;", u";", true));
    EXPECT_FALSE(EndsWithText(u"a", u"ab", true));
    EXPECT_TRUE(EndsWithText(u"abc", u"BC", true));
    EXPECT_FALSE(EndsWithText(u"abc", u"BC", false));
    EXPECT_TRUE(StartsWithText(u"C123", u"c", true));
    EXPECT_FALSE(StartsWithText(u"C123", u"c", false));
    EXPECT_TRUE(StartsWithText(u"x", u"", false));
    // Only ASCII letters fold.
    EXPECT_FALSE(StartsWithText(u"\u00C4x", u"\u00E4", true));
}

TEST(TextUtils, FileNameAndCharSearch)
{
    // Either separator ends the directory part, and only the last extension is cut.
    EXPECT_EQ(ExtractFileNameOnly(u"C:\\dir\\name.tar.gz"), u"name.tar");
    EXPECT_EQ(ExtractFileNameOnly(u"/tmp/readme"), u"readme");
    // Positions are 1-based, and 0 means not found, which is also the result for a start of 0 or a
    // start past the end.
    EXPECT_EQ(FindCharFrom(u'=', u"a=b=c", 1), 2);
    EXPECT_EQ(FindCharFrom(u'=', u"a=b=c", 3), 4);
    EXPECT_EQ(FindCharFrom(u'=', u"a=b=c", 6), 0);
    EXPECT_EQ(FindCharFrom(u'=', u"a=b", 0), 0);
    EXPECT_EQ(FindCharFrom(u'=', u"", 1), 0);
}

TEST(TextUtils, NaturalCompare)
{
    // Digit runs compare by value, so 2 sorts before 10. Case is ignored, and a prefix sorts
    // first.
    EXPECT_LT(NaturalCompare(u"a2", u"a10"), 0);
    EXPECT_GT(NaturalCompare(u"a10", u"a9"), 0);
    EXPECT_EQ(NaturalCompare(u"ABC", u"abc"), 0);
    EXPECT_LT(NaturalCompare(u"abc", u"abcd"), 0);
    EXPECT_LT(NaturalCompare(u"DSBC-32", u"DSBC-100"), 0);
}

// Part numbers handed to outside tools: what a part number can hold, nothing that could carry
// a second field or argument.
TEST(TextUtils, PartNumbersForOutsideTools)
{
    // Letters, digits, '-', '/', '_' and '.' pass, while empty text, ';', space, '=', '&', a line
    // break, non-ASCII and 41 characters fail.
    const std::pair<const char *, bool> cases[] = {
        {"5230147", true},
        {"QS-G1/4_8.A", true},
        {"", false},
        {"1;WERKS=9", false},
        {"1 2", false},
        {"1=2", false},
        {"1&2", false},
        {"1\n2", false},
        {"\xc3\xa4", false},
        {"-x", true},
        {"12345678901234567890123456789012345678901", false}};
    for (const auto &[text, ok] : cases)
        EXPECT_EQ(TextUtils::isPartNumber(QString::fromUtf8(text)), ok) << text;
}
