/*
 * Builds the parts-list window's export commands, places them in the window's tool bar, bottom bar
 * and list context menu, and forwards each one to one of the command objects that share m_run.
 * installInto runs when the catalogue has loaded and does its work once per form: it creates the
 * actions, registers the commands with m_run through addCommand, and then adds the context-menu
 * entries. applyVisibility and updateMenuCaptions return at once until a form is installed. Both
 * follow the main window's named controls, reading whether each is shown and what its caption is.
 * Ctrl+E and Ctrl+B reach their commands through menu shortcuts and also through an event filter
 * on the list views.
 */
#include "partslist/ui/export/PartsListExports.h"

#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/ui/NamedControls.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/PartsListCommands.h"
#include "partslist/ui/PartsListController.h"
#include "partslist/ui/export/ExportOptionsPrompt.h"
#include "partslist/ui/export/RunProgressPanel.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindowSource.h"
#include "shell/ui/CommandGuard.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

// Every command member takes m_run, so m_run must already be built. Members are initialised in the
// order the header declares them, and m_run is declared before every command, which makes this
// list valid. Moving m_run below a command in the header would hand that command an unconstructed
// run.
PartsListExports::PartsListExports(QMainWindow &window, PartsListState &state,
                                   CatalogueView &catalogue, ProductInfoPanel &panel,
                                   SchemlinController &schemlin, EngineeringController &engineering,
                                   PartsListExportPeers peers, ListRowSources &sources,
                                   PartsListController &lists, ExportOptionsPrompt &options,
                                   PartsListExportControls controls, InterfaceLanguage &language,
                                   QString folderLocation, UserPrompts &prompts)
    : QObject(&window), m_window(window), m_windows(peers.windows),
      m_run(*this, state, catalogue, prompts),
      m_spreadsheet(m_run, options, window, controls.productList, panel, catalogue, sources,
                    peers.service, language, std::move(folderLocation)),
      m_orderingSystem(m_run), m_circuitDiagram(m_run, schemlin),
      m_cadBasket(m_run, peers.service, peers.companions, engineering),
      m_basketPage(m_run, panel, lists), m_platform(m_run, peers.windows, panel),
      m_deliveryDates(m_run, sources, controls.zoom, controls.custNo, controls.country),
      m_massDownload(m_run, panel, sources, peers.service, peers.web, language),
      m_compare(m_run, language, peers.links, peers.copies, peers.parts), m_lists(lists)
{
    // After the run's own handler: the commands need the loaded catalogue's look-up.
    connect(&catalogue, &CatalogueView::catalogueLoaded, this, [this] {
        // If the form does not exist yet when the catalogue loads, nothing is installed on that
        // signal. A repeated signal for the same form reaches installInto, which returns early.
        if (TPartListForm *form = m_windows.listWindow())
            installInto(*form);
    });
}

PartsListExports::~PartsListExports() = default;

template <typename Slot>
QAction *PartsListExports::command(const char *name, const QString &text, Slot slot)
{
    // The action is parented to m_form, so the form deletes it. m_form must therefore be set
    // before this is called, which installInto does first.
    auto *a = new QAction(text, m_form);
    a->setObjectName(QString::fromLatin1(name));
    // The tool bar shows this label; the interface texts set captions and hints, which for
    // some of these buttons are texts of other features (the circuit-diagram button's
    // caption names the original product of the spare-parts comparison).
    a->setIconText(text);
    // The slot lambdas capture this and use this as the context object, so the connection ends
    // when this object is destroyed.
    connect(a, &QAction::triggered, this, slot);
    // Registering with the run is what disables the command while a run goes on, as the header
    // states.
    m_run.addCommand(*a);
    return a;
}

