#include "MainForm.h"

#include "AppContext.h"
#include "BottomBar.h"
#include "CompositionAdapters.h"
#include "DealerEditionSetup.h"
#include "KeyboardFilter.h"
#include "LanguageController.h"
#include "ProgramWindows.h"
#include "SettingsController.h"
#include "SettingsSafety.h"
#include "ShellController.h"
#include "StartupPreparation.h"
#include "TerminationSignals.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ClipboardMonitor.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/AddOnController.h"
#include "catalogue/ui/EncipherCommands.h"
#include "catalogue/ui/list/AccessoryController.h"
#include "catalogue/ui/list/BrowseController.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ColourLegend.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListLayout.h"
#include "catalogue/ui/list/ProductListPanel.h"
#include "catalogue/ui/search/Add2AdditionalSearchKeyForm.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "catalogue/ui/search/HistoryController.h"
#include "catalogue/ui/search/SearchBar.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "catalogue/ui/search/SearchKeyPanel.h"
#include "foundation/CredentialStore.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "foundation/MemoryPages.h"
#include "foundation/PackArchive.h"
#include "foundation/QREncode.h"
#include "foundation/WebClient.h"
#include "foundation/ui/PackMessages.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/controls/HotTrack.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/OwnerDrawComboBox.h"
#include "foundation/ui/controls/PlainTextLabels.h"
#include "partslist/PartsListDocking.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/PartsListController.h"
#include "partslist/ui/export/ExportOptionsPrompt.h"
#include "partslist/ui/export/PartsListExports.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/WindowProducts.h"
#include "platform/NetworkPresence.h"
#include "platform/UserName.h"
#include "productinfo/PictureLoader.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/cad/CadController.h"
#include "productinfo/ui/cad/CadPreviewController.h"
#include "productinfo/ui/cad/EngineeringController.h"
#include "productinfo/ui/cad/SchemlinController.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/configuration/ConfiguratorController.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/copy/CopyPreviewController.h"
#include "productinfo/ui/copy/ListPreviewController.h"
#include "productinfo/ui/documents/DocumentsController.h"
#include "productinfo/ui/panel/AlternativesController.h"
#include "productinfo/ui/panel/DeliveryDateController.h"
#include "productinfo/ui/panel/IdCodeFields.h"
#include "productinfo/ui/panel/PageCommandsController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "productinfo/ui/panel/ProductListMenuController.h"
#include "productinfo/ui/panel/StaffOnly.h"
#include "productinfo/ui/panel/TopFeaturesController.h"
#include "shell/AdditionalSettings.h"
#include "shell/CommandLine.h"
#include "shell/CompanionPrograms.h"
#include "shell/CustomerLogo.h"
#include "shell/Installation.h"
#include "shell/InterfaceLanguage.h"
#include "shell/MainLayout.h"
#include "shell/Options.h"
#include "shell/SaveFormStatus.h"
#include "shell/SettingsStore.h"
#include "shell/StoredCredentials.h"
#include "shell/ui/QuickStartController.h"
#include "shell/ui/ShellWindows.h"
#include "shell/ui/WindowLayoutController.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {
// Long enough for the keys typed at start to be shown first, short enough that the windows are
// there before a user reaches for them.
constexpr int kDueWindowsDelayMs = 300;
// A window never activated at start still has a first start's installation id saved soon.
constexpr int kInstallationIdDelayMs = 2000;

// The last bar of the top row takes what the bars before it leave, down to its minimum, and
// folds what does not fit: the logo's bar keeps room for all it shows (the logo, a dealer's
// picture), whatever it is given to show later.
class WholeToolBar : public QObject {
public:
    explicit WholeToolBar(QToolBar &bar) : QObject(&bar), m_bar(bar)
    {
        bar.installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        if (const int whole = m_bar.sizeHint().width(); whole != m_bar.minimumWidth())
            m_bar.setMinimumWidth(whole);
    }
    QToolBar &m_bar;
};

std::function<std::unique_ptr<UserPrompts>()> &promptsFactory()
{
    static std::function<std::unique_ptr<UserPrompts>()> make;
    return make;
}
} // namespace

void TMainForm::usePrompts(std::function<std::unique_ptr<UserPrompts>()> make)
{
    promptsFactory() = std::move(make);
}

TMainForm::TMainForm(QWidget *parent) : TMainForm(QCoreApplication::applicationDirPath(), parent) {}

TMainForm::TMainForm(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainForm), m_ctx(new AppContext),
      m_programFolder(programFolder),
      m_prompts(promptsFactory() ? promptsFactory()() : std::make_unique<DesktopPrompts>(this))
{
    ui->setupUi(this);
    ShowPartslist = new QToolButton(this);
    ShowPartslist->setObjectName(QStringLiteral("ShowPartslist"));
    ShowPartslist->setText(QStringLiteral("Sss")); // replaced once the parts lists are loaded
    ShowPartslist->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ui->ToolBarMain->addWidget(ShowPartslist);
    // The search fields, then the list and the tree.
    SearchBar &bar = *ui->PanelInput;
    setTabOrder(bar.EditID1(), bar.EditID2());
    setTabOrder(bar.EditID2(), bar.Edit_X());
    setTabOrder(bar.Edit_X(), ui->PanelClient->ProductList());
    setTabOrder(ui->PanelClient->ProductList(), ui->ProductTree);

    try {
        FormCreate();
    } catch (const std::exception &e) {
        m_startupError = QString::fromUtf8(e.what());
    }
}

TMainForm::~TMainForm()
{
    FormDestroy();
    // The controllers watch and read this window's widgets and the context; left to the base
    // class they would outlive both. They go first, in the order the base class would take, while
    // all they read is whole; one may take others with it.
    QList<QPointer<QObject>> controllers;
    for (QObject *child : children())
        if (!child->isWidgetType() && !qobject_cast<QLayout *>(child))
            controllers.append(child);
    for (const QPointer<QObject> &c : std::as_const(controllers))
        delete c.data();
    delete ui;
}

