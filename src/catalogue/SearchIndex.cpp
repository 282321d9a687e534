#include "SearchIndex.h"

#include "catalogue/ListData.h"
#include "catalogue/MatchText.h"
#include "foundation/TextUtils.h"

#include <algorithm>
#include <bit>

// ---- RangeMinimum ------------------------------------------------------------------------------

namespace {

qint32 scanMin(std::span<const qint32> v, std::size_t from, std::size_t to)
{
    qint32 m = RangeMinimum::kNone;
    for (std::size_t i = from; i < to; ++i)
        m = std::min(m, v[i]);
    return m;
}

} // namespace

void RangeMinimum::build(std::span<const qint32> values)
{
    m_levels.clear();
    const std::size_t blocks = (values.size() + kBlock - 1) / kBlock;
    if (blocks == 0)
        return;
    std::vector<qint32> level(blocks);
    for (std::size_t b = 0; b < blocks; ++b)
        level[b] = scanMin(values, b * kBlock, std::min(values.size(), (b + 1) * kBlock));
    m_levels.push_back(std::move(level));
    for (std::size_t span = 2; span <= blocks; span *= 2) {
        const std::vector<qint32> &below = m_levels.back();
        std::vector<qint32> next(blocks - span + 1);
        for (std::size_t b = 0; b < next.size(); ++b)
            next[b] = std::min(below[b], below[b + span / 2]);
        m_levels.push_back(std::move(next));
    }
}

qint32 RangeMinimum::min(std::span<const qint32> values, std::size_t from, std::size_t to) const
{
    if (from >= to)
        return kNone;
    const std::size_t first = from / kBlock, last = (to - 1) / kBlock;
    if (last - first <= 1)
        return scanMin(values, from, to);
    qint32 m = std::min(scanMin(values, from, (first + 1) * kBlock),
                        scanMin(values, last * kBlock, to));
    const std::size_t count = last - first - 1;
    const int level = std::bit_width(count) - 1;
    const std::vector<qint32> &l = m_levels[std::size_t(level)];
    return std::min({m, l[first + 1], l[last - (std::size_t(1) << level)]});
}

std::size_t RangeMinimum::memoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto &l : m_levels)
        bytes += l.capacity() * sizeof(qint32);
    return bytes;
}

// ---- keys --------------------------------------------------------------------------------------

namespace {

quint64 packHead(QStringView s)
{
    // The first code unit in the high bits: integer order is the code units' order.
    quint64 h = 0;
    for (qsizetype i = 0; i < 4; ++i)
        h = (h << 16) | (i < s.size() ? quint64(s[i].unicode()) : 0);
    return h;
}

// Code-unit order of two texts whose first `from` units are known to be equal.
int compareFrom(QStringView a, QStringView b, qsizetype from)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = from; i < n; ++i)
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode() ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool isSeparator(char16_t u)
{
    return u == u'-' || u == u'/' || u == u' ' || u == u'.' || u == u',';
}

constexpr QStringView kGap = u"-    -";

} // namespace

QStringView SearchIndex::key(std::span<const TListData> rows, Column column, qint32 row) const
{
    switch (column) {
    case PartNo:
        return rows[std::size_t(row)].PARTNO_;
    case Type:
        return rows[std::size_t(row)].TYPE_;
    default: {
        const qint32 from = m_matchCodeFrom[std::size_t(row)];
        return QStringView(m_matchCodes).mid(from, m_matchCodeFrom[std::size_t(row) + 1] - from);
    }
    }
}

bool SearchIndex::takesPart(Column column, qint32 row) const
{
    const quint8 f = m_flags[std::size_t(row)];
    // An empty type code has an empty match code; a row with separators only does not.
    return !(f & Accessory) && !(column == TypeMatchCode && (f & EmptyType));
}

// ---- build -------------------------------------------------------------------------------------

