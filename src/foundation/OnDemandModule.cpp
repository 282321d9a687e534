/*
 * Loads a shared library the first time it is asked for and resolves one exported symbol in it.
 * entry() runs load() at most once under the mutex and keeps the result, so every later call
 * returns the same entry or error. load() searches the folders of folders() in order and uses the
 * first one that holds the file.
 */
#include "OnDemandModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

OnDemandModule::OnDemandModule(QString name, const char *entry)
    : m_name(std::move(name)), m_entryName(entry)
{
}

QStringList OnDemandModule::folders()
{
    QStringList out;
    // The program's own folder is searched first; without a QCoreApplication the folder of the
    // running executable, resolved from /proc/self/exe, takes its place.
    out << (QCoreApplication::instance()
                ? QCoreApplication::applicationDirPath()
                : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    // Tests and benchmarks run from folders below the build's own.
    const QString built = QDir::cleanPath(QStringLiteral(ORVANTA_MODULE_DIR));
    // Added only when it differs, so one folder is never searched twice.
    if (!out.contains(built))
        out << built;
    return out;
}

QFunctionPointer OnDemandModule::entry()
{
    QMutexLocker lock(&m_mutex);
    if (!m_tried) {
        // Set before load() runs, so a failed load is not retried: later calls return the same
        // null entry and error text.
        m_tried = true;
        m_error = load();
    }
    return m_entry;
}

QString OnDemandModule::error() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

QString OnDemandModule::load()
{
    const QString file = m_name + QStringLiteral(".so");
    const QStringList where = folders();
    for (const QString &folder : where) {
        const QString path = folder + u'/' + file;
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // Only the first folder holding the file is tried; if loading it fails, the search stops
        // with the loader's message instead of moving on.
        if (!library.load())
            return library.errorString();
        m_entry = library.resolve(m_entryName);
        return m_entry
                   ? QString()
                   : QStringLiteral("%1 has no %2: it belongs to another version of the program")
                         .arg(path, QString::fromLatin1(m_entryName));
    }
    return QStringLiteral("%1 is not in %2").arg(file, where.join(QStringLiteral(", ")));
}
