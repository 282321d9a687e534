/*
 * Widens a splitter pane to at least `room` pixels and takes the added pixels from the largest
 * other pane, which never drops below zero.
 */
#include "partslist/ui/window/SplitterRoom.h"

#include <QSplitter>

#include <algorithm>

void growInSplitter(QWidget &part, int room)
{
    auto *splitter = qobject_cast<QSplitter *>(part.parentWidget());
    const int at = splitter ? splitter->indexOf(&part) : -1;
    if (at < 0)
        return;
    QList<int> sizes = splitter->sizes();
    if (sizes[at] >= room)
        return;
    const int grow = room - sizes[at];
    sizes[at] = room;
    int largest = at == 0 ? 1 : 0;
    for (int i = 0; i < sizes.size(); ++i)
        if (i != at && sizes[i] > sizes[largest])
            largest = i;
    // With one pane, `largest` starts at 1, past the end, so nothing is shrunk.
    if (largest < sizes.size() && largest != at)
        sizes[largest] = std::max(0, sizes[largest] - grow);
    splitter->setSizes(sizes);
}
