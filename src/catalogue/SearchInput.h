#pragma once

#include "catalogue/InputForms.h"
#include "catalogue/InputState.h"
#include "catalogue/ProductDisplay.h"

#include <QString>
#include <QStringView>
#include <QUrl>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class CatalogueService;

// The two input fields and the stroke field as the search sees them. The main window implements
// it over its line edits; tests over plain strings.
class SearchFields {
public:
    virtual ~SearchFields() = default;
    virtual QString editID1() const = 0;
    virtual void setEditID1(const QString &text) = 0;
    virtual QString editID2() const = 0;
    virtual void setEditID2(const QString &text) = 0;
    virtual bool editID2Visible() const = 0;
    virtual QString editX() const = 0;
    virtual void setEditX(const QString &text) = 0;
};

// The product list as the search reaches it; the catalogue view implements it.
class ProductListSearch {
public:
    virtual ~ProductListSearch() = default;
    // The local search passes: selects, scrolls to and focuses the first hit; the row or -1.
    // keepInput leaves the input fields as the caller filled them (a customer key's codes).
    virtual int findAndFocus(const QString &text, bool fromClipboard, bool keepInput) = 0;
    // The customer search-key rows (text "ID1 | ID2"); the row or -1.
    virtual int findCustomerKey(const QString &text) = 0;
    // Whether a two-character prefix starts a two-part ID code.
    virtual bool isIdCodePrefix(QStringView prefix) const = 0;
};

// A product key as the search read it, with the base address of the service that was asked
// about it: the links offered beside it lead to the same site.
struct ProductKeyInput {
    QString key; // as typed
    QString protocol;
};

// The product the list and the panel showed before a look-up put it away; held by that look-up.
class EarlierProduct {
public:
    virtual ~EarlierProduct() = default;
    // Selects and shows it again, when the list still has it.
    virtual void showAgain() = 0;
};

// What the search shows beside the product it found (or in its place); the detail panel's
// controller implements it.
class SearchResultView {
public:
    virtual ~SearchResultView() = default;
    // Empties the detail panel for a product key that could not be resolved, offering the key's
    // online search and spare-parts links.
    virtual void showEmptyDetailPanel(const ProductKeyInput &key) = 0;
    // The key's links beside the product a product key found.
    virtual void showProductKeyLinks(const ProductKeyInput &key) = 0;
    // The order-id button: the order id as caption, or hidden when empty.
    virtual void showOrderIdButton(const QString &orderId) = 0;
    // A changed stroke for the focused row: the type code with the stroke inserted, or nothing
    // when no row is focused.
    virtual std::optional<QString> applyStroke(const QString &stroke) = 0;
    // The busy cursor while the product-key request is under way.
    virtual void setBusy(bool busy) = 0;
    // No product selected or shown, while the service is asked about an order id: nothing the
    // user presses meanwhile acts on the product of an earlier input. That product stands beside
    // the order id once the service names its part number: the look-up shows it again then.
    virtual std::unique_ptr<EarlierProduct> showNoProduct() = 0;
};

struct SearchOptions {
    bool matchCode = false;       // retry without "-", "/", blank, "." and ","
    bool liveIdCodeSearch = true; // look up two-part ID codes online
    bool customerKeysVisible = false;
};

// What a key press in an input field asks the window to do.
enum class SearchKeyDownAction { None, FocusProductList, FocusNextInput, SelectAll };

// The search input: the keys of the input fields and the handler that decides what the first
// field holds (product key, order id, part number or type code, two-part ID code) and resolves it,
// online where it must. Widget-free; the window forwards keys, the list and the view act.
//
// Nothing here waits on the network: a look-up that asks a service returns at once and goes on
// when the answer comes. One look-up is current at a time. A newer input (a key, a copy, any
// search started here) supersedes it, and so does any change of the input fields by another
// route: its request is abandoned and a late answer is dropped, never shown over the newer input.
class SearchInput {
public:
    struct InputOutcome {
        bool found = false;           // this look-up found a product
        bool orderIdResolved = false; // the field now holds the part number of an order id
        bool askedService = false;    // what it shows came from a service
    };
    // Called once when a look-up ends; never for one that was superseded.
    using InputDone = std::function<void(const InputOutcome &)>;
    using FoundDone = std::function<void(bool found)>;
    using PartNoDone = std::function<void(const QString &partNo)>;

