/*
 * Keeps the program's settings in a tab-separated text file, one value a line, with names matched
 * without case. Construction first removes temporaries left by interrupted saves, then loads the
 * file; damaged lines are counted, kept aside by name, and the whole file is copied under a new
 * name so its bytes survive. Every write or delete marks the store dirty and saves at once unless
 * a Batch is open, in which case the outermost Batch saves when it ends. A save takes a lock file,
 * merges in what other running copies saved since the last read or write, and replaces the file
 * atomically; a file that could not be read is never written over.
 */
#include "SettingsStore.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtEndian>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The lowercased name is the map key for every lookup, so "Foo" and "FOO" are the same value; the
// entry keeps the spelling it was first given.
QString keyOf(const QString &name)
{
    return name.toLower();
}

// Escapes backslash, tab, newline and carriage return, so no value can split a line or add a
// field; unescape reverses it.
QString escape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Returns false on a trailing lone backslash or on a backslash followed by anything but a
// backslash, t, n or r, which makes parseLine count the line as damaged.
bool unescape(QStringView s, QString &out)
{
    out.clear();
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i].unicode()) {
        case u'\\':
            out += u'\\';
            break;
        case u't':
            out += u'\t';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

// The kind word written between the two tabs; it must match the words parseLine accepts.
const char *kindName(SettingsStore::Kind k)
{
    switch (k) {
    case SettingsStore::Kind::Text:
        return "text";
    case SettingsStore::Kind::Integer:
        return "int";
    case SettingsStore::Kind::Date:
        return "date";
    case SettingsStore::Kind::Binary:
        return "binary";
    }
    return "text";
}

constexpr char header[] = "# Orvanta Pro settings: name<TAB>kind<TAB>value, one value a line\n";
// A larger file is reported as unreadable instead of being read.
constexpr qint64 maxFileSize = 64 * 1024 * 1024; // far above ten full parts lists
} // namespace

SettingsStore::SettingsStore(QString path) : m_path(std::move(path))
{
    removeStaleTemporaries();
    load();
}

// XDG_CONFIG_HOME is used when set and not empty, otherwise ~/.config under the home folder.
QString SettingsStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Kavro/Orvanta.conf");
}

// Closing the outermost Batch (depth back to zero) saves once for all changes made inside it, and
// only if something changed.
SettingsStore::Batch::~Batch()
{
    if (--m_store.m_batchDepth == 0 && m_store.m_dirty)
        m_store.save();
}

namespace {
// Identifies one version of the file: every save renames a new file into place.
SettingsStore::FileStamp stampOf(const QString &path)
{
    // A missing or unstatable file gives an invalid stamp, which save always treats as a changed
    // file.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Inode, size and nanosecond modification time together tell a file renamed into place apart
    // from the one last read.
    return {true, quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec)};
}

struct ParsedFile {
    bool readable = false; // a missing file reads as empty
    QString error;         // why an existing file could not be read
    QByteArray content;
    QMap<QString, SettingsEntry> entries;
    int badLines = 0;
    QStringList badNames;
    QMap<QString, QByteArray> badLinesByKey; // damaged lines that still tell their value's name
};

