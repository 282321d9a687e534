#pragma once

#include "app/ProgramWindows.h"
#include "catalogue/SearchHistory.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

struct AppContext;
class AccessoryController;
class BrowseController;
class AddOnController;
class BottomBar;
class PageCommandsController;
class DetailAreaSurroundings;
class ExportRowSources;
class QuickStartController;
class ShownQuickStartValues;
class EncipherCommands;
class CatalogueView;
class HistoryController;
class ProductListLayout;
class ProductListPanel;
class SearchBar;
class SearchInputController;
class CredentialStore;
class ClipboardMonitorController;
class CopyAllController;
class CadPreviewController;
class ConfigurationController;
class ConfiguratorController;
class CopyController;
class DeliveryDateController;
class DocumentsController;
class TopFeaturesController;
class KeyboardFilter;
class SettingsController;
class SettingsSafety;
class SearchKeyPanel;
class LanguageController;
class PartsListController;
class ExportOptionsPrompt;
class PartsListExports;
class ProductInfoController;
class ProductInfoPanel;
class ShellController;
class UserPrompts;
class StartupPreparation;
struct LanguageState;
namespace AddOn {
struct LoadOptions;
}
class QComboBox;
class QMenu;
class QToolButton;

namespace Ui {
class MainForm;
}

// The main window. It owns the program's run-time state (AppContext) and builds the feature
// controllers of the subsystems' ui/ folders, handing each the typed parts it needs; the
// behaviour of each group lives in its controller.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Runs the whole creation sequence; check startupError() afterwards.
    explicit TMainForm(QWidget *parent = nullptr);
    // The same with the program folder given: the companion programs, the administrator's file
    // and the packs are looked for there (tests place an outside tool beside a program).
    explicit TMainForm(const QString &programFolder, QWidget *parent = nullptr);
    ~TMainForm() override;

    AppContext &context() { return *m_ctx; }
    Ui::MainForm *ui = nullptr;
    QToolButton *ShowPartslist = nullptr;
    CatalogueView *catalogueView = nullptr;     // the product list and the local search
    ProductInfoPanel *productInfo = nullptr;    // the detail panel
    QComboBox *LanguageCB = nullptr;            // the status bar's language box
    BrowseController *browse = nullptr;         // the category tree and the list's filters
    HistoryController *history = nullptr;       // the history button
    AccessoryController *accessories = nullptr; // expanding rows with accessories
    ProductListLayout *listLayout = nullptr;    // column widths, order and zoom of the list
    ShellController *shell() const { return m_shell; }
    AddOnController *addOnFiles = nullptr; // the customer add-on files of the data folder
    // The catalogue's groups: the search fields, the list panel, the search input and the
    // clipboard monitor.
    SearchBar &searchBar() const;
    ProductListPanel &productListPanel() const;
    SearchInputController *searchInput() const { return m_search; }
    ClipboardMonitorController *clipboardMonitor() const { return m_clipboard; }

    // Empty when the creation ran to its end; otherwise the message of the step that failed.
    QString startupError() const { return m_startupError; }
    bool firstActivationDone() const { return m_firstActivationDone; }
    // The window has closed: its settings are saved, nothing applies to it any more.
    bool closed() const { return m_closed; }
    // A window made after the start settled gets what the first activation gave the others.
    void dueWindowsMade();
    // What follows the first activation once the keys typed at start are shown: a first start's
    // installation id, the windows not opened yet, the parts lists' hidden views. Runs once;
    // later calls find nothing to do.
    void finishStart();
    // The catalogue made while the window is created; null once the first activation took it.
    StartupPreparation *startupPreparation() const { return m_preparation.get(); }

    // The one-time part of the first activation: catalogue, pictures, parts lists, texts.
    void FirstActivation();
    void SaveFormStatus();
    // A close the user did not ask for (logout, shutdown): it saves and ends without any dialog.
    void closeUnasked();
    // SIGTERM and SIGINT close the window that way, for as long as the window lives.
    void closeOnTerminationSignals();
    // What the window's controllers ask the user goes through these prompts.
    UserPrompts &prompts() { return *m_prompts; }
    // Tests answer through prompts of their own: every window made afterwards takes one from
    // `make` (empty: the desktop's boxes).
    static void usePrompts(std::function<std::unique_ptr<UserPrompts>()> make);
    // Tests put a memory store here instead of the desktop's secret service.
    static void useCredentialStore(std::function<std::unique_ptr<CredentialStore>()> make);
    SettingsController *settingsController() const { return m_settings; }
    // The product's services: CAD preview, configuration check and configurator, documents,
    // delivery dates and top features.
    CadPreviewController *cadPreviewController() const { return m_cadPreview; }
    ConfigurationController *configurationController() const { return m_configuration; }
    ConfiguratorController *configuratorController() const { return m_configurator; }
    DocumentsController *documentsController() const { return m_documents; }
    DeliveryDateController *deliveryDateController() const { return m_deliveryDates; }
    TopFeaturesController *topFeaturesController() const { return m_topFeatures; }
    // Parts lists: the exports of the parts-list window.
    PartsListExports &partsListExports() { return *m_partsListExports; }
    // app: the composition's parts, typed, for the groups and tests that reach them.
    BottomBar *bottomBar() const { return m_bottomBar; }
    PartsListController *partsList() const { return m_partsList; }
    LanguageController *language() const { return m_language; }
    PageCommandsController *pageCommands() const { return m_pageCommands; }
    // The logo button: the maker's picture, or the customer's when the program folder has one.
    QList<QWidget *> logos() const;
    DetailAreaSurroundings *pictureSurroundings() const { return m_pictureSurroundings.get(); }
    // The window's function keys and Return: the shell runs what they are set to.
    void ActionOnFunctionKey(int n);
    void RunActionOnReturn();
    // The tool bars stay where the window puts them: no menu of Qt's to hide them.
    QMenu *createPopupMenu() override;

