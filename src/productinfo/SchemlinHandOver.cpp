/*
 * Writes the XML parts list for the circuit-diagram program and hands it over. shownItem builds
 * the opening item tag of the product in the detail panel, and listItem builds one for each row of
 * a multi-selection. partsList closes each of these lines and wraps them in the document. handOver
 * then writes the bytes to a temporary file and starts the program on it.
 */
#include "SchemlinHandOver.h"

#include "catalogue/Stroke.h"
#include "foundation/FileUtils.h"
#include "foundation/XmlAnswer.h"

namespace SchemlinHandOver {

namespace {

// Each attribute value goes through this one function.
QString attr(const QString &value)
{
    return xmlEscaped(value);
}

QString withoutWhiteSpace(const QString &s)
{
    // Removes every whitespace character, so "A 1 2" becomes "A12".
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!c.isSpace())
            out += c;
    return out;
}

bool isStrokeKind(const QString &kind)
{
    return kind == u"X" || kind == u"L" || kind == u"R";
}

} // namespace

QString shownItem(const ShownProduct &p)
{
    QString line = u"<item quantity=\"" + attr(p.quantity) + u"\" part-no=\"" + attr(p.partNo) +
                   u"\" type=\"" + attr(p.typeCode) + u"\" symbol=\"" + attr(p.symbol) + u"\" ";
    // Kinds X, L and R carry the stroke, and id1 is the type code with the stroke length put in by
    // Stroke::InsertStrokeLength.
    if (isStrokeKind(p.kind)) {
        line += u" x-stroke=\"" + attr(p.stroke) + u'"';
        line += u" id1=\"" + attr(Stroke::InsertStrokeLength(p.typeCode, p.stroke)) + u"\" ";
    } else if (p.kind == u"F") {
        line += u" id1=\"" + attr(withoutWhiteSpace(p.id1)) + u'"';
        line += u" id2=\"" + attr(withoutWhiteSpace(p.id2)) + u'"';
    }
    if (p.custPartNo)
        line += u" cust-part-no=\"" + attr(*p.custPartNo) + u'"';
    return line + u'>';
}

QString listItem(const ListProduct &p)
{
    // A row of a list always orders quantity 1, whatever the panel's quantity field holds.
    QString line = u"<item quantity=\"1\" part-no=\"" + attr(p.partNo) + u"\" type=\"" +
                   attr(p.typeCode) + u"\" symbol=\"" + attr(p.symbol) + u"\" ";
    if (p.key)
        line += u" id1=\"" + attr(p.key->id1) + u"\" id2=\"" + attr(p.key->id2) +
                u"\" cust-part-no=\"" + attr(p.key->custPartNo) + u"\" ";
    return line + u'>';
}

QByteArray partsList(const QStringList &itemLines)
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                  "<parts-list creator=\"Orvanta Pro\">\r\n");
    for (const QString &item : itemLines)
        text += item + QStringLiteral("\r\n</item>\r\n");
    text += QStringLiteral("</parts-list>\r\n");
    return text.toUtf8();
}

QString writeFile(const QByteArray &list)
{
    return FileUtils::WriteTempFile(list, QStringLiteral(".tmp"));
}

Result handOver(Launcher &launcher, const QString &program, const QByteArray &list)
{
    const QString failed = QStringLiteral("Couldn't start Schemlin");
    const QString file = writeFile(list);
    // An empty name means the file could not be written, so no program is started.
    if (file.isEmpty())
        return {false, {}, failed};
    // When the start fails, the file name is still returned with the warning.
    if (!launcher.startProgram(program, {file}).ok())
        return {false, file, failed};
    return {true, file, {}};
}

} // namespace SchemlinHandOver