void PartsListExports::installInto(TPartListForm &form)
{
    // A second install into the same form would duplicate every action and menu entry, so it does
    // nothing. m_form is a QPointer and becomes null when its form is destroyed, so a later form
    // is installed anew.
    if (m_form == &form)
        return;
    // Set before any action is made, because command() parents its actions to m_form and
    // m_run.attach works on this form.
    m_form = &form;
    m_run.attach(form);
    // Ctrl+E belongs to the lists (their menu entry and their own keys), not to the window the
    // lists sit in: docked inside the main window it would take the key from the product list.
    QAction *excel =
        command("ExcelRun", QStringLiteral("Excel"), [this] { m_spreadsheet.ExcelRunClick(); });
    // m_keyed holds the controls whose enabled state the function keys and the event filter check
    // before running a command.
    m_keyed.ExcelRun = excel;
    m_spreadsheet.setCommand(*excel);
    QAction *sap = command("SAPXLS_Export", QStringLiteral("SAP"),
                           [this] { m_orderingSystem.SAPXLS_ExportClick(); });
    sap->setToolTip(QStringLiteral("Kavro SAP Export - PS Module"));
    QAction *add2Schemlin = command("Add2Schemlin", QStringLiteral("Schemlin"),
                                    [this] { m_circuitDiagram.Add2SchemlinButtonClick(); });
    auto *editions = new QMenu(&form);
    editions->setObjectName(QStringLiteral("PopupMenuSchemlin"));
    QAction *starter = editions->addAction(QStringLiteral("Schemlin 5 Starter"));
    starter->setObjectName(QStringLiteral("Schemlin5Starter1"));
    connect(starter, &QAction::triggered, this,
            [this] { m_circuitDiagram.Schemlin5Starter1Click(); });
    QAction *professional = editions->addAction(QStringLiteral("Schemlin 5 Professional"));
    professional->setObjectName(QStringLiteral("Schemlin5Professional1"));
    connect(professional, &QAction::triggered, this,
            [this] { m_circuitDiagram.Schemlin5Professional1Click(); });
    m_circuitDiagram.setEditionMenu(*editions);
    m_keyed.Add2Schemlin = add2Schemlin;
    // The CAD basket's button drops down the CAD menu; without the EPLAN basket it runs the
    // basket job itself (see applyVisibility).
    BtnCADBasket = new QToolButton(form.ToolBar1);
    BtnCADBasket->setObjectName(QStringLiteral("BtnCADBasket"));
    BtnCADBasket->setText(QStringLiteral("CAD"));
    PopupMenuCADBasket = new QMenu(BtnCADBasket);
    PopupMenuCADBasket->setObjectName(QStringLiteral("PopupMenuCADBasket"));
    QAction *cadMulti = PopupMenuCADBasket->addAction(QStringLiteral("Kavro CAD Basket"));
    cadMulti->setObjectName(QStringLiteral("MenuItemCADMultiPL"));
    m_keyed.MenuItemCADMultiPL = cadMulti;
    connect(cadMulti, &QAction::triggered, this, [this] { m_cadBasket.CADBasketClick(); });
    // The EPLAN entries are offered where the main window offers its own.
    const std::pair<const char *, void (CadBasketExportCommand::*)()> eplan[] = {
        {"MenuItemEPLANDXFPL", &CadBasketExportCommand::MenuItemEPLANDXFPLClick},
        {"MenuItemEPLANBasketPL", &CadBasketExportCommand::MenuItemEPLANBasketPLClick}};
    // The caption is chosen by comparing name with the first element's pointer, so the first entry
    // gets the DXF caption and the other entry gets the basket caption.
    for (const auto &[name, slot] : eplan) {
        QAction *a = PopupMenuCADBasket->addAction(name == eplan[0].first
                                                       ? QStringLiteral("EPLAN DXF Download")
                                                       : QStringLiteral("EPLAN Basket"));
        a->setObjectName(QString::fromLatin1(name));
        // Stays hidden until applyVisibility shows it to match its counterpart in the main window.
        a->setVisible(false);
        // The slot is copied in with an init-capture because a lambda cannot capture a structured
        // binding before C++20.
        connect(a, &QAction::triggered, this, [this, slot = slot] { (m_cadBasket.*slot)(); });
        m_run.addCommand(*a);
    }
    BtnCADBasket->setMenu(PopupMenuCADBasket);
    // InstantPopup opens the menu on press, so the button emits no click of its own.
    // applyVisibility may switch the button to a direct click.
    BtnCADBasket->setPopupMode(QToolButton::InstantPopup);
    m_run.addCommand(*BtnCADBasket);
    QAction *basket = command("ImageBasket", QStringLiteral("Basket"),
                              [this] { m_basketPage.ImageBasketClick(); });
    m_keyed.ImageBasket = basket;
    // A separator with no command, not registered with the run. applyVisibility shows and hides it
    // together with the platform buttons through its object name.
    auto *platformLine = new QAction(&form);
    platformLine->setObjectName(QStringLiteral("ToolButton4"));
    platformLine->setSeparator(true);
    QAction *toPlatform = command("Export_To_xQarto", QStringLiteral("To xQarto"),
                                  [this] { m_platform.Export_To_xQartoClick(); });
    QAction *fromPlatform = command("Import_From_xQarto", QStringLiteral("From xQarto"),
                                    [this] { m_platform.Import_From_xQartoClick(); });
    QAction *compare =
        command("Compare", QStringLiteral("Compare"), [this] { m_compare.CompareClick(); });
    QAction *spcCompare = command("BtnSPCCompare", QStringLiteral("Spare parts"),
                                  [this] { m_compare.BtnSPCCompareClick(); });
    QAction *cadCompare = command("BtnCADComparePL", QStringLiteral("CAD compare"),
                                  [this] { m_compare.BtnCADComparePLClick(); });
    // The circuit-diagram action goes to the compare commands along with the three compare
    // actions. As command() notes, that button's caption comes from a comparison text.
    m_compare.install(form, *compare, *spcCompare, *cadCompare, *add2Schemlin);
    QAction *delivery = command("ButtonDeliveryDatePartsList", QStringLiteral("Shipping date"),
                                [this] { m_deliveryDates.ButtonDeliveryDatePartsListClick(); });
    delivery->setToolTip(QStringLiteral("Shipping date"));
    m_deliveryDates.setCommand(*delivery);
    m_keyed.ButtonDeliveryDatePartsList = delivery;

    auto *download = new QToolButton(form.ToolBar1);
    download->setObjectName(QStringLiteral("DownloadAllDatasheets"));
    download->setText(QStringLiteral("Download"));
    download->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(download);
    menu->setObjectName(QStringLiteral("PopupMenuMassDownload"));
    const struct {
        const char *name, *caption;
    } entries[] = {{"MassDownloadDataSheet", "Data sheet"},
                   {"MassDownloadRelDataSheet", "Reliability data sheet"},
                   {"MassDownloadData_and_RelDataSheet", "Data sheet and reliability data sheet"},
                   {"DownloadPhoto", "Photo"},
                   {"DownloadLineDrawing", "Line drawing"},
                   {"DownloadSymbol", "Symbol"},
                   {"MassDownload_Images", "Photo, line drawing and symbol"}};
    // tag runs from 1 to 7 and indexes entries at tag - 1, so MassDownloadClick receives the
    // entry's position counted from one: 1 is the data sheet, 7 is photo, line drawing and symbol.
    // registerActions relies on 1. Adding an entry needs this bound raised too.
    for (int tag = 1; tag <= 7; ++tag) {
        QAction *a = menu->addAction(QString::fromLatin1(entries[tag - 1].caption));
        a->setObjectName(QString::fromLatin1(entries[tag - 1].name));
        connect(a, &QAction::triggered, this,
                [this, tag] { m_massDownload.MassDownloadClick(tag); });
    }
    download->setMenu(menu);
    m_keyed.DownloadAllDatasheets = download;
    // The list's commands in the tool bar; the file exchanges with other programs beside the
    // list's own file buttons below.
    for (QAction *a : {excel, basket, add2Schemlin, compare, spcCompare, cadCompare, delivery})
        form.addToToolBar(a);
    form.addToToolBar(BtnCADBasket);
    form.addToToolBar(download);
    for (QAction *a : {platformLine, toPlatform, fromPlatform, sap})
        form.addToBottomBar(a);
    // The download button and the list's own load and save buttons also join the run's commands,
    // so they are disabled along with the exports.
    m_run.addCommand(*download);
    m_run.addCommand(*form.ButtonLoadPL);
    m_run.addCommand(*form.ButtonSavePL);
    // The menu entries come last and reuse the commands' click handlers, not the tool bar actions.
    addListMenuEntries(form);
}

