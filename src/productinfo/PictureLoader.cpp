/*
 * Turns a product row and picture kind into a PictureResult that tells the control to show, clear
 * or keep its picture. Sources are tried in order: a customer file, then the local picture pack,
 * then the catalogue web service. loadLocal covers the first two and returns nullopt only when the
 * web must be asked. load and loadBlocking share it and differ only in whether they wait for the
 * web. fromBytes is the single decode step, so every shown result carries the bytes saveAs writes.
 * All lookups read the PictureSettings set beforehand.
 */
#include "PictureLoader.h"

#include "LinkBuilder.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageCodec.h"
#include "foundation/PackArchive.h"
#include "foundation/WebClient.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Customer pictures are small; anything far larger is not a picture of theirs.
constexpr qint64 kMaxCustomerFile = 64LL * 1024 * 1024;

// Thumbnail and Photo share SIG_, and both symbol kinds share SYM_. Trimming makes an id of blanks
// count as empty.
QString idOf(PictureKind kind, const TListData &row)
{
    switch (kind) {
    case PictureKind::Thumbnail:
    case PictureKind::Photo:
        return row.SIG_.trimmed();
    case PictureKind::HiResPhoto:
        return row.PIC_.trimmed();
    case PictureKind::Symbol:
    case PictureKind::HiResSymbol:
        return row.SYM_.trimmed();
    }
    return {};
}

bool isSymbol(PictureKind kind)
{
    return kind == PictureKind::Symbol || kind == PictureKind::HiResSymbol;
}

// Three outcomes: nullopt when the path is not a file, so other sources follow. Empty bytes when
// the file is too large or cannot be opened, so it decodes to nothing and is reported. Otherwise
// the content.
std::optional<QByteArray> readCustomerFile(const QString &path)
{
    QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    QFile f(path);
    if (info.size() > kMaxCustomerFile || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}
} // namespace

PictureLoader::PictureLoader(WebClient *web, QObject *parent) : QObject(parent), m_web(web) {}

// Example: Photo with id 123 gives "SI1\123.png".
QString PictureLoader::memberName(PictureKind kind, const QString &id)
{
    switch (kind) {
    case PictureKind::Thumbnail:
        return QStringLiteral("Si0\\") + id + QStringLiteral(".png");
    case PictureKind::Photo:
        return QStringLiteral("SI1\\") + id + QStringLiteral(".png");
    case PictureKind::HiResPhoto:
        return QStringLiteral("pic\\") + id + QStringLiteral(".jpg");
    case PictureKind::Symbol:
        return QStringLiteral("sym\\") + id + QStringLiteral(".png");
    case PictureKind::HiResSymbol:
        return QStringLiteral("Sy1\\") + id + QStringLiteral(".png");
    }
    return {};
}

QUrl PictureLoader::webAddress(PictureKind kind, const QString &id) const
{
    using LinkBuilder::PictureFolder;
    PictureFolder folder = PictureFolder::SI1;
    // Thumbnail has no web folder and returns an empty address. Photo keeps the SI1 default.
    switch (kind) {
    case PictureKind::Thumbnail:
        return {};
    case PictureKind::Photo:
        break;
    case PictureKind::HiResPhoto:
        folder = PictureFolder::PIC;
        break;
    case PictureKind::Symbol:
        folder = PictureFolder::SYM;
        break;
    case PictureKind::HiResSymbol:
        folder = PictureFolder::SY1;
        break;
    }
    return QUrl(LinkBuilder::PictureLink(m_settings.Protocol, folder, id));
}

QString PictureLoader::symbolDrawingAddress(const QString &symbolId) const
{
    return LinkBuilder::SymbolDrawingLink(m_settings.FileServer, symbolId);
}

