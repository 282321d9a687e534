/*
 * Wires the main window's product-information area. The constructor builds the detail panel and
 * photo area, passes the interface language and order id to the panel, and gives the panel its
 * catalogue look-ups and selection once the catalogue has loaded. setupPictures later attaches the
 * picture panels to the photo and symbol labels, finding them by the object names that
 * buildPhotoArea gave them, so buildPhotoArea must run first. The flags IsOrderIDInput,
 * TopPanelExpanded and IS_ZEP belong to the InputState and ProductInfoFlags objects passed in, and
 * this controller writes them. The top splitter's minimum height is worked out again each time the
 * panel reports a height change.
 */
#include "ProductInfoController.h"

#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/InputState.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/CatalogueView.h"
#include "catalogue/ui/SearchInputController.h"
#include "foundation/Launcher.h"
#include "foundation/PackArchive.h"
#include "productinfo/ProductInfoFlags.h"
#include "productinfo/ui/PicturePanels.h"
#include "productinfo/ui/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/PortalGeneration.h"
#include "shell/SettingsStore.h"
#include "ui_MainForm.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>
#include <QVBoxLayout>

ProductInfoController::ProductInfoController(QMainWindow &window, Ui::MainForm &ui,
                                             InputState &input, ProductInfoFlags &flags,
                                             const SettingsStore *store,
                                             InterfaceLanguage *language, CatalogueView &catalogue,
                                             SearchInputController &search)
    : QObject(&window), m_window(window), m_ui(ui), m_input(input), m_flags(flags),
      m_language(language)
{
    setObjectName(QStringLiteral("ProductInfoController"));
    // The directory ends with a slash, so the launcher's later paths can append program names
    // directly.
    Launcher::instance().setExeDir(QCoreApplication::applicationDirPath() + u'/');
    m_panel = new ProductInfoPanel(&window, ui.PanelDetail);
    // Set before anything can change the panel's height, so every change re-fits the top splitter.
    m_panel->heightChanged = [this] { UpdateTopSplitterMinSize(); };
    // The input area may be dragged up to 320 pixels high, no further.
    ui.PanelSubTop->setMaximumHeight(320);
    buildPhotoArea();

    ProductInfoPanel &panel = *m_panel;
    if (store)
        panel.browser = Browser(qBound(0, store->ReadInteger(QStringLiteral("Browser"), 0), 4));
    if (language) {
        // The panel speaks the interface language; the window's texts follow right after.
        connect(language, &InterfaceLanguage::languageChanged, m_panel,
                [this, language](const LanguageState &state) {
                    m_panel->language = state;
                    // The function captures the language object, not its current texts, so each
                    // call reads whatever texts are current at that moment.
                    m_panel->text = [language](int line) { return language->texts().line(line); };
                    m_panel->retranslate();
                });
    }

    // Through the detail panel, which keeps the order id (image 1) on the button when it shows
    // the product next, and puts it into the links.
    search.hooks().showOrderIdButton = [this](const QString &orderId) {
        m_panel->setOrderId(orderId);
    };

    // The catalogue's look-ups and selection, once it is loaded.
    connect(&catalogue, &CatalogueView::catalogueLoaded, this, [this, &catalogue] {
        // The list pointer is copied into both lambdas, so they keep this list alive even if the
        // catalogue later replaces it.
        const std::shared_ptr<ProductList> &list = catalogue.productList();
        m_panel->lookup = std::make_shared<CatalogueProductLookup>(catalogue.catalogue(), list,
                                                                   catalogue.addOnData());
        // Without add-on data the panel options keep the values they already had.
        if (catalogue.addOnData())
            takeAddOnOptions(*catalogue.addOnData());
        m_panel->focusedRow = [&catalogue, list]() -> std::optional<TListData> {
            const int r = catalogue.currentRow();
            // A negative current row means that no row has the focus, so the panel gets an empty
            // optional.
            return r < 0 ? std::nullopt : std::optional<TListData>(list->row(r));
        };
        m_panel->selectedPartNumbers = [&catalogue, list] {
            QStringList partNos;
            for (int r : catalogue.selectedRows())
                partNos << list->row(r).PARTNO_;
            return partNos;
        };
    });
    // Runs once at the end, so the minimum height holds before the panel reports its first change.
    UpdateTopSplitterMinSize();
}

