#include "SearchInput.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"
#include "foundation/XmlAnswer.h"

#include <QRegularExpression>

namespace {
// Digits and the consonants: no A, E, I, O, U, so that no key spells a word.
constexpr QStringView kProductKeyAlphabet = u"0123456789BCDFGHJKLMNPQRSTVWXYZ";

const QString kSparePartsBase =
    QStringLiteral("xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");
const QString kOrderIdBase =
    QStringLiteral("/xQarto:Document/xQarto:ApplicationParameter/xQartoDocument/");

// Trimming as the stored texts and peers expect: every control character and blank goes.
QString trimControl(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= u' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= u' ')
        --e;
    return s.mid(b, e - b).toString();
}

QString asciiUpper(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        out += TextUtils::asciiUpper(c);
    return out;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "C" and a digit: an order id being typed, searched only at Return.
bool waitsAsOrderId(QStringView t)
{
    return t.size() >= 2 && TextUtils::asciiUpper(t[0]) == u'C' && isAsciiDigit(t[1]);
}

QString withoutMatchCodeSeparators(QString s)
{
    s.remove(u'-');
    s.remove(u'/');
    s.remove(u' ');
    s.remove(u'.');
    s.remove(u',');
    return s;
}

// The text between the first and the second occurrence of marker, without closing-tag openers.
QString between(const QString &answer, QStringView marker)
{
    return TextUtils::StrReplaceAll(TextUtils::GetToken(answer, marker, 2), u"</", u"");
}

class BusyGuard {
public:
    explicit BusyGuard(SearchResultView &view) : m_view(view) { m_view.setBusy(true); }
    ~BusyGuard() { m_view.setBusy(false); }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    SearchResultView &m_view;
};
} // namespace

SearchInput::SearchInput(InputState &state, SearchFields &fields, CatalogueService &service,
                         ProductListSearch &list, ProductDisplay &display, SearchResultView &view)
    : m_state(state), m_fields(fields), m_service(service), m_list(list), m_display(display),
      m_view(view)
{
}

int SearchInput::CheckProductKey(QStringView text)
{
    const QString s = asciiUpper(trimControl(text));
    if (s.size() != 11)
        return -1;
    qint64 sum = 0;
    for (int i = 0; i < 10; ++i) {
        const qsizetype v = kProductKeyAlphabet.indexOf(s[i]);
        if (v < 0)
            return -2;
        sum += qint64(v) << i;
    }
    return kProductKeyAlphabet[sum % kProductKeyAlphabet.size()] == s[10] ? 0 : -3;
}

bool SearchInput::OrderID_PreCheck(QStringView text)
{
    return ::OrderID_PreCheck(text);
}

SearchInput::IdCodeParts SearchInput::SplitIdCode(const QString &text)
{
    QString p1 = trimControl(text);
    QString p2;
    auto pieces = [&p1](auto sep) { return p1.split(sep); };
    if (p1.contains(u'\t')) {
        const QStringList l = pieces(u'\t');
        p2 = l.value(1);
        p1 = l.value(0);
    } else if (p1.contains(u'\n')) {
        // Line breaks, CR LF or a bare LF as the desktop's clipboard gives them. A CR LF pair
        // splits into an empty middle piece, so the second part is the third piece then.
        const QStringList l = p1.split(QRegularExpression(QStringLiteral("[\r\n]")));
        p2 = l.value(1).isEmpty() ? l.value(2) : l.value(1);
        p1 = l.value(0);
    } else if (p1.contains(u'|')) {
        const QStringList l = pieces(u'|');
        p2 = l.value(1);
        p1 = l.value(0);
    } else if (p1.contains(u';')) {
        const QStringList l = pieces(u';');
        p2 = l.value(1);
        p1 = l.value(0);
    }
    return {trimControl(p1), trimControl(p2)};
}

int SearchInput::find(const QString &text, bool fromClipboard) const
{
    if (text.isEmpty())
        return -1;
    return m_list.findAndFocus(text, fromClipboard, false);
}

void SearchInput::showProduct(bool fromCustPartNoSearch)
{
    // Showing any product ends a pending order-id entry.
    m_state.IsOrderIDInput = false;
    m_display.ShowProductInformation(fromCustPartNoSearch);
}

void SearchInput::EditID1KeyUp(int key, bool autoRepeat)
{
    if (autoRepeat)
        return;
    const bool returnKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (returnKey) {
        if (!m_state.IsOrderIDInput)
            return; // the window runs the Return action instead
    } else {
        if (waitsAsOrderId(m_fields.editID1())) {
            m_state.IsOrderIDInput = true; // an order id waits for Return
            return;
        }
    }
    // Other keys search again only when they changed the input; Return on a waiting order id is
    // the user's own request, asked again also for the same text (the service may know it now).
    const std::pair<QString, QString> now{m_fields.editID1(), m_fields.editID2()};
    if (m_lastKeySearch == now && !returnKey)
        return;
    m_orderIdResolved = false;
    const bool found = InputChange(true);
    // An order id that neither the service nor the list knows still waits: the next Return
    // asks again, without a key between.
    if (returnKey && !found && !m_orderIdResolved && waitsAsOrderId(m_fields.editID1()))
        m_state.IsOrderIDInput = true;
    if (m_orderIdResolved)
        m_lastKeySearch.reset(); // the part number in the field is searched at the next key
    else
        m_lastKeySearch = std::pair{m_fields.editID1(), m_fields.editID2()};
}

SearchKeyDownAction SearchInput::EditIDKeyDown(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        return SearchKeyDownAction::FocusProductList;
    case Qt::Key_Tab:
        return SearchKeyDownAction::FocusNextInput;
    case Qt::Key_Escape:
        return SearchKeyDownAction::SelectAll;
    default:
        return SearchKeyDownAction::None;
    }
}

