/*
 * Connects the parts lists to the main window. It adds the details menu's add and empty submenus
 * and the list button's menu, loads and saves the lists and the window placement through the
 * settings store, and places the list window either in the main window's panel or beside it as a
 * window of its own. LoadPartsListStatus has to run first: it reads the settings, connects the add
 * and list buttons, installs the main-window watcher and builds PartsListCommands with its host.
 * Until loading has ended, UpdateNoOfItemsInPartsList changes no captions. After that it refreshes
 * every menu entry, button and tooltip that shows a list's name and row count whenever the form
 * reports a change.
 */
#include "PartsListController.h"

#include "PartsListCommands.h"
#include "PartsListCommandsHost.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/FileUtils.h"
#include "partslist/MainWindowProducts.h"
#include "partslist/PartsListSettings.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindowSource.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "partslist/ui/window/SplitterRoom.h"
#include "partslist/ui/window/TrkSmartTabs.h"
#include "shell/FunctionKeyActions.h"
#include "shell/InterfaceLanguage.h"
#include "shell/MainLayout.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace {

// Lists this long slow down the next start; the user is told at close.
constexpr int kLargeListRows = 2500;

// A list window of its own gets only a title and a close button. PreparePartsListWindow adds the
// stay-on-top hint when the main window has it.
constexpr Qt::WindowFlags kListWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Language lines and English texts of the docking modes, in the order of PartsListDock.
constexpr std::pair<int, const char *> kDockCaptions[] = {{191, "Integrated"}, {187, "Top"},
                                                          {188, "Left"},       {189, "Right"},
                                                          {190, "Bottom"},     {192, "Undocked"}};

// Follows the main window: a docked list window moves with it, and parts-list files dropped on
// it are read into the active list.
class MainWindowWatcher : public QObject {
public:
    // It is parented to the main window, so the window owns it and deletes it along with itself.
    MainWindowWatcher(QWidget *main, PartsListController *parts)
        : QObject(main), m_main(main), m_parts(parts)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_main)
            return false;
        switch (event->type()) {
        case QEvent::Move:
            // A move is followed only while the main window is active, whereas a resize always
            // realigns the list window.
            if (m_main->isActiveWindow())
                m_parts->AlignPartListWindow();
            break;
        case QEvent::Resize:
            m_parts->AlignPartListWindow();
            break;
        case QEvent::DragEnter: {
            auto *e = static_cast<QDragEnterEvent *>(event);
            // Accepting a drag that carries URLs lets the drop arrive here. Any other drag goes on
            // to the window's normal handling.
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            // URLs that are not local files are skipped. The drop is still accepted and passed on
            // even when no path remains.
            QStringList paths;
            for (const QUrl &url : e->mimeData()->urls())
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            e->acceptProposedAction();
            m_parts->OpenPartsListFiles(paths);
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_main;
    PartsListController *m_parts;
};

PartsListDock readDockMode(const Options &options)
{
    const QString placement = options.partsListPlacement();
    // The stored placement name is compared with the setting name of each of the six modes. An
    // unknown or empty name gives Integrated.
    for (int m = 0; m < 6; ++m)
        if (PartsListDocking::settingName(PartsListDock(m)) == placement)
            return PartsListDock(m);
    return PartsListDock::Integrated;
}

// A widget in a toolbar is shown and hidden through its action.
void setToolWidgetVisible(QToolBar *bar, QWidget *w, bool visible)
{
    // Every action of the bar whose widget is w is switched, since hiding the widget itself would
    // not take it out of the bar.
    for (QAction *a : bar->actions())
        if (bar->widgetForAction(a) == w)
            a->setVisible(visible);
}

} // namespace

PartsListController::PartsListController(QMainWindow &window, PartsListMainControls controls,
                                         QToolButton &ShowPartslist, PartsListState &state,
                                         MainWindowProducts &products, CatalogueView &catalogue,
                                         ClipboardMonitorController &clipboard, Options &options,
                                         const PartsListWindowSource &windows,
                                         PartsListServices services)
    : QObject(&window), m_window(window), m_controls(controls), ShowPartslist(&ShowPartslist),
      m_state(state), m_products(products), m_options(options), m_windows(windows),
      m_services(std::move(services)), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("PartsListController"));
    // The menus have to exist before the first count update, which fills in their texts.
    addProductListMenu(catalogue);
    // A product found on the clipboard goes to the active list when the user ticked it.
    clipboard.setActionHandler(ClipboardAction::AT_Partslist,
                               [this] { AddSelectedToPartsList(m_state.lists.activeTab() + 1); });
}

