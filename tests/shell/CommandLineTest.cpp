/*
 * Checks how command-line switches become StartSwitches, and how those switches, together with the
 * environment's domains, host name and user name, feed staff mode and the numbers that UserNumbers
 * derives. parse turns the raw arguments into flags. staffMode and UserNumbers::derive both take
 * parse's result, so a parameter on the command line can change what they decide.
 */
#include "shell/CommandLine.h"

#include "foundation/TextCipher.h"

#include <gtest/gtest.h>

TEST(CommandLine, Switches)
{
    // Slash and dash prefixes are both accepted; "/3" and "-9" mark entries 3 and 9 of
    // Ignore_AddInfo, and any argument at all sets anyParameter.
    const StartSwitches s =
        CommandLine::parse({QStringLiteral("/3"), QStringLiteral("-n"), QStringLiteral("/N2"),
                            QStringLiteral("--N"), QStringLiteral("N"), QStringLiteral("-9")});
    EXPECT_TRUE(s.Is_DemoMode);
    EXPECT_TRUE(s.Ignore_AddInfo[3]);
    EXPECT_TRUE(s.Ignore_AddInfo[9]);
    for (int n : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_FALSE(s.Ignore_AddInfo[size_t(n)]) << n;
    EXPECT_TRUE(s.anyParameter);

    // Neither "/N2" nor "--N" on its own turns demo mode on.
    const StartSwitches onlyOdd =
        CommandLine::parse({QStringLiteral("/N2"), QStringLiteral("--N")});
    EXPECT_FALSE(onlyOdd.Is_DemoMode);
}

TEST(CommandLine, StaffModeNeedsTheDomainAndNoParameter)
{
    // Staff mode needs the staff domain exactly, with its case, and an empty argument list; any
    // parameter, a lowercased domain or no domain turns it off.
    const QString domain = CommandLine::staffDomain();
    EXPECT_TRUE(CommandLine::staffMode(domain, CommandLine::parse({})));
    EXPECT_FALSE(CommandLine::staffMode(domain, CommandLine::parse({QStringLiteral("list.OV+")})));
    EXPECT_FALSE(CommandLine::staffMode(domain.toLower(), CommandLine::parse({})));
    EXPECT_FALSE(CommandLine::staffMode(QString(), CommandLine::parse({})));
}

TEST(UserNumbers, DomainKeyFallsBackToTheHostAndStaffModeOnlyToUserDomain)
{
    using Env = UserNumbers::Environment;
    // The key domain is the user domain if set, else the host domain, else the host name cut at
    // its first dot, so "pc1.lan" gives "pc1".
    EXPECT_EQ(UserNumbers::keyDomain(Env{QStringLiteral("ACME"),
                                         QStringLiteral("acme.example"),
                                         QStringLiteral("pc1.acme.example"),
                                         {}}),
              u"ACME");
    EXPECT_EQ(
        UserNumbers::keyDomain(Env{{}, QStringLiteral("acme.example"), QStringLiteral("pc1"), {}}),
        u"acme.example");
    EXPECT_EQ(UserNumbers::keyDomain(Env{{}, {}, QStringLiteral("pc1.lan"), {}}), u"pc1");

    const StartSwitches none = CommandLine::parse({});
    // The maker's domain as host domain keys files but unlocks nothing.
    const UserNumbers byHost = UserNumbers::derive(
        Env{{}, CommandLine::staffDomain(), QStringLiteral("pc"), QStringLiteral("meier")}, none);
    EXPECT_FALSE(byHost.Ulvex_Visible);
    EXPECT_EQ(byHost.ShortUserDomainInt,
              TextCipher::ShortUserDomainInt(CommandLine::staffDomain()));
    EXPECT_NE(byHost.ShortUserDomainInt, TextCipher::domainNumberRule.fallback);
    const UserNumbers staff =
        UserNumbers::derive(Env{CommandLine::staffDomain(), {}, QStringLiteral("pc"), {}}, none);
    EXPECT_TRUE(staff.Ulvex_Visible);
    EXPECT_EQ(staff.domainLabel(), QStringLiteral("D-%1").arg(staff.ShortUserDomainInt));

    // A one-letter user gets the fall-back number, shown with its four digits.
    const UserNumbers shortName = UserNumbers::derive(Env{{}, {}, {}, QStringLiteral("q")}, none);
    EXPECT_EQ(shortName.userIdText, u"5286");
    EXPECT_EQ(shortName.ShortUserIDINT, 5286);
    EXPECT_EQ(shortName.ShortUserDomainInt, TextCipher::domainNumberRule.fallback);
}
