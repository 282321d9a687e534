#pragma once

#include <QHeaderView>

// A header whose column titles take the list's reading direction, as the columns themselves do:
// in a right-to-left list a title meant at the start of its column stands at the column's right.
class TReadingDirectionHeaderView : public QHeaderView {
public:
    // Takes over the settings a tree view gives its own header, so that it is a drop-in for it.
    explicit TReadingDirectionHeaderView(QHeaderView &replaced);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
