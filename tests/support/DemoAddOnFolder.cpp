/*
 * Locates the enciphered demo add-on folder given by the build, copies it for tests that change
 * it, and gives the user and domain numbers its files were made with. useDemoAddOnFolder writes
 * that folder and those numbers into a main window's context.
 */
#include "DemoAddOnFolder.h"

#include "app/AppContext.h"
#include "app/MainForm.h"

#include <QDir>
#include <QFile>

QString demoAddOnFolder()
{
    return QStringLiteral(ORVANTA_ADDON_DATA_DIR "/enciphered/");
}

QString copyDemoAddOnFolder(const QString &folder)
{
    const QString to = folder.endsWith(u'/') ? folder : folder + u'/';
    const QString demo = demoAddOnFolder();
    for (const QString &n : QDir(demo).entryList(QDir::Files)) {
        // Stops at the first failed copy or permission change, leaving earlier copies in place;
        // QFile::copy also fails when the target exists.
        if (!QFile::copy(demo + n, to + n) ||
            !QFile::setPermissions(to + n, QFile::ReadOwner | QFile::WriteOwner))
            return {};
    }
    return to;
}

AddOn::Keys demoAddOnKeys(bool staffMode)
{
    AddOn::Keys k;
    k.staffMode = staffMode;
    k.userKey = 1234;
    k.domainKey = 4321;
    return k;
}

void useDemoAddOnFolder(TMainForm &form)
{
    const AddOn::Keys keys = demoAddOnKeys();
    AppContext &c = form.context();
    c.FolderLocation = demoAddOnFolder();
    c.ShortUserIDINT = keys.userKey;
    c.ShortUserDomainInt = keys.domainKey;
}
