/*
 * Decides the response to a clipboard change. onClipboardChanged applies the guards and bounds,
 * cleans the text, then tries the customer keys, the local search, an asynchronous ID-code
 * look-up, and then a product key or an order id through the online services. A completed path
 * goes through finish, which sets hit and decides whether the once-a-second gate lets the checked
 * actions run. Shared state is the InputState flags together with the timer fields. Asynchronous
 * callbacks hold a weak pointer, so they do nothing once the monitor is destroyed.
 */
#include "ClipboardMonitor.h"

#include "catalogue/SearchInput.h"
#include "foundation/TextUtils.h"

#include <QElapsedTimer>

namespace {
// The gate period, in milliseconds of the clock.
constexpr std::int64_t gateInterval = 1000;

bool isCopyBack(ClipboardAction a)
{
    // This relies on the copy-back entries lying contiguously in the enum from CB_PartNo to
    // PR_Outlookfullinfo; an entry inserted between them joins the group.
    return a >= ClipboardAction::CB_PartNo && a <= ClipboardAction::PR_Outlookfullinfo;
}
} // namespace

bool ClipboardActionChecks::doNothing() const
{
    // Returns true when no copy-back entry is checked, including when nothing is checked at all.
    for (int i = 0; i < ClipboardActionCount; ++i)
        if (checked[size_t(i)] && isCopyBack(ClipboardAction(i)))
            return false;
    return true;
}

std::vector<ClipboardAction> ClipboardActionChecks::ordered() const
{
    std::vector<ClipboardAction> out;
    // The run order is the enum order.
    for (int i = 0; i < ClipboardActionCount; ++i)
        if (checked[size_t(i)])
            out.push_back(ClipboardAction(i));
    return out;
}

bool ClipboardActionChecks::directlyOpenGroup() const
{
    using A = ClipboardAction;
    const auto &c = *this;
    return c[A::DO_Documentation] || c[A::DO_LocalCAD] || c[A::DO_Accessories] ||
           c[A::DO_Spareparts] || c[A::DO_Datasheet];
}

bool ClipboardActionChecks::addToGroup() const
{
    using A = ClipboardAction;
    const auto &c = *this;
    return c[A::AT_Partslist] || c[A::AT_OnlineBasket] || c[A::AT_Schemlin] ||
           c[A::AT_ShippingDate];
}

ClipboardMonitor::ClipboardMonitor(InputState &state, CustomerKeySource &keys, LocalSearch &search,
                                   OnlineLookups &online, Clock clock)
    : m_state(state), m_keys(keys), m_search(search), m_online(online), m_clock(std::move(clock))
{
    // The default clock captures a shared QElapsedTimer, so the timer lives as long as any copy of
    // the clock; readings start near zero at construction.
    if (!m_clock) {
        auto steady = std::make_shared<QElapsedTimer>();
        steady->start();
        m_clock = [steady] { return steady->elapsed(); };
    }
}

std::int64_t ClipboardMonitor::now() const
{
    return m_clock();
}

QString ClipboardMonitor::clean(const QString &text)
{
    // The parentheses are removed after the whitespace and non-ASCII passes, so only the brackets
    // disappear and their contents are kept; leading zeros are trimmed last.
    QString c = TextUtils::RemoveWhiteSpace(TextUtils::StripNonAscii(text)).trimmed();
    c.remove(u'(');
    c.remove(u')');
    return TextUtils::TrimLeadingZeros(c);
}

bool ClipboardMonitor::withinBounds(const QString &text)
{
    // The system hands the text over with a terminator; more than 3 and fewer than 800 bytes
    // of UTF-16 are searched.
    const qsizetype bytes = (text.size() + 1) * 2;
    // Bytes include the terminator: empty text gives 2 and fails, 1 character gives 4 and passes,
    // 398 gives 798 and passes, and 399 gives 800 and fails.
    return bytes > 3 && bytes < 800;
}

bool ClipboardMonitor::gateOpen()
{
    // Example: with timerStart 1000 and closedAt 3500, sinceStart is 2500, so nextTick is 1000 + 3
    // × 1000 = 4000; a hit at 3900 finds the gate shut and one at 4000 opens it. Before the first
    // run, the flag alone decides.
    if (!m_state.ClipboardTriggered && m_timerRunning) {
        const std::int64_t sinceStart = m_gateClosedAt - m_timerStart;
        const std::int64_t nextTick = m_timerStart + (sinceStart / gateInterval + 1) * gateInterval;
        if (now() >= nextTick)
            m_state.ClipboardTriggered = true;
    }
    return m_state.ClipboardTriggered;
}

std::vector<std::pair<int, CustomerSearchKey>>
CustomerKeySource::keysWhere(const KeyMatch &match) const
{
    std::vector<std::pair<int, CustomerSearchKey>> out;
    // The base version copies every key and reports each match with its position in keys().
    const std::vector<CustomerSearchKey> all = keys();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (match(all[i].CustPartNo, all[i].ID1))
            out.emplace_back(int(i), all[i]);
    return out;
}