void PartsListExports::addListMenuEntries(TPartListForm &form)
{
    // The list's context menu offers the exports for the whole list, each named after it.
    QMenu *listMenu = form.PopupMenuPartsList;
    // The export entries follow the menu's existing entries after a separator.
    listMenu->addSeparator();
    // entry references a field of m_listEntries, so the loop stores each created action where
    // updateMenuCaptions and the visibility rules look for it.
    const struct {
        const char *name, *caption;
        QKeySequence keys;
        std::function<void()> run;
        QPointer<QAction> &entry;
    } exportEntries[] = {
        {"PartsListExporttoExcel", "Excel", QKeySequence(Qt::CTRL | Qt::Key_E),
         [this] { m_spreadsheet.ExcelRunClick(); }, m_listEntries.PartsListExporttoExcel},
        {"PartsListExportToSap", "Kavro SAP Export", QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { m_orderingSystem.SAPXLS_ExportClick(); }, m_listEntries.PartsListExportToSap},
        {"PartsListAddToSchemlin", "Schemlin", QKeySequence(Qt::CTRL | Qt::Key_F),
         [this] { m_circuitDiagram.Add2SchemlinClick(); }, m_listEntries.PartsListAddToSchemlin},
        {"MNUCAD", "CAD", {}, [this] { m_cadBasket.CADBasketClick(); }, m_listEntries.MNUCAD},
        {"PartsListAdd2Basket", "Basket", QKeySequence(Qt::CTRL | Qt::Key_B),
         [this] { m_basketPage.ImageBasketClick(); }, m_listEntries.PartsListAdd2Basket},
    };
    for (const auto &e : exportEntries) {
        QAction *a = listMenu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QString::fromLatin1(e.name));
        e.entry = a;
        // Only entries that have keys are added to the form's actions; an action's shortcut works
        // only within a widget that holds the action. The CAD entry has no keys and stays
        // menu-only.
        if (!e.keys.isEmpty()) {
            a->setShortcut(e.keys);
            // The keys work wherever the focus is in the list window.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            form.addAction(a);
        }
        connect(a, &QAction::triggered, this, e.run);
        m_run.addCommand(*a);
    }
    // Captions are rebuilt each time the menu opens, so they name the list that is active at that
    // moment and its current row count.
    connect(listMenu, &QMenu::aboutToShow, this, &PartsListExports::updateMenuCaptions);
    // Views that already exist get the filter here, and views made later get it through
    // listViewMade, so the filter sees key presses in every list view.
    for (TListView *view : form.madeListViews())
        view->installEventFilter(this);
    connect(&form, &TPartListForm::listViewMade, this,
            [this](int, TListView *view) { view->installEventFilter(this); });
}