void TMainForm::FormCreate()
{
    AppContext &c = *m_ctx;
    // Dropped parts-list files are accepted; the window handle exists from here on.
    setAcceptDrops(true);
    (void)winId();
    // Dialog keys are seen before the focused control gets them. (Settings-change messages
    // need no filter here: the toolkit does not reload the locale formats on its own.)
    if (QWindow *w = windowHandle())
        w->installEventFilter(this);

    // Nothing is rounded up and copies list no alternatives; the portal generation is set from
    // the language further down.
    c.RoundUpPackagingUnits = false;
    c.ShowAlternatives = false;
    c.IS_ZEP = false;

    // F1 to F12 for every window of the program.
    m_keyboardFilter = new KeyboardFilter([this](int n) { ActionOnFunctionKey(n); }, this);
    // Texts of files, the catalogue, web answers and the clipboard are never read as markup.
    new PlainTextLabels(this);
    qApp->installEventFilter(m_keyboardFilter);

    // Hand-over files go to a private folder; the monitor reacts to the first clipboard change.
    c.WindowsTempDir = FileUtils::GetTempDir();
    c.ClipboardTriggered = true;

    // Tested once: the online look-ups are skipped for the whole run when we start offline.
    c.IsInternetAvailable = NetworkPresence::connected();

    // The clipboard is watched from the start; the window is in its creation and the first search
    // is still to come.
    c.DontReactOnClipboard = false;
    c.DontReactOnClipboardOnce = false;
    c.FCreate = true;
    c.FirstLoad = true;

    // Every country has its online shop until the language says otherwise.
    c.CountryWithShop = true;
    c.AdditionalSearchDescription.clear();

    // Staff mode, the domain and user numbers and the command-line switches.
    const StartSwitches switches = CommandLine::parse(QCoreApplication::arguments().mid(1));
    const UserNumbers numbers =
        UserNumbers::derive(UserNumbers::currentEnvironment(GetUserFromWindows()), switches);
    c.Ulvex_Visible = numbers.Ulvex_Visible;
    c.ShortUserDomainInt = numbers.ShortUserDomainInt;
    c.ShortUserIDINT = numbers.ShortUserIDINT;
    c.ShowFastType = false;
    c.Is_DemoMode = switches.Is_DemoMode;
    for (int n = 1; n <= 9; ++n)
        c.Ignore_AddInfo[n] = switches.Ignore_AddInfo[size_t(n)];

    // The settings store; the product-information group sizes the top area from TopPanelExpanded.
    c.ApplicationINI = std::make_unique<SettingsStore>(SettingsStore::defaultPath());
    c.TopPanelExpanded = c.ApplicationINI->ReadBool(QStringLiteral("TopPanelExpanded"), false);

    // The five dialogs that live as long as the main window.
    ProgramWindows &w = windows();
    w.Settings = new TSettings(this);
    w.Settings->LabelUserID->setText(numbers.userIdText);
    w.NewVersiondialog = new TNewVersiondialog(this);
    for (TLnkLabel *link :
         {w.NewVersiondialog->Label_Sharepoint, w.NewVersiondialog->Label_my_File_Location})
        connect(link, &TLnkLabel::openFailed, this, [this](const QString &message) {
            m_prompts->warning(QStringLiteral("Error"), message);
        });
    // The program folder opens in the file manager, not as a document.
    w.NewVersiondialog->Label_my_File_Location->setOpener([this](TLnkLabel *label) {
        if (const LaunchResult r = Launcher::instance().openFolder(label->Link());
            !r.ok() && !r.message.isEmpty())
            m_prompts->warning(QStringLiteral("Error"), r.message);
    });
    w.ExportFormMulit = new TExportFormMulit(this);
    w.DrillTempForm = new TDrillTempForm(this);
    w.Add2AdditionalSearchKeyForm = new TAdd2AdditionalSearchKeyForm(this);

    // Folders.
    c.AdditionalSettingsDescription.clear();
    c.APP_Pfad = FileUtils::GetAppDataFolder() + QStringLiteral("Kavro/OrvantaPro/");
    c.ExeDir = m_programFolder + u'/';
    c.FolderLocation = c.ExeDir;
    // The administrator's file may move the data folder and defines the quick-start buttons. An
    // offline network folder is given up after a short wait rather than freezing the start.
    c.dealer = DealerEdition::embedded();
    c.additionalSettings = AdditionalSettings::read(
        c.ExeDir, AdditionalSettings::machineDir(), [](const QString &dir) {
            return FileUtils::isDirWithin(dir, AdditionalSettings::kFolderTimeoutMs);
        });
    c.FolderLocation = c.additionalSettings.FolderLocation;
    c.AdditionalSettingsDescription = c.additionalSettings.AdditionalSettingsDescription;

    // The locale's language, the version and the title.
    c.windowsLanguageAbbrev = FileUtils::WindowsLanguageAbbreviation(QLocale::system());
    w.Settings->LabelWindowsLanguageID->setText(c.windowsLanguageAbbrev);
    c.MyVersion = Installation::programVersion();
    w.Settings->MyVersion = c.MyVersion;
    setWindowTitle(QStringLiteral("Orvanta Pro"));

    // Every option with its default, now that the defaults' sources are known: the language guess
    // (the US range for US English), the staff mode, the EPLAN client, the screens.
    readOptions();

    // The language table; its boxes and the start-up language come with the language group.
    const LanguageTable *table = LanguageTable::embedded();
    if (!table)
        throw std::runtime_error("The language table of this program is damaged.");
    c.Language = new InterfaceLanguage(table, WebServiceSettings::read(*c.ApplicationINI), this);

    // Installation id and User-Agent.
    // A first start's new id is written after the first activation, once the keys typed at start
    // are shown, or two seconds on without one; not while the window is made or the first product
    // found: the save waits for the disk.
    c.installationId = Installation::storedInstallationId(*c.ApplicationINI);
    if (c.installationId.isEmpty()) {
        c.installationId = Installation::newInstallationId();
        m_installationIdDue = true;
        QTimer::singleShot(kInstallationIdDelayMs, this, [this] { saveInstallationId(); });
    }
    c.UserAgentString =
        Installation::buildUserAgent(c.MyVersion, c.windowsLanguageAbbrev, c.installationId);
    c.webClient = new WebClient(this);
    c.webClient->setUserAgent(c.UserAgentString.toUtf8());

    buildControllers();

    // The portal generation of the start-up language, the stored geometry, then the language's
    // texts in every control.
    m_productInfo->SetIsZep();
    RestoreGeometry();
    m_language->LanguageCB_Change();
    // The first activation's files are made ready while the window shows. Begun earlier, the
    // threads would slow the window's own building.
    prepareFirstActivation(c.Language->state());
}

QString TMainForm::startFilesNotice() const
{
    const AdditionalSettings &a = m_ctx->additionalSettings;
    QStringList text;
    if (a.quickStartRefused)
        text << QStringLiteral("The quick-start buttons of \"%1\" are not shown: %2, and its "
                               "commands would start programs in your name.")
                    .arg(QDir::toNativeSeparators(a.file), a.quickStartRefusal);
    if (!a.missingFolder.isEmpty())
        text << QStringLiteral("The data folder \"%1\" named in \"%2\" was not found; the "
                               "add-on files are read from the program folder \"%3\" for now.")
                    .arg(QDir::toNativeSeparators(a.missingFolder),
                         QDir::toNativeSeparators(a.file), QDir::toNativeSeparators(m_ctx->ExeDir));
    // The customer's logo and the picture pack beside the program are read only when they are
    // regular files; a FIFO or device there is named with the others.
    QStringList skipped = a.skippedFiles;
    for (const QString &name : {QStringLiteral("Logo.jpg"), QStringLiteral("202107.PIC")})
        if (FileUtils::isSpecialFile(m_ctx->ExeDir + name))
            skipped << m_ctx->ExeDir + name;
    if (!skipped.isEmpty())
        text << QStringLiteral("Not regular files, skipped: ") +
                    QDir::toNativeSeparators(skipped.join(QStringLiteral(", ")));
    return text.join(QStringLiteral("\n\n"));
}

