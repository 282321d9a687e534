#include "SearchInput.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"
#include "foundation/XmlAnswer.h"

#include <QObject>
#include <QRegularExpression>

#include <utility>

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

} // namespace

// One look-up: the input it answers and the requests it made, which end with it.
struct SearchInput::Run {
    QObject requests;
    QString id1, id2;
    bool askedService = false;
    std::unique_ptr<EarlierProduct> earlier; // put away while an order id is asked
};

SearchInput::SearchInput(InputState &state, SearchFields &fields, CatalogueService &service,
                         ProductListSearch &list, ProductDisplay &display, SearchResultView &view)
    : m_state(state), m_fields(fields), m_service(service), m_list(list), m_display(display),
      m_view(view)
{
}

// The view may be gone before us at shut-down: a pending run ends without telling it.
SearchInput::~SearchInput() = default;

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
    // Ctrl only guards the clipboard against the copy it starts (the window marks its own copies).
    if (autoRepeat || key == Qt::Key_Control)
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
    if (m_lastKeySearch == now && !returnKey && (lookupPending() || m_lastKeyAskedService)) {
        // The service is not asked again for the same input, but the list shows the product its
        // answer found once more, as a search of the same text would.
        if (!lookupPending() && !m_serviceFound.isEmpty() &&
            m_list.findAndFocus(m_serviceFound, false, true) >= 0)
            showProduct(false);
        return;
    }
    m_serviceFound.clear();
    m_lastKeySearch = now;
    m_lastKeyAskedService = false;
    InputChange(true, [this, returnKey](const InputOutcome &o) {
        // An order id that neither the service nor the list knows still waits: the next Return
        // asks again, without a key between.
        if (returnKey && !o.found && !o.orderIdResolved && waitsAsOrderId(m_fields.editID1()))
            m_state.IsOrderIDInput = true;
        if (o.orderIdResolved)
            m_lastKeySearch.reset(); // the part number in the field is searched at the next key
        else
            m_lastKeySearch = std::pair{m_fields.editID1(), m_fields.editID2()};
        m_lastKeyAskedService = o.askedService;
    });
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

SearchInput::RunPtr SearchInput::begin()
{
    abandonLookup();
    m_run = std::make_shared<Run>();
    retake(*m_run);
    return m_run;
}

void SearchInput::end(const RunPtr &run)
{
    if (run == m_run)
        abandonLookup();
}

void SearchInput::abandonLookup()
{
    // Destroying the run abandons its requests; their callbacks find it gone.
    m_run.reset();
    setBusy(false);
}

void SearchInput::retake(Run &run) const
{
    run.id1 = m_fields.editID1();
    run.id2 = m_fields.editID2();
}

void SearchInput::setBusy(bool busy)
{
    if (std::exchange(m_busy, busy) != busy)
        m_view.setBusy(busy);
}

SearchInput::RunPtr SearchInput::live(const std::weak_ptr<Run> &weak)
{
    RunPtr run = weak.lock();
    if (!run || run != m_run)
        return nullptr;
    // The fields were changed by another route (a list row, the history, a copy): what they show
    // now is not what this answer is for.
    if (m_fields.editID1() != run->id1 || m_fields.editID2() != run->id2) {
        abandonLookup();
        return nullptr;
    }
    return run;
}

void SearchInput::fetch(const RunPtr &run, const QUrl &url, AnswerNext next)
{
    run->askedService = true;
    m_service.fetchTextAsync(url, &run->requests,
                             [this, weak = std::weak_ptr<Run>(run),
                              next = std::move(next)](const std::optional<QString> &answer) {
                                 if (const RunPtr r = live(weak))
                                     next(r, answer);
                             });
}

void SearchInput::postMaterial(const RunPtr &run, const QString &part1, const QString &part2,
                               AnswerNext next)
{
    run->askedService = true;
    m_service.postMaterialInformationAsync(
        part1, part2, &run->requests,
        [this, weak = std::weak_ptr<Run>(run),
         next = std::move(next)](const std::optional<QString> &answer) {
            if (const RunPtr r = live(weak))
                next(r, answer);
        });
}

