#include "ReadingDirectionHeaderView.h"

#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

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
    // Controls standing on the header (filter switches) cover the end of a title that runs into
    // them: a title with too little room beside them is shortened to what shows, so that no
    // letters end up half under a control.
    const int start = sectionViewportPosition(logicalIndex);
    const int end = start + sectionSize(logicalIndex);
    int room = end - start;
    for (const QWidget *c : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible())
            room -= std::max(0, std::min(end, c->geometry().right() + 1) -
                                    std::max(start, c->geometry().left()));
    if (room == end - start)
        return;
    room -= 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    if (option->sortIndicator != QStyleOptionHeader::None)
        room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, option, this);
    if (option->fontMetrics.horizontalAdvance(option->text) > room)
        option->text =
            option->fontMetrics.elidedText(option->text, Qt::ElideRight, std::max(0, room));
}