void TMainForm::prepareFirstActivation(const LanguageState &language)
{
    const AppContext &c = *m_ctx;
    m_preparation = std::make_unique<StartupPreparation>(c.ExeDir, c.APP_Pfad, addOnLoadOptions(),
                                                         catalogueView->rowsToPrepare(language));
}

AddOn::LoadOptions TMainForm::addOnLoadOptions() const
{
    const AppContext &c = *m_ctx;
    AddOn::LoadOptions addOn;
    addOn.folder = c.FolderLocation;
    addOn.keys.staffMode = c.Ulvex_Visible;
    addOn.keys.dealerEdition = c.dealer.isDealer();
    addOn.keys.dealerKey = c.dealer.key;
    addOn.keys.userKey = c.ShortUserIDINT;
    addOn.keys.domainKey = c.ShortUserDomainInt;
    std::copy(std::begin(c.Ignore_AddInfo), std::end(c.Ignore_AddInfo),
              addOn.ignoreAddInfo.begin());
    addOn.demoMode = c.Is_DemoMode;
    return addOn;
}

namespace {
std::function<std::unique_ptr<CredentialStore>()> &credentialStoreFactory()
{
    static std::function<std::unique_ptr<CredentialStore>()> make;
    return make;
}
} // namespace

void TMainForm::useCredentialStore(std::function<std::unique_ptr<CredentialStore>()> make)
{
    credentialStoreFactory() = std::move(make);
}