void SearchIndex::build(std::span<const TListData> rows, std::span<const int> position)
{
    clear();
    const std::size_t n = rows.size();
    m_flags.resize(n);
    qsizetype typeChars = 0;
    for (const TListData &r : rows)
        typeChars += r.TYPE_.size();
    m_matchCodes.resize(typeChars);
    QChar *pool = m_matchCodes.data();
    qsizetype used = 0;
    m_matchCodeFrom.resize(n + 1);
    for (std::size_t r = 0; r < n; ++r) {
        const TListData &row = rows[r];
        m_flags[r] = quint8(((row.IsAccessory || row.IsAccCategory) ? Accessory : 0) |
                            (row.TYPE_.isEmpty() ? EmptyType : 0));
        m_matchCodeFrom[r] = qint32(used);
        // The match code drops the separators; the same walk looks for a run of four blanks.
        int blanks = 0;
        bool strokeTemplate = false;
        for (QChar c : row.TYPE_) {
            blanks = c == u' ' ? blanks + 1 : 0;
            strokeTemplate |= blanks == 4;
            if (!isSeparator(c.unicode()))
                pool[used++] = c;
        }
        if (strokeTemplate)
            addTemplate(row, qint32(r));
        if (m_flags[r] & Accessory)
            m_accessoryRows.push_back(qint32(r));
    }
    m_matchCodeFrom[n] = qint32(used);
    m_matchCodes.truncate(used);
    m_matchCodes.squeeze();
    for (int c = 0; c < kColumns; ++c)
        sortColumn(rows, Column(c));
    std::sort(m_headSizes.begin(), m_headSizes.end());
    m_headSizes.erase(std::unique(m_headSizes.begin(), m_headSizes.end()), m_headSizes.end());
    m_built = true;
    reposition(position);
}

void SearchIndex::sortColumn(std::span<const TListData> rows, Column column)
{
    const std::size_t n = rows.size();
    struct Entry {
        quint64 head;
        qint32 row;
    };
    std::vector<Entry> entries(n);
    for (std::size_t r = 0; r < n; ++r)
        entries[r] = {packHead(key(rows, column, qint32(r))), qint32(r)};
    std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (a.head != b.head)
            return a.head < b.head;
        const QStringView ka = key(rows, column, a.row), kb = key(rows, column, b.row);
        const int c = compareFrom(ka, kb, std::min<qsizetype>({4, ka.size(), kb.size()}));
        // Equal keys in row order: a stable order that does not depend on the sort.
        return c != 0 ? c < 0 : a.row < b.row;
    });
    KeyColumn &col = m_columns[column];
    col.head.resize(n);
    col.row.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        col.head[k] = entries[k].head;
        col.row[k] = entries[k].row;
    }
}

void SearchIndex::addTemplate(const TListData &row, qint32 r)
{
    const QString head = MatchText::MatchCode(TextUtils::GetToken(row.TYPE_, kGap, 1));
    const QString tail = MatchText::MatchCode(TextUtils::GetToken(row.TYPE_, kGap, 2));
    auto it = m_templates.find(QStringView(head));
    if (it == m_templates.end()) {
        m_heads.push_back(head);
        // The hash keys view the texts kept in m_heads, whose characters never move.
        it = m_templates.insert(QStringView(m_heads.back()), {});
        m_headSizes.push_back(head.size());
    }
    for (TemplateGroup &g : *it) {
        if (g.tail == tail) {
            g.rows.push_back(r);
            return;
        }
    }
    it->push_back({tail, {r}});
}

void SearchIndex::reposition(std::span<const int> position)
{
    if (!m_built)
        return;
    for (KeyColumn &col : m_columns) {
        const Column c = Column(&col - m_columns);
        col.pos.resize(col.row.size());
        for (std::size_t k = 0; k < col.row.size(); ++k)
            col.pos[k] = takesPart(c, col.row[k]) ? position[std::size_t(col.row[k])]
                                                  : RangeMinimum::kNone;
        col.minimum.build(col.pos);
    }
    for (auto &groups : m_templates) {
        for (TemplateGroup &g : groups) {
            g.minPos = RangeMinimum::kNone;
            for (qint32 r : g.rows)
                if (!(m_flags[std::size_t(r)] & Accessory))
                    g.minPos = std::min(g.minPos, qint32(position[std::size_t(r)]));
        }
    }
    m_accessoryPos.clear();
    for (qint32 r : m_accessoryRows)
        m_accessoryPos.push_back(position[std::size_t(r)]);
}

