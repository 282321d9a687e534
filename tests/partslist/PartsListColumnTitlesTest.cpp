// A parts-list column is never narrower than its title, whatever title the language gives it.
#include "partslist/PartsListModel.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/window/PartListForm.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(PartsListColumnTitles, ARenamedColumnWidensToItsTitleAndTheOthersStay)
{
    PartsListStore store;
    TPartListForm form;
    form.setStore(&store);
    QTableView *view = form.activeList();
    ASSERT_TRUE(view);
    auto *model = qobject_cast<PartsListModel *>(view->model());
    ASSERT_TRUE(model);
    const QFontMetrics fm(view->horizontalHeader()->font());
    const QString title = QStringLiteral("A title far wider than any column of a fresh list");
    // The first, a middle and the last column that are shown.
    std::vector<int> shown;
    for (int c = 0; c < PartsListColumn::Count; ++c)
        if (model->columnWidths()[std::size_t(c)] > 0)
            shown.push_back(c);
    ASSERT_GE(shown.size(), 3u);
    for (const int renamed : {shown.front(), shown[shown.size() / 2], shown.back()}) {
        std::vector<int> before;
        for (int c = 0; c < PartsListColumn::Count; ++c)
            before.push_back(view->columnWidth(c));
        const QString named = title + QString::number(renamed);
        model->setHeaderData(renamed, Qt::Horizontal, named);
        for (int c = 0; c < PartsListColumn::Count; ++c) {
            if (c == renamed)
                EXPECT_GE(view->columnWidth(c), fm.horizontalAdvance(named)) << "column " << c;
            else
                EXPECT_EQ(view->columnWidth(c), before[std::size_t(c)]) << "column " << c;
        }
    }
}

} // namespace
