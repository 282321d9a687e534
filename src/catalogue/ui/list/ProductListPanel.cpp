/*
 * Builds the product list panel: a tree view whose header carries the column filters, with a bar
 * above it holding the customer-key filter switch and the row count, and the colour legend created
 * last over the list. The type and designation filters each get two funnel images, one shown and
 * its twin hidden and held down, plus a hidden edit, all grouped in a panel on the header's
 * viewport. Each of the nine additional-information filters gets a checkable two-state funnel
 * switch and a hidden edit in a panel of its own. Every header panel starts at the closed width.
 * headerControls hands these widgets out for placing over their columns, and
 * makeRoomBesideAddInfoSwitches widens columns so their titles fit beside the switches.
 */
#include "catalogue/ui/list/ProductListPanel.h"

#include "catalogue/ui/list/ColourLegend.h"
#include "catalogue/ui/list/ProductListLayout.h"
#include "foundation/ui/controls/ReadingDirectionHeaderView.h"
#include "foundation/ui/controls/SteadyColumnsTreeView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <string_view>
#include <tuple>

namespace {

// The funnel of a text filter: drawn in outline while the filter is off, filled while it is on.
QPixmap funnelPixmap(bool on)
{
    // A 16 by 16 picture filled transparent, so only the funnel's outline and fill show on the
    // button.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x37, 0x37, 0x37), 1.2));
    p.setBrush(on ? QColor(0x4A, 0x67, 0x8C) : QColor(Qt::white));
    // The six corners trace a wide rim along the top, narrowing to a spout that runs from the
    // middle down to the bottom edge.
    p.drawPolygon(QPolygonF({QPointF(1.5, 2.5), QPointF(14.5, 2.5), QPointF(9.5, 8.5),
                             QPointF(9.5, 14.5), QPointF(6.5, 12.5), QPointF(6.5, 8.5)}));
    return picture;
}

QIcon funnelPicture(bool on)
{
    return QIcon(funnelPixmap(on));
}

// One switch for both states: the checked button shows the filled funnel.
QIcon funnelSwitchPicture()
{
    // The Off and On pixmaps let a checkable button swap the outline for the filled funnel as its
    // checked state changes, with no code of its own.
    QIcon icon;
    icon.addPixmap(funnelPixmap(false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(funnelPixmap(true), QIcon::Normal, QIcon::On);
    return icon;
}

// Every filter button is checkable and auto-raised. An empty name gives an empty object name,
// which callers set afterwards.
QToolButton *filterButton(QWidget *parent, const char *name, const QString &text,
                          const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoRaise(true);
    return b;
}

} // namespace

QList<QWidget *> ProductListPanel::headerControls() const
{
    const ProductListFilterControls &f = m_filters;
    // The order is the type panel, the designation panel, the core-range button, the nine
    // product-list filter buttons, then the nine additional-information panels: 21 widgets in all,
    // each created by the constructor. The image twins live inside their panels, and the key
    // switch lives in the bar, so none of them is listed.
    QList<QWidget *> controls{f.PanelFilterType, f.PanelFilterDesignation, f.BtnFilterCoreRange};
    for (QWidget *b : f.BtnFilterProductList)
        controls << b;
    for (QWidget *p : f.PanelFilterAddInfo)
        controls << p;
    return controls;
}

void ProductListPanel::makeRoomBesideAddInfoSwitches()
{
    QHeaderView *h = m_list->header();
    // A header margin on each side of the title plus four pixels of slack.
    const int margins = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 4;
    for (int n = 1; n <= 9; ++n) {
        // Additional information n sits in column n + 4, so filters 1 to 9 stand over columns 5 to
        // 13; for example, n = 1 gives column 5.
        const int column = n + 4;
        // Skipped when the switch is hidden, the column is hidden, or there is no model to give
        // the title.
        if (m_filters.PanelFilterAddInfo[std::size_t(n - 1)]->isHidden() ||
            m_list->isColumnHidden(column) || !m_list->model())
            continue;
        const QString title = m_list->model()->headerData(column, Qt::Horizontal).toString();
        // For example, a title 40 pixels wide, the 22-pixel closed switch and a header margin of 3
        // (2 × 3 + 4 = 10) give a least width of 72.
        const int least = h->fontMetrics().horizontalAdvance(title) + kClosedFilterWidth + margins;
        // Columns are only ever widened here, never narrowed.
        if (m_list->columnWidth(column) < least)
            m_list->setColumnWidth(column, least);
    }
}

ProductListPanel::ProductListPanel(QWidget *parent) : QWidget(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelFilters"));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);

    m_list = new TSteadyColumnsTreeView(this);
    m_list->setObjectName(QStringLiteral("ProductList"));
    // The filter buttons stand at one end of their columns' titles, mirrored with the list; the
    // titles keep to the other end.
    m_list->setHeader(new TReadingDirectionHeaderView(*m_list->header()));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, a click on a header section asks the model to sort by that column.
    m_list->setSortingEnabled(true);
    // The style's minimum (a text's height and margins) is wider than the mark column.
    m_list->header()->setMinimumSectionSize(ProductListLayout::kMinColumnWidth);

    ProductListFilterControls &f = m_filters;
    // The column filters are children of the header's viewport, so they are drawn over the section
    // titles.
    QWidget *onHeader = m_list->header()->viewport();
    // Makes the OFF and ON buttons of one text filter. filterButton makes them checkable, and the
    // loop below undoes that, because the ON image's pressed look comes from setDown rather than
    // from a checked state.
    const auto twin = [onHeader](const char *off, const char *on, const QString &text,
                                 const QString &hint) {
        QToolButton *a = filterButton(onHeader, off, text, hint);
        QToolButton *b = filterButton(onHeader, on, text, hint);
        // The ON image looks pressed: the filter is on. A picture stands for the filter, its
        // hint names it on screen and its accessible name to those who hear the window.
        for (QToolButton *s : {a, b}) {
            s->setCheckable(false);
            s->setText(QString());
            s->setAccessibleName(text);
            s->setIcon(funnelPicture(s == b));
            s->setToolButtonStyle(Qt::ToolButtonIconOnly);
            s->setFixedWidth(kClosedFilterWidth);
        }
        // The ON twin is held down and hidden, so at first only the OFF image shows.
        b->setDown(true);
        b->setVisible(false);
        return std::pair{a, b};
    };
    std::tie(f.ImageFilterTypeOFF, f.ImageFilterTypeON) = twin(
        "ImageFilterTypeOFF", "ImageFilterTypeON", tr("Type\u2026"), tr("Filter by type code"));
    f.FilterByType = new QLineEdit(onHeader);
    f.FilterByType->setObjectName(QStringLiteral("FilterByType"));
    f.FilterByType->setVisible(false);
    // The edits are capped at 160 pixels here and 200 for the designation filter.
    f.FilterByType->setMaximumWidth(160);
    std::tie(f.ImageFilterDesignationOFF, f.ImageFilterDesignationON) =
        twin("ImageFilterDesignationOFF", "ImageFilterDesignationON", tr("Designation\u2026"),
             tr("Filter by designation"));
    f.FilterByDesignation = new QLineEdit(onHeader);
    f.FilterByDesignation->setObjectName(QStringLiteral("FilterByDesignation"));
    f.FilterByDesignation->setVisible(false);
    f.FilterByDesignation->setMaximumWidth(200);
    f.BtnFilterCoreRange = filterButton(onHeader, "BtnFilterCoreRange", QStringLiteral("\u2605"),
                                        tr("Only the core range"));
    // Nine product-list filter buttons, hidden until shown. Their numbered names are set
    // afterwards, because filterButton takes a fixed character string.
    for (int n = 1; n <= 9; ++n) {
        auto *button = filterButton(onHeader, "", QString(), QString());
        button->setObjectName(QStringLiteral("BtnFilterProductList%1").arg(n));
        button->setVisible(false);
        f.BtnFilterProductList[std::size_t(n - 1)] = button;
    }
    // The key switch belongs to the bar above the list, not to the header.
    f.BtnFilterByAddSearchKey = filterButton(bar, "BtnFilterByAddSearchKey", tr("Keys"), QString());
    f.BtnFilterByAddSearchKey->setVisible(false);
    for (int n = 1; n <= 9; ++n) {
        auto *panel = new QWidget(onHeader);
        panel->setObjectName(QStringLiteral("PanelFilterAddInfo%1").arg(n));
        panel->setVisible(false);
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        // The switch shows the funnel as the type and designation filters do; the column's
        // description is its hint and accessible name (a caption would not fit its 22 pixels).
        auto *image = filterButton(panel, "", QString(), QString());
        image->setObjectName(QStringLiteral("FilterAddInfo%1").arg(n));
        image->setAccessibleName(QString::number(n));
        image->setIcon(funnelSwitchPicture());
        image->setToolButtonStyle(Qt::ToolButtonIconOnly);
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("EditFilterAddInfo%1").arg(n));
        edit->setVisible(false);
        edit->setMaximumWidth(82);
        row->addWidget(image);
        row->addWidget(edit);
        image->setFixedWidth(kClosedFilterWidth);
        panel->setFixedWidth(kClosedFilterWidth);
        f.PanelFilterAddInfo[std::size_t(n - 1)] = panel;
        f.FilterAddInfo[std::size_t(n - 1)] = image;
        f.EditFilterAddInfo[std::size_t(n - 1)] = edit;
    }
    f.NoOfItemsInProductList = new QLabel(bar);
    f.NoOfItemsInProductList->setObjectName(QStringLiteral("NoOfItemsInProductList"));
    // The type and designation filters each stand in a panel of their own, as the additional
    // information's do; the zoom sizes the panels.
    for (auto [name, off, on, edit] :
         {std::tuple{"PanelFilterType", f.ImageFilterTypeOFF, f.ImageFilterTypeON, f.FilterByType},
          std::tuple{"PanelFilterDesignation", f.ImageFilterDesignationOFF,
                     f.ImageFilterDesignationON, f.FilterByDesignation}}) {
        auto *panel = new QWidget(onHeader);
        panel->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        off->setParent(panel);
        on->setParent(panel);
        edit->setParent(panel);
        edit->setVisible(false);
        on->setVisible(false);
        row->addWidget(off);
        row->addWidget(on);
        row->addWidget(edit);
        panel->setFixedWidth(kClosedFilterWidth);
        // Compared as a string_view because name is a character pointer; comparing the pointers
        // would compare addresses, not the text.
        if (std::string_view(name) == "PanelFilterType")
            f.PanelFilterType = panel;
        else
            f.PanelFilterDesignation = panel;
    }
    // The key switch sits at the left, the stretch pushes the row count to the right edge.
    h->addWidget(f.BtnFilterByAddSearchKey);
    h->addStretch(1);
    h->addWidget(f.NoOfItemsInProductList);
    v->addWidget(bar);
    // The list's stretch factor of 1 gives it all the height the bar leaves.
    v->addWidget(m_list, 1);
    // The legend is created last, with the panel as its parent and the finished list passed in.
    f.legend = new ColourLegend(this, m_list);
}
