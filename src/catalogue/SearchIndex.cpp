#include "SearchIndex.h"

#include "catalogue/ListData.h"
#include "catalogue/MatchText.h"
#include "catalogue/SearchOrderFormat.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstring>
#include <string_view>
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
    // The same for a key of 8-bit units.
    SortHead(const uchar *s, qsizetype size)
    {
        uchar u[16] = {};
        std::memcpy(u, s, std::size_t(std::min<qsizetype>(size, 16)));
        for (int i = 0; i < 8; ++i) {
            hi = (hi << 8) | u[i];
            lo = (lo << 8) | u[i + 8];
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

using SearchOrderFormat::isSeparator;

constexpr QStringView kGap = u"-    -";
// Blanks are separators, so a run of four of them in a type code is a stroke template.
constexpr QStringView kBlanks = u"    ";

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
    return wide ? compareUnits(wideUnits + at, size, text)
                : compareUnits(reinterpret_cast<const uchar *>(narrow) + at, size, text);
}

int SearchIndex::KeyColumn::compare(std::size_t k, QByteArrayView latin1, bool prefix) const
{
    const qsizetype at = from[k];
    qsizetype size = qsizetype(from[k + 1]) - at;
    if (prefix && size > latin1.size())
        size = latin1.size();
    const int c =
        std::memcmp(narrow + at, latin1.data(), std::size_t(std::min(size, latin1.size())));
    if (c != 0)
        return c < 0 ? -1 : 1;
    return size < latin1.size() ? -1 : (size > latin1.size() ? 1 : 0);
}

void SearchIndex::KeyColumn::makeSamples()
{
    samples.clear();
    samples.reserve((keys + kSampleStep - 1) / kSampleStep);
    for (std::size_t k = 0; k < keys; k += kSampleStep) {
        const SortHead h =
            wide ? SortHead(QStringView(wideUnits + from[k], keySize(k)), true)
                 : SortHead(reinterpret_cast<const uchar *>(narrow) + from[k], keySize(k));
        samples.emplace_back(h.hi, h.lo);
    }
}

std::size_t SearchIndex::KeyColumn::memoryBytes() const
{
    return std::size_t(narrowKeys.capacity()) + std::size_t(wideKeys.capacity()) * sizeof(QChar) +
           (ownFrom.capacity() + row.capacity() + pos.capacity() + emptyTypeKeys.capacity()) * 4 +
           samples.capacity() * sizeof(samples[0]) + minimum.memoryBytes();
}

// ---- compiled orders ---------------------------------------------------------------------------

CompiledSearchOrders::CompiledSearchOrders(QByteArrayView bytes, qsizetype lines)
{
    using namespace SearchOrderFormat;
    static_assert(std::endian::native == std::endian::little);
    const auto *words = reinterpret_cast<const quint32 *>(bytes.data());
    if (lines <= 0 || bytes.size() < qsizetype(kHeaderWords * 4) ||
        reinterpret_cast<std::uintptr_t>(words) % alignof(quint32) != 0 || words[0] != kMagic ||
        words[1] != kVersion || words[2] != quint64(lines))
        return;
    const std::size_t n = std::size_t(lines), size = std::size_t(bytes.size());
    // Every array within the bytes and aligned to its units.
    const auto fits = [size](std::size_t at, std::size_t count, std::size_t unit) {
        return at % unit == 0 && at <= size && count <= (size - at) / unit;
    };
    Column columns[kColumns];
    for (std::size_t c = 0; c < kColumns; ++c) {
        const quint32 *h = words + 3 + c * kColumnWords;
        const std::size_t unit = h[Wide] ? 2 : 1;
        if (h[Wide] > 1 || !fits(h[FromAt], n + 1, 4) || !fits(h[LinesAt], n, 4) ||
            !fits(h[UnitsAt], h[Units], unit))
            return;
        columns[c] = {h[Wide] == 1, bytes.data() + h[UnitsAt],
                      reinterpret_cast<const quint32 *>(bytes.data() + h[FromAt]),
                      reinterpret_cast<const quint32 *>(bytes.data() + h[LinesAt])};
        if (columns[c].from[0] != 0 || columns[c].from[n] != h[Units])
            return;
    }
    std::copy(std::begin(columns), std::end(columns), m_columns);
    m_lines = n;
}

// ---- build -------------------------------------------------------------------------------------

// A column's keys side by side: key j is units[start[j], start[j + 1]), the key of the j-th row
// of the rows sorted. The texts of the row records lie all over the heap; the sort and the copy
// in key order read these instead, which stay in the cache.
struct SearchIndex::PackedKeys {
    QString units;
    std::vector<quint32> start;

    QStringView operator[](std::size_t j) const
    {
        return QStringView(units.constData() + start[j], qsizetype(start[j + 1] - start[j]));
    }
    std::size_t size() const { return start.size() - 1; }
};

SearchIndex::PackedKeys SearchIndex::pack(std::span<const TListData> rows, Column column,
                                          std::span<const qint32> subset) const
{
    PackedKeys keys;
    keys.start.resize(subset.size() + 1);
    qsizetype units = 0;
    for (const qint32 r : subset)
        units += key(rows, column, r).size();
    keys.units = QString(units, Qt::Uninitialized);
    QChar *out = keys.units.data();
    qsizetype at = 0;
    for (std::size_t j = 0; j < subset.size(); ++j) {
        keys.start[j] = quint32(at);
        key(rows, column, subset[j]).withView([out, &at](QStringView k) {
            std::copy(k.begin(), k.end(), out + at);
            at += k.size();
        });
    }
    keys.start[subset.size()] = quint32(at);
    return keys;
}

void SearchIndex::build(std::span<const TListData> rows, std::span<const int> position,
                        const CompiledSearchOrders &orders, std::span<const qint32> lineRow)
{
    clear();
    const std::size_t n = rows.size();
    m_rowCount = n;
    m_flags.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        const TListData &row = rows[r];
        m_flags[r] = (row.IsAccessory || row.IsAccCategory) ? Accessory : 0;
        if (m_flags[r] & Accessory)
            m_accessoryRows.push_back(qint32(r));
    }
    std::vector<qint32> subset;
    m_compiled = !orders.isEmpty() && lineRow.size() == orders.lines() + 1 &&
                 mapCompiled(rows, orders, lineRow);
    if (m_compiled) {
        // The rows that are no catalogue line are sorted here.
        std::vector<bool> isLine(n, false);
        for (const qint32 r : lineRow)
            if (r >= 0)
                isLine[std::size_t(r)] = true;
        for (std::size_t r = 0; r < n; ++r)
            if (!isLine[r])
                subset.push_back(qint32(r));
        scanCompiledTypes(m_columns[Type]);
        scanTypes(rows, subset);
        findEmptyTypeKeys(m_columns[TypeMatchCode]);
        sortRows(rows, subset, m_extra);
    } else {
        for (KeyColumn &col : m_columns)
            col = KeyColumn();
        subset.resize(n);
        for (std::size_t r = 0; r < n; ++r)
            subset[r] = qint32(r);
        scanTypes(rows, subset);
        sortRows(rows, subset, m_columns);
    }
    std::sort(m_headSizes.begin(), m_headSizes.end());
    m_headSizes.erase(std::unique(m_headSizes.begin(), m_headSizes.end()), m_headSizes.end());
    m_built = true;
    reposition(position);
}

