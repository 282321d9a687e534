#include "UserName.h"

#include <QByteArray>

#include <pwd.h>
#include <unistd.h>

QString GetUserFromWindows()
{
    for (const char *var : {"USERNAME", "USER"}) {
        const QByteArray value = qgetenv(var);
        if (!value.isEmpty())
            return QString::fromLocal8Bit(value);
    }
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}
