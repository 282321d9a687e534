#include "SettingsStore.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <cstring>

namespace {
QString keyOf(const QString &name)
{
    return name.toLower();
}

QString escape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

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
        case u'\\': out += u'\\'; break;
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        default: return false;
        }
    }
    return true;
}

const char *kindName(SettingsStore::Kind k)
{
    switch (k) {
    case SettingsStore::Kind::Text: return "text";
    case SettingsStore::Kind::Integer: return "int";
    case SettingsStore::Kind::Date: return "date";
    case SettingsStore::Kind::Binary: return "binary";
    }
    return "text";
}

constexpr char header[] = "# Orvanta Pro settings: name<TAB>kind<TAB>value, one value a line\n";
constexpr qint64 maxFileSize = 64 * 1024 * 1024; // far above ten full parts lists
} // namespace

SettingsStore::SettingsStore(QString path) : m_path(std::move(path))
{
    load();
}

QString SettingsStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Kavro/Orvanta.conf");
}

SettingsStore::Batch::~Batch()
{
    if (--m_store.m_batchDepth == 0 && m_store.m_dirty)
        m_store.save();
}

void SettingsStore::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    bool ok = file.open(QIODevice::ReadOnly) && file.size() <= maxFileSize;
    QMap<QString, SettingsEntry> entries;
    if (ok) {
        const QString content = QString::fromUtf8(file.readAll());
        const auto lines = QStringView(content).split(u'\n');
        for (QStringView line : lines) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const auto parts = line.split(u'\t');
            if (parts.size() != 3 || parts[0].isEmpty()) {
                ok = false;
                break;
            }
            SettingsEntry e;
            if (!unescape(parts[0], e.name)) {
                ok = false;
                break;
            }
            const QStringView kind = parts[1], value = parts[2];
            if (kind == u"text") {
                e.kind = Kind::Text;
                ok = unescape(value, e.text);
            } else if (kind == u"int") {
                e.kind = Kind::Integer;
                e.integer = value.toInt(&ok);
            } else if (kind == u"date" || kind == u"binary") {
                e.kind = kind == u"date" ? Kind::Date : Kind::Binary;
                const auto decoded = QByteArray::fromBase64Encoding(
                    value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                ok = bool(decoded);
                e.bytes = *decoded;
                if (e.kind == Kind::Date && e.bytes.size() != 8)
                    ok = false;
            } else {
                ok = false;
            }
            if (!ok)
                break;
            entries.insert(keyOf(e.name), e);
        }
    }
    file.close();
    if (ok) {
        m_entries = std::move(entries);
        return;
    }
    // Keep the unreadable file for the user or support, and start from the defaults.
    m_damaged = true;
    const QString aside = m_path + QStringLiteral(".damaged");
    QFile::remove(aside);
    QFile::rename(m_path, aside);
}

QByteArray SettingsStore::serialize(const QMap<QString, SettingsEntry> &entries)
{
    QByteArray out(header);
    for (const SettingsEntry &e : entries) {
        QString value;
        switch (e.kind) {
        case Kind::Text: value = escape(e.text); break;
        case Kind::Integer: value = QString::number(e.integer); break;
        case Kind::Date:
        case Kind::Binary: value = QString::fromLatin1(e.bytes.toBase64()); break;
        }
        out += escape(e.name).toUtf8() + '\t' + kindName(e.kind) + '\t' + value.toUtf8() + '\n';
    }
    return out;
}

bool SettingsStore::save()
{
    m_dirty = false;
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    return FileUtils::writeFileAtomically(m_path, serialize(m_entries), 0600);
}

void SettingsStore::changed()
{
    m_dirty = true;
    if (m_batchDepth == 0)
        save();
}

QString SettingsStore::ReadString(const QString &name, const QString &def) const
{
    const auto it = m_entries.constFind(keyOf(name));
    if (it == m_entries.cend())
        return def;
    switch (it->kind) {
    case Kind::Text: return it->text;
    case Kind::Integer: return QString::number(it->integer);
    default: return def;
    }
}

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

bool SettingsStore::ReadBool(const QString &name, bool def) const
{
    return ReadInteger(name, def ? 1 : 0) != 0;
}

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
    out += it->bytes;
    return true;
}

namespace {
SettingsEntry &entryFor(QMap<QString, SettingsEntry> &entries, const QString &name)
{
    SettingsEntry &e = entries[name.toLower()];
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
    changed();
}

void SettingsStore::WriteInteger(const QString &name, qint32 value)
{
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
    changed();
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
    changed();
}

void SettingsStore::WriteBinaryData(const QString &name, const QByteArray &value)
{
    SettingsEntry &e = entryFor(m_entries, name);
    e.kind = Kind::Binary;
    e.bytes = value;
    e.text.clear();
    changed();
}

bool SettingsStore::ValueExists(const QString &name) const
{
    return m_entries.contains(keyOf(name));
}

void SettingsStore::DeleteValue(const QString &name)
{
    if (m_entries.remove(keyOf(name)) > 0)
        changed();
}

QStringList SettingsStore::valueNames() const
{
    QStringList names;
    for (const SettingsEntry &e : m_entries)
        names << e.name;
    return names;
}

namespace SettingsDates {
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
