/*
 * Holds the list filter: FilterState carries the switches and texts, and RowFilter upper-cases the
 * texts once so that ProductMatchesFilter can test each row against every active criterion. Text
 * criteria use MatchesWildcard, an iterative star-backtracking matcher with an implicit star at
 * each end. Customer search keys are consulted through CustomerKeysByPart.
 */
#include "RowFilter.h"

#include <algorithm>

QString searchKeyTypeCode(const QString &ID1, const QString &ID2)
{
    // Example: ID1 "A", ID2 "B" gives "A | B"; an empty ID2 gives just "A".
    return ID2.isEmpty() ? ID1 : ID1 + QStringLiteral(" | ") + ID2;
}

bool CustomerSearchKey::appliesTo(const TListData &row, bool onlyConfigurableKinds) const
{
    // A key for another part number never applies. A key without ID1 applies to every row of its
    // part.
    if (PartNo != row.PARTNO_)
        return false;
    if (ID1.isEmpty())
        return true;
    // With onlyConfigurableKinds set, rows whose BTN_ is neither "F" nor "X" accept the key
    // without a type comparison; without it the type code is always compared.
    if (onlyConfigurableKinds && row.BTN_ != u"F" && row.BTN_ != u"X")
        return true;
    return row.TYPE_ == typeCode();
}

bool FilterState::anyActive() const
{
    // A filter counts by its switch alone: a filter switched on with an empty text is still
    // active.
    if (typeOn || designationOn || coreRange || searchKeys)
        return true;
    for (int n = 0; n < 9; ++n)
        if (addInfoActive(n) || productFilter[std::size_t(n)])
            return true;
    return false;
}

namespace {

inline char16_t upperUnit(char16_t c)
{
    // ASCII takes the arithmetic path; other units go through QChar, one unit at a time.
    if (c < 128)
        return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
    return QChar(c).toUpper().unicode();
}

} // namespace

QString filterUpper(QStringView text)
{
    // Every unit maps to exactly one unit, so the result has the same length as the input.
    QString out(text.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = upperUnit(text[i].unicode());
    return out;
}

// Trace with filter "A?C" and value "XABC": 'A' fails against 'X', so matching restarts at value
// index 1; then 'A', '?' and 'C' match, the filter is used up, and the result is true.
bool MatchesWildcard(QStringView value, QStringView filter, bool upperValue)
{
    // The pattern is "*" + filter + "*": the leading star is the first backtrack point, the
    // trailing one accepts whatever is left once the filter is used up.
    const char16_t *v = reinterpret_cast<const char16_t *>(value.data());
    const char16_t *f = reinterpret_cast<const char16_t *>(filter.data());
    const qsizetype vn = value.size(), fn = filter.size();
    qsizetype vi = 0, fi = 0;
    qsizetype starF = 0, starV = 0; // filter position after the last star, value position then
    while (true) {
        if (fi == fn)
            return true; // the trailing star
        if (vi < vn) {
            const char16_t p = f[fi];
            if (p == u'*') {
                starF = ++fi;
                starV = vi;
                continue;
            }
            const char16_t c = upperValue ? upperUnit(v[vi]) : v[vi];
            if (p == u'?' || p == c) {
                ++vi;
                ++fi;
                continue;
            }
        } else {
            // Only stars may be left of the filter.
            while (fi < fn && f[fi] == u'*')
                ++fi;
            return fi == fn;
        }
        // Mismatch: resume one character after where the text after the last star began.
        fi = starF;
        vi = ++starV;
        // vi may equal vn, so the next pass reaches the branch that accepts a filter remainder
        // made only of stars.
        if (vi > vn)
            return false;
    }
}

// Only a reference to the state is kept. The FilterState must outlive this object, and the
// switches are read from it on every row, while the texts and m_any are fixed here.
RowFilter::RowFilter(const FilterState &state, const CustomerKeysByPart *keys)
    : m_state(state), m_keys(keys), m_any(state.anyActive())
{
    m_type = filterUpper(state.typeText);
    // Without wildcards, a substring search gives the same answer as the implicit-star match and
    // is faster. Type codes are compared as stored, not upper-cased.
    m_typePlain = !m_type.contains(u'*') && !m_type.contains(u'?');
    m_designation = filterUpper(state.designationText);
    for (std::size_t n = 0; n < 9; ++n)
        m_addInfo[n] = filterUpper(state.addInfoText[n]);
}

bool RowFilter::ProductMatchesFilter(const TListData &row) const
{
    const FilterState &s = m_state;
    if (s.typeOn && !row.TYPE_.withView([this](QStringView type) {
            return m_typePlain ? type.contains(m_type) : MatchesWildcard(type, m_type);
        }))
        return false;
    if (s.designationOn && !row.DESCRIPTION_.withView([this](QStringView d) {
            return MatchesWildcard(d, m_designation, true);
        }))
        return false;
    for (std::size_t n = 0; n < 9; ++n)
        if (s.addInfoActive(int(n)) &&
            !MatchesWildcard(row.AdditionalInformation[n], m_addInfo[n], true))
            return false;
    // Core range lets through only rows whose SEG_ is "A".
    if (s.coreRange && row.SEG_ != u"A")
        return false;
    for (std::size_t n = 0; n < 9; ++n)
        if (s.productFilter[n] && !row.Filter_[n])
            return false;
    // With search keys switched on but no key source given, every row fails.
    if (s.searchKeys && !(m_keys && m_keys->anyAppliesTo(row, false)))
        return false;
    return true;
}
