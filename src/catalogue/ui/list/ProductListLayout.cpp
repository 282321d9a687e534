/*
 * Keeps the product list's column widths and order in the settings store, scales the list, the
 * tree, the filter buttons and panels with the zoom position, and turns Ctrl+wheel over the list
 * into zoom-step requests. The constructor hooks the viewport's wheel events and keeps column 0
 * narrow. restore() runs once the columns exist, and save() writes back what restore() reads.
 * zoomTo() remembers the position it last applied: the first call in a run sets only fonts and
 * heights, and later calls also move column widths by the difference.
 */
#include "catalogue/ui/list/ProductListLayout.h"

#include "catalogue/ProductList.h"
#include "catalogue/ui/list/ProductListPanel.h"
#include "catalogue/ui/list/ProductTreeDelegate.h"
#include "foundation/ui/controls/SteadyColumnsTreeView.h"
#include "shell/MainLayout.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

QString key(const char *base, int i)
{
    // Builds one setting name per column, e.g. key("ColWidth", 3) gives "ColWidth3".
    return QLatin1String(base) + QString::number(i);
}

// Row height for a font: text height plus an eighth, halves to even.
int rowHeightFor(const QFont &font)
{
    const int tm = QFontMetrics(font).height();
    // Worked example: a height of 20 gives 22.5, which nearbyint in the default rounding mode
    // turns into 22; a height of 21 gives 23.625, which becomes 24.
    return int(std::nearbyint(tm + tm / 8.0));
}

// The core-range and product-filter buttons over the list (the type column's marks stand under
// them).
QList<QAbstractButton *> rangeFilterButtons(const ProductListFilterControls &filters)
{
    // The core-range button comes first, then the filter buttons in their array order; zoomTo()
    // gives all of them the same font size and height.
    QList<QAbstractButton *> buttons{filters.BtnFilterCoreRange};
    for (QToolButton *b : filters.BtnFilterProductList)
        buttons << b;
    return buttons;
}

} // namespace

ProductListLayout::ProductListLayout(QWidget &window, ProductListPanel &list, QTreeView &tree,
                                     SettingsStore *store)
    : QObject(&window), m_window(window), m_panel(list), m_productTree(tree), m_store(store)
{
    setObjectName(QStringLiteral("ProductListLayout"));
    // Wheel events reach the viewport, not the view, so the filter sits there and eventFilter()
    // compares the watched object against it.
    m_panel.ProductList()->viewport()->installEventFilter(this);
    // However the mark column is widened (a drag, a fit), it stays a narrow strip.
    QHeaderView *h = m_panel.ProductList()->header();
    connect(h, &QHeaderView::sectionResized, this, [h](int logical, int, int size) {
        // Shrinking the section inside the handler emits sectionResized again, now at the maximum
        // width, so the check fails and the handler does not recurse further.
        if (logical == 0 && size > kProductListMarkColumnMaxWidth)
            h->resizeSection(0, kProductListMarkColumnMaxWidth);
    });
}

void ProductListLayout::restore()
{
    QTreeView *list = m_panel.ProductList();
    QHeaderView *h = list->header();
    // Every column is sized by the user: a stretched one would undo zoom, stored widths and
    // auto-fit.
    h->setStretchLastSection(false);
    // Column 14, the thumbnail column, keeps its resize mode; zoomTo() sets its width to the row
    // height.
    for (int c = 0; c < ProductList::kColumnCount; ++c)
        if (c != 14)
            h->setSectionResizeMode(c, QHeaderView::Interactive);
    const SettingsStore *s = m_store;
    // Only columns 0 to 4 get a stored width here; a missing setting falls back to the default
    // table, and no width goes below kMinColumnWidth.
    for (int c = 0; c < 5; ++c)
        list->setColumnWidth(
            c, std::max(kMinColumnWidth,
                        s ? s->ReadInteger(key("ColWidth", c), kProductListColumnWidths[c])
                          : kProductListColumnWidths[c]));
    // Positions must name every column once; a damaged order falls back to the default.
    const int n = ProductList::kColumnCount;
    std::vector<int> position(static_cast<std::size_t>(n), 0);
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    bool valid = true;
    // A missing setting reads as the column's own index. Example: if columns 1 and 2 both store
    // position 2, column 2 finds 2 taken, valid turns false, the loop stops and the default order
    // is used.
    for (int c = 0; c < n && valid; ++c) {
        const int p = s ? s->ReadInteger(key("ColPos", c), c) : c;
        valid = p >= 0 && p < n && !taken[std::size_t(p)];
        if (valid) {
            taken[std::size_t(p)] = true;
            position[std::size_t(c)] = p;
        }
    }
    // Visual positions are filled left to right: positions below p already hold their columns, so
    // moving column c from its visual index (p or more) to p only shifts sections at p and beyond.
    for (int p = 0; p < n; ++p) {
        const int c =
            valid ? int(std::find(position.begin(), position.end(), p) - position.begin()) : p;
        h->moveSection(h->visualIndex(c), p);
    }
    // Whatever order was stored, the thumbnail column then goes to visual position 1 and the
    // columns after it shift right by one.
    h->moveSection(h->visualIndex(14), 1);
}

