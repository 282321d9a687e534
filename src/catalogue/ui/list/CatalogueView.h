#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/CustomerDataRelease.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductDisplay.h"
#include "catalogue/ProductList.h"
#include "catalogue/ProductSelection.h"
#include "catalogue/SearchInput.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Catalogue;
class InterfaceLanguage;
struct LanguageState;
class MultiSelectPanel;
class ProductListDelegate;
class ProductListModel;
class ProductListPanel;
class SearchBar;
class QTreeView;
class QKeyEvent;
class QMenu;
class QWidget;
class Options;
class SettingsStore;

// What the catalogue view reads and calls outside the catalogue.
struct CatalogueViewServices {
    const SettingsStore *store = nullptr;  // the stored list and match options
    const Options *options = nullptr;      // range, outdated products, match code
    InterfaceLanguage *language = nullptr; // the product-text language and the local-focus region
};

// Decided at start-up, before the first activation.
struct CatalogueViewStart {
    bool staffMode = false;      // outdated products shown unless the user chose otherwise
    bool usRangeDefault = false; // the locale chose the US product range
    bool ShowFastType = false;
};

// Rows made ahead of the first activation, on any thread, with what they were made from. The
// first activation takes them when its own inputs are still the same.
struct PreparedRows {
    std::shared_ptr<Catalogue> catalogue; // null when the tables could not be read
    QString error;                        // why not
    std::shared_ptr<ProductList> list;    // sorted, its search index built
    ProductListOptions options;
    QByteArray dataSheetNames;
    std::shared_ptr<const AddOn::Data> addOn;
    int sortSection = 0;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

// The main window's catalogue group: loads the catalogue and builds the product list at the first
// activation, shows the rows in ProductList, and serves the search input's local search. The
// groups above the catalogue take its look-ups and selection on catalogueLoaded(). It decides
// which product is shown: every route that shows one goes through ShowProductInformation, which
// the detail panel, the history and the category count follow (productChosen).
class CatalogueView : public QObject,
                      public ProductListSearch,
                      public ProductSelection,
                      public ProductDisplay {
    Q_OBJECT
public:
    // multi: the page over the top area while several rows are selected.
    CatalogueView(QWidget &window, SearchBar &search, ProductListPanel &list,
                  MultiSelectPanel &multi, CatalogueViewServices services);

    // Shows the focused product: emits productChosen.
    void ShowProductInformation(bool keepCustNo) override;
    SearchBar &searchBar() const { return m_search; }
    QTreeView &productListView() const { return m_listView; }
    // Paints the list's rows; the groups that own the thumbnails and mark buttons set them here.
    ProductListDelegate &listPainter() const { return *m_painter; }

    // Loads every table, builds the rows with the stored options and shows them sorted by
    // catalogue order; then focuses the last product. Throws std::runtime_error when the
    // embedded tables cannot be read.
    // Rows made ahead are taken when they were made for the same options, add-on files and
    // data-sheet names; otherwise the rows are made here (from their catalogue, when it was read).
    void FirstActivation(const CatalogueViewStart &start, PreparedRows prepared = {});
    // The options and header order the first activation would build the rows with in that
    // language, before the add-on files and data-sheet names are known; makeRows completes them.
    PreparedRows rowsToPrepare(const LanguageState &language) const;
    // Reads the catalogue and makes the rows for prepared's options, completed with the add-on
    // files and data-sheet names; runs on any thread.
    static void makeRows(PreparedRows &prepared, QByteArray dataSheetNames,
                         std::shared_ptr<const AddOn::Data> addOn);

    // The local search with its side effects on the list: typed input shows the whole list
    // first; a hit gets its field writes and is selected, focused and centred. The caller shows
    // the product.
    bool FindAndFocusItemInProductList(const QString &text, bool FromClipboard, bool KeepInput);
    // The row that search finds for a typed text, with no effect on the list or the fields;
    // -1 when none.
    int FindItemForTypedText(const QString &text) const;
    // The search input's tries; nothing is found before the catalogue is loaded.
    int findAndFocus(const QString &text, bool fromClipboard, bool keepInput) override;
    int findCustomerKey(const QString &text) override;
    bool isIdCodePrefix(QStringView prefix) const override;
    std::optional<TListData> focusedProduct() const override;
    std::vector<TListData> selectedProducts() const override;
    QStringList selectedPartNumbers() const override;
    bool expandFocused() override;
    // Scrolls the row into the middle of the list, selects it and makes it current.
    bool Focus_and_Select_Node(int productRow);
    // The same for a row held across changes of the list (an accessory row too); false when the
    // list no longer has it.
    bool Focus_and_Select_Index(const QModelIndex &index);
    // The three input fields as a caller fills them in place of a row's type code.
    struct InputTexts {
        QString id1, id2, x;
    };
    // One selected row: its type code into the input fields (or the given texts) and the product
    // shown. Several: the multi-selection view lists them and enables what their number allows.
    void ProductListClick(const std::optional<InputTexts> &inputs = std::nullopt);
    // Ends the multi-selection view and shows the focused product; the input fields stay.
    void showFocusedProduct();
    // Hides the order-id button: an order id entered before names none of the products the
    // user turns to now.
    void endOrderIdMode();
    MultiSelectPanel *multiSelect() const { return m_multi; }
    // A printable character typed in the list or the tree while one row is selected starts a
    // new search in the first field. True when the key was taken.
    bool ProductListKeyPress(const QKeyEvent &key);
    // Rewrites the designations after a change of the product-text language (before the first
    // activation: the language the rows are built in).
    void setProductTextLanguage(int language);

    // Set before the first activation by the groups that own them:
    // the local-focus region of the interface language,
    TLFPState LocalFocusProducts = TLFPState::lfpEMEA;
    // the add-on rows (customer files),
    std::shared_ptr<const ProductListHooks> addOnHooks = NoAddOnRows::instance();
    // and the customer add-on files (additional-information columns, fast type keys).
    void setAddOnData(std::shared_ptr<const AddOn::Data> data);
    const std::shared_ptr<const AddOn::Data> &addOnData() const { return m_addOn; }
    // What of the loaded customer files may leave the program with copied or handed-on rows.
    CustomerDataRelease release() const { return CustomerDataRelease(m_addOn.get()); }
    // and "PDF.txt" of the catalogue-documents pack when the pack is present.
    void setDataSheetNames(const QByteArray &pdfTxt) { m_dataSheetNames = pdfTxt; }

    // The product list's context menu, offered while a product is focused; the groups that act on
    // the selection add their entries.
    QMenu *PopupMenuDetails = nullptr;

    const std::shared_ptr<Catalogue> &catalogue() const { return m_catalogue; }
    // Read-only for every reader; only this view reorders, filters and retranslates the rows.
    std::shared_ptr<const ProductList> productList() const { return m_list; }
    // For the few writers of row visibility and filter flags (tree, filters, the search-key
    // dialog); readers use productList(), so painting never reaches the search index.
    ProductList *listForVisibility() { return m_list.get(); }
    ProductListModel *model() const { return m_model; }
    // The row of the current index of the list, or -1 (also for an accessory row, which is no
    // row of the list: focusedRecord() has it).
    int currentRow() const;
    // The selected rows of the list in list order, accessory rows left out.
    std::vector<int> selectedRows() const;
    // The record of the focused row, an accessory row or a heading of accessories included;
    // null while nothing is focused. Valid until the rows change.
    const TListData *focusedRecord() const;
    // The records of every selected row in list order, accessory rows under their row and
    // headings of accessories included. Valid until the rows change.
    std::vector<const TListData *> selectedRecords() const;
    // Clears the list's selection.
    void clearSelection();
    // Adds these rows to the selection in one update; the current row stays. Rows the list does
    // not show are left out.
    void selectAlso(const std::vector<int> &rows);

Q_SIGNALS:
    // The focused product is to be shown (keepCustNo: the customer number chosen in the key box
    // stays). The detail panel, then the history's timer, then the category count follow.
    void productChosen(bool keepCustNo);
    // A row was chosen in the list: the hover preview of the row under the mouse goes.
    void rowChosen();
    // An order id entered before names none of the products the user turns to now: its button
    // goes.
    void orderIdModeEnded();
    // The catalogue and the rows exist; emitted once, before the last product is focused.
    void catalogueLoaded();
    // The local search found a row and focused it (any caller); the list shows every row.
    void rowFound();
    // A typed search is about to show the whole list: the range filters go up and the list is
    // no longer narrowed by the tree.
    void wholeListSearched();
    // A hit on the clipboard shows every row again: the list is no longer narrowed by the tree,
    // which follows the found row from here on.
    void wholeListShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MatchRequest matchRequest(const QString &text, bool FromClipboard, bool KeepInput) const;
    ProductListOptions buildOptions() const;
    // The rows of a catalogue in catalogue order, with the search index ready.
    static std::shared_ptr<ProductList> sortedRows(std::shared_ptr<Catalogue> catalogue,
                                                   const ProductListOptions &options);
    void applyWrites(const MatchResult &result);
    void setupColumns();
    // Puts the local search, the ID-code prefixes and the stroke routine into the search input's
    // hooks.

    SearchBar &m_search;
    QTreeView &m_listView;
    CatalogueViewServices m_services;
    ProductListDelegate *m_painter = nullptr;
    CatalogueViewStart m_start;
    // The watched list, only compared with (it may go before this object when the window is
    // destroyed).
    const QObject *m_view = nullptr;
    const QObject *m_viewport = nullptr;
    // The row that was current when the right button went down on the list.
    QPersistentModelIndex m_currentAtRightPress;
    std::shared_ptr<Catalogue> m_catalogue;
    std::shared_ptr<ProductList> m_list;
    ProductListModel *m_model = nullptr;
    MultiSelectPanel *m_multi = nullptr;
    int m_productTextLanguage = 4;
    QByteArray m_dataSheetNames;
    std::shared_ptr<const AddOn::Data> m_addOn;
};
