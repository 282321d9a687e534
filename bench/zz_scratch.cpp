/*
 * Times three phases of start-up: loading the embedded catalogue, calling count() on each listed
 * table (labelled by its first entry), and building a product list with default options. It prints
 * each phase and the total in milliseconds.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include <QElapsedTimer>
#include <cstdio>
int main()
{
    QElapsedTimer t; t.start();
    auto c = Catalogue::loadEmbedded();
    auto t1 = t.nsecsElapsed();
    const Catalogue &cc = *c;
    for (const TextTable *tt : {&cc.PARTNO_, &cc.TYPE_, &cc.BTN_, &cc.PACKINGUNIT_, &cc.SORTTYPE_, &cc.PIC_, &cc.SIG_, &cc.SYM_, &cc.XYNO_, &cc.ULVEXTYPE, &cc.HASACC_, &cc.TreeNode[0], &cc.TreeNode[1], &cc.TreeNode[2], &cc.TreeNode[3], &cc.TreeNode[4], &cc.BNN_ID, &cc.ProductStrings, &cc.LFP[0]}) {
        // Reads the timer right around count(), so printing stays outside the measured time.
        auto a = t.nsecsElapsed(); tt->count(); auto b = t.nsecsElapsed();
        std::printf("decode %s %.2f ms\n", tt->at(0).toString().toLatin1().constData(), (b - a) / 1e6);
    }
    auto t2 = t.nsecsElapsed();
    ProductList l; ProductListOptions o; l.build(c, o);
    auto t3 = t.nsecsElapsed();
    // The decode figure is t2 - t1, so it also counts the printf calls of the loop.
    std::printf("load %.2f decode %.2f build %.2f total %.2f\n", t1 / 1e6, (t2 - t1) / 1e6, (t3 - t2) / 1e6, t3 / 1e6);
}
