#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

// A text field of a product row in eight bytes, where a QString takes twenty-four. About 36,000
// rows carry several such fields, and most values never need a decoded copy of their own:
//   - bytes of a table compiled into the program (part numbers, type codes, picture ids, the
//     outdated products' UTF-16 text) are read in place and decoded only when a value is asked
//     for;
//   - values of columns with few distinct values (packing units, designation codes) point to one
//     shared copy that lives as long as the program;
//   - any other value (add-on files, search keys) keeps a QString of its own.
// Reading a value gives a QString; comparing with a text decodes nothing for plain ASCII.
class CellText {
public:
    CellText() = default;
    CellText(const QString &text) { setOwned(text); }
    CellText(const CellText &o) { copyFrom(o); }
    CellText(CellText &&o) noexcept : m_bits(o.m_bits) { o.m_bits = 0; }
    CellText &operator=(const CellText &o)
    {
        if (this != &o) {
            release();
            copyFrom(o);
        }
        return *this;
    }
    CellText &operator=(CellText &&o) noexcept
    {
        if (this != &o) {
            release();
            m_bits = o.m_bits;
            o.m_bits = 0;
        }
        return *this;
    }
    CellText &operator=(const QString &text)
    {
        release();
        setOwned(text);
        return *this;
    }
    ~CellText() { release(); }

    // Bytes that stay mapped as long as the program runs (the compiled tables): UTF-8, or 8-bit
    // text in Windows-1252.
    static CellText programBytes(QByteArrayView bytes, bool utf8);
    // UTF-16 text compiled into the program (aligned to its code units), read in place.
    static CellText programText(QStringView text);
    // One copy per distinct value for the whole run; for columns with few values only.
    static CellText shared(QStringView text);

    QString toString() const;
    operator QString() const { return toString(); }
    bool isEmpty() const { return kind() == Kind::Empty || size() == 0; }
    qsizetype size() const;
    QString trimmed() const { return toString().trimmed(); }
    // The text without a copy where it is kept as UTF-16 (shared, own or program UTF-16 text);
    // otherwise decoded into scratch, which the view then reads.
    QStringView view(QString &scratch) const;
    // Calls f with the text as a QStringView that lives for the call; decodes plain ASCII
    // bytes into a buffer on the stack.
    template <class F> decltype(auto) withView(F &&f) const
    {
        if (const auto *units = asciiBytes(); units && byteCount() <= kStackUnits) {
            char16_t buf[kStackUnits];
            for (qsizetype i = 0; i < byteCount(); ++i)
                buf[i] = char16_t(uchar(units[i]));
            return f(QStringView(buf, byteCount()));
        }
        QString scratch;
        return f(view(scratch));
    }
    bool startsWith(QStringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return withView([&](QStringView v) { return v.startsWith(s, cs); });
    }
    bool contains(QStringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return withView([&](QStringView v) { return v.contains(s, cs); });
    }
    int compare(const CellText &o) const
    {
        return withView(
            [&](QStringView a) { return o.withView([&](QStringView b) { return a.compare(b); }); });
    }
    QString toUpper() const { return toString().toUpper(); }
    QString toLower() const { return toString().toLower(); }
    QByteArray toUtf8() const { return toString().toUtf8(); }
    QByteArray toLatin1() const { return toString().toLatin1(); }
    QString toHtmlEscaped() const { return toString().toHtmlEscaped(); }
    QString left(qsizetype n) const { return toString().left(n); }
    QString mid(qsizetype from, qsizetype n = -1) const { return toString().mid(from, n); }

    friend bool operator==(const CellText &a, QStringView b) { return a.equals(b); }
    friend bool operator!=(const CellText &a, QStringView b) { return !a.equals(b); }
    friend bool operator==(const CellText &a, const QString &b) { return a.equals(b); }
    friend bool operator!=(const CellText &a, const QString &b) { return !a.equals(b); }
    friend bool operator==(const CellText &a, const char16_t *b) { return a.equals(b); }
    friend bool operator!=(const CellText &a, const char16_t *b) { return !a.equals(b); }
    friend bool operator==(const CellText &a, QLatin1StringView b) { return a.equals(QString(b)); }
    friend bool operator!=(const CellText &a, QLatin1StringView b) { return !(a == b); }
    friend bool operator==(const CellText &a, const CellText &b)
    {
        return a.m_bits == b.m_bits || b.withView([&a](QStringView v) { return a.equals(v); });
    }
    friend bool operator!=(const CellText &a, const CellText &b) { return !(a == b); }

private:
    enum class Kind : std::uint64_t {
        Empty = 0,
        Utf8 = 1,
        EightBit = 2,
        Shared = 3,
        Owned = 4,
        Utf16 = 5, // program text; the size counts code units
    };
    static constexpr qsizetype kStackUnits = 64;
    // Program bytes that are all ASCII (compared and widened unit by unit), else null.
    const char *asciiBytes() const;
    // Kind in the top three bits, the byte count of program bytes in the thirteen below them,
    // the address in the low 48 bits (user-space addresses on the platforms we build for).
    static constexpr int kKindShift = 61;
    static constexpr int kSizeShift = 48;
    static constexpr std::uint64_t kAddressMask = (std::uint64_t(1) << kSizeShift) - 1;
    static constexpr std::uint64_t kMaxBytes = (std::uint64_t(1) << (kKindShift - kSizeShift)) - 1;

    Kind kind() const { return Kind(m_bits >> kKindShift); }
    const void *address() const { return reinterpret_cast<const void *>(m_bits & kAddressMask); }
    qsizetype byteCount() const { return qsizetype((m_bits >> kSizeShift) & kMaxBytes); }
    const QString &text() const { return *static_cast<const QString *>(address()); }
    static bool fits(const void *p)
    {
        return (reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t(kAddressMask)) == 0;
    }
    void set(Kind k, const void *p, qsizetype bytes = 0)
    {
        m_bits = (std::uint64_t(k) << kKindShift) | (std::uint64_t(bytes) << kSizeShift) |
                 std::uint64_t(reinterpret_cast<std::uintptr_t>(p));
    }
    void setOwned(const QString &text);
    void copyFrom(const CellText &o);
    void release();
    bool equals(QStringView b) const;

    std::uint64_t m_bits = 0;
};

// Lets a cell take part in QStringBuilder concatenations as a QString would.
template <> struct QConcatenable<CellText> {
    using type = CellText;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const CellText &c) { return c.size(); }
    static void appendTo(const CellText &c, QChar *&out)
    {
        c.withView([&out](QStringView v) {
            std::copy(v.begin(), v.end(), out);
            out += v.size();
        });
    }
};