void ProductInfoController::buildPhotoArea()
{
    Ui::MainForm *ui = &m_ui;

    // The detail panel's photo (the form's picture label) and symbol beside the texts, and the
    // offer to fetch the picture pack when none is installed.
    ui->ImagePIC->setObjectName(QStringLiteral("Image_SI0"));
    // The names "Image_SI0", "Image_SYM" and "ButtonGetLocalPIC" are how setupPictures finds these
    // widgets. Renaming any of them leaves that widget unattached.
    ui->ImagePIC->setMinimumSize(110, 90);
    auto *symbol = new QLabel(ui->PanelPhoto);
    symbol->setObjectName(QStringLiteral("Image_SYM"));
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setMinimumSize(48, 40);
    symbol->setMaximumHeight(64);
    ui->layoutPhoto->addWidget(symbol);
    auto *getPack = new QToolButton(ui->PanelPhoto);
    getPack->setObjectName(QStringLiteral("ButtonGetLocalPIC"));
    getPack->setText(QStringLiteral("Download pictures"));
    // Stays hidden until setupPictures knows whether a local picture pack exists.
    getPack->hide();
    ui->layoutPhoto->addWidget(getPack, 0, Qt::AlignHCenter);
    ui->layoutPhoto->setContentsMargins(2, 2, 2, 2);
    ui->layoutPhoto->addStretch(1);
}

void ProductInfoController::setupPictures(WebClient *web, PictureSettings folders)
{
    // Installs at most once per window. A second call changes neither the folders nor
    // loadPictures.
    if (PicturePanels::find(&m_window))
        return;
    // The live language object supplies the protocol when there is one; otherwise the panel's own
    // copy is used.
    folders.Protocol = m_language ? m_language->state().Protocol : m_panel->language.Protocol;
    PicturePanels *pictures =
        PicturePanels::install(&m_window, m_window.centralWidget(), web, folders);
    auto *photo = m_window.findChild<QLabel *>(QStringLiteral("Image_SI0"));
    auto *symbol = m_window.findChild<QLabel *>(QStringLiteral("Image_SYM"));
    if (photo)
        pictures->attachPhoto(photo);
    if (symbol)
        pictures->attachSymbol(symbol);
    if (auto *getPack = m_window.findChild<QToolButton *>(QStringLiteral("ButtonGetLocalPIC"))) {
        // Visible only when no local pack is available.
        getPack->setVisible(!pictures->localPackAvailable());
        connect(getPack, &QToolButton::clicked, pictures,
                [pictures] { pictures->ButtonGetLocalPICClick(); });
    }
    // The panel calls this with a row to load its photo and symbol, or with nothing to clear both
    // labels. Either captured label may be null if it was not found.
    m_panel->loadPictures = [pictures, photo, symbol](const std::optional<TListData> &row) {
        if (row) {
            pictures->LoadPhoto(*row);
            pictures->LoadSymbol(*row);
            return;
        }
        for (QLabel *label : {photo, symbol})
            if (label)
                label->clear();
    };
}

void ProductInfoController::releasePictures()
{
    // Frees the global archive registry; the panel and its labels are left as they are.
    PackRegistry::FreeArchiveRegistry();
}

void ProductInfoController::ShowProductInformation(bool keepCustNo)
{
    // The flag is cleared before the panel shows, so the panel sees the state without order-id
    // input.
    m_input.IsOrderIDInput = false;
    m_panel->ShowProductInformation(keepCustNo);
}

