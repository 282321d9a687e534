#pragma once

#include "catalogue/CategoryTree.h"
#include "catalogue/RowFilter.h"

#include <QObject>

#include <vector>

class CatalogueView;
class InterfaceLanguage;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QToolButton;
class QWidget;

namespace Ui {
class MainForm;
}

// The category tree beside the product list and the filters over it: a click on a category, a
// filter keystroke or a filter button narrows the list to the node's rows that pass the filters
// and shows "visible/total".
class BrowseController : public QObject {
    Q_OBJECT
public:
    BrowseController(QWidget &window, Ui::MainForm &ui, CatalogueView &view,
                     InterfaceLanguage *language);

    // Applies the focused tree node (with the filters) to the product list. Only a real mouse
    // click takes the node under the pointer; keys, filters and the start never do.
    void ProductTreeClick(bool fromKeyboard, bool fillInput);
    void FilterChange();
    void ShowVisibleNodeCount();
    // A row got the focus: unless a tree click narrowed the list, the tree shows its category.
    void ProductListFocusChanged();

    const CategoryTree &tree() const { return m_tree; }
    const FilterState &filters() const { return m_filters; }
    qsizetype VisibleNodeCount = 0;
    bool ProductListIsFiltered = false;

    // The customer search keys (search-key file), when loaded.
    std::vector<CustomerSearchKey> searchKeys;

    // Controls made here, by their names.
    QLineEdit *FilterByType = nullptr;
    QLineEdit *FilterByDesignation = nullptr;
    QToolButton *ImageFilterType = nullptr; // checked: the type filter is on
    QToolButton *ImageFilterDesignation = nullptr;
    QToolButton *BtnFilterCoreRange = nullptr;
    QLabel *NoOfItemsInProductList = nullptr;

private:
    void buildFilterBar();
    void BuildProductTree();
    void renameTree(int productTextLanguage);
    void toggleTextFilter(QToolButton *image, QLineEdit *edit);
    void SelectFirstVisibleRow(bool fillInput);
    int focusedNode() const;

    QWidget &m_window;
    Ui::MainForm &m_ui;
    CatalogueView &m_view;
    InterfaceLanguage *m_language;
    CategoryTree m_tree;
    FilterState m_filters;
    QStandardItemModel *m_treeModel = nullptr;
    std::vector<class QStandardItem *> m_items; // tree node -> its item
};