bool PartsListExports::eventFilter(QObject *watched, QEvent *event)
{
    // The lists' own keys, for Ctrl+E and Ctrl+B that no menu entry took (with further modifier
    // keys, or while the entry is hidden): the same commands, where their buttons could run.
    if (event->type() != QEvent::KeyPress || !qobject_cast<QTableView *>(watched))
        return false;
    // The static_cast relies on the type check above: only KeyPress events get this far.
    const auto *k = static_cast<QKeyEvent *>(event);
    // Any set of modifiers that includes Ctrl counts, so Ctrl+Shift+E also runs the spreadsheet
    // export.
    if (!(k->modifiers() & Qt::ControlModifier))
        return false;
    if (k->key() == Qt::Key_E) {
        if (commandEnabled(m_keyed.ExcelRun))
            m_spreadsheet.ExcelRunClick();
        // The key is consumed even when the command is disabled, so Ctrl+E during a run goes no
        // further than the table view's filter.
        return true;
    }
    if (k->key() == Qt::Key_B) {
        if (commandEnabled(m_keyed.ImageBasket))
            m_basketPage.ImageBasketClick();
        return true;
    }
    // Other Ctrl keys pass on to the view and keep their usual handling.
    return false;
}

QString PartsListExports::mainText(const char *objectName, bool hint, const QString &fallback) const
{
    // caption returns the hint instead of the caption when hint is true. An empty result gives the
    // fallback text.
    const QString text = NamedControls::caption(&m_window, QString::fromLatin1(objectName), hint);
    return text.isEmpty() ? fallback : text;
}

