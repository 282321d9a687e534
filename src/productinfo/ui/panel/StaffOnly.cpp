#include "productinfo/ui/panel/StaffOnly.h"

#include <QAction>
#include <QWidget>

namespace {
// In-house tools and layouts: a short code without separators, a match code, the cross-reference
// tool and the ID codes cut for SAP.
constexpr const char *staffOnlyEntries[] = {
    "CopyTypeCodeShortToClipboard",
    "CopyID1MatchCode",
    "CrossReferenceTool",
    "CopyIDforSAP",
};
} // namespace

void applyStaffMode(QObject &window, bool staff)
{
    for (const char *name : staffOnlyEntries) {
        const QString objectName = QString::fromLatin1(name);
        for (QAction *a : window.findChildren<QAction *>(objectName))
            a->setVisible(staff);
        for (QWidget *w : window.findChildren<QWidget *>(objectName))
            w->setVisible(staff);
    }
}
