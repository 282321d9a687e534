#pragma once

#include "catalogue/InputState.h"

#include <QString>
#include <QStringView>
#include <Qt>

#include <functional>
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

// What the search asks of the rest of the program. Every hook may stay empty; an empty search
// hook finds nothing.
struct SearchHooks {
    // The local search passes: selects, scrolls to and focuses the first hit; the row or -1.
    std::function<int(const QString &text, bool fromClipboard)> findAndFocus;
    // The customer search-key rows (text "ID1 | ID2"); the row or -1.
    std::function<int(const QString &text)> findCustomerKey;
    // Shows the focused product in the detail panel.
    std::function<void(bool fromCustPartNoSearch)> showProductInformation;
    // Empties the detail panel for a product key that could not be resolved.
    std::function<void()> showEmptyDetailPanel;
    // The order-id button: the order id as caption, or hidden when empty.
    std::function<void(const QString &orderId)> showOrderIdButton;
    // Whether a two-character prefix starts a two-part ID code.
    std::function<bool(QStringView prefix)> isIdCodePrefix;
    // The stroke written in a type code.
    std::function<QString(const QString &typeCode)> xLengthFromType;
    // A changed stroke for the focused row: the type code with the stroke inserted, or nothing
    // when no row is focused.
    std::function<std::optional<QString>(const QString &stroke)> applyStroke;
    // Search links of a product key (see ProductKeyLinks) and whether the key found a product.
    std::function<void(const struct ProductKeyLinks &links, bool hit)> setProductKeyLinks;
    // The wait cursor around the blocking product-key request.
    std::function<void(bool busy)> setBusy;
};

struct SearchOptions {
    bool matchCode = false;       // retry without "-", "/", blank, "." and ","
    bool liveIdCodeSearch = true; // look up two-part ID codes online
    bool customerKeysVisible = false;
};

// The links offered for a product key: the online search and the spare-parts catalogue.
struct ProductKeyLinks {
    QString searchCaption; // caption of the online-search label
    QString searchLink;
    QString sparePartsLink;
};

// Captions of the online-search menu entries offered when a product key found nothing.
struct SearchMenuCaptions {
    QString copy, outlook, firefox, chrome, internetExplorer;
    QString searchButtonHint;
};

// What a key press in an input field asks the window to do.
enum class SearchKeyDownAction { None, FocusProductList, FocusNextInput, SelectAll };

// The search input: the keys of the input fields and the handler that decides what the first
// field holds (product key, order id, part number or type code, two-part ID code) and resolves it,
// online where it must. Widget-free; the window forwards keys and applies the hooks.
class SearchInput {
public:
    SearchInput(InputState &state, SearchFields &fields, CatalogueService &service,
                SearchHooks hooks = {});

    void setHooks(SearchHooks hooks) { m_hooks = std::move(hooks); }
    SearchHooks &hooks() { return m_hooks; }
    void setOptions(const SearchOptions &o) { m_options = o; }
    const SearchOptions &options() const { return m_options; }
    // Pieces of the search links; set with the interface language.
    void setLinkPieces(QString langPortal, QString langZep, bool isZep, QString labelSearchFor);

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
    static bool OrderID_PreCheck(QStringView text);
    struct IdCodeParts {
        QString part1;
        QString part2;
        bool operator==(const IdCodeParts &) const = default;
    };
    static IdCodeParts SplitIdCode(const QString &text);
    ProductKeyLinks productKeyLinks(const QString &key) const;
    static SearchMenuCaptions searchMenuCaptions(const QString &searchCaption,
                                                 const QString &copyAllCaption,
                                                 const QString &inputHint, const QString &key);

private:
    bool runInputChange(bool reset);
    bool resolveProductKey(const QString &text, const QString &key);
    bool resolveMaterialAnswer(const QString &answer, const QString &part1);
    int find(const QString &text, bool fromClipboard) const;
    void showProduct(bool fromCustPartNoSearch);

    InputState &m_state;
    SearchFields &m_fields;
    CatalogueService &m_service;
    SearchHooks m_hooks;
    SearchOptions m_options;
    QString m_langPortal;
    QString m_langZep;
    bool m_isZep = false;
    QString m_labelSearchFor;
    // Texts of both fields after the last search a key release ran: a key that changes nothing
    // (arrows, Shift, End) sends no request again.
    std::optional<std::pair<QString, QString>> m_lastKeySearch;
    bool m_orderIdResolved = false;
    bool m_running = false;
};
