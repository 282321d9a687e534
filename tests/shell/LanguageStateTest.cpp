/*
 * Tests how an interface-language block is chosen and what follows from it. An abbreviation, or a
 * locale turned into one, picks a block, and a valid stored block overrides it. makeLanguageState
 * then derives the web address pieces, reading direction, shop, portal flag and region from the
 * embedded table. InterfaceLanguage::select switches the texts and signals listeners. The fixture
 * gives the state tests the embedded table, a fixed day and two host names.
 */
#include "foundation/FileUtils.h"
#include "shell/InterfaceLanguage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(LanguageChoice, AbbreviationChoosesBlock)
{
    // Each row pairs an abbreviation with the block it must select; unknown, two-letter and empty
    // abbreviations fall back to block 10.
    const struct {
        const char *abbrev;
        int block;
    } cases[] = {
        {"ENU", 17}, {"ENG", 10}, {"ENL", 10}, {"ENJ", 10}, {"EN", 10},  {"MSB", 13}, {"MSL", 13},
        {"DEU", 4},  {"DEA", 5},  {"DES", 6},  {"DEL", 4},  {"JPN", 38}, {"KOR", 39}, {"CHS", 61},
        {"CHT", 62}, {"CHX", 10}, {"ZHH", 63}, {"ZHI", 64}, {"ZHM", 10}, {"PTB", 48}, {"PTG", 49},
        {"PTX", 10}, {"FRL", 29}, {"FRA", 28}, {"SRQ", 42}, {"SRN", 55}, {"SRM", 56}, {"SRX", 56},
        {"NLB", 44}, {"IND", 36}, {"HEB", 35}, {"ARA", 0},  {"FPO", 46}, {"XYZ", 10}, {"", 10},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blockForAbbreviation(QString::fromLatin1(c.abbrev)).block, c.block) << c.abbrev;
    // Only the US abbreviation sets usRange; ENG picks an English block without it.
    EXPECT_TRUE(blockForAbbreviation(u"ENU").usRange);
    EXPECT_FALSE(blockForAbbreviation(u"ENG").usRange);
}

