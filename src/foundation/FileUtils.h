#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace FileUtils {

// Replaces every "%exedir%" (any case) by exeDir, which carries its trailing separator.
QString ExpandExeDir(const QString &s, const QString &exeDir);
// The program's private temporary folder (mode 0700, owned by the user), with a trailing "/".
// Every hand-over file, extraction and page goes here, never into a shared folder.
QString GetTempDir();
// A new, empty file named "~…" in the private temporary folder; empty when none can be made.
QString GetTempFile(const QString &suffix = {});
// Writes a hand-over file under a new name ("~…" + suffix, mode 0600) in the private folder;
// empty on failure.
QString WriteTempFile(const QByteArray &data, const QString &suffix);
// Removes the files of the private temporary folder last changed before `before` (hand-over
// documents of earlier runs); returns how many went.
int RemoveOldTempFiles(const QDateTime &before);
// The per-user application-data folder with a trailing "/" (the XDG data home).
QString GetAppDataFolder();
// Three-letter abbreviation of a locale's language as the maker's peers know it ("ENU", "DEU").
QString WindowsLanguageAbbreviation(const QLocale &locale);
// Atomically replaces path with data (temp file, fsync, rename); the file gets mode `mode`.
// On failure nothing of the temp file is left and errno tells why.
bool writeFileAtomically(const QString &path, const QByteArray &data, int mode = 0600);
// Writes data to a file that did not exist before: `before` + the local time
// ("yyyyMMdd-hhmmss") + `after`, or with "-2", "-3", ... after the time when that name is taken.
// Never replaces a file. The path written, or empty (errno tells why).
QString writeFileUnderNewName(const QString &before, const QString &after, const QByteArray &data,
                              int mode = 0600);
// Whether path is a folder, asked off the calling thread: a network folder that is offline can
// block for minutes. nullopt when no answer came within timeoutMs (the question runs on).
std::optional<bool> isDirWithin(const QString &path, int timeoutMs);
// Whether a new file can be made in dir: creates "chk.tmp" there exclusively, closes and removes
// it. An existing "chk.tmp" answers false and is left alone.
bool IsDirectoryWriteable(const QString &dir);

// Files from folders the program does not own (the data folder, files a user drops or picks) may
// be FIFOs or devices whose open or read never returns. These look at the file without blocking
// and read it only when it is a regular file.
bool isRegularFile(const QString &path);
// Whether path names something that is neither a regular file nor a folder (a FIFO, a socket, a
// device): such an entry is skipped and named to the user.
bool isSpecialFile(const QString &path);
struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status status = Status::Failed;
    QByteArray bytes;
    QString error; // why it could not be read, for the user
    bool ok() const { return status == Status::Ok; }
};
// The whole file, read only when it is a regular file of at most maxSize bytes.
FileRead readRegularFile(const QString &path, qint64 maxSize);

// A cheap fingerprint of a large pack: a 32-bit shift-xor hash over its last 64 KiB (the whole
// file when that hash is below 10,000, as for short files). 0 when the file cannot be read or is
// empty. Every release stores the value of its own pack, so the rule must never change.
quint32 FileHash(const QString &path);
void HashBytes(quint32 &hash, QByteArrayView bytes);

} // namespace FileUtils
