/*
 * Assembles web addresses for a product by joining strings. Most functions start from
 * lang.Protocol, which is joined directly to paths such as "cat/" with no separator added, or from
 * a Hosts field. They add a language piece and a page path, percent-encode each product or user
 * value through enc, and often end with the caller id. The common branch is lang.IS_ZEP, which
 * picks the LangZep layout over the LangPortal or LangReDir pages. Functions that need catalogue
 * data ask ProductLookup for the row kind (BTN_) or a list entry. No function keeps state, so they
 * can be called in any order.
 */
#include "LinkBuilder.h"

#include "catalogue/InputForms.h"
#include "catalogue/ProductLookup.h"
#include "foundation/TextUtils.h"
#include "foundation/UrlUtils.h"

#include <QUrl>

namespace LinkBuilder {

namespace {
// Holds no leading separator, so each caller adds '&' or '?' before it. EngineeringPage builds its
// own '&'-prefixed copy.
const QString kCaller = QStringLiteral("CallerID=Orvanta");

// Each part number, ID code, order id, stroke and user value passes through here before it enters
// an address. The escaping rules are those of UrlUtils::UrlEncode.
QString enc(const QString &s)
{
    return UrlUtils::UrlEncode(s);
}

// Row kinds whose type code carries a stroke length. GetCADLink and GetAdd2OnlineBasketLink treat
// all three alike.
bool isStrokeKind(const QString &kind)
{
    return kind == u"X" || kind == u"L" || kind == u"R";
}

// The new-portal product page: site, country/language piece, "/a/" and the part number.
QString zepArticle(const LanguageState &lang, const QString &zep, const QString &partNo)
{
    // The second argument is either zepPiece(langPortal) or lang.LangZep, depending on the caller.
    return lang.Protocol + zep + u"/a/" + enc(partNo);
}
} // namespace

// Only the first two and last two characters are read, so the middle of the piece is dropped.
// Example: "fr-be_be" gives right(2) "be" and left(2) "fr", so the result is "be/fr".
QString zepPiece(const QString &portalPiece)
{
    return portalPiece.right(2) + u'/' + portalPiece.left(2);
}

// Picks one of three layouts in priority order. An outdated product always gets a static HTML page
// on the file server, whatever the language. Next comes the IS_ZEP article page that opens the
// catalogue PDF. Otherwise the result is the catalogue documents page for langPortal.
QString GetDocumentationLink(const LanguageState &lang, const Hosts &hosts, const QString &partNo,
                             const QString &langPortal, bool outdated)
{
    if (outdated)
        return hosts.fileServer + u"/Public/PNEUMATIC/SOFTWARE_SERVICE/Documentation/" +
               enc(partNo) + u".html";
    if (lang.IS_ZEP)
        return zepArticle(lang, zepPiece(langPortal), partNo) + u"/?autoShowCatPDF=true&" + kCaller;
    return lang.Protocol + u"cat/" + langPortal + u"/Qarto3WebDocuments.asp?part=" + enc(partNo) +
           u'&' + kCaller;
}

// An entered order id takes precedence and is searched instead of the part number, so partNo is
// then unused. Without one, the IS_ZEP branch opens the article's support tab and the other branch
// searches the support portal for the part number on tab 3.
QString GetManualLink(const LanguageState &lang, const QString &partNo, const QString &langPortal,
                      const QString &orderId)
{
    if (!orderId.isEmpty()) {
        if (lang.IS_ZEP)
            return lang.Protocol + lang.LangZep + u"/search/?text=" + enc(orderId) + u'&' + kCaller;
        return lang.Protocol + u"net/" + langPortal + u"/SupportPortal/default.aspx?q=" +
               enc(orderId) + u"&tab=3&" + kCaller;
    }
    if (lang.IS_ZEP)
        return zepArticle(lang, zepPiece(langPortal), partNo) +
               u"/?tab=SUPPORT_PORTAL&jumpToAnchor=true&supportPortalTab=technical_documentation&" +
               kCaller;
    return lang.Protocol + u"net/" + langPortal + u"/SupportPortal/default.aspx?q=" + enc(partNo) +
           u"&tab=3&" + kCaller;
}

// Checks outdated first, then configuredChecked, then IS_ZEP, then falls back to the catalogue
// page. Only the configuredChecked branch sends id1, and it uses LangZep even when IS_ZEP is
// false. asPdf affects only that branch and the last one.
QString GetDatasheetLink(const LanguageState &lang, const Hosts &hosts, const QString &partNo,
                         const QString &id1, const QString &langPortal, bool asPdf,
                         bool configuredChecked, bool outdated)
{
    if (outdated)
        return hosts.fileServer + u"/Public/PNEUMATIC/SOFTWARE_SERVICE/DataSheet/" + enc(partNo) +
               u".html";
    if (configuredChecked)
        return lang.Protocol + lang.LangZep + u"/npc/npc-datasheet-ui/datasheet.do?product=" +
               enc(id1) + (asPdf ? u"&outputformat=pdf" : u"") + u'&' + kCaller;
    if (lang.IS_ZEP)
        return lang.Protocol + lang.LangZep + u"/a/download-document/datasheet/" + enc(partNo) +
               u"/?" + kCaller;
    return lang.Protocol + u"cat/" + langPortal + u"/Qarto3WebDataSheet.asp?part=" + enc(partNo) +
           (asPdf ? u"&pdf=true" : u"") + u'&' + kCaller;
}

QString GetRelDatasheetLink(const LanguageState &lang, const ProductLookup &lookup,
                            const QString &partNo, const QString &id1, const QString &langPortal,
                            bool asPdf)
{
    // The built-in configurable valve has a reliability data sheet per configuration.
    const bool configurableValve = partNo == u"517384";
    // Any other part number must be in the RelDataSheet list, or the empty result means no link.
    if (!configurableValve && !lookup.contains(ProductLookup::List::RelDataSheet, partNo))
        return {};
    // For the configurable valve, the lookup maps the configuration in id1 to the reference sent
    // as partno. Every other part is sent as itself.
    const QString p = configurableValve ? lookup.GetRelDataSheetReference(partNo, id1) : partNo;
    return lang.Protocol + u"eap/" + langPortal + u"/ReliabilityDatasheet/start.do?partno=" +
           enc(p) + (asPdf ? u"&outputformat=pdf" : u"") + u'&' + kCaller;
}

// Unlike the documentation and manual links, the IS_ZEP branch here uses lang.LangZep directly
// instead of zepPiece(langPortal). langPortal only feeds the other branch.
QString GetAccessoriesLink(const LanguageState &lang, const QString &partNo,
                           const QString &langPortal)
{
    if (lang.IS_ZEP)
        return zepArticle(lang, lang.LangZep, partNo) + u"/?tab=ACCESSORIES&jumpToAnchor=true&" +
               kCaller;
    return lang.Protocol + u"cat/" + langPortal + u"/Qarto3WebAccessories.asp?part=" + enc(partNo) +
           u'&' + kCaller;
}

QString GetRevAccessoriesLink(const LanguageState &lang, const QString &partNo,
                              const QString &xQartoUser)
{
    const QString user = enc(xQartoUser);
    // The same encoded user value fills both xU and xP, and no caller id is appended.
    return lang.Protocol + u"cat/xqarto/xqarto.asp?xR=Qarto3WebMainAccV1&xU=" + user + u"&xP=" +
           user + u"&Reverse=-1&xL=" + lang.LangxQarto + u"&CurrentNode=" + enc(partNo);
}

// Returns empty when the lookup has no row for the part. internal switches to the internal CAD
// host with LangReDir. Otherwise the public page uses lang.LangPortal, not a parameter.
QString GetCADLink(const LanguageState &lang, const Hosts &hosts, const ProductLookup &lookup,
                   const Product &p, bool internal)
{
    const std::optional<TListData> row = lookup.GetDataForPartNo(p.partNo);
    if (!row)
        return {};
    // Later rules win: configurable codes, then an order id, then the stroke type code.
    QString ids;
    // Example: kind "F" with id1 "A 1" and no order id gives "&IDCODE1=A1", because whitespace is
    // removed first. An order id then replaces the whole pair, and IDCODE2 is sent only when id2
    // has text.
    if (row->BTN_ == u"F") {
        ids = u"&IDCODE1=" + enc(TextUtils::RemoveWhiteSpace(p.id1));
        if (!p.id2.isEmpty())
            ids += u"&IDCODE2=" + enc(TextUtils::RemoveWhiteSpace(p.id2));
    }
    if (!p.orderId.isEmpty())
        ids = u"&IDCODE1=" + enc(p.orderId);
    // InsertStrokeLength receives the row's TYPE_ and the stroke. Its result becomes the only ID
    // code, discarding any earlier pair or order id.
    if (isStrokeKind(row->BTN_))
        ids = u"&IDCODE1=" + enc(lookup.InsertStrokeLength(row->TYPE_, p.stroke));
    if (internal)
        return hosts.internalCad + u"/eap/" + lang.LangReDir +
               u"/Qarto3CAD2Internal/start.do?PartNo=" + enc(p.partNo) + ids;
    return lang.Protocol + u"cat/" + lang.LangPortal + u"/Qarto3WebCAD.asp?part=" + enc(p.partNo) +
           u"&CADCallerId=OV" + ids;
}

QString PictureLink(const QString &protocol, PictureFolder folder, const QString &id)
{
    // name and ext start at the SI1 values, so the SI1 case only breaks. PIC is the only folder
    // that changes the extension.
    QStringView name = u"SI1";
    QStringView ext = u".png";
    switch (folder) {
    case PictureFolder::SI0:
        name = u"SI0";
        break;
    case PictureFolder::SI1:
        break;
    case PictureFolder::PIC:
        name = u"PIC";
        ext = u".jpg";
        break;
    case PictureFolder::SYM:
        name = u"SYM";
        break;
    case PictureFolder::SY1:
        name = u"SY1";
        break;
    }
    return protocol + u"cat/xqarto/data/" + name + u'/' + enc(id) + ext;
}

QString CadPreviewLink(const QString &base, const QString &langReDir, const QString &partNo,
                       const QString &id1, const QString &id2, const QString *orderId)
{
    // A non-null orderId wins even when it points at an empty string, giving "&id1=" and no id2.
    // With null, both ID codes are sent, each possibly empty.
    const QString ids = orderId ? QString(u"&id1=" + enc(*orderId))
                                : QString(u"&id1=" + enc(id1) + u"&id2=" + enc(id2));
    return base + u"eap/" + langReDir + u"/Qarto3CAD2Preview/start.do?part=" + enc(partNo) + ids +
           u'&' + kCaller;
}

QString SymbolDrawingLink(const QString &fileServer, const QString &symbolId)
{
    return fileServer + u"/Public/PNEUMATIC/SOFTWARE_SERVICE/Pictures/DXF/" + enc(symbolId) +
           u".dxf";
}

// Shared by the photo, symbol and drawing links, which differ only in type. type is appended
// without encoding, and its callers pass fixed literals.
static QString partImage(const LanguageState &lang, const QString &partNo, QStringView type)
{
    return lang.Protocol + u"cat/" + lang.LangPortal + u"/Qarto3PartImage.asp?part=" + enc(partNo) +
           u"&type=" + type;
}

QString GetPhotoLink(const LanguageState &lang, const QString &partNo)
{
    return partImage(lang, partNo, u"photo");
}

QString GetSymbolLink(const LanguageState &lang, const QString &partNo)
{
    return partImage(lang, partNo, u"symbolhires");
}

QString GetDrawingLink(const LanguageState &lang, const QString &partNo)
{
    return partImage(lang, partNo, u"linedraw");
}

// Priority: if lookup.IsBrimoPartNo is true or id1 passes OrderID_PreCheck, the ID-code pair is
// searched. Otherwise an entered order id is searched, and failing that the part number. The two
// codes are encoded separately, so the literal '|' between them stays a separator.
QString GetSparePartsLink(const LanguageState &lang, const ProductLookup &lookup, const Product &p,
                          const QString &langPiece)
{
    const QString base = lang.Protocol + u"spc/" + langPiece + u"/SparePartsCatalogue/?search=";
    if (lookup.IsBrimoPartNo(p.partNo) || ::OrderID_PreCheck(p.id1))
        return base + enc(p.id1) + u'|' + enc(p.id2) + u'&' + kCaller;
    if (!p.orderId.isEmpty())
        return base + enc(p.orderId) + u'&' + kCaller;
    return base + enc(p.partNo) + u'&' + kCaller;
}

QString GetEPLANLink(const Hosts &hosts, const QString &partNo)
{
    return hosts.eplanPortal + u"/portal/auto/part/QVM." + enc(partNo) + u'&' + kCaller;
}

QString ShopURL(const QString &protocol)
{
    return protocol + u"ols";
}

QString OnlineBasketURL(const LanguageState &lang, const Hosts &hosts, bool olsChannel)
{
    // true picks the shop under the site's own protocol. false picks the order-platform host,
    // which does not depend on the language.
    return olsChannel ? ShopURL(lang.Protocol) : hosts.orderPlatform;
}

QString BasketFormAction(const QString &onlineBasketURL)
{
    // Both the basket link and the basket page's form use this address, so they stay in step.
    return onlineBasketURL + u"/addtobasket/wrap";
}

// Describes one product as the first basket item: the parameters carry the _1 suffix. The row kind
// decides which of ic1, ic2 and xm get values. An unknown part or another kind leaves all three
// empty but still sends the parameters. OnlineBasketURL is returned as well, so the basket page
// can reuse the base.
BasketLink GetAdd2OnlineBasketLink(const LanguageState &lang, const Hosts &hosts,
                                   const ProductLookup &lookup, const Product &p,
                                   const BasketOptions &options)
{
    BasketLink out;
    out.OnlineBasketURL = OnlineBasketURL(lang, hosts, options.olsChannel);
    QString ic1;
    QString ic2;
    QString xm;
    // Cleared only when the caption replaces the ID codes. ic2_1 is then left out entirely rather
    // than sent empty.
    bool withIc2 = true;
    if (const std::optional<TListData> row = lookup.GetDataForPartNo(p.partNo)) {
        const QString &kind = row->BTN_;
        if (kind == u"F" && options.vistrelVisible) {
            ic1 = enc(options.vistrelCaption);
            withIc2 = false;
        } else if (kind == u"F") {
            ic1 = enc(TextUtils::RemoveWhiteSpace(p.id1));
            ic2 = enc(TextUtils::RemoveWhiteSpace(p.id2));
        } else if (isStrokeKind(kind)) {
            QString stroke = p.stroke;
            // Example: stroke "12.5" with decimalSeparator ',' becomes "12,5". enc turns the comma
            // into "%2C", and the replace below restores it, so xm is "12,5". Only the first '.'
            // is swapped.
            const qsizetype dot = stroke.indexOf(u'.');
            if (dot >= 0)
                stroke[dot] = options.decimalSeparator;
            // A decimal comma stays readable; everything else that could end the value is escaped.
            xm = enc(stroke).replace(QStringLiteral("%2C"), QStringLiteral(","));
        } else if (kind == u"OID" || kind == u"Mirdo" || kind == u"Grelvo") {
            ic1 = enc(options.vistrelCaption);
        }
    }
    out.link = BasketFormAction(out.OnlineBasketURL) + u"?m_1=" + enc(p.partNo) + u"&q_1=" +
               enc(p.quantity) + u"&ic1_1=" + ic1 + (withIc2 ? u"&ic2_1=" + ic2 : QString()) +
               u"&xm_1=" + xm + u'&' + kCaller;
    return out;
}

// list must already be encoded and joined with the separator of the branch, ',' for IS_ZEP and ';'
// otherwise. It is inserted as given.
static QString compareAddress(const LanguageState &lang, const QString &list)
{
    if (lang.IS_ZEP)
        return lang.Protocol + lang.LangZep + u"/article-comparison/?articles=" + list + u'&' +
               kCaller;
    return lang.Protocol + u"cat/" + lang.LangReDir + u"/Qarto3WebPartCompare.asp?parts=" + list +
           u'&' + kCaller;
}

QString GetCompareLink(const LanguageState &lang, const QString &partNo,
                       const QString &alternativesValue)
{
    const QChar sep = lang.IS_ZEP ? u',' : u';';
    QString list = enc(partNo);
    // Tokens 1, 3, 5 and 7 from TextUtils::GetToken are taken. Each is appended with its separator
    // even when empty, so the list always has five entries.
    for (int field : {1, 3, 5, 7})
        list += sep + enc(TextUtils::GetToken(alternativesValue, u";", field));
    return compareAddress(lang, list);
}

QString GetProductCompareShareLink(const LanguageState &lang, const QStringList &partNos)
{
    // IS_ZEP shares the ordinary comparison address. Otherwise the xqarto page gets the language
    // as a lang parameter and ';' joins.
    if (lang.IS_ZEP)
        return GetProductCompareLink(lang, partNos);
    QStringList encoded;
    for (const QString &p : partNos)
        encoded << enc(p);
    return lang.Protocol + u"cat/xqarto/Qarto3WebPartCompare.asp?lang=" + lang.LangReDir +
           u"&parts=" + encoded.join(u';') + u'&' + kCaller;
}

QString SparePartsCompareLink(const LanguageState &lang, const QString &id1, const QString &id2,
                              const QString &otherId1, const QString &otherId2)
{
    return lang.Protocol + u"spc/" + lang.LangPortal + u"/SparePartsCatalogue/?search=" + enc(id1) +
           u'|' + enc(id2) + u'|' + enc(otherId1) + u'|' + enc(otherId2) + u'&' + kCaller;
}

QString GetProductCompareLink(const LanguageState &lang, const QStringList &partNos, QString *list)
{
    QStringList encoded;
    for (const QString &p : partNos)
        encoded << enc(p);
    const QString joined = encoded.join(lang.IS_ZEP ? u',' : u';');
    // The joined text is written out before the address is built, so callers can reuse exactly the
    // same list.
    if (list)
        *list = joined;
    return compareAddress(lang, joined);
}

QString GetProductCompareQRLink(const LanguageState &lang, const QStringList &partNos)
{
    QString joined;
    // Only the list is wanted here; the address that GetProductCompareLink returns is discarded.
    GetProductCompareLink(lang, partNos, &joined);
    return lang.Protocol + u"cat/" + lang.LangReDir + u"/Qarto3WebPartCompare.asp?parts=" + joined;
}

QString ProductSearchLink(const LanguageState &lang, const ProductLookup &lookup,
                          const SearchInput &in)
{
    const Product &p = in.product;
    // Kinds A and O skip the search entirely and return PIC_, or the support link when PIC_ is
    // empty. For the rest, each later rule below overrides q. The order is: part number, id1 when
    // it differs from the type code, the id1|id2 pair, the stroke-inserted type code, and finally
    // the shown type code.
    if (p.kind == u"A" || p.kind == u"O")
        return in.pic.isEmpty() ? in.supportLink : in.pic;

    QString q = p.partNo;
    if (in.matchcode) {
        // Example: with matchcode, id1 "AB-12/3" and type code "AB 12.3" both strip to "AB123", so
        // q stays the part number.
        const auto strip = [](const QString &s) -> QString {
            QString out = s;
            for (QChar c : {u'-', u'/', u' ', u'.', u','})
                out.remove(c);
            return out;
        };
        if (strip(p.id1) != strip(p.typeCode))
            q = p.id1;
    } else if (p.id1 != p.typeCode) {
        q = p.id1;
    }
    if (p.id2Visible && !p.id2.isEmpty())
        q = TextUtils::RemoveWhiteSpace(QString(p.id1 + u'|' + p.id2));
    if (p.strokeShown)
        q = lookup.InsertStrokeLength(p.typeCode, p.stroke);
    // Kind T always uses the shown type-code label. A selected customer key does the same for
    // every kind except F.
    if (p.kind == u"T" || (p.kind != u"F" && in.custKeySelected))
        q = in.typeCodeShown;

    if (lang.IS_ZEP) {
        // A configured product (kind F, or a shown stroke) whose id1 is neither its type code nor
        // its part number opens the article with the configurator. identCode2 depends on
        // id2Visible alone, even when id2 is empty.
        if ((p.kind == u"F" || p.strokeShown) && p.id1 != p.typeCode && p.id1 != p.partNo)
            return zepArticle(lang, lang.LangZep, p.partNo) + u"/?identCode1=" + enc(p.id1) +
                   (p.id2Visible ? u"&identCode2=" + enc(p.id2) : QString()) +
                   u"&autoShowConfigurator=true&" + kCaller;
        // When no rule replaced the part number, the article page is linked directly instead of
        // searched.
        if (q == p.partNo)
            return zepArticle(lang, lang.LangZep, p.partNo) + u"/?" + kCaller;
        return lang.Protocol + lang.LangZep + u"/search/?text=" + enc(q) + u'&' + kCaller;
    }
    // Outside IS_ZEP every q, including a bare part number, goes to the catalogue search.
    return CatalogueSearchLink(lang.Protocol, lang.LangPortal, q) + u'&' + kCaller;
}

QString CatalogueSearchLink(const QString &protocol, const QString &langPortal, const QString &text)
{
    return protocol + u"cat/" + langPortal + u"/search?query=" + enc(text);
}

QString RowSearchText(const Product &row)
{
    // Example: id1 "X1" and id2 "Y2" give "X1|Y2", and a non-empty stroke then reduces this to
    // "X1". With id1 empty and no stroke, id2 follows the part number.
    QString text = row.id1.isEmpty() ? row.partNo : row.id1;
    if (!row.id2.isEmpty())
        text += u'|' + row.id2;
    if (!row.stroke.isEmpty())
        text = row.id1;
    return text;
}

QString SupportPageLink(const LanguageState &lang, const QString &partNo)
{
    if (lang.IS_ZEP)
        return zepArticle(lang, lang.LangZep, partNo) + u"/?" + kCaller;
    return lang.Protocol + u"net/" + lang.LangPortal + u"/SupportPortal/default.aspx?q=" +
           enc(partNo) + u'&' + kCaller;
}

QString PortalSearchLink(const LanguageState &lang, const QString &text)
{
    // Encodes with UrlUtils::PercentEncodeUTF8 instead of enc, and reads its byte result as
    // Latin-1 text.
    const QString q = QString::fromLatin1(UrlUtils::PercentEncodeUTF8(text));
    if (lang.IS_ZEP)
        return lang.Protocol + lang.LangZep + u"/search/?text=" + q + u'&' + kCaller;
    return lang.Protocol + u"net/" + lang.LangPortal + u"/SupportPortal/default.aspx?q=" + q +
           u'&' + kCaller;
}

ProductKeyLinks ProductKeyLinksOf(const LanguageState &lang, const QString &protocol,
                                  const QString &key)
{
    // The copy with Protocol replaced lets PortalSearchLink build on the site where the key was
    // resolved, while keeping the language pieces. The spare-parts link uses protocol and
    // LangPortal directly.
    LanguageState at = lang;
    at.Protocol = protocol;
    return {key, PortalSearchLink(at, key),
            protocol + u"spc/" + lang.LangPortal + u"/SparePartsCatalogue/?search=" + enc(key) +
                u'&' + kCaller};
}

QString ServiceDocumentLink(const QString &protocol, const QString &langPortal, const QString &name)
{
    return protocol + u"cat/" + langPortal + u'/' + name;
}

QString NewVersionDownloadLink(const LanguageState &lang)
{
    // The document id is fixed; only Protocol and LangPortal vary.
    return lang.Protocol + u"net/" + lang.LangPortal +
           u"/SupportPortal/default.aspx?documentId=363471";
}

QString ProductFamilyBase(const LanguageState &lang)
{
    // Ends in an open PreSelID value. ProductFamilyLink appends the numeric tag, and other users
    // of the base must append their own.
    return lang.Protocol + u"cat/" + lang.LangPortal + u"/products?PreSelID=";
}

QString ProductFamilyLink(const LanguageState &lang, int tag)
{
    return ProductFamilyBase(lang) + QString::number(tag);
}

QString NewProductsLink(const LanguageState &lang, const Hosts &hosts, const QString &caption)
{
    // In the IS_ZEP branch the series list goes in unencoded and the caption is UTF-8 encoded. The
    // encoded release text follows the caption directly inside the title value.
    if (lang.IS_ZEP)
        return lang.Protocol + lang.LangZep + u"/search/specific/?product=" +
               hosts.newProductSeries + u"&title=" + UrlUtils::UrlEncodeUTF8(caption) +
               enc(hosts.newProductsRelease) + u'&' + kCaller;
    return lang.Protocol + u"cat/" + lang.LangPortal + u"/new-products?" + kCaller;
}

QString AppStoreLink(const LanguageState &lang, const Hosts &hosts, const QString &orderId)
{
    // Same two order-id branches as GetManualLink. Only without an order id does it go to the
    // app-store host, which does not depend on the language.
    if (!orderId.isEmpty()) {
        if (lang.IS_ZEP)
            return lang.Protocol + lang.LangZep + u"/search/?text=" + enc(orderId) + u'&' + kCaller;
        return lang.Protocol + u"net/" + lang.LangPortal + u"/SupportPortal/default.aspx?q=" +
               enc(orderId) + u"&tab=3&" + kCaller;
    }
    return hosts.appStore + u"/vistrel/?" + kCaller;
}

QString DealerLink(const QString &linkTemplate, const QString &partNo, const QString &stroke,
                   bool strokeShown)
{
    // An empty template means the dealer has no link.
    if (linkTemplate.isEmpty())
        return {};
    // One pass over the template: an inserted value is never scanned again, so the escapes of
    // an encoded part number cannot be taken for the stroke's placeholder.
    QString link;
    for (qsizetype i = 0; i < linkTemplate.size(); ++i) {
        const QChar c = linkTemplate.at(i);
        const QChar next = i + 1 < linkTemplate.size() ? linkTemplate.at(i + 1) : QChar();
        // Example: template "s?p=%1&l=%2" with part "123" and stroke "50" gives "s?p=123&l=50"
        // when strokeShown. Otherwise "%2" is copied literally, giving "s?p=123&l=%2". A lone
        // trailing '%' meets the null next character and is copied.
        if (c == u'%' && next == u'1') {
            link += enc(partNo);
            ++i;
        } else if (c == u'%' && next == u'2' && strokeShown) {
            link += enc(stroke);
            ++i;
        } else {
            link += c;
        }
    }
    return link;
}

QString ShopLoginLink(const LanguageState &lang, const QString &user)
{
    // An empty user falls back to URL_Jump. Otherwise the UTF-8 percent-encoded user is appended
    // to OLS_Jump, right after its user field.
    if (user.isEmpty())
        return lang.URL_Jump;
    return lang.OLS_Jump + QString::fromLatin1(UrlUtils::PercentEncodeUTF8(user));
}

FormPost ShopLoginForm(const LanguageState &lang, const QString &user, const QString &password)
{
    // The login address ends in its user field ("…/login?l_user="): the page is the address
    // before the query, the field its name.
    const qsizetype query = lang.OLS_Jump.indexOf(u'?');
    FormPost form;
    form.action = lang.OLS_Jump.left(query);
    // Everything after the first '?' is taken and only a final '=' is chopped. Without a '?',
    // query is -1, left(-1) keeps the whole address as the action, and the field falls back to
    // l_user.
    QString userField = query < 0 ? QString() : lang.OLS_Jump.mid(query + 1);
    if (userField.endsWith(u'='))
        userField.chop(1);
    if (userField.isEmpty())
        userField = QStringLiteral("l_user");
    form.fields = {{userField, user},
                   {QStringLiteral("j_password"), password},
                   {QStringLiteral("loginDirect"), QStringLiteral("true")}};
    return form;
}

QString LaunchpadLink(const Hosts &hosts, const QString &partNo)
{
    return hosts.sapLaunchpad +
           u"/sap/bc/ui5_ui5/ui2/ushell/shells/abap/FioriLaunchpad.html?sap-client=001"
           u"#Material-track&/Materials/Material:" +
           enc(partNo);
}

QString DocumentSearchLink(const Hosts &hosts, const QString &ulvexType, int languageBlock)
{
    QString language;
    // Blocks 4 to 6 add German and 8 to 18 add English. Any other value, including 7, sends no
    // Language parameter.
    if (languageBlock >= 4 && languageBlock <= 6)
        language = QStringLiteral("&Language=DE");
    else if (languageBlock >= 8 && languageBlock <= 18)
        language = QStringLiteral("&Language=EN");
    return hosts.documentSearch + u"/UlvexPlus/DocumentSearch_ps.aspx?Tpkz=" + enc(ulvexType) +
           language + u'&' + kCaller;
}

QString EngineeringPage(const LanguageState &lang, int tag)
{
    const QString &P = lang.Protocol;
    const QString &R = lang.LangReDir;
    const QString &L = lang.LangPortal;
    const QString &Z = lang.LangZep;
    // Prefixed with '&' for addresses that already have a query. Paths ending in '?' use kCaller
    // itself.
    const QString caller = u'&' + kCaller;
    // These lambdas share the language pieces. xq builds the xqarto pages with lang=LangReDir,
    // support builds a support-portal document, configurable builds an EngineeringProductPartNo
    // entry, and newPortal picks the IS_ZEP page or the eac one.
    const auto xq = [&](QStringView page, const QString &tail) -> QString {
        return P + u"cat/xqarto/" + page + u"?lang=" + R + tail;
    };
    const auto support = [&](QStringView id) -> QString {
        return P + u"net/" + L + u"/SupportPortal/Details/" + id + u"/Document.aspx?" + kCaller;
    };
    const auto configurable = [&](int n) -> QString {
        const QString partNo = QString::fromLatin1(EngineeringProductPartNo[n]);
        if (lang.IS_ZEP)
            return P + Z + u"/a/" + partNo + u"/?&autoShowConfigurator=true" + caller;
        // Outside IS_ZEP, the product is searched in the catalogue with LangReDir as its language
        // piece.
        return CatalogueSearchLink(P, R, partNo) + caller;
    };
    const auto newPortal = [&](QStringView zepPage, QStringView oldPage) -> QString {
        if (lang.IS_ZEP)
            return P + Z + zepPage + kCaller;
        return P + u"eac/" + L + oldPage + kCaller;
    };
    // Tags 12 and 18, and any tag outside 1 to 28, fall through to default and return empty.
    switch (tag) {
    case 1:
        return xq(u"Qarto3Lodrix.asp", caller);
    case 2:
        return xq(u"Qarto3Torvik.asp", caller);
    case 3:
        return xq(u"Qarto3Gripper.asp", u"&Type=Parallel" + caller);
    case 4:
        return xq(u"Qarto3Gripper.asp", u"&Type=Angle" + caller);
    case 5:
        return xq(u"Qarto3Gripper.asp", u"&Type=3Point" + caller);
    case 6:
        return xq(u"Qarto3Gripper.asp", u"&Type=Radial" + caller);
    case 7:
        return xq(u"Qarto3ShockAbsorberSelection.asp", caller);
    case 8:
        return xq(u"Qarto3AirPrepSelection.asp", caller);
    case 9:
        return P + u"eap/" + R + u"/AirConsumption/?" + kCaller;
    case 10:
        // Tags 10 and 11 pass no tail, so these two pages carry no caller id.
        return xq(u"Qarto3Pradix.asp", {});
    case 11:
        return xq(u"Qarto3Rotavelselection.asp", {});
    case 13:
        return support(u"8215");
    case 14:
        return support(u"9786");
    case 15:
        return support(u"8364");
    case 16:
        return newPortal(u"/s/media-resistance/?", u"/MediaResistance/?");
    case 17:
        return support(u"255356");
    case 19:
        // The language piece is fixed here, so lang only supplies Protocol.
        return P + u"net/de_de/SupportPortal/Downloads/360210/345420/Mirdo-3D_Setup.zip";
    case 20:
        // Outside the new portal the handling guide has no product page: a search for it.
        return lang.IS_ZEP ? configurable(0)
                           : CatalogueSearchLink(P, R, QStringLiteral("grelvo")) + caller;
    case 21:
        return support(u"358051");
    case 22: {
        // The online tool lives at the site's root, always over https.
        QUrl site(P);
        site.setScheme(QStringLiteral("https"));
        site.setPath({});
        return site.toString(QUrl::StripTrailingSlash) + u"/Mirdo-3D-online?" + kCaller;
    }
    case 23:
        return P + u"eap/" + R + u"/PneumaticSizing/?" + kCaller;
    case 24:
        return P + u"eap/" + R + u"/BrenmoSizing/?" + kCaller;
    case 25:
        return configurable(1);
    case 26:
        return configurable(2);
    case 27:
        return configurable(3);
    case 28:
        return newPortal(u"/s/electric-motion-sizing/#/?", u"/ElectricMotionSizing/#/?");
    default:
        return {};
    }
}

QString ConfiguratorLink(const QString &protocol)
{
    return protocol + u"cfp/KavroCSL/KavroCSL";
}

QString CopyIconLink(const QString &protocol, const QString &iconFile)
{
    // The language piece of these catalogue images is fixed, whatever the language.
    return protocol + u"cat/de_de/images/icons/" + iconFile;
}

QString CatalogueLogoLink(const QString &protocol)
{
    return protocol + u"cat/de_de/images/logo.png";
}

QString PortalLogoLink(const QString &protocol)
{
    return protocol + u"Content/images/logo-kavro.png";
}

QString BasketIconLink(const QString &protocol)
{
    return protocol + u"Content/images/icons/basket_24-w.svg";
}

QString PartManagerDownloadLink(const Hosts &hosts)
{
    return hosts.fileServer +
           u"/Public/PNEUMATIC/SOFTWARE_SERVICE/CAD_Tools/Kavro_PARTdataManager/";
}

QString PicturePackLink(const QString &fileServer, const QString &release)
{
    return fileServer + u"/Public/PNEUMATIC/SOFTWARE_SERVICE/Orvanta/" + release + u".PIC";
}

QString UnitConversionLink(const LanguageState &lang)
{
    // The en-us_us language piece is fixed; only Protocol comes from lang.
    return lang.Protocol + u"net/en-us_us/CalculationTools/default.aspx/?" + kCaller;
}

QString ContactLink(const LanguageState &lang)
{
    return lang.Protocol + u"Contact";
}

} // namespace LinkBuilder
