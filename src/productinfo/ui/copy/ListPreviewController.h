#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>

class CatalogueView;
class ProductInfoController;
class QFrame;
class QLabel;
class QToolBar;
class QTreeView;
class QWidget;

// The photo preview over the product list: while the local picture pack is present, resting the
// mouse on a product's thumbnail cell shows the product's large photo beside the row, below it
// when it fits above the window's bottom and above it otherwise.
class ListPreviewController : public QObject {
    Q_OBJECT
public:
    // productInfo: the pictures, once set up; mainToolBar: the room kept free at the bottom.
    ListPreviewController(QWidget &window, QWidget &host, QTreeView &list,
                          const CatalogueView &catalogue, const ProductInfoController &productInfo,
                          const QToolBar &mainToolBar);

    QFrame *PanelDetails = nullptr; // floats over host
    QLabel *ImageAccPhoto = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ProductListHotChange(const QModelIndex &hot);
    void showPhoto(const QPersistentModelIndex &hot, const QImage &photo);

    QWidget &m_window;
    QWidget &m_host;
    QTreeView &m_list;
    QWidget *m_viewport; // the list's, watched
    const CatalogueView &m_catalogue;
    const ProductInfoController &m_productInfo;
    const QToolBar &m_mainToolBar;
    QPersistentModelIndex m_hot;
};
