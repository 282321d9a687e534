#include "foundation/ui/controls/FlowLayout.h"

#include <QStyle>
#include <QWidget>

namespace {

// A group whose buttons are all hidden takes no room, not even the spacing beside it.
bool takesRoom(const QLayoutItem *item)
{
    return !item->isEmpty() && item->sizeHint().width() > 0;
}

// An item that wraps its own content (a group of buttons) and is wider than the row takes the
// whole row and the height its wrapped content needs.
QSize sizeIn(const QLayoutItem *item, int rowWidth)
{
    const QSize hint = item->sizeHint();
    if (!item->hasHeightForWidth() || hint.width() <= rowWidth)
        return hint;
    const int width = qMax(rowWidth, item->minimumSize().width());
    return {width, item->heightForWidth(width)};
}

} // namespace

FlowLayout::FlowLayout(QWidget *parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize size;
    for (const QLayoutItem *item : m_items)
        if (takesRoom(item))
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row holding everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (!takesRoom(item))
            continue;
        width += (width ? m_hSpacing : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    // Right to left, the rows start at the right edge.
    const QWidget *owner = parentWidget();
    const Qt::LayoutDirection direction = owner ? owner->layoutDirection() : Qt::LeftToRight;
    for (QLayoutItem *item : m_items) {
        if (!takesRoom(item)) {
            // A group with nothing to show gets no area: left where it was made, at its default
            // size, it would lie over the controls placed there and swallow their clicks.
            if (place && !item->isEmpty())
                item->setGeometry(QRect(area.topLeft(), QSize(0, 0)));
            continue;
        }
        const QSize hint = sizeIn(item, area.width());
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_vSpacing;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QStyle::visualRect(direction, area, QRect(QPoint(x, y), hint)));
        x += hint.width() + m_hSpacing;
        rowHeight = qMax(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    return y + rowHeight - rect.y() + m.bottom();
}
