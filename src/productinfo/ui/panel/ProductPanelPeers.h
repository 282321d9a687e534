#pragma once

#include "catalogue/ListData.h"
#include "foundation/Launcher.h"

#include <optional>

class TLnkLabel;

// What the detail panel hands over to the groups beside it; the product-information group, which
// builds the panel, implements it.
class ProductPanelPeers {
public:
    // The photo and symbol of the row now shown; none: the panel shows no product.
    virtual void loadPictures(const std::optional<TListData> &row) = 0;
    // A link label opened in a browser other than the desktop's default. The copy commands'
    // shared routine starts it, which also keeps the link's block for a later copy, and shows its
    // own warnings.
    virtual LaunchResult openInChosenBrowser(TLnkLabel *label, Browser browser) = 0;

protected:
    ~ProductPanelPeers() = default;
};
