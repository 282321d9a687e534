#pragma once

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

// Paints the category tree's nodes: a node may carry a cell background (Qt::BackgroundRole), a
// colour swatch at the left edge of its cell and a fixed text offset from the cell's left edge;
// without an offset the text is drawn as usual.
//
// A node looks the same wherever it is drawn, yet the style lays its text out anew at every
// paint, and a key that moves to another category repaints the whole tree. So each node's
// picture is kept, keyed by everything that shapes it, and copied where the node is drawn.
class ProductTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int SwatchRole = Qt::UserRole + 3;     // QColor
    static constexpr int TextOffsetRole = Qt::UserRole + 4; // int, pixels
    static constexpr int kSwatchWidth = 9;

    explicit ProductTreeDelegate(QObject *parent = nullptr);
    // Every node's height (the zoom sets it); 0: the style's.
    void setRowHeight(int height) { m_rowHeight = height; }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    void paintNode(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;

    QString pictureKey(const QStyleOptionViewItem &option, const QModelIndex &index,
                       QColor background, qreal dpr) const;

    int m_rowHeight = 0;
    mutable QCache<QString, QImage> m_pictures;
    mutable QFont m_keyFont; // the last font named in a key, and its name
    mutable QString m_keyFontName;
};
