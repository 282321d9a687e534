#include "TextTable.h"

#include "foundation/Codepage1252.h"
#include "foundation/MemoryPages.h"

#include <QStringDecoder>
#include <QSysInfo>

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

inline char16_t foldUnit(char16_t u)
{
    if (u < 128)
        return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
    return QChar(u).toCaseFolded().unicode();
}

std::uint32_t foldedHash(QStringView s)
{
    std::uint32_t h = 2166136261u;
    for (QChar c : s)
        h = (h ^ foldUnit(c.unicode())) * 16777619u;
    return h ^ (h >> 15);
}

// Case-insensitive comparison goes unit by unit, so texts of other lengths never match; texts
// that are equal as they stand need no folding.
bool equalNoCase(QStringView a, QStringView b)
{
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

} // namespace

namespace {
// Texts from this size on ask for huge pages: a table of megabytes then costs a handful of page
// mappings rather than hundreds of faults.
constexpr std::size_t kHugePageBytes = 256 * 1024;
} // namespace

TextTable::TextTable() : m_hashOnce(std::make_unique<std::once_flag>()) {}
TextTable::TextTable(TextTable &&) noexcept = default;
TextTable &TextTable::operator=(TextTable &&) noexcept = default;
TextTable::~TextTable() = default;

TextTable TextTable::fromBytes(QByteArrayView bytes)
{
    TextTable t;
    t.decode(bytes);
    return t;
}

TextTable TextTable::fromStaticBytes(QByteArrayView bytes)
{
    TextTable t;
    t.m_source = bytes;
    t.m_pending = true;
    t.m_decodeOnce = std::make_unique<std::once_flag>();
    return t;
}

TextTable TextTable::fromProgramBytes(QByteArrayView bytes)
{
    TextTable t = fromStaticBytes(bytes);
    t.m_programBytes = true;
    return t;
}

TextTable TextTable::fromProgramBytes(QByteArrayView bytes, QByteArrayView lineIndex)
{
    TextTable t = fromProgramBytes(bytes);
    t.m_compiled = compiledLines(bytes, lineIndex);
    return t;
}

TextTable::CompiledLines TextTable::compiledLines(QByteArrayView bytes, QByteArrayView index)
{
    // Used only where it agrees with the bytes: the layout's size, the first line right after
    // the byte-order mark, the end of the last line at the end of the bytes, marks rising. The
    // table's own bytes are not read here: most tables are never read at all.
    CompiledLines lines;
    std::uint32_t count = 0;
    if (index.size() < qsizetype(sizeof count) ||
        reinterpret_cast<std::uintptr_t>(index.data()) % alignof(std::uint32_t) != 0 ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian || bytes.startsWith("\xFF\xFE"))
        return {};
    std::memcpy(&count, index.data(), sizeof count);
    const qsizetype marks = qsizetype(count) / CompiledLines::kLinesPerMark + 1;
    if (index.size() != qsizetype(sizeof count) + marks * 4 + qsizetype(count))
        return {};
    lines.count = count;
    lines.marks = reinterpret_cast<const std::uint32_t *>(index.data() + sizeof count);
    const auto *lengths = reinterpret_cast<const std::uint8_t *>(index.data()) + 4 + marks * 4;
    lines.lengths = lengths;
    const qsizetype first = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool fits = lines.marks[0] == std::uint32_t(first) && lines.offsetOf(count) == bytes.size();
    for (qsizetype m = 1; fits && m < marks; ++m)
        fits = lines.marks[m] > lines.marks[m - 1] && lines.marks[m] <= bytes.size();
    return fits ? lines : CompiledLines{};
}

void TextTable::decodePending()
{
    // UTF-16 LE compiled into the program is already the text: its lines are read in place.
    const QByteArrayView units = m_source.sliced(std::min<qsizetype>(2, m_source.size()));
    if (m_programBytes && m_source.startsWith("\xFF\xFE") && units.size() % 2 == 0 &&
        reinterpret_cast<std::uintptr_t>(units.data()) % alignof(char16_t) == 0 &&
        QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        m_text =
            QString::fromRawData(reinterpret_cast<const QChar *>(units.data()), units.size() / 2);
        m_textInProgram = true;
        splitLines();
        m_pending = false;
        return;
    }
    decode(m_source);
    // The program's copy is not read again once decoded; its pages need not stay resident.
    if (m_programBytes)
        releaseProgramPages();
    else
        m_source = {};
    // Cleared last: count() from another thread waits in call_once until the lines exist.
    m_pending = false;
}