void PartsListController::addProductListMenu(CatalogueView &catalogue)
{
    // Without the details menu no entries are made at all, the list button gets no menu either,
    // and m_listEntries stays empty.
    QMenu *menu = catalogue.PopupMenuDetails;
    if (!menu)
        return;
    // The ten lists under one entry, "Add to Parts List..".
    QMenu *add = menu->addMenu(QStringLiteral("Add to Parts List.."));
    add->setObjectName(QStringLiteral("Add2PL"));
    add->menuAction()->setObjectName(add->objectName());
    std::vector<QAction *> items;
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        QAction *a = add->addAction(QStringLiteral("Parts List %1").arg(n));
        a->setObjectName(QStringLiteral("DMAdd2Partslist%1").arg(n));
        // m_listEntries collects, for each list, every entry whose text shows that list's name and
        // count. This submenu, the delete submenu and the list button's menu each add one entry
        // per list.
        m_listEntries[std::size_t(n - 1)].push_back(a);
        // Here Tag holds the one-based list number. The list button's menu stores the zero-based
        // tab instead.
        a->setProperty("Tag", n);
        connect(a, &QAction::triggered, this, [this, n] { AddSelectedToPartsList(n); });
        items.push_back(a);
    }
    // Adding a hundred rows or more at once is left to the list window's own commands.
    connect(menu, &QMenu::aboutToShow, this, [&catalogue, items, add] {
        // Checked each time the menu opens, so the selection at that moment decides. With 100 or
        // more selected records, the whole submenu is hidden.
        const bool under100 = catalogue.selectedRecords().size() < 100;
        for (QAction *a : items)
            a->setVisible(under100);
        add->menuAction()->setVisible(under100);
    });

    // Emptying a list from the main window: any list by name, or the active one. No question is
    // asked, and the names stay.
    QMenu *deleteAll = menu->addMenu(QStringLiteral("Delete all items"));
    deleteAll->menuAction()->setObjectName(QStringLiteral("DeleteAllEntriesInPartsList"));
    // Kept so that the active-list entry can use this submenu's text as the prefix of its caption.
    m_deleteAllMenu = deleteAll->menuAction();
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        QAction *a = deleteAll->addAction(QStringLiteral("Parts List %1").arg(n));
        a->setObjectName(QStringLiteral("DelAllPL%1").arg(n));
        m_listEntries[std::size_t(n - 1)].push_back(a);
        a->setProperty("Tag", n);
        connect(a, &QAction::triggered, this, [this, n] { emptyList(n); });
    }
    QAction *active = menu->addAction(QStringLiteral("Delete all items"));
    active->setObjectName(QStringLiteral("DelAllItemsPartsList"));
    m_deleteActive = active;
    connect(active, &QAction::triggered, this,
            [this] { emptyList(m_state.lists.activeTab() + 1); });

    // The list button's menu switches the list window to any list.
    auto *lists = new QMenu(ShowPartslist);
    lists->setObjectName(QStringLiteral("PopupMenuPartsLists"));
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        QAction *a = lists->addAction(QStringLiteral("Parts List %1").arg(n));
        a->setObjectName(QStringLiteral("PL%1").arg(n));
        m_listEntries[std::size_t(n - 1)].push_back(a);
        a->setProperty("Tag", n - 1);
        connect(a, &QAction::triggered, this, [this, n] { m_state.lists.setActiveTab(n - 1); });
    }
    ShowPartslist->setMenu(lists);
    ShowPartslist->setPopupMode(QToolButton::MenuButtonPopup);
}

void PartsListController::emptyList(int listNo)
{
    // List numbers outside the store's range are ignored, and no list is emptied.
    if (!PartsListStore::isListNo(listNo))
        return;
    // The mask sets only this list's flag, so the other lists are left untouched.
    std::array<bool, PartsListStore::kListCount> which{};
    which[std::size_t(listNo - 1)] = true;
    m_state.lists.emptyLists(which, false, QString());
    UpdateNoOfItemsInPartsList();
}

