#include "productinfo/ui/panel/ProductInfoController.h"

#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/InputState.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListDelegate.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/Launcher.h"
#include "foundation/PackArchive.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/ProportionalPicture.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ProductInfoFlags.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"
#include "shell/InterfaceLanguage.h"
#include "shell/PortalGeneration.h"
#include "shell/ReturnActions.h"
#include "shell/SettingsStore.h"
#include "shell/ui/CommandGuard.h"

#include <QApplication>
#include <QDate>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSplitter>
#include <QStringList>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kTopAreaDragLimit = 320;

// A button under the photo: its caption breaks at the blank nearest its middle, so that the
// narrow photo column keeps its width instead of widening the window. A language with a longer
// caption must not widen it either: given less room, each line is cut with "…", and its hint
// shows the whole caption.
class TwoLineToolButton : public QToolButton {
public:
    explicit TwoLineToolButton(QWidget *parent) : QToolButton(parent)
    {
        // A tool button keeps its whole width by default; this one may be narrowed.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return sizeFor(twoLines()); }
    QSize minimumSizeHint() const override
    {
        const QSize whole = sizeHint();
        const int cut = sizeFor(QString::fromLatin1(kWidestLine)).width();
        return {std::min(whole.width(), cut), whole.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        QStringList lines = twoLines().split(u'\n');
        const int room = width() - (sizeFor(QString()).width());
        for (QString &line : lines)
            line = fontMetrics().elidedText(line, Qt::ElideRight, room, Qt::TextShowMnemonic);
        opt.text = lines.join(u'\n');
        QStylePainter painter(this);
        painter.drawComplexControl(QStyle::CC_ToolButton, opt);
    }

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && width() < sizeHint().width()) {
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
            return true;
        }
        return QToolButton::event(e);
    }

private:
    // The widest a line grows before it is cut: the English caption's longer line, which shows
    // whole; no other language widens the window beyond it.
    static constexpr const char *kWidestLine = "Download local";

    QString twoLines() const
    {
        const QString caption = text();
        qsizetype best = -1;
        for (qsizetype i = caption.indexOf(u' '); i >= 0; i = caption.indexOf(u' ', i + 1))
            if (best < 0 || std::abs(caption.size() / 2 - i) < std::abs(caption.size() / 2 - best))
                best = i;
        return best < 0 ? caption : caption.left(best) + u'\n' + caption.mid(best + 1);
    }
    QSize sizeFor(const QString &caption) const
    {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        opt.text = caption;
        const QSize text = fontMetrics().size(Qt::TextShowMnemonic, caption);
        return style()->sizeFromContents(QStyle::CT_ToolButton, &opt, text + QSize(8, 6), this);
    }
};
} // namespace

ProductInfoController::ProductInfoController(QMainWindow &window, ProductInfoPlaces places,
                                             PanelSurroundings surroundings, InputState &input,
                                             ProductInfoFlags &flags, InterfaceLanguage *language,
                                             CatalogueView &catalogue, UserPrompts &prompts)
    : QObject(&window), m_window(window), m_places(places), m_prompts(prompts), m_input(input),
      m_flags(flags), m_language(language), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("ProductInfoController"));
    Launcher::instance().setExeDir(QCoreApplication::applicationDirPath() + u'/');
    m_panel =
        new ProductInfoPanel(&window, &places.PanelDetail, surroundings, catalogue, *this, prompts);
    // Outdated products have fixed colours: a red banner and light rows.
    m_panel->options.clOutdatedPart = QColor(0xD0, 0x00, 0x19);
    m_panel->options.clOutdatedPartLight = QColor(0xFF, 0xEB, 0xF3);
    connect(m_panel, &ProductInfoPanel::heightChanged, this,
            &ProductInfoController::UpdateTopSplitterMinSize);
    // The multi-selection bar's twin writes the basket page of the selected rows.
    connect(catalogue.multiSelect()->BtnAdd2BasketMulti, &QToolButton::clicked, m_panel,
            &ProductInfoPanel::BtnAdd2BasketClick);
    places.PanelSubTop.setMaximumHeight(kTopAreaDragLimit);
    buildPhotoArea();

    // The chosen browser and the other options come from the settings (SettingsController).
    if (language) {
        // The panel speaks the interface language; the window's texts follow right after.
        connect(language, &InterfaceLanguage::languageChanged, m_panel,
                [this, language](const LanguageState &state) {
                    m_panel->language = state;
                    m_panel->text = [language](int line) { return language->texts().line(line); };
                    m_panel->options.outdatedDescription =
                        language->texts().OutdatedProductsDescription();
                    m_panel->retranslate();
                });
    }

    // The catalogue's look-ups, once it is loaded.
    connect(&catalogue, &CatalogueView::catalogueLoaded, this, [this, &catalogue] {
        m_panel->lookup = std::make_shared<CatalogueProductLookup>(
            catalogue.catalogue(), catalogue.productList(), catalogue.addOnData());
        if (catalogue.addOnData())
            takeAddOnOptions(catalogue.addOnData());
    });
    UpdateTopSplitterMinSize();
}

