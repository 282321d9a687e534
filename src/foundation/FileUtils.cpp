/*
 * File helpers built on POSIX calls: a private temporary folder and files in it, atomic writes and
 * writes under a unique name, bounded reads that refuse special files, a timed directory check, a
 * 32-bit content hash, and the Windows language abbreviation of a locale. GetTempDir settles the
 * folder once per process, and GetTempFile, WriteTempFile and RemoveOldTempFiles all work inside
 * it. Both writers share writeAndClose, which keeps errno at the first failure so callers can
 * report it. HashFileData feeds HashBytes block by block, and FileHash decides which part of the
 * file is hashed.
 */
#include "FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace FileUtils {

QString ExpandExeDir(const QString &s, const QString &exeDir)
{
    QString out = s;
    // Every occurrence of "%exedir%" is replaced, in any letter case. exeDir is inserted as given,
    // with no separator added.
    out.replace(QStringLiteral("%exedir%"), exeDir, Qt::CaseInsensitive);
    return out;
}

namespace {
// A folder we may use privately: a real directory (no link), owned by us, nobody else may enter.
bool ensurePrivateDir(const QByteArray &path)
{
    // EEXIST is accepted because the folder may remain from an earlier run; the checks below then
    // decide whether it may be used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow a link, so a symbolic link placed at the name fails S_ISDIR. A folder
    // owned by another user fails the uid check.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Group and other permission bits are removed rather than refused, so a folder of ours with
    // mode 0755 becomes 0700.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}
} // namespace

QString GetTempDir()
{
    // The lambda runs once per process. An empty result is kept as well, so a failure is never
    // retried.
    static const QString dir = []() -> QString {
        // XDG_RUNTIME_DIR is used only when it is set and names an existing folder; otherwise the
        // system temp path is used.
        QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (base.isEmpty() || !QFileInfo(base).isDir())
            base = QDir::tempPath();
        // For example, uid 1000 with runtime folder /run/user/1000 gives
        // "/run/user/1000/orvanta-pro-1000".
        QString candidate = base + QStringLiteral("/orvanta-pro-") + QString::number(::getuid());
        if (ensurePrivateDir(QFile::encodeName(candidate)))
            return candidate + u'/';
        // Someone else holds the name: take a fresh private folder instead.
        QByteArray templ =
            QFile::encodeName(QDir::tempPath() + QStringLiteral("/orvanta-pro-XXXXXX"));
        // mkdtemp replaces the six X with unique characters and creates the folder with mode 0700.
        // This fallback always lies under the system temp path, even when the runtime folder was
        // chosen above.
        if (::mkdtemp(templ.data()))
            return QFile::decodeName(templ) + u'/';
        return QString();
    }();
    return dir;
}

QString GetTempFile(const QString &suffix)
{
    const QString dir = GetTempDir();
    // An empty folder means no private folder could be made; GetTempFile and RemoveOldTempFiles
    // then return empty or 0.
    if (dir.isEmpty())
        return {};
    // The name is "~", then six unique characters, then the suffix. The file is created by open,
    // so the name stays reserved.
    QTemporaryFile file(dir + QStringLiteral("~XXXXXX") + suffix);
    // Auto-removal is off, so the file outlives the QTemporaryFile object. The caller removes it,
    // or RemoveOldTempFiles does so later.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString WriteTempFile(const QByteArray &data, const QString &suffix)
{
    const QString path = GetTempFile(suffix);
    // The reserved file is replaced through writeFileAtomically with mode 0600. The path is
    // returned only when both the write and the rename succeeded.
    if (path.isEmpty() || !writeFileAtomically(path, data, 0600))
        return {};
    return path;
}

int RemoveOldTempFiles(const QDateTime &before)
{
    const QString dir = GetTempDir();
    if (dir.isEmpty())
        return 0;
    int removed = 0;
    const QFileInfoList files =
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo &f : files)
        if (f.lastModified() < before && QFile::remove(f.absoluteFilePath()))
            ++removed;
    return removed;
}

QString GetAppDataFolder()
{
    // The generic data location is shared by all programs and is not one folder per application. A
    // trailing slash is added so callers can append names directly.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty())
        return {};
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString WindowsLanguageAbbreviation(const QLocale &locale)
{
    struct Entry {
        QLocale::Language language;
        QLocale::Territory territory; // AnyTerritory: the language's main form
        const char *abbrev;
        QLocale::Script script = QLocale::AnyScript;
    };
    // The table is searched in order and the first match wins. Each language therefore lists its
    // territory-specific and script-specific rows before its AnyTerritory row, which catches the
    // rest.
    static const Entry table[] = {
        {QLocale::English, QLocale::UnitedKingdom, "ENG"},
        {QLocale::English, QLocale::Australia, "ENA"},
        {QLocale::English, QLocale::Canada, "ENC"},
        {QLocale::English, QLocale::Ireland, "ENI"},
        {QLocale::English, QLocale::NewZealand, "ENZ"},
        {QLocale::English, QLocale::India, "ENN"},
        {QLocale::English, QLocale::Singapore, "ENE"},
        {QLocale::English, QLocale::Philippines, "ENP"},
        {QLocale::English, QLocale::Malaysia, "ENM"},
        {QLocale::English, QLocale::Belize, "ENL"},
        {QLocale::English, QLocale::Jamaica, "ENJ"},
        {QLocale::English, QLocale::Zimbabwe, "ENW"},
        {QLocale::English, QLocale::SouthAfrica, "ENS"},
        {QLocale::English, QLocale::HongKong, "ENH"},
        {QLocale::English, QLocale::UnitedStates, "ENU"},
        // Another English, such as en_DK: Windows names each by a letter of its own, none of
        // them the United States' "ENU" (which would also choose the US product range).
        {QLocale::English, QLocale::AnyTerritory, "ENX"},
        {QLocale::German, QLocale::Austria, "DEA"},
        {QLocale::German, QLocale::Switzerland, "DES"},
        {QLocale::German, QLocale::Luxembourg, "DEL"},
        {QLocale::German, QLocale::AnyTerritory, "DEU"},
        {QLocale::French, QLocale::Belgium, "FRB"},
        {QLocale::French, QLocale::Canada, "FRC"},
        {QLocale::French, QLocale::Switzerland, "FRS"},
        {QLocale::French, QLocale::Luxembourg, "FRL"},
        {QLocale::French, QLocale::AnyTerritory, "FRA"},
        {QLocale::Italian, QLocale::Switzerland, "ITS"},
        {QLocale::Italian, QLocale::AnyTerritory, "ITA"},
        {QLocale::Spanish, QLocale::Mexico, "ESM"},
        {QLocale::Spanish, QLocale::Argentina, "ESS"},
        {QLocale::Spanish, QLocale::Chile, "ESL"},
        {QLocale::Spanish, QLocale::Colombia, "ESO"},
        {QLocale::Spanish, QLocale::Peru, "ESR"},
        {QLocale::Spanish, QLocale::AnyTerritory, "ESN"},
        {QLocale::Dutch, QLocale::Belgium, "NLB"},
        {QLocale::Dutch, QLocale::AnyTerritory, "NLD"},
        {QLocale::Portuguese, QLocale::Portugal, "PTG"},
        {QLocale::Portuguese, QLocale::AnyTerritory, "PTB"},
        {QLocale::Swedish, QLocale::AnyTerritory, "SVE"},
        {QLocale::Danish, QLocale::AnyTerritory, "DAN"},
        {QLocale::NorwegianBokmal, QLocale::AnyTerritory, "NOR"},
        {QLocale::NorwegianNynorsk, QLocale::AnyTerritory, "NON"},
        {QLocale::Finnish, QLocale::AnyTerritory, "FIN"},
        {QLocale::Polish, QLocale::AnyTerritory, "PLK"},
        {QLocale::Czech, QLocale::AnyTerritory, "CSY"},
        {QLocale::Slovak, QLocale::AnyTerritory, "SKY"},
        {QLocale::Slovenian, QLocale::AnyTerritory, "SLV"},
        {QLocale::Hungarian, QLocale::AnyTerritory, "HUN"},
        {QLocale::Romanian, QLocale::AnyTerritory, "ROM"},
        {QLocale::Bulgarian, QLocale::AnyTerritory, "BGR"},
        {QLocale::Croatian, QLocale::AnyTerritory, "HRV"},
        {QLocale::Serbian, QLocale::BosniaAndHerzegovina, "SRS", QLocale::LatinScript},
        {QLocale::Serbian, QLocale::BosniaAndHerzegovina, "SRN"},
        {QLocale::Serbian, QLocale::Montenegro, "SRP", QLocale::LatinScript},
        {QLocale::Serbian, QLocale::Montenegro, "SRQ"},
        {QLocale::Serbian, QLocale::AnyTerritory, "SRM", QLocale::LatinScript},
        {QLocale::Serbian, QLocale::AnyTerritory, "SRB"},
        {QLocale::Macedonian, QLocale::AnyTerritory, "MKI"},
        {QLocale::Persian, QLocale::AnyTerritory, "FAR"},
        {QLocale::Filipino, QLocale::AnyTerritory, "FPO"},
        {QLocale::Russian, QLocale::AnyTerritory, "RUS"},
        {QLocale::Ukrainian, QLocale::AnyTerritory, "UKR"},
        {QLocale::Turkish, QLocale::AnyTerritory, "TRK"},
        {QLocale::Greek, QLocale::AnyTerritory, "ELL"},
        {QLocale::Estonian, QLocale::AnyTerritory, "ETI"},
        {QLocale::Latvian, QLocale::AnyTerritory, "LVI"},
        {QLocale::Lithuanian, QLocale::AnyTerritory, "LTH"},
        {QLocale::Hebrew, QLocale::AnyTerritory, "HEB"},
        {QLocale::Arabic, QLocale::AnyTerritory, "ARA"},
        {QLocale::Thai, QLocale::AnyTerritory, "THA"},
        {QLocale::Indonesian, QLocale::AnyTerritory, "IND"},
        {QLocale::Malay, QLocale::Brunei, "MSB"},
        {QLocale::Malay, QLocale::AnyTerritory, "MSL"},
        {QLocale::Vietnamese, QLocale::AnyTerritory, "VIT"},
        {QLocale::Hindi, QLocale::AnyTerritory, "HIN"},
        {QLocale::Catalan, QLocale::AnyTerritory, "CAT"},
        {QLocale::Japanese, QLocale::AnyTerritory, "JPN"},
        {QLocale::Korean, QLocale::AnyTerritory, "KOR"},
        {QLocale::Chinese, QLocale::Taiwan, "CHT"},
        {QLocale::Chinese, QLocale::HongKong, "ZHH"},
        {QLocale::Chinese, QLocale::Singapore, "ZHI"},
        {QLocale::Chinese, QLocale::Macao, "ZHM"},
        {QLocale::Chinese, QLocale::AnyTerritory, "CHS"},
    };
    // The C and POSIX locales name no language: Windows calls its invariant locale "IVL", which
    // chooses no language of the table.
    if (locale.language() == QLocale::C)
        return QStringLiteral("IVL");
    // For example, German in Switzerland matches "DES" before it reaches "DEU". Serbian in Latin
    // script in Montenegro gives "SRP", while Cyrillic there falls to "SRQ".
    const QLocale::Language lang = locale.language();
    for (const Entry &e : table) {
        if (e.language == lang &&
            (e.territory == QLocale::AnyTerritory || e.territory == locale.territory()) &&
            (e.script == QLocale::AnyScript || e.script == locale.script()))
            return QString::fromLatin1(e.abbrev);
    }
    // Unknown to the table: the language's two letters and an "X" as a neutral sub-language.
    const QString two = QLocale::languageToCode(lang, QLocale::ISO639Part1).toUpper();
    // For example, Icelandic, which is not in the table, gives "ISX". A language with no
    // two-letter code gives "ENU".
    return two.isEmpty() ? QStringLiteral("ENU") : two.left(2) + u'X';
}

namespace {
// Writes everything, syncs and always closes fd; on failure errno tells the first reason.
bool writeAndClose(int fd, const QByteArray &data, int mode)
{
    // A negative mode leaves the permissions as they are; otherwise they are set before any byte
    // is written.
    bool ok = mode < 0 || ::fchmod(fd, mode_t(mode)) == 0;
    qsizetype written = 0;
    while (ok && written < data.size()) {
        // A short write is continued from the offset it reached, and EINTR retries the same call.
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        // A write of zero bytes would repeat for ever, so it ends the loop with EIO as the reason.
        if (n == 0)
            errno = EIO;
        written += ok ? n : 0;
    }
    // fsync runs only after a complete write, so the data is on disk before the caller renames the
    // file or reports success.
    ok = ok && ::fsync(fd) == 0;
    // errno is saved before close, which may overwrite it. It is restored only when the earlier
    // reason is non-zero, so when close alone fails, close's own errno is what the caller sees.
    const int why = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok && why != 0)
        errno = why;
    return ok;
}
} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data, int mode)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary file sits beside the target, e.g. "data.ini.a1B2c3". That keeps the rename
    // within one file system, so the target is replaced in one step and readers see either the old
    // or the new content.
    QByteArray temp = target + ".XXXXXX";
    // mkstemp creates the file with mode 0600, so a mode of -1 keeps that.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    // errno is cleared so that writeAndClose's non-zero test sees only reasons raised during this
    // write.
    errno = 0;
    bool ok = writeAndClose(fd, data, mode);
    if (ok)
        ok = ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        // The reason is saved around unlink, which may change errno, so the caller reads the first
        // cause.
        const int why = errno;
        ::unlink(temp.constData());
        errno = why;
    }
    return ok;
}

