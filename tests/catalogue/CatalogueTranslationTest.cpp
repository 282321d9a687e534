/*
 * Checks how language codes pick product designations and tree-name lines. designation reads
 * languages 1 to 25 from sections of three in one list, reads languages 99 and 98 from their own
 * lists, and gives no value outside a section. treeNameLine and keepsTreeName are checked against
 * fixed expected numbers.
 */
#include "catalogue/CatalogueTranslation.h"

#include <gtest/gtest.h>

using namespace CatalogueTranslation;

TEST(LanguageCatalogue, DesignationOfEachProductTextLanguage)
{
    // 25 sections of 3 designations: "L<language>D<index>".
    QStringList productStrings;
    // Language L, index i sits at position (L - 1) * 3 + i, so language 4, index 2 is entry 11,
    // "L4D2".
    for (int L = 1; L <= 25; ++L)
        for (int i = 0; i < 3; ++i)
            productStrings << QStringLiteral("L%1D%2").arg(L).arg(i);
    const QStringList et = {QStringLiteral("ET0"), QStringLiteral("ET1"), QStringLiteral("ET2")};
    const QStringList ca = {QStringLiteral("CA0"), QStringLiteral("CA1")};

    const struct {
        int language;
        qsizetype index;
        const char *expected; // nullptr: the row keeps its description
    } cases[] = {
        {1, 0, "L1D0"},   {4, 2, "L4D2"},   {25, 1, "L25D1"}, {99, 2, "ET2"},
        {98, 1, "CA1"},   {4, -1, nullptr}, // designation code missing from the table
        {4, 3, nullptr},                    // beyond the section: not the next language's text
        {98, 2, nullptr}, {0, 0, nullptr},  {26, 0, nullptr},
    };
    for (const auto &c : cases) {
        const auto text = designation(productStrings, et, ca, c.language, c.index);
        if (c.expected)
            EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.language << "/" << c.index;
        else
            EXPECT_FALSE(text.has_value()) << c.language << "/" << c.index;
    }
}

TEST(LanguageCatalogue, TreeNamesByLanguageColumn)
{
    // All four expectations fit column * 28 + slot - 1, where languages 1 to 25 are their own slot
    // and 98 and 99 take slots 26 and 27.
    EXPECT_EQ(treeNameLine(0, 4), 3);
    EXPECT_EQ(treeNameLine(2, 1), 56);
    EXPECT_EQ(treeNameLine(1, 99), 28 + 26);
    EXPECT_EQ(treeNameLine(1, 98), 28 + 25);
    for (int kept : {8000, 8499, 8500, 8509, 9000, 9010})
        EXPECT_TRUE(keepsTreeName(kept)) << kept;
    for (int named : {7999, 8510, 8999, 9011, 9999})
        EXPECT_FALSE(keepsTreeName(named)) << named;
}
