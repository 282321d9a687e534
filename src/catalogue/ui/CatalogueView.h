#pragma once

#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"

#include <QObject>
#include <QString>

#include <memory>

class Catalogue;
class ProductListModel;
class TMainForm;

// The main window's catalogue group: loads the catalogue and builds the product list at the first
// activation, shows the rows in ProductList, and serves the search input's local search.
class CatalogueView : public QObject {
    Q_OBJECT
public:
    explicit CatalogueView(TMainForm &form);

    // Loads every table, builds the rows with the stored options and shows them sorted by
    // catalogue order; then focuses the last product. Throws std::runtime_error when the
    // embedded tables cannot be read.
    void FirstActivation();

    // The local search with its side effects on the list: typed input shows the whole list
    // first; a hit gets its field writes and is selected, focused and centred. The caller shows
    // the product.
    bool FindAndFocusItemInProductList(const QString &text, bool FromClipboard, bool KeepInput);
    // Scrolls the row into the middle of the list, selects it and makes it current.
    bool Focus_and_Select_Node(int productRow);
    // The selected product's type code into the input fields (one selected row).
    void ProductListClick();
    // Rewrites the designations after a change of the product-text language (before the first
    // activation: the language the rows are built in).
    void setProductTextLanguage(int language);

    // Set before the first activation by the groups that own them:
    // the local-focus region of the interface language,
    TLFPState LocalFocusProducts = TLFPState::lfpEMEA;
    // the add-on rows (customer files),
    ProductListHooks addOnHooks;
    // and "PDF.txt" of the catalogue-documents pack when the pack is present.
    void setDataSheetNames(const QByteArray &pdfTxt) { m_dataSheetNames = pdfTxt; }

    const std::shared_ptr<Catalogue> &catalogue() const { return m_catalogue; }
    const std::shared_ptr<ProductList> &productList() const { return m_list; }
    ProductListModel *model() const { return m_model; }
    // The row of the current index of the list, or -1.
    int currentRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProductListOptions buildOptions() const;
    void applyWrites(const MatchResult &result);
    void setupColumns();
    // Puts the local search, the ID-code prefixes and the stroke routines into the search
    // input's hooks.
    void connectSearchInput();
    // Gives the detail panel and the parts lists their catalogue look-ups and selection.
    void connectNeighbours();
    std::vector<int> selectedRows() const;

    TMainForm &m_form;
    // The watched list, only compared with (it may go before this object when the window is
    // destroyed).
    const QObject *m_view = nullptr;
    std::shared_ptr<Catalogue> m_catalogue;
    std::shared_ptr<ProductList> m_list;
    ProductListModel *m_model = nullptr;
    int m_productTextLanguage = 4;
    QByteArray m_dataSheetNames;
};
