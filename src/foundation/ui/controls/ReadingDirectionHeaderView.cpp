#include "ReadingDirectionHeaderView.h"

#include <QStyle>
#include <QStyleOptionHeader>

TReadingDirectionHeaderView::TReadingDirectionHeaderView(QHeaderView &replaced)
    : QHeaderView(replaced.orientation(), replaced.parentWidget())
{
    setSectionsMovable(replaced.sectionsMovable());
    setStretchLastSection(replaced.stretchLastSection());
    setDefaultAlignment(replaced.defaultAlignment());
}

void TReadingDirectionHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option,
                                                          int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The style hands the title's side to the painter, which takes the direction from the
    // title's letters: a Latin title would keep to the left of a right-to-left column, under the
    // buttons standing at that end. The side is mirrored here; the letters keep their own order.
    option->textAlignment = QStyle::visualAlignment(option->direction, option->textAlignment);
}