QString PartsListController::languageText(int line, const char *english) const
{
    // A missing or empty language line falls back to the English text given with it.
    const QString t = m_services.language.texts().line(line);
    return t.isEmpty() ? QString::fromLatin1(english) : t;
}

// The host member is destroyed only after this body has run. Deleting a child QObject also removes
// it from its parent, so the commands are not deleted a second time.
PartsListController::~PartsListController()
{
    // The commands use the host: they go first.
    delete m_commands;
}

void PartsListController::UpdateNoOfItemsInPartsList()
{
    PartsListState &st = m_state;
    // Nothing is captioned before the lists are loaded, and nothing while they are being read,
    // when FirstTimeOpenClipBoardStrings is set.
    if (!st.loaded || st.FirstTimeOpenClipBoardStrings)
        return;
    const PartsListStore &lists = st.lists;
    if (TPartListForm *form = m_windows.listWindow())
        form->refreshCaptions();
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        // name takes the zero-based tab index and model the one-based list number. Example: a list
        // named Pumps with 12 rows reads Pumps[12] on each of its entries.
        const QString text =
            lists.name(n - 1) + u'[' + QString::number(lists.model(n)->rowCount()) + u']';
        for (QAction *a : m_listEntries[std::size_t(n - 1)])
            a->setText(text);
    }
    const int a = lists.activeTab();
    const QString active = lists.name(a);
    const QString activeTab =
        active + u'[' + QString::number(lists.activeModel()->rowCount()) + u']';
    ShowPartslist->setText(activeTab);
    if (m_deleteActive && m_deleteAllMenu)
        m_deleteActive->setText(m_deleteAllMenu->text() + u" > " + activeTab);
    for (QAbstractButton *b : {&m_controls.BtnAddToPartsList, &m_controls.BtnAddToPartsListMulti}) {
        b->setText(active);
        // The add buttons show the active list's name, and their tooltips add it after the
        // translated action text.
        b->setToolTip(languageText(135, "Add to Parts List") + u": " + active);
    }
}

void PartsListController::SavePartsListStatus(bool userClose)
{
    PartsListState &st = m_state;
    SettingsStore &s = m_services.store;
    // Every write below is made within this one batch of the store.
    SettingsStore::Batch batch(s);
    if (TPartListForm *form = m_windows.listWindow()) {
        // Inside the main window its place within the panel is written; only a window of its
        // own reads the place back at the next start.
        const QPoint place = form->isWindow() ? form->frameGeometry().topLeft() : form->pos();
        s.WriteInteger(QStringLiteral("ClpBrdLeft"), place.x());
        s.WriteInteger(QStringLiteral("ClpBrdTop"), place.y());
        s.WriteInteger(QStringLiteral("ClpBrdWidth"), form->width());
        s.WriteInteger(QStringLiteral("ClpBrdHeight"), form->height());
    }
    s.WriteBool(QStringLiteral("Show_ClipBoard"), st.isPartsListVisible);
    // Each of the six mode names is written, and only the current mode's is true. At the next
    // start, readDockMode takes the mode from the placement name in Options.
    for (int m = 0; m < 6; ++m)
        s.WriteBool(PartsListDocking::settingName(PartsListDock(m)), st.dock == PartsListDock(m));
    // A close the user did not ask for (logout, shutdown) never waits on a dialog.
    for (int n = 1; n <= PartsListStore::kListCount && userClose; ++n) {
        const int rows = st.lists.model(n)->rowCount();
        // Each list over 2500 rows gets a notice of its own, one dialog after another.
        if (rows > kLargeListRows)
            m_services.prompts.information(
                QStringLiteral("Please Note"),
                QStringLiteral("Parts list \"%1\" contains %2 items.\nThis will slow down the next "
                               "application start.")
                    .arg(st.lists.name(n - 1))
                    .arg(rows));
    }
    // The store is pointed at the settings before its lists are written.
    st.lists.setSettings(&s);
    PartsListSettings::save(st.lists, s);
    // The quick-add choices saved here are read back in buildCommands.
    if (TQuickAddForm *quickAdd = m_windows.quickAddWindow()) {
        s.WriteBool(QStringLiteral("FieldSeparatorTAB"), quickAdd->RBTAB->isChecked());
        s.WriteBool(QStringLiteral("QuickAddRB1"), quickAdd->RB1->isChecked());
    }
}

