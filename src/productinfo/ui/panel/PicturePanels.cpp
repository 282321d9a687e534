/*
 * Owns the enlarged photo and symbol panels, their copy menus, and the asynchronous loading of
 * photo, symbol, high-resolution and preview pictures for the row shown in the detail area. Each
 * load bumps its slot's ticket, and the callback drops any answer whose ticket is no longer
 * current, so only the latest request of a slot changes the screen; clearShown bumps every slot at
 * once. Each label keeps its image as loaded in a property, so copying and enlarging use the full
 * image even where the label shows it scaled. One event filter turns clicks and context-menu
 * events on labels and panels into the handlers and menus.
 */
#include "productinfo/ui/panel/PicturePanels.h"

#include "foundation/ClipboardAccess.h"
#include "foundation/WebClient.h"
#include "foundation/ui/PackMessages.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/ProportionalPicture.h"
#include "productinfo/ClipboardWriters.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace {
// Each panel starts hidden, with a white filled background, a box frame and an empty vertical
// layout for the caller to fill.
QFrame *makePanel(QWidget *host, const QString &name)
{
    auto *panel = new QFrame(host);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    panel->setFrameShape(QFrame::Box);
    panel->hide();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(7, 7, 7, 7); // the panels' white border
    layout->setSpacing(2);
    return panel;
}

QAction *addAction(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}
} // namespace

PicturePanels::PicturePanels(QWidget *host, PictureLoader *loader,
                             PictureSurroundings &surroundings, UserPrompts &prompts,
                             QObject *parent)
    : QObject(parent ? parent : host), m_host(host), m_loader(loader), m_surroundings(surroundings),
      m_prompts(prompts)
{
    setObjectName(QStringLiteral("PicturePanels"));
    PanelPhotoHiRes = makePanel(host, QStringLiteral("PanelPhotoHiRes"));
    ImagePICHiRes = new QLabel(PanelPhotoHiRes);
    ImagePICHiRes->setObjectName(QStringLiteral("ImagePICHiRes"));
    ImagePICHiRes->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PanelPhotoHiRes->layout()->addWidget(ImagePICHiRes);
    // The labels are numbered from 1 in their object names (Label1, Label2, ...) and stacked below
    // the enlarged photo.
    for (size_t i = 0; i < Labels.size(); ++i) {
        Labels[i] = new QLabel(PanelPhotoHiRes);
        Labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Labels[i]->setWordWrap(true);
        PanelPhotoHiRes->layout()->addWidget(Labels[i]);
    }
    PanelSymHiRes = makePanel(host, QStringLiteral("PanelSymHiRes"));
    ImageSymHiRes = new QLabel(PanelSymHiRes);
    ImageSymHiRes->setObjectName(QStringLiteral("ImageSymHiRes"));
    ImageSymHiRes->setAlignment(Qt::AlignCenter);
    PanelSymHiRes->layout()->addWidget(ImageSymHiRes);

    PopupMenuCopyDrawing = new QMenu(host);
    PopupMenuCopyDrawing->setObjectName(QStringLiteral("PopupMenuCopyDrawing"));
    connect(addAction(PopupMenuCopyDrawing, QStringLiteral("CopyItemDrawing"), tr("&Copy")),
            &QAction::triggered, this, &PicturePanels::Copy_Drawing);
    PopupMenuCopyPhoto = new QMenu(host);
    PopupMenuCopyPhoto->setObjectName(QStringLiteral("PopupMenuCopyPhoto"));
    connect(addAction(PopupMenuCopyPhoto, QStringLiteral("Copy_Photo"), tr("&Copy")),
            &QAction::triggered, this, &PicturePanels::Copy_PhotoClick);
    PopupMenuCopySymbol = new QMenu(host);
    PopupMenuCopySymbol->setObjectName(QStringLiteral("PopupMenuCopySymbol"));
    connect(addAction(PopupMenuCopySymbol, QStringLiteral("Copy_Symbol"), tr("&Copy")),
            &QAction::triggered, this, &PicturePanels::Copy_Sym);
    connect(addAction(PopupMenuCopySymbol, QStringLiteral("Copy_SymbolPhoto"),
                      tr("Copy symbol address")),
            &QAction::triggered, this, &PicturePanels::Copy_SymbolPhotoClick);
    connect(
        addAction(PopupMenuCopySymbol, QStringLiteral("Copy_SymbolDXF"), tr("Copy DXF address")),
        &QAction::triggered, this, &PicturePanels::Copy_SymbolDXFClick);

    // The filter watches the panels and the pictures inside them, so a click on either one reaches
    // the same handler.
    for (QWidget *w :
         {static_cast<QWidget *>(PanelPhotoHiRes), static_cast<QWidget *>(ImagePICHiRes),
          static_cast<QWidget *>(PanelSymHiRes), static_cast<QWidget *>(ImageSymHiRes)})
        w->installEventFilter(this);
}

