#include "SearchIndex.h"

#include "catalogue/ListData.h"
#include "catalogue/MatchText.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstring>
#include <thread>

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
    std::vector<qint32> &first = blockMinima(values.size());
    for (std::size_t b = 0; b < first.size(); ++b)
        first[b] = scanMin(values, b * kBlock, std::min(values.size(), (b + 1) * kBlock));
    buildLevels();
}

void RangeMinimum::gather(std::span<const qint32> source, std::span<const qint32> index,
                          std::vector<qint32> &values)
{
    const std::size_t n = index.size();
    values.resize(n);
    std::vector<qint32> &first = blockMinima(n);
    for (std::size_t b = 0; b < first.size(); ++b) {
        qint32 m = kNone;
        for (std::size_t k = b * kBlock, end = std::min(n, k + kBlock); k < end; ++k) {
            const qint32 v = source[std::size_t(index[k])];
            values[k] = v;
            m = std::min(m, v);
        }
        first[b] = m;
    }
    buildLevels();
}

std::vector<qint32> &RangeMinimum::blockMinima(std::size_t values)
{
    // Made again on every sort of the list: the levels keep their memory, as fresh pages cost
    // more than the minima.
    const std::size_t blocks = (values + kBlock - 1) / kBlock;
    m_levels.resize(std::max<std::size_t>(1, std::size_t(std::bit_width(blocks))));
    m_levels[0].resize(blocks);
    return m_levels[0];
}

void RangeMinimum::buildLevels()
{
    const std::size_t blocks = m_levels[0].size();
    for (std::size_t l = 1; l < m_levels.size(); ++l) {
        const std::size_t half = std::size_t(1) << (l - 1);
        const std::vector<qint32> &below = m_levels[l - 1];
        std::vector<qint32> &next = m_levels[l];
        next.resize(blocks - 2 * half + 1);
        for (std::size_t b = 0; b < next.size(); ++b)
            next[b] = std::min(below[b], below[b + half]);
    }
}

