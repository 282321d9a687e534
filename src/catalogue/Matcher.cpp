/*
 * Runs the local search over the product list. find trims the input and uses TryStrToInt to choose
 * between the part-number passes and the type-code passes; each pass asks the list for the first
 * position in one column of its search index. FastTypeIndex sorts the customer search keys by
 * customer part number and builds a range minimum over their file order. This lets the fast-type
 * pass find the first key in file order with a given prefix using two binary searches and one
 * query. A result holds the row, the pass that found it, and the texts for the main window's
 * fields.
 */
#include "Matcher.h"

#include "catalogue/MatchText.h"
#include "catalogue/ProductList.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"

#include <algorithm>

namespace {

using Column = SearchIndex::Column;
using Match = SearchIndex::Match;

// Code-unit order; with `prefix` only the first text.size() units of a are compared.
int compareUnits(QStringView a, QStringView b, bool prefix = false)
{
    // Cutting a to b's length makes every key that begins with the text compare equal to it:
    // "ABC12" against "ABC" gives 0.
    if (prefix && a.size() > b.size())
        a = a.first(b.size());
    const auto c = std::lexicographical_compare_three_way(a.utf16(), a.utf16() + a.size(),
                                                          b.utf16(), b.utf16() + b.size());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The first row (any kind) whose type code is the key's ID1.
int rowOfKey(const ProductList &list, QStringView ID1)
{
    // The search includes accessory rows and asks for an exact match on the type code.
    return list.rowAt(list.firstPosition(Column::Type, ID1, Match::Exact, true));
}

} // namespace

FastTypeIndex::FastTypeIndex(std::span<const FastTypeKey> keys, const ProductList &list)
{
    // byText holds key indices; the stable sort keeps keys with equal customer part numbers in
    // file order.
    std::vector<qint32> byText(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        byText[k] = qint32(k);
        m_ID1.push_back(keys[k].ID1);
    }
    std::stable_sort(byText.begin(), byText.end(), [&keys](qint32 a, qint32 b) {
        return compareUnits(keys[std::size_t(a)].CustPartNo, keys[std::size_t(b)].CustPartNo) < 0;
    });
    for (qint32 k : byText) {
        m_custPartNo.push_back(keys[std::size_t(k)].CustPartNo);
        // A key without a row passes the turn to the next one, so it never wins.
        m_fileOrder.push_back(rowOfKey(list, keys[std::size_t(k)].ID1) >= 0 ? k
                                                                            : RangeMinimum::kNone);
    }
    // The range minimum runs over file indices in sorted order, so the smallest value in a range
    // is the key that comes first in the file.
    m_minimum.build(m_fileOrder);
}

int FastTypeIndex::firstKey(QStringView text) const
{
    // from is the first key not less than the text, and to is the end of the keys that begin with
    // it. For the sorted keys "AB", "ABC", "ABD", "AC" and the text "AB", the range is 0 to 3.
    const auto from =
        std::partition_point(m_custPartNo.begin(), m_custPartNo.end(),
                             [text](const QString &k) { return compareUnits(k, text) < 0; });
    const auto to = std::partition_point(from, m_custPartNo.end(), [text](const QString &k) {
        return compareUnits(k, text, true) <= 0;
    });
    const qint32 k = m_minimum.min(m_fileOrder, std::size_t(from - m_custPartNo.begin()),
                                   std::size_t(to - m_custPartNo.begin()));
    return k == RangeMinimum::kNone ? -1 : k;
}

namespace Matcher {

namespace {

MatchResult numberPasses(const ProductList &list, const MatchRequest &rq, const QString &text)
{
    MatchResult r;
    r.typedNumber = true;
    r.KeepInput = rq.KeepInput;

    // Exact part number over the whole list before any prefix: 534 wins over an earlier 5340.
    r.row = list.rowAt(list.firstPosition(Column::PartNo, text));
    if (r.found()) {
        r.pass = MatchPass::ExactPartNo;
        // A clipboard hit writes the row's type code into the ID1 field and clears ID2 unless
        // KeepInput is set; Edit_X is cleared in either case.
        if (rq.FromClipboard) {
            if (!rq.KeepInput) {
                r.EditID1 = list.row(r.row).TYPE_;
                r.EditID2 = QString();
            }
            r.Edit_X = QString();
        }
        return r;
    }
    // A prefix match on the part number is only tried for typed input; clipboard text and choices
    // already made must match exactly.
    if (!rq.FromClipboard) {
        r.row = list.rowAt(list.firstPosition(Column::PartNo, text, Match::Prefix));
        if (r.found()) {
            r.pass = MatchPass::PartNoPrefix;
            return r;
        }
    }
    if (rq.ShowFastType) {
        // The key sources are tried in a fixed order: the program's key source, then the index,
        // then a linear walk over the plain keys.
        if (rq.fastTypeSource) {
            // Keys in a row often share one ID1 (or have none): such a run is looked up once.
            QString tried;
            bool first = true;
            for (const quint32 key : rq.fastTypeSource->keysBeginningWith(text)) {
                const QString ID1 = rq.fastTypeSource->keyID1(key);
                if (!first && ID1 == tried)
                    continue;
                first = false;
                tried = ID1;
                if ((r.row = rowOfKey(list, ID1)) >= 0)
                    break;
            }
        } else if (rq.fastTypeIndex) {
            const int key = rq.fastTypeIndex->firstKey(text);
            if (key >= 0)
                r.row = rowOfKey(list, rq.fastTypeIndex->ID1(key));
        } else {
            // The first key in span order whose customer part number begins with the text and
            // names an existing row wins.
            for (const FastTypeKey &key : rq.fastTypeKeys) {
                if (MatchText::StartsWith(text, key.CustPartNo) &&
                    (r.row = rowOfKey(list, key.ID1)) >= 0)
                    break;
            }
        }
        if (r.found())
            r.pass = MatchPass::FastType;
    }
    return r;
}

MatchResult typePasses(const ProductList &list, const MatchRequest &rq, const QString &input)
{
    MatchResult r;
    r.KeepInput = rq.KeepInput;
    const QString text = input.toUpper();
    // alt swaps every "." for "," or the other way round, so "1.5" is also tried as "1,5"; if the
    // text holds both characters, only the dots are swapped.
    QString alt;
    if (text.contains(u'.'))
        alt = QString(text).replace(u'.', u',');
    else if (text.contains(u','))
        alt = QString(text).replace(u',', u'.');
    const bool typed = !rq.FromClipboard;
    const Column cmp = (typed && rq.matchCodeOption) ? Column::TypeMatchCode : Column::Type;

    // Exact and prefix count alike: the first row in list order matching either way wins.
    // Typed input matches by prefix, which covers the exact match.
    int pos = list.firstPosition(cmp, text, typed ? Match::Prefix : Match::Exact);
    if (!alt.isEmpty()) {
        // The swapped form is only tried as an exact match, and it wins only when it stands
        // earlier in the list.
        const int altPos = list.firstPosition(cmp, alt);
        if (altPos >= 0 && (pos < 0 || altPos < pos))
            pos = altPos;
    }
    if (pos >= 0) {
        r.row = list.rowAt(pos);
        r.pass = MatchPass::TypeCode;
        // Typed input keeps the field as the user typed it; only clipboard text and choices get
        // the row's type code written back.
        if (!typed)
            r.EditID1 = list.row(r.row).TYPE_;
        return r;
    }
    const QString key = TextUtils::Strip_A_to_Z_0_to_9(text);
    r.row = list.rowAt(list.firstPosition(Column::TypeMatchCode, key));
    if (r.found()) {
        r.pass = MatchPass::MatchCode;
        const QString &type = list.row(r.row).TYPE_;
        // ID1 is only rewritten when the type code does not already begin with the input.
        if (!typed && !MatchText::StartsWith(type, text))
            r.EditID1 = type;
        return r;
    }
    // Stroke templates are only tried for clipboard text and choices already made.
    if (typed)
        return r;
    const SearchIndex::TemplateHit t = list.firstTemplate(key, true);
    if (t.position < 0)
        return r;
    // The stroke is the key without the template's head and tail: a key of 10 units with headSize
    // 4 and tailSize 2 gives mid(4, 4).
    const QString stroke = key.mid(t.headSize, key.size() - t.headSize - t.tailSize);
    r.row = list.rowAt(t.position);
    r.pass = MatchPass::StrokeTemplate;
    // KeepInput is cleared so that the completed type code reaches the ID1 field.
    r.KeepInput = false;
    r.Edit_X = stroke;
    r.EditID1 = Stroke::InsertStrokeLength(list.row(r.row).TYPE_, stroke);
    return r;
}

} // namespace

QString trimmed(QStringView text)
{
    qsizetype b = 0, e = text.size();
    // Everything at or below U+0020 counts as blank; a no-break space or other Unicode whitespace
    // stays.
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.mid(b, e - b).toString();
}

MatchResult find(const ProductList &list, const MatchRequest &request)
{
    MatchResult none;
    none.KeepInput = request.KeepInput;
    if (request.text.isEmpty())
        return none;
    const QString text = trimmed(request.text);
    if (text.isEmpty())
        return none;
    // TryStrToInt also accepts a sign and "$" or "0x" hexadecimal, so input such as "$1A" goes
    // through the part-number passes.
    return MatchText::TryStrToInt(text) ? numberPasses(list, request, text)
                                        : typePasses(list, request, text);
}

int FindMatchCodeInProductList(const ProductList &list, QString &text)
{
    if (text.isEmpty())
        return -1;
    const QString key = TextUtils::Strip_A_to_Z_0_to_9(text.toUpper());
    // A row matching by match code and a template row compete by list position; the template
    // is completed from the text as given, not from its key.
    const int byCode = list.firstPosition(Column::TypeMatchCode, key);
    // Unlike typePasses, the template is matched against the text as given, with strokeIsNumber
    // false.
    const SearchIndex::TemplateHit t = list.firstTemplate(text, false);
    // The template wins only when it stands strictly earlier; on equal positions the match-code
    // hit is taken.
    if (t.position >= 0 && (byCode < 0 || t.position < byCode)) {
        const int row = list.rowAt(t.position);
        const QString stroke = text.mid(t.headSize, text.size() - t.headSize - t.tailSize);
        // The caller's text is overwritten, so after a hit it holds the completed type code.
        text = Stroke::InsertStrokeLength(list.row(row).TYPE_, stroke);
        return row;
    }
    if (byCode < 0)
        return -1;
    const int row = list.rowAt(byCode);
    text = list.row(row).TYPE_;
    return row;
}

} // namespace Matcher