QString writeFileUnderNewName(const QString &before, const QString &after, const QByteArray &data,
                              int mode)
{
    // Names are before + stamp + after, e.g. "log-yyyyMMdd-hhmmss.txt". Later tries use "-2" and
    // so on, up to "-999".
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 1; n < 1000; ++n) {
        const QString path =
            before + stamp + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + after;
        const QByteArray name = QFile::encodeName(path);
        // O_EXCL makes creation fail when the name exists, so no file is overwritten and two
        // writers cannot take the same name. The mode applies only to the newly created file,
        // reduced by the umask.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            // Only a name that is already taken moves on to the next number. Any other error ends
            // the search with errno kept.
            if (errno == EEXIST)
                continue;
            return {};
        }
        errno = 0;
        // A mode of -1 leaves the permissions chosen at creation.
        if (writeAndClose(fd, data, -1))
            return path;
        const int why = errno;
        ::unlink(name.constData());
        errno = why;
        return {};
    }
    // All 999 names were taken; EEXIST tells the caller why no path came back.
    errno = EEXIST;
    return {};
}

std::optional<bool> isDirWithin(const QString &path, int timeoutMs)
{
    struct Answer {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<bool> isDir;
    };
    // The answer is shared, so a thread that finishes after the timeout still writes into live
    // memory, and it frees that memory as the last owner.
    auto answer = std::make_shared<Answer>();
    // Detached: a hung file system keeps the thread, never the caller.
    std::thread([answer, path] {
        // The check runs outside the lock, so a slow file system never holds the mutex the caller
        // waits on.
        const bool isDir = QFileInfo(path).isDir();
        std::lock_guard lock(answer->mutex);
        answer->isDir = isDir;
        answer->ready.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    // The predicate covers spurious wake-ups and a notify sent before the wait begins. At timeout
    // the optional is still empty, and the caller gets nullopt, meaning unknown rather than false.
    answer->ready.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return answer->isDir.has_value(); });
    return answer->isDir;
}

