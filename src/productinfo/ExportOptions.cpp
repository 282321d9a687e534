/*
 * Holds the export dialog's choices and stores them. Columns are a vector of number, checked and
 * enabled kept in output order: moveUp and moveDown change a column's position, while its number
 * stays the parts-list column it stands for. The enabled flag follows the captions given to
 * setColumnCaptions. The plain switches are named once in switches() and are read and written
 * through member pointers, so load and save stay in step. load needs the captions set beforehand,
 * because it re-derives enabled from them before it reads the ticks.
 */
#include "ExportOptions.h"

#include "shell/SettingsStore.h"

#include <algorithm>
#include <utility>

namespace {

// One row of the language list: the text shown in the list and the code used for the portal.
struct Language {
    const char16_t *entry;
    const char *portal;
};
// The indexes 0 to 23 of this table are what languageIndex and the stored
// "AddLinkLanguageItemIndex" values refer to.
constexpr Language languages[ExportOptions::LanguageCount] = {
    {u"BG \u2013 \u0431\u044A\u043B\u0433\u0430\u0440\u0438\u043D", "bg_bg"},
    {u"CS \u2013 Ce\u0161tina", "cs_cz"},
    {u"DE \u2013 Deutsch", "de_de"},
    {u"EN \u2013 English GB", "en-gb_gb"},
    {u"EN \u2013 English US", "en-us_us"},
    {u"ES \u2013 Espa\u00F1ol", "es_es"},
    {u"FR \u2013 Fran\u00E7ais", "fr_fr"},
    {u"HR \u2013 Hrvatski", "hr_hr"},
    {u"HU \u2013 Magyar", "hu_hu"},
    {u"IT \u2013 Italiano", "it_it"},
    {u"JP \u2013 \u65E5\u672C\u8A9E", "ja_jp"},
    {u"KO \u2013 \uD55C\uAD6D\uC5B4", "ko_kr"},
    {u"LT \u2013 Lietuvi\u0161kai", "lt_lt"},
    {u"LV \u2013 Latvie\u0161u", "lv_lv"},
    {u"NL \u2013 Nederlands", "nl-be_be"},
    {u"PL \u2013 Polski", "pl_pl"},
    {u"PT \u2013 Portugu\u00EAs", "pt-br_br"},
    {u"RO \u2013 Rom\u00E2n\u00E3", "ro_ro"},
    {u"RU \u2013 \u0420\u0443\u0441\u0441\u043A\u0438\u0439", "ru_ru"},
    {u"SK \u2013 Slovensky", "sk_sk"},
    {u"SL \u2013 Sloven\u0161\u010Dina", "sl_si"},
    {u"TR \u2013 T\u00FCrk\u00E7e", "tr_tr"},
    {u"ZH \u2013 \u7B80\u4F53\u4E2D\u6587 CN", "zh-cn_cn"},
    {u"ZH \u2013 \u7E41\u9AD4\u4E2D\u6587 TW", "zh-tw_tw"},
};

// The default table index for each extra-language row, used when a stored index lies outside the
// table.
constexpr std::array<int, ExportOptions::ExtraLanguages> defaultLanguages = {5, 6, 9, 10};

QString numbered(const char *stem, int i)
{
    // For example, numbered("Exp", 3) gives "Exp3"; these are the settings keys for each position
    // or row.
    return QString::fromLatin1(stem) + QString::number(i);
}

// The plain switches, in the order they are read (a later one may clear an earlier one).
std::vector<std::pair<const char *, bool ExportOptions::*>> switches()
{
    // One list serves both load and save through member pointers, so a switch added here is read
    // and written alike. QuickData and QuickDataSingleCell are left out because they go through
    // the exclusive setters.
    return {
        {"ExpSym", &ExportOptions::CB_Symbol},
        {"ExpDrw", &ExportOptions::CB_Drawing},
        {"ExpPhoto", &ExportOptions::CB_Photo},
        {"TypeLink", &ExportOptions::CBTypeLink},
        {"AsLinks", &ExportOptions::CB_AsLinks},
        {"QRCode", &ExportOptions::CBQRCodeLinksWanted},
        {"QRCodeType", &ExportOptions::CBQRCodeTypeWanted},
        {"QRCodePartNo", &ExportOptions::CBQRCodePartNoWanted},
        {"MultiLine", &ExportOptions::CBMultiLine},
        {"WithTableHeader", &ExportOptions::CBWithTableHeader},
        {"WithLineNumbers", &ExportOptions::CBWithLineNumbers},
        {"ColourCodes", &ExportOptions::CB_ColourCodes},
    };
}

} // namespace