PictureAddresses PictureLoader::addresses(const TListData &row) const
{
    PictureAddresses a;
    const QString sig = row.SIG_.trimmed();
    const QString pic = row.PIC_.trimmed();
    const QString sym = row.SYM_.trimmed();
    // The photo address is kept for every product, the empty id included.
    a.Image_SI0_URL = webAddress(PictureKind::Photo, sig).toString(QUrl::FullyEncoded);
    // Symbol, drawing and high-resolution addresses stay empty for an empty id.
    if (!sym.isEmpty()) {
        a.ImageSym_URL = webAddress(PictureKind::HiResSymbol, sym).toString(QUrl::FullyEncoded);
        a.ImageSymDXF_URL = symbolDrawingAddress(sym);
    }
    if (!pic.isEmpty())
        a.ImagePICHiRes_URL = webAddress(PictureKind::HiResPhoto, pic).toString(QUrl::FullyEncoded);
    return a;
}

// A failed decode leaves action Keep and source None; each caller decides whether that means Clear
// or Keep.
PictureResult PictureLoader::fromBytes(const QByteArray &bytes, PictureResult::Source source,
                                       QSize minSize) const
{
    PictureResult r;
    r.image = ImageCodec::decode(bytes, minSize);
    if (r.image.isNull())
        return r;
    r.action = PictureResult::Action::Show;
    r.source = source;
    r.encoded = bytes;
    return r;
}

// nullopt means no customer picture applies and the pack and web follow. Any value is final for
// loadLocal.
std::optional<PictureResult> PictureLoader::customerPicture(const PictureRequest &request) const
{
    // A file that exists but does not decode becomes Keep with customerError, so the control keeps
    // its picture and the user is told.
    auto fromFile = [&](const QString &path) -> std::optional<PictureResult> {
        const auto bytes = readCustomerFile(path);
        if (!bytes)
            return std::nullopt;
        PictureResult r = fromBytes(*bytes, PictureResult::Source::Customer, request.minSize);
        if (r.action != PictureResult::Action::Show) {
            r.action = PictureResult::Action::Keep;
            r.customerError = QStringLiteral("Cannot read the picture \"%1\".").arg(path);
        }
        return r;
    };

    const TListData &row = request.row;
    // Rows marked "A" take Photo and Symbol only from the customer folder. Their other kinds fall
    // through, since the "F" branch does not match.
    if (row.BTN_ == u"A" &&
        (request.kind == PictureKind::Photo || request.kind == PictureKind::Symbol)) {
        // The part number comes from the customer's file: it names a file, never a folder.
        const QString partNo = row.PARTNO_.trimmed();
        PictureResult none;
        none.action = PictureResult::Action::Clear;
        if (partNo.isEmpty() || partNo.contains(u'/') || partNo.contains(u'\\') ||
            partNo.contains(QChar(0)) || m_settings.FolderLocation.isEmpty())
            return none;
        // Example: folder "/data/", part "4711", Symbol gives "/data/AdditionalPictures/4711_SYM"
        // plus ".jpg" or ".png".
        const QString stem = m_settings.FolderLocation + QStringLiteral("AdditionalPictures/") +
                             partNo + (isSymbol(request.kind) ? QStringLiteral("_SYM") : QString());
        // A JPEG beside a PNG wins.
        auto jpg = fromFile(stem + QStringLiteral(".jpg"));
        if (jpg && jpg->action == PictureResult::Action::Show)
            return jpg;
        auto png = fromFile(stem + QStringLiteral(".png"));
        if (png && png->action == PictureResult::Action::Show)
            return png;
        // When neither file shows, a present but unreadable one is returned (the JPEG's first);
        // with no file at all the picture is cleared.
        if (jpg)
            return jpg;
        if (png)
            return png;
        return none;
    }
    // A missing customer file gives nullopt and the normal order follows; an unreadable one is
    // final.
    if (!request.customerFile.trimmed().isEmpty() && row.BTN_ == u"F") {
        const QString path =
            FileUtils::ExpandExeDir(request.customerFile.trimmed(), m_settings.ExeDir);
        if (auto r = fromFile(path))
            return r;
    }
    return std::nullopt;
}

