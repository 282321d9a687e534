/*
 * Writes text, HTML, images or nothing to the clipboard, and builds the text that the product
 * copies put there. ClipboardWriter turns each request into one setMimeData() call on m_access.
 * CopyBuilder appends to TXTString and HTMLString side by side, so each Prepare call adds one
 * entry to both forms. safeHref() decides whether a link or icon address may appear in the HTML
 * form, and the plain-text form is not filtered by it. PrepareHeaderForClipboard() issues its
 * PrepareStrings() calls in a fixed order: heading line, bold code lines, then the part number.
 */
#include "ClipboardWriters.h"

#include "LinkBuilder.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/TextUtils.h"

#include <QMimeData>

bool ClipboardWriter::CopyTextToClipboard(const QString &text, MonitorMark mark)
{
    // A CR LF is appended first. MonitorMark::Ignored selects the builder for our own data, and
    // any other mark selects the plain one.
    const QString line = text + QStringLiteral("\r\n");
    return m_access->setMimeData(mark == MonitorMark::Ignored ? makeOwnMimeData(line, {})
                                                              : makePlainMimeData(line));
}

bool ClipboardWriter::CopyFieldSelection(const QString &text)
{
    return m_access->setMimeData(makeOwnMimeData(text, {}));
}

bool ClipboardWriter::CopyImageToClipboard(const QImage &image)
{
    return m_access->setMimeData(makeOwnImageData(image));
}

bool ClipboardWriter::EmptyClipboard()
{
    return m_access->setMimeData(makeOwnEmptyData());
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

// Returns an empty string for anything that is not an http or https address, for a host with
// characters outside letters, digits, ".", "-", "_", brackets, ":" or non-ASCII, and for any
// control character. Otherwise it returns the trimmed address, HTML-escaped.
QString CopyBuilder::safeHref(const QString &link)
{
    // Checked by hand rather than through QUrl: the list copies ask this for every icon of every
    // row, and parsing each address made a large copy several times slower.
    const QString t = link.trimmed();
    qsizetype at = 0;
    if (t.startsWith(u"http://", Qt::CaseInsensitive))
        at = 7;
    else if (t.startsWith(u"https://", Qt::CaseInsensitive))
        at = 8;
    else
        return {};
    // The host ends at the first "/", "?" or "#". Everything up to the last "@" is dropped, and a
    // ":port" is cut off unless the host starts with "[", where ":" is part of the address.
    qsizetype end = at;
    while (end < t.size() && t[end] != u'/' && t[end] != u'?' && t[end] != u'#')
        ++end;
    QStringView host = QStringView(t).mid(at, end - at);
    if (const qsizetype user = host.lastIndexOf(u'@'); user >= 0)
        host = host.mid(user + 1);
    if (!host.startsWith(u'[')) {
        if (const qsizetype port = host.indexOf(u':'); port >= 0)
            host = host.left(port);
    }
    if (host.isEmpty())
        return {};
    for (QChar c : host) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                        (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'_' ||
                        u == u'[' || u == u']' || u == u':' || u > 0x7F;
        if (!ok)
            return {};
    }
    // This check covers the whole address, not only the host.
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return {};
    return t.toHtmlEscaped();
}

QString CopyBuilder::iconAddress(const QString &iconFile) const
{
    return safeHref(LinkBuilder::CopyIconLink(m_protocol, iconFile));
}

void CopyBuilder::PrepareStrings(const QString &caption, const QString &link,
                                 const QString &iconFile)
{
    QString icon;
    // An icon is added only when a file name is given and its address passes safeHref().
    if (!iconFile.isEmpty()) {
        const QString src = iconAddress(iconFile);
        if (!src.isEmpty())
            icon = QStringLiteral(" <img src=\"") + src + QStringLiteral("\">");
    }
    const QString href = safeHref(link);
    // The text form keeps the raw link whenever one is given, even if safeHref() rejected it. The
    // HTML form links the caption only when href is not empty.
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
    // Unlike PrepareStrings(), the arrow and link are always written, so an empty link leaves a
    // trailing " --> ".
    TXTString += caption + QStringLiteral(" --> ") + link + u'\n';
    const QString href = safeHref(link);
    const QString text = caption.toHtmlEscaped();
    // There are three row forms: no safe link gives a plain cell; a ticket-system copy gives one
    // bordered link cell without an icon; otherwise an icon cell and a link cell, both pointing to
    // the same address.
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
    // Name and value are escaped in the HTML row but written raw in the text line, as "name :
    // value".
    HTMLString += QStringLiteral("<tr>") + cellStyle + name.toHtmlEscaped() +
                  QStringLiteral("</td>") + cellStyle + value.toHtmlEscaped() +
                  QStringLiteral("</td></tr>");
    TXTString += name + QStringLiteral(" : ") + value + u'\n';
}

void CopyBuilder::PrepareHeaderForClipboard(const ProductHeading &h)
{
    const QString &link = h.catalogueLink;
    // The heading line links to the catalogue only when there is no ID code 1. If the first two
    // characters of ID code 1 and the type code differ, the type code is added without a link; if
    // they match, for example "AB12" and "AB-3", the description stands alone.
    if (h.id1.isEmpty())
        PrepareStrings(h.description + u' ' + h.typeCode, link);
    else if (h.id1.left(2) != h.typeCode.left(2))
        PrepareStrings(h.description + u' ' + h.typeCode);
    else
        PrepareStrings(h.description);

    TXTString += u'\n';
    // Opened here and closed after the part number, so the code lines and the part number appear
    // bold in the HTML.
    HTMLString += QStringLiteral("<b>");

    // Stroke rows show the stroke type code. F rows show ID code 1, or the type code when ID code
    // 1 equals the part number, plus ID code 2 when it is visible and set. All others show the
    // type code, with whitespace removed in each case.
    if (h.rowKind == u"X") {
        PrepareStrings(h.strokeTypeCode, link);
    } else if (h.rowKind == u"F") {
        PrepareStrings(TextUtils::RemoveWhiteSpace(h.id1 != h.partNo ? h.id1 : h.typeCode), link);
        if (h.id2Visible && !h.id2.isEmpty())
            PrepareStrings(TextUtils::RemoveWhiteSpace(h.id2), link);
    } else {
        PrepareStrings(TextUtils::RemoveWhiteSpace(h.typeCode), link);
    }

    // The part number gets no link. The star icon is added only while starVisible is set.
    PrepareStrings(h.partNo, {}, h.starVisible ? QStringLiteral("icon_seg_s_blue.png") : QString());

    TXTString += u'\n';
    HTMLString += QStringLiteral("</b><br>");
}
