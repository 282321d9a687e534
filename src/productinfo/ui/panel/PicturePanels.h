#pragma once

#include "catalogue/ListData.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/PictureLoader.h"
#include "productinfo/PicturePack.h"
#include "productinfo/PictureSurroundings.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class ClipboardWriter;
class QFrame;
class QProgressDialog;
class WebDownload;
class QLabel;
class QMenu;
class QWidget;
class WebClient;

// The main window's pictures: the detail panel's photo and symbol (labels owned by the detail
// panel and attached here), the enlarged photo and symbol panels floating over the top area,
// their copy menus, the product list's thumbnails and the picture-pack download.
//
// The detail panel calls, for the shown product:
//     panels->LoadPhoto(row);  panels->LoadSymbol(row);
// exports call LoadPhoto/LoadSymbol/LoadHiResPhoto with a file name; the product list's
// delegate calls LoadThumbnailPhoto(row). Pack and customer pictures appear at once, web
// pictures when they arrive; a newer request for the same control wins over an older one.
class UserPrompts;

class PicturePanels : public QObject {
    Q_OBJECT
public:
    // host: the widget the enlarged panels float over (the main window's central widget);
    // prompts: the pack download's outcome and unreadable customer pictures are told there.
    PicturePanels(QWidget *host, PictureLoader *loader, PictureSurroundings &surroundings,
                  UserPrompts &prompts, QObject *parent = nullptr);

    // Sets the pictures up for the main window at its first activation: prepares the per-user
    // picture pack from the one beside the program, and makes the loader and the panels
    // (children of window, floating over host). `base` gives the folders (FolderLocation, ExeDir,
    // APP_Pfad) and the Protocol of the language; the pack fields are filled in here.
    static PicturePanels *install(QWidget *window, QWidget *host, WebClient *web,
                                  const PictureSettings &base, PictureSurroundings &surroundings,
                                  UserPrompts &prompts,
                                  const QString &fileServer = LinkBuilder::defaultFileServer(),
                                  const QString &release = QStringLiteral("202107"));

    void attachPhoto(QLabel *Image_SI0);
    // The detail area, a descendant of the host: the enlarged symbol opens left of it.
    void attachDetailArea(QWidget *PanelTopRight) { m_detailArea = PanelTopRight; }
    // The symbol, and the symbol's link label: a click on either enlarges the symbol (the label
    // keeps its address for the copies, but its click does not open it).
    void attachSymbol(QLabel *Image_SYM, QLabel *LabelSymbol = nullptr);

    // The window's clipboard writer: every copy goes through it, marked as our own.
    ClipboardWriter *clipboard = nullptr;
    QString textDownloadSuccessful = QStringLiteral("Download successful");  // language line 230
    QString textWillRestart = QStringLiteral("OrvantaPro will restart now"); // language line 231
    QString textDownloadCaption = QStringLiteral("Download local Pictures NOW"); // line 225
    QString textCancel = QStringLiteral("Cancel");                               // line 119

    void LoadPhoto(const TListData &row, const QString &saveAs = {});
    void LoadSymbol(const TListData &row, const QString &saveAs = {});
    // Into the enlarged photo (or into saveAs); done, when given, gets the picture or a null one.
    void LoadHiResPhoto(const TListData &row, const QString &saveAs = {},
                        std::function<void(const QImage &)> done = {});
    void LoadHiResSymbol(const QString &symbolName);
    QImage LoadThumbnailPhoto(const TListData &row, int rowHeight = 0) const;
    // The high-resolution photo for the product list's hover preview; only the newest request
    // is answered, and the enlarged photo's own requests are left alone.
    void LoadPreviewPhoto(const TListData &row, std::function<void(const QImage &)> done);
    // then, when given, runs once the photo is in place (a web photo arrives later).
    void ShowHiResPhoto(const TListData &row, bool showPanel, bool refillQuickData,
                        std::function<void()> then = {});
    // The panel shows no product: no picture, no addresses, nothing to enlarge or copy; answers
    // still on their way for the last product are dropped.
    void clearShown();
    // The enlarged photo's panel fits its labels again (their texts came later).
    void relayoutPhotoPanel();

    void Image_SI0Click();
    void PanelPhotoHiResClick();
    void ImageSymClick();
    void ImageSymHiResClick();

    void Copy_Drawing();
    void Copy_PhotoClick();
    // Loads the high-resolution photo of the shown product without showing its panel and copies
    // it when it has arrived (the copy actions of the keys, Return and the clipboard).
    void CopyPhotoWhenLoaded();
    void Copy_Sym();
    void Copy_SymbolPhotoClick();
    void Copy_SymbolDXFClick();

    void ButtonGetLocalPICClick(const QString &release = QStringLiteral("202107"));

    const PictureAddresses &addresses() const { return m_addresses; }
    // A readable per-user picture pack was found at start-up.
    bool localPackAvailable() const { return m_loader->settings().isLocalPICAvailable; }
    // The loader with the main window's pack and folders (the exports take their pictures here).
    PictureLoader *loader() const { return m_loader; }
    // The full picture a picture label holds (the label may show it smaller).
    static QImage pictureOf(const QLabel *label);
    // ShrinkOnly draws a picture at most at its own size; Fill scales it up to the room as well.
    enum class Fit { ShrinkOnly, Fill };
    // Puts a picture into a label, fitted into the room given (keeping its proportions); a null
    // picture empties the label.
    static void setPicture(QLabel *label, const QImage &image, QSize fitInto = {},
                           Fit fit = Fit::ShrinkOnly);
    const TListData &shownRow() const { return m_row; }

    QFrame *PanelPhotoHiRes = nullptr;
    QLabel *ImagePICHiRes = nullptr;
    std::array<QLabel *, 10> Labels{}; // Label1 to Label10: the top features
    QFrame *PanelSymHiRes = nullptr;
    QLabel *ImageSymHiRes = nullptr;
    QMenu *PopupMenuCopyDrawing = nullptr;
    QMenu *PopupMenuCopyPhoto = nullptr;
    QMenu *PopupMenuCopySymbol = nullptr;
    int Gesamthoehe = 0;

Q_SIGNALS:
    void downloadFinished(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasCustomerSymbol(const TListData &row) const;
    enum Slot { SlotPhoto, SlotSymbol, SlotHiResPhoto, SlotHiResSymbol, SlotPreview, SlotCount };
    PictureRequest request(PictureKind kind, const TListData &row) const;
    // Shows a picture in the detail panel's photo, whose panel takes the picture's shape unless
    // another picture is about to replace it.
    void showPhoto(const QImage &image, bool shapePanel = true);
    void followPhotoShape(QSize picture);
    void placePhotoPanel(QSize picture);
    void placeSymbolPanel(QSize picture, int factor);
    QSize photoArea() const;
    void reportCustomerError(const PictureResult &r);
    ClipboardWriter &writer();
    void copyImage(const QImage &image);
    void copyAddress(const QString &address);
    void downloadDone(const QUrl &url, PicturePack::InstallError e);

    QWidget *m_host = nullptr;
    PictureLoader *m_loader = nullptr;
    PictureSurroundings &m_surroundings;
    UserPrompts &m_prompts;
    QPointer<QLabel> m_photo;
    QPointer<QWidget> m_detailArea;
    QPointer<QLabel> m_symbol;
    QPointer<QLabel> m_symbolLabel;
    TListData m_row;
    PictureAddresses m_addresses;
    std::array<quint64, SlotCount> m_ticket{};
    bool m_downloading = false;
    QPointer<WebDownload> m_download;
    QPointer<QProgressDialog> m_progress;
};
