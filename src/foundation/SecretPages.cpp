#include "SecretPages.h"

#include "FileUtils.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString marker = QStringLiteral("~held-");

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}
} // namespace

QString SecretPages::write(const QByteArray &data, const QString &suffix)
{
    const QString dir = FileUtils::GetTempDir();
    if (dir.isEmpty())
        return {};
    // Written and locked under a name the start's clean-up does not look at, and only then given
    // the marked name: a copy starting meanwhile never sees an unlocked page of a live writer.
    QByteArray staging = QFile::encodeName(dir + QStringLiteral("~XXXXXX") + suffix);
    const QByteArray suffixBytes = QFile::encodeName(suffix);
    const int fd = ::mkostemps(staging.data(), int(suffixBytes.size()), O_CLOEXEC);
    if (fd < 0)
        return {};
    const auto fail = [&staging, fd] {
        ::unlink(staging.constData());
        ::close(fd);
        return QString();
    };
    // The lock lives with this descriptor, which no started program inherits.
    if (::flock(fd, LOCK_SH) != 0 || !writeAll(fd, data))
        return fail();
    const QString name = QFile::decodeName(staging).mid(dir.size() + 1); // past the "~"
    const QString path = dir + marker + name;
    // link() never replaces a page that already holds the name.
    if (::link(staging.constData(), QFile::encodeName(path).constData()) != 0)
        return fail();
    ::unlink(staging.constData());
    m_pages[path] = fd;
    return path;
}

void SecretPages::remove(const QString &path)
{
    const auto it = m_pages.find(path);
    if (it == m_pages.end())
        return;
    // Unlinked before the lock goes, so no start ever finds it unlocked.
    ::unlink(QFile::encodeName(path).constData());
    ::close(it->second);
    m_pages.erase(it);
}

void SecretPages::removeAll()
{
    while (!m_pages.empty())
        remove(m_pages.begin()->first);
}

int SecretPages::RemoveAbandoned()
{
    const QString dir = FileUtils::GetTempDir();
    if (dir.isEmpty())
        return 0;
    int removed = 0;
    const QStringList names = QDir(dir).entryList(
        {QString(marker + u'*')}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(dir + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Free to lock exclusively: no running copy keeps the page.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}