void SearchInput::Edit_XReturn()
{
    InputChange(true);
}

void SearchInput::Edit_XKeyUp()
{
    if (const std::optional<QString> type = m_view.applyStroke(m_fields.editX()))
        m_fields.setEditID1(*type);
}

void SearchInput::ResetEdit()
{
    m_fields.setEditID1(QString());
    m_fields.setEditID2(QString());
    m_state.FirstLoad = false;
}

bool SearchInput::InputChange(bool reset)
{
    // The blocking requests let timers and clipboard notices through; a search they start while
    // one runs would act on fields the running search is about to rewrite.
    if (m_running)
        return false;
    m_running = true;
    const bool found = runInputChange(reset);
    m_running = false;
    return found;
}

bool SearchInput::runInputChange(bool reset)
{
    const QString t = m_fields.editID1();

    if (CheckProductKey(t) == 0)
        return resolveProductKey(t, asciiUpper(trimControl(t)));

    if (OrderID_PreCheck(t)) {
        const QString partNo = GetPartNoFromOrderID(t);
        if (!partNo.isEmpty()) {
            m_view.showOrderIdButton(t);
            m_fields.setEditID1(partNo);
            m_orderIdResolved = true;
            return false; // the part number is searched at the next Return or key
        }
    }

    if (reset)
        m_view.showOrderIdButton(QString());
    bool found = find(t, false) >= 0;
    if (!found && m_options.matchCode)
        found = find(withoutMatchCodeSeparators(t), false) >= 0;
    if (!found && m_options.liveIdCodeSearch) {
        const QString second =
            m_fields.editID2Visible() ? QString(u'\t' + m_fields.editID2()) : QString();
        found = FindAndFocusIDCodeInProductList(t + second);
    }
    showProduct(false);
    return found;
}