void PartsListExports::updateMenuCaptions()
{
    if (!m_form)
        return;
    const PartsListStore &lists = m_run.state().lists;
    // name() takes the tab itself, while model() is called with activeTab() + 1, as addRows is
    // elsewhere. Example: for a tab named Pump with 12 rows, the spreadsheet entry reads "Pump[12]
    // > Excel" when the spreadsheet caption is empty.
    const int a = lists.activeTab();
    const QString tab =
        lists.name(a) + u'[' + QString::number(lists.model(a + 1)->rowCount()) + u']';
    const QString excel = m_spreadsheet.caption();
    // An entry is skipped when its action is null, which is the case for a deleted action or for
    // the copy-all entry when the list controller has no commands.
    const std::pair<QAction *, QString> captions[] = {
        {m_listEntries.PartsListExportToSap, QStringLiteral("Kavro SAP Export - PS Module")},
        {m_listEntries.PartsListExporttoExcel, excel.isEmpty() ? QStringLiteral("Excel") : excel},
        {m_listEntries.PartsListAdd2Basket,
         mainText("BtnAdd2Basket", true, QStringLiteral("Basket"))},
        {m_listEntries.PartsListAddToSchemlin, QStringLiteral("Schemlin")},
        {m_listEntries.MNUCAD, mainText("BtnCADMulti", false, QStringLiteral("CAD"))},
        {m_lists.commands() ? m_lists.commands()->PartsListCopyAll : nullptr,
         mainText("BtnCopyAll", true, QStringLiteral("Copy"))},
    };
    for (const auto &[action, tail] : captions)
        if (action)
            action->setText(tab + u" > " + tail);
}

