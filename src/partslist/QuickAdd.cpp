#include "QuickAdd.h"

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
    if (text.size() > limits.maxTextChars) {
        text = text.left(limits.maxTextChars);
        cut = true;
    }
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && text[i] != u'\n' && text[i] != u'\r')
            continue;
        if (i == n && start == n)
            break; // no empty line after a final line break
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
    if (firstLine.contains(separator, Qt::CaseInsensitive))
        return ColumnGuess::Unchanged;
    return MatchText::TryStrToInt(firstLine) ? ColumnGuess::PartNumbersOnly
                                             : ColumnGuess::TypeCodesOnly;
}

QString readQuantityField(const QString &field)
{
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
    const QStringList fields =
        o.separator.isEmpty() ? QStringList{line} : line.split(o.separator, Qt::KeepEmptyParts);
    int counter = 0;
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
        l.id1 = Matcher::trimmed(counter < fields.size() ? QStringView(fields[counter]) : u"");
        l.id2 =
            Matcher::trimmed(counter + 1 < fields.size() ? QStringView(fields[counter + 1]) : u"");
    }
    return l;
}

ProductIndex::ProductIndex(const ProductList &list) : m_list(list)
{
    const SearchIndex &ix = list.searchIndex();
    const std::size_t n = ix.row.size();
    m_rowAt = ix.row;
    m_partNo.reserve(qsizetype(n));
    m_type.reserve(qsizetype(n));
    m_matchCode.reserve(qsizetype(n));
    auto view = [](const SearchColumn &c, std::size_t p) {
        return QStringView(c.data[p], c.len[p]).toString();
    };
    // Positions ascend, so the first entry of a key is the first row in list order.
    auto first = [](QHash<QString, int> &map, QString key, int p) {
        if (!map.contains(key))
            map.insert(std::move(key), p);
    };
    for (std::size_t p = 0; p < n; ++p) {
        if (ix.flags[p] & SearchIndex::Accessory)
            continue;
        first(m_partNo, view(ix.partNo, p), int(p));
        if (ix.flags[p] & SearchIndex::EmptyType)
            continue;
        first(m_type, view(ix.type, p), int(p));
        first(m_matchCode, view(ix.typeMatchCode, p), int(p));
    }
    for (const SearchIndex::Template &t : ix.templates)
        if (!(ix.flags[t.pos] & (SearchIndex::Accessory | SearchIndex::EmptyType)))
            m_templates.push_back({int(t.pos), t.head, t.tail});
}

int ProductIndex::findItem(QStringView text) const
{
    if (text.isEmpty())
        return -1;
    const bool number = MatchText::TryStrToInt(text).has_value();
    const auto &map = number ? m_partNo : m_type;
    const auto it = map.constFind(number ? text.toString() : text.toString().toUpper());
    return it == map.cend() ? -1 : m_rowAt[std::size_t(it.value())];
}

int ProductIndex::findMatchCode(QString &text) const
{
    if (text.isEmpty())
        return -1;
    const auto it = m_matchCode.constFind(TextUtils::Strip_A_to_Z_0_to_9(text.toUpper()));
    const int codePos = it == m_matchCode.cend() ? -1 : it.value();
    // A stroke template earlier in the list wins, as in the walk over the list.
    for (const Template &t : m_templates) {
        if (codePos >= 0 && t.pos > codePos)
            break;
        if (text.size() >= t.head.size() + t.tail.size() && text.startsWith(t.head) &&
            text.endsWith(t.tail)) {
            const int row = m_rowAt[std::size_t(t.pos)];
            const QString stroke =
                text.mid(t.head.size(), text.size() - t.head.size() - t.tail.size());
            text = Stroke::InsertStrokeLength(m_list.row(row).TYPE_, stroke);
            return row;
        }
    }
    if (codePos < 0)
        return -1;
    const int row = m_rowAt[std::size_t(codePos)];
    text = m_list.row(row).TYPE_;
    return row;
}

QString materialAnswerPartNo(const QString &answer)
{
    if (answer.contains(u"ERROR"))
        return {};
    return TextUtils::TrimLeadingZeros(
        TextUtils::StrReplaceAll(TextUtils::GetToken(answer, u"Optimal>", 2), u"</", u""));
}

std::vector<Accessory> parseAccessories(const QString &xml, bool recommended, bool further,
                                        int limit)
{
    std::vector<Accessory> out;
    pugi::xml_document doc;
    const QByteArray utf8 = xml.toUtf8();
    if (!doc.load_buffer(utf8.constData(), std::size_t(utf8.size())))
        return out;
    const pugi::xpath_node_set groups =
        doc.select_nodes("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/g");
    auto add = [&](const pugi::xml_node &parent, const QString &group) {
        for (pugi::xml_node p : parent.children("p")) {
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
        const QString name = QString::fromUtf8(
            first.type() == pugi::node_element ? first.text().get() : first.value());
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
