#include "productinfo/ui/copy/ListPreviewController.h"

#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListDelegate.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Customer search keys, product filters and the groups of additional products have no photo.
constexpr int kFirstOwnNode = 8500;
// A photo larger than this is shown smaller: the preview is a glance, not the enlarged view.
constexpr int kMaxPreviewSide = 360;
} // namespace

ListPreviewController::ListPreviewController(QWidget &window, QWidget &host, QTreeView &list,
                                             const CatalogueView &catalogue,
                                             const ProductInfoController &productInfo,
                                             const QToolBar &mainToolBar)
    : QObject(&window), m_window(window), m_host(host), m_list(list), m_viewport(list.viewport()),
      m_catalogue(catalogue), m_productInfo(productInfo), m_mainToolBar(mainToolBar)
{
    setObjectName(QStringLiteral("ListPreviewController"));
    PanelDetails = new QFrame(&host);
    PanelDetails->setObjectName(QStringLiteral("PanelDetails"));
    PanelDetails->setFrameShape(QFrame::Box);
    PanelDetails->setAutoFillBackground(true);
    // The preview never takes the mouse from the list under it.
    PanelDetails->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(PanelDetails);
    layout->setContentsMargins(1, 1, 1, 1);
    ImageAccPhoto = new QLabel(PanelDetails);
    ImageAccPhoto->setObjectName(QStringLiteral("ImageAccPhoto"));
    layout->addWidget(ImageAccPhoto);
    PanelDetails->hide();
    list.setMouseTracking(true);
    m_viewport->installEventFilter(this);
}

bool ListPreviewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex hot = m_list.indexAt(at);
            if (QPersistentModelIndex(hot) != m_hot)
                ProductListHotChange(hot);
            break;
        }
        case QEvent::Leave:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
            ProductListHotChange({});
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ListPreviewController::ProductListHotChange(const QModelIndex &hot)
{
    m_hot = hot;
    PanelDetails->hide();
    PicturePanels *pictures = m_productInfo.pictures();
    if (!pictures || !pictures->localPackAvailable() || !hot.isValid() ||
        hot.column() != ProductListDelegate::kThumbnailColumn ||
        m_list.isColumnHidden(ProductListDelegate::kThumbnailColumn))
        return;
    const ProductListModel *model = m_catalogue.model();
    const TListData *row = model ? model->rowData(hot) : nullptr;
    if (!row || row->IsAccCategory || row->TreeNode_[0] >= kFirstOwnNode)
        return;
    const QPersistentModelIndex asked(hot);
    pictures->LoadPreviewPhoto(*row, [this, asked](const QImage &photo) {
        // The mouse may have moved on while the photo was on its way.
        if (asked == m_hot && asked.isValid())
            showPhoto(asked, photo);
    });
}

void ListPreviewController::showPhoto(const QPersistentModelIndex &hot, const QImage &photo)
{
    if (photo.isNull())
        return;
    QPixmap pixmap = QPixmap::fromImage(photo);
    if (pixmap.width() > kMaxPreviewSide || pixmap.height() > kMaxPreviewSide)
        pixmap = pixmap.scaled(kMaxPreviewSide, kMaxPreviewSide, Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    ImageAccPhoto->setPixmap(pixmap);
    const QSize size = pixmap.size() + QSize(2, 2);
    PanelDetails->resize(size);
    // Beside the thumbnail (a square cell, one row height wide, unless the user widened it), 18
    // pixels to its right; below the row when the photo fits above the window's bottom (the
    // tool bar's height kept free), above the row otherwise.
    const QRect cell = m_list.visualRect(hot);
    const QPoint cellTopLeft = m_list.viewport()->mapTo(&m_host, cell.topLeft());
    const int rowHeight = cell.height();
    const int left = cellTopLeft.x() + std::max(rowHeight, cell.width()) + 18;
    const int below = cellTopLeft.y() + rowHeight;
    const int reserve = m_mainToolBar.height();
    const int bottom = m_host.mapTo(&m_window, QPoint(0, below)).y() + size.height() + reserve;
    const int top = bottom < m_window.height() ? below : cellTopLeft.y() - size.height();
    PanelDetails->move(std::clamp(left, 0, std::max(0, m_host.width() - size.width())),
                       std::max(0, top));
    PanelDetails->raise();
    PanelDetails->show();
}
