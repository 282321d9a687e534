/*
 * Reproduces the product matching by walking every row in list order and returning the first
 * position that passes, with no index. The constructor copies part numbers, types and their match
 * codes into owned vectors and packs them into three Column structures, each holding a 64-bit head
 * of up to four UTF-16 units, a length and a data pointer. With these, most rows are rejected by
 * one integer comparison. find sends text that parses as an integer through numberPasses and
 * everything else through typePasses; each pass returns on its first hit. The other lookups reuse
 * the same columns and row flags.
 */
#include "MatchWalk.h"

#include "catalogue/MatchText.h"
#include "catalogue/ProductList.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"

namespace {

constexpr QStringView kGap = u"-    -";

// Mask over the units pack keeps for a text of this length: 2 units give 0xFFFFFFFF, 0 units give
// 0 (any head then passes the head test), and 4 or more give all ones.
quint64 prefixMask(QStringView t)
{
    return t.size() >= 4 ? ~quint64(0) : (quint64(1) << (16 * t.size())) - 1;
}

} // namespace

// Unit i lands in bits 16*i to 16*i+15; units past the fourth are left to tailEquals.
quint64 MatchWalk::Column::pack(QStringView s)
{
    quint64 h = 0;
    const qsizetype n = std::min<qsizetype>(s.size(), 4);
    for (qsizetype i = 0; i < n; ++i)
        h |= quint64(s[i].unicode()) << (16 * i);
    return h;
}

void MatchWalk::Column::add(QStringView s)
{
    head.push_back(pack(s));
    len.push_back(qint32(s.size()));
    data.push_back(s.data());
}

// The three copy vectors are reserved to the row count so they never grow inside the loop, which
// keeps the strings the Column data pointers refer to in place.
MatchWalk::MatchWalk(const ProductList &list) : m_list(list), m_row(list.order())
{
    m_matchCodes.reserve(m_row.size());
    m_partNos.reserve(m_row.size());
    m_types.reserve(m_row.size());
    for (std::size_t p = 0; p < m_row.size(); ++p) {
        const TListData &r = list.row(m_row[p]);
        // The walk reads its own copies, side by side, as the program once held them.
        const QString &type = m_types.emplace_back(r.TYPE_);
        quint8 f = 0;
        if (r.IsAccCategory || r.IsAccessory)
            f |= Accessory;
        if (r.TYPE_.isEmpty())
            f |= EmptyType;
        if (r.TYPE_.contains(u"    ")) {
            f |= StrokeTemplate;
            // m_templateAt only reaches the last template position plus one; it is read only where
            // the StrokeTemplate flag is set, so the index stays in range.
            m_templateAt.resize(p + 1, -1);
            m_templateAt[p] = int(m_templates.size());
            // The template's head and tail are the match codes of the first and second tokens of
            // the type, split on kGap.
            m_templates.push_back({p, MatchText::MatchCode(TextUtils::GetToken(type, kGap, 1)),
                                   MatchText::MatchCode(TextUtils::GetToken(type, kGap, 2))});
        }
        m_flags.push_back(f);
        m_matchCodes.push_back(MatchText::MatchCode(type));
        m_partNo.add(m_partNos.emplace_back(r.PARTNO_));
        m_type.add(type);
        m_typeMatchCode.add(m_matchCodes.back());
    }
}

bool MatchWalk::skipped(std::size_t p, bool typePass) const
{
    return (m_flags[p] & Accessory) || (typePass && (m_flags[p] & EmptyType));
}

