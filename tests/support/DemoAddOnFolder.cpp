#include "DemoAddOnFolder.h"

#include "app/AppContext.h"
#include "app/MainForm.h"

QString demoAddOnFolder()
{
    return QStringLiteral(ORVANTA_ADDON_DATA_DIR "/demo/");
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
