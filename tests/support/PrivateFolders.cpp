#include "PrivateFolders.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

PrivateFolders::PrivateFolders()
{
    // Plain POSIX calls: no Qt path service may have looked at the environment before it is set.
    // The base stays short (the runtime folder may hold sockets, whose paths are bounded).
    const char *base = std::getenv("TMPDIR");
    QByteArray templ = QByteArray(base && *base ? base : "/tmp") + "/orvanta-test-XXXXXX";
    if (!::mkdtemp(templ.data())) {
        std::perror("private test folder");
        std::exit(1);
    }
    m_root = templ;
    // Others may pass through (never list): a test that runs part of the program as an ordinary
    // user reaches its own folder below the temporary folder.
    ::chmod(m_root.constData(), 0711);
    const QByteArray home = m_root + "/home";
    const struct {
        const char *name;
        QByteArray value;
        bool folder;
    } variables[] = {
        {"HOME", home, true},
        {"XDG_CONFIG_HOME", home + "/.config", true},
        {nullptr, home + "/.local", true},
        {"XDG_DATA_HOME", home + "/.local/share", true},
        {"XDG_STATE_HOME", home + "/.local/state", true},
        {"XDG_CACHE_HOME", home + "/.cache", true},
        {"XDG_RUNTIME_DIR", m_root + "/runtime", true},
        {"TMPDIR", m_root + "/tmp", true},
        // No bus answers here: the user's wallet and desktop portals stay out of reach, and a
        // store that needs one says it is unavailable.
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_root + "/no-session-bus", false},
    };
    for (const auto &v : variables) {
        if (v.folder && ::mkdir(v.value.constData(), 0700) != 0) {
            std::perror("private test folder");
            QDir(QString::fromLocal8Bit(m_root)).removeRecursively();
            std::exit(1);
        }
        if (v.folder && qstrcmp(v.name, "TMPDIR") == 0)
            ::chmod(v.value.constData(), 0711);
        if (v.name)
            ::setenv(v.name, v.value.constData(), 1);
    }
}

PrivateFolders::~PrivateFolders()
{
    QDir(QString::fromLocal8Bit(m_root)).removeRecursively();
}