void SearchIndex::scanTypes(std::span<const TListData> rows, std::span<const qint32> subset)
{
    for (const qint32 r : subset) {
        const CellText &type = rows[std::size_t(r)].TYPE_;
        if (type.isEmpty())
            m_flags[std::size_t(r)] |= EmptyType;
        else if (type.size() >= 4)
            type.withView([this, r](QStringView code) {
                if (code.contains(kBlanks))
                    addTemplate(code, r);
            });
    }
}

void SearchIndex::scanCompiledTypes(const KeyColumn &types)
{
    // Empty type codes come first in key order.
    std::size_t k = 0;
    for (; k < types.size() && types.keySize(k) == 0; ++k)
        if (const std::size_t r = std::size_t(types.row[k]); r < m_rowCount)
            m_flags[r] |= EmptyType;
    const auto templateAt = [this, &types](std::size_t k, QStringView code) {
        if (const std::size_t r = std::size_t(types.row[k]); r < m_rowCount)
            addTemplate(code, qint32(r));
    };
    if (types.wide) {
        for (; k < types.size(); ++k) {
            const QStringView code(types.wideUnits + types.from[k], types.keySize(k));
            if (code.contains(kBlanks))
                templateAt(k, code);
        }
        return;
    }
    // The 8-bit keys lie one after another: a search through all of them for the blanks, each
    // hit inside one key.
    const std::string_view units(types.narrow, types.from[types.size()]);
    for (std::size_t at = units.find("    "); at != std::string_view::npos;
         at = units.find("    ", at)) {
        const std::size_t key =
            std::size_t(std::upper_bound(types.from, types.from + types.size() + 1, quint32(at)) -
                        types.from) -
            1;
        if (at + 4 > types.from[key + 1]) {
            ++at; // across two keys
            continue;
        }
        templateAt(key, QString::fromLatin1(types.narrow + types.from[key], types.keySize(key)));
        at = types.from[key + 1];
    }
}

