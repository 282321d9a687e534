#pragma once

#include "partslist/ListRowSources.h"
#include "partslist/ListRuns.h"
#include "partslist/SpreadsheetExport.h"
#include "partslist/ui/PartsListCommands.h"
#include "productinfo/CopyCommands.h"
#include "productinfo/PartComparison.h"
#include "productinfo/WebLinkOpener.h"
#include "shell/CompanionPrograms.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ActionRegistry;
class ConfigurationChecks;
class ConfirmedConfigurations;
class CatalogueService;
class CatalogueView;
class ClipboardAccess;
class EngineeringController;
class ExportOptions;
class FeatureRequests;
class TExportForm;
class TopFeatureSource;
class InterfaceLanguage;
class PictureLoader;
class ProductInfoPanel;
class PartsListWindowSource;
class ProductLookup;
class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class SchemlinController;
class SettingsStore;
class TPartListForm;
class WebClient;
struct PartsListState;

// What the export commands reach outside the parts lists.
struct PartsListExportServices {
    const SettingsStore &store; // the export options
    InterfaceLanguage &language;
    QString FolderLocation;
};

// The program's parts the export commands work with. `service` (delivery dates, configured by
// the search input) and `web` (the mass download); `companions`: the circuit-diagram programs
// (the function key's hand-over always takes the professional edition) and the CAD basket, as
// found at start-up; `links` opens the comparisons; `parts` is the CAD part manager's comparison;
// `windows`: the parts-list window, the export options (without it, the stored options) and the
// basket's instructions; `copies`: the main window's copy commands, which open or copy the
// comparison links.
struct PartsListExportPeers {
    CatalogueService &service;
    WebClient &web;
    const CompanionPrograms &companions;
    WebLinkOpener &links;
    PartComparison &parts;
    const PartsListWindowSource &windows;
    CopyCommands &copies;
};

// The parts-list window's exports and long runs: the spreadsheet, the ordering-system file, the
// circuit-diagram list, the CAD basket, the basket page, the platform exchange, delivery dates and
// the mass download, with a progress panel and Cancel. The commands of the list wait while a run
// goes on.
class PartsListExportController : public QObject {
    Q_OBJECT
public:
    // The basket page, the circuit-diagram editions and the EPLAN client are the main window's.
    PartsListExportController(QMainWindow &window, PartsListState &state, CatalogueView &catalogue,
                              ProductInfoPanel &panel, SchemlinController &schemlin,
                              EngineeringController &engineering, PartsListExportPeers peers,
                              ListRowSources &sources, PartsListExportServices services);
    ~PartsListExportController() override;

    static PartsListExportController *of(QObject &window);

    // Puts the commands and the progress panel into the parts-list window (once).
    void installInto(TPartListForm &form);

    void ExcelRunClick();
    void SAPXLS_ExportClick();
    void Add2SchemlinClick();
    // The hand-over to the given edition of the circuit-diagram program.
    void Add2Schemlin(const QString &program);
    // The tool button: the edition menu where both editions are installed, else the hand-over.
    void Add2SchemlinButtonClick();
    // The edition menu's entries: the edition becomes the main window's, then the hand-over.
    void Schemlin5Starter1Click();
    void Schemlin5Professional1Click();
    // The list's part numbers to the EPLAN client.
    void MenuItemEPLANBasketPLClick();
    void MenuItemEPLANDXFPLClick();
    void CADBasketClick();
    void ImageBasketClick();
    void Export_To_xQartoClick();
    void Import_From_xQartoClick();
    void ButtonDeliveryDatePartsListClick();
    // The detail panel's delivery-date caption, which the window's button shows as well.
    void setDeliveryDateCaption(const QString &caption);
    void MassDownloadClick(int tag);
    void ButtonCancelClick();
    void CompareClick();
    void BtnSPCCompareClick();
    void BtnCADComparePLClick();
    // Which commands the window offers: the ordering-system file for staff, the platform
    // exchange with the local platform, and the circuit-diagram, basket and CAD commands as the
    // main window offers them.
    void applyVisibility(bool staff, bool localPlatform);
    // The comparison menus of the selected rows.
    void CopyProductCompareLinkClick();
    void MenuItemProductCompareClick(LinkAction action);
    void CopyLinkSPCCompareClick();
    void SPCCompareClick(LinkAction action);
    // The context menu's export entries, named after the active list.
    void updateMenuCaptions();
    // The function-key codes of the list commands; each acts on the active list.
    void registerActions(ActionRegistry &actions);

    // The export options dialog in its copy form (Word and Outlook offered, no QR codes): the
    // choices of a full copy of rows rows, selected of them selected; nothing when cancelled.
    // copyCaption names the copy (the window title and the OK button).
    std::optional<FullCopyRequest> askFullCopy(int rows, int selected, const QString &copyCaption);
    // Opens a finished copy in a new document (destination 4) or mail (12).
    void handOnFullCopy(int destination, const QString &title, const QString &html,
                        const QString &text, bool withHeading);
    // Runs the options dialog; replaced in tests.
    std::function<int(TExportForm &)> execOptionsDialog;

