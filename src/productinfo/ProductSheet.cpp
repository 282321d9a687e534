/*
 * Builds the copy of one product as HTML and as plain text side by side: a row of pictures, the
 * heading, a table of data rows, then one row per link. A CopyBuilder holds both strings, and
 * build writes into them directly through references as well as through the builder's Prepare
 * helpers, so the order of the appends is the order of the output. The linkIcons table ties each
 * SheetLink to its icon file and to the CopyOptions flag that asks for it. The ticket-system
 * setting switches to a plainer layout: bordered cells, smaller images, no links on the pictures
 * and no logo.
 */
#include "ProductSheet.h"

#include "LinkBuilder.h"

namespace ProductSheet {

namespace {

// Pairs an icon file with a pointer to one CopyOptions flag, so a single table decides both how a
// link kind looks and whether it is wanted.
struct LinkIcon {
    const char *icon;
    bool CopyOptions::*option;
};
// By SheetLink.
constexpr LinkIcon linkIcons[SheetLinkCount] = {
    {"icon_doc.gif", &CopyOptions::CB_Doku},
    {"icon_catalog.gif", &CopyOptions::CB_Manual},
    {"icon_file.gif", &CopyOptions::CB_DataSheet},
    {"icon_options.gif", &CopyOptions::CB_RelDataSheet},
    {"icon_link_external.gif", &CopyOptions::CB_EPLAN},
    {"icon_accessories.gif", &CopyOptions::CB_Acc},
    {"icon_cad.gif", &CopyOptions::CB_CAD},
    {"icon_tool.gif", &CopyOptions::CB_Spare},
    {"icon_cart.gif", &CopyOptions::CB_Add2Basket},
};

} // namespace

const char *iconOf(SheetLink kind)
{
    // Indexes the table by the enumerator's value, so the table's entries must keep the order of
    // SheetLink: Doku reads entry 0 and Add2Basket entry 8.
    return linkIcons[int(kind)].icon;
}
bool CopyOptions::*optionOf(SheetLink kind)
{
    // Returns a pointer to a member, which callers apply as o.*optionOf(kind) to read that flag of
    // their options.
    return linkIcons[int(kind)].option;
}

CopyOutput build(const ProductSheetInput &in, const CopyOptions &o)
{
    const bool trs = in.ticketSystemCopy;
    CopyBuilder b(in.protocol, trs);
    QString &html = b.HTMLString;
    QString &text = b.TXTString;

    // Assigns rather than appends, so the HTML always starts with the body and the picture table.
    html = trs ? QStringLiteral("<body><br><table style=\"border: currentColor\" "
                                "width=\"100%\"><tr>")
               : QStringLiteral("<body><br><table border=\"0\"><tr>");

    // Stays empty when there is no picture id or the drawing option is off; the logo cell further
    // down depends on that.
    QString photo;
    if (!in.pictureId.isEmpty() && o.CB_Drawing) {
        photo =
            LinkBuilder::PictureLink(in.protocol, LinkBuilder::PictureFolder::PIC, in.pictureId);
        text += photo + u'\n';
        // The address reaches the HTML only through CopyBuilder::safeHref, while the text copy
        // gets it as it was built.
        const QString src = CopyBuilder::safeHref(photo);
        // The ticket-system layout shows the photo at height 100 without a link around it; the
        // normal layout shows it at height 150 and links it to itself in a new window.
        if (trs)
            html += QStringLiteral("<td style=\"border: currentColor\"><img height = \"100\" "
                                   "src=\"") +
                    src + QStringLiteral("\"></td>");
        else
            html += QStringLiteral("<td><a href=\"") + src +
                    QStringLiteral("\" target=\"_blank\"><img height = \"150\" src=\"") + src +
                    QStringLiteral("\"></a></td>");
    }
    // The symbol follows the same pattern from the SY1 folder, at height 60 for the ticket system
    // and 100 otherwise.
    if (!in.symbolId.isEmpty() && o.CB_Symbol) {
        const QString symbol =
            LinkBuilder::PictureLink(in.protocol, LinkBuilder::PictureFolder::SY1, in.symbolId);
        text += symbol + u'\n';
        const QString src = CopyBuilder::safeHref(symbol);
        if (trs)
            html += QStringLiteral("<td style=\"border: currentColor\"><img height = \"60\"  "
                                   "src=\"") +
                    src + QStringLiteral("\"/></td>");
        else
            html += QStringLiteral("<td valign=\"bottom\"><a href=\"") + src +
                    QStringLiteral("\" target=\"_blank\"><img height = \"100\"  src=\"") + src +
                    QStringLiteral("\"/></a></td>");
    }
    // Only the normal layout has the logo cell, and it has one in every normal sheet, with or
    // without pictures.
    if (!trs) {
        const QString logo = CopyBuilder::safeHref(LinkBuilder::CatalogueLogoLink(in.protocol));
        // Without a photo there is nothing for the logo to point at.
        const QString photoHref = CopyBuilder::safeHref(photo);
        // The photo address is checked after safeHref, so a photo that safeHref turns into an
        // empty string also leaves the logo without a link.
        if (photoHref.isEmpty())
            html += QStringLiteral("<td valign=\"top\"><img src=\"") + logo +
                    QStringLiteral("\"/></td>");
        else
            html += QStringLiteral("<td valign=\"top\"><a href=\"") + photoHref +
                    QStringLiteral("\" align=\"right\" target=\"_blank\"><img src=\"") + logo +
                    QStringLiteral("\"/></a></td>");
    }
    html += QStringLiteral("</tr></table><br><br>"
                           "<font size=\"3\" face=\"Arial,Geneva,Helvetica,sans-serif\">");

    // The heading sits between the picture table and the data table.
    b.PrepareHeaderForClipboard(in.heading);

    html += QStringLiteral(
        "<table cellpadding=\"1\" style=\"white-space:nowrap;border-collapse:collapse;"
        "border-color:black;border-bottom:2px solid; color:#000000;font-family: "
        "Arial,Geneva,Helvetica,sans-serif;font-size: 11px;\"><tbody>");
    if (o.CB_PartNo)
        b.PrepareTableLine(in.partNoCaption, in.heading.partNo);
    if (o.CB_PackagingUnit)
        b.PrepareTableLine(in.packagingUnitCaption, in.packagingUnit);
    for (std::size_t i = 0; i < 9; ++i) {
        const AddInfoColumn &col = in.addInfoColumns[i];
        // A row of additional information needs three things: its option ticked, its column shown
        // and a non-empty value.
        if (o.CB_AddInfo[i] && col.shown && !in.addInfoValues[i].isEmpty())
            b.PrepareTableLine(col.description, in.addInfoValues[i]);
    }
    // Depends on no copy option: a chosen customer key always adds its row.
    if (in.customerKeyChosen)
        b.PrepareTableLine(in.customerKeyCaption, in.customerPartNo);
    // Entries with an empty name or an empty value are skipped, so the top features never add
    // blank rows.
    if (o.CB_QuickData) {
        for (const auto &[name, value] : in.quickData)
            if (!name.isEmpty() && !value.isEmpty())
                b.PrepareTableLine(name, value);
    }
    html += QStringLiteral("</tbody> </table><br>");
    // Separates the data rows from the links in the text copy with 36 dashes.
    text += QString(36, u'-') + u'\n';

    html += trs ? QStringLiteral("<table style=\"border: currentColor\" width=\"100%\">")
                : QStringLiteral("<table border=\"0\">");
    // The sheet's rows follow the order of SheetLink.
    for (int k = 0; k < SheetLinkCount; ++k) {
        const auto kind = SheetLink(k);
        const ProductSheetInput::Link &link = in.links[std::size_t(k)];
        // A link row needs both its option ticked and the link marked available.
        if (o.*optionOf(kind) && link.available)
            b.PrepareIconAndStrings(QString::fromLatin1(iconOf(kind)), link.caption, link.link);
    }
    html += QStringLiteral("</table></Font></body>");
    // linesAfterTable stays 0, because the sheet has no legend.
    return {html, text};
}

} // namespace ProductSheet
