#include "PartsListCodec.h"

#include "foundation/ColorText.h"

#include <QtEndian>

namespace {

void putInt(QByteArray &out, qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Encodes straight into the output, without a temporary array per cell; a lone surrogate
// becomes "?" as the library's own encoder writes it.
void putText(QByteArray &out, const QString &s)
{
    const qsizetype at = out.size();
    out.resize(at + 4 + s.size() * 3);
    auto *dst = reinterpret_cast<uchar *>(out.data() + at + 4);
    uchar *const start = dst;
    const auto *src = reinterpret_cast<const char16_t *>(s.utf16());
    const char16_t *const end = src + s.size();
    while (src < end) {
        char32_t c = *src++;
        if (c < 0x80) {
            *dst++ = uchar(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && src < end && QChar::isLowSurrogate(*src)) {
            c = QChar::surrogateToUcs4(char16_t(c), *src++);
        } else if (QChar::isSurrogate(c)) {
            *dst++ = '?';
            continue;
        }
        if (c < 0x800) {
            *dst++ = uchar(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *dst++ = uchar(0xE0 | (c >> 12));
            *dst++ = uchar(0x80 | ((c >> 6) & 0x3F));
        } else {
            *dst++ = uchar(0xF0 | (c >> 18));
            *dst++ = uchar(0x80 | ((c >> 12) & 0x3F));
            *dst++ = uchar(0x80 | ((c >> 6) & 0x3F));
        }
        *dst++ = uchar(0x80 | (c & 0x3F));
    }
    const qint32 n = qint32(dst - start);
    qToLittleEndian(n, out.data() + at);
    out.resize(at + 4 + n);
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_data(bytes) {}

    qsizetype left() const { return m_data.size() - m_pos; }

    std::optional<qint32> integer()
    {
        if (left() < 4)
            return std::nullopt;
        const qint32 v = qFromLittleEndian<qint32>(m_data.data() + m_pos);
        m_pos += 4;
        return v;
    }
    std::optional<quint8> byte()
    {
        if (left() < 1)
            return std::nullopt;
        return quint8(m_data[m_pos++]);
    }
    // Fewer than four bytes left: an empty text, nothing consumed. A count that is negative or
    // beyond the data: an empty text, only the count consumed, as files written by earlier
    // versions are read. A count beyond the bound for one cell marks the stream as damaged.
    std::optional<QString> text()
    {
        if (left() < 4)
            return QString();
        const qint32 n = *integer();
        if (n < 0 || n > left())
            return QString();
        if (n > PartsListCodec::kMaxTextBytes)
            return std::nullopt;
        QString s = n ? QString::fromUtf8(m_data.data() + m_pos, n) : QString();
        m_pos += n;
        return s;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

const QString kReadError = QStringLiteral("Stream read error");

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

void fillComputedCells(PartsListRow &row, int lineNo, const AddInfoLookup &lookup)
{
    using namespace PartsListColumn;
    row[DelTime].clear();
    std::array<QString, 9> info;
    if (lookup)
        info = lookup(row[PartNo]);
    row[AddInfo] = info[0];
    row[AddInfo2] = info[1];
    for (int k = 0; k < 7; ++k)
        row[AddInfo3 + k] = info[std::size_t(k + 2)];
    row[LineNo] = QString::number(lineNo);
}

namespace PartsListCodec {

QString cleanCell(QString text)
{
    const auto bad =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return isControl(c.unicode()); });
    if (bad == text.cend())
        return text;
    text.removeIf([](QChar c) { return isControl(c.unicode()); });
    return text;
}

QByteArray write(const std::vector<PartsListRow> &rows, const Widths &widths)
{
    using namespace PartsListColumn;
    QByteArray out;
    out.reserve(qsizetype(4 + rows.size() * 160 + kStoredWidths * 4));
    putInt(out, qint32(rows.size()));
    for (const PartsListRow &row : rows) {
        putText(out, row[Quantity]);
        putInt(out, Count - 1); // sub-item count; every row carries columns 1 to 20
        for (int c = PartNo; c <= Remarks; ++c)
            putText(out, row[c]);
        putText(out, row[CustPartNo]);
        putText(out, row[PU]);
        putText(out, row.links.ExternalDocumentationLink);
        out.append(char(row.links.isExternalProduct ? 1 : 0));
        putText(out, ColorText::toText(row.links.ItemColor));
    }
    for (qint32 w : widths)
        putInt(out, w);
    return out;
}

ReadResult read(QByteArrayView bytes, const AddInfoLookup &lookup)
{
    using namespace PartsListColumn;
    Reader in(bytes);
    ReadResult result;
    // Damage ends the read; the whole rows before it are kept in the result.
    const auto damaged = [&result](const QString &why) {
        result.error = why;
        return std::move(result);
    };
    const auto count = in.integer();
    if (!count)
        return damaged(kReadError);
    if (*count <= 0) {
        result.ok = true;
        return result;
    }
    // A stated count beyond the data ends at the damage: only as many rows as the data can hold
    // are reserved, and rows are added as they are read.
    result.rows.reserve(std::size_t(std::min<qsizetype>(*count, in.left() / kMinRowBytes)));
    for (qint32 i = 0; i < *count; ++i) {
        PartsListRow row;
        auto quantity = in.text();
        if (!quantity || !in.integer())
            return damaged(kReadError);
        row[Quantity] = cleanCell(std::move(*quantity));
        for (int c = PartNo; c <= Remarks; ++c) {
            auto t = in.text();
            if (!t)
                return damaged(kReadError);
            row[c] = cleanCell(std::move(*t));
        }
        auto custPartNo = in.text();
        auto pu = custPartNo ? in.text() : std::nullopt;
        auto link = pu ? in.text() : std::nullopt;
        const auto external = link ? in.byte() : std::nullopt;
        const auto colorText = external ? in.text() : std::nullopt;
        if (!colorText)
            return damaged(kReadError);
        const auto color = ColorText::fromText(*colorText);
        if (!color)
            return damaged(QStringLiteral("''") + cleanCell(colorText->left(64)) +
                           QStringLiteral("'' is not a valid integer value"));
        row[CustPartNo] = cleanCell(std::move(*custPartNo));
        row[PU] = cleanCell(std::move(*pu));
        // Kept as stored, also a file or program-folder link: whoever opens or writes it out
        // decides whether it may be followed.
        row.links.ExternalDocumentationLink = cleanCell(std::move(*link));
        row.links.isExternalProduct = *external != 0;
        row.links.ItemColor = *color;
        fillComputedCells(row, i + 1, lookup);
        result.rows.push_back(std::move(row));
    }
    Widths widths{};
    for (qint32 &w : widths) {
        const auto v = in.integer();
        if (!v)
            return damaged(kReadError);
        w = *v;
    }
    result.widths = widths;
    result.ok = true;
    return result;
}

} // namespace PartsListCodec
