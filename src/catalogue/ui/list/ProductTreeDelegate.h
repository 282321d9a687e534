#pragma once

#include <QStyledItemDelegate>

// Paints the category tree's nodes: a node may carry a cell background (Qt::BackgroundRole), a
// colour swatch at the left edge of its cell and a fixed text offset from the cell's left edge;
// without an offset the text is drawn as usual.
class ProductTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int SwatchRole = Qt::UserRole + 3;     // QColor
    static constexpr int TextOffsetRole = Qt::UserRole + 4; // int, pixels
    static constexpr int kSwatchWidth = 9;

    using QStyledItemDelegate::QStyledItemDelegate;
    // Every node's height (the zoom sets it); 0: the style's.
    void setRowHeight(int height) { m_rowHeight = height; }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int m_rowHeight = 0;
};
