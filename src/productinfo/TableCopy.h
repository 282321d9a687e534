#pragma once

#include "LinkBuilder.h"
#include "ProductSheet.h"
#include "catalogue/ListData.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <vector>

// One selected row of the product list, as the table copy reads it.
struct TableCopyRow {
    int number = 0;        // position in the selection, from 1
    QString partNoDisplay; // the part number as the product list shows it
    QString partNo;        // PARTNO_
    QString typeCode;      // TYPE_
    QString description;   // DESCRIPTION_
    QString packingUnit;   // PACKINGUNIT_
    QString pictureId;     // PIC_
    QString symbolId;      // SYM_
    QString kind;          // BTN_
    QString sortGroup;     // SEG_
    int firstCategory = 0; // TreeNode_[0]
    std::array<QString, 9> addInfo;
    QList<QPair<QString, QString>> quickData; // the row's top features
    // Links by SheetLink kind, built for this row (its own codes, stroke and packing unit).
    std::array<QString, SheetLinkCount> links;
};

// Texts and colours of the run that do not come from the rows.
struct TableCopyContext {
    QString protocol;   // trailing "/"
    QString langPortal; // the portal language piece
    QString photoCaption, symbolCaption;
    QString partNoCaption, typeCaption, descriptionCaption, packingUnitCaption;
    QString linksCaption; // the links group's caption
    AddInfoColumns addInfoColumns;
    // Additional information i offered in the dialog (its check box visible).
    std::array<bool, 9> addInfoOffered{};
    std::array<QColor, 8> addProductColours; // legend colours of groups 1 to 8
    // Legend texts: core range, groups 1 to 8, phased out, configurable, X-length.
    QString legendCore, legendOutdated, legendConfigurable, legendStroke;
    std::array<QString, 8> legendGroups;
};

// What the link builders need for the rows of one run.
struct TableLinkContext {
    const LanguageState *lang = nullptr;
    const LinkBuilder::Hosts *hosts = nullptr;
    const ProductLookup *lookup = nullptr;
    LinkBuilder::BasketOptions basket;
    // The product of the detail panel: its ID codes, stroke and quantity belong to it alone.
    LinkBuilder::Product focused;
};

namespace TableCopy {
// A selected row of the list, numbered from 1 in selection order.
TableCopyRow rowFrom(const TListData &data, int number, const ProductLookup &lookup);
// The links of the chosen kinds for one row: the focused row uses the panel's codes, stroke and
// quantity, every other row its own part number and packing unit without codes or stroke.
void buildLinks(TableCopyRow &row, const TableLinkContext &ctx, const CopyOptions &options);
// The HTML table and the tab-separated text of the rows, followed by the legend of the colour
// codes that occurred. Every text line holds exactly the header's cells; tabs and line breaks
// inside values become blanks.
CopyOutput build(const std::vector<TableCopyRow> &rows, const TableCopyContext &context,
                 const CopyOptions &options);
// "#RRGGBB".
QString colourText(const QColor &c);
} // namespace TableCopy
