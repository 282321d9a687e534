/*
 * Maps a locale abbreviation or a stored index to a language block, and derives from the block its
 * region, writing direction, shop flag, link texts and scheme. blockForAbbreviation walks a fixed
 * table of prefix and whole-abbreviation tests. makeLanguageState reads lines of the block from
 * the LanguageTable and combines them with the web-service settings and the date.
 * InterfaceLanguage holds the table pointer, that state and Texts for the current block. select()
 * rebuilds both and only then emits languageChanged, so listeners see state and texts that match.
 */
#include "InterfaceLanguage.h"

#include "shell/PortalGeneration.h"

#include <QLatin1StringView>

namespace {

// Locale tests in their order; a later hit replaces an earlier one. A test on two letters
// compares the abbreviation's first two characters, one on three the whole abbreviation; the
// tests `within` run only when their group's test held. A group block of -1 has no block of its
// own and only opens its inner tests.
struct SubTest {
    const char *abbrev;
    int block;
};
struct Group {
    const char *test;
    int block;
    std::initializer_list<SubTest> within;
};

// clang-format off
const Group kChoice[] = {
    {"AR", 0, {}},  {"BG", 1, {}},  {"CA", 2, {}},  {"CS", 3, {}},
    {"DE", 4, {{"DEA", 5}, {"DES", 6}}},
    {"DA", 7, {}},
    {"EN", -1, {{"ENA", 8}, {"ENC", 9}, {"ENG", 10}, {"ENI", 11}, {"ENN", 12}, {"ENM", 13},
                {"ENZ", 14}, {"ENP", 15}, {"ENE", 16}, {"ENU", 17}, {"ENS", 18}}},
    {"MSB", 13, {}}, {"MSL", 13, {}},
    {"ES", 19, {{"ESS", 20}, {"ESL", 21}, {"ESO", 22}, {"ESM", 23}, {"ESR", 24}}},
    {"ET", 25, {}}, {"FA", 26, {}}, {"FI", 27, {}},
    {"FR", 28, {{"FRB", 29}, {"FRL", 29}, {"FRC", 30}, {"FRS", 31}}},
    {"EL", 32, {}}, {"HR", 33, {}}, {"HU", 34, {}}, {"HE", 35, {}}, {"IND", 36, {}},
    {"IT", 37, {}}, {"JA", 38, {}}, {"JP", 38, {}}, {"KO", 39, {}}, {"KR", 39, {}},
    {"LT", 40, {}}, {"LV", 41, {}},
    {"NL", 43, {{"NLB", 44}}},
    {"NO", 45, {}}, {"FP", 46, {}}, {"PL", 47, {}},
    {"PT", -1, {{"PTB", 48}, {"PTG", 49}}},
    {"RO", 50, {}}, {"RU", 51, {}}, {"SV", 52, {}}, {"SK", 53, {}}, {"SL", 54, {}},
    {"SR", 56, {{"SRN", 55}, {"SRQ", 42}, {"SRB", 55}, {"SRO", 55}, {"SRS", 56}, {"SRP", 56},
                {"SRL", 56}, {"SRM", 56}}},
    {"TH", 57, {}}, {"TR", 58, {}}, {"UK", 59, {}}, {"VI", 60, {}},
    {"CH", -1, {{"CHS", 61}, {"CHT", 62}}},
    {"ZHH", 63, {}}, {"ZHI", 64, {}},
};
// clang-format on

bool inList(int block, std::initializer_list<int> list)
{
    for (int b : list) {
        if (b == block)
            return true;
    }
    return false;
}

} // namespace

LanguageChoice blockForAbbreviation(QStringView abbrev)
{
    LanguageChoice choice;
    // Two-letter tests compare against this prefix; an abbreviation shorter than two characters
    // gives a shorter prefix that no two-letter test matches.
    const QStringView prefix = abbrev.left(2);
    // Every group is tried, not just the first hit, so the last match wins: for "DES" the group
    // "DE" sets 4, then its inner "DES" sets 6.
    for (const Group &g : kChoice) {
        const QLatin1StringView test(g.test);
        const bool hit = test.size() == 2 ? prefix == test : abbrev == test;
        if (!hit)
            continue;
        if (g.block >= 0)
            choice.block = g.block;
        for (const SubTest &s : g.within) {
            if (abbrev == QLatin1StringView(s.abbrev))
                choice.block = s.block;
        }
    }
    // An abbreviation that no test matches keeps the default block, so "XYZ" gives kDefaultBlock
    // with usRange false.
    choice.usRange = abbrev == u"ENU";
    return choice;
}

