/*
 * Reads an .xlsx back for checks. open() unzips every member into memory, keyed by member name,
 * and every query parses the XML members it needs anew with pugixml on each call. cells() resolves
 * shared and inline strings, while links() and pictures() follow relationship ids through the
 * .rels members to addresses and media files. Call open() first: before it, or for a member the
 * archive lacks, a query parses empty bytes and gives empty results.
 */
#include "XlsxReadBack.h"

#include <QFile>

#include <pugixml.hpp>
#include <unzip.h>

namespace {

// Parse errors are not checked; empty bytes give a document without nodes, so every select on it
// finds nothing.
pugi::xml_document parse(const QByteArray &bytes)
{
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), std::size_t(bytes.size()));
    return doc;
}

QString str(const char *s)
{
    return QString::fromUtf8(s);
}

// All text of the <t> elements below a node (a shared string may be split into runs).
QString allText(const pugi::xml_node &node)
{
    QString out;
    for (const pugi::xpath_node &t : node.select_nodes(".//t"))
        out += str(t.node().child_value());
    return out;
}

} // namespace

// Columns use letters counted from one with no zero digit: col 27 gives c = 28, (28 - 1) % 26 = 1
// for "B", then c = 27 / 26 = 1 for "A", so ref(27, 0) is "AB1"; col 25 gives just "Z".
QString XlsxReadBack::ref(int col, int row)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

bool XlsxReadBack::open(const QString &fileName)
{
    m_members.clear();
    unzFile zip = unzOpen(QFile::encodeName(fileName).constData());
    if (!zip)
        return false;
    // The first member whose header, opening or reading fails ends the loop; members read before
    // it stay in m_members.
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        // Sized from the header's uncompressed size, so a short read is detected by the comparison
        // below.
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        const int got = unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(zip);
        if (got != bytes.size())
            break;
        m_members.insert(QString::fromUtf8(name), bytes);
    }
    unzClose(zip);
    // Success means only that the first worksheet was read, whatever else failed.
    return m_members.contains(QStringLiteral("xl/worksheets/sheet1.xml"));
}

QString XlsxReadBack::sheetName() const
{
    const auto doc = parse(member(QStringLiteral("xl/workbook.xml")));
    // The first <sheet> element of the workbook; empty when there is none.
    return str(doc.select_node("//sheet").node().attribute("name").value());
}

QMap<QString, XlsxReadBack::Cell> XlsxReadBack::cells() const
{
    QStringList shared;
    const auto sst = parse(member(QStringLiteral("xl/sharedStrings.xml")));
    // The list index is the <si> position, which is what an "s" cell's value refers to.
    for (const pugi::xpath_node &si : sst.select_nodes("/sst/si"))
        shared << allText(si.node());
    QMap<QString, Cell> out;
    const auto sheet = parse(member(QStringLiteral("xl/worksheets/sheet1.xml")));
    for (const pugi::xpath_node &c : sheet.select_nodes("//sheetData/row/c")) {
        const pugi::xml_node n = c.node();
        Cell cell;
        cell.type = str(n.attribute("t").value());
        cell.style = n.attribute("s").as_int();
        cell.formula = bool(n.child("f"));
        const QString v = str(n.child("v").child_value());
        // An index outside the list gives empty text through value().
        if (cell.type == u"s")
            cell.text = shared.value(v.toInt());
        else if (cell.type == u"inlineStr")
            cell.text = allText(n.child("is"));
        else
            cell.text = v;
        // Keyed by the "r" attribute: a cell without one lands under the empty key, and a repeated
        // reference keeps the last cell.
        out.insert(str(n.attribute("r").value()), cell);
    }
    return out;
}

QByteArray XlsxReadBack::relsTarget(const QString &relsMember, const QString &id) const
{
    const auto rels = parse(member(relsMember));
    for (const pugi::xpath_node &r : rels.select_nodes("//Relationship"))
        if (str(r.node().attribute("Id").value()) == id)
            return r.node().attribute("Target").value();
    return {};
}