void SearchInput::InputChange(bool reset, InputDone done)
{
    const RunPtr run = begin();
    const QString t = m_fields.editID1();

    if (CheckProductKey(t) == 0) {
        resolveProductKey(run, t, asciiUpper(trimControl(t)), std::move(done));
        return;
    }

    if (OrderID_PreCheck(t)) {
        run->earlier = m_view.showNoProduct();
        askPartNoFromOrderID(run, t,
                             [this, t, reset, done](const RunPtr &r, const QString &partNo) {
                                 if (partNo.isEmpty()) {
                                     searchLocally(r, t, reset, done);
                                     return;
                                 }
                                 // The button stands beside the product shown before Return;
                                 // its part number is the field's next search.
                                 if (r->earlier)
                                     r->earlier->showAgain();
                                 m_view.showOrderIdButton(t);
                                 m_fields.setEditID1(partNo);
                                 end(r);
                                 // The part number is searched at the next Return or key.
                                 if (done)
                                     done({false, true, true});
                             });
        return;
    }

    searchLocally(run, t, reset, std::move(done));
}

void SearchInput::searchLocally(const RunPtr &run, const QString &t, bool reset, InputDone done)
{
    if (reset)
        m_view.showOrderIdButton(QString());
    bool found = find(t, false) >= 0;
    if (!found && m_options.matchCode)
        found = find(withoutMatchCodeSeparators(t), false) >= 0;
    // Shown at once: a typed search that found nothing leaves nothing selected, so while the
    // ID-code service is asked the panel shows no product.
    showProduct(false);
    if (found || !m_options.liveIdCodeSearch) {
        end(run);
        if (done)
            done({found, false, run->askedService});
        return;
    }
    const QString second =
        m_fields.editID2Visible() ? QString(u'\t' + m_fields.editID2()) : QString();
    lookUpIdCode(run, t + second, [this, done](const RunPtr &r, bool idFound) {
        end(r);
        if (done)
            done({idFound, false, r->askedService});
    });
}

void SearchInput::resolveProductKey(const RunPtr &run, const QString &text, const QString &key,
                                    InputDone done)
{
    const ProductKeyInput typed{text, m_service.config().Protocol};
    // A valid product key never falls back to the local search; until the back end answers, the
    // panel offers the key's own links and no product.
    setBusy(true);
    m_view.showEmptyDetailPanel(typed);
    fetch(run, m_service.productKeyUrl(key),
          [this, typed, done](const RunPtr &r, const std::optional<QString> &answer) {
              QString partNo;
              std::optional<XmlAnswer> xml;
              if (answer) {
                  QString cleaned = *answer;
                  cleaned.remove(QStringLiteral("\r\n"));
                  cleaned.remove(u'\'');
                  xml.emplace(cleaned);
                  partNo =
                      xml->value(kSparePartsBase +
                                 u"xQartoDataset[@Name=\"Parts\"]/DATAPACKET/ROWDATA/ROW/@PARTNO_");
              }
              setBusy(false);
              if (partNo.isEmpty()) {
                  m_view.showEmptyDetailPanel(typed);
                  end(r);
                  if (done)
                      done({false, false, true});
                  return;
              }

              const QString id1 = xml->value(kSparePartsBase + u"Main_InputProductKey/@Value");
              const QString id2 = xml->value(kSparePartsBase + u"Main_Input2ProductKey/@Value");
              m_fields.setEditID1(id1);
              m_fields.setEditID2(id2);
              retake(*r);
              const auto shown = [this, typed, done](const RunPtr &r2, bool found) {
                  showProduct(false);
                  m_view.showProductKeyLinks(typed);
                  end(r2);
                  if (done)
                      done({found, false, true});
              };
              if (isInt32(id1))
                  shown(r, find(id1, false) >= 0);
              else
                  lookUpIdCode(r, id2.isEmpty() ? id1 : QString(id1 + u'\t' + id2), shown);
          });
}