    // The options of the spreadsheet export as stored by the export options dialog.
    static SpreadsheetOptions storedOptions(const SettingsStore *store);
    // The spreadsheet options the export options dialog's choices stand for.
    static SpreadsheetOptions optionsFrom(const ExportOptions &options);

    ListRuns &runs() { return m_runs; }

    // Seams for tests: the file dialogs, message boxes and the clipboard.
    std::function<std::optional<SpreadsheetOptions>()> askOptions;
    std::function<QString(const QString &filter, const QString &proposed)> askSaveFile;
    std::function<QString()> askFolder;
    std::function<void(const QString &title, const QString &text)> showMessage;
    // A note with an information icon; default: a message box.
    std::function<void(const QString &title, const QString &text)> showInformation;
    // The steps to take in the platform's basket; for the import, true when the user pressed OK.
    std::function<bool(bool import)> showInstructions;
    // The rounding question of the order platform's basket: whether to round the quantities up
    // to whole packing units; nothing when the dialog was closed otherwise than by OK.
    struct RoundingQuestion {
        QString windowTitle, title, text, checkCaption;
    };
    std::function<std::optional<bool>(const RoundingQuestion &)> askRounding;
    std::function<QString()> clipboardText;
    void setClipboardAccess(std::unique_ptr<ClipboardAccess> access);

    // The file the last spreadsheet export wrote.
    QString lastSpreadsheet() const { return m_lastSpreadsheet; }

private:
    void buildCompareMenus(TPartListForm &form, QAction &compare, QAction &spcCompare);
    // The spare-parts comparison's link; its description goes to LabelSPCCompare.
    QString BuildSPCCompareLink();
    PartsListModel *activeModel() const;
    std::vector<PartsListRow> selectedRows() const;
    QString activeListName() const;
    SpreadsheetTexts spreadsheetTexts() const;
    QString mainText(const char *objectName, bool hint, const QString &fallback) const;
    QString writeHandOver(const QByteArray &bytes, const QString &suffix);
    QString text(int line, const char *fallback) const;
    std::optional<SpreadsheetOptions> showOptionsDialog();
    // Runs then with the variants of rows whose configuration the catalogue service confirmed,
    // asked first in the progress panel when dataSheets are linked; not after a cancel.
    void withConfirmedConfigurations(const std::vector<PartsListRow> &rows, bool dataSheets,
                                     const QString &header,
                                     std::function<void(const ConfirmedConfigurations &)> then);
    void exportSpreadsheet(const std::vector<PartsListRow> &rows, const SpreadsheetOptions &options,
                           const ConfirmedConfigurations &confirmed);
    QString excelCaption() const;
    // features: the quick data asked beforehand; none: no quick data.
    void writeSpreadsheet(const std::vector<PartsListRow> &rows, SpreadsheetOptions o,
                          const SpreadsheetTexts &texts,
                          std::function<QList<QPair<QString, QString>>(const QString &)> features,
                          const ConfirmedConfigurations &confirmed);
    // The commands wait while a run goes on; it shows in the window's progress panel, which one
    // run at a time has (the list commands' runs show there too).
    void setRunning(bool running, const QString &header, int total);
    bool progressPanelFree() const;
    void onProgress(int done, int total);

    QMainWindow &m_window;
    PartsListState &m_state;
    CatalogueView &m_catalogue;
    ProductInfoPanel &m_panel;
    SchemlinController &m_schemlin;
    EngineeringController &m_engineering;
    PartsListExportPeers m_peers;
    ListRowSources &m_sources;
    PartsListExportServices m_services;
    std::shared_ptr<const ProductLookup> m_lookup;
    std::unique_ptr<ClipboardAccess> m_clipboard;
    ListRuns m_runs;
    QPointer<TPartListForm> m_form;
    QString m_deliveryDateCaption;
    std::vector<QPointer<QObject>> m_commands; // disabled while a run goes on
    bool m_showsProgress = false;              // the run going on has the progress panel
    QAction *ButtonDeliveryDatePartsList = nullptr;
    QToolButton *BtnCADBasket = nullptr;
    QLabel *LabelSPCCompare = nullptr; // the two products of the spare-parts comparison
    QMenu *PopupMenuCADBasket = nullptr;
    QMenu *PopupMenuSchemlin = nullptr; // the editions of the circuit-diagram program
    QString m_lastSpreadsheet;
    QString m_downloadFolder;                    // shown when the download ends
    QPointer<FeatureRequests> m_featureRequests; // the quick data of a spreadsheet export
    QPointer<ConfigurationChecks> m_checks;      // the configurations of linked data sheets
};
