/*
 * Checks the embedded language table: 65 blocks in a fixed line layout, with names, product-text
 * numbers, web pieces, texts and an end marker. It also checks that fromBytes refuses any byte
 * stream that breaks one format rule and gives an error text. Each malformed case starts from the
 * valid test table and changes one thing.
 */
#include "shell/LanguageTable.h"

#include "support/LanguageTestTable.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(LanguageTable, ShippedTableHasEveryBlockInItsLayout)
{
    const LanguageTable *table = LanguageTable::embedded();
    // ASSERT stops the test when the table is missing, since every later line dereferences it.
    ASSERT_NE(table, nullptr);
    const QStringList names = table->names();
    ASSERT_EQ(names.size(), 65);
    EXPECT_EQ(names[0], QStringLiteral("AR – العربية"));
    EXPECT_EQ(names[2], QStringLiteral("CA - Català"));
    EXPECT_EQ(names[10], QStringLiteral("EN – English GB"));
    EXPECT_EQ(names[64], QStringLiteral("ZH – 简体中文 SG"));

    // Block 10 carries the English texts the interface is described with.
    EXPECT_EQ(table->line(10, 4), QStringLiteral("en-gb_gb"));
    EXPECT_EQ(table->line(10, 5), QStringLiteral("en_gb"));
    EXPECT_EQ(table->line(10, 6), QStringLiteral("engb"));
    EXPECT_EQ(table->line(10, 13), QStringLiteral("Search"));
    EXPECT_EQ(table->line(10, 128), QStringLiteral("New version: "));
    EXPECT_EQ(table->line(10, 174), QStringLiteral("Tubing, inch "));
    EXPECT_EQ(table->line(10, 202), QStringLiteral("United Kingdom"));
    EXPECT_EQ(table->line(10, 231), QStringLiteral("OrvantaPro will restart now"));
    EXPECT_EQ(table->line(10, 232), QStringLiteral("XXX"));
    EXPECT_EQ(table->line(17, 6), QStringLiteral("enus"));
    EXPECT_EQ(table->line(4, 4), QStringLiteral("de_de"));
    EXPECT_EQ(table->line(4, 6), QStringLiteral("de"));
    EXPECT_EQ(table->line(5, 4), QStringLiteral("de-at_at"));
    EXPECT_EQ(table->line(4, 13), QStringLiteral("Suche"));
    EXPECT_EQ(table->line(6, 202), QStringLiteral("Schweiz"));
    EXPECT_EQ(table->line(28, 13), QStringLiteral("Recherche"));
    EXPECT_EQ(table->line(23, 202), QStringLiteral("México"));

    // Product-text language of every block.
    const int productText[65] = {4,  1, 98, 2,  3,  3,  3,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
                                 5,  4, 6,  6,  6,  6,  6,  6,  99, 4,  4,  7,  7,  7,  7,  4,  8,
                                 9,  4, 4,  10, 11, 12, 13, 14, 22, 15, 15, 4,  4,  16, 17, 17, 18,
                                 19, 4, 20, 21, 22, 22, 4,  23, 19, 4,  24, 25, 25, 24};
    const QRegularExpression name(QStringLiteral("^[A-Z]{2} [–-] \\S"));
    for (int b = 0; b < 65; ++b) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(name.match(table->line(b, 0)).hasMatch());
        EXPECT_EQ(table->line(b, 2).toInt(), productText[b]);
        EXPECT_EQ(table->line(b, 3) == u"-", b == 0 || b == 26 || b == 35);
        for (int k = 9; k <= 231; ++k)
            ASSERT_FALSE(table->line(b, k).isEmpty()) << k;
    }
    // Outside the table: nothing, not a neighbour's text.
    EXPECT_TRUE(table->line(65, 0).isEmpty());
    EXPECT_TRUE(table->line(0, 233).isEmpty());
    EXPECT_TRUE(table->line(-1, 5).isEmpty());
}

TEST(LanguageTable, RefusesMalformedTables)
{
    const QByteArray good = languageTestTable();
    ASSERT_NE(LanguageTable::fromBytes(good), nullptr);

    // withLine copies the valid line list, replaces one line and joins the lines again, so each
    // case breaks one rule only.
    auto withLine = [](int index, const QString &text) {
        QStringList lines = languageTestLines();
        lines[index] = text;
        return joinLanguageLines(lines);
    };
    QByteArray noFinalCrLf = good;
    // Dropping the last two bytes removes the final CR LF.
    noFinalCrLf.chop(2);
    QByteArray bareLf = good;
    bareLf.replace("\r\n", "\n");
    // A placeholder is written first and replaced in the bytes afterwards, because a QString
    // cannot carry the invalid UTF-8 pair.
    QByteArray badUtf8 = withLine(20, QStringLiteral("x"));
    badUtf8.replace("\r\nx\r\n", "\r\n\xC3\x28\r\n");
    QStringList shortBlock = languageTestLines();
    // With one line taken out, every later line moves up by one and the total is no longer a whole
    // number of blocks.
    shortBlock.removeAt(100);

    const struct {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"no byte-order mark", good.mid(3)},
        {"LF line ends", bareLf},
        {"last line without CR LF", noFinalCrLf},
        {"invalid UTF-8", badUtf8},
        {"64 blocks", joinLanguageLines(languageTestLines().mid(0, 64 * 233))},
        {"a line missing", joinLanguageLines(shortBlock)},
        {"name without dash", withLine(233, QStringLiteral("EN English"))},
        {"short separator", withLine(1, QStringLiteral("=========="))},
        {"product-text language 26", withLine(2, QStringLiteral("26"))},
        {"guest code lower case", withLine(3, QStringLiteral("engb"))},
        {"portal piece without region", withLine(4, QStringLiteral("en-gb"))},
        {"portal piece with other region", withLine(4, QStringLiteral("en-gb_us"))},
        {"redirect piece", withLine(5, QStringLiteral("EN_GB"))},
        {"host with scheme", withLine(8, QStringLiteral("https://example.com"))},
        {"host with www", withLine(8, QStringLiteral("www.example.com"))},
        {"empty text", withLine(64 * 233 + 120, QString())},
        {"no end marker", withLine(232, QStringLiteral("XX"))},
    };
    // Each refusal must return null and also leave a message in error.
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(LanguageTable::fromBytes(c.data, &error), nullptr) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}