// Three passes in order: an exact part number, then a part-number prefix (typed input only), then
// the fast-type keys. The first hit decides, and an empty result carries only typedNumber and
// KeepInput.
MatchResult MatchWalk::numberPasses(const MatchRequest &rq, const QString &text) const
{
    MatchResult r;
    r.typedNumber = true;
    r.KeepInput = rq.KeepInput;
    const quint64 h = Column::pack(text);
    const std::size_t n = m_row.size();
    for (std::size_t p = 0; p < n; ++p) {
        if (m_partNo.equals(p, text, h) && !skipped(p, false)) {
            r.row = m_row[p];
            r.pass = MatchPass::ExactPartNo;
            // Pasted input is replaced by the row's type unless KeepInput is set; Edit_X is
            // cleared either way.
            if (rq.FromClipboard) {
                if (!rq.KeepInput) {
                    r.EditID1 = m_list.row(r.row).TYPE_;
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
            if (m_partNo.startsWith(p, text, h & mask, mask) && !skipped(p, false)) {
                r.row = m_row[p];
                r.pass = MatchPass::PartNoPrefix;
                return r;
            }
        }
    }
    // A key applies when the text starts with its customer part number; its ID1 must then equal a
    // type exactly, and this pass does not skip accessory or empty-type rows.
    if (rq.ShowFastType) {
        for (const FastTypeKey &key : rq.fastTypeKeys) {
            if (!MatchText::StartsWith(text, key.CustPartNo))
                continue;
            const quint64 kh = Column::pack(key.ID1);
            for (std::size_t p = 0; p < n; ++p) {
                if (m_type.equals(p, key.ID1, kh)) {
                    r.row = m_row[p];
                    r.pass = MatchPass::FastType;
                    return r;
                }
            }
        }
    }
    return r;
}

MatchResult MatchWalk::typePasses(const MatchRequest &rq, const QString &input) const
{
    MatchResult r;
    r.KeepInput = rq.KeepInput;
    // The alternative text swaps the decimal separator: "1.5" is also tried as "1,5". A text with
    // a dot never has its commas swapped.
    const QString text = input.toUpper();
    const QString key = TextUtils::Strip_A_to_Z_0_to_9(text);
    QString alt;
    if (text.contains(u'.'))
        alt = QString(text).replace(u'.', u',');
    else if (text.contains(u','))
        alt = QString(text).replace(u',', u'.');
    const std::size_t n = m_row.size();
    const bool typed = !rq.FromClipboard;
    // Typed input is a prefix match, against match codes when the option asks for it; pasted input
    // must equal the type exactly. The length test rejects rows whose compared column is empty.
    const Column &cmp = (typed && rq.matchCodeOption) ? m_typeMatchCode : m_type;
    const quint64 th = Column::pack(text), ah = Column::pack(alt), mask = prefixMask(text);
    for (std::size_t p = 0; p < n; ++p) {
        const bool hit =
            (typed ? cmp.startsWith(p, text, th & mask, mask) : cmp.equals(p, text, th)) ||
            (!alt.isEmpty() && cmp.equals(p, alt, ah));
        if (hit && !skipped(p, true) && cmp.len[p] > 0) {
            r.row = m_row[p];
            r.pass = MatchPass::TypeCode;
            if (!typed)
                r.EditID1 = m_list.row(r.row).TYPE_;
            return r;
        }
    }
    // Second pass: the text reduced to letters and digits must equal a row's match code exactly.
    const quint64 kh = Column::pack(key);
    for (std::size_t p = 0; p < n; ++p) {
        if (m_typeMatchCode.equals(p, key, kh) && !skipped(p, true)) {
            r.row = m_row[p];
            r.pass = MatchPass::MatchCode;
            const QString &type = m_list.row(r.row).TYPE_;
            if (!typed && !MatchText::StartsWith(type, text))
                r.EditID1 = type;
            return r;
        }
    }
    // Stroke templates are tried only for pasted text.
    if (typed)
        return r;
    for (const Template &t : m_templates) {
        if (m_flags[t.pos] & Accessory)
            continue;
        // Example: head "AB", tail "C" and key "AB25C" give stroke "25". A stroke with a leading
        // zero, or one that is not an integer, is refused.
        if (key.size() < t.head.size() + t.tail.size() || !key.startsWith(t.head) ||
            !key.endsWith(t.tail))
            continue;
        const QString stroke = key.mid(t.head.size(), key.size() - t.head.size() - t.tail.size());
        if (stroke.startsWith(u'0') || !MatchText::TryStrToInt(stroke))
            continue;
        r.row = m_row[t.pos];
        r.pass = MatchPass::StrokeTemplate;
        r.KeepInput = false;
        r.Edit_X = stroke;
        r.EditID1 = Stroke::InsertStrokeLength(m_list.row(r.row).TYPE_, stroke);
        return r;
    }
    return r;
}

MatchResult MatchWalk::find(const MatchRequest &request) const
{
    MatchResult none;
    none.KeepInput = request.KeepInput;
    if (request.text.isEmpty())
        return none;
    const QString text = Matcher::trimmed(request.text);
    if (text.isEmpty())
        return none;
    return MatchText::TryStrToInt(text) ? numberPasses(request, text) : typePasses(request, text);
}

// Each position is checked against its match code and then its template before the next position,
// so the earliest position wins across both kinds. On a hit, text is overwritten with the row's
// type, or with the type with the stroke inserted.
int MatchWalk::FindMatchCodeInProductList(QString &text) const
{
    if (text.isEmpty())
        return -1;
    const QString key = TextUtils::Strip_A_to_Z_0_to_9(text.toUpper());
    const quint64 kh = Column::pack(key);
    for (std::size_t p = 0; p < m_row.size(); ++p) {
        if (skipped(p, true))
            continue;
        const TListData &row = m_list.row(m_row[p]);
        if (m_typeMatchCode.equals(p, key, kh)) {
            text = row.TYPE_;
            return m_row[p];
        }
        if (m_flags[p] & StrokeTemplate) {
            const Template &t = m_templates[std::size_t(m_templateAt[p])];
            const QString &head = t.head, &tail = t.tail;
            if (text.size() >= head.size() + tail.size() && text.startsWith(head) &&
                text.endsWith(tail)) {
                const QString stroke =
                    text.mid(head.size(), text.size() - head.size() - tail.size());
                text = Stroke::InsertStrokeLength(row.TYPE_, stroke);
                return m_row[p];
            }
        }
    }
    return -1;
}

// No rows are skipped here, unlike the other lookups.
int MatchWalk::indexOfPartNo(QStringView partNo) const
{
    const quint64 h = Column::pack(partNo);
    for (std::size_t p = 0; p < m_row.size(); ++p)
        if (m_partNo.equals(p, partNo, h))
            return m_row[p];
    return -1;
}

// Integer text is compared unchanged with part numbers; other text is uppercased and compared with
// types, so only exact, whole-string equality counts. Accessory rows are always skipped.
int MatchWalk::FindItemInProductList(QStringView text) const
{
    if (text.isEmpty())
        return -1;
    const bool number = MatchText::TryStrToInt(text).has_value();
    const QString upper = number ? text.toString() : text.toString().toUpper();
    const Column &col = number ? m_partNo : m_type;
    const quint64 h = Column::pack(upper);
    for (std::size_t p = 0; p < m_row.size(); ++p) {
        if (m_flags[p] & Accessory)
            continue;
        if (!number && (m_flags[p] & EmptyType))
            continue;
        if (col.equals(p, upper, h))
            return m_row[p];
    }
    return -1;
}