LanguageChoice startupLanguage(bool overwrite, int storedIndex, QStringView abbrev)
{
    // Without the overwrite option the stored index is ignored.
    if (!overwrite)
        return blockForAbbreviation(abbrev);
    LanguageChoice choice;
    // A stored index from another version or a damaged store must not select a missing block.
    if (storedIndex >= 0 && storedIndex < LanguageTable::kBlocks)
        choice.block = storedIndex;
    // usRange stays false on this path, whatever the abbreviation.
    return choice;
}

TLFPState localFocusRegion(int block)
{
    // The lists are tried in order and the first one holding the block decides; a block in none of
    // them, including an out-of-range one, falls to EMEA.
    if (inList(block, {4, 5, 6, 31}))
        return TLFPState::lfpDACH;
    if (inList(block, {9, 17, 23, 30}))
        return TLFPState::lfpNAM;
    if (inList(block, {20, 21, 22, 24, 48}))
        return TLFPState::lfpSAM;
    if (inList(block, {38, 39}))
        return TLFPState::lfpNAS;
    if (block == 12)
        return TLFPState::lfpIN;
    if (inList(block, {8, 13, 14, 15, 16, 36, 46, 57, 60, 64}))
        return TLFPState::lfpSEA;
    if (inList(block, {61, 62, 63}))
        return TLFPState::lfpGCN;
    return TLFPState::lfpEMEA;
}

bool isRightToLeftBlock(int block)
{
    return inList(block, {0, 26, 35});
}

bool hasOnlineShop(int block)
{
    // Only blocks 1 and 41 and the right-to-left blocks lack a shop; any other index, even one
    // outside 0 to 64, counts as having one.
    return !isRightToLeftBlock(block) && !inList(block, {1, 41});
}

LanguageState makeLanguageState(const LanguageTable &table, int block, bool https,
                                const QDate &today, const WebServiceSettings &web)
{
    // The bad block is replaced before any table read, and the state records the replacement, so
    // select(99, ...) leaves block() at the default.
    if (block < 0 || block >= LanguageTable::kBlocks)
        block = LanguageTable::kDefaultBlock;
    LanguageState s;
    s.block = block;
    s.name = table.line(block, 0);
    s.productTextNumber = table.line(block, 2).toInt();
    s.LangxQartoGuest = table.line(block, 3);
    s.LangPortal = table.line(block, 4);
    s.LangReDir = table.line(block, 5);
    s.LangxQarto = table.line(block, 6);
    s.LangSPC = table.line(block, 7);
    // The two ends are swapped around a slash: a LangPortal of "ab_CD" gives "CD/ab".
    s.LangZep = s.LangPortal.right(2) + u'/' + s.LangPortal.left(2);
    s.URL_Jump = QStringLiteral("https://www.") + table.line(block, 8);
    constexpr int kChinaBlock = 61;
    const QString &host = block == kChinaBlock ? web.webSiteHostChina : web.webSiteHost;
    s.OLS_Jump = QStringLiteral("https://") + host + QStringLiteral("/jsl/") + s.LangPortal +
                 QStringLiteral("/FORMDS/login?l_user=");
    // A copy is changed, so that m_web keeps its own forceHttps while the protocol follows this
    // call's https argument.
    WebServiceSettings scheme = web;
    scheme.forceHttps = https; // the settings dialog's option as it stands now
    s.Protocol = scheme.protocol(block);
    s.IS_ZEP = PortalGeneration::isZep(block, today);
    s.CountryWithShop = hasOnlineShop(block);
    s.LocalFocusProducts = localFocusRegion(block);
    s.rightToLeft = isRightToLeftBlock(block);
    return s;
}

InterfaceLanguage::InterfaceLanguage(const LanguageTable *table, WebServiceSettings web,
                                     QObject *parent)
    : QObject(parent), m_table(table), m_web(std::move(web)),
      m_texts(table, LanguageTable::kDefaultBlock)
{
    // The object starts on the default block, with https on and today's date, and emits no
    // languageChanged; m_texts already points at the same block.
    m_state = makeLanguageState(*m_table, LanguageTable::kDefaultBlock, true, QDate::currentDate(),
                                m_web);
}

void InterfaceLanguage::select(int block, bool https, const QDate &today)
{
    // m_texts is built from m_state.block, which is already the corrected block. The signal comes
    // last, so listeners that read texts() see the new block.
    m_state = makeLanguageState(*m_table, block, https, today, m_web);
    m_texts = Texts(m_table, m_state.block);
    Q_EMIT languageChanged(m_state);
}
