#pragma once

#include "partslist/PartsListStore.h"
#include "partslist/ui/window/PartsListCountsView.h"
#include "partslist/ui/window/WindowProducts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class ConfiguratorController;
class ActionRegistry;
class CatalogueService;
class CatalogueView;
class ClipboardMonitorController;
class InterfaceLanguage;
class Options;
class MainWindowProducts;
class PartsListCommands;
class PartsListCommandsHost;
class QAbstractButton;
class QAbstractItemView;
class QAction;
class QToolBar;
class PartsListWindowSource;
class QMainWindow;
struct InputState;
class QToolButton;
class SettingsStore;
class TPartListForm;
struct PartsListState;

class ExportOptionsPrompt;
class UserPrompts;

// The main window's controls the parts-list group works with: the input fields a chosen row's
// codes go back to, the product tree whose font the lists follow, the product list whose titles
// the list commands speak, the panel the list window docks in and the main tool bar, the detail
// panel's quantity field and the two add buttons (the detail panel's, the multi-selection bar's).
struct PartsListMainControls {
    ProductInputFields fields;
    const QWidget &ProductTree;
    const QAbstractItemView &ProductList;
    const QWidget &EditNo;
    QWidget &PanelPartsList;
    QToolBar &ToolBarMain;
    QAbstractButton &BtnAddToPartsList;
    QAbstractButton &BtnAddToPartsListMulti;
};

// What the parts-list group reaches outside the parts lists.
struct PartsListServices {
    SettingsStore &store; // the lists, their window's place and the dock mode
    QString APP_Pfad;     // where damaged list streams are kept
    // The list commands: quick add's web look-ups, the language of the hints and the copies'
    // links, whether the computer was online at start; the monitor's guard a quick add sets.
    CatalogueService &catalogueService;
    InterfaceLanguage &language;
    InputState &input;
    // Configures a product of a list in the configurator of the detail panel.
    ConfiguratorController &configurator;
    ExportOptionsPrompt &exportOptions; // the full copy's options and its hand-on
    UserPrompts &prompts;               // what the group and the list window ask the user
};

// The main window's parts-list group: adding products, the captions that show a list's name or
// count, docking the parts-list window, and the parts-list state at start-up and close.
class PartsListController : public QObject, public PartsListCountsView {
    Q_OBJECT
public:
    // ShowPartslist: the main tool bar's button that shows the active list and toggles its window.
    // products: the selection, inputs and search of the main window; catalogue: the product
    // list's context menu; clipboard: the monitor's "add to parts list" action; windows: the
    // parts-list window and the list commands' dialogs.
    PartsListController(QMainWindow &window, PartsListMainControls controls,
                        QToolButton &ShowPartslist, PartsListState &state,
                        MainWindowProducts &products, CatalogueView &catalogue,
                        ClipboardMonitorController &clipboard, Options &options,
                        const PartsListWindowSource &windows, PartsListServices services);
    ~PartsListController() override;

    void UpdateNoOfItemsInPartsList() override;
    // userClose: the user closed the program and may be told about very long lists; a close by
    // the session (logout, shutdown) shows nothing.
    void SavePartsListStatus(bool userClose);
    void LoadPartsListStatus();
    // What the start-up notice says about lists that could not be read; empty when all were.
    QString damagedListsText() const { return m_damagedListsText; }
    void AddSelectedToPartsList(int listNo);
    void Add2PartslistClick();
    void PreparePartsListWindow();
    void AlignPartListWindow();
    void ShowPartslistClick();
    void OpenPartsListFiles(const QStringList &paths);
    void PartsListRowSelected(int listNo, int row);
    // Code 1 of the function keys and Return: the selected products to the active list.
    void registerActions(ActionRegistry &actions);

    // The parts-list window's commands, once the lists are loaded; null before.
    PartsListCommands *commands() const { return m_commands; }

private:
    // Line `line` of the interface language, or the English text until one is applied.
    QString languageText(int line, const char *english) const;
    void addProductListMenu(CatalogueView &catalogue);
    // Empties one list without asking; its name stays.
    void emptyList(int listNo);
    void buildCommands(TPartListForm &form);

    QMainWindow &m_window;
    PartsListMainControls m_controls;
    // The entries that show the lists' names and counts: the product list's "add to" and
    // "delete all" menus and the list button's menu, by list; the "delete all" entry of the
    // active list and its menu.
    std::array<std::vector<QAction *>, PartsListStore::kListCount> m_listEntries;
    QAction *m_deleteActive = nullptr;
    QAction *m_deleteAllMenu = nullptr;
    QToolButton *ShowPartslist;
    PartsListState &m_state;
    MainWindowProducts &m_products;
    // Holds the docking choice that the window's menu and the settings dialog both edit.
    Options &m_options;
    const PartsListWindowSource &m_windows;
    PartsListServices m_services;
    QString m_damagedListsText;
    CatalogueView &m_catalogue;
    std::unique_ptr<PartsListCommandsHost> m_commandsHost;
    PartsListCommands *m_commands = nullptr;
};
