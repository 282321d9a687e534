/*
 * Builds what the main window shows for a multi-selection. The command flags come from the raw
 * number of selected rows, and the lines join the type code, part number, description and the
 * chosen additional information with tabs.
 */
#include "MultiSelection.h"

namespace MultiSelection {

MultiSelectionView build(const std::vector<const TListData *> &rows,
                         const std::array<bool, 4> &addInfoOnClipboard)
{
    MultiSelectionView v;
    const std::size_t c = rows.size();
    // These limits count every pointer passed in, including null pointers and accessory
    // categories, so cadCompare holds for at most two rows.
    v.basket = c < 100;
    v.partsList = c < 5000;
    v.compare = c < 20;
    v.cadCompare = c < 3;
    for (const TListData *row : rows) {
        if (!row || row->IsAccCategory)
            continue;
        ++v.products;
        if (v.products > MultiSelectionView::kMaxLines)
            continue; // only counted from here on
        // The twentieth product is shown as "..." and every later one is only counted, so at most
        // 19 product lines appear.
        if (v.products == MultiSelectionView::kMaxLines) {
            v.lines << QStringLiteral("...");
            continue;
        }
        QString line = row->TYPE_ + u'\t' + row->PARTNO_ + u'\t' + row->DESCRIPTION_;
        for (std::size_t m = 0; m < addInfoOnClipboard.size(); ++m)
            if (addInfoOnClipboard[m])
                line += u'\t' + row->AdditionalInformation[m];
        v.lines << line;
    }
    return v;
}

} // namespace MultiSelection