void PartsListController::LoadPartsListStatus()
{
    PartsListState &st = m_state;
    // Loading happens once, and later calls return at once.
    if (st.loaded)
        return;
    SettingsStore &s = m_services.store;
    TPartListForm *form = m_windows.listWindow();
    // This stays set for the whole read, so that UpdateNoOfItemsInPartsList leaves the captions
    // alone until loading has ended.
    st.FirstTimeOpenClipBoardStrings = true;

    st.dock = readDockMode(m_options);
    st.isPartsListVisible = s.ReadBool(QStringLiteral("Show_ClipBoard"), false);
    if (form) {
        // A size of 500 by 350 applies when nothing is stored.
        form->resize(s.ReadInteger(QStringLiteral("ClpBrdWidth"), 500),
                     s.ReadInteger(QStringLiteral("ClpBrdHeight"), 350));
        // Only dock mode None restores a stored place. The docked modes are placed by
        // AlignPartListWindow from the main window's frame.
        if (st.dock == PartsListDock::None) {
            const int frame = m_window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            const QString left = QStringLiteral("ClpBrdLeft");
            QPoint place(
                s.ReadInteger(left, m_window.frameGeometry().left() - form->width() - frame),
                s.ReadInteger(QStringLiteral("ClpBrdTop"), m_window.frameGeometry().top()));
            // Left of a main window at the screen's edge, the first place would lie off the
            // screen: it comes inside. A place the user chose stays as it was.
            if (!s.ValueExists(left))
                if (const QScreen *screen = m_window.screen())
                    place = MainLayout::KeepFormOnScreen(QRect(place, form->frameGeometry().size()),
                                                         screen->availableGeometry());
            form->move(place);
        }
    }

    st.lists.setSettings(&s);
    // NewStylePartsList is read before PartsListSettings::load runs, and afterwards it is set to
    // true whatever was stored.
    st.NewStylePartsList = s.ReadBool(QStringLiteral("NewStylePartsList"), false);
    // Unnamed lists are called after the main window's parts-list label.
    const QString caption = languageText(53, "Parts List");
    if (form)
        form->PartsListCaption = caption;
    // load returns one entry for each list it could not read. Those lists are shown empty.
    const auto damaged = PartsListSettings::load(st.lists, s, caption);
    st.NewStylePartsList = true;
    st.FirstTimeOpenClipBoardStrings = false;
    st.loaded = true;

    m_damagedListsText.clear();
    if (!damaged.empty()) {
        // The damaged bytes are kept beside the settings under a name of their own, so neither
        // closing the program nor the next damaged start can lose them.
        QDir().mkpath(m_services.APP_Pfad);
        m_damagedListsText = QStringLiteral("Some parts lists could not be read and are shown "
                                            "empty; what was stored stays until items are added "
                                            "to them:");
        for (const auto &d : damaged) {
            m_damagedListsText += QStringLiteral("\nParts list %1: %2").arg(d.listNo).arg(d.error);
            // Only non-empty damaged bytes are written. For example, list 3 goes to a new file
            // whose name starts with PartsListStream3-damaged- in the application folder, and the
            // file's name is appended to the message.
            const QString keep =
                d.bytes.isEmpty()
                    ? QString()
                    : FileUtils::writeFileUnderNewName(
                          m_services.APP_Pfad +
                              QStringLiteral("PartsListStream%1-damaged-").arg(d.listNo),
                          QStringLiteral(".OV+"), d.bytes);
            if (!keep.isEmpty())
                m_damagedListsText += QStringLiteral(" (kept as \"%1\")").arg(keep);
        }
    }

    // The buttons stand beside the quantity in the product panel and in the multi-selection bar.
    for (QAbstractButton *add : {&m_controls.BtnAddToPartsList, &m_controls.BtnAddToPartsListMulti})
        connect(add, &QAbstractButton::clicked, this, &PartsListController::Add2PartslistClick,
                Qt::UniqueConnection);
    connect(ShowPartslist, &QToolButton::clicked, this, &PartsListController::ShowPartslistClick,
            Qt::UniqueConnection);
    // The watcher is parented to the main window, so it lives exactly as long as the window does.
    m_window.installEventFilter(new MainWindowWatcher(&m_window, this));

    if (form) {
        form->startFolder = m_services.APP_Pfad;
        form->usePrompts(m_services.prompts);
        form->setStore(&st.lists);
        connect(form, &TPartListForm::countsChanged, this,
                &PartsListController::UpdateNoOfItemsInPartsList);
        connect(form, &TPartListForm::rowSelected, this,
                &PartsListController::PartsListRowSelected);
        connect(form, &TPartListForm::moveFinished, this,
                &PartsListController::AlignPartListWindow);
        connect(form, &TPartListForm::windowHidden, this,
                [this] { ShowPartslist->setToolTip(languageText(133, "Show Parts List Window")); });
        connect(form, &TPartListForm::dockModeChosen, this, [this](PartsListDock mode) {
            // A mode chosen in the list window is stored in the options and applied at once.
            m_state.dock = mode;
            m_options.setPartsListPlacement(PartsListDocking::settingName(mode));
            PreparePartsListWindow();
        });
        // The list's zoom starts from the point size of the product tree's font.
        form->TrackBarZoomChange(m_controls.ProductTree.font().pointSize());
        // The commands are built only when the form exists, so without a form the commands stay
        // null.
        buildCommands(*form);
    }
    // Both calls come after loaded has been set, so the captions and the placement take effect
    // now.
    UpdateNoOfItemsInPartsList();
    PreparePartsListWindow();
}

