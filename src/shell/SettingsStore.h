#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

// The per-user store of every setting: named values of four kinds (text, 32-bit integer, date,
// binary) whose names match without regard to case. The file is plain text, one value a line,
// rewritten atomically with mode 0600.
//
// A damaged line costs only its own value (the reader's default applies); the file as it was is
// copied under a name of its own first, so a second damaged start never overwrites the first
// copy. The damaged line itself stays in the file until this run writes or deletes that value.
// A file that exists but cannot be read is never written over: the run starts from the defaults
// and every save is refused.
//
// Several running copies share the file as they shared one registry key: a save takes a lock,
// reads the file again, applies only what this run wrote or deleted, and writes the result.
class SettingsStore {
public:
    enum class Kind { Text, Integer, Date, Binary };

    // Opens the store file at path (it need not exist; it is created on the first write).
    explicit SettingsStore(QString path);
    // The file of the current user: $XDG_CONFIG_HOME/Kavro/Orvanta.conf.
    static QString defaultPath();

    QString path() const { return m_path; }
    // The file had bad lines or could not be read.
    bool wasDamaged() const { return m_damaged; }
    // Names of the values whose lines were bad (the first 20), and where the file was copied.
    const QStringList &damagedNames() const { return m_damagedNames; }
    int damagedLineCount() const { return m_damagedLines; }
    QString keptCopyPath() const { return m_keptCopy; }
    // The value had a line that could not be read (it reads as missing).
    bool wasValueDamaged(const QString &name) const;
    // The file exists but could not be read; readError() says why. Nothing is saved over it.
    bool unreadable() const { return !m_readError.isEmpty(); }
    QString readError() const { return m_readError; }
    // Writes or deletions of this run that are not in the file yet, and why the last save failed.
    bool hasUnsavedChanges() const { return m_dirty; }
    QString saveError() const { return m_saveError; }

    QString ReadString(const QString &name, const QString &def) const;
    qint32 ReadInteger(const QString &name, qint32 def) const;
    bool ReadBool(const QString &name, bool def) const;
    double ReadDate(const QString &name, double def) const; // days since 30 Dec 1899
    // Appends the stored bytes to out; false (out unchanged) when the value is missing.
    bool ReadBinaryData(const QString &name, QByteArray &out) const;

    void WriteString(const QString &name, const QString &value);
    // An existing text value keeps its kind and receives the number as decimal text.
    void WriteInteger(const QString &name, qint32 value);
    void WriteBool(const QString &name, bool value);
    void WriteDate(const QString &name, double value);
    void WriteBinaryData(const QString &name, const QByteArray &value);

    bool ValueExists(const QString &name) const;
    // The kind the value is stored as; a missing value reads as text.
    Kind ValueKind(const QString &name) const;
    void DeleteValue(const QString &name);
    QStringList valueNames() const;

    // Writes are saved at once unless a batch is open; the batch saves once when it closes.
    class Batch {
    public:
        explicit Batch(SettingsStore &store) : m_store(store) { ++m_store.m_batchDepth; }
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        SettingsStore &m_store;
    };
    // Saves this run's writes and deletions into the file as it is now; false when the file could
    // not be locked or written (the previous file is then intact, the changes stay pending and
    // saveError() tells why). A batch closing and a write outside a batch save the same way; the
    // close checks hasUnsavedChanges() at the end, so no failure goes unseen.
    bool save();

    struct FileStamp {
        bool valid = false;
        quint64 inode = 0;
        qint64 size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const FileStamp &) const = default;
    };

    // Serialised form, for tests and for keeping a damaged file aside.
    static QByteArray serialize(const QMap<QString, struct SettingsEntry> &entries);

private:
    void load();
    void removeStaleTemporaries();
    bool refuseSave(QString why);
    void noteWritten(const QString &name);
    void changed();

    QString m_path;
    QMap<QString, struct SettingsEntry> m_entries; // key: name folded to lower case
    QSet<QString> m_written;                       // keys written by this run, not yet saved
    QSet<QString> m_deleted;                       // keys deleted by this run, not yet saved
    int m_batchDepth = 0;
    bool m_dirty = false;
    bool m_damaged = false;
    int m_damagedLines = 0;
    QStringList m_damagedNames;
    QString m_keptCopy;
    QString m_readError;
    QString m_saveError;
    QMap<QString, QByteArray> m_badLines; // key -> the damaged line as found, written back as is
    FileStamp m_stamp;                    // the file as last read or written by this store
};

struct SettingsEntry {
    QString name; // as first written
    SettingsStore::Kind kind = SettingsStore::Kind::Text;
    QString text;
    qint32 integer = 0;
    QByteArray bytes; // Date (8 bytes, little-endian double) and Binary
};

// Date helpers for the stored day numbers.
namespace SettingsDates {
double fromDate(const QDate &date);
QDate toDate(double days);
} // namespace SettingsDates
