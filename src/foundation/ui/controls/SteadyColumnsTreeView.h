#pragma once

#include <QScrollBar>
#include <QTreeView>

// A list whose columns stay where the user scrolled them: bringing a row into view (a search, a
// click, a key, the zoom) scrolls up or down only. A row's cell wider than the list would
// otherwise push the columns left of it out of sight.
class TSteadyColumnsTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        QScrollBar *sideways = horizontalScrollBar();
        const int x = sideways->value();
        QTreeView::scrollTo(index, hint);
        sideways->setValue(x);
    }
};
