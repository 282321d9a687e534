#include "SpreadsheetSources.h"

#include "CatalogueLinkSource.h"
#include "PartsListFiles.h"
#include "catalogue/ProductLookup.h"
#include "foundation/ImageCodec.h"
#include "foundation/PackArchive.h"
#include "productinfo/PictureLoader.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

using namespace PartsListColumn;

// Pictures go into the sheet at 40 points (about 53 pixels) high; half as much again keeps them
// sharp when zoomed without carrying whole photos into the file.
constexpr int kMaxPictureHeight = 80;
constexpr int kShownPictureHeight = 54;

LinkBuilder::Product rowProduct(const PartsListRow &row, const TListData &product)
{
    LinkBuilder::Product p = linkProductOfRow(row);
    p.typeCode = product.TYPE_;
    p.kind = product.BTN_;
    p.outdated = product.BTN_ == u"O";
    return p;
}

// The customer's own picture file of a part ("AdditionalPictures"), PNG before JPEG.
QString customerFile(const QString &folder, const QString &partNo, const QString &suffix)
{
    const auto name = PartsListFiles::safeFileName(partNo);
    if (!name || folder.isEmpty())
        return {};
    for (const char *ext : {".png", ".jpg"}) {
        const QString path = folder + u"AdditionalPictures/" + *name + suffix + QLatin1String(ext);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// True when a PNG states no resolution or the screen's 96 dpi (3,780 pixels a metre).
bool at96Dpi(const QByteArray &png)
{
    const qsizetype at = png.indexOf("pHYs");
    if (at < 0)
        return true;
    if (at + 13 > png.size())
        return false;
    const auto x = qFromBigEndian<quint32>(png.constData() + at + 4);
    const auto y = qFromBigEndian<quint32>(png.constData() + at + 8);
    const bool metres = png.at(at + 12) == 1;
    return !metres || (qAbs(qint64(x) - 3780) <= 5 && qAbs(qint64(y) - 3780) <= 5);
}

} // namespace

class CatalogueSpreadsheetSources::Pictures {
public:
    explicit Pictures(const SpreadsheetEnvironment &env) : m_env(env) {}

    SpreadsheetPictureAnswer operator()(SpreadsheetPicture kind, const PartsListRow &row,
                                        const TListData *product, bool asAddress)
    {
        // Photo and symbol need a known product; a drawing is only ever had through one here.
        if (!product || !m_env.pictures)
            return {};
        const bool customer = product->BTN_ == u"A";
        if (customer && kind != SpreadsheetPicture::Drawing) {
            const QString path = customerFile(
                m_env.FolderLocation, row[PartNo],
                kind == SpreadsheetPicture::Symbol ? QStringLiteral("_SYM") : QString());
            if (path.isEmpty())
                return {};
            if (asAddress)
                return {{}, path, true, {}, {}};
        }
        PictureKind pk = PictureKind::Photo;
        LinkBuilder::PictureFolder folder = LinkBuilder::PictureFolder::SI1;
        QString id;
        switch (kind) {
        case SpreadsheetPicture::Photo:
            pk = customer ? PictureKind::Photo : PictureKind::HiResPhoto;
            folder = LinkBuilder::PictureFolder::PIC;
            id = product->PIC_;
            break;
        case SpreadsheetPicture::Drawing:
            pk = PictureKind::Photo;
            id = product->SIG_;
            break;
        case SpreadsheetPicture::Symbol:
            pk = PictureKind::Symbol;
            folder = LinkBuilder::PictureFolder::SYM;
            id = product->SYM_;
            break;
        }
        const Loaded &picture = load(pk, *product);
        if (picture.image.isNull() && !picture.later)
            return {};
        if (asAddress)
            return {{},
                    id.isEmpty() ? QString()
                                 : LinkBuilder::PictureLink(m_env.lang.Protocol, folder, id),
                    true,
                    {},
                    {}};
        // A catalogue symbol keeps its own size; everything else is scaled to the row.
        return {picture.image,
                {},
                customer || kind != SpreadsheetPicture::Symbol,
                picture.png,
                picture.later};
    }

private:
    struct Loaded {
        QImage image;
        QByteArray png;                // the picture's own PNG, when it needed no scaling
        std::function<QImage()> later; // a pack photo, decoded when the sheet is written
    };

    const Loaded &load(PictureKind kind, const TListData &product)
    {
        const QString key = QString::number(int(kind)) + u'\x1f' + product.PARTNO_;
        const auto it = m_cache.constFind(key);
        if (it != m_cache.cend())
            return *it;
        // JPEGs decode at the smallest scale that still fills the 40-point row picture.
        if (auto fromPack = packPicture(kind, product))
            return *m_cache.insert(key, *fromPack);
        PictureRequest request{kind, product, {}, QSize(1, kShownPictureHeight)};
        const PictureResult r = m_env.pictures->loadBlocking(request);
        Loaded l;
        if (r.action == PictureResult::Action::Show) {
            l.image = r.image;
            if (l.image.height() > kMaxPictureHeight)
                l.image = l.image.scaledToHeight(kMaxPictureHeight, Qt::SmoothTransformation);
            else
                l.png = r.encoded;
        }
        return *m_cache.insert(key, l);
    }

    // A thousand rows bring thousands of pack pictures: a PNG member goes into the sheet as it
    // is (only its size is read), a JPEG is decoded once at the scale the row needs. Customer
    // pictures and products without a pack member take the loader's way.
    std::optional<Loaded> packPicture(PictureKind kind, const TListData &product) const
    {
        const PictureSettings &ps = m_env.pictures->settings();
        const QString id = kind == PictureKind::HiResPhoto ? product.PIC_
                           : kind == PictureKind::Photo    ? product.SIG_
                                                           : product.SYM_;
        if (!ps.isLocalPICAvailable || product.BTN_ == u"A" || product.IsAccCategory ||
            id.isEmpty())
            return std::nullopt;
        const auto bytes = LoadFileFromArchive(ps.PIC_Filename, PictureLoader::memberName(kind, id),
                                               TArchiveSource::Archives);
        if (!bytes)
            return std::nullopt;
        Loaded l;
        // A PNG that states its own resolution would be sized by it in the sheet, not by its
        // pixels, and could reach out of its row: such a picture is encoded anew.
        const bool ownResolution = !at96Dpi(*bytes);
        if (ImageCodec::sniff(*bytes) == ImageCodec::Format::Png && bytes->size() > 24 &&
            !ownResolution) {
            // Width and height stand in the header chunk, big-endian, at bytes 16 and 20.
            const quint32 w = qFromBigEndian<quint32>(bytes->constData() + 16);
            const quint32 h = qFromBigEndian<quint32>(bytes->constData() + 20);
            if (w > 0 && h > 0 && w <= 10000 && h <= quint32(kMaxPictureHeight)) {
                l.png = *bytes;
                // The sheet needs the size only; the pixels stay in the PNG.
                l.image = QImage(int(w), int(h), QImage::Format_Mono);
                return l;
            }
        }
        if (ImageCodec::sniff(*bytes) == ImageCodec::Format::Unknown)
            return std::nullopt;
        l.later = [encoded = *bytes] {
            QImage image = ImageCodec::decode(encoded, QSize(1, kShownPictureHeight));
            if (image.height() > kMaxPictureHeight)
                image = image.scaledToHeight(kMaxPictureHeight, Qt::SmoothTransformation);
            return image;
        };
        return l;
    }

    const SpreadsheetEnvironment &m_env;
    QHash<QString, Loaded> m_cache;
};

namespace SpreadsheetSourcesFactory {

QString link(const SpreadsheetEnvironment &env, int kind, const PartsListRow &row,
             const TListData &product, const QString &piece)
{
    const LanguageState &lang = env.lang;
    const ProductLookup &lookup = *env.lookup;
    const bool outdated = product.BTN_ == u"O";
    switch (kind) {
    case 0:
        return LinkBuilder::GetDocumentationLink(lang, env.hosts, product.PARTNO_, piece, outdated);
    case 1:
        return LinkBuilder::GetManualLink(lang, product.PARTNO_, piece);
    case 2:
        return LinkBuilder::GetDatasheetLink(lang, env.hosts, product.PARTNO_, row[ID1], piece,
                                             false, env.confirmed.contains(row[PartNo], row[ID1]),
                                             outdated);
    case 3:
        return LinkBuilder::GetAccessoriesLink(lang, product.PARTNO_, piece);
    case 4:
        return LinkBuilder::GetCADLink(lang, env.hosts, lookup, rowProduct(row, product), false);
    case 5:
        return LinkBuilder::GetPhotoLink(lang, row[PartNo]);
    case 6:
        return LinkBuilder::GetSymbolLink(lang, row[PartNo]);
    case 7:
        return LinkBuilder::GetDrawingLink(lang, row[PartNo]);
    case 8: {
        LinkBuilder::Product p = rowProduct(row, product);
        p.partNo = product.PARTNO_;
        return LinkBuilder::GetSparePartsLink(lang, lookup, p, piece);
    }
    case 9:
        return LinkBuilder::GetAdd2OnlineBasketLink(lang, env.hosts, lookup,
                                                    rowProduct(row, product), env.basket)
            .link;
    case 10:
        return LinkBuilder::GetEPLANLink(env.hosts, row[PartNo]);
    case 11:
        return LinkBuilder::GetRelDatasheetLink(lang, lookup, product.PARTNO_, row[ID1], piece,
                                                false);
    }
    return {};
}

} // namespace SpreadsheetSourcesFactory

CatalogueSpreadsheetSources::CatalogueSpreadsheetSources(const SpreadsheetEnvironment &env,
                                                         QrEncoder qrCode,
                                                         FeatureAnswers topFeatures)
    : m_env(env), m_qrCode(std::move(qrCode)), m_topFeatures(std::move(topFeatures)),
      m_pictures(std::make_unique<Pictures>(env))
{
    Protocol = env.lang.Protocol;
    LangPortal = env.lang.LangPortal;
    AddInfoShowOnClipboard = env.AddInfoShowOnClipboard;
}

CatalogueSpreadsheetSources::~CatalogueSpreadsheetSources() = default;

std::optional<TListData> CatalogueSpreadsheetSources::product(const QString &partNo) const
{
    // As the user wrote it: a part number, or a type code in any letter case.
    return m_env.lookup->FindItemInProductList(partNo);
}

SpreadsheetPictureAnswer CatalogueSpreadsheetSources::picture(SpreadsheetPicture kind,
                                                              const PartsListRow &row,
                                                              const TListData *product,
                                                              bool asAddress) const
{
    return (*m_pictures)(kind, row, product, asAddress);
}

QImage CatalogueSpreadsheetSources::qrCode(const QString &text) const
{
    return m_qrCode(text);
}

QString CatalogueSpreadsheetSources::link(int kind, const PartsListRow &row,
                                          const TListData &product, const QString &langPiece) const
{
    return SpreadsheetSourcesFactory::link(m_env, kind, row, product, langPiece);
}

QList<QPair<QString, QString>> CatalogueSpreadsheetSources::topFeatures(const QString &partNo) const
{
    auto it = m_features.constFind(partNo);
    if (it == m_features.cend())
        it = m_features.insert(partNo, m_topFeatures(partNo));
    return *it;
}
