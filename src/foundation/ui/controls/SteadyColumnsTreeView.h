#pragma once

#include <QScrollBar>
#include <QTreeView>

// A list whose columns stay where the user scrolled them: bringing a row into view (a search, a
// click, a key, the zoom) scrolls up or down only. A row's cell wider than the list would
// otherwise push the columns left of it out of sight.
class TSteadyColumnsTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    // The row's place among the rows from the top, for rows of one height scrolled by rows;
    // false where that does not hold or the row is not laid out (under a closed parent).
    bool scrollRowInto(const QModelIndex &index, ScrollHint hint);
};
