#pragma once

#include "catalogue/InputState.h"
#include "catalogue/RowFilter.h"
#include "foundation/ClipboardAccess.h"
#include "shell/ClipboardActions.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The customer's own part numbers, as the search-key panel beside the input holds them.
class CustomerKeySource {
public:
    virtual ~CustomerKeySource() = default;
    // Whether the panel is shown: the keys are searched only then.
    virtual bool shown() const = 0;
    virtual std::vector<CustomerSearchKey> keys() const = 0;
    // The keys for which `match` holds, given a key's customer part number and ID code, in the
    // file's order with their indexes. A source of many keys answers without copying them all.
    using KeyMatch = std::function<bool(const QString &custPartNo, const QString &id1)>;
    virtual std::vector<std::pair<int, CustomerSearchKey>> keysWhere(const KeyMatch &match) const;
    // The keys whose customer part number, without white space, is `text`.
    std::vector<std::pair<int, CustomerSearchKey>> keysWithCustPartNo(const QString &text) const;
    // Shows key `index` in the customer-number box and puts its codes into the input fields.
    virtual void select(int index) = 0;
};

// The searches inside the program that the monitor tries.
class LocalSearch {
public:
    virtual ~LocalSearch() = default;
    // FindAndFocusItemInProductList: selects, focuses and shows the hit; keepInput leaves the
    // input fields and the customer-number box as the caller set them.
    virtual bool findAndFocus(const QString &text, bool fromClipboard, bool keepInput) = 0;
    // The two-part ID-code look-up (FindAndFocusIDCodeInProductList); done gets whether it
    // found a product, once the service answered, and never when a newer input superseded it.
    virtual void findIdCode(const QString &text, std::function<void(bool found)> done) = 0;
    // After a hit of the customer keys, the local search or the ID codes.
    virtual void hideOrderIdButton() = 0;
};

// The tries that resolve a text through the maker's services. Their answers come later; a try
// that a newer input superseded never reports.
class OnlineLookups {
public:
    virtual ~OnlineLookups() = default;
    // Runs the input search on a product key; done once it has shown what it found.
    virtual void searchProductKey(const QString &key, std::function<void()> done) = 0;
    // The part number the catalogue service gives for an order id; empty when none.
    virtual void partNoFromOrderId(const QString &orderId,
                                   std::function<void(const QString &partNo)> done) = 0;
    virtual void searchOrderId(const QString &orderId, const QString &partNo) = 0;
};

// The check marks of the clipboard-action menu.
struct ClipboardActionChecks {
    std::array<bool, ClipboardActionCount> checked{};
    bool &operator[](ClipboardAction a) { return checked[size_t(a)]; }
    bool operator[](ClipboardAction a) const { return checked[size_t(a)]; }
    // The copy-back entries form one radio group with "do nothing".
    bool doNothing() const;
    // The checked actions in the order they run.
    std::vector<ClipboardAction> ordered() const;
    // The group entries' check marks: copy back, show, add to.
    bool copyBackGroup() const { return !doNothing(); }
    bool directlyOpenGroup() const;
    bool addToGroup() const;
};

// Decides what a clipboard change does: the guards, the bounds, the cleaning, the tries in their
// order and the once-a-second gate of the actions. Widget-free; the window feeds it each change.
class ClipboardMonitor {
public:
    enum class Tried { None, CustomerKey, LocalSearch, IdCode, ProductKey, OrderId };
    struct Result {
        bool ignored = true; // a guard stopped it
        bool hit = false;
        Tried by = Tried::None;
        QString cleaned;         // the text the tries searched
        bool runActions = false; // the gate was open: the checked actions run now
    };
    // Milliseconds of a steady clock.
    using Clock = std::function<std::int64_t()>;

    ClipboardMonitor(InputState &state, CustomerKeySource &keys, LocalSearch &search,
                     OnlineLookups &online, Clock clock = {});

    void setMonitoring(bool on) { m_monitoring = on; }
    bool monitoring() const { return m_monitoring; }

    // done gets the result once the tries have ended: at once when the tries inside the program
    // decide, later when a service is asked, never when a newer input superseded that look-up.
    using Done = std::function<void(const Result &)>;
    // Whether the change passes the guards (not our own copy, the window enabled, monitoring on,
    // no change to ignore): only such a change is searched, and it ends the flash of a hit.
    bool reacts(const ClipboardSnapshot &clip, bool windowEnabled) const;
    void onClipboardChanged(const ClipboardSnapshot &clip, bool windowEnabled, Done done);

    // The text the tries search: ASCII only, no white space, no parentheses, no leading zeros.
    static QString clean(const QString &text);
    // Whether the text is short and long enough to be searched at all (1 to 398 characters).
    static bool withinBounds(const QString &text);

    // The gate of the actions opens at the tick of a one-second timer that starts with the first
    // hit that ran actions and then keeps running.
    bool gateOpen();

private:
    bool tryCustomerKeys(const QString &c);
    void tryProductKeyOrOrderId(Result r, Done done);
    void finish(Result r, const Done &done);
    // The callbacks of the online tries hold this: they do nothing once the monitor is gone.
    std::weak_ptr<const bool> alive() const { return m_alive; }
    std::int64_t now() const;

    InputState &m_state;
    CustomerKeySource &m_keys;
    LocalSearch &m_search;
    OnlineLookups &m_online;
    Clock m_clock;
    bool m_monitoring = true;
    bool m_timerRunning = false;
    std::int64_t m_timerStart = 0;
    std::int64_t m_gateClosedAt = 0;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