ProductKeyLinks ProductInfoController::productKeyLinks(const ProductKeyInput &key) const
{
    return LinkBuilder::ProductKeyLinksOf(m_language ? m_language->state() : m_panel->language,
                                          key.protocol, key.key);
}

void ProductInfoController::showEmptyDetailPanel(const ProductKeyInput &key)
{
    // Nothing stays selected or shown: what the user copies or orders next cannot be the
    // previous product.
    m_catalogue.clearSelection();
    m_panel->ShowUnresolvedProductKey(productKeyLinks(key));
}

void ProductInfoController::showProductKeyLinks(const ProductKeyInput &key)
{
    m_panel->ShowProductKeyLinks(productKeyLinks(key));
}

void ProductInfoController::showOrderIdButton(const QString &orderId)
{
    m_panel->setOrderId(orderId);
}

std::optional<QString> ProductInfoController::applyStroke(const QString &stroke)
{
    return m_panel->Edit_XKeyUp(stroke);
}

void ProductInfoController::setBusy(bool busy)
{
    // The window keeps taking keys and clicks meanwhile: the cursor says "working", not "wait".
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

namespace {
// The list's row as it was current; a sort or a filter meanwhile moves or drops it with the row.
class ListRowShownBefore : public EarlierProduct {
public:
    ListRowShownBefore(CatalogueView &catalogue, ProductInfoPanel &panel)
        : m_catalogue(&catalogue), m_panel(&panel),
          m_row(catalogue.productListView().currentIndex())
    {
    }
    void showAgain() override
    {
        if (m_catalogue && m_panel && m_catalogue->Focus_and_Select_Index(m_row))
            m_panel->ShowProductInformation(false);
    }

private:
    QPointer<CatalogueView> m_catalogue;
    QPointer<ProductInfoPanel> m_panel;
    QPersistentModelIndex m_row;
};
} // namespace

std::unique_ptr<EarlierProduct> ProductInfoController::showNoProduct()
{
    auto earlier = std::make_unique<ListRowShownBefore>(m_catalogue, *m_panel);
    m_catalogue.clearSelection();
    m_panel->ShowProductInformation(false);
    return earlier;
}

void ProductInfoController::openWebLink(const QString &link)
{
    if (const LaunchResult r = Launcher::instance().openLink(link, m_panel->browser);
        !r.ok() && !r.message.isEmpty())
        m_prompts.warning(QStringLiteral("Error"), r.message);
}

void ProductInfoController::loadPictures(const std::optional<TListData> &row)
{
    PicturePanels *pictures = m_pictures;
    if (!pictures) // not before the first activation
        return;
    if (!row) {
        pictures->clearShown();
        return;
    }
    pictures->LoadPhoto(*row);
    pictures->LoadSymbol(*row);
}

LaunchResult ProductInfoController::openInChosenBrowser(TLnkLabel *label, Browser browser)
{
    // The copy commands are built right after the panel, which cannot open a link before the
    // window shows.
    return m_copies ? m_copies->openInChosenBrowser(*label, browser) : LaunchResult{};
}

PicturePanels *ProductInfoController::pictures() const
{
    return m_pictures;
}

void ProductInfoController::attachCopies(CopyController &copies)
{
    m_copies = &copies;
}

void ProductInfoController::connectClipboardActions(ClipboardMonitorController &clipboard)
{
    using A = ClipboardAction;
    // The panel's own buttons: a product that has no such page keeps the button disabled, and
    // then the action does nothing either.
    const DetailControls &c = m_panel->controls();
    const std::pair<A, QToolButton *> buttons[] = {
        {A::DO_Documentation, c.BtnDocumentation},
        {A::DO_Datasheet, c.BtnDataSheet},
        {A::AT_OnlineBasket, c.BtnAdd2Basket},
    };
    for (const auto &[action, button] : buttons)
        clipboard.setActionHandler(action, [button = button] {
            if (button->isEnabled())
                button->click();
        });
    clipboard.setActionHandler(A::DO_Spareparts, [this] {
        if (m_panel->state().enabled.value(QStringLiteral("BtnSpareParts")))
            m_panel->BtnSparePartsClick();
    });
    clipboard.setActionHandler(A::DO_Accessories, [this] {
        if (m_panel->state().enabled.value(QStringLiteral("BtnAccessories")))
            m_panel->BtnAccessoriesClick();
    });
}

void ProductInfoController::buildPhotoArea()
{
    const ProductInfoPlaces &p = m_places;

    // The photo panel takes the photo's shape at the height of the area; the symbol stands at the
    // bottom just left of it, and the offer to fetch the picture pack, when none is installed,
    // under the photo.
    p.ImagePIC.setObjectName(QStringLiteral("Image_SI0"));
    // Its least width, with the symbol and the 3D button beside it, keeps a first start's window
    // within an 800 pixel screen; wider windows give the photo its shape.
    p.ImagePIC.setMinimumSize(88, 90);
    p.ImagePIC.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *row = qobject_cast<QBoxLayout *>(p.PanelPhoto.layout());
    row->setContentsMargins(0, 2, 2, 1);
    row->setSpacing(1);
    auto *symbol = m_symbol = new QLabel(&p.PanelPhoto);
    symbol->setObjectName(QStringLiteral("Image_SYM"));
    symbol->setAlignment(Qt::AlignCenter);
    // At most as high as the area's least height leaves room for.
    symbol->setMaximumSize(128, 64);
    row->insertWidget(0, symbol, 0, Qt::AlignRight | Qt::AlignBottom);
    auto *getPack = m_getPack = new TwoLineToolButton(&p.PanelPhoto);
    getPack->setObjectName(QStringLiteral("ButtonGetLocalPIC"));
    getPack->setText(QStringLiteral("Download pictures"));
    getPack->hide();
    p.layoutPhoto.addWidget(getPack, 0, Qt::AlignHCenter);
}

void ProductInfoController::setupPictures(WebClient *web, PictureSettings folders,
                                          PictureSurroundings &surroundings)
{
    if (m_pictures)
        return;
    folders.Protocol = m_language ? m_language->state().Protocol : m_panel->language.Protocol;
    // The DXF copies and the pack download use the file server of the panel's links.
    PicturePanels *pictures =
        PicturePanels::install(&m_window, m_window.centralWidget(), web, folders, surroundings,
                               m_prompts, m_panel->options.hosts.fileServer);
    m_pictures = pictures;
    if (m_copies)
        m_copies->attachPictures(*pictures);
    pictures->attachPhoto(&m_places.ImagePIC);
    pictures->attachDetailArea(&m_places.PanelDetail);
    pictures->attachSymbol(m_symbol, m_panel->controls().LabelSymbol);
    m_getPack->setVisible(!pictures->localPackAvailable());
    connect(m_getPack, &QToolButton::clicked, pictures,
            [pictures] { pictures->ButtonGetLocalPICClick(); });
    // Picture copies take the window's one clipboard path.
    if (m_copies)
        pictures->clipboard = &m_copies->writer();
    // The product list's thumbnail column, only with the picture pack.
    m_catalogue.listPainter().setThumbnailSource(
        pictures->localPackAvailable()
            ? ProductListDelegate::ThumbnailSource(
                  [pictures = QPointer(pictures)](const TListData &row, int side) {
                      return pictures ? pictures->LoadThumbnailPhoto(row, side) : QImage();
                  })
            : ProductListDelegate::ThumbnailSource());
}

void ProductInfoController::releasePictures()
{
    PackRegistry::FreeArchiveRegistry();
}

void ProductInfoController::ShowProductInformation(bool keepCustNo)
{
    m_input.IsOrderIDInput = false;
    Q_EMIT showingProduct();
    m_panel->ShowProductInformation(keepCustNo);
}

int ProductInfoController::topAreaMinimum() const
{
    const int min =
        132 + (m_flags.TopPanelExpanded ? m_panel->surroundings().EditID2.sizeHint().height() : 0);
    // Never less than the detail panel needs for its texts and wrapped buttons, as they stand now
    // (the area's layout may not yet have heard of a change inside the panel).
    for (QLayout *inner : m_places.PanelSubTop.findChildren<QLayout *>())
        inner->invalidate();
    return qMax(min, m_places.PanelSubTop.layout()->minimumSize().height());
}

void ProductInfoController::UpdateTopSplitterMinSize()
{
    const ProductInfoPlaces &p = m_places;
    const int needed = topAreaMinimum();
    // The input area may be dragged up to 320 pixels high, no further, unless its buttons need
    // more in a narrow window: cut off, they could not be pressed.
    p.PanelSubTop.setMaximumHeight(qMax(kTopAreaDragLimit, needed));
    p.PanelSubTop.setMinimumHeight(needed);
    QList<int> sizes = p.SplitterTop.sizes();
    if (sizes.size() > 1 && sizes[0] > 0 && sizes[0] < needed) {
        // The list below gives up the rows the top area now needs.
        sizes[1] -= needed - sizes[0];
        sizes[0] = needed;
        p.SplitterTop.setSizes(sizes);
    }
}

void ProductInfoController::SetIsZep()
{
    const bool zep = PortalGeneration::isZep(m_panel->language.block, QDate::currentDate());
    m_flags.IS_ZEP = zep;
    m_panel->language.IS_ZEP = zep;
}

void ProductInfoController::PanelPhotoHiResClick()
{
    if (PicturePanels *pictures = m_pictures)
        pictures->PanelPhotoHiResClick();
}

void ProductInfoController::ImageSymHiResClick()
{
    if (PicturePanels *pictures = m_pictures)
        pictures->ImageSymHiResClick();
}

void ProductInfoController::registerActions(ActionRegistry &actions)
{
    const DetailControls &c = m_panel->controls();
    const auto control = [](const QObject *o) { return [o] { return o; }; };
    actions.registerHandler(
        2, whenEnabled(control(c.BtnAdd2Basket), [this] { m_panel->BtnAdd2BasketClick(); }));
    actions.registerHandler(
        96, whenEnabled(control(c.BtnUserManual), [this] { m_panel->BtnUserClick(); }));
    actions.registerHandler(
        53, whenEnabled(control(c.BtnAccessories), [this] { m_panel->BtnAccessoriesClick(); }));
    actions.registerHandler(
        55, whenEnabled(control(c.BtnSpareParts), [this] { m_panel->BtnSparePartsClick(); }));
    actions.registerHandler(ReturnActions::SearchCode,
                            [this](int) { m_panel->ButtonSearchClick(); });
}

void ProductInfoController::takeAddOnOptions(const std::shared_ptr<const AddOn::Data> &data)
{
    const AddOn::Data &d = *data;
    PanelOptions &o = m_panel->options;
    o.addMessageShow = d.messages.has_value();
    for (int n = 1; n <= 9; ++n) {
        const auto &file = d.addInfo[std::size_t(n)];
        const std::size_t i = std::size_t(n - 1);
        o.addInfoShow[i] = file.has_value();
        if (!file)
            continue;
        o.addInfoDescription[i] = file->AdditionalInformationDescription;
        o.addInfoEmptyValue[i] = file->EmptyValueAdditionalInformation;
        o.addInfoColour[i] = AddOn::toColor(file->clAddInfo);
    }
    o.showAlternatives = d.ShowAlternatives;
    o.release = CustomerDataRelease(&d);
    if (d.products)
        for (std::size_t g = 0; g < 10; ++g) {
            o.additionalProductsDescription[g] = d.products->Description[g];
            o.clAdditionalPart[g] = AddOn::toColor(d.products->ColorBack[g]);
            o.clAdditionalPartLight[g] = AddOn::toColor(d.products->ColorFont[g]);
        }
    o.custKeyPanelVisible = d.searchKeys.has_value();
    o.custKeys = d.searchKeys ? CustomerKeyList(data) : CustomerKeyList();
    if (d.searchKeys) {
        o.showFastType = d.searchKeys->ShowFastType;
        o.additionalSearchDescription = d.searchKeys->AdditionalSearchDescription;
        if (const QColor c = AddOn::toColor(d.searchKeys->BackColor); c.isValid())
            o.custNoLegendColour = c;
    }
}