void SearchIndex::sortRows(std::span<const TListData> rows, std::span<const qint32> subset,
                           KeyColumn *columns)
{
    const std::size_t n = subset.size();
    // The sorts share nothing but the rows they read: in a large set two run beside this
    // thread, which makes the match codes meanwhile.
    constexpr std::size_t kRowsForThreads = 4096;
    std::thread partNo, type;
    if (n >= kRowsForThreads) {
        partNo =
            std::thread([&] { sortColumn(pack(rows, PartNo, subset), columns[PartNo], subset); });
        type = std::thread([&] { sortColumn(pack(rows, Type, subset), columns[Type], subset); });
    } else {
        sortColumn(pack(rows, PartNo, subset), columns[PartNo], subset);
        sortColumn(pack(rows, Type, subset), columns[Type], subset);
    }
    qsizetype typeChars = 0;
    for (const qint32 r : subset)
        typeChars += rows[std::size_t(r)].TYPE_.size();
    PackedKeys matchCodes;
    matchCodes.units = QString(typeChars, Qt::Uninitialized);
    matchCodes.start.resize(n + 1);
    char16_t *const pool = reinterpret_cast<char16_t *>(matchCodes.units.data());
    qsizetype used = 0;
    for (std::size_t j = 0; j < n; ++j)
        rows[std::size_t(subset[j])].TYPE_.withView([&](QStringView code) {
            // The match code drops the separators; every unit is written, only the kept ones
            // advance, which spares a branch per unit.
            matchCodes.start[j] = quint32(used);
            const char16_t *in = code.utf16();
            for (qsizetype i = 0; i < code.size(); ++i) {
                const char16_t c = in[i];
                pool[used] = c;
                used += !isSeparator(c);
            }
        });
    matchCodes.start[n] = quint32(used);
    sortColumn(matchCodes, columns[TypeMatchCode], subset);
    findEmptyTypeKeys(columns[TypeMatchCode]);
    if (partNo.joinable())
        partNo.join();
    if (type.joinable())
        type.join();
}

void SearchIndex::findEmptyTypeKeys(KeyColumn &codes) const
{
    // An empty type code has an empty match code and takes no part in the match codes; a type
    // code of separators only has one too and does. Their keys come first.
    codes.emptyTypeKeys.clear();
    for (std::size_t k = 0; k < codes.size() && codes.keySize(k) == 0; ++k) {
        const std::size_t r = std::size_t(codes.row[k]);
        if (r < m_rowCount && (m_flags[r] & EmptyType))
            codes.emptyTypeKeys.push_back(qint32(k));
    }
}

void SearchIndex::sortColumn(const PackedKeys &keys, KeyColumn &col, std::span<const qint32> subset)
{
    const std::size_t n = keys.size();
    const qsizetype units = qsizetype(keys.start[n]);
    const char16_t *const packed = reinterpret_cast<const char16_t *>(keys.units.constData());
    char16_t widest = 0;
    for (qsizetype i = 0; i < units; ++i)
        widest |= packed[i];
    col.wide = widest > 0xFF;
    std::vector<SortEntry> entries(n);
    for (std::size_t j = 0; j < n; ++j)
        entries[j] = {SortHead(keys[j], col.wide), qint32(j), qint32(keys[j].size())};
    sortByHeads(entries, keys, col.wide);
    col.row.resize(n);
    col.ownFrom.resize(n + 1);
    if (col.wide)
        col.wideKeys.resize(units);
    else
        col.narrowKeys.resize(units);
    qsizetype at = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n)
            __builtin_prefetch(packed + keys.start[std::size_t(entries[k + kAhead].row)]);
        const std::size_t j = std::size_t(entries[k].row);
        col.row[k] = subset[j];
        col.ownFrom[k] = quint32(at);
        const char16_t *in = packed + keys.start[j];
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
    col.ownFrom[n] = quint32(at);
    col.keys = n;
    col.from = col.ownFrom.data();
    col.narrow = col.narrowKeys.constData();
    col.wideUnits = reinterpret_cast<const char16_t *>(col.wideKeys.constData());
    col.makeSamples();
}

namespace {

// Order of a compiled key against a text.
int compareKey(const CompiledSearchOrders::Column &c, std::size_t k, QStringView text)
{
    const qsizetype size = qsizetype(c.from[k + 1] - c.from[k]);
    return c.wide
               ? compareUnits(reinterpret_cast<const char16_t *>(c.units) + c.from[k], size, text)
               : compareUnits(reinterpret_cast<const uchar *>(c.units) + c.from[k], size, text);
}

} // namespace

