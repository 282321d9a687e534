#pragma once

#include "LinkBuilder.h"
#include "catalogue/CustomerDataRelease.h"
#include "catalogue/CustomerKeyList.h"
#include "catalogue/InputForms.h"
#include "catalogue/ListData.h"
#include "catalogue/StrokeRange.h"
#include "shell/LanguageState.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class ProductLookup;

// Line k of the current language block.
using TextLookup = std::function<QString(int line)>;
// The English texts of the lines the panel uses; empty for any other line.
QString englishPanelText(int line);
// English (United Kingdom), the language the panel shows until the interface language is applied.
LanguageState englishPanelLanguage(const QDate &today);

// A customer's own search key of a part, as far as the panel needs it.
using PanelCustomerKey = CustomerSearchKey;

// Options and loaded customer files that shape the panel. Colours of the customer files are
// given as they are read; invalid colours count as white.
struct PanelOptions {
    bool staff = false;     // Ulvex_Visible
    bool matchcode = false; // the settings' match-code option
    bool olsChannel = true; // online shop (else the in-house order platform)
    bool useSapConnection = false;
    QString xQartoUser;

    bool addMessageShow = false;
    std::array<bool, 9> addInfoShow{};
    std::array<QString, 9> addInfoDescription;
    std::array<QString, 9> addInfoEmptyValue;
    std::array<QColor, 9> addInfoColour;
    bool showAlternatives = false;

    QString outdatedDescription;
    QColor clOutdatedPart, clOutdatedPartLight;
    std::array<QString, 10> additionalProductsDescription; // groups 9000 to 9009
    std::array<QColor, 10> clAdditionalPart, clAdditionalPartLight;
    CustomerDataRelease release; // what of the customer files may leave the program
    QString additionalSettingsDescription;

    bool custKeyPanelVisible = false; // PanelAddSearchKey
    CustomerKeyList custKeys;
    bool showFastType = false;
    QString additionalSearchDescription;
    QColor custNoLegendColour = QColor(0xFF, 0xFF, 0xCE);

    bool priceCustNoVisible = false; // CBCustNo
    QString priceCustNo;

    LinkBuilder::Hosts hosts;
};

// The panel's inputs that change per call.
struct PanelInput {
    std::optional<TListData> row; // the focused product; none: the empty state
    QString editId1, editId2, editX;
    bool fromCustPartNoSearch = false;
    int custNoIndex = -1; // the customer-number box's selection before the call
    // The app-store button as the previous call or the order-id input left it.
    QString vistrelCaption;
    int vistrelImage = -1;
    // A product key the spare-parts back end could not resolve: the empty panel offers its links.
    std::optional<ProductKeyLinks> productKey;
};

// Everything the panel shows, by object name. Every control that any row kind touches is set for
// every row kind, so nothing of the previous product survives, except the online CAD page and the
// comparisons: configurable, stroke and additional products and the empty panel leave those as
// they were (their commands do nothing without a product). The empty panel holds no address.
struct ProductPanelState {
    bool hasProduct = false;
    QMap<QString, QString> texts;  // captions and label texts
    QMap<QString, QString> hints;  // tooltips
    QMap<QString, QString> links;  // link labels
    QMap<QString, QColor> colours; // backgrounds
    QMap<QString, QColor> fontColours;
    QMap<QString, bool> enabled;
    QMap<QString, bool> visible;
    QMap<QString, int> tops; // top positions of the configure buttons

    // Values written into the input fields; none: left as typed.
    std::optional<QString> editId1, editId2, editX;
    std::optional<int> custNoIndex;
    QString custNoText; // shown by the customer-number box when it changes

    QString vistrelCaption;
    int vistrelImage = -1;
    QString windowTitle;
    QString PFLink;
    QString OnlineBasketURL;
    bool forceOlsChannel = false; // non-staff users always add to the online shop
    bool loadPictures = false;    // photo and symbol of the row are to be loaded
};

// The detail panel's state for the focused product, or the empty state.
ProductPanelState ShowProductInformation(const PanelInput &in, const LanguageState &lang,
                                         const PanelOptions &options, const ProductLookup &lookup,
                                         const TextLookup &text = englishPanelText);

// The links of a product key: the online-search label's caption and link, the spare-parts link and,
// beside a found product, the manual link.
void setProductKeyLinks(ProductPanelState &s, const ProductKeyLinks &key, const TextLookup &text);

// The stroke field's colours and the range label for the part's permitted range; nothing when the
// part has none.
void setStrokeRange(ProductPanelState &s, const StrokeRange &range);

// The delivery-date caption, also shown by two menu items and the parts-list button's hint.
QString DeliveryDateCaption(const PanelOptions &options, const TextLookup &text);

// The link-builder snapshot of the product the state shows.
LinkBuilder::Product panelProduct(const PanelInput &in, const ProductPanelState &state);
// Whether the basket goes to the online shop: the in-house order platform is a staff choice.
bool basketToOnlineShop(const PanelOptions &o);
// The basket choices of links built for rows other than the shown product (copies, exports):
// the panel's channel and the locale's decimal separator; the order-id button belongs to the
// shown product alone.
LinkBuilder::BasketOptions rowBasketOptions(const PanelOptions &o);
// The order-id button as it stands: an entered order id, or the app-store marker.
struct OrderIdButton {
    bool visible = false;
    QString caption;
};
// The online-basket link of a product as the panel shows it (channel, order-id button, locale's
// decimal separator); p.quantity is the quantity to order.
LinkBuilder::BasketLink panelBasketLink(const LanguageState &lang, const PanelOptions &o,
                                        const ProductLookup &lookup, const LinkBuilder::Product &p,
                                        const OrderIdButton &orderIdButton);
