/*
 * Keeps search keys as UTF-8 lines packed into one byte buffer, each line being CustPartNo=PartNo
 * followed by semicolon-separated fields and a newline, and finds them through a list of start
 * offsets. Callers add lines, then call finish, which trims memory, can sort the lines without
 * case and builds the lookups; push_back appends one key and rebuilds them at once. The lookups
 * are a part-number hash whose slots head chains of keys, an ID1 order and a customer-number
 * order. All of them hold key indices into the offsets and are read through line, custBytes and
 * fieldBytes.
 */
#include "AddOnFiles.h"
#include "foundation/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace AddOn {

namespace {
// The order of QString::compare without case, on UTF-8 lines: ASCII folds byte by byte (as Qt
// folds it, to lower case); from the first difference outside ASCII Qt decides.
bool lessWithoutCase(QByteArrayView a, QByteArrayView b)
{
    // Bytes that are equal as they stand need no folding; for ASCII pairs only A to Z fold, so 'B'
    // matches 'b' and 'a' sorts before 'B'.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        auto x = uchar(a[i]), y = uchar(b[i]);
        if (x == y)
            continue;
        if (x < 0x80 && y < 0x80) {
            if (x >= 'A' && x <= 'Z')
                x += 'a' - 'A';
            if (y >= 'A' && y <= 'Z')
                y += 'a' - 'A';
            if (x == y)
                continue;
            return x < y;
        }
        // From the first differing pair that is not all ASCII, the whole decoded lines are
        // compared; the equal prefix before it cannot change that result.
        return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) < 0;
    }
    // When one line is a prefix of the other, the shorter one sorts first, so "ab" comes before
    // "abc".
    return a.size() < b.size();
}

// Unsigned byte order, which for UTF-8 is code-point order; the ID1 and customer orders are both
// sorted and searched with it.
bool lessBytes(QByteArrayView a, QByteArrayView b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return uchar(x) < uchar(y); });
}

// True for text with no space, control or non-ASCII byte; empty text counts as plain.
bool plainAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return uchar(c) > 0x20 && uchar(c) < 0x80; });
}
} // namespace

// An empty ID1 is still written when ID2 is set, giving "C |  | X".
QString boxItemOf(const QString &CustPartNo, const QString &ID1, const QString &ID2)
{
    if (!ID2.isEmpty())
        return CustPartNo + QStringLiteral(" | ") + ID1 + QStringLiteral(" | ") + ID2;
    if (!ID1.isEmpty())
        return CustPartNo + QStringLiteral(" | ") + ID1;
    return CustPartNo;
}

void SearchKeyStore::reserve(qsizetype lines, qsizetype bytes)
{
    m_start.reserve(std::size_t(lines));
    m_text.reserve(bytes);
}

// Lines without '=' are dropped, so every stored line has the '=' that custBytes and fieldBytes
// split at; the offset is recorded before the bytes and newline are appended.
void SearchKeyStore::add(QStringView line)
{
    if (!line.contains(u'='))
        return;
    m_start.push_back(quint32(m_text.size()));
    m_text += line.toUtf8();
    m_text += '\n';
}

// Call this after the last add. The sort moves only offsets, so the lookup indices become
// positions in the sorted order, and buildLookups must run after it.
void SearchKeyStore::finish(bool sortByLine)
{
    m_text.squeeze();
    m_start.shrink_to_fit();
    if (sortByLine)
        std::stable_sort(m_start.begin(), m_start.end(), [this](quint32 a, quint32 b) {
            const char *text = m_text.constData();
            const auto lineAt = [&](quint32 at) {
                const auto *end = static_cast<const char *>(
                    std::memchr(text + at, '\n', std::size_t(m_text.size() - at)));
                return QByteArrayView(text + at, end - (text + at));
            };
            return lessWithoutCase(lineAt(a), lineAt(b));
        });
    buildLookups();
}

