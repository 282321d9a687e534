#pragma once

#include "catalogue/InputState.h"
#include "foundation/ClipboardAccess.h"
#include "shell/ClipboardActions.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// A customer's own part number and what it stands for.
struct CustomerKey {
    QString PartNo;
    QString CustPartNo;
    QString ID1;
    QString ID2;
};

// The searches the monitor tries, in its order. Each may stay empty (then it finds nothing).
struct ClipboardTries {
    // a. Customer part numbers, only while their panel is shown.
    std::function<bool()> customerKeysVisible = {};
    std::function<QList<CustomerKey>()> customerKeys = {};
    // Shows key `index` in the customer-number box and puts its codes into the input fields.
    std::function<void(int index)> selectCustomerKey = {};
    // The local search (FindAndFocusItemInProductList): selects, focuses and shows the hit.
    std::function<bool(const QString &text, bool fromClipboard, bool fromCustPartNo)> findAndFocus =
        {};
    // c. The two-part ID-code look-up (FindAndFocusIDCodeInProductList).
    std::function<bool(const QString &text)> findIdCode = {};
    // d. After a hit of a, b or c: the order-id button hidden.
    std::function<void()> hideOrderIdButton = {};
    // e. Product key: 0 when the text is one (CheckProductKey); then the input search runs on it.
    std::function<int(QStringView text)> checkProductKey = {};
    std::function<void(const QString &key)> searchProductKey = {};
    // f. Order id: the form check, the part number the catalogue service gives, and the search.
    std::function<bool(QStringView text)> orderIdPreCheck = {};
    std::function<QString(const QString &orderId)> partNoFromOrderId = {};
    std::function<void(const QString &orderId, const QString &partNo)> searchOrderId = {};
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

    ClipboardMonitor(InputState &state, ClipboardTries tries, Clock clock = {});

    void setMonitoring(bool on) { m_monitoring = on; }
    bool monitoring() const { return m_monitoring; }
    ClipboardTries &tries() { return m_tries; }

    Result onClipboardChanged(const ClipboardSnapshot &clip, bool windowEnabled);

    // The text the tries search: ASCII only, no white space, no parentheses, no leading zeros.
    static QString clean(const QString &text);
    // Whether the text is short and long enough to be searched at all (1 to 398 characters).
    static bool withinBounds(const QString &text);

    // The gate of the actions opens at the tick of a one-second timer that starts with the first
    // hit that ran actions and then keeps running.
    bool gateOpen();

private:
    bool tryCustomerKeys(const QString &c);
    std::int64_t now() const;

    InputState &m_state;
    ClipboardTries m_tries;
    Clock m_clock;
    bool m_monitoring = true;
    bool m_timerRunning = false;
    std::int64_t m_timerStart = 0;
    std::int64_t m_gateClosedAt = 0;
};
