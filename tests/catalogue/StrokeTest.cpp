/*
 * Tests three stroke-length helpers against case tables: reading the length segment out of a type
 * code, filling a length into a type template's placeholders, and checking a length against a
 * catalogue part's allowed range. Each test loops over its table and attaches the failing input to
 * the assertion message. The range test first builds a small catalogue with the fixture, and the
 * part numbers in its cases refer to rows of that catalogue.
 */
#include "catalogue/Stroke.h"

#include "support/CatalogueFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Stroke, GetXLengthFromType)
{
    // A segment such as "x" or "1.5" gives an empty result, as do codes with fewer than three
    // dash-separated segments; a digit segment comes back exactly as written, so "0100" keeps its
    // leading zero.
    const std::vector<std::pair<QString, QString>> cases = {{"DSNU-32-100-PPV-A", "100"},
                                                            {"SLT-S-10-20-P", "20"},
                                                            {"SLT-S-10-x-P", ""},
                                                            {"DSNU-32-1.5-P", ""},
                                                            {"DSNU-32", ""},
                                                            {"DSNU", ""},
                                                            {"", ""},
                                                            {"A-B-C-0100", "0100"}};
    for (const auto &[type, stroke] : cases)
        EXPECT_EQ(Stroke::GetXLengthFromType(type), stroke) << qPrintable(type);
}

TEST(Stroke, InsertStrokeLength)
{
    struct Case {
        QString templ, stroke, result;
    };
    // Both a blank run and the ellipsis character act as placeholders, and every one is filled
    // ("A- -B- -C" gets two). A dot is accepted, but a comma or an empty stroke leaves the
    // template unchanged. Without a placeholder the stroke is appended after a trailing "-" or
    // "X", yet "DGC-18", which ends in a digit, stays as it is.
    const std::vector<Case> cases = {
        {"DSBC-32-    -PPVA", "100", "DSBC-32-100-PPVA"},
        {"DSBC-32-    -PPVA", "12.5", "DSBC-32-12.5-PPVA"},
        {"DSBC-32-    -PPVA", "12,5", "DSBC-32-    -PPVA"},
        {"DSBC-32-    -PPVA", "", "DSBC-32-    -PPVA"},
        {"DSBC-32-    -PPVA", "0100", "DSBC-32-0100-PPVA"}, // inserted as typed
        {"EGC-80-    -", "250", "EGC-80-250-"},
        {"A- -B- -C", "5", "A-5-B-5-C"},
        {QStringLiteral("A-\u2026-B"), "5", "A-5-B"},
        {"DGC-18-", "300", "DGC-18-300"},
        {"DGC-18X", "300", "DGC-18X300"},
        {"DGC-18", "300", "DGC-18"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Stroke::InsertStrokeLength(c.templ, c.stroke), c.result)
            << qPrintable(c.templ) << " / " << qPrintable(c.stroke);
}

TEST(Stroke, RangeCheck)
{
    // Part "200" and the unknown "PARTNO_" must both report NoRange; part "100" is checked against
    // 1..500 mm, as the label assertion below shows.
    const auto c = CatalogueFixture::catalogue({{"100", "DSBC-32-    -P", "X"}, {"200", "QS-8"}});
    using S = Stroke::RangeCheck::State;
    // Both ends count as in range (1 and 500), and fractions are accepted (250.5). Empty,
    // comma-decimal and non-numeric text is OutOfRange, not NoRange, so a bad entry against a
    // ranged part is still reported.
    const std::vector<std::tuple<QString, QString, S>> cases = {
        {"100", "1", S::InRange},      {"100", "500", S::InRange},    {"100", "250.5", S::InRange},
        {"100", "0.5", S::OutOfRange}, {"100", "501", S::OutOfRange}, {"100", "", S::OutOfRange},
        {"100", "2,5", S::OutOfRange}, {"100", "abc", S::OutOfRange}, {"200", "", S::NoRange},
        {"PARTNO_", "1", S::NoRange}};
    for (const auto &[partNo, stroke, state] : cases) {
        const auto r = Stroke::CheckForXLengthMinMax(*c, partNo, stroke);
        EXPECT_EQ(r.state, state) << qPrintable(partNo) << " " << qPrintable(stroke);
        // The label is only checked when a range exists, and it begins with a space.
        if (state != S::NoRange) {
            EXPECT_EQ(r.label, u" 1..500mm");
        }
    }
}

} // namespace
