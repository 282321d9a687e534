/*
 * CellText packs a text value into one 64-bit word: a kind in the top bits, a 13-bit length below
 * it and a 48-bit address at the bottom. The factories choose among three forms: pointing into
 * memory that lasts for the run, pointing into a process-wide pool of shared copies, or owning a
 * heap QString. Readers such as toString, size, view and equals switch on the kind. UTF-16 and
 * QString forms are read as they are, while byte forms are decoded on demand, except that
 * all-ASCII bytes are compared unit by unit. Only the owned form is freed or deep-copied.
 */
#include "CellText.h"

#include "foundation/Codepage1252.h"

#include <QHash>
#include <QtGlobal>

#include <mutex>

namespace {

// Program bytes of one-byte characters compare unit by unit; only text beyond ASCII is decoded.
bool isAscii(QByteArrayView bytes)
{
    // Empty input counts as ASCII, so it returns true.
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// set() ORs the address into the low 48 bits, so any higher bit would corrupt the size and kind
// fields; such an address stops the program instead.
const void *checked(const void *p)
{
    // Heap and program addresses of user space take 47 bits on the platforms we build for.
    if ((reinterpret_cast<std::uintptr_t>(p) >> 48) != 0)
        qFatal("CellText: an address beyond 48 bits");
    return p;
}

} // namespace

CellText CellText::programBytes(QByteArrayView bytes, bool utf8)
{
    CellText c;
    if (bytes.isEmpty())
        return c;
    // kMaxBytes is 8191, the largest 13-bit count; 9000 bytes, or an address with bits above 47,
    // fall back to an owned decoded copy, so byteCount never wraps.
    if (std::uint64_t(bytes.size()) > kMaxBytes || !fits(bytes.data())) {
        c.setOwned(utf8 ? QString::fromUtf8(bytes) : Codepage1252::toUnicode(bytes));
        return c;
    }
    // The stored count is in bytes, not characters; for UTF-8 size() has to decode non-ASCII text
    // to get the length.
    c.set(utf8 ? Kind::Utf8 : Kind::EightBit, bytes.data(), bytes.size());
    return c;
}

CellText CellText::programText(QStringView text)
{
    CellText c;
    if (text.isEmpty())
        return c;
    // For UTF-16 the stored count is in code units, since text.size() counts units.
    if (std::uint64_t(text.size()) > kMaxBytes || !fits(text.utf16()))
        c.setOwned(text.toString());
    else
        c.set(Kind::Utf16, text.utf16(), text.size());
    return c;
}

const char *CellText::asciiBytes() const
{
    const Kind k = kind();
    if (k != Kind::Utf8 && k != Kind::EightBit)
        return nullptr;
    const char *p = static_cast<const char *>(address());
    // A null result sends withView to the decoding path; the ASCII scan runs over all bytes on
    // every call.
    return isAscii(QByteArrayView(p, byteCount())) ? p : nullptr;
}

QStringView CellText::view(QString &scratch) const
{
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Utf16:
        // Here byteCount holds code units, not bytes.
        return QStringView(static_cast<const char16_t *>(address()), byteCount());
    case Kind::Shared:
    case Kind::Owned:
        return text();
    case Kind::Utf8:
    case Kind::EightBit:
        break;
    }
    // Byte forms are decoded into scratch, so the returned view is valid only while scratch is
    // alive and unchanged.
    scratch = toString();
    return scratch;
}

CellText CellText::shared(QStringView text)
{
    CellText c;
    if (text.isEmpty())
        return c;
    // The values stay for the whole run: rows, copies and parts lists may point to them, also
    // from objects destroyed after this function's statics. So the pool is never destroyed; it
    // stays reachable from here to the end.
    struct Pool {
        std::mutex lock;
        QHash<QStringView, const QString *> values;
    };
    static Pool *const pool = new Pool;
    const std::lock_guard<std::mutex> guard(pool->lock);
    // The look-up hashes the caller's view; equal text found earlier returns the same pointer, so
    // equal shared cells get equal m_bits and operator== can short-circuit on them.
    const QString *value = pool->values.value(text, nullptr);
    if (!value) {
        value = new QString(text.toString());
        // The key views the kept copy, never the caller's text.
        pool->values.insert(QStringView(*value), value);
    }
    // Unlike the program factories, there is no owned fallback here; an address that does not fit
    // stops the program.
    c.set(Kind::Shared, checked(value));
    return c;
}

void CellText::setOwned(const QString &text)
{
    // Empty text becomes the Empty kind (all bits zero), so release deletes nothing.
    if (text.isEmpty())
        m_bits = 0;
    else
        set(Kind::Owned, checked(new QString(text)));
}

void CellText::copyFrom(const CellText &o)
{
    // Owned text is deep-copied so each cell deletes its own QString; other kinds only point at
    // memory that outlives the cell, so copying the bits is enough.
    if (o.kind() == Kind::Owned)
        setOwned(o.text());
    else
        m_bits = o.m_bits;
}

void CellText::release()
{
    // Only owned strings are freed; pooled values and program bytes are never deleted.
    if (kind() == Kind::Owned)
        delete static_cast<const QString *>(address());
    m_bits = 0;
}

QString CellText::toString() const
{
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Utf8:
        return QString::fromUtf8(static_cast<const char *>(address()), byteCount());
    case Kind::EightBit:
        return Codepage1252::toUnicode(
            QByteArrayView(static_cast<const char *>(address()), byteCount()));
    case Kind::Utf16:
        return QString(static_cast<const QChar *>(address()), byteCount());
    case Kind::Shared:
    case Kind::Owned:
        return text();
    }
    return {};
}

qsizetype CellText::size() const
{
    switch (kind()) {
    case Kind::Empty:
        return 0;
    case Kind::Utf8: {
        const QByteArrayView bytes(static_cast<const char *>(address()), byteCount());
        // Non-ASCII UTF-8 has fewer characters than bytes, so the length comes from a decoded
        // copy.
        return isAscii(bytes) ? bytes.size() : toString().size();
    }
    case Kind::EightBit:
    case Kind::Utf16:
        // 8-bit text is counted as one unit per byte without decoding, and UTF-16 stores its unit
        // count directly.
        return byteCount();
    case Kind::Shared:
    case Kind::Owned:
        return text().size();
    }
    return 0;
}

bool CellText::equals(QStringView b) const
{
    switch (kind()) {
    case Kind::Empty:
        return b.isEmpty();
    case Kind::Utf8:
    case Kind::EightBit: {
        const QByteArrayView bytes(static_cast<const char *>(address()), byteCount());
        // Non-ASCII bytes fall back to a full decode and a QString comparison.
        if (!isAscii(bytes))
            return toString() == b;
        if (bytes.size() != b.size())
            return false;
        // ASCII bytes widen to the same UTF-16 unit, so this loop gives the same answer as a
        // decoded comparison without allocating.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (char16_t(uchar(bytes[i])) != b[i].unicode())
                return false;
        return true;
    }
    case Kind::Utf16:
        return QStringView(static_cast<const char16_t *>(address()), byteCount()) == b;
    case Kind::Shared:
    case Kind::Owned:
        return text() == b;
    }
    return false;
}