bool IsDirectoryWriteable(const QString &dir)
{
    // Writability is proven by creating a probe file, not by reading permission bits, so read-only
    // mounts and access lists are taken into account.
    const QString path =
        dir.endsWith(u'/') ? dir + QStringLiteral("chk.tmp") : dir + QStringLiteral("/chk.tmp");
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL refuses an existing chk.tmp, so a file of that name already in the folder makes the
    // answer false and is left alone.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.constData());
    return true;
}

void HashBytes(quint32 &hash, QByteArrayView bytes)
{
    // Each byte shifts the low 25 bits of the hash up by 6, so the shift stays within 32 bits,
    // then XORs in the old hash and the byte. From hash 0, the byte 0x41 gives 0x41, and a second
    // 0x41 gives 0x1040.
    for (const char c : bytes)
        hash = ((hash & 0x01FFFFFFu) << 6) ^ hash ^ quint8(c);
}

bool isRegularFile(const QString &path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file counts as regular; a missing path gives
    // false.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isSpecialFile(const QString &path)
{
    struct stat st {};
    // Devices, FIFOs and sockets give true; a missing path, a regular file or a folder gives
    // false.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

FileRead readRegularFile(const QString &path, qint64 maxSize)
{
    FileRead r;
    // fail stores the status and reason in r and returns a copy of r, so each early exit is a
    // single return statement.
    auto fail = [&](FileRead::Status status, const QString &why) {
        r.status = status;
        r.error = why;
        return r;
    };
    // O_NONBLOCK: opening a FIFO without a writer would wait for one for ever.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // ENOENT becomes Missing, so callers can tell an absent file from one that failed for another
    // reason.
    if (fd < 0)
        return fail(errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed,
                    QString::fromLocal8Bit(std::strerror(errno)));
    // The unique_ptr closes fd on every return path.
    const std::unique_ptr<int, void (*)(int *)> closer(new int(fd), [](int *f) {
        ::close(*f);
        delete f;
    });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(FileRead::Status::Failed, QString::fromLocal8Bit(std::strerror(errno)));
    // fstat checks the descriptor actually opened, not whatever the name points to later. A FIFO,
    // a device or a folder is refused here.
    if (!S_ISREG(st.st_mode))
        return fail(FileRead::Status::NotRegular, QStringLiteral("it is not a regular file"));
    if (st.st_size > maxSize)
        return fail(FileRead::Status::TooLarge, QStringLiteral("the file is too large"));
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The buffer starts at the size fstat reported. Each time it fills, it grows by up to 64 KiB,
    // but never beyond maxSize + 1, so growth past maxSize is detected without reading the rest of
    // the file.
    r.bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // The file may grow while it is read: never more than maxSize + 1 bytes.
    for (;;) {
        if (got == r.bytes.size()) {
            if (got > maxSize)
                return fail(FileRead::Status::TooLarge, QStringLiteral("the file is too large"));
            // For example, with maxSize 100 and a file that grew past its 100 bytes: the buffer
            // becomes 101 bytes, one more byte is read, and the next pass fails with TooLarge.
            r.bytes.resize(qMin<qint64>(maxSize + 1, got + 65536));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, size_t(r.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(FileRead::Status::Failed, QString::fromLocal8Bit(std::strerror(errno)));
        // End of file. A file that shrank while being read also ends here, and it is cut to the
        // bytes actually read.
        if (n == 0)
            break;
        got += n;
    }
    if (got > maxSize)
        return fail(FileRead::Status::TooLarge, QStringLiteral("the file is too large"));
    r.bytes.truncate(got);
    r.status = FileRead::Status::Ok;
    return r;
}

namespace {
struct HashResult {
    quint32 hash = 5381;
    // Set when the file is not regular or cannot be opened, and also on a read error part way
    // through.
    bool openFailed = false;
    // Stays false for an empty file, which FileHash turns into 0.
    bool dataSeen = false;
};

HashResult HashFileData(const QString &path, bool fromTheEnd)
{
    constexpr qint64 kBlock = 65536;
    HashResult r;
    QFile f(path);
    // isRegularFile refuses FIFOs and devices before QFile opens them, so a FIFO cannot hold up
    // the open.
    if (!isRegularFile(path) || !f.open(QIODevice::ReadOnly)) {
        r.openFailed = true;
        return r;
    }
    // Only a file of at least 64 KiB has just its last block hashed; a smaller file is read whole
    // from the start.
    if (fromTheEnd && f.size() >= kBlock)
        f.seek(f.size() - kBlock);
    QByteArray buffer(kBlock, Qt::Uninitialized);
    // Reads in 64 KiB blocks until end of file. HashBytes carries its state in hash, so hashing in
    // blocks equals hashing the range in one pass.
    for (;;) {
        const qint64 n = f.read(buffer.data(), kBlock);
        if (n < 0) {
            r.openFailed = true;
            break;
        }
        if (n == 0)
            break;
        r.dataSeen = true;
        HashBytes(r.hash, QByteArrayView(buffer.constData(), n));
    }
    return r;
}
} // namespace

quint32 FileHash(const QString &path)
{
    HashResult r = HashFileData(path, true);
    // A tail hash below 10000 is replaced by the hash of the whole file. For a file under 64 KiB
    // both passes read the same bytes and give the same result.
    if (!r.openFailed && r.hash < 10000)
        r = HashFileData(path, false);
    // 0 stands for no hash: a file that could not be read, or one that is empty.
    return r.openFailed || !r.dataSeen ? 0 : r.hash;
}

} // namespace FileUtils
