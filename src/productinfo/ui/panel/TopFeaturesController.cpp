#include "productinfo/ui/panel/TopFeaturesController.h"

#include "productinfo/ui/panel/PicturePanels.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The tree measures its rows without their column's width, which leaves wrapped texts on one
// line; this gives each row the height its texts need in their columns.
class WrappingRowsDelegate : public QStyledItemDelegate {
public:
    explicit WrappingRowsDelegate(QTreeWidget *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem inColumn(option);
        // A rectangle of no height counts as none, and the texts would not wrap.
        inColumn.rect.setSize(
            {m_tree->columnWidth(index.column()), std::max(1, option.rect.height())});
        return QStyledItemDelegate::sizeHint(inColumn, index);
    }

private:
    QTreeWidget *m_tree;
};
} // namespace

TopFeaturesController::TopFeaturesController(QWidget &window, QWidget &sheetHost,
                                             QAbstractButton &dataSheet, CatalogueService &service)
    : QObject(&window), m_sheetHost(sheetHost), m_dataSheet(dataSheet), m_source(service)
{
}

// The request ends before the members its answer would touch.
TopFeaturesController::~TopFeaturesController()
{
    cancelPending();
}

void TopFeaturesController::attachPictures(PicturePanels *panels)
{
    m_pictures = panels;
}

void TopFeaturesController::zoomWithList(const QFont &font)
{
    if (m_tree)
        m_tree->setFont(font);
}

QTreeWidget *TopFeaturesController::sheet()
{
    if (m_tree)
        return m_tree;
    QWidget *host = &m_sheetHost;
    // The panel keeps a plain place for the sheet; its rows are ours.
    auto *layout = host->layout() ? host->layout() : new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tree = new QTreeWidget(host);
    m_tree = tree;
    tree->setObjectName(QStringLiteral("QuickDatasheetRows"));
    tree->setColumnCount(2);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    // Name and value take half of the sheet each and wrap inside it: a long name cannot push
    // the value out of sight, nor is a long value cut to one line. What the area has no room for
    // scrolls.
    tree->setWordWrap(true);
    tree->setTextElideMode(Qt::ElideNone);
    tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    tree->setItemDelegate(new WrappingRowsDelegate(tree));
    // Columns of another width wrap their texts anew.
    connect(
        tree->header(), &QHeaderView::sectionResized, this, [this, tree] { fitHeight(*tree); },
        Qt::QueuedConnection);
    tree->hide(); // shown with rows
    layout->addWidget(tree);
    // Wrapped values need other heights at another width or zoom.
    tree->installEventFilter(this);
    // A double click opens the product's data sheet, as its button does.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { m_dataSheet.click(); });
    return tree;
}

void TopFeaturesController::fitHeight(QTreeWidget &tree)
{
    // At most as high as its rows, each as high as its wrapped texts and one pixel: an empty
    // sheet takes no room in the panel. With less room the sheet scrolls.
    tree.doItemsLayout();
    int height = 2 * tree.frameWidth();
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const int row = tree.visualItemRect(tree.topLevelItem(i)).height();
        height += (row > 0 ? row : tree.fontMetrics().height() + 4) + 1;
    }
    tree.setMaximumHeight(height);
}

bool TopFeaturesController::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *tree = qobject_cast<QTreeWidget *>(watched);
        tree && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        const int width = tree->width();
        if (event->type() == QEvent::FontChange || width != m_measuredWidth) {
            m_measuredWidth = width;
            fitHeight(*tree);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TopFeaturesController::productChanged()
{
    fill({});
    // Its request goes on: the next product shown is often the same one, whose sheet is then
    // not asked twice. Another product's sheet ends it; at most this one is left waiting.
    m_pending.wanted = false;
}

void TopFeaturesController::cancelPending()
{
    m_pending.address.clear();
    m_pending.wanted = false;
    m_pending.owner.reset(); // closes its connection
}

void TopFeaturesController::PrepareQuickDataSheet(const QString &partNo)
{
    // The same part's sheet already asked, in the language shown now: its answer fills this
    // showing too.
    if (m_pending.owner && !partNo.isEmpty() && m_pending.address == m_source.addressOf(partNo)) {
        m_pending.wanted = true;
        return;
    }
    cancelPending();
    if (partNo.isEmpty()) {
        fill({});
        Q_EMIT quickDataSheetFilled(partNo);
        return;
    }
    const quint64 ticket = ++m_tickets;
    m_pending = {m_source.addressOf(partNo), std::make_unique<QObject>(), true, ticket};
    m_source.LoadFeatureValue(
        partNo,
        [this, partNo, ticket, alive = QPointer(this)](const TopFeaturePlaces &places) {
            if (!alive || !m_pending.owner || ticket != m_pending.ticket)
                return;
            const bool wanted = m_pending.wanted;
            cancelPending(); // the exchange has ended: nothing left to close
            if (!wanted)
                return;
            fill(places);
            Q_EMIT quickDataSheetFilled(partNo);
        },
        m_pending.owner.get());
}

void TopFeaturesController::fill(const TopFeaturePlaces &places)
{
    if (QTreeWidget *tree = sheet()) {
        tree->clear();
        for (const auto &[name, value] : places)
            if (!value.isEmpty())
                tree->addTopLevelItem(new QTreeWidgetItem(QStringList{name, value}));
        fitHeight(*tree);
        tree->setVisible(tree->topLevelItemCount() > 0);
        // The panel learns of the sheet's new height now, not only at the next turn of the event
        // loop: whether the area has room for a sheet is asked as the next product comes.
        if (QLayout *layout = m_sheetHost.layout())
            layout->activate();
    }
    // The label pairs under the enlarged photo, once the pictures are built.
    const std::size_t pairs = m_pictures ? m_pictures->Labels.size() / 2 : 0;
    for (std::size_t k = 0; k < places.size() && k < pairs; ++k) {
        QLabel *name = m_pictures->Labels[2 * k];
        QLabel *value = m_pictures->Labels[2 * k + 1];
        const auto &[n, v] = places[k];
        const bool shown = !v.isEmpty();
        // Feature texts come from the web: never read as markup.
        name->setTextFormat(Qt::PlainText);
        value->setTextFormat(Qt::PlainText);
        name->setText(shown ? u' ' + n : QString());
        value->setText(shown ? v : QString());
        const QString hint = shown ? n + QStringLiteral("\r\n") + v : QString();
        name->setToolTip(hint);
        value->setToolTip(hint);
        name->setVisible(shown);
        value->setVisible(shown);
    }
    if (m_pictures)
        m_pictures->relayoutPhotoPanel();
}
