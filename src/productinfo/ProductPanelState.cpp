/*
 * Builds the product panel's whole visible state as a plain value, without touching any widget.
 * The result is a set of maps keyed by control name: texts, links, colours, font colours,
 * visibility, enabled flags and tops, plus a few fields for ids, the stroke, the customer-number
 * box and the order-id button. ShowProductInformation is the entry point. With no row it fills the
 * empty state. With a row it first settles the customer-key match and the ids, then sets the
 * fields common to every kind, then builds one KindControls per row kind and writes it with
 * applyKindControls, then adds the links, the additional information and the captions. A common
 * end builds the copy texts from the ids, preferring those the state overrode over the input's.
 */
#include "ProductPanelState.h"

#include "catalogue/ProductLookup.h"
#include "catalogue/Stroke.h"
#include "productinfo/CopyCommands.h"
#include "shell/PortalGeneration.h"

#include <QLocale>

#include <algorithm>

namespace {

// Panel colours; the stored values are in blue-green-red order.
QColor bgr(unsigned v)
{
    // Splits the packed value low byte first. For example, bgr(0xF3EBFF) gives red 0xFF, green
    // 0xEB and blue 0xF3.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
const QColor kOrdinary = bgr(0xF3F3F3);
const QColor kNothing = bgr(0xF3EBFF);
const QColor kConfigurable = bgr(0xF7FFF0);
const QColor kStroke = bgr(0xF0F7FF);
const QColor kLocalFocus = bgr(0xFCF8F2);
const QColor kDeliveryFont = bgr(0x373737);
const QColor kWhite = QColor(255, 255, 255);
const QColor kYellow = QColor(255, 255, 0); // "no highlight" in the customer files
const QColor kUnresolvedInput = QColor(242, 248, 252);
const QColor kStrokeInRange = QColor(255, 150, 0);
const QColor kStrokeOutOfRange = QColor(208, 0, 25);

constexpr QChar kLineBreak = u'\n';

// An option colour that was never set (invalid) falls back to white, so the panel never gets an
// invalid background.
QColor orWhite(const QColor &c)
{
    return c.isValid() ? c : kWhite;
}

// For example, addInfoName(3) is "Label_Add_Info3"; the "_Helper" controls append to this name.
QString addInfoName(int i)
{
    return QStringLiteral("Label_Add_Info") + QString::number(i);
}

// The quantity and the parts-list button: they add the shown product to a list.
constexpr const char *kProductCountControls[] = {"EditNo", "BtnAddToPartsList"};

// The product buttons that every row kind sets.
struct KindControls {
    // The defaults describe an ordinary product. Each kind branch switches off what it lacks; acc
    // starts false because it comes from the row's HASACC_.
    bool doc = true, dataSheet = true, manual = true, cad = true, copy = true, schemlin = true,
         basket = true, revAcc = true, spare = true, acc = false;
    bool relDataSheet = false, quickData = true, delivery = true, fiori = false;
    bool cadOnline = true, compare = true, configure = false;
    // The vertical position given to both configuration buttons; the additional kind lowers it to
    // 56.
    int configureTop = 72;
};

// Writes every flag of k through the pointer-to-member tables, so the call overrides whatever
// those controls held before. Anything written after it (emptyState's product-key branch, the
// removal of the kept controls) wins over it.
void applyKindControls(ProductPanelState &s, const KindControls &k)
{
    struct Entry {
        const char *name;
        bool KindControls::*flag;
    };
    // The compare flag drives two entries, so the two compare buttons are always enabled together.
    static constexpr Entry enabled[] = {
        {"BtnDocumentation", &KindControls::doc},
        {"BtnDataSheet", &KindControls::dataSheet},
        {"BtnUserManual", &KindControls::manual},
        {"BtnCAD", &KindControls::cad},
        {"BtnCopyAll", &KindControls::copy},
        {"ButtonAdd2Schemlin", &KindControls::schemlin},
        {"BtnAdd2Basket", &KindControls::basket},
        {"BtnReverseAccessories", &KindControls::revAcc},
        {"BtnSpareParts", &KindControls::spare},
        {"BtnAccessories", &KindControls::acc},
        {"MenuItemCADOnline", &KindControls::cadOnline},
        {"BtnCompareMulti", &KindControls::compare},
        {"BtnCADCompare", &KindControls::compare},
    };
    static constexpr Entry visible[] = {
        {"ToolBarRelDataSheet", &KindControls::relDataSheet},
        {"QuickDatasheet", &KindControls::quickData},
        {"BtnDeliveryDate", &KindControls::delivery},
        {"BtnFiori", &KindControls::fiori},
        {"BtnConfigure", &KindControls::configure},
        {"BtnCheckConfiguration", &KindControls::configure},
    };
    // Each entry reads its own member of k, for example &KindControls::cad gives k.cad for
    // "BtnCAD".
    for (const Entry &e : enabled)
        s.enabled[QString::fromLatin1(e.name)] = k.*e.flag;
    for (const Entry &e : visible)
        s.visible[QString::fromLatin1(e.name)] = k.*e.flag;
    // Every call shows the button bar and hides the online-search label; emptyState reverses both
    // afterwards.
    s.visible[QStringLiteral("ToolBarMain")] = true;
    s.visible[QStringLiteral("LabelSearchSP")] = false;
    // The quantity and parts-list button are enabled for every kind here; only the product-key
    // empty state disables them again.
    for (const char *name : kProductCountControls)
        s.enabled[QString::fromLatin1(name)] = true;
    s.tops[QStringLiteral("BtnConfigure")] = k.configureTop;
    s.tops[QStringLiteral("BtnCheckConfiguration")] = k.configureTop;
}

// Controls that the configurable, stroke and additional kinds leave as the previous product set
// them.
constexpr const char *kKeptControls[] = {"MenuItemCADOnline", "BtnCompareMulti", "BtnCADCompare"};

// Every label that holds an address of the shown product.
constexpr const char *kProductLinks[] = {
    "LnkLabelDocumentation", "LnkLabelDatasheet",      "LnkLabelRelDatasheet", "LnkLabelManual",
    "LnkLabelAccessories",   "LnkLabelRevAccessories", "LnkLabelCAD",          "LnkLabelSpareParts",
    "LnkLabelEPLAN",         "LnkLabelCompareMulti",   "LabelPhoto",           "LabelDrawing",
    "LabelSymbol",           "LabelAdd2OnlineBasket",  "LabelSearch",          "LabelUlvex",
    "Label_Add_Message"};
// The panel's visible link labels of a product.
constexpr const char *kProductLinkLabels[] = {"LabelPhoto", "LabelDrawing", "LabelSymbol",
                                              "LabelAdd2OnlineBasket"};

// Cuts after the last slash of either kind. When there is none, lastIndexOf gives -1 and the whole
// string is kept. For example, "a/b\c.pdf" gives "c.pdf".
QString fileNameOfUrl(const QString &url)
{
    const qsizetype cut = std::max(url.lastIndexOf(u'/'), url.lastIndexOf(u'\\'));
    return url.mid(cut + 1);
}

// Pads with six spaces on each side so the banner text stands clear of the panel's edges.
QString banner(const QString &text)
{
    return QStringLiteral("      ") + text + QStringLiteral("      ");
}

// The browsers' entries are captioned whether or not their browser was found: a hidden entry's
// caption is seen by no one.
void setSearchMenus(ProductPanelState &s, const QString &base, const QString &copyHint)
{
    // Each menu caption is the shared base text followed by its target.
    s.texts[QStringLiteral("CopySearch")] = base + u" -> " + copyHint;
    s.texts[QStringLiteral("OutlookSearch")] = base + u" -> Outlook";
    s.texts[QStringLiteral("IESearch")] = base + u" -> Internet Explorer";
    s.texts[QStringLiteral("FFSearch")] = base + u" -> Firefox";
    s.texts[QStringLiteral("CHSearch")] = base + u" -> Chrome";
    s.texts[QStringLiteral("EDSearch")] = base + u" -> Edge";
}

// Fills the panel for no product. It switches off every product command and clears every product
// address. Where a product key was given, only its spare-parts lookup stays usable.
void emptyState(ProductPanelState &s, const PanelInput &in, const LanguageState &lang,
                const PanelOptions &o, const TextLookup &text)
{
    // The customer-number box is reset only while its panel is shown; otherwise its fields stay
    // unset in the state.
    if (o.custKeyPanelVisible) {
        s.custNoIndex = -1;
        s.custNoText = o.additionalSearchDescription;
        s.colours[QStringLiteral("CustNoCB")] = kWhite;
    }
    // Starts from the ordinary defaults and turns off every product button. relDataSheet, fiori
    // and configure are already false by default.
    KindControls none;
    none.doc = none.dataSheet = none.manual = none.cad = none.copy = none.schemlin = false;
    none.basket = none.revAcc = none.spare = none.acc = false;
    none.quickData = none.delivery = false;
    applyKindControls(s, none);
    // The online CAD page and the comparisons keep their state; their commands need a product.
    for (const char *name : kKeptControls)
        s.enabled.remove(QString::fromLatin1(name));
    // No address of the previous product may stay behind a label, button or copy command.
    for (const char *name : kProductLinks)
        s.links[QString::fromLatin1(name)].clear();
    // With the links cleared, the link labels are hidden as well.
    for (const char *name : kProductLinkLabels)
        s.visible[QString::fromLatin1(name)] = false;
    s.visible[QStringLiteral("ToolBarMain")] = false;
    s.visible[QStringLiteral("LabelSearchSP")] = true;
    for (const char *name : {"LabelStar", "LabelStar3", "LabelStarVoll", "Panel_XLength",
                             "PanelOutdatedProducts", "BtnVistrel"})
        s.visible[QString::fromLatin1(name)] = false;
    // An image of -1 means no order-id image, the same value the row path uses when it hides
    // BtnVistrel.
    s.vistrelCaption = in.vistrelCaption;
    s.vistrelImage = -1;

    for (const char *name :
         {"Label_Add_Message", "LabelDESCRIPTION", "LabelTypeCode", "LabelPartNo"})
        s.texts[QString::fromLatin1(name)].clear();
    s.visible[QStringLiteral("Label_Add_Message")] = false;
    s.colours[QStringLiteral("PanelSingleSelect")] = kNothing;
    s.colours[QStringLiteral("EditID1")] = kNothing;
    s.colours[QStringLiteral("EditID2")] = kNothing;
    s.visible[QStringLiteral("EditID2")] = true;
    // Labels 1 to 9 use option index i-1. Hidden labels are skipped untouched; shown ones are
    // emptied, with labels 5 to 9 white and 1 to 4 in the empty-panel colour.
    for (int i = 1; i <= 9; ++i) {
        s.visible[addInfoName(i)] = o.addInfoShow[std::size_t(i - 1)];
        if (!o.addInfoShow[std::size_t(i - 1)])
            continue;
        s.texts[addInfoName(i)].clear();
        s.texts[addInfoName(i) + u"_Helper"].clear();
        s.colours[addInfoName(i)] = i >= 5 ? kWhite : kNothing;
    }

    // With a product key, setProductKeyLinks sets the search text and links. hasProduct is still
    // false here, so the manual link stays cleared.
    if (in.productKey) {
        // The key's own empty state: its spare parts can still be looked up.
        setProductKeyLinks(s, *in.productKey, text);
        s.enabled[QStringLiteral("BtnSpareParts")] = true;
        // The panel's button bar stays, so that the one button left enabled can be reached.
        // There is no product: nothing to count, to add to a list or to compare.
        s.visible[QStringLiteral("ToolBarMain")] = true;
        for (const char *name : kProductCountControls)
            s.enabled[QString::fromLatin1(name)] = false;
        for (const char *name : kKeptControls)
            s.enabled[QString::fromLatin1(name)] = false;
        s.visible[QStringLiteral("EditID2")] = false;
        s.colours[QStringLiteral("EditID1")] = kUnresolvedInput;
        s.colours[QStringLiteral("EditID2")] = kUnresolvedInput;
        s.colours[QStringLiteral("PanelSingleSelect")] = kWhite;
    } else {
        s.texts[QStringLiteral("LabelSearchSP")] = text(13) + u" >" + in.editId1 + u"< Online";
        s.links[QStringLiteral("LabelSearchSP")] = LinkBuilder::PortalSearchLink(lang, in.editId1);
    }
    // Both branches above have set this text by now, so the menu captions below always carry the
    // current search label.
    const QString searchSP = s.texts.value(QStringLiteral("LabelSearchSP"));
    const QString copyHint = text(28);
    s.texts[QStringLiteral("CopyOnlineSearchFor")] = searchSP + u" -> " + copyHint;
    s.texts[QStringLiteral("OutlookOnlineSearchFor")] = searchSP + u" -> Outlook";
    s.texts[QStringLiteral("FFOnlineSearchFor")] = searchSP + u" -> Firefox";
    s.texts[QStringLiteral("CHOnlineSearchFor")] = searchSP + u" -> Chrome";
    s.texts[QStringLiteral("IEOnlineSearchFor")] = searchSP + u" -> Internet Explorer";
    s.texts[QStringLiteral("EDOnlineSearchFor")] = searchSP + u" -> Edge";
    // The key hint puts the key after a line break and a carriage return. Otherwise the hint lists
    // both typed ids, each on its own line.
    s.hints[QStringLiteral("RightButton")] =
        in.productKey
            ? QString(text(27) + u" (Support Portal):" + kLineBreak + u'\r' + in.productKey->key)
            : QString(text(27) + u" (Support Portal):" + kLineBreak + in.editId1 + kLineBreak +
                      in.editId2);
    // The window's title stays as the last product left it.
}

// The caption of additional-information label i as shown: column 4 with alternatives shows them.
QString addInfoCaption(const ProductPanelState &s, const TListData &r, const PanelOptions &o,
                       const ProductLookup &lookup, const QString &editX, int i)
{
    // Only label 4 can differ from its plain text, and only while alternatives are listed and
    // label 4 is shown (option index 3).
    const QString plain = s.texts.value(addInfoName(i));
    if (i != 4 || !o.showAlternatives || !o.addInfoShow[3])
        return plain;
    auto alternatives = CopyText::parseAlternatives(r.AdditionalInformation[3]);
    // A visible stroke panel means a stroke kind, so each alternative's type code also takes the
    // entered stroke.
    if (s.visible.value(QStringLiteral("Panel_XLength")))
        for (auto &a : alternatives)
            a.typeCode = lookup.InsertStrokeLength(a.typeCode, editX);
    const QString caption = CopyText::alternativesCaption(alternatives, o.addInfoDescription[3]);
    // When the alternatives give no caption, the plain label text is used.
    return caption.isEmpty() ? plain : caption;
}

} // namespace

// The built-in English texts for the line numbers the panel asks for. Any other line gives an
// empty string, so unknown lines show nothing.
QString englishPanelText(int line)
{
    switch (line) {
    case 11:
        return QStringLiteral("Stroke length");
    case 13:
        return QStringLiteral("Search");
    case 15:
        return QStringLiteral("Quantity");
    case 17:
        return QStringLiteral("Documentation");
    case 18:
        return QStringLiteral("Data sheet");
    case 19:
        return QStringLiteral("Accessories");
    case 20:
        return QStringLiteral("CAD");
    case 21:
        return QStringLiteral("Photo");
    case 22:
        return QStringLiteral("Drawing");
    case 23:
        return QStringLiteral("Symbol");
    case 24:
        return QStringLiteral("Spare parts");
    case 25:
        return QStringLiteral("Add to Online Basket");
    case 27:
        return QStringLiteral("Search");
    case 28:
        return QStringLiteral("Copy");
    case 29:
        return QStringLiteral("Operating instruct.");
    case 47:
        return QStringLiteral("Compare products");
    case 74:
        return QStringLiteral("Online Shop");
    case 110:
        return QStringLiteral("New products");
    case 117:
        return QStringLiteral("Shipping date");
    case 148:
        return QStringLiteral("is Accessory of..");
    case 149:
        return QStringLiteral("Configure");
    case 202:
        return QStringLiteral("United Kingdom");
    case 216:
        return QStringLiteral("Datasheet Product Reliability");
    default:
        return {};
    }
}

// A fixed English (GB) language state. Only IS_ZEP depends on the date, which PortalGeneration
// judges from block 10 and today.
LanguageState englishPanelLanguage(const QDate &today)
{
    LanguageState l;
    l.block = 10;
    l.name = QStringLiteral("EN - English GB");
    l.LangxQartoGuest = QStringLiteral("guest");
    l.LangPortal = QStringLiteral("en-gb_gb");
    l.LangReDir = QStringLiteral("en_gb");
    l.LangxQarto = QStringLiteral("engb");
    l.LangSPC = QStringLiteral("engb");
    l.LangZep = LinkBuilder::zepPiece(l.LangPortal);
    l.Protocol = QStringLiteral("https://www.kavro.com/");
    l.URL_Jump = QStringLiteral("https://www.kavro.com");
    l.OLS_Jump = QStringLiteral("https://www.kavro.com/jsl/en-gb_gb/FORMDS/login?l_user=");
    l.IS_ZEP = PortalGeneration::isZep(l.block, today);
    return l;
}

// Sets the product-key search and spare-parts links. The manual link takes the key's search link
// only when a product is shown.
void setProductKeyLinks(ProductPanelState &s, const ProductKeyLinks &key, const TextLookup &text)
{
    s.texts[QStringLiteral("LabelSearchSP")] = text(13) + u" Product Key >" + key.key + u"< Online";
    s.links[QStringLiteral("LabelSearchSP")] = key.searchLink;
    s.links[QStringLiteral("LnkLabelSpareParts")] = key.sparePartsLink;
    if (s.hasProduct)
        s.links[QStringLiteral("LnkLabelManual")] = key.searchLink;
}

// NoRange returns before touching either the field or LabelX2, so both keep what they held.
void setStrokeRange(ProductPanelState &s, const StrokeRange &range)
{
    const QString field = QStringLiteral("Edit_X");
    switch (range.state) {
    case StrokeRange::State::NoRange:
        return;
    case StrokeRange::State::InRange:
        s.colours[field] = kWhite;
        s.fontColours[field] = kStrokeInRange;
        break;
    case StrokeRange::State::OutOfRange:
        s.colours[field] = kStrokeOutOfRange;
        s.fontColours[field] = kWhite;
        break;
    }
    s.texts[QStringLiteral("LabelX2")] = range.label;
}

// With a visible, non-empty price customer number, the caption is text 117, a symbol and that
// number. Otherwise it is text 117 with text 202 in brackets.
QString DeliveryDateCaption(const PanelOptions &options, const TextLookup &text)
{
    if (options.priceCustNoVisible && !options.priceCustNo.isEmpty())
        return text(117) + QStringLiteral("  ") + QString::fromUcs4(U"\U0001F4B2") +
               options.priceCustNo + QStringLiteral("  ");
    return text(117) + u" [" + text(202) + u']';
}

// The ids and the stroke come from the state when ShowProductInformation overrode them, else from
// the input. The order id is taken only while the order-id image is 1.
LinkBuilder::Product panelProduct(const PanelInput &in, const ProductPanelState &state)
{
    LinkBuilder::Product p;
    if (in.row) {
        p.partNo = in.row->PARTNO_;
        p.typeCode = in.row->TYPE_;
        p.kind = in.row->BTN_;
        p.outdated = in.row->BTN_ == u"O";
    }
    p.id1 = state.editId1.value_or(in.editId1);
    p.id2 = state.editId2.value_or(in.editId2);
    p.id2Visible = state.visible.value(QStringLiteral("EditID2"));
    p.stroke = state.editX.value_or(in.editX);
    p.strokeShown = state.visible.value(QStringLiteral("Panel_XLength"));
    p.quantity = state.texts.value(QStringLiteral("EditNo"));
    if (in.vistrelImage == 1)
        p.orderId = in.vistrelCaption;
    return p;
}

// Staff users reach the online shop only through the shop channel; everyone else always goes
// there.
bool basketToOnlineShop(const PanelOptions &o)
{
    return o.olsChannel || !o.staff;
}

LinkBuilder::BasketOptions rowBasketOptions(const PanelOptions &o)
{
    LinkBuilder::BasketOptions basket;
    basket.olsChannel = basketToOnlineShop(o);
    // Takes the first character of the default locale's decimal point for quantities in the basket
    // address.
    basket.decimalSeparator = QLocale().decimalPoint().front();
    return basket;
}

// Adds the order-id button's visibility and caption to the row options before building the basket
// link.
LinkBuilder::BasketLink panelBasketLink(const LanguageState &lang, const PanelOptions &o,
                                        const ProductLookup &lookup, const LinkBuilder::Product &p,
                                        const OrderIdButton &orderIdButton)
{
    LinkBuilder::BasketOptions basket = rowBasketOptions(o);
    basket.vistrelVisible = orderIdButton.visible;
    basket.vistrelCaption = orderIdButton.caption;
    return LinkBuilder::GetAdd2OnlineBasketLink(lang, o.hosts, lookup, p, basket);
}

// The delivery caption and its font colour are set before the branch, so they hold for both the
// empty and the product panel.
ProductPanelState ShowProductInformation(const PanelInput &in, const LanguageState &lang,
                                         const PanelOptions &o, const ProductLookup &lookup,
                                         const TextLookup &text)
{
    ProductPanelState s;
    const QString delivery = DeliveryDateCaption(o, text);
    for (const char *name : {"BtnDeliveryDate", "RET_ShippingDate", "AT_ShippingDate"})
        s.texts[QString::fromLatin1(name)] = delivery;
    s.fontColours[QStringLiteral("BtnDeliveryDate")] = kDeliveryFont;

    const QString copyHint = text(28);
    if (!in.row) {
        emptyState(s, in, lang, o, text);
    } else {
        s.hasProduct = true;
        s.loadPictures = true;
        const TListData &r = *in.row;
        const QString &P = r.PARTNO_;
        const QString &kind = r.BTN_;
        QString id1 = in.editId1;
        QString id2 = in.editId2;
        QString editX = in.editX;

        // The message is looked up only when messages are shown; otherwise text, link and
        // visibility all end up empty or false.
        s.texts[QStringLiteral("Label_Add_Message")] =
            o.addMessageShow ? lookup.GetAddInfoForPartNo(P, 0) : QString();
        // A product without a message keeps no link of the one before.
        const bool message =
            o.addMessageShow && !s.texts[QStringLiteral("Label_Add_Message")].isEmpty();
        s.links[QStringLiteral("Label_Add_Message")] =
            message ? lookup.GetAddMessageLink(P) : QString();
        // The top bar shows the message only where a product has one.
        s.visible[QStringLiteral("Label_Add_Message")] = message;
        // The part number as shown starts from IsDIZPart with the row's first tree node; customer
        // keys may replace it below.
        QString partNoShown = lookup.IsDIZPart(P, r.TreeNode_[0]);

        // Customer search keys: mark the key of the shown product in the customer-number box.
        if (o.custKeyPanelVisible) {
            // Unless the panel came from a customer part-number search, the box is reset and the
            // index is chosen afresh from the matching key.
            int index = in.custNoIndex;
            if (!in.fromCustPartNoSearch) {
                index = -1;
                s.custNoIndex = -1;
                s.custNoText = o.additionalSearchDescription;
                s.colours[QStringLiteral("CustNoCB")] = kWhite;
            }
            // Kinds T, F and X carry codes, so a key matches them only when its ID1 equals id1 and
            // its ID2 is empty or equals id2.
            const bool withCodes = kind == u"T" || kind == u"F" || kind == u"X";
            bool matched = false;
            // The callback returns true for a key whose ids differ and false for the key it
            // marked.
            o.custKeys.forEachOfPart(P, [&](qsizetype i, const PanelCustomerKey &key) {
                if (withCodes) {
                    // For coded kinds the shown part number becomes the display text, even when
                    // this key's ids then fail to match.
                    partNoShown = lookup.GetPartNoDisplayText(r);
                    if (key.ID1 != id1 || (!key.ID2.isEmpty() && key.ID2 != id2))
                        return true;
                    // A key without ID2 shows the customer part number in place of the part number
                    // while showFastType is on.
                    if (key.ID2.isEmpty() && o.showFastType)
                        partNoShown = key.CustPartNo;
                }
                matched = true;
                s.colours[QStringLiteral("CustNoCB")] = o.custNoLegendColour;
                s.custNoText = key.CustPartNo;
                if (!in.fromCustPartNoSearch) {
                    index = int(i);
                    s.custNoIndex = int(i);
                }
                // For kinds without codes, the stroke field takes the stroke carried by the chosen
                // key's ID1. The bounds check keeps a stale index out of custKeys.
                if (!withCodes && index >= 0 && index < o.custKeys.size()) {
                    editX = Stroke::GetXLengthFromType(o.custKeys.at(index).ID1);
                    s.editX = editX;
                }
                return false;
            });
            // When a customer search finds no key matching the typed ids, the fields fall back to
            // the row's type code with no second id and no stroke.
            if (!matched && in.fromCustPartNoSearch) {
                id1 = r.TYPE_;
                id2.clear();
                editX.clear();
                s.editId1 = id1;
                s.editId2 = id2;
                s.editX = editX;
            }
        }
        s.texts[QStringLiteral("LabelPartNo")] = partNoShown;

        // Fields common to every kind.
        s.texts[QStringLiteral("EditNo")] = r.PACKINGUNIT_;
        // A packing unit other than "1" gets the empty-panel colour, so a multiple pack stands
        // out.
        s.colours[QStringLiteral("EditNo")] = r.PACKINGUNIT_ == u"1" ? kWhite : kNothing;
        s.fontColours[QStringLiteral("EditNo")] = QColor(0, 0, 0);
        s.texts[QStringLiteral("LabelTypeCode")] = r.TYPE_;
        s.texts[QStringLiteral("LabelDESCRIPTION")] = r.DESCRIPTION_;
        QColor panel = kOrdinary;
        // The second id field is shown only for parts on the two-line code list.
        const bool twoLineCode = lookup.contains(ProductLookup::List::ZweiZeiligerIDCode, P);
        s.visible[QStringLiteral("EditID2")] = twoLineCode;
        s.colours[QStringLiteral("EditID1")] = kWhite;
        s.colours[QStringLiteral("EditID2")] = kWhite;
        for (const char *name : {"Panel_XLength", "LabelStar", "PanelOutdatedProducts"})
            s.visible[QString::fromLatin1(name)] = false;

        const bool outdated = kind == u"O";
        // The order id is passed to the manual link only while the order-id image is 1.
        const QString orderId = in.vistrelImage == 1 ? in.vistrelCaption : QString();
        s.links[QStringLiteral("LnkLabelDocumentation")] =
            LinkBuilder::GetDocumentationLink(lang, o.hosts, P, lang.LangPortal, outdated);
        s.links[QStringLiteral("LnkLabelDatasheet")] = LinkBuilder::GetDatasheetLink(
            lang, o.hosts, P, id1, lang.LangPortal, false, false, outdated);
        s.links[QStringLiteral("LnkLabelRelDatasheet")] =
            LinkBuilder::GetRelDatasheetLink(lang, lookup, P, id1, lang.LangPortal, false);
        s.links[QStringLiteral("LnkLabelManual")] =
            LinkBuilder::GetManualLink(lang, P, lang.LangPortal, orderId);
        s.texts[QStringLiteral("PanelOutdatedProducts")].clear();
        s.links[QStringLiteral("LabelSearchSP")].clear();

        // By row kind; each branch sets every product button.
        KindControls k;
        // Accessories follow the row, the Fiori button follows staff, and the reliability data
        // sheet follows its list; the branches below may override each.
        k.acc = r.HASACC_;
        k.fiori = o.staff;
        k.relDataSheet = lookup.contains(ProductLookup::List::RelDataSheet, P);
        // An outdated product keeps documentation, data sheet, manual, CAD and spare parts. It
        // loses copying, reverse accessories and the portal extras, keeps the basket only for
        // staff, and points the support label at its support page.
        if (outdated) {
            k.copy = false;
            k.basket = o.staff;
            k.revAcc = false;
            k.relDataSheet = k.quickData = k.delivery = k.fiori = false;
            k.cadOnline = k.compare = false;
            s.visible[QStringLiteral("PanelOutdatedProducts")] = true;
            s.texts[QStringLiteral("PanelOutdatedProducts")] = banner(o.outdatedDescription);
            s.colours[QStringLiteral("PanelOutdatedProducts")] = orWhite(o.clOutdatedPart);
            s.fontColours[QStringLiteral("PanelOutdatedProducts")] = o.clOutdatedPartLight;
            s.links[QStringLiteral("LabelSearchSP")] = LinkBuilder::SupportPageLink(lang, P);
        } else if (kind == u"A") {
            // The group comes from the first tree node, clamped to 0..9. For example, 9003 gives
            // 3, 8000 gives 0 and 9015 gives 9, so gi always indexes within the first ten entries
            // of the option arrays.
            const int g = std::clamp(int(r.TreeNode_[0]) - 9000, 0, 9);
            const auto gi = std::size_t(g);
            panel = orWhite(o.clAdditionalPartLight[gi]);
            // Each document button is enabled only where the customer file fills its column.
            k.doc = !r.PDF_.isEmpty();
            k.dataSheet = !r.ULVEXTYPE.isEmpty();
            k.manual = !r.SYM_.isEmpty();
            k.cad = k.copy = false;
            k.basket = o.staff;
            k.revAcc = k.spare = k.acc = false;
            k.relDataSheet = k.quickData = k.delivery = k.fiori = false;
            // Configuration is offered only for parts on the KMAT_KOREA list, with its buttons
            // placed higher.
            k.configure = lookup.contains(ProductLookup::List::KMAT_KOREA, P);
            k.configureTop = 56;
            s.visible[QStringLiteral("PanelOutdatedProducts")] = true;
            s.texts[QStringLiteral("PanelOutdatedProducts")] =
                banner(o.additionalProductsDescription[gi]);
            s.colours[QStringLiteral("PanelOutdatedProducts")] = orWhite(o.clAdditionalPart[gi]);
            s.fontColours[QStringLiteral("PanelOutdatedProducts")] = o.clAdditionalPartLight[gi];
            s.texts[QStringLiteral("LabelSearchSP")].clear();
            // The customer file's own links, as they stand.
            s.links[QStringLiteral("LnkLabelDatasheet")] = r.ULVEXTYPE;
            if (!r.PDF_.isEmpty())
                s.links[QStringLiteral("LnkLabelDocumentation")] = QString::fromLocal8Bit(r.PDF_);
            if (!r.SYM_.isEmpty())
                s.links[QStringLiteral("LnkLabelManual")] = r.SYM_;
            // A picture address becomes the support link, and the banner then shows only its file
            // name; without one, the label searches the portal for id1.
            if (!r.PIC_.isEmpty()) {
                s.links[QStringLiteral("LabelSearchSP")] = r.PIC_;
                s.texts[QStringLiteral("PanelOutdatedProducts")] = fileNameOfUrl(r.PIC_);
            } else {
                s.links[QStringLiteral("LabelSearchSP")] = LinkBuilder::PortalSearchLink(lang, id1);
            }
        } else if (kind == u"F") {
            panel = kConfigurable;
            // The reliability data sheet is shown for this kind only for part number 517384.
            k.relDataSheet = P == u"517384";
            k.configure = true;
            s.texts[QStringLiteral("BtnConfigure")] = u' ' + text(149);
        } else if (kind == u"X" || kind == u"L" || kind == u"R") {
            panel = kStroke;
            if (kind == u"X")
                s.texts[QStringLiteral("Label_X")] = u' ' + text(11) + u' ';
            s.visible[QStringLiteral("Panel_XLength")] = true;
            // The type code shown has the entered stroke put in; when that changes nothing, the
            // stroke field is read back from the type code.
            const QString typeShown = lookup.InsertStrokeLength(r.TYPE_, editX);
            s.texts[QStringLiteral("LabelTypeCode")] = typeShown;
            // A stroke the type code took in stays in its field, also one with decimals that
            // reading the type code back would drop; otherwise the field shows the stroke the
            // type code carries, if any.
            if (typeShown == r.TYPE_)
                editX = Stroke::GetXLengthFromType(typeShown);
            s.editX = editX;
            // Colours the stroke field and its range label from the part's minimum and maximum
            // stroke.
            setStrokeRange(s, lookup.CheckForXLengthMinMax(P, editX));
        }
        // The delivery date needs a guest account; the language has none when it says "-".
        if (lang.LangxQartoGuest == u"-")
            k.delivery = false;
        // The kind's flags are written only now, after every branch and the guest check have
        // settled them.
        applyKindControls(s, k);
        // Only outdated and ordinary products decide the online CAD page and the comparisons.
        if (kind == u"A" || kind == u"F" || kind == u"X" || kind == u"L" || kind == u"R")
            for (const char *name : kKeptControls)
                s.enabled.remove(QString::fromLatin1(name));
        for (const char *name : kProductLinkLabels)
            s.visible[QString::fromLatin1(name)] = true;

        // A local-focus segment overrides the kind's panel colour and shows the star.
        if (r.SEG_ == u"A") {
            panel = kLocalFocus;
            s.visible[QStringLiteral("LabelStar")] = true;
        }
        s.colours[QStringLiteral("PanelSingleSelect")] = panel;

        // App-store marker; an entered order id keeps its caption and image.
        s.vistrelCaption = in.vistrelCaption;
        s.vistrelImage = in.vistrelImage;
        if (s.vistrelCaption == u"Vistrel")
            s.vistrelCaption.clear();
        if (s.vistrelCaption.isEmpty())
            s.vistrelImage = -1;
        if (lookup.contains(ProductLookup::List::PartNo_Vistrel, P)) {
            s.vistrelImage = 0;
            s.vistrelCaption = QStringLiteral("Vistrel");
        }
        s.visible[QStringLiteral("BtnVistrel")] = s.vistrelImage > -1;
        const bool star = s.visible.value(QStringLiteral("LabelStar"));
        s.visible[QStringLiteral("LabelStarVoll")] = star;
        // The third star shows only with the star and without the configure button.
        s.visible[QStringLiteral("LabelStar3")] =
            star && !s.visible.value(QStringLiteral("BtnConfigure"));

        // Further links.
        LinkBuilder::Product p = panelProduct(in, s);
        // The stroke settled above replaces the one panelProduct chose.
        p.stroke = editX;
        s.links[QStringLiteral("LnkLabelEPLAN")] = LinkBuilder::GetEPLANLink(o.hosts, P);
        s.links[QStringLiteral("LnkLabelAccessories")] =
            LinkBuilder::GetAccessoriesLink(lang, P, lang.LangPortal);
        s.links[QStringLiteral("LabelPhoto")] = LinkBuilder::GetPhotoLink(lang, P);
        s.links[QStringLiteral("LabelDrawing")] = LinkBuilder::GetDrawingLink(lang, P);
        s.links[QStringLiteral("LabelSymbol")] = LinkBuilder::GetSymbolLink(lang, P);
        // Spare parts and basket take the part number as the panel shows it.
        LinkBuilder::Product shownP = p;
        shownP.partNo = partNoShown;
        s.links[QStringLiteral("LnkLabelSpareParts")] =
            LinkBuilder::GetSparePartsLink(lang, lookup, shownP, lang.LangPortal);
        s.links[QStringLiteral("LnkLabelCAD")] =
            LinkBuilder::GetCADLink(lang, o.hosts, lookup, p, false);
        // The basket link also learns whether the order-id button is shown and its caption.
        const LinkBuilder::BasketLink basketLink =
            panelBasketLink(lang, o, lookup, shownP,
                            {s.visible.value(QStringLiteral("BtnVistrel")), s.vistrelCaption});
        s.links[QStringLiteral("LabelAdd2OnlineBasket")] = basketLink.link;
        s.OnlineBasketURL = basketLink.OnlineBasketURL;
        s.links[QStringLiteral("LnkLabelRevAccessories")] =
            LinkBuilder::GetRevAccessoriesLink(lang, P, o.xQartoUser);
        s.PFLink = LinkBuilder::ProductFamilyBase(lang);

        LinkBuilder::SearchInput search;
        search.product = p;
        search.matchcode = o.matchcode;
        // A customer key counts as selected when the box is shown and its index, from the state or
        // else from the input, is 0 or more.
        search.custKeySelected =
            o.custKeyPanelVisible && s.custNoIndex.value_or(in.custNoIndex) > -1;
        search.typeCodeShown = s.texts.value(QStringLiteral("LabelTypeCode"));
        search.pic = r.PIC_;
        search.supportLink = s.links.value(QStringLiteral("LabelSearchSP"));
        // Accessory-category rows get no product-search link; the state is new, so that entry
        // stays absent.
        if (!r.IsAccCategory)
            s.links[QStringLiteral("LabelSearch")] =
                LinkBuilder::ProductSearchLink(lang, lookup, search);
        s.links[QStringLiteral("LabelUlvex")] =
            LinkBuilder::DocumentSearchLink(o.hosts, r.ULVEXTYPE, lang.block);

        // Additional information.
        for (int i = 1; i <= 9; ++i) {
            const auto ii = std::size_t(i - 1);
            s.visible[addInfoName(i)] = o.addInfoShow[ii];
            if (!o.addInfoShow[ii])
                continue;
            const QString &value = r.AdditionalInformation[ii];
            const QColor own = o.addInfoColour[ii].isValid() ? o.addInfoColour[ii] : kWhite;
            // A label is highlighted in its own colour unless that colour is yellow or the value
            // equals the configured empty value. Otherwise labels 5 to 9 are white and 1 to 4 take
            // the panel colour. For example, a yellow label 2 takes kStroke on a stroke row.
            const bool highlight = own != kYellow && value != o.addInfoEmptyValue[ii];
            s.colours[addInfoName(i)] = highlight ? own : (i >= 5 ? kWhite : panel);
            s.texts[addInfoName(i) + u"_Helper"] = value;
            s.texts[addInfoName(i)] = o.addInfoDescription[ii] + u' ' + value;
        }

        // Window caption and search captions.
        s.windowTitle = partNoShown + u" - " + s.texts.value(QStringLiteral("LabelTypeCode")) +
                        u"  " + r.DESCRIPTION_;
        // Only labels 1 to 4 join the title, with label 4 possibly showing the alternatives.
        for (int i = 1; i <= 4; ++i)
            s.windowTitle += u"  " + addInfoCaption(s, r, o, lookup, editX, i);
        s.windowTitle += o.additionalSettingsDescription;
        s.forceOlsChannel = !o.staff;
        // Line 74 is the settings' online-shop channel (RB_OLS) in the interface language.
        const QString olsCaption = text(74);
        const bool id2Shown = s.visible.value(QStringLiteral("EditID2"));
        // The second id joins the hint only while its field is shown; the same text is the base of
        // the search menus.
        const QString hint = text(27) + u" (" + olsCaption + u"):" + kLineBreak + id1 +
                             (id2Shown ? kLineBreak + id2 : QString());
        s.hints[QStringLiteral("RightButton")] = hint;
        setSearchMenus(s, hint, copyHint);
    }

    // Common end.
    const QString id1 = s.editId1.value_or(in.editId1);
    const QString id2 = s.editId2.value_or(in.editId2);
    // Staff get a match code with these separators removed. For example, "AB-12/3" and ", 4" give
    // "AB1234".
    if (o.staff) {
        QString code = id1 + id2;
        for (QChar c : {u'+', u'-', u'/', u' ', u'.', u','})
            code.remove(c);
        s.texts[QStringLiteral("CopyID1MatchCode")] = copyHint + u": '" + code + u'\'';
    }
    s.texts[QStringLiteral("ID1CopyCode")] = copyHint + u": '" + id1 + u"' " + id2 + u'\'';
    s.visible[QStringLiteral("ImageUlvex")] = o.staff;
    // The SAP image needs an enabled documentation button, so it is never shown on the empty
    // panel.
    s.visible[QStringLiteral("ImageSAP")] =
        s.enabled.value(QStringLiteral("BtnDocumentation")) && o.useSapConnection && o.staff;
    return s;
}