void ProductInfoController::UpdateTopSplitterMinSize()
{
    Ui::MainForm *ui = &m_ui;
    // Collapsed, the floor is 132 pixels; expanded, the second ID edit's preferred height is
    // added, e.g. 132 + 24 = 156.
    const int min = 132 + (m_flags.TopPanelExpanded ? ui->EditID2->sizeHint().height() : 0);
    // Never less than the detail panel needs for its texts and wrapped buttons.
    const int panel = ui->PanelSubTop->layout()->minimumSize().height();
    // Bound above by the 320-pixel maximum. For example, a floor of 132, a layout minimum of 180
    // and a maximum of 320 give needed = 180.
    const int needed = qMin(qMax(min, panel), ui->PanelSubTop->maximumHeight());
    ui->PanelSubTop->setMinimumHeight(needed);
    QList<int> sizes = ui->SplitterTop->sizes();
    // A first size of 0 means the top pane is collapsed, and it is left alone. Sizes {150, 400}
    // become {180, 370} when needed is 180.
    if (sizes.size() > 1 && sizes[0] > 0 && sizes[0] < needed) {
        // The list below gives up the rows the top area now needs.
        sizes[1] -= needed - sizes[0];
        sizes[0] = needed;
        ui->SplitterTop->setSizes(sizes);
    }
}

void ProductInfoController::SetIsZep()
{
    // The window flag and the panel's language copy take the same value, so the two stay in step.
    const bool zep = PortalGeneration::isZep(m_panel->language.block, QDate::currentDate());
    m_flags.IS_ZEP = zep;
    m_panel->language.IS_ZEP = zep;
}

void ProductInfoController::PanelPhotoHiResClick()
{
    if (auto *pictures = PicturePanels::find(&m_window))
        pictures->PanelPhotoHiResClick();
}

void ProductInfoController::ImageSymHiResClick()
{
    if (auto *pictures = PicturePanels::find(&m_window))
        pictures->ImageSymHiResClick();
}

void ProductInfoController::takeAddOnOptions(const AddOn::Data &d)
{
    PanelOptions &o = m_panel->options;
    o.addMessageShow = d.messages.has_value();
    // d.addInfo is read at 1..9 and stored in slots 0..8, so file 3 goes to slot 2; index 0 of
    // addInfo is never read here.
    for (int n = 1; n <= 9; ++n) {
        const auto &file = d.addInfo[std::size_t(n)];
        const std::size_t i = std::size_t(n - 1);
        o.addInfoShow[i] = file.has_value();
        // A missing file only clears the show flag; the slot's old description, empty value and
        // colour stay.
        if (!file)
            continue;
        o.addInfoDescription[i] = file->AdditionalInformationDescription;
        o.addInfoEmptyValue[i] = file->EmptyValueAdditionalInformation;
        o.addInfoColour[i] = AddOn::toColor(file->clAddInfo);
    }
    o.showAlternatives = d.ShowAlternatives;
    // Without product data, the ten descriptions keep their earlier values.
    if (d.products)
        for (std::size_t g = 0; g < 10; ++g)
            o.additionalProductsDescription[g] = d.products->Description[g];
    o.custKeyPanelVisible = d.searchKeys.has_value();
    // Cleared on every call, so keys from earlier add-on data do not pile up.
    o.custKeys.clear();
    if (d.searchKeys) {
        o.showFastType = d.searchKeys->ShowFastType;
        o.additionalSearchDescription = d.searchKeys->AdditionalSearchDescription;
        // An invalid colour leaves the previous legend colour in place.
        if (const QColor c = AddOn::toColor(d.searchKeys->BackColor); c.isValid())
            o.custNoLegendColour = c;
    }
    if (d.searchKeys)
        for (const AddOn::TAddSearchKey &k : d.searchKeys->keys)
            o.custKeys.append({k.PartNo, k.CustPartNo, k.ID1, k.ID2});
}
