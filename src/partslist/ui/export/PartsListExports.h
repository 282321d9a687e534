#pragma once

#include "partslist/ListRowSources.h"
#include "partslist/ui/export/BasketPageExportCommand.h"
#include "partslist/ui/export/CadBasketExportCommand.h"
#include "partslist/ui/export/CircuitDiagramExportCommand.h"
#include "partslist/ui/export/CompareCommands.h"
#include "partslist/ui/export/DeliveryDatesCommand.h"
#include "partslist/ui/export/ExportRun.h"
#include "partslist/ui/export/MassDownloadCommand.h"
#include "partslist/ui/export/OrderingSystemExportCommand.h"
#include "partslist/ui/export/PlatformExchangeCommand.h"
#include "partslist/ui/export/SpreadsheetExportCommand.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ActionRegistry;
class CatalogueService;
class CatalogueView;
class EngineeringController;
class ExportOptionsPrompt;
class InterfaceLanguage;
class PartComparison;
class PartsListController;
class PartsListWindowSource;
class ProductInfoPanel;
class QAbstractItemView;
class QMainWindow;
class QMenu;
class QSlider;
class QToolButton;
class SchemlinController;
class TPartListForm;
class UserPrompts;
class WebClient;
class WebLinkOpener;
struct CompanionPrograms;
struct PartsListState;

// The main window's parts the exports work with. `service` (delivery dates, configured by the
// search input) and `web` (the mass download); `companions`: the CAD basket as found at start-up;
// `links` opens the comparisons; `parts` is the CAD part manager's comparison; `windows`: the
// parts-list window, the export options and the basket's instructions; `copies`: the main
// window's copy commands, which open or copy the comparison links.
struct PartsListExportPeers {
    CatalogueService &service;
    WebClient &web;
    const CompanionPrograms &companions;
    WebLinkOpener &links;
    PartComparison &parts;
    const PartsListWindowSource &windows;
    CopyCommands &copies;
};

// The main window's controls the exports read: the product list (its titles head the sheet's QR
// and quick-data columns), the zoom, the price customer numbers and the country (the delivery
// dates).
struct PartsListExportControls {
    const QAbstractItemView &productList;
    const QSlider &zoom;
    const QWidget &custNo;
    const QWidget &country;
};

// The parts-list window's exports: each a command of its own, sharing the run with the progress
// panel. This puts them into the window's tool bar and list menu, offers them as the main window
// offers its own, and gives them the function keys.
class PartsListExports : public QObject {
    Q_OBJECT
public:
    PartsListExports(QMainWindow &window, PartsListState &state, CatalogueView &catalogue,
                     ProductInfoPanel &panel, SchemlinController &schemlin,
                     EngineeringController &engineering, PartsListExportPeers peers,
                     ListRowSources &sources, PartsListController &lists,
                     ExportOptionsPrompt &options, PartsListExportControls controls,
                     InterfaceLanguage &language, QString folderLocation, UserPrompts &prompts);
    ~PartsListExports() override;

    // Puts the commands and the progress panel into the parts-list window (once).
    void installInto(TPartListForm &form);
    // Which commands the window offers: the ordering-system file for staff, the platform
    // exchange with the local platform, and the circuit-diagram, basket and CAD commands as the
    // main window offers them.
    void applyVisibility(bool staff, bool localPlatform);
    // The context menu's export entries, named after the active list.
    void updateMenuCaptions();
    // The function-key codes of the list commands; each acts on the active list.
    void registerActions(ActionRegistry &actions);

    ExportRun &run() { return m_run; }
    SpreadsheetExportCommand &spreadsheet() { return m_spreadsheet; }
    OrderingSystemExportCommand &orderingSystem() { return m_orderingSystem; }
    CircuitDiagramExportCommand &circuitDiagram() { return m_circuitDiagram; }
    CadBasketExportCommand &cadBasket() { return m_cadBasket; }
    BasketPageExportCommand &basketPage() { return m_basketPage; }
    PlatformExchangeCommand &platform() { return m_platform; }
    DeliveryDatesCommand &deliveryDates() { return m_deliveryDates; }
    MassDownloadCommand &massDownload() { return m_massDownload; }
    CompareCommands &compare() { return m_compare; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A tool bar command of the window, disabled while a run goes on.
    template <typename Slot> QAction *command(const char *name, const QString &text, Slot slot);
    void addListMenuEntries(TPartListForm &form);
    QString mainText(const char *objectName, bool hint, const QString &fallback) const;

    QMainWindow &m_window;
    const PartsListWindowSource &m_windows;
    ExportRun m_run;
    SpreadsheetExportCommand m_spreadsheet;
    OrderingSystemExportCommand m_orderingSystem;
    CircuitDiagramExportCommand m_circuitDiagram;
    CadBasketExportCommand m_cadBasket;
    BasketPageExportCommand m_basketPage;
    PlatformExchangeCommand m_platform;
    DeliveryDatesCommand m_deliveryDates;
    MassDownloadCommand m_massDownload;
    CompareCommands m_compare;
    PartsListController &m_lists;
    QPointer<TPartListForm> m_form;
    // The list menu's export entries, named after the active list.
    struct {
        QPointer<QAction> PartsListExporttoExcel, PartsListExportToSap, PartsListAddToSchemlin,
            MNUCAD, PartsListAdd2Basket;
    } m_listEntries;
    // The commands the function keys run; a key waits while its command is disabled.
    struct KeyCommands {
        QPointer<QObject> MenuItemCADMultiPL, ButtonDeliveryDatePartsList, DownloadAllDatasheets,
            ExcelRun, ImageBasket, Add2Schemlin;
    } m_keyed;
    QPointer<QToolButton> BtnCADBasket;
    QPointer<QMenu> PopupMenuCADBasket;
};
