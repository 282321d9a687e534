/*
 * Turns the bytes of an INI text into sections of name and value pairs that are then only read.
 * parse decodes the bytes with decode, which uses isValidUtf8 to choose between UTF-8 and
 * Windows-1252. It cuts the text with splitLines and fills m_sections in file order, while m_index
 * maps each lower-cased section name to its position there. Every read goes through find, and
 * ReadBool builds on ReadInteger, which builds on ReadString.
 */
#include "IniFile.h"

#include "Codepage1252.h"
#include "FileUtils.h"

#include <QFile>
#include <QStringDecoder>

// A byte-order mark is tested first and stripped before decoding. Without one, valid UTF-8 is
// chosen over Windows-1252, so a pure ASCII text decodes the same either way.
QString IniFile::decode(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.sliced(2));
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return Codepage1252::toUnicode(bytes);
}

// Walks one sequence at a time: the lead byte fixes the count of continuation bytes (0xC2–0xDF
// one, 0xE0–0xEF two, 0xF0–0xF4 three). Any other lead byte fails at once, which already excludes
// the two-byte overlong forms.
bool IniFile::isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int follow = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead needs `follow` bytes after it. For example, a lone 0xC3 as the last byte leaves
        // end - p = 1, which equals follow, so the text is refused.
        if (end - p <= follow)
            return false;
        for (int i = 1; i <= follow; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
        if ((follow == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += follow + 1;
    }
    return true;
}

// Each line is a view into text, so the text must outlive the list. For example, "a\r\nb\n" gives
// "a" and "b": the CR ends "a", its LF is skipped, and the final LF leaves nothing after it.
// "a\n\nb" keeps its empty middle line.
QList<QStringView> IniFile::splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

// Lines before the first header are skipped, and so are lines with no name before the first "=".
// Only that first "=" splits, so a value may contain more of them.
IniFile IniFile::parse(QByteArrayView bytes)
{
    IniFile ini;
    const QString text = decode(bytes);
    Section *current = nullptr;
    for (QStringView line : splitLines(text)) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.sliced(1, line.size() - 2).trimmed().toString();
            const QString key = name.toLower();
            auto it = ini.m_index.constFind(key);
            if (it == ini.m_index.cend()) {
                it = ini.m_index.insert(key, ini.m_sections.size());
                ini.m_sections.append(Section{name, {}, {}});
            }
            // current is taken only after the append, because appending may move the sections held
            // in the list.
            current = &ini.m_sections[*it];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0)
            continue;
        const QString name = line.first(eq).trimmed().toString();
        const QString key = name.toLower();
        // A repeated name keeps its first value and its first place in order.
        if (name.isEmpty() || current->values.contains(key))
            continue;
        current->order.append(name);
        current->values.insert(key, line.sliced(eq + 1).trimmed().toString());
    }
    return ini;
}

std::optional<IniFile> IniFile::load(const QString &path, qint64 maxSize)
{
    const FileUtils::FileRead read = FileUtils::readRegularFile(path, maxSize);
    if (!read.ok())
        return std::nullopt;
    return parse(read.bytes);
}

const IniFile::Section *IniFile::find(const QString &section) const
{
    const auto it = m_index.constFind(section.toLower());
    return it == m_index.cend() ? nullptr : &m_sections[*it];
}

bool IniFile::hasValue(const QString &section, const QString &name) const
{
    const Section *s = find(section);
    return s && s->values.contains(name.toLower());
}

QString IniFile::ReadString(const QString &section, const QString &name, const QString &def) const
{
    const Section *s = find(section);
    if (!s)
        return def;
    const auto it = s->values.constFind(name.toLower());
    return it == s->values.cend() ? def : *it;
}

// An empty string from ReadString never parses, so a missing value also yields def. toInt reads
// decimal only, so "0x10" yields def as well.
qint32 IniFile::ReadInteger(const QString &section, const QString &name, qint32 def) const
{
    bool ok = false;
    const qint32 v = ReadString(section, name, {}).toInt(&ok);
    return ok ? v : def;
}

// def becomes 1 or 0 for ReadInteger. For example, "2" gives true, and "no" gives def.
bool IniFile::ReadBool(const QString &section, const QString &name, bool def) const
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList IniFile::names(const QString &section) const
{
    const Section *s = find(section);
    return s ? s->order : QStringList();
}