qint32 RangeMinimum::min(std::span<const qint32> values, std::size_t from, std::size_t to) const
{
    if (from >= to)
        return kNone;
    const std::size_t first = from / kBlock, last = (to - 1) / kBlock;
    if (last - first <= 1)
        return scanMin(values, from, to);
    qint32 m =
        std::min(scanMin(values, from, (first + 1) * kBlock), scanMin(values, last * kBlock, to));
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

// Code-unit order of a key (8- or 16-bit units) against a text.
template <class Unit> int compareUnits(const Unit *a, qsizetype size, QStringView b)
{
    const qsizetype n = std::min(size, b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i], y = b[i].unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return size < b.size() ? -1 : (size > b.size() ? 1 : 0);
}

// The first code units of a key packed so that integer order is their order: sixteen 8-bit or
// eight 16-bit units, zero after the key. Settles nearly every comparison of the build's sort.
struct SortHead {
    quint64 hi = 0, lo = 0;
    SortHead() = default;
    SortHead(QStringView s, bool wide)
    {
        // A fixed count of units, copied first, packs without a branch per unit.
        char16_t u[16] = {};
        const qsizetype n = std::min(s.size(), qsizetype(wide ? 8 : 16));
        if (n > 0)
            std::memcpy(u, s.utf16(), std::size_t(n) * sizeof(char16_t));
        if (wide) {
            for (int i = 0; i < 4; ++i) {
                hi = (hi << 16) | u[i];
                lo = (lo << 16) | u[i + 4];
            }
        } else {
            for (int i = 0; i < 8; ++i) {
                hi = (hi << 8) | u[i];
                lo = (lo << 8) | u[i + 8];
            }
        }
    }
    bool operator==(const SortHead &) const = default;
};

struct SortEntry {
    SortHead head;
    qint32 row;
    qint32 size; // of the key, so that runs of equal heads need not look at the texts
};

bool headBefore(const SortEntry &x, const SortEntry &y)
{
    if (x.head.hi != y.head.hi)
        return x.head.hi < y.head.hi;
    if (x.head.lo != y.head.lo)
        return x.head.lo < y.head.lo;
    return x.row < y.row;
}

// Byte b (0 = most significant) of an entry's head.
unsigned headByte(const SortEntry &e, int b)
{
    return unsigned(b < 8 ? e.head.hi >> (56 - 8 * b) : e.head.lo >> (56 - 8 * (b - 8))) & 0xFFu;
}

// Orders entries by head, then row: a most-significant-byte radix sort that hands small
// buckets to insertion. A comparison sort of random keys spends most of its time on
// mispredicted branches; the radix passes have none. The order is a total one, so the result
// is that of any correct sort.
void radixSort(SortEntry *a, SortEntry *scratch, std::size_t n, int byte)
{
    constexpr std::size_t kSmall = 32;
    while (n > kSmall && byte < 16) {
        std::size_t count[256] = {};
        for (std::size_t i = 0; i < n; ++i)
            ++count[headByte(a[i], byte)];
        if (count[headByte(a[0], byte)] == n) { // one bucket: nothing to move
            ++byte;
            continue;
        }
        std::size_t at[256];
        std::size_t sum = 0;
        for (int d = 0; d < 256; ++d) {
            at[d] = sum;
            sum += count[d];
        }
        for (std::size_t i = 0; i < n; ++i) // stable, so equal heads stay in row order
            scratch[at[headByte(a[i], byte)]++] = a[i];
        std::copy(scratch, scratch + n, a);
        std::size_t from = 0;
        for (int d = 0; d < 256; ++d) {
            if (count[d] > 1)
                radixSort(a + from, scratch + from, count[d], byte + 1);
            from += count[d];
        }
        return;
    }
    if (byte >= 16) {
        std::sort(a, a + n, headBefore); // equal heads: the rows decide
        return;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const SortEntry e = a[i];
        std::size_t j = i;
        for (; j > 0 && headBefore(e, a[j - 1]); --j)
            a[j] = a[j - 1];
        a[j] = e;
    }
}

// Sorts by key, equal keys in row order, comparing heads only: runs of keys whose heads are
// equal are sorted again by the heads of their next units, until the keys end. Only such runs
// read the key texts again; a comparison sort reading texts on every tie takes twice as long.
template <class Keys> void sortByHeads(std::vector<SortEntry> &entries, const Keys &keys, bool wide)
{
    const qsizetype units = wide ? 8 : 16;
    std::vector<SortEntry> scratch(entries.size());
    struct Run {
        std::size_t from, to;
        qsizetype offset; // units compared so far
    };
    std::vector<Run> runs{{0, entries.size(), 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const auto first = entries.begin() + std::ptrdiff_t(run.from);
        if (run.offset > 0) {
            for (auto e = first; e != entries.begin() + std::ptrdiff_t(run.to); ++e) {
                const QStringView k = keys[std::size_t(e->row)];
                e->head =
                    SortHead(k.size() > run.offset ? k.sliced(run.offset) : QStringView(), wide);
            }
        }
        radixSort(entries.data() + run.from, scratch.data(), run.to - run.from, 0);
        const qsizetype next = run.offset + units;
        for (std::size_t a = run.from; a < run.to;) {
            std::size_t b = a + 1;
            bool longer = entries[a].size > next;
            for (; b < run.to && entries[b].head == entries[a].head; ++b)
                longer |= entries[b].size > next;
            if (b - a > 1 && longer)
                runs.push_back({a, b, next});
            a = b;
        }
    }
}

bool isSeparator(char16_t u)
{
    return u == u'-' || u == u'/' || u == u' ' || u == u'.' || u == u',';
}

constexpr QStringView kGap = u"-    -";

// Rows ahead whose key text is asked for while a walk reads one: the texts lie all over the
// heap, so each would otherwise be a wait for memory.
constexpr std::size_t kAhead = 8;

} // namespace

const CellText &SearchIndex::key(std::span<const TListData> rows, Column column, qint32 row) const
{
    Q_ASSERT(column != TypeMatchCode); // the match codes are kept only in sorted order
    return column == PartNo ? rows[std::size_t(row)].PARTNO_ : rows[std::size_t(row)].TYPE_;
}

int SearchIndex::KeyColumn::compare(std::size_t k, QStringView text, bool prefix) const
{
    const qsizetype at = from[k];
    qsizetype size = qsizetype(from[k + 1]) - at;
    if (prefix && size > text.size())
        size = text.size();
    return wide ? compareUnits(wideKeys.utf16() + at, size, text)
                : compareUnits(reinterpret_cast<const uchar *>(narrowKeys.constData()) + at, size,
                               text);
}

int SearchIndex::KeyColumn::compare(std::size_t k, QByteArrayView latin1, bool prefix) const
{
    const qsizetype at = from[k];
    qsizetype size = qsizetype(from[k + 1]) - at;
    if (prefix && size > latin1.size())
        size = latin1.size();
    const int c = std::memcmp(narrowKeys.constData() + at, latin1.data(),
                              std::size_t(std::min(size, latin1.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return size < latin1.size() ? -1 : (size > latin1.size() ? 1 : 0);
}

// ---- build -------------------------------------------------------------------------------------

// A column's keys side by side in row order: key r is units[start[r], start[r + 1]). The texts
// of the row records lie all over the heap; the sort and the copy in key order read these
// instead, which stay in the cache.
struct SearchIndex::PackedKeys {
    QString units;
    std::vector<quint32> start;

    QStringView operator[](std::size_t r) const
    {
        return QStringView(units.constData() + start[r], qsizetype(start[r + 1] - start[r]));
    }
    std::size_t size() const { return start.size() - 1; }
};

SearchIndex::PackedKeys SearchIndex::pack(std::span<const TListData> rows, Column column) const
{
    PackedKeys keys;
    keys.start.resize(rows.size() + 1);
    qsizetype units = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        units += key(rows, column, qint32(r)).size();
    keys.units = QString(units, Qt::Uninitialized);
    QChar *out = keys.units.data();
    qsizetype at = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        keys.start[r] = quint32(at);
        key(rows, column, qint32(r)).withView([out, &at](QStringView k) {
            std::copy(k.begin(), k.end(), out + at);
            at += k.size();
        });
    }
    keys.start[rows.size()] = quint32(at);
    return keys;
}

void SearchIndex::build(std::span<const TListData> rows, std::span<const int> position)
{
    clear();
    const std::size_t n = rows.size();
    // The sorts share nothing but the rows they read: two run beside this thread, which makes
    // the flags and the match codes meanwhile. Keeps the build at the first activation short.
    std::thread partNo([&] { sortColumn(pack(rows, PartNo), PartNo); });
    std::thread type([&] { sortColumn(pack(rows, Type), Type); });
    m_flags.resize(n);
    qsizetype typeChars = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const TListData &row = rows[r];
        typeChars += row.TYPE_.size();
        m_flags[r] = quint8(((row.IsAccessory || row.IsAccCategory) ? Accessory : 0) |
                            (row.TYPE_.isEmpty() ? EmptyType : 0));
        if (m_flags[r] & Accessory)
            m_accessoryRows.push_back(qint32(r));
    }
    PackedKeys matchCodes;
    matchCodes.units = QString(typeChars, Qt::Uninitialized);
    matchCodes.start.resize(n + 1);
    char16_t *const pool = reinterpret_cast<char16_t *>(matchCodes.units.data());
    qsizetype used = 0;
    for (std::size_t r = 0; r < n; ++r)
        rows[r].TYPE_.withView([&](QStringView code) {
            // The match code drops the separators; every unit is written, only the kept ones
            // advance, which spares a branch per unit. Blanks are separators, so a run of four
            // of them is a stroke template.
            matchCodes.start[r] = quint32(used);
            const char16_t *in = code.utf16();
            int blanks = 0, mostBlanks = 0;
            for (qsizetype i = 0; i < code.size(); ++i) {
                const char16_t c = in[i];
                blanks = c == u' ' ? blanks + 1 : 0;
                mostBlanks = std::max(mostBlanks, blanks);
                pool[used] = c;
                used += !isSeparator(c);
            }
            if (mostBlanks >= 4)
                addTemplate(code, qint32(r));
        });
    matchCodes.start[n] = quint32(used);
    sortColumn(matchCodes, TypeMatchCode);
    // An empty type code has an empty match code and takes no part in the match codes; a type
    // code of separators only has one too and does. Their keys come first.
    const KeyColumn &codes = m_columns[TypeMatchCode];
    for (std::size_t k = 0; k < codes.size() && codes.from[k + 1] == codes.from[k]; ++k)
        if (m_flags[std::size_t(codes.row[k])] & EmptyType)
            m_emptyTypeKeys.push_back(qint32(k));
    partNo.join();
    type.join();
    std::sort(m_headSizes.begin(), m_headSizes.end());
    m_headSizes.erase(std::unique(m_headSizes.begin(), m_headSizes.end()), m_headSizes.end());
    m_built = true;
    reposition(position);
}

void SearchIndex::sortColumn(const PackedKeys &keys, Column column)
{
    const std::size_t n = keys.size();
    KeyColumn &col = m_columns[column];
    const qsizetype units = qsizetype(keys.start[n]);
    const char16_t *const packed = reinterpret_cast<const char16_t *>(keys.units.constData());
    char16_t widest = 0;
    for (qsizetype i = 0; i < units; ++i)
        widest |= packed[i];
    col.wide = widest > 0xFF;
    std::vector<SortEntry> entries(n);
    for (std::size_t r = 0; r < n; ++r)
        entries[r] = {SortHead(keys[r], col.wide), qint32(r), qint32(keys[r].size())};
    sortByHeads(entries, keys, col.wide);
    col.row.resize(n);
    col.from.resize(n + 1);
    if (col.wide)
        col.wideKeys.resize(units);
    else
        col.narrowKeys.resize(units);
    qsizetype at = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n)
            __builtin_prefetch(packed + keys.start[std::size_t(entries[k + kAhead].row)]);
        const std::size_t r = std::size_t(entries[k].row);
        col.row[k] = qint32(r);
        col.from[k] = quint32(at);
        const char16_t *in = packed + keys.start[r];
        const qsizetype size = entries[k].size;
        if (col.wide) {
            std::copy(in, in + size, col.wideKeys.data() + at);
        } else {
            char *out = col.narrowKeys.data() + at;
            for (qsizetype i = 0; i < size; ++i)
                out[i] = char(in[i]);
        }
        at += size;
    }
    col.from[n] = quint32(at);
    col.samples.clear();
    for (std::size_t k = 0; k < n; k += KeyColumn::kSampleStep) {
        const SortHead h(keys[std::size_t(col.row[k])], col.wide);
        col.samples.emplace_back(h.hi, h.lo);
    }
}

