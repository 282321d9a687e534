/*
 * Turns pasted text into parts-list input. splitLines cuts the text into bounded lines,
 * guessColumns picks a layout from the first line, and parseLine splits each line into quantity,
 * part number, customer part number and two type identifiers according to Options. ProductIndex
 * forwards lookups to a ProductList it only references, so that list must outlive it.
 * materialAnswerPartNo and parseAccessories read service answers: one gives a part number, the
 * other gives part numbers from an accessory XML document together with their group names.
 */
#include "QuickAdd.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/MatchText.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"

#include <pugixml.hpp>

namespace QuickAdd {

QStringList splitLines(QStringView text, const Limits &limits, bool *truncated)
{
    bool cut = false;
    // Limits apply in this order: total characters, then line count, then line length. truncated
    // reports whether any of them cut something.
    if (text.size() > limits.maxTextChars) {
        text = text.left(limits.maxTextChars);
        cut = true;
    }
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // The loop runs up to i == n, so a last line without a line break is still emitted.
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text[i] != u'\n' && text[i] != u'\r')
            continue;
        // "a\n" gives ["a"], "a\n\n" gives ["a", ""], and empty text gives no lines.
        if (i == n && start == n)
            break; // no empty line after a final line break
        // The line-count limit only counts as a cut when another line would follow.
        if (lines.size() >= limits.maxLines) {
            cut = true;
            break;
        }
        QStringView line = text.mid(start, i - start);
        if (line.size() > limits.maxLineChars) {
            line = line.left(limits.maxLineChars);
            cut = true;
        }
        lines << line.toString();
        // CR LF counts as one break and a lone CR as one: "a\r\nb" gives ["a", "b"].
        if (i + 1 < n && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (truncated)
        *truncated = cut;
    return lines;
}

ColumnGuess guessColumns(const QString &firstLine, const QString &separator)
{
    // If the separator is found (case-insensitively), the layout stays as it is; otherwise a first
    // line that is a whole number means part numbers only.
    if (firstLine.contains(separator, Qt::CaseInsensitive))
        return ColumnGuess::Unchanged;
    return MatchText::TryStrToInt(firstLine) ? ColumnGuess::PartNumbersOnly
                                             : ColumnGuess::TypeCodesOnly;
}

QString readQuantityField(const QString &field)
{
    // Whitespace is removed first, so " 1 2" becomes "12". "3,5" gives "3", "1,234.5" gives "1",
    // "abc" gives "1", and an empty field stays empty.
    QString q = TextUtils::RemoveWhiteSpace(field);
    if (q.isEmpty() || MatchText::TryStrToInt(q))
        return q;
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        const qsizetype at = q.indexOf(sep);
        if (at >= 0)
            q.truncate(at);
    }
    return MatchText::TryStrToInt(q) ? q : QStringLiteral("1");
}

Line parseLine(const QString &line, const Options &o)
{
    // An empty separator makes the whole line a single field.
    const QStringList fields =
        o.separator.isEmpty() ? QStringList{line} : line.split(o.separator, Qt::KeepEmptyParts);
    int counter = 0;
    // Past the last field, next() yields empty text, so short lines leave the later fields empty.
    auto next = [&]() -> QString {
        return counter < fields.size() ? fields[counter++] : QString();
    };
    Line l;
    auto readPartNo = [&] {
        l.partNo = TextUtils::TrimLeadingZeros(TextUtils::RemoveWhiteSpace(next()));
    };
    auto readQuantity = [&] { l.quantity = readQuantityField(next()); };
    switch (o.layout) {
    case Layout::Customer:
        if (o.quantity)
            readQuantity();
        // The customer layout stops after the customer part number and reads no type identifiers.
        l.custPartNo = next();
        return l;
    case Layout::QuantityPartNoType:
        if (o.quantity)
            readQuantity();
        if (o.partNo)
            readPartNo();
        break;
    case Layout::PartNoQuantityType:
        if (o.partNo)
            readPartNo();
        if (o.quantity)
            readQuantity();
        break;
    }
    if (o.type) {
        // The type fields are read without advancing counter. With ";" and "2;123;ABC;DEF" in
        // QuantityPartNoType with all options on, the result is quantity "2", partNo "123", id1
        // "ABC" and id2 "DEF".
        l.id1 = Matcher::trimmed(counter < fields.size() ? QStringView(fields[counter]) : u"");
        l.id2 =
            Matcher::trimmed(counter + 1 < fields.size() ? QStringView(fields[counter + 1]) : u"");
    }
    return l;
}

ProductIndex::ProductIndex(const ProductList &list) : m_list(list) {}

int ProductIndex::findItem(QStringView text) const
{
    return m_list.FindItemInProductList(text);
}

int ProductIndex::findMatchCode(QString &text) const
{
    return Matcher::FindMatchCodeInProductList(m_list, text);
}

QString materialAnswerPartNo(const QString &answer)
{
    // "ERROR" anywhere in the answer means no part number.
    if (answer.contains(u"ERROR"))
        return {};
    return CatalogueService::optimalPartNo(answer);
}

std::vector<Accessory> parseAccessories(const QString &xml, bool recommended, bool further,
                                        int limit)
{
    std::vector<Accessory> out;
    pugi::xml_document doc;
    const QByteArray utf8 = xml.toUtf8();
    // XML that cannot be parsed gives an empty result.
    if (!doc.load_buffer(utf8.constData(), std::size_t(utf8.size())))
        return out;
    const pugi::xpath_node_set groups =
        doc.select_nodes("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/g");
    auto add = [&](const pugi::xml_node &parent, const QString &group) {
        for (pugi::xml_node p : parent.children("p")) {
            // limit counts across all groups; entries with an empty pn are skipped and do not
            // count.
            if (int(out.size()) >= limit)
                return;
            const QString partNo = QString::fromUtf8(p.child("pn").child_value()).trimmed();
            if (!partNo.isEmpty())
                out.push_back({partNo, group});
        }
    };
    for (const pugi::xpath_node &g : groups) {
        const pugi::xml_node group = g.node();
        const pugi::xml_node first = group.first_child();
        // The group name is the text of the first child if that child is an element, otherwise the
        // first child node's own value.
        const QString name = QString::fromUtf8(
            first.type() == pugi::node_element ? first.text().get() : first.value());
        // Groups that contain sub-groups are taken as recommended accessories, and each
        // sub-group's parts carry the outer group's name; groups without sub-groups are taken as
        // further accessories.
        if (group.child("g")) {
            if (recommended)
                for (pugi::xml_node sub : group.children("g"))
                    add(sub, name);
        } else if (further) {
            add(group, name);
        }
    }
    return out;
}

} // namespace QuickAdd