void SearchInput::askPartNoFromOrderID(const RunPtr &run, const QString &orderId,
                                       std::function<void(const RunPtr &, const QString &)> next)
{
    fetch(run, m_service.orderIdUrl(orderId),
          [next = std::move(next)](const RunPtr &r, const std::optional<QString> &answer) {
              QString partNo;
              if (answer) {
                  const XmlAnswer xml(*answer);
                  if (xml.value(kOrderIdBase + u"OrderIdValid/@Value") != u"0")
                      partNo = xml.value(kOrderIdBase + u"PartNo/@Value");
              }
              next(r, partNo);
          });
}

void SearchInput::GetPartNoFromOrderID(const QString &orderId, PartNoDone done)
{
    askPartNoFromOrderID(begin(), orderId,
                         [this, done = std::move(done)](const RunPtr &r, const QString &partNo) {
                             end(r);
                             done(partNo);
                         });
}

void SearchInput::FindAndFocusIDCodeInProductList(const QString &text, FoundDone done)
{
    lookUpIdCode(begin(), text, [this, done = std::move(done)](const RunPtr &r, bool found) {
        end(r);
        if (done)
            done(found);
    });
}

void SearchInput::lookUpIdCode(const RunPtr &run, const QString &text, FoundNext next)
{
    if (!m_state.IsInternetAvailable || !m_list.isIdCodePrefix(QStringView(text).left(2))) {
        next(run, false);
        return;
    }

    const IdCodeParts parts = SplitIdCode(text);
    const QString p1 = parts.part1;
    const QString p2 = parts.part2;

    if (m_options.customerKeysVisible && m_list.findCustomerKey(p1 + u" | " + p2) >= 0) {
        m_fields.setEditID1(p1);
        m_fields.setEditID2(p2);
        showProduct(true);
        next(run, true);
        return;
    }

    // A failed request or an unusable answer ends the look-up: nothing was found. Otherwise an
    // "ERROR" answer is asked again with the other decimal separator, then with the second field.
    const auto third = [this, next](const RunPtr &r, const QString &part1) {
        const QString fieldPart2 = m_fields.editID2();
        if (fieldPart2.isEmpty()) {
            next(r, false);
            return;
        }
        postMaterial(r, part1, fieldPart2,
                     [this, next, part1](const RunPtr &r3, const std::optional<QString> &answer) {
                         next(r3, answer && !answer->contains(u"ERROR") &&
                                      resolveMaterialAnswer(*r3, *answer, part1));
                     });
    };
    postMaterial(run, p1, p2,
                 [this, p1, p2, next, third](const RunPtr &r, const std::optional<QString> &first) {
                     if (!first) {
                         next(r, false);
                         return;
                     }
                     if (!first->contains(u"ERROR")) {
                         next(r, resolveMaterialAnswer(*r, *first, p1));
                         return;
                     }
                     QString other = p1;
                     if (other.contains(u'.'))
                         other.replace(u'.', u',');
                     else if (other.contains(u','))
                         other.replace(u',', u'.');
                     if (other == p1) {
                         third(r, other);
                         return;
                     }
                     postMaterial(r, other, p2,
                                  [this, next, third, other](const RunPtr &r2,
                                                             const std::optional<QString> &second) {
                                      if (!second) {
                                          next(r2, false);
                                          return;
                                      }
                                      if (!second->contains(u"ERROR") &&
                                          resolveMaterialAnswer(*r2, *second, other)) {
                                          next(r2, true);
                                          return;
                                      }
                                      third(r2, other);
                                  });
                 });
}

bool SearchInput::resolveMaterialAnswer(Run &run, const QString &answer, const QString &part1)
{
    QString partNo = TextUtils::TrimLeadingZeros(between(answer, u"Optimal>"));
    bool found = find(partNo, false) >= 0;
    if (!found) {
        partNo = TextUtils::TrimLeadingZeros(between(answer, u"Variant>"));
        found = find(partNo, false) >= 0;
    }
    if (!found)
        return false;
    m_serviceFound = partNo;
    m_fields.setEditID1(between(answer, u"Part1>"));
    m_fields.setEditID2(between(answer, u"Part2>"));
    m_fields.setEditX(Stroke::GetXLengthFromType(part1));
    retake(run);
    showProduct(false);
    return true;
}
