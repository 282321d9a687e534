#pragma once

#include "shell/LanguageState.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class ProductLookup;

// The links offered for a product key: the online search and the spare-parts catalogue.
struct ProductKeyLinks {
    QString key; // as typed
    QString searchLink;
    QString sparePartsLink;
};

// Every web address of a product: pure functions of the product's values, the language state and
// the hosts of the build. Every value that comes from a product or from the user (part numbers,
// order ids, ID codes, strokes, dealer values) is percent-encoded wherever it goes into an address.
namespace LinkBuilder {

// The maker's public file server: documents, data sheets, DXF drawings and the picture pack.
inline QString defaultFileServer()
{
    return QStringLiteral("https://files.kavro.com");
}

// Hosts of the build that are not the maker's main site (which comes with `Protocol`).
struct Hosts {
    QString fileServer = defaultFileServer();
    QString eplanPortal = QStringLiteral("https://dataportal.example.net");
    QString internalCad = QStringLiteral("https://cad.intra.kavro.com");
    QString orderPlatform = QStringLiteral("https://qdr.kavro.com");
    QString sapLaunchpad = QStringLiteral("https://launchpad.intra.kavro.com");
    QString documentSearch = QStringLiteral("http://docsearch.intra.kavro.com");
    QString appStore = QStringLiteral("https://www.kavro.com");
    // The product series of the new-products page of this catalogue release.
    QString newProductSeries = QStringLiteral("VTQX,OVMS,DGRE,CRPQ,EHMD,VZBE,NEBS,SDAT,DFPI,CMMT");
    QString newProductsRelease = QStringLiteral(" 2021-07");
};

// The values of the shown product (or of any row a copy or export asks for).
struct Product {
    QString partNo;   // PARTNO_
    QString typeCode; // TYPE_ of the record (a template for stroke products)
    QString kind;     // BTN_
    QString id1, id2; // the two input fields
    bool id2Visible = false;
    QString stroke; // the stroke field
    bool strokeShown = false;
    QString quantity; // the packing-unit field
    QString orderId;  // an entered order id (order-id mode), else empty
    bool outdated = false;
};

// The new-portal language piece of a portal piece: "en-gb_gb" gives "gb/en".
QString zepPiece(const QString &portalPiece);

QString GetDocumentationLink(const LanguageState &lang, const Hosts &hosts, const QString &partNo,
                             const QString &langPortal, bool outdated);
QString GetManualLink(const LanguageState &lang, const QString &partNo, const QString &langPortal,
                      const QString &orderId = {});
// `configuredChecked`: the configuration check was asked for and the service confirmed it.
QString GetDatasheetLink(const LanguageState &lang, const Hosts &hosts, const QString &partNo,
                         const QString &id1, const QString &langPortal, bool asPdf,
                         bool configuredChecked, bool outdated);
QString GetRelDatasheetLink(const LanguageState &lang, const ProductLookup &lookup,
                            const QString &partNo, const QString &id1, const QString &langPortal,
                            bool asPdf);
QString GetAccessoriesLink(const LanguageState &lang, const QString &partNo,
                           const QString &langPortal);
QString GetRevAccessoriesLink(const LanguageState &lang, const QString &partNo,
                              const QString &xQartoUser);
// The ID part follows the row kind that the catalogue gives for the part number; an unknown
// part gives no link.
QString GetCADLink(const LanguageState &lang, const Hosts &hosts, const ProductLookup &lookup,
                   const Product &p, bool internal);
// The picture folders of the catalogue service.
enum class PictureFolder {
    SI0, // small photo
    SI1, // photo (the line drawing of the copies and exports)
    PIC, // high-resolution photo, JPEG
    SYM, // symbol
    SY1, // high-resolution symbol
};
// A picture file of the catalogue service: `protocol` + "cat/xqarto/data/" + folder + "/" + id
// + ".png" (".jpg" in PIC); the id stays one path segment.
QString PictureLink(const QString &protocol, PictureFolder folder, const QString &id);
// The drawing (DXF) of a symbol on the maker's public file server.
QString SymbolDrawingLink(const QString &fileServer, const QString &symbolId);
// The CAD preview page of `base` (the maker's site): the order id (or app-store text) while it
// is shown, else the two ID codes.
QString CadPreviewLink(const QString &base, const QString &langReDir, const QString &partNo,
                       const QString &id1, const QString &id2, const QString *orderId);
QString GetPhotoLink(const LanguageState &lang, const QString &partNo);
QString GetSymbolLink(const LanguageState &lang, const QString &partNo);
QString GetDrawingLink(const LanguageState &lang, const QString &partNo);
QString GetSparePartsLink(const LanguageState &lang, const ProductLookup &lookup, const Product &p,
                          const QString &langPiece);
QString GetEPLANLink(const Hosts &hosts, const QString &partNo);

struct BasketOptions {
    bool olsChannel = true; // the online shop, else the in-house order platform
    bool vistrelVisible = false;
    QString vistrelCaption; // order id or "Vistrel"
    QChar decimalSeparator = u'.';
};
struct BasketLink {
    QString link;
    QString OnlineBasketURL; // the basket's base address, read by the basket page
};
// The shop's base address of the chosen channel: the online shop of the maker's site, else the
// in-house order platform.
QString OnlineBasketURL(const LanguageState &lang, const Hosts &hosts, bool olsChannel);
// Where the basket page's form sends its products: the shop's base address given.
QString BasketFormAction(const QString &onlineBasketURL);
BasketLink GetAdd2OnlineBasketLink(const LanguageState &lang, const Hosts &hosts,
                                   const ProductLookup &lookup, const Product &p,
                                   const BasketOptions &options);

// The shown product and the four alternatives of additional-information column 4.
QString GetCompareLink(const LanguageState &lang, const QString &partNo,
                       const QString &alternativesValue);
// The selected part numbers; the list text is returned through `list` when given.
QString GetProductCompareLink(const LanguageState &lang, const QStringList &partNos,
                              QString *list = nullptr);

// The comparison as its QR code carries it: the catalogue service's page in every portal
// generation, without a caller id; the list joined as GetProductCompareLink joins it.
QString GetProductCompareQRLink(const LanguageState &lang, const QStringList &partNos);

// The comparison of selected parts-list rows as it is shared with others (old portal: the
// catalogue service's own page; new portal: the article comparison).
QString GetProductCompareShareLink(const LanguageState &lang, const QStringList &partNos);
// The spare-parts catalogue comparing two ID-code pairs.
QString SparePartsCompareLink(const LanguageState &lang, const QString &id1, const QString &id2,
                              const QString &otherId1, const QString &otherId2);

struct SearchInput {
    Product product;
    bool matchcode = false;       // the settings' match-code option
    bool custKeySelected = false; // a customer key is selected in the customer-number box
    QString typeCodeShown;        // the type-code label
    QString pic;                  // PIC_ of the record
    QString supportLink;          // the support-page label's link
};
QString ProductSearchLink(const LanguageState &lang, const ProductLookup &lookup,
                          const SearchInput &in);

// The catalogue search for a text, as the copies and exports link their rows (no caller id).
QString CatalogueSearchLink(const QString &protocol, const QString &langPortal,
                            const QString &text);
// What a parts-list row is searched by: the part number, replaced by ID code 1 when there is
// one, ID code 2 appended after "|" when there is one; with a stroke, ID code 1 alone.
QString RowSearchText(const Product &row);

// Support page of a product (outdated products) and the portal search for a typed text.
QString SupportPageLink(const LanguageState &lang, const QString &partNo);
QString PortalSearchLink(const LanguageState &lang, const QString &text);
// The links of a product key on the site at `protocol`, the one the key was resolved at.
ProductKeyLinks ProductKeyLinksOf(const LanguageState &lang, const QString &protocol,
                                  const QString &key);
// A document the catalogue service named for a product (`name` already checked to stay in its
// folder).
QString ServiceDocumentLink(const QString &protocol, const QString &langPortal,
                            const QString &name);
// The support portal's page of new program versions.
QString NewVersionDownloadLink(const LanguageState &lang);
QString ProductFamilyBase(const LanguageState &lang);
QString ProductFamilyLink(const LanguageState &lang, int tag);
QString NewProductsLink(const LanguageState &lang, const Hosts &hosts, const QString &caption);
QString AppStoreLink(const LanguageState &lang, const Hosts &hosts, const QString &orderId);
// The dealer's template with "%1" the part number and, while a stroke is shown, "%2" the stroke.
QString DealerLink(const QString &linkTemplate, const QString &partNo, const QString &stroke,
                   bool strokeShown);
// The shop's login page for the user; the password is never put into an address.
QString ShopLoginLink(const LanguageState &lang, const QString &user);
// A form the user's browser posts: its fields never show in an address, a history or a log.
struct FormPost {
    QString action;
    QList<std::pair<QString, QString>> fields;
};
// The shop's direct login with the user's name and password, posted over https.
FormPost ShopLoginForm(const LanguageState &lang, const QString &user, const QString &password);
QString LaunchpadLink(const Hosts &hosts, const QString &partNo);
QString DocumentSearchLink(const Hosts &hosts, const QString &ulvexType, int languageBlock);

// The online shop of the site at `protocol`.
QString ShopURL(const QString &protocol);
// The configurator page of the site at `protocol`.
QString ConfiguratorLink(const QString &protocol);
// Pictures of the site that the copies and the basket page show.
QString CopyIconLink(const QString &protocol, const QString &iconFile);
QString CatalogueLogoLink(const QString &protocol);
QString PortalLogoLink(const QString &protocol);
QString BasketIconLink(const QString &protocol);
// The CAD part manager's download folder on the public file server.
QString PartManagerDownloadLink(const Hosts &hosts);
// The picture pack of a release on the public file server.
QString PicturePackLink(const QString &fileServer, const QString &release);

// The configurable products the engineering menu offers: the handling guide, then the three of
// process automation.
inline constexpr const char *EngineeringProductPartNo[] = {"8101020", "8101021", "8101022",
                                                           "8101023"};
// The page of an entry of the engineering menu by its tag (1 to 28), empty for a tag without
// one. For a local tool it is the page offered where the tool is not installed (the 3D design
// tool's: its setup download).
QString EngineeringPage(const LanguageState &lang, int tag);
// The calculation tools of the portal (the staff tools menu).
QString UnitConversionLink(const LanguageState &lang);
// The maker's contact page, for feedback outside the staff mode.
QString ContactLink(const LanguageState &lang);

} // namespace LinkBuilder
