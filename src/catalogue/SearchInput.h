#pragma once

#include "catalogue/InputForms.h"
#include "catalogue/InputState.h"
#include "catalogue/ProductDisplay.h"

#include <QString>
#include <QStringView>
#include <Qt>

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
    // The wait cursor around the blocking product-key request.
    virtual void setBusy(bool busy) = 0;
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
class SearchInput {
public:
    SearchInput(InputState &state, SearchFields &fields, CatalogueService &service,
                ProductListSearch &list, ProductDisplay &display, SearchResultView &view);

    void setOptions(const SearchOptions &o) { m_options = o; }
    const SearchOptions &options() const { return m_options; }

    // Key release / press in EditID1 or EditID2 (Qt key codes).
    void EditID1KeyUp(int key, bool autoRepeat = false);
    SearchKeyDownAction EditIDKeyDown(int key);
    // Return and key release in the stroke field.
    void Edit_XReturn();
    void Edit_XKeyUp();
    void ResetEdit();

    // Resolves the text of EditID1; true only when this call found a product.
    bool InputChange(bool reset);
    bool FindAndFocusIDCodeInProductList(const QString &text);
    QString GetPartNoFromOrderID(const QString &orderId);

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
    bool runInputChange(bool reset);
    bool resolveProductKey(const QString &text, const QString &key);
    bool resolveMaterialAnswer(const QString &answer, const QString &part1);
    int find(const QString &text, bool fromClipboard) const;
    void showProduct(bool fromCustPartNoSearch);

    InputState &m_state;
    SearchFields &m_fields;
    CatalogueService &m_service;
    ProductListSearch &m_list;
    ProductDisplay &m_display;
    SearchResultView &m_view;
    SearchOptions m_options;
    // Texts of both fields after the last search a key release ran: a key that changes nothing
    // (arrows, Shift, End) sends no request again.
    std::optional<std::pair<QString, QString>> m_lastKeySearch;
    bool m_orderIdResolved = false;
    bool m_running = false;
};