// ';' separates fields, so semicolons in the fourth info field become '|'; every lookup is rebuilt
// for each key pushed.
void SearchKeyStore::push_back(const TAddSearchKey &k)
{
    QString fourth = k.AddInfo4;
    fourth.replace(u';', u'|');
    add(QStringList{k.CustPartNo + u'=' + k.PartNo, k.ID1, k.ID2, k.DocuLink, k.PicFileName,
                    k.SymFileName, k.AddInfo1, k.AddInfo2, k.AddInfo3, fourth}
            .join(u';'));
    buildLookups();
}

// The newline that add appends after each line bounds the view, so memchr always finds one.
QByteArrayView SearchKeyStore::line(std::size_t i) const
{
    const char *text = m_text.constData();
    const char *from = text + m_start[i];
    const auto *end =
        static_cast<const char *>(std::memchr(from, '\n', std::size_t(m_text.size() - m_start[i])));
    return QByteArrayView(from, end - from);
}

QByteArrayView SearchKeyStore::custBytes(std::size_t i) const
{
    const QByteArrayView l = line(i);
    return l.first(l.indexOf('='));
}

// Field 0 is the part number after '=', field 1 is ID1 and field 2 is ID2, as push_back writes
// them. A line with fewer fields gives an empty view, and the last field runs to the end of the
// line.
QByteArrayView SearchKeyStore::fieldBytes(std::size_t i, int n) const
{
    QByteArrayView rest = line(i);
    rest = rest.sliced(rest.indexOf('=') + 1);
    for (; n > 0; --n) {
        const qsizetype semicolon = rest.indexOf(';');
        if (semicolon < 0)
            return {};
        rest = rest.sliced(semicolon + 1);
    }
    const qsizetype semicolon = rest.indexOf(';');
    return semicolon < 0 ? rest : rest.first(semicolon);
}

QString SearchKeyStore::field(std::size_t i, int n) const
{
    return QString::fromUtf8(fieldBytes(i, n));
}

QString SearchKeyStore::CustPartNo(std::size_t i) const
{
    return QString::fromUtf8(custBytes(i));
}

TAddSearchKey SearchKeyStore::at(std::size_t i) const
{
    return *TAddSearchKey::fromLine(QString::fromUtf8(line(i)));
}

QString SearchKeyStore::boxItem(std::size_t i) const
{
    return boxItemOf(CustPartNo(i), ID1(i), ID2(i));
}

// Gives the UTF-8 byte length of boxItem without building it. For cust "AB", ID1 "X" and an empty
// ID2 it is 2 + 3 + 1 = 6, the size of "AB | X"; with only ID2 set, the empty ID1 still adds its
// 3.
qsizetype SearchKeyStore::boxItemLength(std::size_t i) const
{
    const qsizetype id1 = fieldBytes(i, 1).size(), id2 = fieldBytes(i, 2).size();
    return custBytes(i).size() + (id1 > 0 || id2 > 0 ? 3 + id1 : 0) + (id2 > 0 ? 3 + id2 : 0);
}

// Linear probing over a table of 16 slots, then doubled, so the mask wraps the index. Slots hold a
// key index + 1; the probe stops at an empty slot (0) or at the slot whose head key has this part
// number.
qsizetype SearchKeyStore::partSlot(QByteArrayView partNo) const
{
    const std::size_t mask = m_partSlots.size() - 1;
    // Seeded per run, as QHash is; the low bits are mixed with the high ones for the table.
    std::size_t h = qHash(partNo, qGlobalQHashSeed());
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    std::size_t s = (h ^ (h >> 29)) & mask;
    while (m_partSlots[s] != 0 && fieldBytes(m_partSlots[s] - 1, 0) != partNo)
        s = (s + 1) & mask;
    return qsizetype(s);
}

