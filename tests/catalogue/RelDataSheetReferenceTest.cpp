/*
 * Tests the rule that turns a configured valve type code into the type code of its reference data
 * sheet. The bare function is checked against a table of type pairs. The same rule is then checked
 * through CatalogueProductLookup on a three-product catalogue, which also turns the reference type
 * into a part number.
 */
#include "catalogue/RelDataSheetReference.h"

#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/ProductList.h"
#include "support/CatalogueFixture.h"

#include <gtest/gtest.h>

namespace {

// One pair: the configured type given in, and the reference type expected back.
struct RefCase {
    const char *configured;
    const char *reference;
};
class RelDataSheetReference : public ::testing::TestWithParam<RefCase> {};

// Both strings are made with fromLatin1, which is enough for these ASCII type codes.
TEST_P(RelDataSheetReference, RewritesTheConfiguredType)
{
    EXPECT_EQ(RelDataSheetReferenceType(QString::fromLatin1(GetParam().configured)),
              QString::fromLatin1(GetParam().reference));
}

// The last case is in lower case; the expected result keeps its lower-case letters apart from the
// rewritten segment.
INSTANTIATE_TEST_SUITE_P(Types, RelDataSheetReference,
                         ::testing::Values(
                             // The "-S" ending stays while the "QLVX-S" beginning becomes "QLVX-L".
                             RefCase{"QLVX-S-1H2-10-M5-S", "QLVX-L-1P3-10-M5-S"},
                             RefCase{"QLVX-SK-1H2-10-M5-C1", "QLVX-LK-1H2-10-M5"},
                             RefCase{"QLVX-L-1R3-14-Q6-D", "QLVX-L-1P1-14-G18"},
                             RefCase{"QLVX-BK-4-18-Q8-N2", "QLVX-BK-1-18-G14"},
                             RefCase{"QLVX-L-1P1-10A-Q3-H-W1", "QLVX-L-1P1-10A-M3-T"},
                             RefCase{"qlvx-l-1p3rl-10-t14", "qlvx-l-1P3-10-t14"}));

// Only part number 517384 gets an answer: the part number of a product whose type equals the
// reference type, or an empty string when none has it. Another part number gets an empty string
// even with a matching type.
TEST(RelDataSheetReference, OnlyTheConfigurableValveHasAReference)
{
    using CatalogueFixture::Product;
    const std::vector<Product> products = {{"517384", "QLVX-CONFIG"},
                                           {"600001", "QLVX-L-1P3-10-M5-S"},
                                           {"600002", "QLVX-L-1P1-14-G18"}};
    auto catalogue = CatalogueFixture::catalogue(products);
    // Built with default options from the same catalogue, so the lookup reads the list and the
    // catalogue together.
    auto list = std::make_shared<ProductList>();
    list->build(catalogue, {});
    const CatalogueProductLookup lookup(catalogue, list);
    EXPECT_EQ(lookup.GetRelDataSheetReference("517384", "QLVX-S-1H2-10-M5-S"), "600001");
    EXPECT_EQ(lookup.GetRelDataSheetReference("517384", "QLVX-L-1R3-14-Q6-D"), "600002");
    EXPECT_EQ(lookup.GetRelDataSheetReference("517384", "QLVX-L-9Z9-99"), "");
    EXPECT_EQ(lookup.GetRelDataSheetReference("600001", "QLVX-S-1H2-10-M5-S"), "");
}

} // namespace
