#pragma once

#include "catalogue/ListData.h"
#include "productinfo/PictureLoader.h"

#include <QString>

// What the window around the pictures decides (the customer key chosen in the search-key panel,
// how far the detail area has been enlarged) and what it does for them.
class PictureSurroundings {
public:
    // The customer search-key file for a configurable product (the chosen key's PicFileName or
    // SymFileName, or the row's PIC_ for the high-resolution photo) while the search-key panel
    // is shown; empty otherwise.
    virtual QString customerPictureFile(PictureKind kind, const TListData &row) const = 0;
    // True while the detail area is enlarged enough to show the high-resolution photo in place
    // of the photo even without a pack.
    virtual bool detailAreaEnlarged() const = 0;
    // Fills the quick data sheet below the enlarged photo with the row's top features.
    virtual void refillQuickDataSheet(const TListData &row) = 0;
    // After the picture pack was downloaded: closes normally, saving everything, and starts the
    // program again, which then reads the pack.
    virtual void restartProgram() = 0;

protected:
    ~PictureSurroundings() = default;
};
