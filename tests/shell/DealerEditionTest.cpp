/*
 * Checks DealerEdition::parse, which reads numbered "key=value" lines into the dealer's name, link
 * template, download page, second link and 16-bit key. Also checks the splash screen that shows
 * the dealer's name.
 */
#include "shell/DealerEdition.h"

#include "shell/ui/ShellWindows.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(DealerEdition, ReadsTheBuildsStrings)
{
    // CRLF endings and spaces around "=" are trimmed, and a line without a number is skipped.
    const DealerEdition d =
        DealerEdition::parse("1000=Hydraulik Nord GmbH\r\n"
                             "1001=https://shop.example.net/find?part=%1&stroke=%2\r\n"
                             "1002 = https://shop.example.net/download\n"
                             "1003=https://shop.example.net/\n"
                             "junk without a number\n"
                             "1004=4711\n");
    EXPECT_TRUE(d.isDealer());
    EXPECT_EQ(d.name, QStringLiteral("Hydraulik Nord GmbH"));
    EXPECT_EQ(d.linkTemplate, QStringLiteral("https://shop.example.net/find?part=%1&stroke=%2"));
    EXPECT_EQ(d.downloadPage, QStringLiteral("https://shop.example.net/download"));
    EXPECT_EQ(d.secondLink, QStringLiteral("https://shop.example.net/"));
    EXPECT_EQ(d.key, 4711);
}

TEST(DealerEdition, KeyOutsideSixteenBitsAndTheNormalEdition)
{
    const struct {
        const char *line;
        quint16 key;
    } keys[] = {
        {"1004=65535", 65535}, {"1004=65536", 0}, {"1004=-1", 0}, {"1004=12a", 0}, {"1004=", 0}};
    for (const auto &k : keys)
        EXPECT_EQ(DealerEdition::parse(QByteArray("1000=D\n") + k.line).key, k.key) << k.line;
    // Without a 1000 name line, links and a key alone do not make a dealer edition.
    EXPECT_FALSE(DealerEdition::parse("1001=https://x/\n1004=5\n").isDealer());
    EXPECT_FALSE(DealerEdition::embedded().isDealer()) << "the tests' build is the normal edition";
}

TEST(DealerEdition, TheSplashScreenNamesTheDealer)
{
    const TSplashScreen dealerSplash(DealerEdition::parse("1000=<b>Hydraulik</b> Nord\n").name);
    EXPECT_EQ(dealerSplash.LabelTest->text(), u"<b>Hydraulik</b> Nord");
    // Plain text format shows the name's markup as typed instead of rendering it.
    EXPECT_EQ(dealerSplash.LabelTest->textFormat(), Qt::PlainText);
    EXPECT_TRUE(TSplashScreen(DealerEdition::embedded().name).LabelTest->text().isEmpty());
}
