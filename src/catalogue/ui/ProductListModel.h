#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class ProductList;

// The product list as a table: the visible rows of a ProductList in its list order, fifteen
// columns. The view sorts through sort(), which reorders the ProductList itself so that the
// matching passes walk the rows in the order the user sees.
class ProductListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The ProductList row behind a model row.
    static constexpr int RowIndexRole = Qt::UserRole + 1;

    explicit ProductListModel(QObject *parent = nullptr);

    void setProductList(std::shared_ptr<ProductList> list);
    const std::shared_ptr<ProductList> &productList() const { return m_list; }

    // The model index of a ProductList row in a column; invalid when the row is hidden or absent.
    QModelIndex indexOfRow(int productRow, int column = 1) const;
    int productRow(const QModelIndex &index) const;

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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void rebuildRows();

    std::shared_ptr<ProductList> m_list;
    QStringList m_captions;
    QStringList m_hints;
    QHash<int, Qt::Alignment> m_alignment; // columns with their own alignment
    std::vector<int> m_rows;       // ProductList rows, visible ones in list order
    std::vector<int> m_modelRowOf; // ProductList row -> model row, -1 when hidden
};