void SearchIndex::addTemplate(QStringView type, qint32 r)
{
    // Head: the match code before the first "-    -"; tail: the one after it, up to a second.
    const qsizetype gap = type.indexOf(kGap);
    QString head, tail;
    if (gap < 0) {
        head = MatchText::MatchCode(type);
    } else {
        head = MatchText::MatchCode(type.first(gap));
        const QStringView rest = type.mid(gap + kGap.size());
        const qsizetype next = rest.indexOf(kGap);
        tail = MatchText::MatchCode(next < 0 ? rest : rest.first(next));
    }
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

void SearchIndex::repositionColumn(Column column, std::span<const qint32> taking)
{
    KeyColumn &col = m_columns[column];
    col.minimum.gather(taking, col.row, col.pos);
    if (column == TypeMatchCode && !m_emptyTypeKeys.empty()) {
        for (const qint32 k : m_emptyTypeKeys)
            col.pos[std::size_t(k)] = RangeMinimum::kNone;
        col.minimum.build(col.pos);
    }
}

void SearchIndex::reposition(std::span<const int> position)
{
    if (!m_built)
        return;
    // Accessories take no part: a copy of the positions without theirs, where there are any,
    // so that the walks below read one array.
    std::span<const qint32> taking = position;
    if (!m_accessoryRows.empty()) {
        m_taking.assign(position.begin(), position.end());
        for (const qint32 r : m_accessoryRows)
            m_taking[std::size_t(r)] = RangeMinimum::kNone;
        taking = m_taking;
    } else {
        m_taking = {};
    }
    // Each column's walk reads the positions in its own key order, a wait for the cache on
    // nearly every key. The walks share nothing, so in a large list two run beside this
    // thread; at the release's size (some 36,000 rows) starting the threads costs about what
    // they save.
    constexpr std::size_t kRowsForThreads = 50000;
    if (position.size() >= kRowsForThreads) {
        std::thread partNo([this, taking] { repositionColumn(PartNo, taking); });
        std::thread type([this, taking] { repositionColumn(Type, taking); });
        repositionColumn(TypeMatchCode, taking);
        partNo.join();
        type.join();
    } else {
        for (int c = 0; c < kColumns; ++c)
            repositionColumn(Column(c), taking);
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

namespace {

// [from, to) of the keys that equal the text, or begin with it: a binary search for the start,
// then a gallop from it, as the range mostly holds a few keys.
template <class Column, class Text>
std::pair<std::size_t, std::size_t> keyRange(const Column &col, const Text &text, bool prefix,
                                             std::size_t lo, std::size_t hi)
{
    const std::size_t n = col.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (col.compare(mid, text, false) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::size_t from = lo;
    std::size_t step = 1;
    while (lo + step <= n && col.compare(lo + step - 1, text, prefix) <= 0) {
        lo += step;
        step *= 2;
    }
    hi = std::min(n, lo + step - 1);
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (col.compare(mid, text, prefix) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return {from, lo};
}

} // namespace

std::pair<std::size_t, std::size_t> SearchIndex::range(Column column, QStringView text,
                                                       Match match) const
{
    const KeyColumn &col = m_columns[column];
    const bool prefix = match == Match::Prefix;
    const bool latin1 =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    // The samples narrow the start down to one step of keys; they settle most comparisons by
    // their heads, in a small array that stays in the cache.
    std::size_t lo = 0, hi = col.size();
    if (col.wide || latin1) {
        const SortHead h(text, col.wide);
        const std::pair<quint64, quint64> head(h.hi, h.lo);
        std::size_t a = 0, b = col.samples.size();
        while (a < b) {
            const std::size_t j = a + (b - a) / 2;
            const bool before = col.samples[j] != head
                                    ? col.samples[j] < head
                                    : col.compare(j * KeyColumn::kSampleStep, text, false) < 0;
            if (before)
                a = j + 1;
            else
                b = j;
        }
        lo = a == 0 ? 0 : (a - 1) * KeyColumn::kSampleStep + 1;
        hi = std::min(col.size(), a * KeyColumn::kSampleStep);
    }
    // An 8-bit column meets a text of 8-bit units byte by byte.
    char bytes[64];
    if (!col.wide && latin1 && text.size() <= qsizetype(sizeof bytes)) {
        for (qsizetype i = 0; i < text.size(); ++i)
            bytes[i] = char(text[i].unicode());
        return keyRange(col, QByteArrayView(bytes, text.size()), prefix, lo, hi);
    }
    return keyRange(col, text, prefix, lo, hi);
}

int SearchIndex::firstPosition(std::span<const TListData> rows, Column column, QStringView text,
                               Match match, bool withAccessories) const
{
    if (!m_built)
        return -1;
    const auto [from, to] = range(column, text, match);
    const KeyColumn &col = m_columns[column];
    qint32 best = col.minimum.min(col.pos, from, to);
    if (withAccessories) {
        for (std::size_t i = 0; i < m_accessoryRows.size(); ++i) {
            const CellText &k = key(rows, column, m_accessoryRows[i]);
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
    std::size_t bytes = m_flags.capacity() + m_accessoryRows.capacity() * 8 +
                        (m_taking.capacity() + m_emptyTypeKeys.capacity()) * sizeof(qint32);
    for (const KeyColumn &col : m_columns)
        bytes += std::size_t(col.narrowKeys.capacity()) +
                 std::size_t(col.wideKeys.capacity()) * sizeof(QChar) +
                 (col.from.capacity() + col.row.capacity() + col.pos.capacity()) * 4 +
                 col.samples.capacity() * sizeof(col.samples[0]) + col.minimum.memoryBytes();
    for (const auto &groups : m_templates)
        for (const TemplateGroup &g : groups)
            bytes += sizeof(TemplateGroup) + g.rows.capacity() * sizeof(qint32) +
                     std::size_t(g.tail.capacity()) * sizeof(QChar);
    return bytes;
}
