#include "productinfo/ui/panel/StaffOnly.h"

#include "foundation/ui/NamedControls.h"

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
    // A rule over names: the entries are built by several groups, some of them later.
    for (const char *name : staffOnlyEntries)
        NamedControls::setVisible(&window, name, staff);
}
