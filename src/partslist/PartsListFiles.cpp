/*
 * Builds the texts and bytes a parts list is handed over in: the tab-separated ordering file, the
 * XML list for the circuit-diagram program, the CAD-basket job, the part-number string, basket
 * items and the platform clipboard text. It also takes the reverse path, turning pasted platform
 * lines into rows. Pasted text goes through platformImport, then platformRows, which asks the
 * search callback for each part number and falls back to platformRowNotFound's grey row. The
 * anonymous helpers flatten values to one line, protect spreadsheet formulas and escape XML
 * attributes. safeFileName stands apart and cleans a name for a file.
 */
#include "PartsListFiles.h"

#include "catalogue/ProductLookup.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"
#include "foundation/XmlAnswer.h"
#include "productinfo/CadHandOver.h"

#include <QStringList>

using TextUtils::oneLine;

namespace {

using namespace PartsListColumn;

// Line end of the built files; joinLines also ends the last line with it.
const QString kCrLf = QStringLiteral("\r\n");

// A value a spreadsheet would read as a formula keeps its text with a leading apostrophe.
QString asText(const QString &value)
{
    const QString v = oneLine(value);
    // Only '=', '+' and '@' count as formula starts; a value like "-5" is kept as it is.
    if (!v.isEmpty() && (v.front() == u'=' || v.front() == u'+' || v.front() == u'@'))
        return u'\'' + v;
    return v;
}

// An attribute value: the whole value escaped, on one line.
QString attr(const QString &value)
{
    // Flattened before escaping, so an attribute value never spans lines of the XML.
    return xmlEscaped(oneLine(value));
}

QString joinLines(const QStringList &lines)
{
    // ["a","b"] gives "a\r\nb\r\n", but an empty list gives a lone CR LF, which is why
    // orderingSystemFile and platformExport check for no lines first.
    return lines.join(kCrLf) + kCrLf;
}

// Bounds of a pasted basket: a real one is a few kilobytes.
constexpr qsizetype kMaxPlatformText = 1 << 20;
// Each pasted field is cut to this many characters after trimming.
constexpr qsizetype kMaxPlatformField = 256;

} // namespace

