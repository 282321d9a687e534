#pragma once

#include "catalogue/Accessories.h"
#include "catalogue/AddOnFiles.h"
#include "catalogue/RowFilter.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QHash>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class ProductList;

// The product list: the visible rows of a ProductList in its list order, fifteen columns, and
// under a row with accessories the accessory rows of its last expansion. A row with accessories
// reports children before they are fetched, so the view shows its expand button. The view sorts
// through sort(), which reorders the ProductList itself so that the matching passes walk the rows
// in the order the user sees; children stay with their row.
// Row colours the customer's add-on files give: rows of products with a customer search key
// and the additional products of each group.
struct AddOnRowColours {
    QColor searchKeyBack, searchKeyMark; // invalid while the key panel is not shown
    // The search keys, while the key panel is shown (fast-type rows show the customer part
    // number of the first key of their code).
    std::shared_ptr<const AddOn::Data> keys;
    std::array<QColor, 10> additionalBack, additionalFont; // groups 1 to 10
    // Additional-information columns 1 to 9: the highlight of a cell whose value is not the
    // file's empty value (invalid or white: no highlight).
    std::array<QColor, 9> addInfo;
    std::array<QString, 9> addInfoEmpty;
};

class ProductListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The ProductList row behind a model row.
    static constexpr int RowIndexRole = Qt::UserRole + 1;

    explicit ProductListModel(QObject *parent = nullptr);

    // The rows are only read here (reading never touches the list's search index); a header sort
    // goes through sortRows, given by the list's owner, which reorders the list itself.
    using SortRows = std::function<void(int column, Qt::SortOrder order)>;
    void setProductList(std::shared_ptr<const ProductList> list, SortRows sortRows);
    const std::shared_ptr<const ProductList> &productList() const { return m_list; }

    // The model index of a ProductList row in a column; invalid when the row is hidden or absent.
    QModelIndex indexOfRow(int productRow, int column = 1) const;
    // The ProductList row of a top-level index; -1 for accessory rows and invalid indexes.
    int productRow(const QModelIndex &index) const;
    // The record of any row, accessory rows included; null for an invalid index.
    const TListData *rowData(const QModelIndex &index) const;
    // Replaces the children of a row by the rows of an expansion (none: no children), ordered
    // among themselves as the list is ordered.
    void setChildren(const QModelIndex &parent, std::vector<AccessoryNode> children);
    // The ProductList row an index stands under (itself for a top-level row); -1 when none.
    int topRowOf(const QModelIndex &index) const;
    // Every accessory row under a top-level row, in tree order (depth first).
    std::vector<TListData> accessoryRows(int topRow) const;
    // The top-level rows (ProductList rows) that have accessory rows.
    std::vector<int> rowsWithAccessories() const;

    // Captions of the columns (the interface language replaces those of columns 1 to 4, the
    // additional information those of columns 5 to 13).
    void setColumnCaption(int column, const QString &caption);
    // Alignment of a column's cells and header (the additional information chooses its own).
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // Captions (display role) and hints (tool-tip role) written by the interface texts.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    // Call after the rows' visibility changed.
    void visibilityChanged();
    // Call after texts of the rows changed (a language switch).
    void textsChanged();
    // Call after a row's record changed (a filter membership): the view draws it again.
    void rowChanged(int productRow);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setAddOnColours(AddOnRowColours colours) { m_addOnColours = std::move(colours); }

private:
    QVariant addOnBackground(const TListData &row, int column) const;
    void rebuildRows();
    // Runs a change of order or visibility as one layout change that keeps persistent indexes.
    void relayout(QAbstractItemModel::LayoutChangeHint hint, const std::function<void()> &change);

    struct ChildNode {
        TListData data;
        ChildNode *parent = nullptr; // null directly under a top-level row
        int topRow = -1;             // the ProductList row the children hang under
        int rowInParent = 0;
        std::vector<std::unique_ptr<ChildNode>> children;
    };
    using Children = std::vector<std::unique_ptr<ChildNode>>;
    static ChildNode *node(const QModelIndex &index)
    {
        return static_cast<ChildNode *>(index.internalPointer());
    }
    Children *childrenOf(const QModelIndex &parent);
    const Children *childrenOf(const QModelIndex &parent) const;
    static void adopt(Children &into, std::vector<AccessoryNode> &from, ChildNode *parent,
                      int topRow);
    // Orders accessory rows among their siblings, at every level, as the list is ordered.
    static void sortChildren(Children &children, int column, Qt::SortOrder order);

    std::shared_ptr<const ProductList> m_list;
    SortRows m_sortRows;
    std::unordered_map<int, Children> m_children; // ProductList row -> its accessory rows
    QStringList m_captions;
    QStringList m_hints;
    QHash<int, Qt::Alignment> m_alignment; // columns with their own alignment
    std::vector<int> m_rows;               // ProductList rows, visible ones in list order
    std::vector<int> m_modelRowOf;         // ProductList row -> model row, -1 when hidden
    AddOnRowColours m_addOnColours;
};
