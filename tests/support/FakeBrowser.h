#pragma once

#include <QFile>
#include <QString>

// An empty program file of that name ("firefox") in the folder, for the launcher's browser search
// to find in place of any installed browser; nothing ever runs it. True when it was made.
inline bool makeFakeBrowser(const QString &folder, const QString &name)
{
    QFile browser(folder + u'/' + name);
    if (!browser.open(QIODevice::WriteOnly))
        return false;
    browser.close();
    return browser.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
}