TEST(LanguageChoice, LocaleReachesItsBlockThroughTheAbbreviation)
{
    const struct {
        const char *locale;
        const char *abbrev;
        int block;
    } cases[] = {
        {"en_US", "ENU", 17},      {"en_GB", "ENG", 10},      {"en_SG", "ENE", 16},
        {"en_PH", "ENP", 15},      {"en_MY", "ENM", 13},      {"en_JM", "ENJ", 10},
        {"ms_BN", "MSB", 13},      {"es_PE", "ESR", 24},      {"fr_LU", "FRL", 29},
        {"sr_Latn_BA", "SRS", 56}, {"sr_Cyrl_ME", "SRQ", 42}, {"zh_SG", "ZHI", 64},
        {"zh_TW", "CHT", 62},      {"fa_IR", "FAR", 26},      {"de_AT", "DEA", 5},
        {"en_HK", "ENH", 10},      {"en_DK", "ENX", 10},      {"nn_NO", "NON", 45},
        {"nb_NO", "NOR", 45},      {"C", "IVL", 10},
    };
    for (const auto &c : cases) {
        // The locale goes through FileUtils first, so each row checks both the abbreviation and
        // the block it leads to; the "C" locale gives IVL and lands on block 10.
        const QString abbrev =
            FileUtils::WindowsLanguageAbbreviation(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(abbrev, QString::fromLatin1(c.abbrev)) << c.locale;
        EXPECT_EQ(blockForAbbreviation(abbrev).block, c.block) << c.locale;
    }
}

TEST(LanguageChoice, StoredBlockOverridesTheLocale)
{
    // When the first argument says a block is stored, that block wins over the abbreviation, and
    // usRange stays false even with ENU.
    EXPECT_EQ(startupLanguage(true, 6, u"ENU").block, 6);
    EXPECT_FALSE(startupLanguage(true, 6, u"ENU").usRange);
    EXPECT_EQ(startupLanguage(true, 0, u"DEU").block, 0);
    EXPECT_EQ(startupLanguage(true, 64, u"DEU").block, 64);
    // A damaged or foreign store must not select a block the table does not have.
    EXPECT_EQ(startupLanguage(true, 65, u"DEU").block, 10);
    // Block 64 is the last one kept, so 65 and -1 both fall back to the default 10.
    EXPECT_EQ(startupLanguage(true, -1, u"DEU").block, 10);
    // Without a stored block the number 3 is ignored and DEU decides, giving block 4.
    EXPECT_EQ(startupLanguage(false, 3, u"DEU").block, 4);
}

class LanguageStateTest : public ::testing::Test {
protected:
    // Bound by reference to the embedded table; the fixed day keeps the date-dependent IS_ZEP flag
    // the same on every run.
    const LanguageTable &table = *LanguageTable::embedded();
    const QDate today{2026, 1, 1};
    // The hosts are filled in a lambda that runs at once, so the member can stay const.
    const WebServiceSettings hosts = [] {
        WebServiceSettings web;
        web.webSiteHost = QStringLiteral("www.example.com");
        web.webSiteHostChina = QStringLiteral("www.example.cn");
        return web;
    }();
};

TEST_F(LanguageStateTest, ChinaBlockUsesRegionalSiteAndHttpsOption)
{
    // Block 61 with the HTTPS option on takes the regional host, its own login path and product
    // text number 24.
    const LanguageState s = makeLanguageState(table, 61, true, today, hosts);
    EXPECT_EQ(s.Protocol, QStringLiteral("https://www.example.cn/"));
    EXPECT_EQ(s.OLS_Jump,
              QStringLiteral("https://www.example.cn/jsl/zh-cn_cn/FORMDS/login?l_user="));
    EXPECT_EQ(s.LangZep, QStringLiteral("cn/zh"));
    EXPECT_EQ(s.LocalFocusProducts, TLFPState::lfpGCN);
    EXPECT_TRUE(s.IS_ZEP);
    EXPECT_EQ(s.productTextNumber, 24);

    // Turning the option off changes only the scheme of Protocol.
    EXPECT_EQ(makeLanguageState(table, 61, false, today, hosts).Protocol,
              QStringLiteral("http://www.example.cn/"));
    // The other Chinese blocks use the main site.
    EXPECT_EQ(makeLanguageState(table, 62, true, today, hosts).Protocol,
              QStringLiteral("https://www.example.com/"));
    // A base address set for a stand-in or mirror replaces scheme and host.
    WebServiceSettings mirror = hosts;
    mirror.serviceBaseAddress = QStringLiteral("http://127.0.0.1:8080");
    EXPECT_EQ(makeLanguageState(table, 61, true, today, mirror).Protocol,
              QStringLiteral("http://127.0.0.1:8080/"));
    // The shop login is https whatever the option says.
    EXPECT_TRUE(makeLanguageState(table, 10, false, today, hosts)
                    .OLS_Jump.startsWith(u"https://www.example.com/jsl/"));
}

TEST_F(LanguageStateTest, WebPiecesOfTheBlock)
{
    const LanguageState gb = makeLanguageState(table, 10, true, today, hosts);
    EXPECT_EQ(gb.LangxQartoGuest, QStringLiteral("ENGB"));
    EXPECT_EQ(gb.LangPortal, QStringLiteral("en-gb_gb"));
    EXPECT_EQ(gb.LangReDir, QStringLiteral("en_gb"));
    EXPECT_EQ(gb.LangxQarto, QStringLiteral("engb"));
    EXPECT_EQ(gb.LangZep, QStringLiteral("gb/en"));
    EXPECT_EQ(gb.URL_Jump, QStringLiteral("https://www.kavro.co.uk"));
    EXPECT_EQ(gb.Protocol, QStringLiteral("https://www.example.com/"));
    // Block 4's LangZep repeats its language as the region.
    EXPECT_EQ(makeLanguageState(table, 4, true, today, hosts).LangZep, QStringLiteral("de/de"));
    // Outside the table the default block applies.
    EXPECT_EQ(makeLanguageState(table, 99, true, today, hosts).block, 10);
}

TEST_F(LanguageStateTest, ReadingDirectionAndShopByBlock)
{
    // All 65 blocks are checked: blocks 0, 26 and 35 read right to left, and those three plus
    // blocks 1 and 41 have no shop.
    for (int b = 0; b < 65; ++b) {
        const LanguageState s = makeLanguageState(table, b, true, today, hosts);
        const bool rtl = b == 0 || b == 26 || b == 35;
        EXPECT_EQ(s.rightToLeft, rtl) << b;
        EXPECT_EQ(s.CountryWithShop, !rtl && b != 1 && b != 41) << b;
    }
}

TEST_F(LanguageStateTest, NewPortalFromTheGoLiveDay)
{
    // Each row gives a block, a day and whether IS_ZEP must hold then; neighbouring days show each
    // switch, blocks 2 and 17 are on even on an early day, and blocks 7 and 64 are still off on a
    // late one.
    const struct {
        int block;
        QDate day;
        bool zep;
    } cases[] = {
        {48, {2021, 8, 1}, false},   {48, {2021, 8, 2}, true},    {23, {2021, 9, 21}, false},
        {23, {2021, 9, 22}, true},   {10, {2021, 10, 14}, false}, {11, {2021, 10, 15}, true},
        {31, {2021, 10, 26}, false}, {4, {2021, 10, 27}, true},   {53, {2021, 11, 25}, false},
        {3, {2021, 11, 26}, true},   {39, {2021, 12, 5}, false},  {38, {2021, 12, 6}, true},
        {2, {2000, 1, 1}, true},     {17, {2000, 1, 1}, true},    {7, {2030, 1, 1}, false},
        {64, {2030, 1, 1}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(makeLanguageState(table, c.block, true, c.day, hosts).IS_ZEP, c.zep)
            << c.block << " " << c.day.toString(Qt::ISODate).toStdString();
}

TEST_F(LanguageStateTest, LocalFocusRegionByBlock)
{
    // localFocusRegion takes a bare block number; block 0 and 65, which is past the table, both
    // land on EMEA.
    const struct {
        int block;
        TLFPState region;
    } cases[] = {{64, TLFPState::lfpSEA},  {8, TLFPState::lfpSEA},   {61, TLFPState::lfpGCN},
                 {63, TLFPState::lfpGCN},  {10, TLFPState::lfpEMEA}, {4, TLFPState::lfpDACH},
                 {31, TLFPState::lfpDACH}, {17, TLFPState::lfpNAM},  {30, TLFPState::lfpNAM},
                 {48, TLFPState::lfpSAM},  {38, TLFPState::lfpNAS},  {39, TLFPState::lfpNAS},
                 {12, TLFPState::lfpIN},   {0, TLFPState::lfpEMEA},  {65, TLFPState::lfpEMEA}};
    for (const auto &c : cases)
        EXPECT_EQ(localFocusRegion(c.block), c.region) << c.block;
}

TEST(InterfaceLanguage, SelectSwitchesTextsAndTellsListeners)
{
    InterfaceLanguage language(LanguageTable::embedded());
    QSignalSpy spy(&language, &InterfaceLanguage::languageChanged);
    // The second argument false gives an http Protocol, as the check below shows.
    language.select(17, false, QDate(2026, 1, 1));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(language.block(), 17);
    EXPECT_EQ(language.texts().block(), 17);
    EXPECT_EQ(language.texts().line(202), QStringLiteral("United States"));
    EXPECT_EQ(language.texts().xStroke(), QStringLiteral(" Stroke length "));
    EXPECT_TRUE(language.state().Protocol.startsWith(u"http://"));
    language.select(17, false, QDate(2026, 1, 1)); // the same block again still re-translates
    EXPECT_EQ(spy.count(), 2);
}