namespace PartsListFiles {

QString makerOf(const QString &designation)
{
    const qsizetype open = designation.indexOf(u'[');
    if (open < 0)
        return QStringLiteral("Kavro");
    const qsizetype next = designation.indexOf(u'[', open + 1);
    // Takes the text after the first '[' up to the next '[' or the end, and drops one trailing
    // ']': "A [B][C]" gives "B]", then "B". Without any '[' a fixed default maker is returned.
    QString maker = designation.mid(open + 1, next < 0 ? -1 : next - open - 1);
    if (maker.endsWith(u']'))
        maker.chop(1);
    return maker;
}

QByteArray orderingSystemFile(const std::vector<PartsListRow> &rows)
{
    QStringList lines;
    int position = 0;
    for (const PartsListRow &row : rows) {
        // Positions run 10, 20, 30 in row order, whatever the list's own line numbers are.
        position += 10;
        // A stroke row writes X in place of ID1 and puts the stroke in the last field; any other
        // row writes ID1 and 0 there. An empty ID2 is written as X.
        const bool stroke = !row[PartsListColumn::Stroke].isEmpty();
        const QStringList fields = {
            QStringLiteral("17"),
            QStringLiteral("0"),
            QString::number(position),
            asText(row[PartNo]),
            asText(makerOf(row[Designation])),
            asText(row[Designation] + u' ' + row[Type]),
            QStringLiteral("0"),
            asText(row[Quantity]),
            QStringLiteral("PCE"),
            QStringLiteral("0"),
            QString(),
            stroke ? QStringLiteral("X") : asText(row[ID1]),
            row[ID2].isEmpty() ? QStringLiteral("X") : asText(row[ID2]),
            stroke ? asText(row[PartsListColumn::Stroke]) : QStringLiteral("0"),
        };
        lines << fields.join(u'\t');
    }
    // No rows give empty bytes rather than a lone CR LF; the text goes out in Windows-1252.
    return lines.isEmpty() ? QByteArray() : TextUtils::toWindows1252(joinLines(lines));
}

QByteArray circuitDiagramList(const std::vector<PartsListRow> &rows)
{
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    lines << QStringLiteral("<parts-list creator=\"OrvantaPro\">");
    for (const PartsListRow &row : rows) {
        // Quantity, part number and type are written even when empty; the other attributes are
        // written only when set.
        QString line = u"<item quantity=\"" + attr(row[Quantity]) + u"\" part-no=\"" +
                       attr(row[PartNo]) + u"\" type=\"" + attr(row[Type]) + u"\" ";
        bool ok = false;
        // The piece GetToken returns for index 3 of ID1, split at '-', becomes x-stroke only if it
        // parses as an integer; otherwise the attribute is left out.
        const int stroke = TextUtils::GetToken(row[ID1], u"-", 3).toInt(&ok);
        if (ok)
            line += u" x-stroke=\"" + QString::number(stroke) + u'"';
        if (!row[ID1].isEmpty())
            line += u" id1=\"" + attr(row[ID1]) + u'"';
        if (!row[ID2].isEmpty())
            line += u" id2=\"" + attr(row[ID2]) + u'"';
        if (!row[CustPartNo].isEmpty())
            line += u" cust-part-no=\"" + attr(row[CustPartNo]) + u'"';
        // Each item gets its own closing tag on a separate line.
        lines << line + u'>' << QStringLiteral("</item>");
    }
    lines << QStringLiteral("</parts-list>");
    return joinLines(lines).toUtf8();
}

CadBasketJob cadBasketJob(const std::vector<PartsListRow> &rows, const KindLookup &kindOf,
                          const CadParameterQuery &cadParameters)
{
    // The basket program reads its job's fields as they stand: a part number with characters no
    // part number has (a customer's product) could change what the job says. Checked before any
    // request goes out.
    for (const PartsListRow &row : rows)
        if (!row[PartNo].isEmpty() && !TextUtils::isPartNumber(row[PartNo]))
            return {{},
                    QStringLiteral("CADBasket.exe was not started: the part number \"%1\" holds "
                                   "characters a part number cannot have.")
                        .arg(row[PartNo])};
    // From here, rows are skipped rather than failed when they have no part number, no known kind,
    // or no usable CAD parameters; only a failed request stops the whole job.
    std::vector<CadHandOver::JobItem> items;
    for (const PartsListRow &row : rows) {
        // Quick add's grey rows for lines it could not find carry no part number.
        if (row[PartNo].isEmpty())
            continue;
        const std::optional<QString> kind = kindOf(row[PartNo]);
        if (!kind)
            continue;
        QString xh, ca;
        // Kind "F" rows take their CA field from the catalogue service; every other kind sends its
        // stroke as XH and the AddInfo2 column as the customer number.
        if (*kind == u"F") {
            const CadAnswer cad = cadParameters(row[PartNo], row[ID1], row[ID2]);
            // The first failed request returns its error at once, and the items collected so far
            // are dropped.
            if (!cad.error.isEmpty())
                return {{}, cad.error};
            if (!cad.values || cad.values->parameters.isEmpty() ||
                cad.values->isConfigured.isEmpty())
                continue;
            // Every "#x26;" piece is removed from the returned parameter string.
            ca = QString(cad.values->parameters).remove(QStringLiteral("#x26;"));
        } else {
            xh = row[PartsListColumn::Stroke];
            ca = u"customer_number_cns=" + row[AddInfo2];
        }
        items.push_back({row[PartNo], row[ID1], row[ID2], row[Type], xh, ca});
    }
    return {CadHandOver::basketJob(items), {}};
}

QString eplanParts(const std::vector<PartsListRow> &rows)
{
    QString parts;
    // Every row adds a ';', even one with an empty part number, so the rows "A" and "" give "A;;".
    for (const PartsListRow &row : rows)
        parts += row[PartNo] + u';';
    return parts;
}

std::vector<BasketItem> basketItems(const std::vector<PartsListRow> &rows)
{
    std::vector<BasketItem> items;
    items.reserve(rows.size());
    for (const PartsListRow &row : rows)
        items.push_back({row[PartNo], row[Quantity], row[Type], row[Designation], row[ID1],
                         row[ID2], row[PU], row[PartsListColumn::Stroke]});
    return items;
}

QString platformExport(const std::vector<PartsListRow> &rows)
{
    QStringList lines;
    // Six fields per line: part number, quantity, an empty third field, AddInfo2, ID1 and ID2.
    // Each is flattened, so no value can add a line or a field.
    for (const PartsListRow &row : rows)
        lines << QStringList{oneLine(row[PartNo]),   oneLine(row[Quantity]), QString(),
                             oneLine(row[AddInfo2]), oneLine(row[ID1]),      oneLine(row[ID2])}
                     .join(u'\t');
    return lines.isEmpty() ? QString() : joinLines(lines);
}

std::vector<PlatformLine> platformImport(const QString &clipboardText)
{
    // Texts over 1 << 20 = 1,048,576 characters are refused before any splitting.
    if (clipboardText.size() > kMaxPlatformText)
        return {};
    // CR is dropped, so CR LF and LF line ends split alike.
    QStringList lines = QString(clipboardText).remove(u'\r').split(u'\n');
    // A final line end closes the last line; it starts no new one.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // A header alone is too little, and 200 or more lines are too many: a header plus 198 products
    // passes, a header plus 199 is refused.
    if (lines.size() <= 1 || lines.size() >= 200)
        return {};
    std::vector<PlatformLine> out;
    // Starts at 1 to skip the header line.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QStringList f = lines[i].split(u'\t');
        // Fields are numbered from 1, as in the platform's layout; value() gives an empty string
        // for a field the line lacks.
        auto field = [&f](qsizetype n) { return f.value(n - 1).trimmed().left(kMaxPlatformField); };
        // Fields 1, 2, 5 and 6 are the part number, quantity and the two ID codes; fields 3 and 4
        // are not read.
        PlatformLine line{field(1), field(2), field(5), field(6)};
        // A line without a part number is dropped.
        if (line.partNo.isEmpty())
            continue;
        out.push_back(std::move(line));
    }
    return out;
}