void SearchKeyStore::buildLookups()
{
    const std::size_t n = m_start.size();
    // m_partNext[i] is one more than the next key with key i's part number, or 0 at a chain's end.
    m_partNext.assign(n, 0);
    m_partSlots.assign(16, 0);
    std::size_t parts = 0;
    // From the last key back, so that each chain runs in list order.
    for (std::size_t i = n; i-- > 0;) {
        // Each key becomes the new head of its part number's chain and links to the former head.
        quint32 &slot = m_partSlots[std::size_t(partSlot(fieldBytes(i, 0)))];
        if (slot == 0)
            ++parts;
        m_partNext[i] = slot;
        slot = quint32(i + 1);
        // Past two-thirds load the table doubles: at 16 slots the 11th part number (33 > 32) grows
        // it to 32. Only chain heads are placed again, since the chains live in m_partNext.
        if (parts * 3 > m_partSlots.size() * 2) {
            std::vector<quint32> old(m_partSlots.size() * 2, 0);
            old.swap(m_partSlots);
            for (quint32 first : old)
                if (first != 0)
                    m_partSlots[std::size_t(partSlot(fieldBytes(first - 1, 0)))] = first;
        }
    }
    m_byID1.clear();
    for (std::size_t i = 0; i < n; ++i)
        if (hasID1(i))
            m_byID1.push_back(quint32(i));
    // Stable, so keys with equal ID1 stay in list order and firstWithID1 returns the earliest.
    std::stable_sort(m_byID1.begin(), m_byID1.end(), [this](quint32 a, quint32 b) {
        return lessBytes(fieldBytes(a, 1), fieldBytes(b, 1));
    });
    m_byCust.resize(n);
    std::iota(m_byCust.begin(), m_byCust.end(), 0u);
    // Stable, so keys with equal customer numbers stay in list order.
    std::stable_sort(m_byCust.begin(), m_byCust.end(), [this](quint32 a, quint32 b) {
        return lessBytes(custBytes(a), custBytes(b));
    });
}

std::vector<quint32> SearchKeyStore::keysBeginningWith(QStringView text) const
{
    const QByteArray prefix = text.toUtf8();
    // Finds the first key not below the prefix in byte order; every key starting with the prefix
    // follows it in one run, and the second search ends that run.
    const auto from = std::partition_point(m_byCust.begin(), m_byCust.end(), [&](quint32 k) {
        return lessBytes(custBytes(k), prefix);
    });
    const auto to = std::partition_point(
        from, m_byCust.end(), [&](quint32 k) { return custBytes(k).startsWith(prefix); });
    std::vector<quint32> out(from, to);
    // Puts the keys back in list order for the caller.
    std::sort(out.begin(), out.end());
    return out;
}

qsizetype SearchKeyStore::firstWithID1(QStringView ID1) const
{
    const QByteArray wanted = ID1.toUtf8();
    const auto it = std::partition_point(m_byID1.begin(), m_byID1.end(), [&](quint32 k) {
        return lessBytes(fieldBytes(k, 1), wanted);
    });
    // Gives the earliest key whose ID1 is exactly the wanted text, or -1.
    return it != m_byID1.end() && fieldBytes(*it, 1) == wanted ? qsizetype(*it) : -1;
}

bool SearchKeyStore::anyAppliesTo(const TListData &row, bool onlyConfigurableKinds) const
{
    // For kinds other than "F" and "X", onlyConfigurableKinds lets any type match.
    const bool anyType = onlyConfigurableKinds && row.BTN_ != u"F" && row.BTN_ != u"X";
    bool applies = false;
    forEachOfPart(QString(row.PARTNO_), [&](std::size_t i) {
        // A key applies when it has no ID1, when any type is allowed, or when the row's type
        // equals its ID1/ID2 type code; the callback returns false once one applies.
        applies = !hasID1(i) || anyType || row.TYPE_ == searchKeyTypeCode(ID1(i), ID2(i));
        return !applies;
    });
    return applies;
}

qsizetype SearchKeyStore::findCustPartNo(const QString &withoutWhiteSpace, std::size_t from) const
{
    const QByteArray wanted = withoutWhiteSpace.toUtf8();
    // Linear scan starting at from, so a caller can resume after an earlier hit.
    for (std::size_t i = from; i < size(); ++i) {
        const QByteArrayView cust = custBytes(i);
        // Plain-ASCII customer numbers hold no whitespace, so their bytes are compared directly;
        // only the others are decoded and stripped.
        if (plainAscii(cust)
                ? cust == wanted
                : TextUtils::RemoveWhiteSpace(QString::fromUtf8(cust)) == withoutWhiteSpace)
            return qsizetype(i);
    }
    return -1;
}

} // namespace AddOn
