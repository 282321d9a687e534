#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/ListData.h"
#include "catalogue/SearchInput.h"
#include "productinfo/WebLinkOpener.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "productinfo/ui/panel/ProductPanelPeers.h"

#include <QObject>
#include <QPointer>

class ActionRegistry;
class ProportionalPicture;
class CatalogueView;
class ClipboardMonitorController;
class CopyController;
class InterfaceLanguage;
class PicturePanels;
class ProductInfoPanel;
class QLabel;
class QMainWindow;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class SettingsStore;
class UserPrompts;
class WebClient;
struct InputState;
class PictureSurroundings;
struct PictureSettings;
struct ProductInfoFlags;
struct ProductKeyLinks;

// Where the main window's form gives the group room: the panel is built into PanelDetail, the
// photo and symbol into PanelPhoto; the top area (PanelSubTop, the upper part of SplitterTop)
// grows with the panel.
struct ProductInfoPlaces {
    QWidget &PanelDetail;
    QWidget &PanelPhoto;
    QVBoxLayout &layoutPhoto;
    ProportionalPicture &ImagePIC;
    QWidget &PanelSubTop;
    QSplitter &SplitterTop;
};

// The main window's product-information group: builds the detail panel into PanelDetail, the
// photo and symbol beside it, and the pictures at the first activation; gives the panel the
// interface language and the catalogue's look-ups, and shows beside the product what the search
// input found with it (the order id, a product key's links).
class ProductInfoController : public QObject,
                              public SearchResultView,
                              public WebLinkOpener,
                              public ProductPanelPeers {
    Q_OBJECT
public:
    // Built after the catalogue view, before the search input it shows results for. flags: the
    // portal generation and the input area's height are read and written here.
    ProductInfoController(QMainWindow &window, ProductInfoPlaces places,
                          PanelSurroundings surroundings, InputState &input,
                          ProductInfoFlags &flags, InterfaceLanguage *language,
                          CatalogueView &catalogue, UserPrompts &prompts);
    // The copy commands, built on the panel, open the links in a chosen browser and take the
    // pictures' copies; they are handed over as soon as they are built.
    void attachCopies(CopyController &copies);
    // The monitor's "show" and "add to online basket" actions run here.
    void connectClipboardActions(ClipboardMonitorController &clipboard);

    // What the search input shows with (or in place of) a product. The order id stays on its
    // button (image 1) while the panel shows the product next and goes into its links.
    void showEmptyDetailPanel(const ProductKeyInput &key) override;
    void showProductKeyLinks(const ProductKeyInput &key) override;
    void showOrderIdButton(const QString &orderId) override;
    std::optional<QString> applyStroke(const QString &stroke) override;
    void setBusy(bool busy) override;
    std::unique_ptr<EarlierProduct> showNoProduct() override;
    // In the browser chosen in the settings; a failed start is the panel's warning.
    void openWebLink(const QString &link) override;
    // The panel's pictures, once they are set up at the first activation; the chosen browser
    // through the copy commands.
    void loadPictures(const std::optional<TListData> &row) override;
    LaunchResult openInChosenBrowser(TLnkLabel *label, Browser browser) override;

    ProductInfoPanel *panel() const { return m_panel; }
    // The picture panels, once they are set up at the first activation; null before.
    PicturePanels *pictures() const;
    // The detail panel's actions of the function keys and Return (accessories, spare parts, the
    // product search).
    void registerActions(ActionRegistry &actions);

    // At the first activation: the picture panels, their pack and the photo and symbol labels.
    void setupPictures(WebClient *web, PictureSettings folders, PictureSurroundings &surroundings);
    // At the end: closes the packs and deletes what was extracted from them.
    static void releasePictures();

    void ShowProductInformation(bool keepCustNo);
    // The top area is never lower than the input rows and the detail panel need.
    void UpdateTopSplitterMinSize();
    // What the top area needs at least, as its layouts stand now: the splitter's own minimum, or
    // more for the detail panel's texts, wrapped buttons and quick data sheet.
    int topAreaMinimum() const;
    // The portal generation of the panel's language block, as of today.
    void SetIsZep();
    void PanelPhotoHiResClick();
    void ImageSymHiResClick();

Q_SIGNALS:
    // Sent before the panel shows another product (or the same anew): answers asked for until
    // now belong to what was shown then.
    void showingProduct();

private:
    // The customer files decide which additional texts the panel shows.
    void takeAddOnOptions(const std::shared_ptr<const AddOn::Data> &data);
    void buildPhotoArea();
    ProductKeyLinks productKeyLinks(const ProductKeyInput &key) const;

    QMainWindow &m_window;
    ProductInfoPlaces m_places;
    UserPrompts &m_prompts;
    InputState &m_input;
    ProductInfoFlags &m_flags;
    InterfaceLanguage *m_language;
    CatalogueView &m_catalogue;
    ProductInfoPanel *m_panel = nullptr;
    QPointer<CopyController> m_copies;
    QPointer<PicturePanels> m_pictures;
    QLabel *m_symbol = nullptr;
    QToolButton *m_getPack = nullptr;
};