PicturePanels *PicturePanels::install(QWidget *window, QWidget *host, WebClient *web,
                                      const PictureSettings &base,
                                      PictureSurroundings &surroundings, UserPrompts &prompts,
                                      const QString &fileServer, const QString &release)
{
    // The settings take the pack's availability and file name; an unreadable pack is reported
    // here, once, at installation.
    const PicturePack::LocalPack pack =
        PicturePack::prepareLocalPack(base.ExeDir, base.APP_Pfad, release);
    if (!pack.unreadable.isEmpty()) // the pictures come from the web instead
        reportPackError(prompts, pack.unreadable, PackError::Unreadable);
    PictureSettings settings = base;
    settings.isLocalPICAvailable = pack.isLocalPICAvailable;
    settings.PIC_Filename = pack.PIC_Filename;
    settings.FileServer = fileServer;
    // The loader and the panels are owned by the window, not by the host.
    auto *loader = new PictureLoader(web, window);
    loader->setSettings(settings);
    return new PicturePanels(host, loader, surroundings, prompts, window);
}

void PicturePanels::attachPhoto(QLabel *Image_SI0)
{
    m_photo = Image_SI0;
    Image_SI0->setAlignment(Qt::AlignCenter);
    // The filter turns a left release on the photo into Image_SI0Click and a context menu into the
    // drawing copy menu.
    Image_SI0->installEventFilter(this);
    // The photo is fitted anew into the room its panel takes after the photo's shape.
    if (auto *proportional = qobject_cast<ProportionalPicture *>(Image_SI0))
        connect(proportional, &ProportionalPicture::roomChanged, this, [this] {
            // Refits the stored full image rather than the shown pixmap, so repeated room changes
            // never scale an already scaled copy.
            if (const QImage shown = pictureOf(m_photo); !shown.isNull())
                setPicture(m_photo, shown, photoArea(), Fit::Fill);
        });
}

void PicturePanels::showPhoto(const QImage &image, bool shapePanel)
{
    // Photo drawing goes through here, so the photo is always fitted in Fill mode to the label's
    // current area.
    setPicture(m_photo, image, photoArea(), Fit::Fill);
    if (shapePanel)
        followPhotoShape(image.size());
}