// One line "name<TAB>kind<TAB>value"; false for a line that is not in that form. The value of a
// name in `skip` is not read (a save replaces it anyway).
bool parseLine(QByteArrayView line, SettingsEntry &e, const QSet<QString> *skip)
{
    // For "Width\tint\t42", t1 is 5 and t2 is 3 (counted after the first tab), so kind is the 3
    // bytes from 6 and the value starts at 5 + 2 + 3 = 10. A leading tab (empty name) or a missing
    // second tab rejects the line.
    const qsizetype t1 = line.indexOf('\t');
    const qsizetype t2 = t1 < 0 ? -1 : line.sliced(t1 + 1).indexOf('\t');
    if (t1 <= 0 || t2 < 0)
        return false;
    const QByteArrayView kind = line.sliced(t1 + 1, t2), value = line.sliced(t1 + 2 + t2);
    if (!unescape(QString::fromUtf8(line.first(t1)), e.name) || e.name.isEmpty())
        return false;
    // A skipped name returns true with only its name filled in; save then replaces that entry with
    // this copy's own value.
    if (skip && skip->contains(keyOf(e.name)))
        return true;
    if (kind == "text") {
        e.kind = SettingsStore::Kind::Text;
        return unescape(QString::fromUtf8(value), e.text);
    }
    if (kind == "int") {
        bool ok = false;
        e.kind = SettingsStore::Kind::Integer;
        // Rejects anything that is not a decimal number within the 32-bit range.
        e.integer = value.toInt(&ok);
        return ok;
    }
    if (kind == "date" || kind == "binary") {
        e.kind = kind == "date" ? SettingsStore::Kind::Date : SettingsStore::Kind::Binary;
        // Strict Base64: any invalid character rejects the line. A date must decode to exactly 8
        // bytes, the double that ReadDate expects, while binary may be of any length, empty
        // included.
        auto decoded = QByteArray::fromBase64Encoding(value.toByteArray(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        e.bytes = std::move(decoded.decoded);
        return e.kind == SettingsStore::Kind::Binary || e.bytes.size() == 8;
    }
    return false;
}

// The name a bad line meant, for the report; empty when it cannot be told.
QString nameOfBadLine(QByteArrayView line)
{
    // Takes at most 64 bytes before the first tab, so a long garbage line cannot flood the report;
    // a line with no tab or a leading tab gives an empty name.
    const qsizetype tab = line.indexOf('\t');
    return tab > 0 ? QString::fromUtf8(line.first(qMin<qsizetype>(tab, 64))) : QString();
}

ParsedFile parseFile(const QString &path, const QSet<QString> *skip = nullptr)
{
    ParsedFile out;
    // Opened as the add-on files are: without blocking and regular files only, so that a FIFO or
    // a device in the file's place cannot hold the start for ever.
    FileUtils::FileRead read = FileUtils::readRegularFile(path, maxFileSize);
    // A missing file counts as readable and empty. Too large, not a regular file, or a failed read
    // leaves readable false with the reason in error.
    switch (read.status) {
    case FileUtils::FileRead::Status::Ok:
        out.content = std::move(read.bytes);
        break;
    case FileUtils::FileRead::Status::Missing:
        out.readable = true;
        return out;
    case FileUtils::FileRead::Status::TooLarge:
        out.error = QStringLiteral("The file is larger than %1 MB.").arg(maxFileSize >> 20);
        return out;
    case FileUtils::FileRead::Status::NotRegular:
    case FileUtils::FileRead::Status::Failed:
        out.error = read.error;
        return out;
    }
    const QByteArray &content = out.content;
    out.readable = true;
    qsizetype pos = 0;
    // Splits on LF and drops a trailing CR so files with CRLF endings still parse; blank lines and
    // lines starting with '#', the header among them, are skipped.
    while (pos < content.size()) {
        qsizetype end = content.indexOf('\n', pos);
        if (end < 0)
            end = content.size();
        QByteArrayView line(content.constData() + pos, end - pos);
        pos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        SettingsEntry e;
        if (!parseLine(line, e, skip)) {
            ++out.badLines;
            const QString name = nameOfBadLine(line);
            // Only the first 20 names are kept for the report, while badLines counts every bad
            // line. badLinesByKey keeps the raw bytes of the last bad line for each name so save
            // can write it back unchanged.
            if (out.badNames.size() < 20)
                out.badNames << name;
            if (!name.isEmpty())
                out.badLinesByKey.insert(keyOf(name), line.toByteArray());
            continue;
        }
        // A later line with the same name in any case replaces an earlier one.
        out.entries.insert(keyOf(e.name), std::move(e));
    }
    return out;
}
} // namespace

void SettingsStore::load()
{
    // The stamp is taken before parsing, so a save by another copy in between leaves a differing
    // stamp and forces a merge at the next save instead of being lost.
    m_stamp = stampOf(m_path);
    ParsedFile parsed = parseFile(m_path);
    m_entries = std::move(parsed.entries);
    m_damagedLines = parsed.badLines;
    m_damagedNames = parsed.badNames;
    m_badLines = std::move(parsed.badLinesByKey);
    m_readError = parsed.error;
    // Damaged covers both a file that could not be read and a readable one with bad lines.
    m_damaged = !parsed.readable || parsed.badLines > 0;
    if (!parsed.readable) {
        qWarning("Settings: %s cannot be read (%s); starting from the defaults, nothing is saved "
                 "over it",
                 qPrintable(m_path), qPrintable(m_readError));
        return;
    }
    if (!m_damaged)
        return;
    // A name of its own for every damaged start: copying never replaces an existing file.
    m_keptCopy = FileUtils::writeFileUnderNewName(m_path + QStringLiteral(".damaged-"), {},
                                                  parsed.content, 0600);
    qWarning("Settings: %d damaged line(s) in %s fell back to their defaults; the file was "
             "kept as %s",
             m_damagedLines, qPrintable(m_path), qPrintable(m_keptCopy));
}

void SettingsStore::removeStaleTemporaries()
{
    // An interrupted save leaves its temp file ("<file>.XXXXXX", as mkstemp names it). Only
    // while holding the lock is no other copy writing one, and only files older than the lock
    // are certainly not being written.
    const QFileInfo info(m_path);
    QDir dir = info.absoluteDir();
    // The glob admits any six characters after the dot, and the regular expression narrows them to
    // the six letters or digits mkstemp puts there, so other files beside the settings file are
    // left alone.
    const QString pattern = info.fileName() + QStringLiteral(".??????");
    const QFileInfoList candidates =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    static const QRegularExpression ours(QStringLiteral("^[A-Za-z0-9]{6}$"));
    QList<QFileInfo> stale;
    for (const QFileInfo &f : candidates)
        if (ours.match(f.fileName().mid(info.fileName().size() + 1)).hasMatch())
            stale << f;
    if (stale.isEmpty())
        return;
    // If the lock is not had within a second nothing is removed, and the leftovers are tried again
    // at the next construction.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10'000);
    if (!lock.tryLock(1'000))
        return;
    // The lock file's modification time marks when the lock was taken; a temp file older than that
    // was made before any current writer began.
    const QDateTime lockedAt = QFileInfo(m_path + QStringLiteral(".lock")).lastModified();
    for (const QFileInfo &f : std::as_const(stale))
        if (f.lastModified() < lockedAt)
            QFile::remove(f.absoluteFilePath());
}

QByteArray SettingsStore::serialize(const QMap<QString, SettingsEntry> &entries)
{
    // Reserves an upper estimate: up to 3 bytes of UTF-8 per UTF-16 unit, Base64's 4 bytes per 3
    // rounded up, and 24 for tabs, kind word, digits and newline. For example a 10-byte binary
    // adds (10 + 2) / 3 * 4 = 16.
    qsizetype size = sizeof header;
    for (const SettingsEntry &e : entries)
        size += e.name.size() * 3 + e.text.size() * 3 + (e.bytes.size() + 2) / 3 * 4 + 24;
    QByteArray out;
    out.reserve(size);
    out += header;
    // The map iterates in key order, so lines come out sorted by lowercase name and the same
    // entries always give the same bytes.
    for (const SettingsEntry &e : entries) {
        out += escape(e.name).toUtf8();
        out += '\t';
        out += kindName(e.kind);
        out += '\t';
        switch (e.kind) {
        case Kind::Text:
            out += escape(e.text).toUtf8();
            break;
        case Kind::Integer:
            out += QByteArray::number(e.integer);
            break;
        case Kind::Date:
        case Kind::Binary:
            out += e.bytes.toBase64();
            break;
        }
        out += '\n';
    }
    return out;
}

bool SettingsStore::refuseSave(QString why)
{
    m_saveError = std::move(why);
    return false;
}

namespace {
// The system's reason why no file can be made in dir, found by trying to make one.
QString whyNotWritable(const QString &dir)
{
    // Makes and at once removes a probe file. If mkstemp fails, its errno is the real reason; if
    // it succeeds, the folder is writable and only the generic sentence is left.
    QByteArray probe = QFile::encodeName(dir) + "/.orvanta-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return qt_error_string(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return QStringLiteral("The folder cannot be written to.");
}
} // namespace

bool SettingsStore::save()
{
    if (unreadable())
        return refuseSave(QStringLiteral("The file could not be read at start (%1), so it is not "
                                         "written over.")
                              .arg(m_readError));
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return refuseSave(whyNotWritable(info.absolutePath()));
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // Another copy holds the lock only while it writes; a crashed one's lock goes stale.
    lock.setStaleLockTime(10'000);
    // Waits up to five seconds. LockFailedError means another process holds the lock; any other
    // error is explained by probing the folder.
    if (!lock.tryLock(5'000))
        return refuseSave(lock.error() == QLockFile::LockFailedError
                              ? QStringLiteral("Another copy of the program keeps the file locked.")
                              : whyNotWritable(info.absolutePath()));
    // What other running copies saved since we read stays; only our own writes and deletions
    // are applied. A file that cannot be read now is not merged with and not written over. When
    // the file is still the one we read or wrote last, our view already is the merge.
    QMap<QString, SettingsEntry> merged;
    QMap<QString, QByteArray> badLines;
    // Unchanged means the file's stamp equals the one from the last load or save, so m_entries
    // already holds the file plus this copy's edits. Otherwise the file is parsed again, skipping
    // the names written here.
    const bool unchanged = m_stamp.valid && m_stamp == stampOf(m_path);
    if (unchanged) {
        merged = m_entries;
        badLines = m_badLines;
    } else {
        ParsedFile current = parseFile(m_path, &m_written);
        if (!current.readable)
            return refuseSave(QStringLiteral("The file cannot be read now (%1), so it is not "
                                             "written over.")
                                  .arg(current.error));
        merged = std::move(current.entries);
        badLines = std::move(current.badLinesByKey);
    }
    // Values written here override what another copy stored. Each written key is in m_entries,
    // because DeleteValue takes a key out of m_written.
    for (const QString &key : std::as_const(m_written)) {
        const auto it = m_entries.constFind(key);
        if (it != m_entries.cend())
            merged.insert(key, *it);
    }
    for (const QString &key : std::as_const(m_deleted))
        merged.remove(key);
    // A damaged line goes only when its value was written, deleted or stored again elsewhere.
    for (auto it = badLines.begin(); it != badLines.end();)
        it = m_written.contains(it.key()) || m_deleted.contains(it.key()) ||
                     merged.contains(it.key())
                 ? badLines.erase(it)
                 : std::next(it);
    QByteArray bytes = serialize(merged);
    for (const QByteArray &line : std::as_const(badLines))
        bytes += line + '\n';
    // The reason is taken from errno as the failed write left it.
    if (!FileUtils::writeFileAtomically(m_path, bytes, 0600))
        return refuseSave(qt_error_string(errno));
    // Only after a successful write does the store adopt the merged view and the new stamp. On any
    // refusal m_written, m_deleted and m_dirty stay set, so the next save applies them again.
    m_entries = std::move(merged);
    m_badLines = std::move(badLines);
    m_stamp = stampOf(m_path);
    m_written.clear();
    m_deleted.clear();
    m_dirty = false;
    m_saveError.clear();
    return true;
}

bool SettingsStore::wasValueDamaged(const QString &name) const
{
    return m_badLines.contains(keyOf(name));
}

void SettingsStore::noteWritten(const QString &name)
{
    const QString key = keyOf(name);
    m_deleted.remove(key);
    m_written.insert(key);
    changed();
}

// With no Batch open every single write saves at once; inside a Batch only the dirty flag is set.
void SettingsStore::changed()
{
    m_dirty = true;
    if (m_batchDepth == 0)
        save();
}

// Text is returned as is and an Integer as decimal text; Date and Binary values give def.
QString SettingsStore::ReadString(const QString &name, const QString &def) const
{
    const auto it = m_entries.constFind(keyOf(name));
    if (it == m_entries.cend())
        return def;
    switch (it->kind) {
    case Kind::Text:
        return it->text;
    case Kind::Integer:
        return QString::number(it->integer);
    default:
        return def;
    }
}

// Text that parses as a 32-bit integer after trimming counts, so " 7 " gives 7. Anything else
// gives def.
qint32 SettingsStore::ReadInteger(const QString &name, qint32 def) const
{
    const auto it = m_entries.constFind(keyOf(name));
    if (it == m_entries.cend())
        return def;
    if (it->kind == Kind::Integer)
        return it->integer;
    if (it->kind == Kind::Text) {
        bool ok = false;
        const qint32 v = it->text.trimmed().toInt(&ok);
        return ok ? v : def;
    }
    return def;
}

// Any non-zero value is true. WriteBool stores the text "1" or "0", which ReadInteger parses.
bool SettingsStore::ReadBool(const QString &name, bool def) const
{
    return ReadInteger(name, def ? 1 : 0) != 0;
}

// Date and Binary values of exactly 8 bytes are both read as a little-endian double, bit for bit
// as WriteDate stored it.
double SettingsStore::ReadDate(const QString &name, double def) const
{
    const auto it = m_entries.constFind(keyOf(name));
    if (it == m_entries.cend() || it->bytes.size() != 8 ||
        (it->kind != Kind::Date && it->kind != Kind::Binary))
        return def;
    quint64 bits = qFromLittleEndian<quint64>(it->bytes.constData());
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

bool SettingsStore::ReadBinaryData(const QString &name, QByteArray &out) const
{
    const auto it = m_entries.constFind(keyOf(name));
    if (it == m_entries.cend() || (it->kind != Kind::Binary && it->kind != Kind::Date))
        return false;
    // Appends to out instead of replacing its contents.
    out += it->bytes;
    return true;
}

namespace {
SettingsEntry &entryFor(QMap<QString, SettingsEntry> &entries, const QString &name)
{
    // operator[] creates an empty entry for a new key; the spelling is set only then, so later
    // writes in another case keep the first spelling.
    SettingsEntry &e = entries[keyOf(name)];
    if (e.name.isEmpty())
        e.name = name;
    return e;
}
} // namespace

void SettingsStore::WriteString(const QString &name, const QString &value)
{
    SettingsEntry &e = entryFor(m_entries, name);
    e.kind = Kind::Text;
    e.text = value;
    e.bytes.clear();
    noteWritten(name);
}

void SettingsStore::WriteInteger(const QString &name, qint32 value)
{
    // Asked before entryFor, which would create the entry. An existing Text value keeps its kind
    // and receives the decimal text, so writing 5 stores "5"; a new or non-text value becomes
    // Integer.
    const bool existed = ValueExists(name);
    SettingsEntry &e = entryFor(m_entries, name);
    if (existed && e.kind == Kind::Text) {
        e.text = QString::number(value);
    } else {
        e.kind = Kind::Integer;
        e.integer = value;
        e.text.clear();
    }
    e.bytes.clear();
    noteWritten(name);
}

void SettingsStore::WriteBool(const QString &name, bool value)
{
    WriteString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::WriteDate(const QString &name, double value)
{
    SettingsEntry &e = entryFor(m_entries, name);
    e.kind = Kind::Date;
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    e.bytes.resize(8);
    qToLittleEndian(bits, e.bytes.data());
    e.text.clear();
    noteWritten(name);
}

void SettingsStore::WriteBinaryData(const QString &name, const QByteArray &value)
{
    SettingsEntry &e = entryFor(m_entries, name);
    e.kind = Kind::Binary;
    e.bytes = value;
    e.text.clear();
    noteWritten(name);
}

bool SettingsStore::ValueExists(const QString &name) const
{
    return m_entries.contains(keyOf(name));
}

SettingsStore::Kind SettingsStore::ValueKind(const QString &name) const
{
    const auto it = m_entries.constFind(keyOf(name));
    // A missing name reports Text.
    return it == m_entries.cend() ? Kind::Text : it->kind;
}

void SettingsStore::DeleteValue(const QString &name)
{
    // Deleting cancels a pending write of the same name, the reverse of noteWritten, so save
    // applies only one of the two.
    const QString key = keyOf(name);
    m_entries.remove(key);
    m_written.remove(key);
    m_deleted.insert(key);
    changed();
}

QStringList SettingsStore::valueNames() const
{
    // Names in their stored spelling, ordered by their lowercase keys.
    QStringList names;
    for (const SettingsEntry &e : m_entries)
        names << e.name;
    return names;
}

namespace SettingsDates {
// Days are counted from this epoch. fromDate gives whole days, and toDate truncates the fraction
// toward zero, so a time of day is dropped.
static const QDate epoch(1899, 12, 30);
double fromDate(const QDate &date)
{
    return double(epoch.daysTo(date));
}
QDate toDate(double days)
{
    return epoch.addDays(qint64(days));
}
} // namespace SettingsDates