void ProductListLayout::save() const
{
    if (!m_store)
        return;
    const QTreeView *list = m_panel.ProductList();
    const QHeaderView *h = list->header();
    for (int c = 0; c < ProductList::kColumnCount; ++c) {
        // Additional-information columns only while they are shown.
        if (c < 5 || (c <= 13 && !list->isColumnHidden(c)))
            m_store->WriteInteger(key("ColWidth", c), list->columnWidth(c));
        // Positions are written for every column, hidden ones included, so restore() always finds
        // a complete order.
        m_store->WriteInteger(key("ColPos", c), h->visualIndex(c));
    }
}

void ProductListLayout::zoomTo(int position)
{
    // Positions outside the slider's range are clamped to it.
    position = std::clamp(position, MainLayout::ZoomMin, MainLayout::ZoomMax);
    QTreeView *list = m_panel.ProductList();
    QTreeView *tree = &m_productTree;
    QFont treeFont = tree->font();
    // The tree stays one point smaller than the list and never goes below 1.
    treeFont.setPointSize(std::max(1, position - 1));
    tree->setFont(treeFont);
    QFont listFont = list->font();
    listFont.setPointSize(position);
    list->setFont(listFont);
    list->header()->setFont(listFont);
    m_panel.makeRoomBesideAddInfoSwitches();
    Q_EMIT listFontChanged(listFont);
    const int h = rowHeightFor(listFont);
    // Example: going from 12 to 14 widens columns 1 to 4, and any shown columns 5 to 13, by 18
    // pixels; going back shrinks them by the same amount, down to kMinColumnWidth at most.
    if (m_lastApplied != 0 && m_lastApplied != position) {
        const int grow = 9 * (position - m_lastApplied);
        for (int c = 1; c <= 13; ++c)
            if (c <= 4 || !list->isColumnHidden(c))
                list->setColumnWidth(c, std::max(kMinColumnWidth, list->columnWidth(c) + grow));
    }
    // The filter buttons take the list's size, so the marks drawn in the list's font fit under
    // them.
    const ProductListFilterControls &filters = m_panel.filterControls();
    for (QAbstractButton *b : rangeFilterButtons(filters)) {
        QFont f = b->font();
        f.setPointSize(position);
        b->setFont(f);
        b->setFixedHeight(h);
    }
    // The thumbnail column is kept square: its width is one row height.
    list->setColumnWidth(14, h);
    // The header and the filter panels over it, and the tree's nodes, take the zoomed height.
    list->header()->setFixedHeight(h);
    QList<QWidget *> filterPanels{filters.PanelFilterType, filters.PanelFilterDesignation};
    for (QWidget *panel : filters.PanelFilterAddInfo)
        filterPanels << panel;
    for (QWidget *panel : std::as_const(filterPanels))
        panel->setFixedHeight(h);
    // Only a ProductTreeDelegate takes a row height; doItemsLayout() makes the tree pick up the
    // new height at once.
    if (auto *nodes = qobject_cast<ProductTreeDelegate *>(tree->itemDelegate())) {
        nodes->setRowHeight(rowHeightFor(treeFont));
        tree->doItemsLayout();
    }
    m_lastApplied = position;
    m_zoom = position;
    // Rows change height, so the current row is centred again to keep it in view.
    if (list->currentIndex().isValid())
        list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void ProductListLayout::fitColumnWidths()
{
    QTreeView *list = m_panel.ProductList();
    const QAbstractItemModel *model = list->model();
    if (!model)
        return;
    // Column 1 keeps its width apart from the filter marks; column 14 stays as high as a row.
    for (int c = 2; c < 14; ++c)
        if (!list->isColumnHidden(c))
            list->resizeColumnToContents(c);
    // Captions are measured in the window's font, not in the list's zoomed font.
    const QFontMetrics fm(m_window.font());
    for (int c = 1; c < 14; ++c) {
        const QString caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (caption.isEmpty() || list->isColumnHidden(c))
            continue;
        // Column 1 grows by each visible filter button's text advance plus 6; two visible captions
        // 10 and 12 pixels wide add 34 to its current width.
        if (c == 1) {
            int room = 0;
            for (const QAbstractButton *b : m_panel.filterControls().BtnFilterProductList)
                if (b->isVisible())
                    room += fm.horizontalAdvance(b->text()) + 6;
            list->setColumnWidth(c, list->columnWidth(c) + room);
        } else {
            // Every other shown column with a caption gets at least the caption's width plus 20.
            list->setColumnWidth(
                c, std::max(list->columnWidth(c), fm.horizontalAdvance(caption) + 20));
        }
    }
}

QAction *ProductListLayout::addFitCommand(QMenu &menu)
{
    // The menu owns the action.
    auto *a = new QAction(QStringLiteral("AutoFit column width"), &menu);
    a->setObjectName(QStringLiteral("MNUAutoFitColumnWidthProductList"));
    menu.addAction(a);
    connect(a, &QAction::triggered, this, &ProductListLayout::fitColumnWidths);
    return a;
}

bool ProductListLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched == m_panel.ProductList()->viewport()) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Any delta below 1 counts as a step out, so a purely horizontal wheel (y of 0) also
            // zooms out.
            Q_EMIT zoomStepRequested(wheel->angleDelta().y() < 1 ? -1 : 1);
            // Consuming the event keeps the list from scrolling while it zooms.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