PartsListRow platformRowNotFound(const PlatformLine &line)
{
    PartsListRow row;
    row[Quantity] = line.quantity;
    row[PartNo] = line.partNo;
    row[Type] = line.id1;
    row[ID1] = line.id1;
    row[ID2] = line.id2;
    // The pasted ID1 also fills the type column; the row is marked as an external product and
    // coloured grey.
    row.links.isExternalProduct = true;
    row.links.ItemColor = 0xC0C0C0;
    return row;
}

std::vector<PartsListRow> platformRows(const std::vector<PlatformLine> &lines,
                                       const PlatformSearch &search, const ProductLookup &catalogue,
                                       const QString &deliveryDateCaption)
{
    std::vector<PartsListRow> rows;
    for (const PlatformLine &line : lines) {
        const std::optional<TListData> p = search(line.partNo);
        // A found product starts from an empty row; an unknown one becomes the grey row, and the
        // block below is skipped.
        PartsListRow row = p ? PartsListRow() : platformRowNotFound(line);
        if (p) {
            // BTN_ values X, L and R mark a stroke product.
            const bool stroke = p->BTN_ == u"X" || p->BTN_ == u"L" || p->BTN_ == u"R";
            row[Quantity] = line.quantity;
            row[PartNo] = p->PARTNO_;
            row[Type] = p->TYPE_;
            row[Designation] = p->DESCRIPTION_;
            row[ID1] = line.id1;
            if (!stroke) {
                // Only a product with the second ID-code field keeps a second code.
                if (catalogue.contains(ProductLookup::List::ZweiZeiligerIDCode, p->PARTNO_))
                    row[ID2] = line.id2;
            } else {
                // Only a number is a stroke ("." as the decimal separator).
                const QString x = ::Stroke::GetXLengthFromType(line.id1);
                bool ok = false;
                x.toDouble(&ok);
                row[PartsListColumn::Stroke] = ok ? x : QString();
            }
            row[DelTime] = deliveryDateCaption;
            row[AddInfo] = p->AdditionalInformation[0];
            row[AddInfo2] = p->AdditionalInformation[1];
            row[PU] = p->PACKINGUNIT_;
            // Information fields at indices 2 to 8 go to AddInfo3 onward in order; index 4, for
            // example, lands in AddInfo5.
            for (int k = 2; k < 9; ++k)
                row[AddInfo3 + k - 2] = p->AdditionalInformation[std::size_t(k)];
            // The row colour is chosen by kind "F" first, then stroke, then segment A or B, and is
            // white otherwise.
            row.links.ItemColor = p->BTN_ == u"F"                        ? 0xF7FFF0
                                  : stroke                               ? 0xF0F7FF
                                  : (p->SEG_ == u"A" || p->SEG_ == u"B") ? 0xFCF8F2
                                                                         : 0xFFFFFF;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<QString> safeFileName(const QString &name)
{
    QString clean = TextUtils::CleanFileName(name);
    // Control characters (below 0x20, and DEL) are removed after CleanFileName has run.
    clean.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    // No leading dot either: ".." is no name, and ".profile" would be a hidden file of the
    // user's own that a download must never replace.
    while (!clean.isEmpty() && (clean.front() == u'.' || clean.front().isSpace()))
        clean.remove(0, 1);
    // Trimming follows the leading-character loop and takes blanks off the end as well.
    clean = clean.trimmed();
    if (clean.isEmpty())
        return std::nullopt;
    // Longer names are refused by most file systems (255 bytes).
    while (clean.toUtf8().size() > 240)
        clean.chop(1);
    return clean;
}

} // namespace PartsListFiles