ExportOptions::ExportOptions()
{
    // At first, column i stands at position i, the first five are checked, and all are enabled
    // until captions arrive.
    for (int i = 0; i < ColumnCount; ++i)
        m_columns.push_back({i, i < 5, true});
}

void ExportOptions::setColumnCaptions(const std::array<QString, ColumnCount> &captions)
{
    m_captions = captions;
    for (std::size_t pos = 0; pos < m_columns.size(); ++pos) {
        Column &c = m_columns[pos];
        // Enabled depends on the caption of the column's number, not on its position, and position
        // 0 is always enabled; the checked state is left as it is.
        c.enabled = pos == 0 || !m_captions[std::size_t(c.number)].isEmpty();
    }
}

const QString &ExportOptions::caption(int columnNumber) const
{
    // An out-of-range number gets a reference to this empty string, which lives for the whole
    // program.
    static const QString none;
    return columnNumber >= 0 && columnNumber < ColumnCount ? m_captions[std::size_t(columnNumber)]
                                                           : none;
}

void ExportOptions::setColumnChecked(int position, bool checked)
{
    // Out-of-range and disabled positions are ignored, so a disabled entry keeps whatever tick it
    // has.
    if (position >= 0 && position < int(m_columns.size()) &&
        m_columns[std::size_t(position)].enabled)
        m_columns[std::size_t(position)].checked = checked;
}

bool ExportOptions::moveUp(int position)
{
    // Position 0 cannot move up; the swap moves number, checked and enabled together.
    if (position <= 0 || position >= int(m_columns.size()))
        return false;
    std::swap(m_columns[std::size_t(position)], m_columns[std::size_t(position - 1)]);
    return true;
}

bool ExportOptions::moveDown(int position)
{
    // The last position cannot move down, because position + 1 must still lie inside the list.
    if (position < 0 || position + 1 >= int(m_columns.size()))
        return false;
    std::swap(m_columns[std::size_t(position)], m_columns[std::size_t(position + 1)]);
    return true;
}

std::vector<int> ExportOptions::checkedColumns() const
{
    std::vector<int> out;
    // The numbers are collected in position order and include checked entries that are disabled.
    for (const Column &c : m_columns)
        if (c.checked)
            out.push_back(c.number);
    return out;
}

void ExportOptions::setQuickData(bool on)
{
    CB_QuickData = on;
    // Turning one box off does not turn the other on; both may be off at once.
    if (on)
        CB_QuickData_SingleCell = false;
}

void ExportOptions::setQuickDataSingleCell(bool on)
{
    CB_QuickData_SingleCell = on;
    if (on)
        CB_QuickData = false;
}

void ExportOptions::setAllLinks(bool on)
{
    CB_AllLinks = on;
    // The link array and CB_AllLinks are set together.
    links.fill(on);
}

void ExportOptions::SetAllCombosTo(bool on)
{
    // Set directly, without the exclusive pairing of the quick-data boxes.
    CB_Photo = CB_Symbol = CB_Drawing = on;
    for (Column &c : m_columns)
        c.checked = on;
    links.fill(on);
    CBQRCodeLinksWanted = CBQRCodeTypeWanted = CBQRCodePartNoWanted = on;
    CB_QuickData = CBTypeLink = CBWithTableHeader = CBWithLineNumbers = CB_ColourCodes = on;
    CB_AllLinks = CBMultiLine = on;
}

bool ExportOptions::allChecked() const
{
    // Only the first 12 positions, link kinds 1 to 10, the symbol and the drawing are tested; the
    // photo, the later columns and link kinds 0 and 11 do not affect the result.
    for (std::size_t pos = 0; pos < 12 && pos < m_columns.size(); ++pos)
        if (!m_columns[pos].checked)
            return false;
    for (std::size_t k = 1; k <= 10; ++k)
        if (!links[k])
            return false;
    return CB_Symbol && CB_Drawing;
}

int ExportOptions::language(int row) const
{
    // A row outside 0 to 3 gives 0, the first table entry.
    if (row < 0 || row >= ExtraLanguages)
        return 0;
    const int i = languageIndex[std::size_t(row)];
    // For example, a stored 30 in row 1 gives that row's default, 6.
    return i >= 0 && i < LanguageCount ? i : defaultLanguages[std::size_t(row)];
}

QString ExportOptions::languageEntry(int index)
{
    if (index < 0 || index >= LanguageCount)
        return {};
    return QString::fromUtf16(languages[index].entry) + u'\t';
}