void PartsListController::buildCommands(TPartListForm &form)
{
    TQuickAddForm *quickAdd = m_windows.quickAddWindow();
    TPartsListEditForm *editor = m_windows.editWindow();
    TPartsListFormDeleteAllItems *deleteAll = m_windows.deleteAllWindow();
    // The commands are built only once, and only when all three dialogs exist. Otherwise
    // m_commands stays null, and the registered actions do nothing.
    if (m_commands || !quickAdd || !editor || !deleteAll)
        return;
    // The two quick-add choices kept between runs of the program.
    const SettingsStore &s = m_services.store;
    (s.ReadBool(QStringLiteral("FieldSeparatorTAB"), true) ? quickAdd->RBTAB
                                                           : quickAdd->RBSemicolon)
        ->setChecked(true);
    (s.ReadBool(QStringLiteral("QuickAddRB1"), true) ? quickAdd->RB1 : quickAdd->RB2)
        ->setChecked(true);
    // A customer search-key file without its own fast type brings the customer layout, in the
    // colour of the customer legend.
    const AddToListInputs in = m_products.addToListInputs();
    const bool customerLayout = in.PanelAddSearchKeyVisible && !in.ShowFastType;
    quickAdd->RB_CustPartNo->setVisible(customerLayout);
    quickAdd->PanelQC->setVisible(customerLayout);
    if (customerLayout) {
        // The colour's low byte is red, then green, then blue. For example, 0x0000FF gives pure
        // red and 0xFF0000 pure blue.
        const quint32 bgr = in.custLegendColor;
        QPalette pal = quickAdd->PanelQC->palette();
        pal.setColor(QPalette::Window,
                     QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF)));
        quickAdd->PanelQC->setPalette(pal);
        quickAdd->PanelQC->setAutoFillBackground(true);
    }
    // The dialog's example lines name products of the catalogue in use.
    if (const std::shared_ptr<const ProductList> &list = m_catalogue.productList(); list) {
        std::size_t k = 0;
        // The list is walked in display order. Accessories, accessory categories, rows with a BTN_
        // value and rows without a type are skipped until every example part-number slot is
        // filled. exampleTypes is filled only as far as it has slots.
        for (int r : list->order()) {
            const TListData &t = list->row(r);
            if (t.IsAccessory || t.IsAccCategory || !t.BTN_.isEmpty() || t.TYPE_.isEmpty())
                continue;
            quickAdd->examplePartNos[k] = t.PARTNO_;
            if (k < quickAdd->exampleTypes.size())
                quickAdd->exampleTypes[k] = t.TYPE_;
            if (++k == quickAdd->examplePartNos.size())
                break;
        }
    }
    // The host holds the form's caption by reference, so it sees later changes to it. This
    // controller is passed in as the counts view.
    m_commandsHost = std::make_unique<PartsListCommandsHost>(
        m_window, m_catalogue, m_products, m_state, m_services.catalogueService,
        m_services.language, m_services.input, m_services.configurator, form.PartsListCaption,
        *this, m_services.exportOptions,
        PartsListCommandsHost::Controls{m_controls.ProductList, m_controls.EditNo,
                                        m_controls.PanelPartsList});
    // The commands are parented to this controller, but the destructor deletes them first, before
    // the host they refer to.
    m_commands = new PartsListCommands(form, *m_commandsHost, *quickAdd, *editor, *deleteAll,
                                       m_services.prompts, this);
}