void TextTable::decode(QByteArrayView bytes)
{
    // Offsets are 31 bits; no embedded table comes near that.
    if (bytes.size() >= qsizetype(kAppended / 2))
        return;
    MemoryPages::prepareForRead(bytes.data(), std::size_t(bytes.size()));
    QStringDecoder::Encoding encoding = QStringDecoder::Latin1;
    if (bytes.size() >= 3 && bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringDecoder::Utf8;
        bytes = bytes.sliced(3);
    } else if (bytes.size() >= 2 && bytes.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        bytes = bytes.sliced(2);
    }
    // 8-bit lists are Windows-1252 (names with the euro sign, Š or Ž must match as typed).
    // The text is decoded straight into a buffer of its largest size, whose pages are mapped in
    // one go rather than faulted in one by one.
    const qsizetype most =
        encoding == QStringDecoder::Utf16LE ? bytes.size() / 2 + 1 : bytes.size();
    const std::size_t mostBytes = std::size_t(most) * sizeof(QChar);
    m_text = QString(most, Qt::Uninitialized);
    if (mostBytes >= kHugePageBytes)
        MemoryPages::preferHugePages(m_text.data(), mostBytes);
    MemoryPages::prepareForWrite(m_text.data(), mostBytes);
    QChar *out = m_text.data();
    const QChar *end;
    if (encoding == QStringDecoder::Latin1) {
        // Widened as they stand (quick on the plain-ASCII tables), then the few bytes whose
        // Windows-1252 character is not their own code are put right.
        uchar high = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            high |= b;
            out[i] = QChar(char16_t(b));
        }
        if (high & 0x80)
            for (qsizetype i = 0; i < bytes.size(); ++i)
                if (const uchar b = uchar(bytes[i]); b >= 0x80 && b < 0xA0)
                    out[i] = QChar(Codepage1252::charOf(b));
        end = out + bytes.size();
    } else {
        // Decoded as one piece: an incomplete sequence at the end becomes a replacement
        // character and a byte-order mark inside the text stays a character.
        QStringDecoder dec(encoding, QStringDecoder::Flag::Stateless |
                                         QStringDecoder::Flag::ConvertInitialBom);
        end = dec.appendToBuffer(out, bytes);
    }
    m_text.truncate(end - out);
    // Where every byte gave one character (ASCII text, 8-bit lists) the line ends are found in
    // the bytes, which is quicker than in the decoded text.
    if (encoding != QStringDecoder::Utf16LE && m_text.size() == bytes.size())
        splitLines(bytes);
    else
        splitLines();
}

QString TextTable::string(qsizetype i, qsizetype from, qsizetype length) const
{
    const QStringView line = at(i);
    if (from < 0 || from >= line.size())
        return {};
    if (length < 0 || length > line.size() - from)
        length = line.size() - from;
    if (length == 0)
        return {};
    const Line &l = m_lines[std::size_t(i)];
    if (l.offset & kAppended)
        return m_appended[l.offset & ~kAppended].mid(from, length);
    // A QString over part of m_text's buffer, counted as one more owner of it (the way a copy of
    // m_text would be): it outlives the table, and a change to it detaches into a copy.
    QString::DataPointer &text = const_cast<QString &>(m_text).data_ptr();
    auto *header = text.d_ptr();
    if (!header)
        return line.sliced(from, length).toString();
    header->ref();
    return QString(QString::DataPointer(header, text.data() + l.offset + from, length));
}

qsizetype TextTable::pendingCount() const
{
    if (const qsizetype n = m_pendingCount.lines.load(std::memory_order_relaxed); n >= 0)
        return n;
    QByteArrayView bytes = m_source;
    if (bytes.startsWith("\xFF\xFE")) {
        ensureDecoded();
        return qsizetype(m_lines.size());
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // The line rules of splitLines: CR LF, LF or CR ends a line; a last line without an end
    // counts too. UTF-8 and 8-bit text never carry these bytes inside a character.
    qsizetype lines = 0;
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i)
        lines += p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'));
    if (n > 0 && p[n - 1] != '\n' && p[n - 1] != '\r')
        ++lines;
    m_pendingCount.lines.store(lines, std::memory_order_relaxed);
    return lines;
}