std::vector<XlsxReadBack::Link> XlsxReadBack::links() const
{
    std::vector<Link> out;
    const auto cellMap = cells();
    const auto sheet = parse(member(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Only a hyperlink with an r:id gets a target, so internal links keep it empty; a range
    // reference matches no single cell, leaving display empty.
    for (const pugi::xpath_node &h : sheet.select_nodes("//hyperlinks/hyperlink")) {
        Link l;
        l.ref = str(h.node().attribute("ref").value());
        const QString id = str(h.node().attribute("r:id").value());
        if (!id.isEmpty())
            l.target = QString::fromUtf8(
                relsTarget(QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"), id));
        l.display = cellMap.value(l.ref).text;
        out.push_back(l);
    }
    return out;
}

std::vector<XlsxReadBack::Picture> XlsxReadBack::pictures() const
{
    std::vector<Picture> out;
    const auto drawing = parse(member(QStringLiteral("xl/drawings/drawing1.xml")));
    // Only two-cell anchors are read. A missing from or to element reads as 0, not -1, because an
    // empty value converts to 0.
    for (const pugi::xpath_node &a : drawing.select_nodes("//xdr:twoCellAnchor")) {
        const pugi::xml_node n = a.node();
        Picture p;
        p.editAs = str(n.attribute("editAs").value());
        p.col = QString::fromUtf8(n.child("xdr:from").child("xdr:col").child_value()).toInt();
        p.row = QString::fromUtf8(n.child("xdr:from").child("xdr:row").child_value()).toInt();
        p.toCol = QString::fromUtf8(n.child("xdr:to").child("xdr:col").child_value()).toInt();
        p.toRow = QString::fromUtf8(n.child("xdr:to").child("xdr:row").child_value()).toInt();
        const QString embed = str(n.select_node(".//a:blip").node().attribute("r:embed").value());
        // The target is relative to xl/drawings, so dropping "../" and prefixing "xl/" names the
        // member, e.g. "xl/media/image1.png".
        const QByteArray target =
            relsTarget(QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"), embed);
        // "../media/image1.png"
        p.file = u"xl/" + QString::fromUtf8(target).remove(QStringLiteral("../"));
        p.bytes = member(p.file);
        out.push_back(p);
    }
    return out;
}

QString XlsxReadBack::fillColour(int style) const
{
    const auto styles = parse(member(QStringLiteral("xl/styles.xml")));
    const auto xfs = styles.select_nodes("/styleSheet/cellXfs/xf");
    // The style number indexes cellXfs; out of range gives no colour.
    if (style < 0 || std::size_t(style) >= xfs.size())
        return {};
    const int fillId = xfs[std::size_t(style)].node().attribute("fillId").as_int();
    const auto fills = styles.select_nodes("/styleSheet/fills/fill");
    if (std::size_t(fillId) >= fills.size())
        return {};
    const pugi::xml_node pf = fills[std::size_t(fillId)].node().child("patternFill");
    // Only solid pattern fills count, and only an rgb colour is read; theme or indexed colours
    // give an empty string.
    if (str(pf.attribute("patternType").value()) != u"solid")
        return {};
    return str(pf.child("fgColor").attribute("rgb").value());
}

QMap<int, double> XlsxReadBack::columnWidths() const
{
    QMap<int, double> out;
    const auto sheet = parse(member(QStringLiteral("xl/worksheets/sheet1.xml")));
    // A <col> covers columns min to max counted from 1; each gets the width under its index from
    // 0, so min 2, max 4 fills keys 1, 2 and 3. A later overlapping span overwrites.
    for (const pugi::xpath_node &c : sheet.select_nodes("//cols/col")) {
        const int min = c.node().attribute("min").as_int(),
                  max = c.node().attribute("max").as_int();
        for (int i = min; i <= max; ++i)
            out.insert(i - 1, c.node().attribute("width").as_double());
    }
    return out;
}

QMap<int, double> XlsxReadBack::rowHeights() const
{
    QMap<int, double> out;
    const auto sheet = parse(member(QStringLiteral("xl/worksheets/sheet1.xml")));
    // Only rows carrying an explicit ht appear; their "r" counts from 1 and is shifted to 0.
    for (const pugi::xpath_node &r : sheet.select_nodes("//sheetData/row[@ht]"))
        out.insert(r.node().attribute("r").as_int() - 1, r.node().attribute("ht").as_double());
    return out;
}

QString XlsxReadBack::autoFilter() const
{
    const auto sheet = parse(member(QStringLiteral("xl/worksheets/sheet1.xml")));
    // The filter's range as written, empty when the sheet has none.
    return str(sheet.select_node("//autoFilter").node().attribute("ref").value());
}
