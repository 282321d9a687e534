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

// What the program plugs into a spreadsheet export: the catalogue, the picture loader and the
// link builders' settings.
struct SpreadsheetEnvironment {
    LanguageState lang;
    LinkBuilder::Hosts hosts;
    LinkBuilder::BasketOptions basket;
    const ProductLookup *lookup = nullptr; // required
    PictureLoader *pictures = nullptr;     // none: no pictures
    QString FolderLocation;                // customer data folder, trailing "/"
    std::array<bool, 9> AddInfoShowOnClipboard{};
    // Rows of these variants link their configuration's data sheet.
    ConfirmedConfigurations confirmed;
};

namespace SpreadsheetSourcesFactory {

// The link of kind 0 .. 11 for a row, as the link builders make it.
QString link(const SpreadsheetEnvironment &env, int kind, const PartsListRow &row,
             const TListData &product, const QString &langPiece);

} // namespace SpreadsheetSourcesFactory

// The sources of one export over the program's catalogue, pictures and link builders. Pictures
// and top features are fetched once per product and run. qrCode encodes a text (a null image
// leaves the cell empty); topFeatures answers the quick data asked for before the run.
class CatalogueSpreadsheetSources final : public SpreadsheetSources {
public:
    using QrEncoder = std::function<QImage(const QString &text)>;
    using FeatureAnswers = std::function<QList<QPair<QString, QString>>(const QString &partNo)>;

    CatalogueSpreadsheetSources(const SpreadsheetEnvironment &env, QrEncoder qrCode,
                                FeatureAnswers topFeatures);
    ~CatalogueSpreadsheetSources() override;

    std::optional<TListData> product(const QString &partNo) const override;
    SpreadsheetPictureAnswer picture(SpreadsheetPicture kind, const PartsListRow &row,
                                     const TListData *product, bool asAddress) const override;
    QImage qrCode(const QString &text) const override;
    QString link(int kind, const PartsListRow &row, const TListData &product,
                 const QString &langPiece) const override;
    QList<QPair<QString, QString>> topFeatures(const QString &partNo) const override;

private:
    class Pictures;
    const SpreadsheetEnvironment &m_env;
    QrEncoder m_qrCode;
    FeatureAnswers m_topFeatures;
    std::unique_ptr<Pictures> m_pictures;
    // Asked once per part number: the single-cell and the column layout read them both.
    mutable QHash<QString, QList<QPair<QString, QString>>> m_features;
};
