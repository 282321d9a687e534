#include "CadPreview.h"

#include "LinkBuilder.h"

namespace CadPreview {

QString address(const Input &in)
{
    // The part number is encoded too: a customer file's part number may hold "&" or "#".
    return LinkBuilder::CadPreviewLink(in.base, in.LangReDir, in.partNo, in.id1, in.id2,
                                       in.vistrelVisible ? &in.vistrelText : nullptr);
}

QString caption(const Input &in)
{
    if (in.vistrelVisible)
        return in.partNo + u" | " + in.vistrelText;
    QString c = in.partNo + u" | " + in.id1;
    if (in.id2Visible)
        c += u" | " + in.id2;
    return c;
}

} // namespace CadPreview
