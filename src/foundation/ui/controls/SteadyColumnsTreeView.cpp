#include "SteadyColumnsTreeView.h"

void TSteadyColumnsTreeView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Moving the columns sideways and back would scroll the rows and the header twice and
    // repaint them and the scroll bar, on every key that shows a product.
    if (scrollRowInto(index, hint))
        return;
    QScrollBar *sideways = horizontalScrollBar();
    const int x = sideways->value();
    QTreeView::scrollTo(index, hint);
    sideways->setValue(x);
}

bool TSteadyColumnsTreeView::scrollRowInto(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model() || !uniformRowHeights() ||
        verticalScrollMode() != ScrollPerItem)
        return false;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        if (!isExpanded(parent))
            return false; // the tree view opens the parents first
    // Lays out what is pending; rows of one height sit at whole multiples of it from the top row.
    const QRect cell = visualRect(index);
    const int height = cell.height();
    if (height <= 0)
        return false;
    QScrollBar *vertical = verticalScrollBar();
    const int top = vertical->value();
    int item = top + cell.top() / height;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && item >= top && item < top + vertical->pageStep())
        return true;
    if (hint == PositionAtTop || (hint == EnsureVisible && item < top)) {
        vertical->setValue(item);
        return true;
    }
    // At the bottom, or centred with a preference for the row above: as many rows above it as
    // fit into the room left.
    int room = hint == PositionAtCenter ? area.height() / 2 + height - 1 : area.height();
    if (room > height) {
        while (item >= 0) {
            room -= height;
            if (room < 0) {
                ++item;
                break;
            }
            --item;
        }
    }
    vertical->setValue(item);
    return true;
}
