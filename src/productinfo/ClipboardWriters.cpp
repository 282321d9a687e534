#include "ClipboardWriters.h"

#include "foundation/ClipboardAccess.h"
#include "foundation/TextUtils.h"

#include <QMimeData>
#include <QUrl>

bool ClipboardWriter::CopyTextToClipboard(const QString &text)
{
    return m_access->setMimeData(makeOwnMimeData(text + QStringLiteral("\r\n"), {}));
}

bool ClipboardWriter::CopyImageToClipboard(const QImage &image)
{
    return m_access->setMimeData(makeOwnImageData(image));
}

bool ClipboardWriter::CopyHTMLToClipBoard(const QString &text, const QString &htmlFragment)
{
    return m_access->setMimeData(makeOwnMimeData(text, htmlFragment.toUtf8()));
}

namespace {
const QString linkStyle = QStringLiteral("<a style=\"color: #0091DC;\" href=\"");
const QString cellStyle = QStringLiteral(
    "<td style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">");
} // namespace

QString CopyBuilder::safeHref(const QString &link)
{
    const QUrl url(link.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return link.trimmed().toHtmlEscaped();
}

QString CopyBuilder::iconAddress(const QString &iconFile) const
{
    return safeHref(m_protocol + QStringLiteral("cat/de_de/images/icons/") + iconFile);
}

void CopyBuilder::PrepareStrings(const QString &caption, const QString &link,
                                 const QString &iconFile)
{
    QString icon;
    if (!iconFile.isEmpty()) {
        const QString src = iconAddress(iconFile);
        if (!src.isEmpty())
            icon = QStringLiteral(" <img src=\"") + src + QStringLiteral("\">");
    }
    const QString href = safeHref(link);
    if (!link.isEmpty())
        TXTString += caption + QStringLiteral(" --> ") + link + u'\n';
    else
        TXTString += caption + u'\n';
    if (!href.isEmpty())
        HTMLString += linkStyle + href + QStringLiteral("\">") + caption.toHtmlEscaped() +
                      QStringLiteral("</a>") + icon + QStringLiteral("<br>");
    else
        HTMLString += caption.toHtmlEscaped() + icon + QStringLiteral("<br>");
}

void CopyBuilder::PrepareIconAndStrings(const QString &iconFile, const QString &caption,
                                        const QString &link)
{
    TXTString += caption + QStringLiteral(" --> ") + link + u'\n';
    const QString href = safeHref(link);
    const QString text = caption.toHtmlEscaped();
    if (href.isEmpty()) {
        HTMLString += QStringLiteral("<tr><td>") + text + QStringLiteral("</td></tr>");
    } else if (m_ticketSystemCopy) {
        HTMLString += QStringLiteral("<tr><td style=\"border: currentColor\">") + linkStyle + href +
                      QStringLiteral("\">") + text + QStringLiteral("</a></td></tr>");
    } else {
        HTMLString += QStringLiteral("<tr><td><a href=\"") + href +
                      QStringLiteral("\" target=\"_blank\"><img src=\"") + iconAddress(iconFile) +
                      QStringLiteral("\"/></a></td><td>") + linkStyle + href +
                      QStringLiteral("\">") + text + QStringLiteral("</a></td></tr>");
    }
}

void CopyBuilder::PrepareTableLine(const QString &name, const QString &value)
{
    HTMLString += QStringLiteral("<tr>") + cellStyle + name.toHtmlEscaped() +
                  QStringLiteral("</td>") + cellStyle + value.toHtmlEscaped() +
                  QStringLiteral("</td></tr>");
    TXTString += name + QStringLiteral(" : ") + value + u'\n';
}

void CopyBuilder::PrepareHeaderForClipboard(const ProductHeading &h)
{
    const QString &link = h.catalogueLink;
    if (h.id1.isEmpty())
        PrepareStrings(h.description + u' ' + h.typeCode, link);
    else if (h.id1.left(2) != h.typeCode.left(2))
        PrepareStrings(h.description + u' ' + h.typeCode);
    else
        PrepareStrings(h.description);

    TXTString += u'\n';
    HTMLString += QStringLiteral("<b>");

    if (h.rowKind == u"X") {
        PrepareStrings(h.strokeTypeCode, link);
    } else if (h.rowKind == u"F") {
        PrepareStrings(TextUtils::RemoveWhiteSpace(h.id1 != h.partNo ? h.id1 : h.typeCode), link);
        if (h.id2Visible && !h.id2.isEmpty())
            PrepareStrings(TextUtils::RemoveWhiteSpace(h.id2), link);
    } else {
        PrepareStrings(TextUtils::RemoveWhiteSpace(h.typeCode), link);
    }

    PrepareStrings(h.partNo, {}, h.starVisible ? QStringLiteral("icon_seg_s_blue.png") : QString());

    TXTString += u'\n';
    HTMLString += QStringLiteral("</b><br>");
}
