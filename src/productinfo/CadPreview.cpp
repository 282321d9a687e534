#include "CadPreview.h"

#include "foundation/UrlUtils.h"

namespace CadPreview {

QString address(const Input &in)
{
    // The part number is encoded too: a customer file's part number may hold "&" or "#".
    QString url = in.base + u"eap/" + in.LangReDir + u"/Qarto3CAD2Preview/start.do?part=" +
                  UrlUtils::UrlEncode(in.partNo);
    if (in.vistrelVisible)
        url += u"&id1=" + UrlUtils::UrlEncode(in.vistrelText);
    else
        url += u"&id1=" + UrlUtils::UrlEncode(in.id1) + u"&id2=" + UrlUtils::UrlEncode(in.id2);
    return url + u"&CallerID=Orvanta";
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