std::vector<std::pair<int, CustomerSearchKey>>
CustomerKeySource::keysWithCustPartNo(const QString &text) const
{
    return keysWhere([&text](const QString &custPartNo, const QString &) {
        // Only the stored number is stripped; callers pass text that is already cleaned.
        return TextUtils::RemoveWhiteSpace(custPartNo) == text;
    });
}

bool ClipboardMonitor::tryCustomerKeys(const QString &c)
{
    if (!m_keys.shown())
        return false;
    // The first key whose search succeeds wins; every key tried is selected first, so a run with
    // no success leaves the last tried key selected.
    for (const auto &[index, key] : m_keys.keysWithCustPartNo(c)) {
        m_keys.select(index);
        // The input field shows the part number when the key has no ID code; search what it shows.
        const QString search = key.ID1.isEmpty() ? key.PartNo : key.ID1;
        if (!search.isEmpty() && m_search.findAndFocus(search, true, true))
            return true;
    }
    return false;
}

bool ClipboardMonitor::reacts(const ClipboardSnapshot &clip, bool windowEnabled) const
{
    return !clip.own && windowEnabled && m_monitoring && !m_state.DontReactOnClipboardOnce &&
           !m_state.DontReactOnClipboard;
}

void ClipboardMonitor::onClipboardChanged(const ClipboardSnapshot &clip, bool windowEnabled,
                                          Done done)
{
    Result r;
    // Our own copies (the writers' and the input fields' copy and cut) are never searched; they
    // leave the once-guard alone.
    if (clip.own) {
        // For our own copies, done gets a default Result with ignored set to true.
        done(r);
        return;
    }
    // The once-guard is cleared whenever a guard stops a foreign change, so it skips only one
    // change; a disabled window or monitoring turned off also use it up.
    if (!reacts(clip, windowEnabled)) {
        m_state.DontReactOnClipboardOnce = false;
        done(r);
        return;
    }
    r.ignored = false;
    // From here on ignored is false; missing text or text out of bounds ends with no hit.
    if (!clip.hasText || !withinBounds(clip.text)) {
        done(r);
        return;
    }

    const QString c = clean(clip.text);
    r.cleaned = c;
    if (c.isEmpty()) {
        done(r);
        return;
    }

    // Customer keys are tried before the local search; the local search passes keepInput false, so
    // it may reset the input fields.
    if (tryCustomerKeys(c))
        r.by = Tried::CustomerKey;
    else if (m_search.findAndFocus(c, true, false))
        r.by = Tried::LocalSearch;
    if (r.by != Tried::None) {
        m_search.hideOrderIdButton();
        finish(r, done);
        return;
    }

    // The ID-code look-up gets the raw text with only non-ASCII removed, not the cleaned text; r
    // and done are captured by value.
    m_search.findIdCode(TextUtils::StripNonAscii(clip.text),
                        [this, alive = alive(), r, done](bool found) mutable {
                            // If the monitor is gone, done is never called.
                            if (alive.expired())
                                return;
                            if (!found) {
                                tryProductKeyOrOrderId(r, done);
                                return;
                            }
                            r.by = Tried::IdCode;
                            m_search.hideOrderIdButton();
                            finish(r, done);
                        });
}

void ClipboardMonitor::tryProductKeyOrOrderId(Result r, Done done)
{
    const QString &c = r.cleaned;
    // A result of 0 counts as a product key: it is a hit whatever the service finds.
    if (SearchInput::CheckProductKey(c) == 0) {
        // A hit whatever the back end finds; the actions wait for what it shows.
        r.by = Tried::ProductKey;
        m_online.searchProductKey(c, [this, alive = alive(), r, done] {
            if (!alive.expired())
                finish(r, done);
        });
        return;
    }
    // Text that fails the order-id pre-check ends with no hit.
    if (!SearchInput::OrderID_PreCheck(c)) {
        finish(r, done);
        return;
    }
    m_online.partNoFromOrderId(c, [this, alive = alive(), r, done](const QString &partNo) mutable {
        if (alive.expired())
            return;
        // An empty part number means no order was found, so finish runs without a hit.
        if (!partNo.isEmpty()) {
            m_online.searchOrderId(r.cleaned, partNo);
            r.by = Tried::OrderId;
        }
        finish(r, done);
    });
}

void ClipboardMonitor::finish(Result r, const Done &done)
{
    // hit is set only here, from whether any try succeeded.
    r.hit = r.by != Tried::None;
    // gateOpen may set the flag, and it is cleared here again; the timer start stays at the first
    // run, while closedAt moves with each run. A hit while the gate is shut still reaches done,
    // with runActions false.
    if (r.hit && gateOpen()) {
        m_state.ClipboardTriggered = false;
        const std::int64_t t = now();
        if (!m_timerRunning) {
            m_timerRunning = true;
            m_timerStart = t;
        }
        m_gateClosedAt = t;
        r.runActions = true;
    }
    done(r);
}
