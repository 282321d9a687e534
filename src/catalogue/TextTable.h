#pragma once

#include "catalogue/CellText.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// One embedded table: its lines in resource order, numbered from 0, with a look-up that ignores
// letter case and answers the last occurrence of a value.
//
// A table made from bytes that live as long as the program (the embedded tables) reads them in
// place and decodes them on first use, so tables the session never touches cost nothing. The
// text is decoded once into a single buffer; lines are views into it, so a table of 36,000
// values costs one allocation. at(i) and the Reader hand out views that live as long as the
// table. string(i) hands out a QString that shares the table's text buffer and holds a reference
// on it, like any copy of a QString: the buffer is freed only when the table and the last such
// value are gone, so values copied into rows, parts lists and results stay valid when the
// catalogue is rebuilt or freed, at no allocation per value. Changing such a value copies it.
class TextTable {
public:
    enum class Encoding { Detect, Utf8, Utf16LE, EightBit };

    TextTable();
    TextTable(TextTable &&) noexcept;
    TextTable &operator=(TextTable &&) noexcept;
    TextTable(const TextTable &) = delete;
    TextTable &operator=(const TextTable &) = delete;
    ~TextTable();

    // Encoding from the byte-order mark (UTF-8 EF BB BF, UTF-16 LE FF FE); without a mark the
    // bytes are 8-bit text. Lines end with CR LF, LF or CR; a break at the very end adds no line.
    static TextTable fromBytes(QByteArrayView bytes);
    // Like fromBytes, but keeps only the view and decodes on first use: the bytes must outlive
    // the table.
    static TextTable fromStaticBytes(QByteArrayView bytes);
    // Like fromStaticBytes, for bytes compiled into the program: the Reader's cells then point
    // into them.
    static TextTable fromProgramBytes(QByteArrayView bytes);
    // The same with the table's line index written at build time (see CompiledLines): counting
    // the lines and starting a Reader at any line then read no table bytes. An index that does
    // not fit the bytes is left aside and the lines are found by scanning.
    static TextTable fromProgramBytes(QByteArrayView bytes, QByteArrayView lineIndex);
    static TextTable fromLines(const QStringList &lines);

    // Counting the lines of a table still in its bytes does not decode it.
    qsizetype count() const
    {
        if (m_pending)
            return m_compiled.lengths ? m_compiled.count : pendingCount();
        return qsizetype(m_lines.size());
    }
    bool isEmpty() const { return count() == 0; }
    // Line i, or an empty view when i is out of range.
    QStringView at(qsizetype i) const
    {
        ensureDecoded();
        if (i < 0 || i >= qsizetype(m_lines.size()))
            return {};
        const Line &l = m_lines[std::size_t(i)];
        return QStringView(lineData(l), l.size);
    }
    // Line i as a QString sharing (and keeping alive) the table's text buffer.
    QString string(qsizetype i) const { return string(i, 0, -1); }
    // The same for the part of line i from `from`, `length` characters (-1: to its end).
    QString string(qsizetype i, qsizetype from, qsizetype length) const;
    // The part of line i as a row cell: in place when the table reads UTF-16 compiled into the
    // program, else sharing the table's text.
    CellText cell(qsizetype i, qsizetype from = 0, qsizetype length = -1) const;

    // Index of the last line equal to value without regard to case; -1 when absent.
    qsizetype IndexOf(QStringView value) const;
    bool contains(QStringView value) const { return IndexOf(value) >= 0; }
    qsizetype IndexOf(const CellText &value) const
    {
        return value.withView([this](QStringView v) { return IndexOf(v); });
    }
    bool contains(const CellText &value) const { return IndexOf(value) >= 0; }
    qsizetype IndexOf(const QString &value) const { return IndexOf(QStringView(value)); }
    bool contains(const QString &value) const { return IndexOf(value) >= 0; }

    // Decodes the table and makes its look-up index now, before threads look values up in it.
    void prepareLookUps() const
    {
        ensureDecoded();
        if (!m_lines.empty())
            ensureHash();
    }

