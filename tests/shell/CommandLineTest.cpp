#include "shell/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, Switches)
{
    const StartSwitches s = CommandLine::parse({QStringLiteral("/3"), QStringLiteral("-n"),
                                                QStringLiteral("/N2"), QStringLiteral("--N"),
                                                QStringLiteral("N"), QStringLiteral("-9")});
    EXPECT_TRUE(s.Is_DemoMode);
    EXPECT_TRUE(s.Ignore_AddInfo[3]);
    EXPECT_TRUE(s.Ignore_AddInfo[9]);
    for (int n : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_FALSE(s.Ignore_AddInfo[size_t(n)]) << n;
    EXPECT_TRUE(s.anyParameter);

    const StartSwitches onlyOdd = CommandLine::parse({QStringLiteral("/N2"), QStringLiteral("--N")});
    EXPECT_FALSE(onlyOdd.Is_DemoMode);
}

TEST(CommandLine, StaffModeNeedsTheDomainAndNoParameter)
{
    const QString domain = CommandLine::staffDomain();
    EXPECT_TRUE(CommandLine::staffMode(domain, CommandLine::parse({})));
    EXPECT_FALSE(CommandLine::staffMode(domain, CommandLine::parse({QStringLiteral("list.OV+")})));
    EXPECT_FALSE(CommandLine::staffMode(domain.toLower(), CommandLine::parse({})));
    EXPECT_FALSE(CommandLine::staffMode(QString(), CommandLine::parse({})));
}
