#include "foundation/XmlAnswer.h"

#include <gtest/gtest.h>

namespace {
const char *const kAnswer =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
    "<xQarto:Document xmlns:xQarto=\"urn:x\"><xQarto:ApplicationParameter><xQartoDocument>"
    "<PartNo Value=\"1000001\"/><PartNo Value=\"9\"/>"
    "<CADParameters>NB=<b>5</b>;<![CDATA[A<B]]></CADParameters>"
    "<xQartoDataset Name=\"Other\"><ROW PARTNO_=\"1\"/></xQartoDataset>"
    "<xQartoDataset Name=\"Parts\"><ROW PARTNO_=\"2\"/></xQartoDataset>"
    "</xQartoDocument></xQarto:ApplicationParameter></xQarto:Document>";

struct Case {
    const char *xml;
    const char *path;
    const char *expected;
};

class GetXPathValueTest : public ::testing::TestWithParam<Case> {};

TEST_P(GetXPathValueTest, ReadsOneValue)
{
    const Case &c = GetParam();
    EXPECT_EQ(GetXPathValue(QString::fromUtf8(c.path), QString::fromUtf8(c.xml)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GetXPathValueTest,
    ::testing::Values(
        // Prefixed names match as written, from the document or relative to it.
        Case{kAnswer, "/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/PartNo/@Value",
             "1000001"},
        Case{kAnswer, "xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/PartNo/@Value",
             "1000001"},
        // The first match in document order, and a predicate on an attribute.
        Case{kAnswer, "//ROW/@PARTNO_", "1"},
        Case{kAnswer, "//xQartoDataset[@Name=\"Parts\"]/ROW/@PARTNO_", "2"},
        // An element's value is all text below it, CDATA included.
        Case{kAnswer, "//CADParameters", "NB=5;A<B"},
        // Nothing selected, an invalid path, a path that selects no node, no XML at all.
        Case{kAnswer, "//Missing/@Value", ""}, Case{kAnswer, "//PartNo[", ""},
        Case{kAnswer, "count(//PartNo)", ""}, Case{"", "//PartNo/@Value", ""},
        Case{"<a><b>unclosed</a>", "//b", ""}, Case{"ERROR", "/", ""}));

TEST(XmlAnswerTest, ListsEveryMatchInDocumentOrder)
{
    const XmlAnswer answer(QString::fromUtf8(kAnswer));
    EXPECT_TRUE(answer.loaded());
    EXPECT_EQ(answer.values(QStringLiteral("//PartNo/@Value")),
              (QStringList{QStringLiteral("1000001"), QStringLiteral("9")}));
    EXPECT_FALSE(XmlAnswer(QStringLiteral("<a>")).loaded());
}
} // namespace
