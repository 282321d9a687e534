#pragma once

#include "catalogue/ListData.h"
#include "foundation/PackArchive.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class WebClient;

// The pictures a product can have (id field, pack member, catalogue-service folder):
//   Thumbnail   SIG_  "Si0\<id>.png"  (pack only)
//   Photo       SIG_  "SI1\<id>.png"  cat/xqarto/data/SI1/
//   HiResPhoto  PIC_  "pic\<id>.jpg"  cat/xqarto/data/PIC/
//   Symbol      SYM_  "sym\<id>.png"  cat/xqarto/data/SYM/
//   HiResSymbol SYM_  "Sy1\<id>.png"  cat/xqarto/data/SY1/
enum class PictureKind { Thumbnail, Photo, HiResPhoto, Symbol, HiResSymbol };

// Where pictures come from; fixed for a run (a downloaded pack counts after the restart).
struct PictureSettings {
    QString FolderLocation; // customer data folder, trailing "/"
    QString ExeDir;         // program folder for "%exedir%", trailing "/"
    bool isLocalPICAvailable = false;
    QString PIC_Filename; // the per-user copy of the picture pack
    QString APP_Pfad;     // per-user folder that a downloaded pack goes to, trailing "/"
    QString Protocol;     // scheme and maker's site, trailing "/" (LanguageState)
    QString FileServer;   // public file server, "https://host" without trailing "/"
};

// The web addresses of the shown product, read by the copy commands.
struct PictureAddresses {
    QString Image_SI0_URL;
    QString ImageSym_URL;
    QString ImageSymDXF_URL;
    QString ImagePICHiRes_URL;
};

struct PictureRequest {
    PictureKind kind = PictureKind::Photo;
    TListData row;
    // The chosen customer search key's picture file ("%exedir%" allowed), for a configurable
    // product while the customer search-key panel shows an entry above the first one; else empty.
    // For HiResPhoto the caller passes the row's PIC_ here under the same conditions.
    QString customerFile;
    // Thumbnails and previews decode JPEGs at the smallest scale that still covers this size.
    QSize minSize;
};

struct PictureResult {
    // Show: put image into the control. Clear: empty the control. Keep: leave it as it was.
    enum class Action { Show, Clear, Keep };
    enum class Source { None, Customer, Pack, Web };
    Action action = Action::Keep;
    Source source = Source::None;
    QImage image;
    QByteArray encoded; // the picture's own bytes (PNG or JPEG), for writing it to a file
    // A customer picture that exists but cannot be read: the one failure the user hears about.
    QString customerError;
    // The local pack could not be read (Unreadable): told once per run, as for the other packs.
    PackError packError = PackError::None;
};

// Loads photos, symbols and thumbnails in the order customer pictures, local pack, catalogue
// service. Pack and customer files are read at once; the catalogue service is asked without
// blocking and answers through the callback, so a slow service never freezes typing.
class PictureLoader : public QObject {
    Q_OBJECT
public:
    explicit PictureLoader(WebClient *web, QObject *parent = nullptr);

    void setSettings(const PictureSettings &settings) { m_settings = settings; }
    const PictureSettings &settings() const { return m_settings; }
    WebClient *webClient() const { return m_web; }
    void setWebClient(WebClient *web) { m_web = web; }

    static QString memberName(PictureKind kind, const QString &id);
    QUrl webAddress(PictureKind kind, const QString &id) const;
    QString symbolDrawingAddress(const QString &symbolId) const;
    // All four addresses of a row (empty where the id is empty).
    PictureAddresses addresses(const TListData &row) const;

    // Customer files and the pack only; nullopt when the answer has to come from the web.
    std::optional<PictureResult> loadLocal(const PictureRequest &request) const;
    // The whole order. done runs exactly once, at once for local answers, later for web ones,
    // and never after receiver has gone.
    void load(const PictureRequest &request, QObject *receiver,
              std::function<void(const PictureResult &)> done);
    // The same order, waiting for the web without accepting input (exports writing files).
    PictureResult loadBlocking(const PictureRequest &request);
    // The product list's thumbnail: from the pack only, empty without one.
    QImage thumbnail(const TListData &row, QSize minSize = {}) const;

    // Writes the picture in its own encoding, whatever extension the name carries.
    static bool saveAs(const PictureResult &result, const QString &fileName);

private:
    PictureResult fromBytes(const QByteArray &bytes, PictureResult::Source source,
                            QSize minSize) const;
    std::optional<PictureResult> customerPicture(const PictureRequest &request) const;
    PictureResult fromResponse(int status, const QString &error, const QByteArray &body,
                               QSize minSize) const;

    WebClient *m_web = nullptr;
    PictureSettings m_settings;
};