    // Reads the lines one after another. A table still in its bytes (8-bit or UTF-8) is read
    // in them and stays undecoded: columns that are only parsed into numbers or flags never
    // cost a decoded copy. Quickest on short lines; the view lives until the next call.
    class Reader {
    public:
        explicit Reader(const TextTable &table, qsizetype first = 0);
        // The next line; an empty view after the last one.
        QStringView next();
        // The next line as a row cell: in place when the table reads bytes compiled into the
        // program, else a copy.
        CellText nextCell();
        // The next line both ways at once.
        QStringView next(CellText &cell);
        // Passes over the next line.
        void skip();
        // Whether the lines are read in the table's bytes (8-bit or UTF-8, still undecoded):
        // then nextBytes() gives the next line as they stand and decode() its text.
        bool inBytes() const { return m_pos != nullptr; }
        QByteArrayView nextBytes();
        // The text of a line given by nextBytes(); lives until the next call.
        QStringView decode(QByteArrayView line) { return widen(line); }
        // No line is left.
        bool atEnd() const { return m_pos ? m_pos >= m_end : m_line >= m_table.count(); }

    private:
        QStringView widen(QByteArrayView line);
        const TextTable &m_table;
        qsizetype m_line;
        const char *m_pos = nullptr; // reading the bytes when set
        const char *m_end = nullptr;
        const std::uint8_t *m_lengths = nullptr; // the compiled line lengths, from m_line on
        bool m_utf8 = false;
        QString m_long;
        char16_t m_short[32];
    };

    // Lets go of the resident pages of the program's bytes that this table reads in place (or
    // read while decoding). They stay in the file: a later read maps them again.
    void releaseProgramPages() const;

    // Adds a line at the end (the fixed additions after loading).
    void append(const QString &line);

    // Bytes held by the decoded text, the line index and the hash index.
    std::size_t memoryBytes() const;

    // A line as a key of the look-up: compared and hashed without regard to case.
    struct FoldedKey {
        QStringView text;
        friend bool operator==(FoldedKey a, FoldedKey b) noexcept;
        friend size_t qHash(FoldedKey key, size_t seed) noexcept;
    };

private:
    // The line index of a table compiled into the program, written by the release generator:
    // the line count, the byte offset of every 64th line (and of the end when the count is a
    // multiple of 64), then each line's length in one byte; every line ends with CR LF.
    struct CompiledLines {
        static constexpr qsizetype kLinesPerMark = 64;
        qsizetype count = 0;
        const std::uint32_t *marks = nullptr;
        const std::uint8_t *lengths = nullptr; // null: no usable index
        // Byte offset of line k (0 <= k <= count) in the table's bytes.
        qsizetype offsetOf(qsizetype k) const
        {
            qsizetype offset = marks[k / kLinesPerMark];
            for (qsizetype j = k - k % kLinesPerMark; j < k; ++j)
                offset += lengths[j] + 2;
            return offset;
        }
    };
    static CompiledLines compiledLines(QByteArrayView bytes, QByteArrayView index);
    CompiledLines m_compiled;

    // Offset into the decoded text, or (with the top bit) the index of an appended line; eight
    // bytes a line keep the index of the larger tables small.
    struct Line {
        quint32 offset;
        quint32 size;
    };
    static constexpr quint32 kAppended = 0x80000000u;
    const QChar *lineData(const Line &l) const
    {
        return (l.offset & kAppended) ? m_appended[l.offset & ~kAppended].constData()
                                      : m_text.constData() + l.offset;
    }
    void reserveLines(std::size_t lines);
    void splitLines();
    void splitLines(QByteArrayView bytes);
    void ensureHash() const;
    void decode(QByteArrayView bytes);
    void ensureDecoded() const
    {
        if (m_pending)
            std::call_once(*m_decodeOnce,
                           [this] { const_cast<TextTable *>(this)->decodePending(); });
    }
    void decodePending();
    qsizetype pendingCount() const;

    QByteArrayView m_source; // the bytes it was made from, when it reads them in place
    // Line count of the bytes, once counted; -1 before.
    struct Count {
        std::atomic<qsizetype> lines{-1};
        Count() = default;
        Count(Count &&o) noexcept : lines(o.lines.load()) {}
        Count &operator=(Count &&o) noexcept
        {
            lines = o.lines.load();
            return *this;
        }
    };
    mutable Count m_pendingCount;
    mutable bool m_pending = false;
    bool m_programBytes = false; // m_source is compiled into the program
    mutable std::unique_ptr<std::once_flag> m_decodeOnce;

    // An allocated buffer of its own, or the program's own UTF-16 bytes read in place (then
    // m_textInProgram is set and nothing shares the buffer).
    QString m_text;
    bool m_textInProgram = false;
    std::deque<QString> m_appended; // stable storage for lines added after loading
    std::vector<Line> m_lines;
    mutable QHash<FoldedKey, qint32> m_hash; // built on first look-up
    mutable std::unique_ptr<std::once_flag> m_hashOnce;
};