    SearchInput(InputState &state, SearchFields &fields, CatalogueService &service,
                ProductListSearch &list, ProductDisplay &display, SearchResultView &view);
    ~SearchInput();

    void setOptions(const SearchOptions &o) { m_options = o; }
    const SearchOptions &options() const { return m_options; }

    // Key release / press in EditID1 or EditID2 (Qt key codes).
    void EditID1KeyUp(int key, bool autoRepeat = false);
    SearchKeyDownAction EditIDKeyDown(int key);
    // Return and key release in the stroke field.
    void Edit_XReturn();
    void Edit_XKeyUp();
    void ResetEdit();

    // Resolves the text of EditID1.
    void InputChange(bool reset, InputDone done = {});
    void FindAndFocusIDCodeInProductList(const QString &text, FoundDone done = {});
    // The part number the catalogue service gives for an order id; empty when none.
    void GetPartNoFromOrderID(const QString &orderId, PartNoDone done);

    // Whether a look-up waits for a service.
    bool lookupPending() const { return m_run != nullptr; }
    // Drops the pending look-up: another route has shown what the user asked for since.
    void abandonLookup();

    // Pure checks.
    static int CheckProductKey(QStringView text);
    static bool OrderID_PreCheck(QStringView text); // the one check of InputForms.h
    struct IdCodeParts {
        QString part1;
        QString part2;
        bool operator==(const IdCodeParts &) const = default;
    };
    static IdCodeParts SplitIdCode(const QString &text);

private:
    struct Run;
    using RunPtr = std::shared_ptr<Run>;
    using FoundNext = std::function<void(const RunPtr &, bool found)>;
    using AnswerNext = std::function<void(const RunPtr &, const std::optional<QString> &)>;

    RunPtr begin();
    void end(const RunPtr &run);
    // The run when it is still the current one and the fields still show its input.
    RunPtr live(const std::weak_ptr<Run> &weak);
    // The run's own writes to the fields are its input from then on.
    void retake(Run &run) const;
    void setBusy(bool busy);
    void fetch(const RunPtr &run, const QUrl &url, AnswerNext next);
    void postMaterial(const RunPtr &run, const QString &part1, const QString &part2,
                      AnswerNext next);

    void searchLocally(const RunPtr &run, const QString &text, bool reset, InputDone done);
    void resolveProductKey(const RunPtr &run, const QString &text, const QString &key,
                           InputDone done);
    void askPartNoFromOrderID(const RunPtr &run, const QString &orderId,
                              std::function<void(const RunPtr &, const QString &)> next);
    void lookUpIdCode(const RunPtr &run, const QString &text, FoundNext next);
    bool resolveMaterialAnswer(Run &run, const QString &answer, const QString &part1);
    int find(const QString &text, bool fromClipboard) const;
    void showProduct(bool fromCustPartNoSearch);

    InputState &m_state;
    SearchFields &m_fields;
    CatalogueService &m_service;
    ProductListSearch &m_list;
    ProductDisplay &m_display;
    SearchResultView &m_view;
    SearchOptions m_options;
    // Texts of both fields after the last search a key release ran, and whether a service was
    // asked for it: a key that changes nothing (arrows, Shift, End) searches the list again but
    // sends no request again.
    std::optional<std::pair<QString, QString>> m_lastKeySearch;
    bool m_lastKeyAskedService = false;
    // The part number an ID code's answer found, shown again for a key that changes nothing.
    QString m_serviceFound;
    RunPtr m_run; // the current look-up; its requests end with it
    bool m_busy = false;
};