void PartsListController::AddSelectedToPartsList(int listNo)
{
    PartsListState &st = m_state;
    if (!PartsListStore::isListNo(listNo))
        return;
    const AddToListInputs in = m_products.addToListInputs();
    const std::vector<const TListData *> selected = m_products.selectedProducts();

    // The wait cursor is set here and restored after the captions are updated, around the whole
    // add.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With no products selected, a single row is made from the typed inputs.
    st.lists.addRows(listNo, selected.empty()
                                 ? std::vector<PartsListRow>{RowFactory::rowForTypedInput(in)}
                                 : RowFactory::rowsForSelection(selected, in));
    if (TPartListForm *form = m_windows.listWindow())
        if (QTableView *view = form->listView(listNo))
            view->scrollToBottom();
    UpdateNoOfItemsInPartsList();
    QApplication::restoreOverrideCursor();
}

void PartsListController::Add2PartslistClick()
{
    AddSelectedToPartsList(m_state.lists.activeTab() + 1);
    m_controls.fields.EditID1.selectAll();
}

void PartsListController::PartsListRowSelected(int listNo, int row)
{
    PartsListState &st = m_state;
    const PartsListModel *model = st.lists.model(listNo);
    const PartsListRow *r = model ? model->row(row) : nullptr;
    if (!r)
        return;
    const PartsListRow copy = *r; // the look-ups may change the lists
    m_products.clearProductSelection();
    // An ID code may be asked of the service: the rest follows its answer.
    findRowProduct(copy, m_products, [this, alive = QPointer(this), copy](bool found) {
        if (!alive)
            return;
        if (found) {
            using namespace PartsListColumn;
            m_controls.fields.Edit_X.setText(copy[Stroke]);
            m_controls.fields.EditID1.setText(copy[ID1]);
            m_controls.fields.EditID2.setText(copy[ID2]);
        }
        // Found or not: with nothing selected the panel shows no product rather than the last one.
        m_products.showProductInformation();
    });
}

void PartsListController::OpenPartsListFiles(const QStringList &paths)
{
    if (TPartListForm *form = m_windows.listWindow())
        form->readDroppedFiles(paths);
}

