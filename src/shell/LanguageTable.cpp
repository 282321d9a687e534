/*
 * Checks the language table's bytes, keeps them undecoded and indexes every line as an offset and
 * length into the kept array. line() maps a block and line number to one of those spans and
 * decodes only that line. Texts reads the lines of a single block through it.
 */
#include "LanguageTable.h"

#include "LanguageTableCheck.h"

#include <QResource>

#include <string_view>

// The table's constants must agree with the checker's, or the build fails.
static_assert(LanguageTable::kBlocks == LanguageTableCheck::kBlocks);
static_assert(LanguageTable::kBlockSize == LanguageTableCheck::kBlockSize);

std::unique_ptr<LanguageTable> LanguageTable::fromBytes(const QByteArray &data, QString *error)
{
    const std::string_view all(data.constData(), size_t(data.size()));
    std::vector<std::string_view> lines;
    // Checking runs only on lines that split without a fault, and the first fault's text becomes
    // the error.
    std::string fault = LanguageTableCheck::splitLines(all, lines);
    if (fault.empty())
        fault = LanguageTableCheck::checkLines(lines);
    if (!fault.empty()) {
        if (error)
            *error = QString::fromStdString(fault);
        return nullptr;
    }
    std::unique_ptr<LanguageTable> table(new LanguageTable);
    table->m_data = data;
    table->m_lines.reserve(lines.size());
    for (std::string_view l : lines)
        table->m_lines.push_back({qsizetype(l.data() - all.data()), qsizetype(l.size())});
    return table;
}

const LanguageTable *LanguageTable::embedded()
{
    // The table is built once, on the first call. A missing or compressed resource gives null for
    // that call and for every later one.
    static const std::unique_ptr<LanguageTable> table = [] {
        const QResource res(QStringLiteral(":/data/language/ProgramStrings"));
        if (!res.isValid() || res.compressionAlgorithm() != QResource::NoCompression)
            return std::unique_ptr<LanguageTable>();
        // The resource lives as long as the program: no copy of its bytes.
        return fromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(res.data()),
                                                 qsizetype(res.size())));
    }();
    return table.get();
}

QString LanguageTable::line(int block, int k) const
{
    if (block < 0 || block >= kBlocks || k < 0 || k >= kBlockSize)
        return {};
    const Span &s = m_lines[size_t(block) * kBlockSize + size_t(k)];
    return QString::fromUtf8(m_data.constData() + s.offset, s.length);
}

QStringList LanguageTable::names() const
{
    QStringList out;
    out.reserve(kBlocks);
    for (int b = 0; b < kBlocks; ++b)
        out.append(line(b, 0));
    return out;
}

QString Texts::xStroke() const
{
    // The text is padded with one space on each side.
    return u' ' + line(11) + u' ';
}

QString Texts::TextConfigure() const
{
    return u' ' + line(149);
}