bool SearchIndex::mapCompiled(std::span<const TListData> rows, const CompiledSearchOrders &orders,
                              std::span<const qint32> lineRow)
{
    const std::size_t n = orders.lines();
    const qint32 outside = qint32(m_rowCount); // the row after the last: no position
    std::size_t present = 0;
    for (std::size_t line = 1; line <= n; ++line) {
        const qint32 r = lineRow[line];
        if (r >= qint32(m_rowCount))
            return false;
        present += r >= 0;
    }
    for (int c = 0; c < kColumns; ++c) {
        const CompiledSearchOrders::Column &oc = orders.column(c);
        KeyColumn &col = m_columns[c];
        col.wide = oc.wide;
        col.narrow = oc.units;
        col.wideUnits = reinterpret_cast<const char16_t *>(oc.units);
        col.from = oc.from;
        col.keys = n;
        col.row.resize(n);
        // Every line once, keys that follow each other: a walk over the lines and the key
        // offsets, which the look-ups trust.
        std::size_t mapped = 0;
        bool fits = true;
        for (std::size_t k = 0; k < n; ++k) {
            const quint32 line = oc.line[k];
            fits &= line >= 1 && line <= n && oc.from[k] <= oc.from[k + 1];
            const qint32 r = fits ? lineRow[line] : -1;
            col.row[k] = r < 0 ? outside : r;
            mapped += r >= 0;
        }
        if (!fits || mapped != present)
            return false;
        // Keys spread over the column against the rows' own: orders of another release of the
        // tables fail here.
        constexpr std::size_t kSpots = 64;
        for (std::size_t s = 0; s < kSpots; ++s) {
            const std::size_t k = (2 * s + 1) * n / (2 * kSpots);
            const qint32 r = col.row[k];
            if (r == outside)
                continue;
            const CellText &type = rows[std::size_t(r)].TYPE_;
            const bool same = (c == TypeMatchCode ? type : key(rows, Column(c), r))
                                  .withView([&](QStringView text) {
                                      if (c != TypeMatchCode)
                                          return compareKey(oc, k, text) == 0;
                                      return compareKey(oc, k, MatchText::MatchCode(text)) == 0;
                                  });
            if (!same)
                return false;
        }
        col.makeSamples();
        if (!std::is_sorted(col.samples.begin(), col.samples.end()))
            return false;
    }
    return true;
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

void SearchIndex::repositionColumn(KeyColumn &col, std::span<const qint32> taking)
{
    if (col.size() == 0)
        return;
    col.minimum.gather(taking, col.row, col.pos);
    if (!col.emptyTypeKeys.empty()) {
        for (const qint32 k : col.emptyTypeKeys)
            col.pos[std::size_t(k)] = RangeMinimum::kNone;
        col.minimum.build(col.pos);
    }
}

void SearchIndex::reposition(std::span<const int> position)
{
    if (!m_built)
        return;
    // Accessories take no part: a copy of the positions without theirs, where there are any,
    // so that the walks below read one array. Compiled orders add the row after the last, for
    // the lines outside the list.
    std::span<const qint32> taking = position;
    if (!m_accessoryRows.empty() || m_compiled) {
        m_taking.assign(position.begin(), position.end());
        m_taking.resize(m_rowCount + 1, RangeMinimum::kNone);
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
    const auto walk = [this, taking](Column c) {
        repositionColumn(m_columns[c], taking);
        repositionColumn(m_extra[c], taking);
    };
    if (position.size() >= kRowsForThreads) {
        std::thread partNo([walk] { walk(PartNo); });
        std::thread type([walk] { walk(Type); });
        walk(TypeMatchCode);
        partNo.join();
        type.join();
    } else {
        for (int c = 0; c < kColumns; ++c)
            walk(Column(c));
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

std::pair<std::size_t, std::size_t> SearchIndex::range(const KeyColumn &col, QStringView text,
                                                       Match match)
{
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
    qint32 best = RangeMinimum::kNone;
    for (const KeyColumn *col : {&m_columns[column], &m_extra[column]}) {
        if (col->size() == 0)
            continue;
        const auto [from, to] = range(*col, text, match);
        best = std::min(best, col->minimum.min(col->pos, from, to));
    }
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
    // Compiled keys stay in the program's read-only data and are not counted.
    std::size_t bytes =
        m_flags.capacity() + m_accessoryRows.capacity() * 8 + m_taking.capacity() * sizeof(qint32);
    for (int c = 0; c < kColumns; ++c)
        bytes += m_columns[c].memoryBytes() + m_extra[c].memoryBytes();
    for (const auto &groups : m_templates)
        for (const TemplateGroup &g : groups)
            bytes += sizeof(TemplateGroup) + g.rows.capacity() * sizeof(qint32) +
                     std::size_t(g.tail.capacity()) * sizeof(QChar);
    return bytes;
}
