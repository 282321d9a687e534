#pragma once

#include "SpreadsheetExport.h"
#include "productinfo/ConfiguredDataSheets.h"
#include "productinfo/LinkBuilder.h"
#include "shell/LanguageState.h"

#include <QHash>
#include <QImage>

#include <functional>
#include <memory>

class PictureLoader;
class ProductLookup;

// What the program plugs into a spreadsheet export: the catalogue, the picture loader, the link
// builders, and the neighbours that other parts of the program provide (QR codes, top features).
struct SpreadsheetEnvironment {
    LanguageState lang;
    LinkBuilder::Hosts hosts;
    LinkBuilder::BasketOptions basket;
    const ProductLookup *lookup = nullptr; // required
    PictureLoader *pictures = nullptr;     // required for picture columns
    QString FolderLocation;                // customer data folder, trailing "/"
    std::function<QImage(const QString &text)> qrCode;
    std::function<QList<QPair<QString, QString>>(const QString &partNo)> topFeatures;
    std::array<bool, 9> AddInfoShowOnClipboard{};
    // Rows of these variants link their configuration's data sheet.
    ConfirmedConfigurations confirmed;
};

namespace SpreadsheetSourcesFactory {

// The link of kind 0 .. 11 for a row, as the link builders make it.
QString link(const SpreadsheetEnvironment &env, int kind, const PartsListRow &row,
             const TListData &product, const QString &langPiece);

// The sources of one export. Pictures and top features are fetched once per product and run.
SpreadsheetSources make(const SpreadsheetEnvironment &env);

} // namespace SpreadsheetSourcesFactory