void TMainForm::readOptions()
{
    AppContext &c = *m_ctx;
    const SettingsStore &store = *c.ApplicationINI;
    const LanguageChoice choice = startupLanguage(
        store.ReadBool(QStringLiteral("OverwriteLanguage2018_03"), false),
        store.ReadInteger(QStringLiteral("OverwriteLanguageIndex"), 6), c.windowsLanguageAbbrev);
    c.startLanguageBlock = choice.block;
    c.ProductRangeUSDefault = choice.usRange;

    OptionsContext context;
    context.staffMode = c.Ulvex_Visible;
    context.eplanClientPresent =
        QFileInfo::exists(c.ExeDir + QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    context.languageIndexGuess = choice.block;
    context.languageCount = LanguageTable::kBlocks;
    context.languageGuessIsUsEnglish = choice.usRange;
    context.productListColumns = ProductList::kColumnCount;
    context.splitterTopMinSize = ui->PanelSubTop->minimumHeight();
    QRect desktop;
    for (const QScreen *s : QGuiApplication::screens())
        desktop = desktop.united(s->availableGeometry());
    if (desktop.isValid())
        context.desktop = desktop;
    c.options = std::make_unique<Options>(context);
    c.options->read(store);

    // Live state that its window still writes itself at close.
    QStringList kept = {QStringLiteral("TopPanelExpanded"),  QStringLiteral("WindowPositionLeft"),
                        QStringLiteral("WindowPositionTop"), QStringLiteral("WindowWidth"),
                        QStringLiteral("WindowHeight"),      QStringLiteral("TreeWidth"),
                        QStringLiteral("PanelSubTop"),       QStringLiteral("PanelPartsListHeight"),
                        QStringLiteral("Show_ClipBoard"),    QStringLiteral("ClipboardMonitoring"),
                        QStringLiteral("ActionOnReturn"),    QStringLiteral("MNU_WindowFlash"),
                        QStringLiteral("FieldSeparatorTAB"), QStringLiteral("QuickAddRB1")};
    for (int i = 0; i < ClipboardActionCount; ++i)
        kept << clipboardActionSettingName(ClipboardAction(i));
    for (int m = 0; m < 6; ++m)
        kept << PartsListDocking::settingName(PartsListDock(m));
    c.options->setWrittenElsewhere(kept);

    c.keyring = credentialStoreFactory()
                    ? credentialStoreFactory()()
                    : std::make_unique<KeychainCredentialStore>(QStringLiteral("Orvanta Pro"));
    c.credentials = std::make_unique<StoredCredentials>(
        *c.keyring, CredentialPassPhrases::read(store), context.eplanClientPresent);
    c.credentials->load(*c.ApplicationINI);
}

void TMainForm::buildControllers()
{
    // Each group is built after the groups it plugs into: the detail panel takes the catalogue's
    // look-ups and shows what the search input finds, the search input serves the clipboard
    // monitor, the copies build on the detail panel and carry out the monitor's copy-back actions,
    // and the language reaches every group.
    AppContext &c = *m_ctx;
    SettingsStore *store = c.ApplicationINI.get();
    SearchBar &searchBar = *ui->PanelInput;
    ProductListPanel &listPanel = *ui->PanelClient;
    // The colour legend may reach over the detail panel and the docked parts list: a low list
    // still shows all of its lines.
    listPanel.filterControls().legend->floatOver(centralWidget());
    auto *multiSelect = new MultiSelectPanel(
        *this, *ui->PanelSubTop, {&searchBar, ui->PanelDetail, ui->PanelPhoto}, *ui->ImagePIC);
    catalogueView = new CatalogueView(*this, searchBar, listPanel, *multiSelect,
                                      {store, c.options.get(), c.Language});
    m_productInfo = new ProductInfoController(
        *this,
        {*ui->PanelDetail, *ui->PanelPhoto, *ui->layoutPhoto, *ui->ImagePIC, *ui->PanelSubTop,
         *ui->SplitterTop},
        {*searchBar.EditID1(), *searchBar.EditID2(), *searchBar.Edit_X(), *searchBar.LabelSearch(),
         *listPanel.ProductList(), *multiSelect->LabelMultiSelect},
        c, c, c.Language, *catalogueView, prompts());
    productInfo = m_productInfo->panel();
    connect(catalogueView, &CatalogueView::orderIdModeEnded, productInfo,
            &ProductInfoPanel::hideOrderIdButton);
    // The product-search label opens through the chosen browser as the panel's links do.
    productInfo->opensLinkOf(*searchBar.LabelSearch());
    auto *searchKeys = m_searchKeys = new SearchKeyPanel(
        *this, *catalogueView, *catalogueView, *windows().Add2AdditionalSearchKeyForm, prompts(),
        {*productInfo, productInfo->searchKeyDocumentationLink(),
         *listPanel.filterControls().legend, c.Language});
    productInfo->attachCustomerKeyBox(*searchKeys->CustNoCB);
    addOnFiles = new AddOnController(*this, *catalogueView, *searchKeys, prompts());
    auto *encipher = m_encipher = new EncipherCommands(*this, prompts());

    searchBar.shareRoomWithStroke(productInfo->strokeRow());
    auto *search = m_search = new SearchInputController(
        *this, searchBar, *listPanel.ProductList(), productInfo->quantityField(), c, *c.webClient,
        store, c.options.get(), c.Language, *catalogueView, *catalogueView, *m_productInfo);
    connect(searchKeys, &SearchKeyPanel::idCodeSearchRequested, search,
            [search](const QString &idCodes) {
                search->input().FindAndFocusIDCodeInProductList(idCodes);
            });
    // While the customer's key panel shows, a two-part ID code is looked for among its key rows
    // before the service is asked.
    connect(addOnFiles, &AddOnController::loaded, search,
            [search](const std::shared_ptr<const AddOn::Data> &, bool keyPanelShown) {
                SearchOptions o = search->input().options();
                o.customerKeysVisible = keyPanelShown;
                search->input().setOptions(o);
            });
    auto *clipboard = m_clipboard =
        new ClipboardMonitorController(*this, *ui->ToolBarMain, searchBar, *listPanel.ProductList(),
                                       c, store, *searchKeys, *search, *search, *c.windowAttention);
    m_productInfo->connectClipboardActions(*clipboard);
    // Detail panel: the other groups' controls its state writes, handed over typed.
    PanelStateTargets &panelTargets = productInfo->stateTargets();
    panelTargets.add(*ui->ToolBarMain);
    panelTargets.add(*clipboard->action(ClipboardAction::AT_ShippingDate));
    auto *pages = m_pageCommands = new PageCommandsController(*this, *ui->PanelInput, *productInfo,
                                                              *encipher->PopupMenuEncrypt, store);
    panelTargets.add(pages->searchButton());
    // The product's services read and fill the search bar's codes.
    const IdCodeFields idCodes{*searchBar.EditID1(), *searchBar.EditID2(), *searchBar.Edit_X()};
    // The copies rebuild the data-sheet link with the configuration check's state.
    auto *configuration = m_configuration = new ConfigurationController(
        *this, *productInfo, idCodes, *catalogueView, search->service(), *catalogueView, prompts());
    // Before the parts lists, which configure their rows in it.
    auto *configurator = m_configurator = new ConfiguratorController(
        *this, *productInfo, idCodes, *catalogueView, *configuration, search->service(), store,
        *search, *searchKeys, *catalogueView, prompts());
    auto *copy = m_copy =
        new CopyController(*this, c.Language, *productInfo, pages->searchButton(), c, *clipboard,
                           *catalogueView, *configuration, *c.options, prompts());
    m_productInfo->attachCopies(*copy);
    auto *copyAll = m_copyAll = new CopyAllController(*this, *productInfo, *catalogueView, *copy,
                                                      *windows().ExportFormMulit, store, prompts());
    copyAll->connectClipboardActions(*clipboard);
    auto *products =
        new WindowProducts(*this, {*searchBar.EditID1(), *searchBar.EditID2(), *searchBar.Edit_X()},
                           *catalogueView, *search, *m_productInfo);
    // The export options dialog serves the list commands' copies and the exports.
    m_exportOptions = std::make_unique<ExportOptionsPrompt>(*this, m_laterWindows, *store,
                                                            *c.Language, prompts());
    m_partsList =
        new PartsListController(*this,
                                {{*searchBar.EditID1(), *searchBar.EditID2(), *searchBar.Edit_X()},
                                 *ui->ProductTree,
                                 *listPanel.ProductList(),
                                 productInfo->quantityField(),
                                 *ui->PanelPartsList,
                                 *ui->ToolBarMain,
                                 productInfo->addToPartsListButton(),
                                 *catalogueView->multiSelect()->BtnAddToPartsListMulti},
                                *ShowPartslist, *c.PartsList, *products, *catalogueView, *clipboard,
                                *c.options, m_laterWindows,
                                {*store, c.APP_Pfad, search->service(), *c.Language, c,
                                 *configurator, *m_exportOptions, prompts()});
    m_shell = new ShellController(*this,
                                  {*ui->ToolBarMain, *ui->SplitterTop, *ui->SplitterMain,
                                   *listPanel.ProductList(), *ui->ProductTree, *ui->PanelDetail,
                                   productInfo->widget(), productInfo->buttonGroups(),
                                   &pages->dealerPicture()},
                                  *clipboard);
    panelTargets.add(*m_shell->returnActions()->item(ReturnActions::Item::RET_ShippingDate));
    if (QWidget *panel = productInfo->singleSelectPanel())
        hotTrackInFontColourOf(*ShowPartslist, *panel);
    m_safety = new SettingsSafety(*this, *m_prompts, *store, *c.credentials, c.PartsList->lists,
                                  c.APP_Pfad);
    new CopyPreviewController(*this, *productInfo, *copy);
    auto *alternatives = new AlternativesController(*this, *productInfo, *copy, *copyAll);
    MultiSelectPanel &multi = *catalogueView->multiSelect();
    auto *schemlin =
        new SchemlinController(*this, *productInfo, idCodes, *multi.ButtonAdd2SchemlinMulti,
                               *catalogueView, {m_shell->companions()}, prompts());
    schemlin->connectClipboardActions(*clipboard);
    auto *cad = new CadController(*this, *productInfo, *catalogueView, *configuration,
                                  *alternatives, *multi.BtnCADMulti, *windows().DrillTempForm,
                                  {m_shell->companions()}, prompts());
    cad->connectClipboardActions(*clipboard);
    // The comparisons act on the selected rows: the page of a multiple selection offers them
    // beside its CAD menu, as the detail panel under it cannot be reached.
    multi.addTwin(*productInfo->controls().BtnCADCompare, QStringLiteral("BtnCADCompareMultiSel"));
    multi.addTwin(*productInfo->controls().BtnCompareMulti, QStringLiteral("BtnCompareMultiSel"));
    panelTargets.add(*cad->MenuItemCADOnline);
    auto *engineering = new EngineeringController(
        *this, *productInfo, idCodes, pages->familyBar(), *cad->PopupMenuCADMulti,
        *encipher->PopupMenuEncrypt, *catalogueView, *c.options, *c.credentials,
        EngineeringController::Tools::locate(store, c.ExeDir,
                                             CompanionLocator::defaultMachineFile()),
        EngineeringController::InHouse::read(store), *c.windowActivation, prompts());
    new ProductListMenuController(*this, *catalogueView, *productInfo, pages->dealerPicture(),
                                  {{cad->MenuItemCADOnline},
                                   {cad->MenuItem6},
                                   engineering->listEntries(),
                                   {cad->MenuItemCADMulti}});
    auto *features = m_topFeatures =
        new TopFeaturesController(*this, *productInfo->controls().QuickDatasheet,
                                  *productInfo->controls().BtnDataSheet, search->service());
    auto *listPreview = new ListPreviewController(*this, *centralWidget(), *listPanel.ProductList(),
                                                  *catalogueView, *m_productInfo, *ui->ToolBarMain);
    connect(catalogueView, &CatalogueView::rowChosen, listPreview->PanelDetails, &QWidget::hide);
    m_pictureSurroundings = std::make_unique<DetailAreaSurroundings>(
        *searchKeys,
        DetailAreaSurroundings::DetailArea{*ui->PanelSubTop, *searchBar.EditID2(),
                                           c.TopPanelExpanded, *m_productInfo},
        *features, *m_shell);
    connect(ui->SplitterTop, &QSplitter::splitterMoved, this,
            [this] { m_pictureSurroundings->heightGiven(ui->PanelSubTop->height()); });
    copyAll->setFeatureSource(&features->source());
    connect(m_productInfo, &ProductInfoController::showingProduct, features,
            &TopFeaturesController::productChanged);
    auto *delivery = m_deliveryDates =
        new DeliveryDateController(*this, *productInfo, idCodes, search->service(), store, c);
    delivery->connectClipboardActions(*clipboard);
    m_exportRows = std::make_unique<ExportRowSources>(*m_productInfo, *features, *delivery);
    auto *partsListExports = m_partsListExports = new PartsListExports(
        *this, *c.PartsList, *catalogueView, *productInfo, *schemlin, *engineering,
        {search->service(), *c.webClient, m_shell->companions(), *m_productInfo, *cad,
         m_laterWindows, copy->commands()},
        *m_exportRows, *m_partsList, *m_exportOptions,
        {*listPanel.ProductList(), *m_shell->layout()->TrackBarZoom, *delivery->CBCustNo(),
         *delivery->EditCountry()},
        *c.Language, c.FolderLocation, prompts());
    connect(m_productInfo, &ProductInfoController::showingProduct, delivery,
            &DeliveryDateController::productChanged);
    connect(productInfo, &ProductInfoPanel::deliveryDateCaptionChanged, partsListExports,
            [partsListExports](const QString &caption) {
                partsListExports->deliveryDates().setDeliveryDateCaption(caption);
            });
    connect(m_productInfo, &ProductInfoController::showingProduct, configuration,
            &ConfigurationController::productChanged);
    m_cadPreview =
        new CadPreviewController(*this, *productInfo, idCodes, *ui->PanelPhoto, *ui->ImagePIC,
                                 search->service(), store, *c.options, m_laterWindows);
    auto *documents = m_documents = new DocumentsController(
        *this, *productInfo, idCodes, search->service(), c, *c.windowActivation, prompts());
    connect(m_productInfo, &ProductInfoController::showingProduct, documents,
            &DocumentsController::productChanged);
    m_exportRows->setDocuments(*documents);
    browse = new BrowseController(*this, listPanel, *ui->ProductTree, *catalogueView, c.Language,
                                  *c.options);
    connect(addOnFiles, &AddOnController::loaded, browse, &BrowseController::setAddOnData);
    accessories = new AccessoryController(*this, *catalogueView, *searchKeys, search->service());
    listLayout = new ProductListLayout(*this, listPanel, *ui->ProductTree, store);
    connect(listLayout, &ProductListLayout::listFontChanged, features,
            &TopFeaturesController::zoomWithList);
    listLayout->addFitCommand(*catalogueView->PopupMenuDetails);
    connect(listLayout, &ProductListLayout::zoomStepRequested, this, [this](int delta) {
        if (delta > 0)
            m_shell->layout()->ButtonZoomPlusClick();
        else
            m_shell->layout()->ButtonZoomMinusClick();
    });
    history = new HistoryController(*this, *catalogueView, store, *productInfo, search->input());
    // The one route that shows a product: first the detail panel, then the history's timer, then
    // the category count (a typed search may have shown the whole list again).
    connect(catalogueView, &CatalogueView::productChosen, m_productInfo,
            &ProductInfoController::ShowProductInformation);
    connect(catalogueView, &CatalogueView::productChosen, history,
            &HistoryController::EnableTimerHistory);
    connect(catalogueView, &CatalogueView::productChosen, browse,
            &BrowseController::ShowVisibleNodeCount);
    m_shell->applyCompanionVisibility();
    connect(this, &TMainForm::functionKeyPressed, m_shell, &ShellController::ActionOnFunctionKey);
    connect(this, &TMainForm::returnActionRequested, m_shell, &ShellController::RunActionOnReturn);
    m_language = new LanguageController(*this, *search, *partsListExports);
    LanguageCB = m_language->LanguageCB;
    connect(m_language, &LanguageController::languageSwitched, m_shell,
            &ShellController::languageChanged);
    windows().Settings->showValues(*c.options, *c.credentials);
    m_settings = new SettingsController(*this, *ui->ToolBarMain, *c.options, *c.credentials,
                                        *m_partsList, *m_shell);
    m_quickStartValues = std::make_unique<ShownQuickStartValues>(*productInfo, *searchBar.EditID1(),
                                                                 *searchBar.EditID2(), c.ExeDir);
    m_quickStart = new QuickStartController(statusBar(), Launcher::instance(), *m_quickStartValues,
                                            *c.options, *m_prompts, this);
    m_quickStart->apply(c.additionalSettings);
    connect(m_quickStart, &QuickStartController::closeRequested, this, &QWidget::close);
    // From the left: the language, the quick-start buttons, the country, the customer numbers;
    // the zoom keeps the right end.
    m_bottomBar = &BottomBar::build(
        *statusBar(), {*LanguageCB, m_quickStart->buttons(), *m_deliveryDates->EditCountry(),
                       *m_deliveryDates->CBCustNo(), *m_shell->layout()->PanelZoomMain});
    // The function keys and Return run what each group registered for its codes.
    ActionRegistry &actions = m_shell->actions();
    m_shell->registerActions();
    m_productInfo->registerActions(actions);
    copy->registerActions(actions);
    copyAll->registerActions(actions);
    m_partsList->registerActions(actions);
    schemlin->registerActions(actions);
    cad->registerActions(actions);
    engineering->registerActions(actions);
    documents->registerActions(actions);
    delivery->registerActions(actions);
    configuration->registerActions(actions);
    partsListExports->registerActions(actions);
    applyStaffMode(*this, c.Ulvex_Visible);
    arrangeTopBar();
}

void TMainForm::arrangeTopBar()
{
    for (QToolBar *bar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        bar->setMovable(false);
        bar->setFloatable(false);
    }
    QWidget &labels = productInfo->topBarLabels();
    // Shown first: a tool bar keeps a widget hidden when it was hidden as it came in.
    labels.show();
    history->ToolBarHistory->addWidget(&labels);
    // The logo's bar comes last and fills the rest of the row, the logo at its far end.
    auto *logoBar = qobject_cast<QToolBar *>(m_pageCommands->logo().parentWidget());
    if (!logoBar)
        return;
    removeToolBar(logoBar);
    addToolBar(Qt::TopToolBarArea, logoBar);
    logoBar->show();
    auto *spacer = new QWidget(logoBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    logoBar->insertWidget(logoBar->actions().value(0), spacer);
    new WholeToolBar(*logoBar);
}

QMenu *TMainForm::createPopupMenu()
{
    return nullptr;
}

QList<QWidget *> TMainForm::logos() const
{
    QList<QWidget *> list;
    if (m_pageCommands)
        list << &m_pageCommands->logo();
    return list;
}

void TMainForm::RestoreGeometry()
{
    // Sizes come bounded to the screens from the options; a first start opens at their defaults.
    const Options &o = *m_ctx->options;
    resize(o.integer(u"WindowWidth"), o.integer(u"WindowHeight"));
    const int treeWidth = o.integer(u"TreeWidth");
    ui->SplitterMain->setSizes({treeWidth, qMax(100, width() - treeWidth)});
    const int subTop = o.integer(u"PanelSubTop");
    const int partsList = o.integer(u"PanelPartsListHeight");
    ui->SplitterTop->setSizes(
        {qMax(subTop, ui->PanelSubTop->minimumHeight()), height(), partsList});
}

void TMainForm::SaveGeometry()
{
    // The sizes the shown product has by now, not those of the frame before it: the next start
    // opens with them and moves nothing once it shows its product.
    settleLayout();
    SettingsStore &s = *m_ctx->ApplicationINI;
    s.WriteInteger(QStringLiteral("WindowPositionLeft"), x());
    s.WriteInteger(QStringLiteral("WindowPositionTop"), y());
    s.WriteInteger(QStringLiteral("WindowWidth"), width());
    s.WriteInteger(QStringLiteral("WindowHeight"), height());
    s.WriteInteger(QStringLiteral("TreeWidth"), ui->SplitterMain->sizes().value(0));
    const QList<int> top = ui->SplitterTop->sizes();
    if (top.value(0) > 0)
        s.WriteInteger(QStringLiteral("PanelSubTop"), top.value(0));
    if (ui->PanelPartsList->isVisible())
        s.WriteInteger(QStringLiteral("PanelPartsListHeight"), top.value(2));
}

void TMainForm::FirstActivation()
{
    AppContext &c = *m_ctx;
    c.FCreate = false;
    move(c.options->integer(u"WindowPositionLeft"), c.options->integer(u"WindowPositionTop"));
    // A place stored under another screen layout must not leave the window out of reach.
    keepOnScreen();
    if (c.Ulvex_Visible) // staff see whose settings these are
        if (TSettings *settings = windows().Settings)
            settings->LabelWindowsLanguageID->setText(settings->LabelWindowsLanguageID->text() +
                                                      u'-' + GetUserFromWindows().toUpper());
    if (!m_preparation) // the creation stopped short of it, or this runs once more
        prepareFirstActivation(c.Language->state());
    m_preparation->waitForPicturePack();
    PictureSettings folders;
    folders.FolderLocation = c.FolderLocation;
    folders.ExeDir = c.ExeDir;
    folders.APP_Pfad = c.APP_Pfad;
    m_productInfo->setupPictures(c.webClient, folders, *m_pictureSurroundings);
    m_topFeatures->attachPictures(m_productInfo->pictures());
    // The release's document packs beside the program; the documents pack names the products'
    // documents.
    const LocalPacks packs = m_preparation->packs(c.ExeDir);
    m_documents->setPacks(packs);
    if (packs.isLocalCATAvailable()) {
        const auto names = m_preparation->dataSheetNames(packs);
        if (names)
            catalogueView->setDataSheetNames(*names);
        else // the start goes on without the pack's document names
            reportPackError(prompts(), packs.CAT_Filename, names.error);
    }
    // A dealer's build: before the add-on files, which may be enciphered with the dealer's key.
    applyDealerEdition({*this, productInfo, &m_pageCommands->dealerPicture(), *m_encipher},
                       c.dealer);
    const AddOn::LoadOptions addOn = addOnLoadOptions();
    addOnFiles->apply(m_preparation->addOnData(addOn), addOn.folder);
    c.options->setLimitedList(addOnFiles->data()->partNumbers.has_value());
    c.ShowFastType = addOnFiles->data()->searchKeys && addOnFiles->data()->searchKeys->ShowFastType;
    // The customer's name for its keys captions the quick-add option and a list column; the
    // texts are written again below, once the lists exist.
    c.AdditionalSearchDescription =
        addOnFiles->data()->searchKeys ? addOnFiles->data()->searchKeys->AdditionalSearchDescription
                                       : QString();
    catalogueView->FirstActivation({c.Ulvex_Visible, c.ProductRangeUSDefault, c.ShowFastType},
                                   m_preparation->rows());
    m_preparation.reset();
    // The additional-information columns of the lists and exports carry their files' names.
    QStringList infoNames;
    for (std::size_t n = 1; n <= 9; ++n) {
        const auto &file = addOnFiles->data()->addInfo[n];
        infoNames << (file ? file->AdditionalInformationDescription : QString());
    }
    c.Language->setAdditionalInformationNames(infoNames);
    // Every action of the clipboard-action menu has its command by now.
    if (const QStringList missing = m_clipboard->missingActionHandlers(); !missing.isEmpty())
        throw std::logic_error("Clipboard actions without a command: " +
                               missing.join(QStringLiteral(", ")).toStdString());
    c.catalogue = catalogueView->catalogue();
    m_deliveryDates->setupCustomerBox(
        c.Ulvex_Visible, c.catalogue.get(), addOnFiles->data()->customers, GetUserFromWindows(),
        qEnvironmentVariable("COMPUTERNAME", QSysInfo::machineHostName()));
    // The staff short names serve only the customer box above.
    c.catalogue->PRICEUSERS = TextTable();
    c.productList = catalogueView->productList();
    // A list's view made from now on takes its column titles as it is made.
    if (TPartListForm *lists = windows().PartListForm)
        connect(lists, &TPartListForm::listViewMade, m_language,
                [this](int, const TListView *view) {
                    m_language->ApplyPartsListViewTexts(view->objectName());
                });
    m_partsList->LoadPartsListStatus();
    m_safety->showStartNotice({m_partsList->damagedListsText(), startFilesNotice()});
    // The customer's logo, when the program folder has one, takes the place of the maker's on
    // the logo button, which keeps its click (the shop login or the jump to the maker's pages).
    if (const QImage logo = CustomerLogo::load(c.ExeDir); !logo.isNull()) {
        QToolButton &button = m_pageCommands->logo();
        button.setIcon(QIcon(QPixmap::fromImage(logo)));
        button.setIconSize(logo.size().scaled(QSize(160, 32), Qt::KeepAspectRatio));
        // A picture now: the button shows it as the bar shows its others (captions or not).
        if (const auto *bar = qobject_cast<QToolBar *>(button.parentWidget()))
            button.setToolButtonStyle(bar->toolButtonStyle());
    }
    listLayout->restore();
    browse->ShowVisibleNodeCount();
    history->history().clearMarkers();
    history->EnableTimerHistory();
    // The product list and the parts-list window exist only now: give them their texts.
    m_language->ApplyMainWindowTexts();
    m_language->GetPartListWindowTranslation();
    m_exportFormReady = true;
    if (TExportForm *exportForm = windows().ExportForm)
        m_copyAll->loadExportForm(*exportForm);
    // The keys typed at start, in the order typed, whether the desktop gave them to the splash
    // or to this window before it was activated. The splash stays until the end, hidden, for
    // the keys the desktop still gives it.
    std::vector<std::unique_ptr<QKeyEvent>> keysAtStart = std::exchange(m_keysBeforeActivation, {});
    if (TSplashScreen *splash = windows().SplashScreen) {
        for (std::unique_ptr<QKeyEvent> &key : splash->takeKeys(this))
            keysAtStart.push_back(std::move(key));
        splash->hide();
    }
    std::stable_sort(keysAtStart.begin(), keysAtStart.end(),
                     [](const auto &a, const auto &b) { return a->timestamp() < b->timestamp(); });
    // The list opens on the last product's category, which the tree follows by now; the node
    // under the mouse pointer plays no part here.
    browse->ProductTreeClick(false, false);
    // The focused product is shown, once, as a click on its row shows it, which puts its type
    // code into the first field; inputs the user left at the last close take its place, and the
    // product is shown with them (a stored stroke in the type code and the links alike).
    std::optional<CatalogueView::InputTexts> last;
    if (!ui->PanelInput->EditID1()->text().isEmpty())
        last = CatalogueView::InputTexts{ui->PanelInput->EditID1()->text(),
                                         ui->PanelInput->EditID2()->text(),
                                         ui->PanelInput->Edit_X()->text()};
    catalogueView->ProductListClick(last);
    // Return, zoom, window switches and the function-key menus, and the version check is set
    // to follow; the detail panel is fitted to the shown product's captions.
    m_shell->FirstActivation();
    // The first field is ready to be typed over, so a part number typed at once finds itself.
    // The keys typed at start come first, into that field, as typed into this window (which
    // gives the focus only once this activation is over).
    QLineEdit *first = ui->PanelInput->EditID1();
    first->selectAll();
    if (!keysAtStart.empty())
        first->setFocus(Qt::ActiveWindowFocusReason);
    if (QWindow *window = windowHandle(); window && first->hasFocus())
        for (const std::unique_ptr<QKeyEvent> &key : keysAtStart)
            QCoreApplication::sendEvent(window, key.get());
    // What the start shows (a data folder's labels, the product's wrapped buttons) is laid out
    // before the window's first frame of it.
    settleLayout();
    keepListRows();
    // A first start's window grew to what it shows, which may have taken it past a small screen.
    keepOnScreen();
    MemoryPages::releaseFreeHeap();
}

void TMainForm::keepOnScreen()
{
    const QScreen *onScreen = QGuiApplication::screenAt(frameGeometry().center());
    if (!onScreen)
        onScreen = screen();
    if (onScreen)
        move(MainLayout::KeepFormOnScreen(frameGeometry(), onScreen->availableGeometry()));
}

void TMainForm::settleLayout()
{
    // Only this window's own widgets: a tool window's bar laid out now would show again what was
    // hidden in it.
    const auto layOut = [this] {
        const QList<QWidget *> widgets = findChildren<QWidget *>();
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
            if ((*it)->window() == this)
                QCoreApplication::sendPostedEvents(*it, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    };
    // The detail panel's height at its width now, and the window's top area after it: told by a
    // queued call, it would otherwise come a frame late.
    productInfo->fitHeight(Qt::QueuedConnection);
    layOut();
    QCoreApplication::sendPostedEvents(productInfo, QEvent::MetaCall);
    layOut();
}

void TMainForm::keepListRows()
{
    // The product list shows at least eight rows: the docked parts list gives room back down to
    // its own minimum, and a first start's window grows for the rest, within its screen. A first
    // start also leaves room to drag the splitters, above the window's smallest height.
    constexpr int kRows = 8;
    QTreeView *view = ui->PanelClient->ProductList();
    const int rowHeight = view->model() && view->model()->rowCount() > 0
                              ? view->visualRect(view->model()->index(0, 0)).height()
                              : 0;
    const int row = std::max(rowHeight, view->fontMetrics().height());
    int missing = kRows * row - view->viewport()->height();
    QList<int> sizes = ui->SplitterTop->sizes();
    if (missing > 0 && sizes.size() == 3 && ui->PanelPartsList->isVisible()) {
        const int spare = std::max(0, sizes[2] - ui->PanelPartsList->minimumSizeHint().height());
        const int taken = std::min(spare, missing);
        sizes[2] -= taken;
        sizes[1] += taken;
        missing -= taken;
        ui->SplitterTop->setSizes(sizes);
    }
    const QScreen *onScreen = screen();
    if (m_ctx->ApplicationINI->ValueExists(QStringLiteral("WindowHeight")) || !onScreen)
        return;
    missing = std::max(missing, minimumSizeHint().height() + 2 * row - height());
    if (missing <= 0)
        return;
    const int room = onScreen->availableGeometry().bottom() - frameGeometry().bottom();
    resize(width(), height() + std::clamp(missing, 0, std::max(0, room)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool TMainForm::event(QEvent *e)
{
    // A right-to-left splitter places its first pane one pixel past its own right edge; a pixel
    // of margin there keeps the category tree whole.
    if (e->type() == QEvent::LayoutDirectionChange)
        ui->SplitterMain->setContentsMargins(0, 0, isRightToLeft() ? 1 : 0, 0);
    // Before the first activation no field has the focus yet: a key the desktop gives this
    // window then is kept for the first field.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        !m_firstActivationDone) {
        m_keysBeforeActivation.emplace_back(static_cast<QKeyEvent *>(e)->clone());
        return true;
    }
    if (e->type() == QEvent::WindowActivate && !m_firstActivationDone) {
        m_firstActivationDone = true;
        if (m_startupError.isEmpty()) {
            try {
                FirstActivation();
            } catch (const std::exception &ex) {
                m_startupError = QString::fromUtf8(ex.what());
            }
        }
        // A step that failed ends its sequence; the program goes on with what was set up, says
        // why, and saves nothing at close, so the stored settings stay as they were.
        if (!m_startupError.isEmpty()) {
            saveInstallationId();
            QTimer::singleShot(0, this, [this] { showStartupError(); });
        }
        // The windows and lists the user has not opened yet, and a first start's installation
        // id, come once the keys typed at start are shown.
        else
            QTimer::singleShot(kDueWindowsDelayMs, this, [this] { finishStart(); });
    }
    return QMainWindow::event(e);
}

void TMainForm::finishStart()
{
    saveInstallationId();
    makeDueWindows();
    ProgramWindows &w = windows();
    if (w.PartListForm && std::exchange(w.PartsListViewsDue, false))
        w.PartListForm->makeListViews();
}

void TMainForm::saveInstallationId()
{
    if (std::exchange(m_installationIdDue, false) && m_ctx->ApplicationINI)
        m_ctx->ApplicationINI->WriteString(QStringLiteral("GUID"), m_ctx->installationId);
}

void TMainForm::dueWindowsMade()
{
    // Made sooner, the first activation gives the dialog its texts and choices itself.
    TExportForm *exportForm = windows().ExportForm;
    if (!m_exportFormReady || !exportForm)
        return;
    m_language->ApplyPartsListWindowTexts();
    m_copyAll->loadExportForm(*exportForm);
}

void TMainForm::showStartupError()
{
    if (TSplashScreen *splash = windows().SplashScreen) {
        splash->hide();
        splash->deleteLater();
        windows().SplashScreen = nullptr;
    }
    // The window cannot be used without what failed: the box holds its input.
    prompts().notice(QMessageBox::Critical, QStringLiteral("Error"), m_startupError,
                     QStringLiteral("StartupErrorBox"), QMessageBox::Ok, Qt::WindowModal);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (handleDialogKey(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::handleDialogKey(int key, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(modifiers);
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        QWidget *focus = QApplication::focusWidget();
        if (focus == ui->PanelInput->EditID1()) {
            ui->PanelClient->ProductList()->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (focus == ui->PanelClient->ProductList()) {
            ui->PanelInput->EditID1()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The customer-number box takes Return for itself: it shows the chosen key's product.
        if (!m_ctx->IsOrderIDInput &&
            !(m_searchKeys && m_searchKeys->ownsReturnKey(QApplication::focusWidget())))
            RunActionOnReturn();
        return false;
    case Qt::Key_Escape:
        if (m_productInfo) {
            m_productInfo->ImageSymHiResClick();
            m_productInfo->PanelPhotoHiResClick();
        }
        return false;
    default:
        return false;
    }
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    event->accept();
    QCoreApplication::quit();
}

void TMainForm::closeUnasked()
{
    m_userClose = false;
    close();
}

void TMainForm::closeOnTerminationSignals()
{
    auto *termination = new TerminationSignals(this);
    connect(termination, &TerminationSignals::received, this, &TMainForm::closeUnasked);
}

void TMainForm::FormClose()
{
    // A version check still under way is dropped, without a message.
    if (m_shell)
        m_shell->closing();
    saveInstallationId();
    // A login page still waiting for its timer holds the shop password.
    if (productInfo)
        productInfo->removeLoginPages();
    // A start that never loaded the parts lists leaves the stored settings exactly as they were.
    if (ShowPartslist->text() != u"Sss" && m_startupError.isEmpty()) {
        if (m_settings)
            m_settings->takeOpenDialogsValues();
        SaveFormStatus();
        m_safety->finishClose(m_userClose);
    }
    // A close from outside (a logout) can come while a modal window waits for its answer: its
    // loop ends unanswered, and the dialogs go once the calls waiting on them have returned.
    endModalWindows();
    ProgramWindows &w = windows();
    const auto drop = [](auto *&dialog) {
        if (dialog) {
            dialog->hide();
            dialog->deleteLater();
        }
        dialog = nullptr;
    };
    drop(w.DrillTempForm);
    drop(w.Settings);
    drop(w.ExportFormMulit);
    drop(w.NewVersiondialog);
    drop(w.Add2AdditionalSearchKeyForm);
}

void TMainForm::endModalWindows()
{
    // Hiding a dialog ends its exec(); every window is looked at once, so this ends.
    const QWidgetList open = QApplication::topLevelWidgets();
    for (QWidget *w : open)
        if (w->isVisible() && w->isModal() && w != this)
            w->hide();
}

void TMainForm::FormDestroy()
{
    // The dialogs are children of this window and go with it; forget them here.
    ProgramWindows &w = windows();
    w.DrillTempForm = nullptr;
    w.Settings = nullptr;
    w.ExportFormMulit = nullptr;
    w.NewVersiondialog = nullptr;
    w.Add2AdditionalSearchKeyForm = nullptr;
    if (QWindow *w = windowHandle())
        w->removeEventFilter(this);
    if (m_keyboardFilter)
        qApp->removeEventFilter(m_keyboardFilter);
    if (m_shell)
        m_shell->closing(); // before the store goes
    saveInstallationId();
    m_ctx->ApplicationINI.reset();
    ProductInfoController::releasePictures();
}

void TMainForm::SaveFormStatus()
{
    AppContext &c = *m_ctx;
    SettingsStore &store = *c.ApplicationINI;
    // One batch: the file is written once, after everything.
    SettingsStore::Batch batch(store);
    struct PartsLists : StatusWriter {
        PartsListController &lists;
        bool userClose;
        PartsLists(PartsListController &l, bool u) : lists(l), userClose(u) {}
        void writeStatus(SettingsStore &) override { lists.SavePartsListStatus(userClose); }
    } partsLists(*m_partsList, m_userClose);
    ::SaveFormStatus(store, *c.options, {partsLists, nullptr, *c.credentials});
    // The live state of the windows (see readOptions).
    m_clipboard->writeSettings(store);
    m_shell->SaveSettings(store);
    m_deliveryDates->save();
    listLayout->save();
    store.WriteString(QStringLiteral("LastID1"), ui->PanelInput->EditID1()->text());
    store.WriteString(QStringLiteral("LastID2"), ui->PanelInput->EditID2()->text());
    store.WriteString(QStringLiteral("LastX"), ui->PanelInput->Edit_X()->text());
    if (const QString partNo = productInfo->partNo(); !partNo.isEmpty())
        store.WriteString(QStringLiteral("LastPartNo"), partNo);
    // The search history goes last.
    history->save();
    if (TExportForm *exportForm = windows().ExportForm)
        m_copyAll->saveExportForm(*exportForm);
    store.WriteBool(QStringLiteral("TopPanelExpanded"), c.TopPanelExpanded);
    SaveGeometry();
}

void TMainForm::ActionOnFunctionKey(int n)
{
    Q_EMIT functionKeyPressed(n);
}

void TMainForm::RunActionOnReturn()
{
    Q_EMIT returnActionRequested();
}

SearchBar &TMainForm::searchBar() const
{
    return *ui->PanelInput;
}

ProductListPanel &TMainForm::productListPanel() const
{
    return *ui->PanelClient;
}
