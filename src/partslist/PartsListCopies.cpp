/*
 * Builds the clipboard copies of a parts list: a quick part-number/quantity list, an ordering
 * table, and the full copy that writes the chosen rows as tab-separated text and an HTML table in
 * a single pass. fullCopy drives a Writer that appends every cell to both outputs at once, with
 * header cells only when a table header is wanted. Every link goes through CopyBuilder::safeHref
 * before it is written, and an empty result leaves the cell unlinked. QuickDataTable collects
 * named values by row position, and fullCopy appends them as the last columns.
 */
#include "PartsListCopies.h"

#include "CatalogueLinkSource.h"
#include "catalogue/CustomerDataRelease.h"
#include "foundation/TextUtils.h"
#include "productinfo/ClipboardWriters.h"

namespace PartsListCopies {

namespace {

using namespace PartsListColumn;
using TextUtils::oneLine;

// Every line of the text outputs ends with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// T1 opens the HTML document and its table; fullCopy puts a <br> before the table when no table
// header is wanted.
const QString T1 = QStringLiteral(
    "<html><head></head><body><table cellspacing=\"0\" cellpadding=\"10\" border=\"0\" "
    "style=\"white-space:nowrap;border-collapse:collapse;border-color:black;border-bottom:2px "
    "solid; color:#000000;font-family: Arial,Geneva,Helvetica,sans-serif;font-size: 11px;\">");
// H1 and H2 wrap the caption of a header cell.
const QString H1 = QStringLiteral(
    "<th style=\"white-space:nowrap;padding-left:3px;padding-right:3px;text-align: left; "
    "border-left:1px solid;border-right:1px solid;border-bottom:2px solid;\" width=\"50%\"><b>");
const QString H2 = QStringLiteral("</b> </th>");
// D1, the colour and D2 open a data cell with its background; D3, D4 and D5 wrap a linked value,
// and D6 closes a plain one.
const QString D1 = QStringLiteral("<td bgcolor=\"");
const QString D2 = QStringLiteral(
    "\" style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">");
const QString D3 = QStringLiteral("<a style=\"color: #0091DC;\" href=\"");
const QString D4 = QStringLiteral("\">");
const QString D5 = QStringLiteral("</a></td>");
const QString D6 = QStringLiteral("</td>");
// P1 opens a centred picture cell; P2 to P4 wrap a link around the picture, shown as an image 30
// pixels high.
const QString P1 =
    QStringLiteral("<td align=\"center\" style=\"white-space:nowrap;padding-left:3px;"
                   "padding-right:3px;border:1px solid\">");
const QString P2 = P1 + QStringLiteral("<a href=\"");
const QString P3 = QStringLiteral("\" target=\"_blank\"><img height=\"30\" src=\"");
const QString P4 = QStringLiteral("\"/></a>");
// L1 opens a link cell, whose icons are written with I1 to I3 and spaced by two non-breaking
// spaces.
const QString L1 = QStringLiteral(
    "<td style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">");
const QString I1 = QStringLiteral("<a href=\"");
const QString I2 = QStringLiteral("\" target=\"_blank\"><img src=\"");
const QString I3 = QStringLiteral("\"/></a>&nbsp;&nbsp;");
const QString kWhite = QStringLiteral("#FFFFFF");

// Most cells hold nothing to escape; those are taken as they are, without a new string.
QString escaped(const QString &s)
{
    // Only these four characters are checked; a cell without any of them goes out unchanged.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'<' || u == u'>' || u == u'&' || u == u'"')
            return s.toHtmlEscaped();
    }
    return s;
}

// Accumulates the text and HTML outputs side by side: each data cell adds a tab-ended field to
// text and a td to html.
class Writer {
public:
    QString text;
    QString html;

    // toText false keeps the caption out of the text output; fullCopy uses it for the line-number
    // and picture columns.
    void header(const QString &title, bool toText)
    {
        html += H1 + escaped(title) + H2;
        if (toText)
            text += oneLine(title) + u'\t';
    }
    // The value is always escaped for HTML and flattened to one line for text; the link wraps it
    // only when safeHref leaves something.
    void data(const QString &value, const QString &link, const QString &colour)
    {
        text += oneLine(value) + u'\t';
        html += D1 + colour + D2;
        const QString href = CopyBuilder::safeHref(link);
        if (!href.isEmpty())
            html += D3 + href + D4 + escaped(value) + D5;
        else
            html += escaped(value) + D6;
    }
    // An icon without a usable link leaves only spacing in HTML and nothing in text; a usable one
    // also adds the trimmed link as its own text field.
    void icon(const QString &iconAddress, const QString &link)
    {
        const QString href = CopyBuilder::safeHref(link);
        if (href.isEmpty()) {
            html += QStringLiteral("&nbsp;&nbsp;");
            return;
        }
        html += I1 + href + I2 + iconAddress + I3;
        text += oneLine(link.trimmed()) + u'\t';
    }
};

// External products link to their stored documentation link; the other rows link to a catalogue
// search for their product.
QString searchLink(const PartsListRow &row, const FullCopyOptions &o)
{
    if (row.links.isExternalProduct)
        return row.links.ExternalDocumentationLink;
    return LinkBuilder::CatalogueSearchLink(o.Protocol, o.LangPortal,
                                            LinkBuilder::RowSearchText(linkProductOfRow(row)));
}

// Additional information n (1 to 9) of the row at position p, when it may be copied.
bool released(const FullCopyOptions &o, int n, int position)
{
    // n is 1-based; the information needs its general switch and must be released for position p
    // on the clipboard.
    const std::size_t i = std::size_t(n - 1);
    return o.AddInfoShow[i] && CustomerDataRelease::leavesAt(o.AddInfoShowOnClipboard[i], position);
}

// Gives the number of the additional information a column holds, and 0 for every other column. For
// example, AddInfo2 gives 2 and AddInfo3 + 2 gives 5.
int addInfoNumber(int column)
{
    if (column == AddInfo || column == AddInfo2)
        return column - AddInfo + 1;
    if (column >= AddInfo3 && column < LineNo)
        return column - AddInfo3 + 3;
    return 0;
}

bool anyLink(const FullCopyOptions &o)
{
    for (bool b : o.links)
        if (b)
            return true;
    return false;
}

// Symbol, like any value outside the switch, ends at the SYM folder.
LinkBuilder::PictureFolder pictureFolder(Picture kind)
{
    switch (kind) {
    case Picture::Photo:
        return LinkBuilder::PictureFolder::PIC;
    case Picture::Drawing:
        return LinkBuilder::PictureFolder::SI1;
    case Picture::Symbol:
        break;
    }
    return LinkBuilder::PictureFolder::SYM;
}

} // namespace

// One line per row: part number, separator, quantity, each cell made one line so that it cannot
// break the list.
QString quickCopy(const std::vector<PartsListRow> &rows, QStringView separator)
{
    QString out;
    out.reserve(qsizetype(rows.size()) * 16);
    for (const PartsListRow &row : rows)
        out += oneLine(row[PartNo]) + separator + oneLine(row[Quantity]) + kCrLf;
    return out;
}

QString orderingCopy(const std::vector<PartsListRow> &rows, const QString &partNoHeading,
                     const QString &quantityHint)
{
    const QString pn = oneLine(partNoHeading);
    const QString qty = oneLine(quantityHint);
    // The heading repeats part number and quantity in two groups, split by an empty column.
    QString out = QStringLiteral("Item\t") + pn + u'\t' + qty + QStringLiteral("\t\tLine\t") + pn +
                  u'\t' + qty + QStringLiteral("\tID1\tID2") + kCrLf;
    out.reserve(qsizetype(rows.size()) * 48);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PartsListRow &row = rows[i];
        const QString partNo = oneLine(row[PartNo]);
        const QString quantity = oneLine(row[Quantity]);
        const bool plain = row[Type] == row[ID1];
        out += QString::number((i + 1) * 10) + u'\t' + (plain ? partNo : QStringLiteral("=*")) +
               u'\t' + quantity + QStringLiteral("\t\t") + QString::number(i + 1) + u'\t' + partNo +
               u'\t' + quantity;
        if (!plain)
            out += u'\t' + oneLine(row[ID1]) + u'\t' + oneLine(row[ID2]);
        out += kCrLf;
    }
    return out;
}

// The icon kinds repeated in every extra language cell; the other kinds appear only in the main
// link cell.
bool inLanguageCells(int iconLink)
{
    switch (iconLink) {
    case Documentation:
    case Manual:
    case Datasheet:
    case Accessories:
    case SpareParts:
    case RelDatasheet:
        return true;
    default:
        return false;
    }
}

// Indexed by icon kind; an index out of range gives an empty name.
QString iconFile(int iconLink)
{
    static const std::array<const char *, kIconLinkCount> files = {
        "icon_doc.gif",  "icon_catalog.gif", "icon_file.gif",          "icon_accessories.gif",
        "icon_cad.gif",  "icon_image.gif",   "icon_options.gif",       "icon_product.gif",
        "icon_tool.gif", "icon_cart.gif",    "icon_link_external.gif", "icon_file.gif"};
    return (iconLink >= 0 && iconLink < kIconLinkCount)
               ? QString::fromLatin1(files[std::size_t(iconLink)])
               : QString();
}

// A name keeps the index it got at its first use. Once kMaxNames names exist, new names are
// dropped, while values for known names are still stored. For example, with names "A" and "B"
// known, set(3, "B", v) grows position 3's values to two and puts v at index 1.
void QuickDataTable::set(int position, const QString &name, const QString &value)
{
    auto it = m_nameIndex.constFind(name);
    int k;
    if (it != m_nameIndex.cend()) {
        k = it.value();
    } else {
        if (m_names.size() >= kMaxNames)
            return;
        k = int(m_names.size());
        m_names << name;
        m_nameIndex.insert(name, k);
    }
    std::vector<QString> &values = m_values[position];
    if (values.size() <= std::size_t(k))
        values.resize(std::size_t(k) + 1);
    values[std::size_t(k)] = value;
}

// An unknown position, a negative index or one beyond the row's stored values gives an empty text.
QString QuickDataTable::value(int position, int nameIndex) const
{
    const auto it = m_values.constFind(position);
    if (it == m_values.cend() || nameIndex < 0 || std::size_t(nameIndex) >= it->size())
        return {};
    return (*it)[std::size_t(nameIndex)];
}

// Any bit in the top byte gives white; otherwise the bytes are written low byte first, so
// 0x00336699 becomes #996633.
QString ColorToHtml(quint32 color)
{
    if (color & 0xFF000000u)
        return kWhite;
    const auto hex = [](quint32 b) {
        return QStringLiteral("%1").arg(b & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    return u'#' + hex(color) + hex(color >> 8) + hex(color >> 16);
}

CopyOutput fullCopy(const std::vector<PartsListRow> &rows, const std::vector<bool> &selected,
                    const FullCopyOptions &o, const LinkSource &links,
                    const QuickDataTable *quickData)
{
    Writer w;
    const bool linkWanted = anyLink(o);
    const bool withQuickData = quickData && !quickData->isEmpty();
    // Icon addresses are built once for the whole copy, not for every row.
    std::array<QString, kIconLinkCount> iconAddress;
    for (int k = 0; k < kIconLinkCount; ++k)
        iconAddress[std::size_t(k)] =
            CopyBuilder::safeHref(LinkBuilder::CopyIconLink(o.Protocol, iconFile(k)));
    const std::array<std::pair<bool, Picture>, 3> pictures = {
        {{o.photo, Picture::Photo}, {o.drawing, Picture::Drawing}, {o.symbol, Picture::Symbol}}};

    w.html = o.withTableHeader ? T1
                               : QString(T1).replace(QStringLiteral("<body><table"),
                                                     QStringLiteral("<body><br><table"));
    bool reserved = false;
    if (o.withTableHeader) {
        w.html += QStringLiteral("<thead><tr>");
        if (o.withLineNumbers)
            w.header(QStringLiteral("#"), false);
        const std::array<const QString *, 3> captions = {&o.photoCaption, &o.drawingCaption,
                                                         &o.symbolCaption};
        for (std::size_t k = 0; k < pictures.size(); ++k)
            if (pictures[k].first)
                w.header(*captions[k], false);
        for (int c : o.columns)
            w.header(o.columnCaptions.value(c), true);
        if (linkWanted) {
            w.header(o.linksCaption, true);
            for (const auto &lang : o.languages)
                w.header(lang.caption + QStringLiteral(" [") + lang.choice + u']', true);
        }
        if (withQuickData)
            for (const QString &name : quickData->names())
                w.header(name, true);
        w.text += kCrLf;
        w.html += QStringLiteral("</tr></thead>");
    }
    w.html += QStringLiteral("<tbody>");

    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row beyond the end of selected counts as unselected.
        if (o.selectedOnly && !(i < selected.size() && selected[i]))
            continue;
        const PartsListRow &row = rows[i];
        // p is the row's 1-based position in the whole list, also when only selected rows are
        // copied; line numbers, release and quick data all go by it.
        const int p = int(i) + 1;
        w.html += QStringLiteral("<tr>");
        if (o.withLineNumbers)
            w.data(QString::number(p), {}, kWhite);
        for (const auto &[wanted, kind] : pictures) {
            if (!wanted)
                continue;
            const QString id = links.pictureId(kind, row[PartNo]);
            // A product without a picture of this kind gets an empty centred cell.
            if (id.isEmpty()) {
                w.html += P1 + D6;
                continue;
            }
            const QString address = LinkBuilder::PictureLink(o.Protocol, pictureFolder(kind), id);
            // As links, the address is written as linked text and also reaches the text output;
            // otherwise the picture appears only in HTML.
            if (o.asLinks) {
                w.data(address, address, kWhite);
            } else {
                const QString href = CopyBuilder::safeHref(address);
                w.html += P2 + href + P3 + href + P4 + D6;
            }
        }
        const QString search = searchLink(row, o);
        const QString colour = o.colourCodes ? ColorToHtml(row.links.ItemColor) : kWhite;
        for (int c : o.columns) {
            // A column outside the row's cells still gets an empty cell, so the columns stay in
            // step with the captions.
            if (c < 0 || c >= LineNo) {
                w.data({}, {}, colour);
                continue;
            }
            // The alternatives column (additional information 4) follows only its general switch,
            // not the release, and links to the part before the first ';'.
            if (c == AddInfo3 + 1 && o.ShowAlternatives) {
                const QString value = o.AddInfoShow[3] ? row[c] : QString();
                w.data(value, value.section(u';', 0, 0), colour);
                continue;
            }
            if (const int n = addInfoNumber(c)) {
                w.data(released(o, n, p) ? row[c] : QString(), {}, colour);
                continue;
            }
            // Only the type and ID columns link to the search.
            const bool linked = c == Type || c == ID1 || c == ID2;
            w.data(row[c], linked ? search : QString(), colour);
        }
        if (linkWanted) {
            w.html += L1;
            // The main link cell holds every chosen icon in the portal language; each extra
            // language cell holds only the kinds inLanguageCells accepts.
            for (int k = 0; k < kIconLinkCount; ++k)
                if (o.links[std::size_t(k)])
                    w.icon(iconAddress[std::size_t(k)], links.iconLink(k, row, o.LangPortal));
            w.html += D6;
            for (const auto &lang : o.languages) {
                w.html += L1;
                for (int k = 0; k < kIconLinkCount; ++k)
                    if (o.links[std::size_t(k)] && inLanguageCells(k))
                        w.icon(iconAddress[std::size_t(k)], links.iconLink(k, row, lang.langPiece));
                w.html += D6;
            }
        }
        if (withQuickData)
            for (int k = 0; k < int(quickData->names().size()); ++k)
                w.data(quickData->value(p, k), {}, kWhite);
        w.html += QStringLiteral("</tr>");
        w.text += kCrLf;
        if (!reserved) {
            // The first row tells the size of the others closely enough to grow only once.
            reserved = true;
            const qsizetype left = qsizetype(rows.size() - i);
            w.html.reserve(w.html.size() + (w.html.size() * left) * 5 / 4);
            w.text.reserve(w.text.size() + (w.text.size() * left) * 5 / 4);
        }
    }
    w.html += QStringLiteral("</tbody></table></body></html>");
    return {std::move(w.text), std::move(w.html)};
}

} // namespace PartsListCopies