std::optional<PictureResult> PictureLoader::loadLocal(const PictureRequest &request) const
{
    if (auto customer = customerPicture(request))
        return customer;
    const QString id = idOf(request.kind, request.row);
    PictureResult empty;
    empty.action = PictureResult::Action::Clear;
    // An empty id, or a row with IsAccCategory set, clears without asking any source.
    if (id.isEmpty() || request.row.IsAccCategory)
        return empty;
    // Thumbnails come only from the pack, so without one they clear.
    if (request.kind == PictureKind::Thumbnail && !m_settings.isLocalPICAvailable)
        return empty;
    if (m_settings.isLocalPICAvailable) {
        const auto bytes = LoadFileFromArchive(
            m_settings.PIC_Filename, memberName(request.kind, id), TArchiveSource::Archives);
        if (bytes) {
            PictureResult r = fromBytes(*bytes, PictureResult::Source::Pack, request.minSize);
            if (r.action == PictureResult::Action::Show)
                return r;
        }
        // With a pack the web is never asked. A product the pack has no picture for shows
        // none: the photo of the product before would stand beside this one's data.
        PictureResult none;
        none.action = PictureResult::Action::Clear;
        // When the archive gave no bytes, its error is passed on; a member that was read but did
        // not decode reports None.
        none.packError = bytes ? PackError::None : bytes.error;
        return none;
    }
    // No pack and no customer answer: the caller must ask the web.
    return std::nullopt;
}

// Only status 200 with no error and a decodable body shows. Anything else, such as a 404 or
// undecodable bytes, gives Clear with source None.
PictureResult PictureLoader::fromResponse(int status, const QString &error, const QByteArray &body,
                                          QSize minSize) const
{
    if (status == 200 && error.isEmpty()) {
        PictureResult r = fromBytes(body, PictureResult::Source::Web, minSize);
        if (r.action == PictureResult::Action::Show)
            return r;
    }
    // A failed fetch shows no picture, as a missing pack member does: the photo of the product
    // before would stand beside this one's data.
    PictureResult r;
    r.action = PictureResult::Action::Clear;
    return r;
}

void PictureLoader::load(const PictureRequest &request, QObject *receiver,
                         std::function<void(const PictureResult &)> done)
{
    if (auto local = loadLocal(request)) {
        done(*local);
        return;
    }
    const PictureKind kind = request.kind;
    const QUrl url = webAddress(kind, idOf(kind, request.row));
    // A missing web client or an empty address answers at once with Clear.
    if (!m_web || url.isEmpty()) {
        done(fromResponse(0, QStringLiteral("no address"), {}, {}));
        return;
    }
    // The callback is dropped only if a receiver was given and has since been destroyed; a null
    // receiver always gets the answer.
    QPointer<QObject> guard(receiver);
    m_web->sendAsync(
        WebRequest{"GET", url, {}, {}},
        [this, guard, hadReceiver = receiver != nullptr, kind, minSize = request.minSize,
         done = std::move(done)](const WebResponse &response) {
            if (hadReceiver && !guard)
                return;
            done(fromResponse(response.status, response.error, response.body, minSize));
        });
}

// Same order as load, but the web get waits and the result is returned directly.
PictureResult PictureLoader::loadBlocking(const PictureRequest &request)
{
    if (auto local = loadLocal(request))
        return *local;
    const QUrl url = webAddress(request.kind, idOf(request.kind, request.row));
    if (!m_web || url.isEmpty())
        return fromResponse(0, QStringLiteral("no address"), {}, {});
    const WebResponse response = m_web->get(url);
    return fromResponse(response.status, response.error, response.body, request.minSize);
}

// Uses loadLocal only, so a thumbnail never waits on the web; any outcome other than Show gives a
// null image.
QImage PictureLoader::thumbnail(const TListData &row, QSize minSize) const
{
    PictureRequest request{PictureKind::Thumbnail, row, {}, minSize};
    const auto r = loadLocal(request);
    return r && r->action == PictureResult::Action::Show ? r->image : QImage();
}

// Writes the encoded bytes unchanged with mode 0644. Nothing shown, no bytes or an empty name
// returns false without writing.
bool PictureLoader::saveAs(const PictureResult &result, const QString &fileName)
{
    if (result.action != PictureResult::Action::Show || result.encoded.isEmpty() ||
        fileName.isEmpty())
        return false;
    return FileUtils::writeFileAtomically(fileName, result.encoded, 0644);
}