void TextTable::releaseProgramPages() const
{
    if (m_programBytes)
        MemoryPages::releaseReadPages(m_source.data(), std::size_t(m_source.size()));
}

CellText TextTable::cell(qsizetype i, qsizetype from, qsizetype length) const
{
    if (!m_textInProgram)
        return CellText(string(i, from, length));
    const QStringView line = at(i);
    if (from < 0 || from >= line.size())
        return {};
    return CellText::programText(
        line.sliced(from, length < 0 || length > line.size() - from ? line.size() - from : length));
}

TextTable TextTable::fromLines(const QStringList &lines)
{
    TextTable t;
    t.m_text = lines.join(u'\n');
    if (!lines.isEmpty())
        t.m_text += u'\n';
    t.splitLines();
    return t;
}

void TextTable::reserveLines(std::size_t lines)
{
    m_lines.reserve(lines);
    MemoryPages::prepareForWrite(m_lines.data(), lines * sizeof(Line));
}

void TextTable::splitLines()
{
    m_lines.clear();
    const QChar *p = m_text.constData();
    const qsizetype n = m_text.size();
    // Counted first so that the index is allocated once at its final size (tables end their
    // lines with CR LF; a lone CR only makes the vector grow).
    const char16_t *u16 = reinterpret_cast<const char16_t *>(p);
    reserveLines(std::size_t(std::count(u16, u16 + n, u'\n') + 1));
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u != u'\r' && u != u'\n')
            continue;
        m_lines.push_back({quint32(start), quint32(i - start)});
        if (u == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        m_lines.push_back({quint32(start), quint32(n - start)});
}

void TextTable::splitLines(QByteArrayView bytes)
{
    // Same rules as above, on bytes that match the text one to one; sixteen bytes at a time
    // are checked for a line end, as most bytes are none.
    m_lines.clear();
    const char *const p = bytes.data();
    const qsizetype n = bytes.size();
    std::size_t lfs = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    {
        // Byte counters (a match subtracts -1), summed before they can overflow.
        const __m128i zero = _mm_setzero_si128();
        __m128i acc = zero;
        int rounds = 0;
        auto flush = [&] {
            const __m128i sum = _mm_sad_epu8(acc, zero);
            lfs += std::size_t(_mm_cvtsi128_si32(sum)) + std::size_t(_mm_extract_epi16(sum, 4));
            acc = zero;
            rounds = 0;
        };
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, lf));
            if (++rounds == 255)
                flush();
        }
        flush();
    }
