#pragma once

#include "ClipboardWriters.h"
#include "CopyOptions.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>

// One column of additional information as the detail panel and the product list know it.
struct AddInfoColumn {
    bool shown = false;       // AddInfoShow
    bool onClipboard = false; // AddInfoShowOnClipboard
    QString description;      // AdditionalInformationDescription
    QString placeholder;      // EmptyValueAdditionalInformation
};
using AddInfoColumns = std::array<AddInfoColumn, 9>;

// The link kinds the copies of a product offer, in the order of the sheet's link rows.
enum class SheetLink { Doku, Manual, DataSheet, RelDataSheet, EPLAN, Acc, CAD, Spare, Add2Basket };
constexpr int SheetLinkCount = 9;

// What the product sheet shows of the product in the detail panel, taken when the copy runs.
struct ProductSheetInput {
    QString protocol;              // the portal of the language in force, trailing "/"
    bool ticketSystemCopy = false; // the "TRS Copy" setting: plainer layout
    QString pictureId;             // PIC_ of the row
    QString symbolId;              // SYM_ of the row
    ProductHeading heading;
    QString partNoCaption;        // the product list's column 2
    QString packagingUnitCaption; // the product list's column 4
    QString packagingUnit;        // the detail panel's quantity field
    AddInfoColumns addInfoColumns;
    std::array<QString, 9> addInfoValues; // raw values of the shown product
    bool customerKeyChosen = false;       // the customer key panel is shown and an entry chosen
    QString customerKeyCaption;           // AdditionalSearchDescription
    QString customerPartNo;
    QList<QPair<QString, QString>> quickData; // top features: name, value
    struct Link {
        QString caption; // the button's hint (CAD with "/Eplan" already added)
        QString link;
        bool available = true; // the related data sheet's tool bar, the basket button shown
    };
    std::array<Link, SheetLinkCount> links;
};

struct CopyOutput {
    QString html;
    QString text;
    qsizetype linesAfterTable = 0; // text lines below a table's rows (its legend)
};

namespace ProductSheet {
// The icon file and the option of a link kind.
const char *iconOf(SheetLink kind);
bool CopyOptions::*optionOf(SheetLink kind);
// The sheet of one product: pictures, heading, data rows and links, as HTML and as text.
CopyOutput build(const ProductSheetInput &in, const CopyOptions &options);
} // namespace ProductSheet