void SearchIndex::setAccessory(qint32 row, bool accessory)
{
    if (!m_built)
        return;
    quint8 &f = m_flags[std::size_t(row)];
    if (bool(f & Accessory) == accessory)
        return;
    f = accessory ? (f | Accessory) : (f & ~Accessory);
    if (accessory)
        m_accessoryRows.push_back(row);
    else
        std::erase(m_accessoryRows, row);
}

// ---- look-ups ----------------------------------------------------------------------------------

std::pair<std::size_t, std::size_t> SearchIndex::range(std::span<const TListData> rows,
                                                       Column column, QStringView text,
                                                       Match match) const
{
    const KeyColumn &col = m_columns[column];
    const quint64 h = packHead(text);
    // Order of an entry's key against the text; for a prefix, the key cut to the text's size.
    auto order = [&](std::size_t k, bool prefix) {
        quint64 eh = col.head[k], th = h;
        const qsizetype units = prefix ? std::min<qsizetype>(text.size(), 4) : 4;
        if (units < 4) {
            const quint64 mask = units == 0 ? 0 : ~quint64(0) << (16 * (4 - units));
            eh &= mask;
            th &= mask;
        }
        if (eh != th)
            return eh < th ? -1 : 1;
        QStringView e = key(rows, column, col.row[k]);
        if (prefix && e.size() > text.size())
            e = e.first(text.size());
        return compareFrom(e, text, std::min<qsizetype>({4, e.size(), text.size()}));
    };
    auto partition = [&](std::size_t lo, std::size_t hi, auto before) {
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (before(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    const std::size_t n = col.row.size();
    const std::size_t from = partition(0, n, [&](std::size_t k) { return order(k, false) < 0; });
    const bool prefix = match == Match::Prefix;
    const std::size_t to =
        partition(from, n, [&](std::size_t k) { return order(k, prefix) <= 0; });
    return {from, to};
}

int SearchIndex::firstPosition(std::span<const TListData> rows, Column column, QStringView text,
                               Match match, bool withAccessories) const
{
    if (!m_built)
        return -1;
    const auto [from, to] = range(rows, column, text, match);
    const KeyColumn &col = m_columns[column];
    qint32 best = col.minimum.min(col.pos, from, to);
    if (withAccessories) {
        for (std::size_t i = 0; i < m_accessoryRows.size(); ++i) {
            const QStringView k = key(rows, column, m_accessoryRows[i]);
            const bool hit = match == Match::Exact ? k == text : k.startsWith(text);
            if (hit)
                best = std::min(best, m_accessoryPos[i]);
        }
    }
    // Expanded accessory children will come from their overlay here, compared by list position.
    return best == RangeMinimum::kNone ? -1 : best;
}

SearchIndex::TemplateHit SearchIndex::firstTemplate(QStringView text, bool strokeIsNumber) const
{
    TemplateHit hit;
    qint32 best = RangeMinimum::kNone;
    for (const qsizetype headSize : m_headSizes) {
        if (headSize > text.size())
            break;
        const auto it = m_templates.constFind(text.first(headSize));
        if (it == m_templates.cend())
            continue;
        for (const TemplateGroup &g : *it) {
            if (g.minPos >= best || text.size() < headSize + g.tail.size() ||
                !text.endsWith(g.tail))
                continue;
            if (strokeIsNumber) {
                const QStringView stroke =
                    text.mid(headSize, text.size() - headSize - g.tail.size());
                if (stroke.startsWith(u'0') || !MatchText::TryStrToInt(stroke))
                    continue;
            }
            best = g.minPos;
            hit = {best, headSize, g.tail.size()};
        }
    }
    return hit;
}

std::size_t SearchIndex::memoryBytes() const
{
    std::size_t bytes = m_flags.capacity() + m_matchCodeFrom.capacity() * sizeof(qint32) +
                        std::size_t(m_matchCodes.capacity()) * sizeof(QChar);
    for (const KeyColumn &col : m_columns)
        bytes += col.head.capacity() * sizeof(quint64) +
                 (col.row.capacity() + col.pos.capacity()) * sizeof(qint32) +
                 col.minimum.memoryBytes();
    for (const auto &groups : m_templates)
        for (const TemplateGroup &g : groups)
            bytes += sizeof(TemplateGroup) + g.rows.capacity() * sizeof(qint32) +
                     std::size_t(g.tail.capacity()) * sizeof(QChar);
    return bytes;
}
