/*
 * Copies the load and clipboard flags of the nine information files, and the enciphered-products
 * flag, from the add-on data into fixed arrays indexed n − 1. Queries range-check n and then
 * combine those flags with a row's position.
 */
#include "CustomerDataRelease.h"

#include "catalogue/AddOnFiles.h"

CustomerDataRelease::CustomerDataRelease(const AddOn::Data *data)
{
    if (!data)
        return;
    // Files are read from slots 1 to 9 of addInfo; slot 0 is not read.
    for (int n = 1; n <= 9; ++n) {
        const auto &file = data->addInfo[std::size_t(n)];
        m_show[std::size_t(n - 1)] = file.has_value();
        m_onClipboard[std::size_t(n - 1)] = file && file->AddInfoShowOnClipboard;
    }
    m_crypted = data->products && data->products->IsAddProductsCrypted;
}

bool CustomerDataRelease::AddInfoShow(int n) const
{
    return n >= 1 && n <= 9 && m_show[std::size_t(n - 1)];
}

bool CustomerDataRelease::AddInfoShowOnClipboard(int n) const
{
    return AddInfoShow(n) && m_onClipboard[std::size_t(n - 1)];
}

bool CustomerDataRelease::rowLeaves(const TListData &row) const
{
    // Accessory-category rows never leave, and neither do rows whose BTN_ is "A" while the
    // products are enciphered.
    return !row.IsAccCategory && !(m_crypted && row.BTN_ == u"A");
}

bool CustomerDataRelease::addInfoLeaves(int n, int position) const
{
    // Example: a loaded file kept off the clipboard leaves at position 10 but not at 11.
    return AddInfoShow(n) && leavesAt(AddInfoShowOnClipboard(n), position);
}
