#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A read-only INI text as administrators write it: a byte-order mark picks UTF-8 or UTF-16; a
// text without one is UTF-8 when it is valid UTF-8 (as editors on Linux write it), else
// Windows-1252; CR, LF and CR LF each end a line; lines are trimmed; a line beginning with ";" is a
// comment; "[Section]" opens a section; "Name=Value" sets a value. Section and value names match
// without regard to case; where a name repeats, its first value counts, and a repeated section
// continues the first one.
class IniFile {
public:
    // Files larger than this are refused: nothing an administrator writes by hand comes close.
    static constexpr qint64 defaultMaxSize = 16 * 1024 * 1024;

    static IniFile parse(QByteArrayView bytes);
    // nullopt when the file is missing, unreadable or larger than maxSize.
    static std::optional<IniFile> load(const QString &path, qint64 maxSize = defaultMaxSize);
    // The text of a file's bytes by the rules above (shared with the line-based add-on files).
    static QString decode(QByteArrayView bytes);
    static bool isValidUtf8(QByteArrayView bytes);
    // The lines of a text; CR, LF and CR LF each end one. A final line end adds no empty line.
    static QList<QStringView> splitLines(QStringView text);

    bool hasValue(const QString &section, const QString &name) const;
    QString ReadString(const QString &section, const QString &name, const QString &def) const;
    // A whole decimal number; def when missing or not a number.
    qint32 ReadInteger(const QString &section, const QString &name, qint32 def) const;
    // A whole number, 0 false and any other true; def when missing or not a number.
    bool ReadBool(const QString &section, const QString &name, bool def) const;

    QStringList sections() const;                    // in file order, as first written
    QStringList names(const QString &section) const; // in file order

private:
    struct Section {
        QString name;
        QStringList order;
        QHash<QString, QString> values; // key folded to lower case
    };
    const Section *find(const QString &section) const;

    QList<Section> m_sections;
    QHash<QString, qsizetype> m_index; // section name folded to lower case -> m_sections
};
