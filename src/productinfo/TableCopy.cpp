/*
 * Builds the copy of several product rows as one HTML table and as tab-separated text, followed by
 * a legend for the colour codes that occurred. rowFrom takes the fields of a list row, buildLinks
 * fills in the row's link addresses, and build lays out the columns that the options ask for. The
 * Table helper appends to the HTML and the text in step: each header and data cell adds a
 * tab-terminated text cell, except the photo and symbol columns, which exist only in the HTML.
 * While the rows are written, colourCode marks the legend entries used in a shared seen array, and
 * build turns that array into legend lines afterwards.
 */
#include "TableCopy.h"

#include "catalogue/CustomerDataRelease.h"
#include "catalogue/ProductLookup.h"
#include "foundation/TextUtils.h"

#include <QHash>

namespace TableCopy {

// Writes two zero-padded upper-case hex digits for each channel and drops alpha, so QColor(255,
// 255, 206) gives "#FFFFCE".
QString colourText(const QColor &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QChar(u'0'))
        .arg(c.green(), 2, 16, QChar(u'0'))
        .arg(c.blue(), 2, 16, QChar(u'0'))
        .toUpper();
}

namespace {

// Ends with the ">" that closes the cell's opening tag, so every caller puts it last in that tag.
const QString cellStyle = QStringLiteral(
    "style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">");
const QString white = QStringLiteral("#FFFFFF");

// The icons of the links cell, in their order there.
constexpr SheetLink tableLinks[] = {
    SheetLink::Doku,         SheetLink::Manual, SheetLink::DataSheet,
    SheetLink::RelDataSheet, SheetLink::Acc,    SheetLink::CAD,
    SheetLink::EPLAN,        SheetLink::Spare,  SheetLink::Add2Basket};

struct Code {
    QString text;
    QString background;
};

// Star is 0, the eight groups are 1 to 8, Outdated 9, Configurable 10, Stroke 11, CustomerKey 12,
// and LegendCount 13 sizes the seen array.
enum Legend { Star, Group1, Outdated = Group1 + 8, Configurable, Stroke, CustomerKey, LegendCount };

class Table {
public:
    explicit Table(const TableCopyContext &ctx) : m_ctx(ctx) {}

    QString html;
    QString text;

    // Passing inText false keeps the text columns in line with picture(), which writes no text
    // cell.
    void header(const QString &caption, bool inText = true)
    {
        html += QStringLiteral("<th style=\"white-space:nowrap;padding-left:3px;padding-right:3px;"
                               "text-align: left; border-left:1px solid;border-right:1px solid;"
                               "border-bottom:2px solid;\" width=\"50%\"><b>") +
                caption.toHtmlEscaped() + QStringLiteral("</b> </th>");
        if (inText)
            text += TextUtils::oneLine(caption) + u'\t';
    }

    // A cell with a usable link ignores the background and shows the value in link colour. The
    // text copy gets the value either way, squeezed onto one line.
    void data(const QString &value, const QString &link = {}, const QString &background = white)
    {
        const QString href = CopyBuilder::safeHref(link);
        if (!href.isEmpty())
            html += QStringLiteral("<td ") + cellStyle +
                    QStringLiteral("<a style=\"color: #0091DC;\" href=\"") + href +
                    QStringLiteral("\">") + value.toHtmlEscaped() + QStringLiteral("</a></td>");
        else
            html += QStringLiteral("<td bgcolor=\"") + background + QStringLiteral("\" ") +
                    cellStyle + value.toHtmlEscaped() + QStringLiteral("</td>");
        text += TextUtils::oneLine(value) + u'\t';
    }

    // An empty address, or one that safeHref rejects, leaves an empty cell and writes nothing to
    // the text copy.
    void picture(const QString &address)
    {
        html += QStringLiteral("<td valign=\"center\" ") + cellStyle;
        const QString href = CopyBuilder::safeHref(address);
        if (!href.isEmpty())
            html += QStringLiteral("<a href=\"") + href +
                    QStringLiteral("\" target=\"_blank\"><img height=\"30\" src=\"") + href +
                    QStringLiteral("\"/></a>");
        html += QStringLiteral("</td>");
    }

    // The icons of a row's links in one cell; the text cell holds the addresses, blank-separated.
    void links(const TableCopyRow &row, const CopyOptions &o)
    {
        html += QStringLiteral("<td ") + cellStyle;
        // Additional and outdated rows get blank padding for every wanted link, so their cell has
        // no icons and their text cell is empty.
        const bool none = row.kind == u"A" || row.kind == u"O";
        QStringList addresses;
        for (const SheetLink kind : tableLinks) {
            if (!(o.*ProductSheet::optionOf(kind)))
                continue;
            const QString &link = row.links[std::size_t(kind)];
            // A missing link still takes its space, so the icons of the different rows stay in
            // line.
            if (none || link.isEmpty()) {
                html += QStringLiteral("&nbsp;&nbsp;");
                continue;
            }
            const QString href = CopyBuilder::safeHref(link);
            // An address that safeHref rejects is shown as escaped text instead of an icon, and it
            // still goes into the text copy.
            if (href.isEmpty()) {
                html += link.toHtmlEscaped() + QStringLiteral("&nbsp;&nbsp;");
            } else {
                const QString icon = CopyBuilder::safeHref(LinkBuilder::CopyIconLink(
                    m_ctx.protocol, QString::fromLatin1(ProductSheet::iconOf(kind))));
                html += QStringLiteral("<a href=\"") + href +
                        QStringLiteral("\" target=\"_blank\"><img src=\"") + icon +
                        QStringLiteral("\"/></a>&nbsp;&nbsp;");
            }
            addresses << TextUtils::oneLine(link);
        }
        html += QStringLiteral("</td>");
        // Two links give "a b" followed by a tab; none gives just the tab.
        text += addresses.join(u' ') + u'\t';
    }

    // Maps the row kind to a code and a background and marks that legend entry as seen. Any kind
    // it does not know gets an empty code on white.
    Code colourCode(const TableCopyRow &row, std::array<bool, LegendCount> &seen) const
    {
        const QString &k = row.kind;
        if (k == u"A") {
            // The group comes from the first category: 9003 gives g = 3, code "[4]" and the fourth
            // colour. Categories outside 9000 to 9007 fall through to no code.
            const int g = row.firstCategory - 9000;
            if (g >= 0 && g < 8) {
                seen[std::size_t(Group1 + g)] = true;
                return {QStringLiteral("[%1]").arg(g + 1),
                        colourText(m_ctx.addProductColours[std::size_t(g)])};
            }
        } else if (k == u"O") {
            seen[Outdated] = true;
            return {QStringLiteral("[X]"), QStringLiteral("#D00019")};
        } else if (k == u"F") {
            seen[Configurable] = true;
            return {QStringLiteral("[C]"), QStringLiteral("#00963C")};
        } else if (k == u"X") {
            seen[Stroke] = true;
            return {QStringLiteral("[V]"), QStringLiteral("#FF9600")};
        } else if (k == u"T") {
            seen[CustomerKey] = true;
            return {QStringLiteral("[T]"), QStringLiteral("#FFEBF3")};
        }
        return {QString(), white};
    }

private:
    // Holds a reference, so a Table must not outlive the context it was built with.
    const TableCopyContext &m_ctx;
};

} // namespace

TableCopyRow rowFrom(const TListData &data, int number, const ProductLookup &lookup)
{
    TableCopyRow r;
    r.number = number;
    r.partNoDisplay = lookup.GetPartNoDisplayText(data);
    r.partNo = data.PARTNO_;
    r.typeCode = data.TYPE_;
    r.description = data.DESCRIPTION_;
    r.packingUnit = data.PACKINGUNIT_;
    r.pictureId = data.PIC_;
    r.symbolId = data.SYM_;
    r.kind = data.BTN_;
    r.sortGroup = data.SEG_;
    // The first tree node gives the category that colourCode uses to pick the group of an
    // additional product.
    r.firstCategory = data.TreeNode_[0];
    for (std::size_t i = 0; i < 9; ++i)
        r.addInfo[i] = data.AdditionalInformation[i];
    return r;
}

void buildLinks(TableCopyRow &row, const TableLinkContext &ctx, const CopyOptions &o)
{
    // Without a language, hosts or lookup, and for additional and outdated rows, the row keeps
    // whatever links it already held.
    if (!ctx.lang || !ctx.hosts || !ctx.lookup || row.kind == u"A" || row.kind == u"O")
        return;
    using namespace LinkBuilder;
    const LanguageState &lang = *ctx.lang;
    const QString &portal = lang.LangPortal;
    const bool outdated = row.kind == u"O";
    Product p;
    // The focused product brings the panel's full snapshot (ID codes, quantity). Other rows get a
    // minimal product that orders their packing unit.
    if (row.partNo == ctx.focused.partNo) {
        p = ctx.focused;
    } else {
        p.partNo = row.partNo;
        p.typeCode = row.typeCode;
        p.kind = row.kind;
        p.quantity = row.packingUnit;
    }
    auto set = [&](SheetLink kind, QString link) {
        row.links[std::size_t(kind)] = std::move(link);
    };
    if (o.CB_Doku)
        set(SheetLink::Doku, GetDocumentationLink(lang, *ctx.hosts, row.partNo, portal, outdated));
    if (o.CB_Manual)
        set(SheetLink::Manual, GetManualLink(lang, row.partNo, portal));
    // Rows carry no ID code, so no row is a confirmed configuration.
    if (o.CB_DataSheet)
        set(SheetLink::DataSheet,
            GetDatasheetLink(lang, *ctx.hosts, row.partNo, {}, portal, true, false, outdated));
    // The related data sheet is linked only for parts that the lookup lists for it.
    if (o.CB_RelDataSheet && ctx.lookup->contains(ProductLookup::List::RelDataSheet, row.partNo))
        set(SheetLink::RelDataSheet,
            GetRelDatasheetLink(lang, *ctx.lookup, row.partNo, p.id1, portal, true));
    if (o.CB_Acc)
        set(SheetLink::Acc, GetAccessoriesLink(lang, row.partNo, portal));
    if (o.CB_CAD)
        set(SheetLink::CAD, GetCADLink(lang, *ctx.hosts, *ctx.lookup, p, false));
    if (o.CB_EPLAN)
        set(SheetLink::EPLAN, GetEPLANLink(*ctx.hosts, row.partNo));
    if (o.CB_Spare)
        set(SheetLink::Spare, GetSparePartsLink(lang, *ctx.lookup, p, portal));
    if (o.CB_Add2Basket)
        set(SheetLink::Add2Basket,
            GetAdd2OnlineBasketLink(lang, *ctx.hosts, *ctx.lookup, p, ctx.basket).link);
}

CopyOutput build(const std::vector<TableCopyRow> &rows, const TableCopyContext &ctx,
                 const CopyOptions &o)
{
    // Feature names in the order of their first appearance; as many as the rows bring.
    QStringList features;
    QHash<QString, int> featureColumn;
    if (o.CB_QuickData) {
        for (const TableCopyRow &row : rows)
            for (const auto &[name, value] : row.quickData)
                if (!name.isEmpty() && !value.isEmpty() && !featureColumn.contains(name)) {
                    // Columns are numbered by first appearance: with rows holding ("Stroke",
                    // "Force") and ("Force", "Bore"), Stroke gets 0, Force 1 and Bore 2.
                    featureColumn.insert(name, int(features.size()));
                    features << name;
                }
    }
    // The links column is there whenever the options ask for any link; each row then fills it
    // through Table::links.
    const bool links = o.linksWanted();

    Table t(ctx);
    t.html = QStringLiteral(
        "<table role=\"presentation\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\" "
        "style=\"white-space:nowrap;border-collapse:collapse;border-color:black;border-bottom:2px "
        "solid; color:#000000;font-family: Arial,Geneva,Helvetica,sans-serif;font-size: 11px;\">"
        "<thead><tr>");
    // The line-number and colour-code columns have blank headers but still add a text cell, so the
    // text headers stay in line with the rows.
    if (o.CBWithLineNumbers)
        t.header({});
    if (o.CB_Star)
        t.header(QStringLiteral(u"\u2605"));
    if (o.CB_ColourCodes)
        t.header({});
    if (o.CB_Drawing)
        t.header(ctx.photoCaption, false);
    if (o.CB_Symbol)
        t.header(ctx.symbolCaption, false);
    if (o.CB_PartNo)
        t.header(ctx.partNoCaption);
    if (o.CB_Type)
        t.header(ctx.typeCaption);
    if (o.CB_Description)
        t.header(ctx.descriptionCaption);
    if (o.CB_PackagingUnit)
        t.header(ctx.packingUnitCaption);
    for (std::size_t i = 0; i < 9; ++i)
        if (ctx.addInfoOffered[i] && o.CB_AddInfo[i])
            t.header(ctx.addInfoColumns[i].description);
    if (links)
        t.header(ctx.linksCaption);
    for (const QString &name : features)
        t.header(name);
    t.text += u'\n';
    t.html += QStringLiteral("</tr></thead><tbody>");

    // Collects the legend entries that the rows actually use; only those are written below the
    // table.
    std::array<bool, LegendCount> seen{};
    for (const TableCopyRow &row : rows) {
        t.html += QStringLiteral("<tr>");
        if (o.CBWithLineNumbers)
            t.data(QString::number(row.number));
        if (o.CB_Star) {
            // Only rows of sort group "A" get the star code; every other row gets an empty cell in
            // that column.
            if (row.sortGroup == u"A") {
                seen[Star] = true;
                t.data(QStringLiteral("[S]"), {}, QStringLiteral("#0091DC"));
            } else {
                t.data({});
            }
        }
        if (o.CB_ColourCodes) {
            const Code c = t.colourCode(row, seen);
            t.data(c.text, {}, c.background);
        }
        if (o.CB_Drawing)
            t.picture(row.pictureId.isEmpty()
                          ? QString()
                          : LinkBuilder::PictureLink(ctx.protocol, LinkBuilder::PictureFolder::PIC,
                                                     row.pictureId));
        if (o.CB_Symbol)
            t.picture(row.symbolId.isEmpty()
                          ? QString()
                          : LinkBuilder::PictureLink(ctx.protocol, LinkBuilder::PictureFolder::SYM,
                                                     row.symbolId));
        const bool noProductLink = row.kind == u"A" || row.kind == u"O";
        // The part-number and type cells link to the catalogue search of the part, except
        // additional and outdated rows, which use the row's picture id.
        const QString rowLink =
            noProductLink
                ? row.pictureId
                : LinkBuilder::CatalogueSearchLink(ctx.protocol, ctx.langPortal, row.partNo);
        if (o.CB_PartNo)
            t.data(row.partNoDisplay, rowLink);
        if (o.CB_Type)
            t.data(row.typeCode, rowLink);
        if (o.CB_Description)
            t.data(row.description);
        if (o.CB_PackagingUnit)
            t.data(row.packingUnit);
        for (std::size_t i = 0; i < 9; ++i) {
            if (!ctx.addInfoOffered[i] || !o.CB_AddInfo[i])
                continue;
            const AddInfoColumn &col = ctx.addInfoColumns[i];
            // Whether the value leaves the program is decided per column and per row number; where
            // it may not, the column's placeholder is shown instead.
            t.data(CustomerDataRelease::leavesAt(col.onClipboard, row.number) ? row.addInfo[i]
                                                                              : col.placeholder);
        }
        if (links)
            t.links(row, o);
        if (!features.isEmpty()) {
            // Each row fills the feature columns in the shared order and leaves empty cells for
            // features it lacks. If a row names a feature twice, its last non-empty value wins.
            std::vector<QString> values(std::size_t(features.size()));
            for (const auto &[name, value] : row.quickData) {
                const auto it = featureColumn.constFind(name);
                if (it != featureColumn.cend() && !value.isEmpty())
                    values[std::size_t(*it)] = value;
            }
            for (const QString &v : values)
                t.data(v);
        }
        t.html += QStringLiteral("</tr>");
        t.text += u'\n';
    }
    t.html += QStringLiteral("</tbody></table>");

    // The legend goes into a builder of its own, so its lines can be counted apart from the table.
    // They follow a fixed order: star, groups 1 to 8, outdated, configurable, stroke and customer
    // key.
    CopyBuilder legend;
    if (seen[Star])
        legend.PrepareStrings(QStringLiteral("[S]= ") + ctx.legendCore);
    for (int g = 0; g < 8; ++g)
        if (seen[std::size_t(Group1 + g)])
            legend.PrepareStrings(QStringLiteral("[%1]= ").arg(g + 1) +
                                  ctx.legendGroups[std::size_t(g)]);
    if (seen[Outdated])
        legend.PrepareStrings(QStringLiteral("[X]= ") + ctx.legendOutdated);
    if (seen[Configurable])
        legend.PrepareStrings(QStringLiteral("[C]= ") + ctx.legendConfigurable);
    if (seen[Stroke])
        legend.PrepareStrings(QStringLiteral("[V]= ") + ctx.legendStroke);
    if (seen[CustomerKey])
        legend.PrepareStrings(QStringLiteral("[T]= Fast Type"));
    // linesAfterTable is the number of newline characters in the text legend, that is, the text
    // lines below the table's rows.
    return {t.html + legend.HTMLString, t.text + legend.TXTString, legend.TXTString.count(u'\n')};
}

} // namespace TableCopy