void PartsListController::PreparePartsListWindow()
{
    PartsListState &st = m_state;
    TPartListForm *form = m_windows.listWindow();
    if (!form)
        return;
    QWidget *panel = &m_controls.PanelPartsList;
    // An integrated list is always visible. It is moved into the panel's layout only when it is
    // not already there, and the list button is hidden.
    if (st.dock == PartsListDock::Integrated) {
        st.isPartsListVisible = true;
        setToolWidgetVisible(&m_controls.ToolBarMain, ShowPartslist, false);
        if (form->parentWidget() != panel) {
            form->setParent(panel, Qt::Widget);
            panel->layout()->addWidget(form);
        }
        panel->show();
        form->show();
        // A panel that was hidden while the window took its sizes comes back without a height.
        if (panel->height() == 0)
            growInSplitter(*panel, m_options.integer(u"PanelPartsListHeight"));
    } else if (st.isPartsListVisible) {
        setToolWidgetVisible(&m_controls.ToolBarMain, ShowPartslist, true);
        // The button shows now, not folded away by the bar's last layout without it.
        QCoreApplication::sendPostedEvents(&m_controls.ToolBarMain, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(&m_window, QEvent::LayoutRequest);
        // Stays on top exactly when the main window does.
        const Qt::WindowFlags flags =
            kListWindowFlags | (m_window.windowFlags() & Qt::WindowStaysOnTopHint);
        // Leaving the panel, the form is removed from the layout and becomes a top-level window
        // with these flags. A form that is already separate has its flags reset only when they
        // differ, because setWindowFlags hides the widget.
        if (form->parentWidget()) {
            panel->layout()->removeWidget(form);
            form->setParent(nullptr, flags);
        } else if (form->windowFlags() != flags) {
            form->setWindowFlags(flags);
        }
        panel->hide();
        form->showNormal();
    }
    ShowPartslist->setToolTip(form->isVisible() ? languageText(134, "Hide Parts List Window")
                                                : languageText(133, "Show Parts List Window"));
    // The alignment menu ticks the current mode, and the button takes that mode's icon and
    // caption.
    for (int m = 0; m < 6; ++m)
        form->AlignmentItems[std::size_t(m)]->setChecked(int(st.dock) == m);
    form->ButtonPLAlignment->setIcon(form->AlignmentItems[std::size_t(st.dock)]->icon());
    const auto &[line, english] = kDockCaptions[int(st.dock)];
    form->ButtonPLAlignment->setToolTip(languageText(186, "Parts List Alignment") + u": " +
                                        languageText(line, english));
    AlignPartListWindow();
}

void PartsListController::AlignPartListWindow()
{
    TPartListForm *form = m_windows.listWindow();
    // Only a separate, visible window is moved. An integrated list is placed by the panel's
    // layout.
    if (!form || !form->isWindow() || !form->isVisible())
        return;
    const QPoint to = PartsListDocking::dockedPosition(m_state.dock, m_window.frameGeometry(),
                                                       form->frameGeometry());
    // The window is moved only when the computed place differs from where it already is.
    if (to != form->frameGeometry().topLeft())
        form->move(to);
}

void PartsListController::ShowPartslistClick()
{
    PartsListState &st = m_state;
    TPartListForm *form = m_windows.listWindow();
    // For an integrated list the button does nothing, since that list is always shown.
    if (!form || st.dock == PartsListDock::Integrated)
        return;
    // The window may have been closed by its own close button meanwhile.
    st.isPartsListVisible = !form->isVisible();
    if (st.isPartsListVisible) {
        PreparePartsListWindow();
        form->raise();
    } else {
        form->hide();
    }
    ShowPartslist->setToolTip(st.isPartsListVisible ? languageText(134, "Hide Parts List Window")
                                                    : languageText(133, "Show Parts List Window"));
    AlignPartListWindow();
}

void PartsListController::registerActions(ActionRegistry &actions)
{
    // Code 1 adds the selection to the active list, just like the add buttons do.
    actions.registerHandler(1,
                            [this](int) { AddSelectedToPartsList(m_state.lists.activeTab() + 1); });
    // The parts-list window's commands exist once the window does.
    actions.registerHandler(11, [this](int) {
        if (m_commands)
            m_commands->DelAllClick();
    });
    actions.registerHandler(13, [this](int) {
        if (m_commands)
            m_commands->PartsListCopyAllClick();
    });
    // Quick add from the clipboard with part numbers (18), type codes (19) or both (20).
    actions.registerRange(18, 20, [this](int code) {
        TQuickAddForm *quickAdd = m_windows.quickAddWindow();
        if (!m_commands || !quickAdd)
            return;
        // Code 18 checks part numbers only, 19 type codes only and 20 both. The quantity options
        // are cleared in every case.
        const bool partNo = code != 19, type = code != 18;
        quickAdd->QA_PartNo->setChecked(partNo);
        quickAdd->QA_PartNo2->setChecked(partNo);
        quickAdd->QA_Type->setChecked(type);
        quickAdd->QA_Type2->setChecked(type);
        quickAdd->QA_No->setChecked(false);
        quickAdd->QA_No2->setChecked(false);
        m_commands->ProceedQuickAdd();
    });
}