bool SearchInput::resolveProductKey(const QString &text, const QString &key)
{
    BusyGuard busy(m_view);
    const ProductKeyInput typed{text, m_service.config().Protocol};

    QString partNo;
    std::optional<XmlAnswer> xml;
    if (const std::optional<QString> answer = m_service.fetchText(m_service.productKeyUrl(key))) {
        QString cleaned = *answer;
        cleaned.remove(QStringLiteral("\r\n"));
        cleaned.remove(u'\'');
        xml.emplace(cleaned);
        partNo = xml->value(kSparePartsBase +
                            u"xQartoDataset[@Name=\"Parts\"]/DATAPACKET/ROWDATA/ROW/@PARTNO_");
    }

    if (partNo.isEmpty()) {
        m_view.showEmptyDetailPanel(typed);
        return false; // a valid product key never falls back to the local search
    }

    const QString id1 = xml->value(kSparePartsBase + u"Main_InputProductKey/@Value");
    const QString id2 = xml->value(kSparePartsBase + u"Main_Input2ProductKey/@Value");
    m_fields.setEditID1(id1);
    m_fields.setEditID2(id2);
    const bool found =
        isInt32(id1)
            ? find(id1, false) >= 0
            : FindAndFocusIDCodeInProductList(id2.isEmpty() ? id1 : QString(id1 + u'\t' + id2));
    showProduct(false);
    m_view.showProductKeyLinks(typed);
    return found;
}

QString SearchInput::GetPartNoFromOrderID(const QString &orderId)
{
    const std::optional<QString> answer = m_service.fetchText(m_service.orderIdUrl(orderId));
    if (!answer)
        return {};
    const XmlAnswer xml(*answer);
    if (xml.value(kOrderIdBase + u"OrderIdValid/@Value") == u"0")
        return {};
    return xml.value(kOrderIdBase + u"PartNo/@Value");
}

bool SearchInput::FindAndFocusIDCodeInProductList(const QString &text)
{
    if (!m_state.IsInternetAvailable || !m_list.isIdCodePrefix(QStringView(text).left(2)))
        return false;

    auto [p1, p2] = SplitIdCode(text);

    if (m_options.customerKeysVisible && m_list.findCustomerKey(p1 + u" | " + p2) >= 0) {
        m_fields.setEditID1(p1);
        m_fields.setEditID2(p2);
        showProduct(true);
        return true;
    }

    // A failed request or an unusable answer ends the look-up: nothing was found.
    const std::optional<QString> first = m_service.postMaterialInformation(p1, p2);
    if (!first)
        return false;
    if (!first->contains(u"ERROR"))
        return resolveMaterialAnswer(*first, p1);

    // The service may know the code with the other decimal separator.
    const QString original = p1;
    if (p1.contains(u'.'))
        p1.replace(u'.', u',');
    else if (p1.contains(u','))
        p1.replace(u',', u'.');
    if (p1 != original) {
        const std::optional<QString> second = m_service.postMaterialInformation(p1, p2);
        if (!second)
            return false;
        if (!second->contains(u"ERROR") && resolveMaterialAnswer(*second, p1))
            return true;
    }

    const QString fieldPart2 = m_fields.editID2();
    if (fieldPart2.isEmpty())
        return false;
    const std::optional<QString> third = m_service.postMaterialInformation(p1, fieldPart2);
    if (!third || third->contains(u"ERROR"))
        return false;
    return resolveMaterialAnswer(*third, p1);
}

bool SearchInput::resolveMaterialAnswer(const QString &answer, const QString &part1)
{
    bool found = find(TextUtils::TrimLeadingZeros(between(answer, u"Optimal>")), false) >= 0;
    if (!found)
        found = find(TextUtils::TrimLeadingZeros(between(answer, u"Variant>")), false) >= 0;
    if (!found)
        return false;
    m_fields.setEditID1(between(answer, u"Part1>"));
    m_fields.setEditID2(between(answer, u"Part2>"));
    m_fields.setEditX(Stroke::GetXLengthFromType(part1));
    showProduct(false);
    return true;
}