QString ExportOptions::languagePortal(int index)
{
    if (index < 0 || index >= LanguageCount)
        return {};
    return QString::fromLatin1(languages[index].portal);
}

void ExportOptions::load(const SettingsStore &store)
{
    // The order: every stored column number in 0 to 19 once, in the stored order; numbers that
    // repeat or lie outside are dropped and the missing columns follow in their own order, so
    // that a damaged store can neither lose a column nor show one twice.
    std::vector<Column> order;
    std::array<bool, ColumnCount> present{};
    for (int pos = 0; pos < ColumnCount; ++pos) {
        // For example, stored numbers 3, 3 and 25 at positions 0 to 2 keep 3 once and drop the
        // repeat and 25; columns 0, 1 and 2 are appended in ascending order if no later position
        // stores them.
        const int n = store.ReadInteger(numbered("SortExp", pos), pos);
        if (n < 0 || n >= ColumnCount || present[std::size_t(n)])
            continue;
        present[std::size_t(n)] = true;
        order.push_back({n, false, true});
    }
    for (int n = 0; n < ColumnCount; ++n)
        if (!present[std::size_t(n)])
            order.push_back({n, false, true});
    m_columns = std::move(order);
    // This re-derives enabled for the new positions from the captions already set; with no
    // captions yet, only position 0 would be enabled.
    setColumnCaptions(m_captions);

    // A default-constructed instance supplies each switch's default, so the member initial values
    // are also the values used when nothing is stored.
    const ExportOptions defaults;
    for (const auto &[name, flag] : switches())
        this->*flag = store.ReadBool(QString::fromLatin1(name), defaults.*flag);
    // QuickData is applied first, so when both are stored as ticked the single-cell box wins and
    // QuickData ends cleared.
    setQuickData(store.ReadBool(QStringLiteral("QuickData"), false));
    if (store.ReadBool(QStringLiteral("QuickDataSingleCell"), false))
        setQuickDataSingleCell(true);
    for (int i = 0; i < ExtraLanguages; ++i) {
        addLanguage[std::size_t(i)] = store.ReadBool(numbered("AddLinkLanguage", i + 1), false);
        languageIndex[std::size_t(i)] = store.ReadInteger(
            numbered("AddLinkLanguageItemIndex", i + 1), defaultLanguages[std::size_t(i)]);
        // The stored index goes through language() at once, so an out-of-range value is replaced
        // by the row's default before anything uses it.
        languageIndex[std::size_t(i)] = language(i);
    }
    for (int pos = 0; pos < ColumnCount; ++pos) {
        Column &c = m_columns[std::size_t(pos)];
        // At these positions the entries stand for information that may not be shown (no
        // caption, so disabled); there a stored tick counts only while the entry is enabled.
        const bool onlyWhenEnabled = pos == 9 || pos == 10 || pos >= 13;
        // A tick that was never stored defaults to on for the first five positions. At position 9
        // a stored tick on a disabled entry is dropped, while at position 11 it is kept even when
        // the entry is disabled.
        c.checked =
            store.ReadBool(numbered("Exp", pos), pos < 5) && (c.enabled || !onlyWhenEnabled);
    }
    for (int k = 0; k < LinkKindCount; ++k)
        links[std::size_t(k)] = store.ReadBool(numbered("ExpL", k), false);
}

void ExportOptions::save(SettingsStore &store) const
{
    SettingsStore::Batch batch(store);
    for (const auto &[name, flag] : switches())
        store.WriteBool(QString::fromLatin1(name), this->*flag);
    store.WriteBool(QStringLiteral("QuickData"), CB_QuickData);
    store.WriteBool(QStringLiteral("QuickDataSingleCell"), CB_QuickData_SingleCell);
    for (int i = 0; i < ExtraLanguages; ++i) {
        store.WriteBool(numbered("AddLinkLanguage", i + 1), addLanguage[std::size_t(i)]);
        // language(i) is written rather than the raw index, so an out-of-range value is stored as
        // the default.
        store.WriteInteger(numbered("AddLinkLanguageItemIndex", i + 1), language(i));
    }
    for (int pos = 0; pos < int(m_columns.size()); ++pos) {
        store.WriteBool(numbered("Exp", pos), m_columns[std::size_t(pos)].checked);
        // Each position writes its tick and its column number, the pair that load reads back as
        // "Exp" and "SortExp".
        store.WriteInteger(numbered("SortExp", pos), m_columns[std::size_t(pos)].number);
    }
    for (int k = 0; k < LinkKindCount; ++k)
        store.WriteBool(numbered("ExpL", k), links[std::size_t(k)]);
}