// Queued layout requests are flushed at once, and only when followPicture reports a change.
void PicturePanels::followPhotoShape(QSize picture)
{
    // The panels beside the photo take their new widths before anything is painted: the texts
    // of the product just shown are drawn once, where they stay.
    if (auto *proportional = qobject_cast<ProportionalPicture *>(m_photo.data());
        proportional && proportional->followPicture(picture))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void PicturePanels::attachSymbol(QLabel *Image_SYM, QLabel *LabelSymbol)
{
    m_symbol = Image_SYM;
    Image_SYM->installEventFilter(this);
    m_symbolLabel = LabelSymbol;
    if (LabelSymbol)
        LabelSymbol->installEventFilter(this); // ahead of the label's own opening of its link
}

bool PicturePanels::eventFilter(QObject *watched, QEvent *event)
{
    // A left release is consumed only for the watched labels and panels; a release on any other
    // watched object returns false and goes on untouched.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_photo)
            Image_SI0Click();
        else if (watched == m_symbol || watched == m_symbolLabel)
            ImageSymClick();
        else if (watched == PanelPhotoHiRes || watched == ImagePICHiRes)
            PanelPhotoHiResClick();
        else if (watched == PanelSymHiRes || watched == ImageSymHiRes)
            ImageSymHiResClick();
        else
            return false;
        return true;
    }
    // The symbol's caption label has no menu of its own, so its context menu falls to the default
    // filter.
    if (event->type() == QEvent::ContextMenu) {
        const QPoint at = static_cast<QContextMenuEvent *>(event)->globalPos();
        QMenu *menu = nullptr;
        if (watched == m_photo)
            menu = PopupMenuCopyDrawing;
        else if (watched == PanelPhotoHiRes || watched == ImagePICHiRes)
            menu = PopupMenuCopyPhoto;
        else if (watched == m_symbol || watched == PanelSymHiRes || watched == ImageSymHiRes)
            menu = PopupMenuCopySymbol;
        if (menu) {
            menu->popup(at);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

PictureRequest PicturePanels::request(PictureKind kind, const TListData &row) const
{
    PictureRequest r;
    r.kind = kind;
    r.row = row;
    // The surroundings name a customer's own picture file for this kind and row, if there is one.
    r.customerFile = m_surroundings.customerPictureFile(kind, row);
    return r;
}

bool PicturePanels::hasCustomerSymbol(const TListData &row) const
{
    // Only rows with BTN_ "F" can have a customer symbol, and only when the surroundings name a
    // file for them.
    return row.BTN_ == u"F" &&
           !m_surroundings.customerPictureFile(PictureKind::Symbol, row).isEmpty();
}

namespace {
// The label keeps the picture as loaded, so copies and the enlarged view use the full picture
// even where the label shows it smaller.
const char *const kPictureProperty = "picture";
} // namespace

void PicturePanels::setPicture(QLabel *label, const QImage &image, QSize fitInto, Fit fit)
{
    if (!label)
        return;
    // Stored before any scaling, so pictureOf returns the image as loaded. A null image stores no
    // property, and pictureOf then finds the cleared pixmap and returns a null image.
    label->setProperty(kPictureProperty, image.isNull() ? QVariant() : QVariant(image));
    if (image.isNull()) {
        label->clear();
        return;
    }
    // Nothing is scaled without a valid, non-empty area. A larger image shrinks, and in Fill mode
    // a smaller one grows too. For example, 400x300 into 200x200 becomes 200x150, and with Fill
    // 100x75 also becomes 200x150. An image whose fitted size equals its own is drawn unchanged.
    const bool room = fitInto.isValid() && !fitInto.isEmpty();
    const bool tooLarge =
        room && (image.width() > fitInto.width() || image.height() > fitInto.height());
    // The detail panel's photo fills its panel, so a small photo is drawn larger as well.
    const bool scale = (tooLarge || (room && fit == Fit::Fill)) &&
                       image.size().scaled(fitInto, Qt::KeepAspectRatio) != image.size();
    if (!scale) {
        label->setPixmap(QPixmap::fromImage(image));
        return;
    }
    // A palette picture is smoothed in its own few colours, a two-colour one dithered black and
    // white: it is smoothed in true colour instead.
    const QImage colours =
        image.depth() <= 8 ? image.convertToFormat(QImage::Format_ARGB32) : image;
    label->setPixmap(
        QPixmap::fromImage(colours.scaled(fitInto, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QImage PicturePanels::pictureOf(const QLabel *label)
{
    if (!label)
        return {};
    const QVariant stored = label->property(kPictureProperty);
    // A label never filled through setPicture falls back to its pixmap.
    if (stored.canConvert<QImage>())
        return stored.value<QImage>();
    const QPixmap pm = label->pixmap();
    return pm.isNull() ? QImage() : pm.toImage();
}

QSize PicturePanels::photoArea() const
{
    // The detail panel's photo is fitted into the room its label was given.
    if (!m_photo)
        return {};
    // The label's current size, held within its minimum and maximum sizes; for example, 50x50 with
    // a minimum of 80x60 gives 80x60.
    return m_photo->size().expandedTo(m_photo->minimumSize()).boundedTo(m_photo->maximumSize());
}

void PicturePanels::LoadPhoto(const TListData &row, const QString &saveAs)
{
    // The photo address is recorded before the branch, so it follows the row whether the photo is
    // saved or shown.
    m_addresses.Image_SI0_URL = m_loader->addresses(row).Image_SI0_URL;
    if (!saveAs.isEmpty()) {
        // Saving blocks until the photo is loaded and leaves the shown row, the tickets and the
        // screen unchanged.
        PictureLoader::saveAs(m_loader->loadBlocking(request(PictureKind::Photo, row)), saveAs);
        return;
    }
    m_row = row;
    // A newer LoadPhoto or clearShown raises the ticket, and this callback then returns without
    // touching the screen.
    const quint64 ticket = ++m_ticket[SlotPhoto];
    m_loader->load(request(PictureKind::Photo, row), this,
                   [this, ticket, row](const PictureResult &r) {
                       if (ticket != m_ticket[SlotPhoto])
                           return; // a newer product is on screen
                       reportCustomerError(r);
                       // Where the high-resolution photo takes its place at once, that one
                       // shapes the panel: it changes its width only once.
                       const bool replaced = row.BTN_ != u"A" && !PanelPhotoHiRes->isVisible() &&
                                             m_loader->settings().isLocalPICAvailable;
                       // A result that is neither Show nor Clear leaves the shown photo as it was.
                       if (r.action == PictureResult::Action::Show)
                           showPhoto(r.image, !replaced);
                       else if (r.action == PictureResult::Action::Clear)
                           showPhoto({});
                       const bool enlarged = m_surroundings.detailAreaEnlarged();
                       // For "A" rows, ShowHiResPhoto enlarges the photo already shown instead of
                       // loading one and never refills the quick data sheet.
                       if (row.BTN_ == u"A") {
                           if (PanelPhotoHiRes->isVisible())
                               ShowHiResPhoto(row, true, false);
                           else if (enlarged)
                               ShowHiResPhoto(row, false, false);
                           return;
                       }
                       // The enlarged photo follows the shown product; an enlarged detail area
                       // has room for the quick data sheet beside the high-resolution photo; with
                       // a pack the photo control always shows the high-resolution photo.
                       if (PanelPhotoHiRes->isVisible() || enlarged)
                           ShowHiResPhoto(row, false, true);
                       else if (m_loader->settings().isLocalPICAvailable)
                           ShowHiResPhoto(row, false, false);
                   });
}

void PicturePanels::LoadSymbol(const TListData &row, const QString &saveAs)
{
    const PictureAddresses a = m_loader->addresses(row);
    m_addresses.ImageSym_URL = a.ImageSym_URL;
    m_addresses.ImageSymDXF_URL = a.ImageSymDXF_URL;
    if (!saveAs.isEmpty()) {
        PictureLoader::saveAs(m_loader->loadBlocking(request(PictureKind::Symbol, row)), saveAs);
        return;
    }
    // The symbol label is emptied before the load, so the previous product's symbol never stays
    // beside the new one.
    setPicture(m_symbol, {}); // collapsed until a symbol arrives
    const quint64 ticket = ++m_ticket[SlotSymbol];
    m_loader->load(request(PictureKind::Symbol, row), this, [this, ticket](const PictureResult &r) {
        if (ticket != m_ticket[SlotSymbol])
            return;
        reportCustomerError(r);
        // A large symbol is shown smaller rather than making the detail area higher.
        setPicture(m_symbol, r.action == PictureResult::Action::Show ? r.image : QImage(),
                   m_symbol ? m_symbol->maximumSize() : QSize());
        if (m_symbol) {
            m_symbol->adjustSize();
            // Its column beside the photo takes the new width before the texts are painted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
    });
    // Customer symbols have no enlarged form that could follow the product.
    const bool customerSymbol = row.BTN_ == u"A" || hasCustomerSymbol(row);
    // The enlarged symbol panel keeps whatever it shows for customer symbols.
    if (customerSymbol)
        return;
    // An empty symbol name hides the enlarged panel; an open panel is reloaded with the new
    // symbol, while a closed one stays closed.
    if (row.SYM_.trimmed().isEmpty())
        PanelSymHiRes->hide();
    else if (PanelSymHiRes->isVisible())
        LoadHiResSymbol(row.SYM_.trimmed());
}

void PicturePanels::LoadHiResPhoto(const TListData &row, const QString &saveAs,
                                   std::function<void(const QImage &)> done)
{
    if (!saveAs.isEmpty()) {
        // Saving blocks and hands done a null image; neither the ticket nor the recorded address
        // changes.
        const PictureResult r = m_loader->loadBlocking(request(PictureKind::HiResPhoto, row));
        PictureLoader::saveAs(r, saveAs);
        if (done)
            done({});
        return;
    }
    m_addresses.ImagePICHiRes_URL = m_loader->addresses(row).ImagePICHiRes_URL;
    const quint64 ticket = ++m_ticket[SlotHiResPhoto];
    m_loader->load(request(PictureKind::HiResPhoto, row), this,
                   [this, ticket, done = std::move(done)](const PictureResult &r) {
                       if (ticket != m_ticket[SlotHiResPhoto])
                           return;
                       reportCustomerError(r);
                       if (done)
                           done(r.action == PictureResult::Action::Show ? r.image : QImage());
                   });
}

void PicturePanels::LoadHiResSymbol(const QString &symbolName)
{
    // Cleared first, so an empty name leaves no stale symbol address for Copy_SymbolPhotoClick; in
    // that case the DXF address stays as it was.
    m_addresses.ImageSym_URL.clear();
    const QString id = symbolName.trimmed();
    if (id.isEmpty())
        return;
    // A row carrying only the symbol name is enough to derive the addresses and the request.
    TListData row;
    row.SYM_ = id;
    const PictureAddresses a = m_loader->addresses(row);
    m_addresses.ImageSym_URL = a.ImageSym_URL;
    m_addresses.ImageSymDXF_URL = a.ImageSymDXF_URL;
    setPicture(ImageSymHiRes, {});
    // Shown unscaled here; ImageSymClick turns scaling on for a customer symbol enlarged three
    // times.
    ImageSymHiRes->setScaledContents(false);
    const quint64 ticket = ++m_ticket[SlotHiResSymbol];
    m_loader->load(
        request(PictureKind::HiResSymbol, row), this, [this, ticket](const PictureResult &r) {
            if (ticket != m_ticket[SlotHiResSymbol] || r.action != PictureResult::Action::Show)
                return; // the panel stays as it was, with the emptied picture
            setPicture(ImageSymHiRes, r.image);
            // Factor 1 sizes the panel to the picture plus 30 pixels each way.
            placeSymbolPanel(r.image.size(), 1);
        });
}

void PicturePanels::LoadPreviewPhoto(const TListData &row, std::function<void(const QImage &)> done)
{
    const quint64 ticket = ++m_ticket[SlotPreview];
    m_loader->load(request(PictureKind::HiResPhoto, row), this,
                   [this, ticket, done = std::move(done)](const PictureResult &r) {
                       // Only the latest preview request reaches done, and unlike the other loads
                       // no errors are reported.
                       if (ticket == m_ticket[SlotPreview])
                           done(r.action == PictureResult::Action::Show ? r.image : QImage());
                   });
}

QImage PicturePanels::LoadThumbnailPhoto(const TListData &row, int rowHeight) const
{
    // A row height of zero or less asks for a thumbnail with an invalid size.
    return m_loader->thumbnail(row, rowHeight > 0 ? QSize(rowHeight, rowHeight) : QSize());
}

void PicturePanels::ShowHiResPhoto(const TListData &row, bool showPanel, bool refillQuickData,
                                   std::function<void()> then)
{
    // Accessory category rows never get an enlarged photo, and then is not called for them.
    if (row.IsAccCategory)
        return;
    // The enlarged photo is fitted to the host width less 40 pixels, never below 1, with a
    // practically unlimited height; a host 800 wide allows 760. For a non-"A" row, a loaded photo
    // also replaces the small photo; without one, the panel is shaped after the photo already
    // shown.
    auto finish = [this, row, showPanel, refillQuickData, then](const QImage &image) {
        // The enlarged photo is cut to the width of the area it floats over.
        setPicture(ImagePICHiRes, image, QSize(std::max(1, m_host->width() - 40), 4096));
        // Without a high-resolution photo the photo control keeps the photo it has.
        if (row.BTN_ != u"A" && !image.isNull())
            showPhoto(image);
        else if (row.BTN_ != u"A")
            followPhotoShape(pictureOf(m_photo).size());
        if (showPanel)
            PanelPhotoHiRes->show();
        const QSize shown =
            ImagePICHiRes->pixmap().isNull() ? QSize() : ImagePICHiRes->pixmap().size();
        // Gesamthoehe is the shown picture's height plus 10; placePhotoPanel adds the text labels'
        // heights on top of it.
        Gesamthoehe = shown.height() + 10;
        if (refillQuickData)
            m_surroundings.refillQuickDataSheet(row);
        placePhotoPanel(shown);
        if (then)
            then();
    };
    // For "A" rows the shown photo itself is enlarged without any load, and finish runs at once.
    if (row.BTN_ == u"A") {
        finish(pictureOf(m_photo));
        return;
    }
    // Emptied first, so the enlarged panel never shows the previous product's picture while the
    // load runs.
    setPicture(ImagePICHiRes, {});
    LoadHiResPhoto(row, {}, finish);
}

void PicturePanels::relayoutPhotoPanel()
{
    placePhotoPanel(ImagePICHiRes->pixmap().isNull() ? QSize() : ImagePICHiRes->pixmap().size());
}

void PicturePanels::placePhotoPanel(QSize picture)
{
    if (!PanelPhotoHiRes->isVisible())
        return;
    // The height is Gesamthoehe + 5 plus each non-empty label's height. The width is the picture +
    // 30, capped at the host width − 5 only when it is more than 10 pixels over. For example, with
    // a host of 600 and a picture 580 wide, 610 > 605, so the width becomes 595 at x = 0.
    int height = Gesamthoehe + 5;
    for (QLabel *l : Labels)
        if (!l->text().isEmpty())
            height += l->sizeHint().height();
    int width = picture.width() + 30;
    const int maxWidth = m_host->width() - 5;
    if (width > maxWidth + 10)
        width = maxWidth;
    // The panel is at least 30 pixels taller than the picture and sits 5 pixels from the top
    // right.
    PanelPhotoHiRes->setGeometry(m_host->width() - width - 5, 5, width,
                                 std::max(height, picture.height() + 30));
    // Raised so the panel floats over the controls beside it.
    PanelPhotoHiRes->raise();
}

void PicturePanels::placeSymbolPanel(QSize picture, int factor)
{
    const int width = picture.width() * factor + 30;
    const int height = picture.height() * factor + 30;
    // Left of the detail area, over the input fields beside it; without one at the host's middle.
    const int detailLeft =
        m_detailArea ? m_detailArea->mapTo(m_host, QPoint()).x() : m_host->width() / 2;
    // For example, a 200x100 symbol at factor 1 with the detail area at x 500 gives a 230x130
    // panel at x = 500 − 230 − 10 = 260; a negative x is clamped to 0.
    PanelSymHiRes->setGeometry(std::max(0, detailLeft - width - 10), 5, width, height);
    PanelSymHiRes->show();
    PanelSymHiRes->raise();
}

void PicturePanels::Image_SI0Click()
{
    // A click on the photo toggles: an open enlarged panel closes, and otherwise the panel opens
    // only when a photo is shown, refilling the quick data sheet.
    if (PanelPhotoHiRes->isVisible()) {
        PanelPhotoHiRes->hide();
        return;
    }
    if (!pictureOf(m_photo).isNull())
        ShowHiResPhoto(m_row, true, true);
}

void PicturePanels::PanelPhotoHiResClick()
{
    PanelPhotoHiRes->hide();
    // Clearing the labels means placePhotoPanel counts no text height the next time the panel
    // opens.
    for (QLabel *l : Labels)
        l->clear();
}

void PicturePanels::ImageSymClick()
{
    // Accessory category rows have no symbol to enlarge.
    if (m_row.IsAccCategory)
        return;
    if (hasCustomerSymbol(m_row)) {
        // A customer's symbol is only shown larger; there is no other picture of it.
        const QImage symbol = pictureOf(m_symbol);
        if (symbol.isNull())
            return;
        ImageSymHiRes->setScaledContents(true);
        setPicture(ImageSymHiRes, symbol);
        placeSymbolPanel(symbol.size(), 3);
        return;
    }
    // The wait cursor covers only the start of the load; the answer may arrive after the cursor is
    // restored.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LoadHiResSymbol(m_row.SYM_);
    QGuiApplication::restoreOverrideCursor();
}

void PicturePanels::ImageSymHiResClick()
{
    PanelSymHiRes->hide();
}

void PicturePanels::Copy_Drawing()
{
    const QImage photo = pictureOf(m_photo);
    if (!photo.isNull())
        copyImage(photo);
}

void PicturePanels::CopyPhotoWhenLoaded()
{
    // Copies only once the high-resolution photo has arrived, and nothing if a newer load of that
    // slot supersedes it.
    ShowHiResPhoto(m_row, false, false, [this] { Copy_PhotoClick(); });
}

void PicturePanels::Copy_PhotoClick()
{
    const QImage photo = pictureOf(ImagePICHiRes);
    if (!photo.isNull())
        copyImage(photo);
}

void PicturePanels::Copy_Sym()
{
    const QImage symbol = pictureOf(m_symbol);
    if (symbol.isNull())
        return;
    // An open enlarged panel is copied as its stored full image.
    if (PanelSymHiRes->isVisible()) {
        copyImage(pictureOf(ImageSymHiRes));
        return;
    }
    // A customer's symbol has no larger picture: the shown one is copied.
    if (hasCustomerSymbol(m_row)) {
        copyImage(symbol);
        return;
    }
    // The large symbol is copied without opening its panel; a web answer is copied on arrival.
    m_loader->load(request(PictureKind::HiResSymbol, m_row), this, [this](const PictureResult &r) {
        // This load takes no ticket and leaves the panels alone; every answer that shows a picture
        // is copied.
        if (r.action == PictureResult::Action::Show)
            copyImage(r.image);
    });
}

void PicturePanels::Copy_SymbolPhotoClick()
{
    // Copies the address recorded by the last symbol load, or an empty text when none was
    // recorded.
    copyAddress(m_addresses.ImageSym_URL);
}

void PicturePanels::Copy_SymbolDXFClick()
{
    copyAddress(m_addresses.ImageSymDXF_URL);
}

void PicturePanels::ButtonGetLocalPICClick(const QString &release)
{
    // One download at a time, and only when the loader has a web client.
    if (m_downloading || !m_loader->webClient())
        return;
    m_downloading = true;
    const QUrl url = PicturePack::downloadAddress(m_loader->settings().FileServer, release);
    const QString target = m_loader->settings().APP_Pfad + release + QStringLiteral(".PIC");
    // A pack is large: the window stays usable, shows how far the download is and can cancel it.
    auto *progress = new QProgressDialog(m_host);
    progress->setObjectName(QStringLiteral("PicturePackProgress"));
    progress->setWindowTitle(textDownloadCaption);
    progress->setLabelText(url.toString());
    progress->setCancelButtonText(textCancel);
    // A range of 0 to 0 shows a busy bar until a progress report with a known total arrives.
    progress->setRange(0, 0);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    // Deleted when it closes, which is why downloadDone checks m_progress before closing it.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress = progress;
    m_download =
        PicturePack::download(*m_loader->webClient(), url, target,
                              [this, url](PicturePack::InstallError e) { downloadDone(url, e); });
    if (m_download) {
        connect(m_download, &WebDownload::progress, progress, [progress](qint64 got, qint64 total) {
            // For example, a 3 GB pack gives a range of 3,145,728 kB, which fits an int.
            if (total > 0) {
                // In kilobytes, so packs beyond 2 GB fit the bar's range.
                progress->setRange(0, int(total / 1024));
                progress->setValue(int(got / 1024));
            }
        });
        // Cancelling the dialog cancels the download itself.
        connect(progress, &QProgressDialog::canceled, m_download, &WebDownload::cancel);
    }
    if (m_progress)
        progress->show();
}

void PicturePanels::downloadDone(const QUrl &url, PicturePack::InstallError e)
{
    // Cleared before any message, so another download can be started afterwards.
    m_downloading = false;
    if (m_progress)
        m_progress->close();
    // Emitted for every outcome, cancellation included, and true only on success.
    Q_EMIT downloadFinished(e == PicturePack::InstallError::None);
    if (e == PicturePack::InstallError::Cancelled)
        return; // the user's own choice needs no message
    const bool ok = e == PicturePack::InstallError::None;
    const QString caption = ok ? textDownloadSuccessful : QStringLiteral("Download not successful");
    QString text = ok ? textWillRestart
                      : QStringLiteral("An error occured. Unable to download\n") + url.toString();
    // The TooLarge outcome adds a line with the download size limit.
    if (e == PicturePack::InstallError::TooLarge)
        text += u"\n" + WebRequest::tooLargeError(PicturePack::kMaxDownloadBytes);
    m_prompts.message(ok ? QMessageBox::Information : QMessageBox::Warning, caption, text);
    // After a successful download, the surroundings restart the program once the message has been
    // shown.
    if (ok)
        m_surroundings.restartProgram();
}

void PicturePanels::clearShown()
{
    m_row = TListData();
    m_addresses = PictureAddresses();
    // Bumping every ticket drops all answers still on their way, so nothing of the former row
    // reaches the emptied labels.
    for (quint64 &ticket : m_ticket)
        ++ticket;
    setPicture(m_photo, {});
    setPicture(m_symbol, {});
    setPicture(ImagePICHiRes, {});
    setPicture(ImageSymHiRes, {});
    PanelPhotoHiResClick();
    ImageSymHiResClick();
}

void PicturePanels::reportCustomerError(const PictureResult &r)
{
    // Every result's pack error goes to reportPackError; a warning follows only for a non-empty
    // customer error.
    reportPackError(m_prompts, m_loader->settings().PIC_Filename, r.packError);
    if (r.customerError.isEmpty())
        return;
    m_prompts.warning(QStringLiteral("Error"), r.customerError);
}

ClipboardWriter &PicturePanels::writer()
{
    // A writer handed in through clipboard takes precedence over the process-wide fallback below.
    if (clipboard)
        return *clipboard;
    // Panels used without a main window write to the system clipboard the same way.
    static QtClipboardAccess system;
    static ClipboardWriter own(system);
    return own;
}

void PicturePanels::copyImage(const QImage &image)
{
    writer().CopyImageToClipboard(image);
}

void PicturePanels::copyAddress(const QString &address)
{
    // The addresses are searched by the monitor like any other copy.
    writer().CopyTextToClipboard(address, MonitorMark::Searched);
}
