#include "foundation/OnDemandModule.h"

#include "foundation/CryptoModule.h"

#include <gtest/gtest.h>

// A module that cannot be used says why, at the call that needs it, and never crashes: missing,
// or of another build whose interface version differs.
TEST(OnDemandModule, AModuleThatCannotBeUsedSaysWhy)
{
    OnDemandModule missing(QStringLiteral("orvanta-none"), "orvanta_none_v1");
    EXPECT_EQ(missing.entry(), nullptr);
    EXPECT_TRUE(missing.error().contains(u"orvanta-none.so is not in"))
        << qPrintable(missing.error());
    EXPECT_EQ(missing.entry(), nullptr); // asked again: the same answer, no second search

    OnDemandModule otherVersion(QStringLiteral("orvanta-crypto"), "orvanta_crypto_v0");
    EXPECT_EQ(otherVersion.entry(), nullptr);
    EXPECT_TRUE(otherVersion.error().contains(u"orvanta_crypto_v0"))
        << qPrintable(otherVersion.error());

    QString why;
    EXPECT_NE(CryptoModule::get(&why), nullptr) << qPrintable(why);
}
