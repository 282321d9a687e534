#pragma once

#include "catalogue/CategoryTree.h"
#include "catalogue/RowFilter.h"
#include "catalogue/ui/list/ProductListPanel.h"

#include <QObject>
#include <QSize>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace AddOn {
struct Data;
}
class CatalogueView;
class ProductListPanel;
class QTreeView;
class ColourLegend;
class InterfaceLanguage;
class Options;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class QWidget;

// The category tree beside the product list and the filters over it: a click on a category, a
// filter keystroke or a filter button narrows the list to the node's rows that pass the filters
// and shows "visible/total".
class BrowseController : public QObject, public ProductListFilterControls {
    Q_OBJECT
public:
    // options: whether the outdated products' node is shown.
    BrowseController(QWidget &window, ProductListPanel &list, QTreeView &tree, CatalogueView &view,
                     InterfaceLanguage *language, const Options &options);

    // Applies the focused tree node (with the filters) to the product list. Only a real mouse
    // click takes the node under the pointer; keys, filters and the start never do. Without
    // fillInput (the start) the row is chosen but not shown.
    void ProductTreeClick(bool fromKeyboard, bool fillInput);
    void FilterChange();
    void ShowVisibleNodeCount();
    // A search found a row: the text filters close and the search-key filter is released, as
    // the found row is shown in the whole list.
    void filtersOffAfterHit();
    // A typed search shows the whole list: the core-range and product-filter buttons go up.
    void rangeFiltersOffForSearch();
    // A row got the focus: unless a tree click narrowed the list, the tree shows its category.
    void ProductListFocusChanged();
    // The customer's add-on data: filter buttons and panels, search keys and the tree's own
    // nodes. Comes before the list is built, so the first tree already has the nodes.
    void setAddOnData(const std::shared_ptr<const AddOn::Data> &data, bool searchKeyPanelShown);

    const CategoryTree &tree() const { return m_tree; }
    const FilterState &filters() const { return m_filters; }
    qsizetype VisibleNodeCount = 0;
    bool ProductListIsFiltered = false;

    // The customer search keys (search-key file), when loaded.
    const CustomerKeysByPart *searchKeys = nullptr; // in m_addOn; null without the key panel

    // The descriptions of the additional-information files, for the switches' hints.
    std::array<QString, 9> m_addInfoDescription;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Places the filter buttons and panels on the list's header over the columns they filter.
    void ArrangeFilterButtons();

private:
    void connectFilterBar();
    bool m_arranging = false;
    void BuildProductTree();
    void renameTree(int productTextLanguage);
    // The switch images, the edit and the state only; setTextFilter re-applies the filters too.
    void switchTextFilter(QLineEdit *edit, bool on);
    void setTextFilter(QLineEdit *edit, bool on);
    void toggleAddInfoFilter(int n);
    void showAddInfoHint(int n);
    // Backgrounds, swatches, text colours and offsets of the special and customer nodes.
    void paintNodes();
    void SelectFirstVisibleRow(bool fillInput);
    void scrollToFirstVisibleRow();
    int focusedNode() const;
    // The outdated node's caption: the phased-out link's text of the interface language.
    QString outdatedCaption() const;
    // The outdated node shows while the settings' option is ticked.
    void showOutdatedNode();
    // What the tree showed after the last row focus: the product's node (-1: none) with its
    // path open and nothing else, at this scroll position, widget size and font (the viewport
    // follows the scroll bars the content shows). Empty when anything else may have changed it.
    struct TreeShown {
        int node = -1;
        int top = 0;
        int left = 0;
        QSize area;
        qreal fontSize = 0;
        bool operator==(const TreeShown &) const = default;
    };
    TreeShown treeShownNow(int node) const;
    std::optional<TreeShown> m_treeShown;
    bool m_openingPath = false; // the tree's own expand/collapse signals come from that path

    const QList<QWidget *> m_headerControls;
    ProductListPanel &m_listPanel;
    QTreeView &m_productList;
    QTreeView &m_productTree;
    CatalogueView &m_view;
    InterfaceLanguage *m_language;
    const Options &m_options;
    CategoryTree m_tree;
    FilterState m_filters;
    CategoryTreeExtras m_extras;
    std::shared_ptr<const AddOn::Data> m_addOn;
    QStandardItemModel *m_treeModel = nullptr;
    std::vector<class QStandardItem *> m_items; // tree node -> its item
    bool m_swallowRelease = false;              // the release of that click
};
