#pragma once

#include "partslist/ListRuns.h"
#include "productinfo/Documents.h"

#include <QImage>
#include <QString>

#include <functional>

class PictureLoader;
class TopFeatureSource;

// What the parts-list exports take from the rest of the program for their rows: the pictures of
// the main window, the QR encoder, the quick data of the catalogue service and the delivery date
// of the detail panel (order system included). The main window implements it, where these meet.
class ListRowSources {
public:
    virtual ~ListRowSources() = default;
    // The picture loader of the main window; none until the pictures are set up.
    virtual PictureLoader *pictures() = 0;
    // The QR code of text; a null image leaves the cell empty.
    virtual QImage qrCode(const QString &text) = 0;
    // Asked for all rows before a sheet is written, so that no web request waits on the
    // user-interface thread.
    virtual TopFeatureSource &topFeatures() = 0;
    // Answers one row's delivery date through done, some time later or at once.
    virtual void askDeliveryDate(const DeliveryDateQuery &query,
                                 std::function<void(const QString &)> done) = 0;
    // The release's document packs as the detail panel uses them; the mass download takes the
    // data sheets from there.
    virtual LocalPacks documentPacks() = 0;
};