#endif
    lfs += std::size_t(std::count(p + i, p + n, '\n'));
    reserveLines(lfs + 1);
    qsizetype start = 0;
    auto lineEnd = [&](qsizetype e) {
        if (e < start)
            return; // the LF of a CR LF
        m_lines.push_back({quint32(start), quint32(e - start)});
        start = e + 1;
        if (p[e] == '\r' && e + 1 < n && p[e + 1] == '\n')
            ++start;
    };
    i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
        while (mask) {
            lineEnd(i + std::countr_zero(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            lineEnd(i);
    if (start < n)
        m_lines.push_back({quint32(start), quint32(n - start)});
}

bool operator==(TextTable::FoldedKey a, TextTable::FoldedKey b) noexcept
{
    return equalNoCase(a.text, b.text);
}

size_t qHash(TextTable::FoldedKey key, size_t seed) noexcept
{
    return foldedHash(key.text) ^ seed;
}

void TextTable::ensureHash() const
{
    std::call_once(*m_hashOnce, [this] {
        QHash<FoldedKey, qint32> index;
        index.reserve(qsizetype(m_lines.size()));
        // A later equal value replaces the earlier one: look-ups answer the last occurrence.
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            index.insert(FoldedKey{at(qsizetype(i))}, qint32(i));
        m_hash = std::move(index);
    });
}

qsizetype TextTable::IndexOf(QStringView value) const
{
    ensureDecoded();
    if (m_lines.empty())
        return -1;
    ensureHash();
    const auto it = m_hash.constFind(FoldedKey{value});
    return it == m_hash.cend() ? -1 : *it;
}

TextTable::Reader::Reader(const TextTable &table, qsizetype first) : m_table(table), m_line(first)
{
    QByteArrayView bytes = table.m_pending ? table.m_source : QByteArrayView();
    if (bytes.startsWith("\xFF\xFE"))
        return; // UTF-16 is read from the decoded text
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
        m_utf8 = true;
    }
    m_end = bytes.data() + bytes.size();
    if (const CompiledLines &lines = table.m_compiled; lines.lengths && !bytes.isEmpty()) {
        // Straight to the line, and each line's end known without looking for it.
        const qsizetype at = std::clamp<qsizetype>(first, 0, lines.count);
        m_pos = table.m_source.data() + lines.offsetOf(at);
        m_lengths = lines.lengths + at;
        m_line = at;
        return;
    }
    m_pos = bytes.data();
    for (qsizetype i = 0; i < first && m_pos < m_end; ++i)
        nextBytes();
    m_line = first;
}

void TextTable::Reader::skip()
{
    if (m_pos)
        nextBytes();
    else
        ++m_line;
}

QByteArrayView TextTable::Reader::nextBytes()
{
    if (m_lengths) {
        if (m_pos >= m_end)
            return {};
        const QByteArrayView line(m_pos, *m_lengths++);
        m_pos += line.size() + 2;
        ++m_line;
        return line;
    }
    // Same line rules as the decoded text: CR LF, LF or CR.
    const char *p = m_pos;
    while (p < m_end && *p != '\r' && *p != '\n')
        ++p;
    const QByteArrayView line(m_pos, p - m_pos);
    if (p < m_end && *p == '\r' && p + 1 < m_end && p[1] == '\n')
        ++p;
    m_pos = p < m_end ? p + 1 : m_end;
    ++m_line;
    return line;
}

CellText TextTable::Reader::nextCell()
{
    if (!m_pos)
        m_table.ensureDecoded();
    if (!m_pos && m_table.m_textInProgram)
        return CellText::programText(next());
    if (!m_pos || !m_table.m_programBytes)
        return CellText(next().toString());
    return CellText::programBytes(nextBytes(), m_utf8);
}

QStringView TextTable::Reader::next(CellText &cell)
{
    if (!m_pos) {
        cell = m_table.cell(m_line);
        return m_table.at(m_line++);
    }
    const QByteArrayView line = nextBytes();
    const QStringView text = widen(line);
    cell =
        m_table.m_programBytes ? CellText::programBytes(line, m_utf8) : CellText(text.toString());
    return text;
}

QStringView TextTable::Reader::next()
{
    if (!m_pos)
        return m_table.at(m_line++);
    return widen(nextBytes());
}

QStringView TextTable::Reader::widen(QByteArrayView line)
{
    // Short lines of one-byte characters are widened in place.
    if (line.size() <= qsizetype(std::size(m_short))) {
        uchar high = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const uchar b = uchar(line[i]);
            high |= b;
            m_short[i] = char16_t(b);
        }
        if (!m_utf8 && high >= 0x80)
            for (qsizetype i = 0; i < line.size(); ++i)
                m_short[i] = Codepage1252::charOf(uchar(m_short[i]));
        if (!m_utf8 || high < 0x80)
            return QStringView(m_short, line.size());
    }
    m_long = m_utf8 ? QString::fromUtf8(line) : Codepage1252::toUnicode(line);
    return m_long;
}

void TextTable::append(const QString &line)
{
    ensureDecoded();
    m_lines.push_back({quint32(m_appended.size()) | kAppended, quint32(line.size())});
    m_appended.push_back(line);
    // The index is rebuilt on the next look-up.
    m_hash.clear();
    m_hashOnce = std::make_unique<std::once_flag>();
}

std::size_t TextTable::memoryBytes() const
{
    if (m_pending)
        return 0;
    std::size_t bytes = (m_textInProgram ? 0 : std::size_t(m_text.capacity()) * sizeof(QChar)) +
                        m_lines.capacity() * sizeof(Line) +
                        std::size_t(m_hash.capacity()) * (sizeof(FoldedKey) + sizeof(qint32) + 1);
    for (const QString &s : m_appended)
        bytes += std::size_t(s.capacity()) * sizeof(QChar);
    return bytes;
}
