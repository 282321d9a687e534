#include "Matcher.h"

#include "catalogue/MatchText.h"
#include "catalogue/ProductList.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"

namespace Matcher {

namespace {

quint64 prefixMask(QStringView t)
{
    return t.size() >= 4 ? ~quint64(0) : (quint64(1) << (16 * t.size())) - 1;
}

bool skipped(const SearchIndex &ix, std::size_t p, bool typePass)
{
    return (ix.flags[p] & SearchIndex::Accessory) ||
           (typePass && (ix.flags[p] & SearchIndex::EmptyType));
}

MatchResult numberPasses(const ProductList &list, const MatchRequest &rq, const QString &text)
{
    const SearchIndex &ix = list.searchIndex();
    MatchResult r;
    r.typedNumber = true;
    r.KeepInput = rq.KeepInput;
    const quint64 h = SearchColumn::pack(text);
    const std::size_t n = ix.row.size();

    // Exact part number over the whole list before any prefix: 534 wins over an earlier 5340.
    for (std::size_t p = 0; p < n; ++p) {
        if (ix.partNo.equals(p, text, h) && !skipped(ix, p, false)) {
            r.row = ix.row[p];
            r.pass = MatchPass::ExactPartNo;
            if (rq.FromClipboard) {
                if (!rq.KeepInput) {
                    r.EditID1 = list.row(r.row).TYPE_;
                    r.EditID2 = QString();
                }
                r.Edit_X = QString();
            }
            return r;
        }
    }
    if (!rq.FromClipboard) {
        const quint64 mask = prefixMask(text);
        for (std::size_t p = 0; p < n; ++p) {
            if (ix.partNo.startsWith(p, text, h & mask, mask) && !skipped(ix, p, false)) {
                r.row = ix.row[p];
                r.pass = MatchPass::PartNoPrefix;
                return r;
            }
        }
    }
    if (rq.ShowFastType) {
        for (const FastTypeKey &key : rq.fastTypeKeys) {
            if (!MatchText::StartsWith(text, key.CustPartNo))
                continue;
            const quint64 kh = SearchColumn::pack(key.ID1);
            for (std::size_t p = 0; p < n; ++p) {
                if (ix.type.equals(p, key.ID1, kh)) {
                    r.row = ix.row[p];
                    r.pass = MatchPass::FastType;
                    return r;
                }
            }
        }
    }
    return r;
}

MatchResult typePasses(const ProductList &list, const MatchRequest &rq, const QString &input)
{
    const SearchIndex &ix = list.searchIndex();
    MatchResult r;
    r.KeepInput = rq.KeepInput;
    const QString text = input.toUpper();
    const QString key = TextUtils::Strip_A_to_Z_0_to_9(text);
    QString alt;
    if (text.contains(u'.'))
        alt = QString(text).replace(u'.', u',');
    else if (text.contains(u','))
        alt = QString(text).replace(u',', u'.');
    const std::size_t n = ix.row.size();
    const bool typed = !rq.FromClipboard;
    const SearchColumn &cmp = (typed && rq.matchCodeOption) ? ix.typeMatchCode : ix.type;
    const quint64 th = SearchColumn::pack(text), ah = SearchColumn::pack(alt),
                  mask = prefixMask(text);

    // Exact and prefix are tried on the same row: the first row matching either way wins.
    // Typed input matches by prefix, which covers the exact match.
    for (std::size_t p = 0; p < n; ++p) {
        const bool hit =
            (typed ? cmp.startsWith(p, text, th & mask, mask) : cmp.equals(p, text, th)) ||
            (!alt.isEmpty() && cmp.equals(p, alt, ah));
        if (hit && !skipped(ix, p, true) && cmp.len[p] > 0) {
            r.row = ix.row[p];
            r.pass = MatchPass::TypeCode;
            if (!typed)
                r.EditID1 = list.row(r.row).TYPE_;
            return r;
        }
    }
    const quint64 kh = SearchColumn::pack(key);
    for (std::size_t p = 0; p < n; ++p) {
        if (ix.typeMatchCode.equals(p, key, kh) && !skipped(ix, p, true)) {
            r.row = ix.row[p];
            r.pass = MatchPass::MatchCode;
            const QString &type = list.row(r.row).TYPE_;
            if (!typed && !MatchText::StartsWith(type, text))
                r.EditID1 = type;
            return r;
        }
    }
    if (typed)
        return r;
    for (const SearchIndex::Template &t : ix.templates) {
        if (ix.flags[t.pos] & SearchIndex::Accessory)
            continue;
        if (key.size() < t.head.size() + t.tail.size() || !key.startsWith(t.head) ||
            !key.endsWith(t.tail))
            continue;
        const QString stroke = key.mid(t.head.size(), key.size() - t.head.size() - t.tail.size());
        if (stroke.startsWith(u'0') || !MatchText::TryStrToInt(stroke))
            continue;
        r.row = ix.row[t.pos];
        r.pass = MatchPass::StrokeTemplate;
        r.KeepInput = false;
        r.Edit_X = stroke;
        r.EditID1 = Stroke::InsertStrokeLength(list.row(r.row).TYPE_, stroke);
        return r;
    }
    return r;
}

} // namespace

QString trimmed(QStringView text)
{
    qsizetype b = 0, e = text.size();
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
    return MatchText::TryStrToInt(text) ? numberPasses(list, request, text)
                                        : typePasses(list, request, text);
}

int FindMatchCodeInProductList(const ProductList &list, QString &text)
{
    if (text.isEmpty())
        return -1;
    const SearchIndex &ix = list.searchIndex();
    const QString key = TextUtils::Strip_A_to_Z_0_to_9(text.toUpper());
    const quint64 kh = SearchColumn::pack(key);
    static constexpr QStringView gap = u"-    -";
    for (std::size_t p = 0; p < ix.row.size(); ++p) {
        if (skipped(ix, p, true))
            continue;
        const TListData &row = list.row(ix.row[p]);
        if (ix.typeMatchCode.equals(p, key, kh)) {
            text = row.TYPE_;
            return ix.row[p];
        }
        if (ix.flags[p] & SearchIndex::StrokeTemplate) {
            // Head and tail as they stand in the template, without separators, against the text
            // as given (not its key).
            const QString head = MatchText::MatchCode(TextUtils::GetToken(row.TYPE_, gap, 1));
            const QString tail = MatchText::MatchCode(TextUtils::GetToken(row.TYPE_, gap, 2));
            if (text.size() >= head.size() + tail.size() && text.startsWith(head) &&
                text.endsWith(tail)) {
                const QString stroke =
                    text.mid(head.size(), text.size() - head.size() - tail.size());
                text = Stroke::InsertStrokeLength(row.TYPE_, stroke);
                return ix.row[p];
            }
        }
    }
    return -1;
}

} // namespace Matcher