void PartsListExports::applyVisibility(bool staff, bool localPlatform)
{
    if (!m_form)
        return;
    // NamedControls finds the form's children by object name. The names below must match the
    // objectName values set in installInto and addListMenuEntries, or the change silently has no
    // effect.
    QObject *form = m_form.data();
    const auto mainShows = [this](const char *name) {
        return NamedControls::isShown(&m_window, QString::fromLatin1(name));
    };
    for (const char *name : {"SAPXLS_Export", "PartsListExportToSap"})
        NamedControls::setVisible(form, name, staff);
    for (const char *name : {"Export_To_xQarto", "Import_From_xQarto", "ToolButton4"})
        NamedControls::setVisible(form, name, localPlatform);
    // The tool bar button and the menu entry follow the same main-window control, so they appear
    // and disappear together.
    const bool schemlin = mainShows("ButtonAdd2Schemlin");
    for (const char *name : {"Add2Schemlin", "PartsListAddToSchemlin"})
        NamedControls::setVisible(form, name, schemlin);
    // Nor do the clipboard and Return actions offer a tool that is not there.
    for (const char *name : {"AT_Schemlin", "RET_Schemlin"})
        NamedControls::setVisible(&m_window, name, schemlin);
    const bool basket = mainShows("BtnAdd2Basket");
    for (const char *name : {"ImageBasket", "PartsListAdd2Basket"})
        NamedControls::setVisible(form, name, basket);
    // The comparison menus offer the browsers the main window's search menu offers.
    for (const char *browser : {"FF", "CH", "IE", "ED"}) {
        // Each browser code looks up its search control and sets both comparison entries. For
        // example, FF reads FFSearch and sets FFProductCompare and FFSPCCompare.
        const bool found = mainShows(QByteArray(browser + QByteArray("Search")).constData());
        for (const char *menu : {"ProductCompare", "SPCCompare"})
            NamedControls::setVisible(form, QByteArray(browser + QByteArray(menu)).constData(),
                                      found);
    }
    NamedControls::setVisible(form, "MenuItemEPLANDXFPL", mainShows("MenuItemEPLANDXF"));
    NamedControls::setVisible(form, "MenuItemEPLANBasketPL", mainShows("MenuItemEPLANBasket"));
    NamedControls::setVisible(form, "MenuItemCADMultiPL", mainShows("MenuItemCADMulti"));
    const bool cadBasket = mainShows("BtnCADMulti");
    NamedControls::setVisible(form, "BtnCADBasket", cadBasket);
    NamedControls::setVisible(form, "MNUCAD", cadBasket);
    // The tooltip follows the main window's caption, not its hint.
    BtnCADBasket->setToolTip(mainText("BtnCADMulti", false, QStringLiteral("CAD")));
    // Without the EPLAN basket the menu would hold one entry: the button runs it.
    disconnect(BtnCADBasket, &QToolButton::clicked, this, nullptr);
    if (!mainShows("MenuItemEPLANBasket")) {
        BtnCADBasket->setMenu(nullptr);
        // With no menu, DelayedPopup makes the button a plain push button whose clicked signal
        // runs the basket job.
        BtnCADBasket->setPopupMode(QToolButton::DelayedPopup);
        connect(BtnCADBasket, &QToolButton::clicked, this,
                [this] { m_cadBasket.CADBasketClick(); });
    } else {
        // Puts back the menu that an earlier call may have removed.
        BtnCADBasket->setMenu(PopupMenuCADBasket);
        BtnCADBasket->setPopupMode(QToolButton::InstantPopup);
    }
}

void PartsListExports::registerActions(ActionRegistry &actions)
{
    // The commands are disabled while a run goes on; a key waits as the tool bar does.
    const auto command = [this](QPointer<QObject> KeyCommands::*control,
                                std::function<void()> run) {
        // The control is read through the member pointer at each key press, not captured once. A
        // key pressed before installInto, or after the form's controls are gone, therefore sees a
        // null pointer.
        return whenEnabled([this, control]() -> const QObject * { return m_keyed.*control; },
                           std::move(run));
    };
    actions.registerHandler(
        14, command(&KeyCommands::MenuItemCADMultiPL, [this] { m_cadBasket.CADBasketClick(); }));
    actions.registerHandler(15, command(&KeyCommands::ButtonDeliveryDatePartsList, [this] {
                                m_deliveryDates.ButtonDeliveryDatePartsListClick();
                            }));
    // A key has no entry of the download menu to choose the documents by: it takes the data
    // sheets, which its caption names.
    actions.registerHandler(16, command(&KeyCommands::DownloadAllDatasheets,
                                        [this] { m_massDownload.MassDownloadClick(1); }));
    actions.registerHandler(
        22, command(&KeyCommands::ExcelRun, [this] { m_spreadsheet.ExcelRunClick(); }));
    actions.registerHandler(
        23, command(&KeyCommands::ImageBasket, [this] { m_basketPage.ImageBasketClick(); }));
    // Key 24 goes straight to professionalHandOver, not through the button's
    // Add2SchemlinButtonClick.
    actions.registerHandler(24, command(&KeyCommands::Add2Schemlin,
                                        [this] { m_circuitDiagram.professionalHandOver(); }));
}