Q_SIGNALS:
    void functionKeyPressed(int n);
    void returnActionRequested();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void readOptions();
    void buildControllers();
    AddOn::LoadOptions addOnLoadOptions() const;
    void prepareFirstActivation(const LanguageState &language);
    // What the start notice says about "AdditionalSettings.txt" and the files beside the program
    // that were skipped; empty when nothing.
    QString startFilesNotice() const;
    void FormClose();
    void endModalWindows();
    void FormDestroy();
    bool handleDialogKey(int key, Qt::KeyboardModifiers modifiers);
    void RestoreGeometry();
    void SaveGeometry();
    // The top row: the tool bars in their order, the product's message and additional
    // information after the history, the logo at the far end; none can be moved or torn off.
    void arrangeTopBar();
    // Lays out what this window shows now, the detail panel's height included, before it is
    // painted or a pointer's place is taken from it.
    void settleLayout();
    void keepListRows();
    // Moves the window back within its screen where it lies partly outside.
    void keepOnScreen();

    std::unique_ptr<AppContext> m_ctx;
    QString m_programFolder;
    std::unique_ptr<UserPrompts> m_prompts;
    LaterWindows m_laterWindows;
    // From the end of the creation until the first activation has taken it.
    std::unique_ptr<StartupPreparation> m_preparation;
    void showStartupError();
    QString m_startupError;
    bool m_firstActivationDone = false;
    std::vector<std::unique_ptr<QKeyEvent>> m_keysBeforeActivation;
    // A first start's installation id, not written yet (see FormCreate).
    bool m_installationIdDue = false;
    void saveInstallationId();
    // The first activation has given the export-options dialog its texts and choices.
    bool m_exportFormReady = false;
    bool m_closed = false;
    bool m_userClose = true;
    KeyboardFilter *m_keyboardFilter = nullptr;
    ProductInfoController *m_productInfo = nullptr;
    PartsListController *m_partsList = nullptr;
    // Parts lists: the export options dialog (the lists' copies and the exports) and the exports.
    std::unique_ptr<ExportOptionsPrompt> m_exportOptions;
    PartsListExports *m_partsListExports = nullptr;
    LanguageController *m_language = nullptr;
    ShellController *m_shell = nullptr;
    SettingsController *m_settings = nullptr;
    SettingsSafety *m_safety = nullptr;
    QuickStartController *m_quickStart = nullptr;
    SearchKeyPanel *m_searchKeys = nullptr;
    TopFeaturesController *m_topFeatures = nullptr;
    DeliveryDateController *m_deliveryDates = nullptr;
    DocumentsController *m_documents = nullptr;
    CadPreviewController *m_cadPreview = nullptr;
    ConfigurationController *m_configuration = nullptr;
    ConfiguratorController *m_configurator = nullptr;
    ClipboardMonitorController *m_clipboard = nullptr;
    SearchInputController *m_search = nullptr;
    CopyAllController *m_copyAll = nullptr;
    // Detail panel and copies (product information).
    CopyController *m_copy = nullptr;

public:
    // The copies' controllers, for the tests that put a clipboard of their own in.
    CopyController *copyController() const { return m_copy; }
    CopyAllController *copyAllController() const { return m_copyAll; }
    ProductInfoController *productInfoController() const { return m_productInfo; }
    // app: the bottom bar, the groups the dealer edition and the language reach, and the adapters
    // that join groups.
    BottomBar *m_bottomBar = nullptr;
    EncipherCommands *m_encipher = nullptr;
    PageCommandsController *m_pageCommands = nullptr;
    std::unique_ptr<ShownQuickStartValues> m_quickStartValues;
    std::unique_ptr<DetailAreaSurroundings> m_pictureSurroundings;
    std::unique_ptr<ExportRowSources> m_exportRows;
};
