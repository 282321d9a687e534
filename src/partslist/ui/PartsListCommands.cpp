/*
 * Wires the parts-list window's toolbar, bottom bar and context menu to the commands that act on
 * the active list, and runs the modal row editor and the quick-add, configuration-check and
 * quick-data background runs. The constructor builds every control, binds each list view that
 * already exists, and binds later ones through listViewMade. m_commandsEnabled gates nearly every
 * command; a background run turns it off while it holds the shared progress panel, and
 * updateEnabled recomputes the buttons from that flag and the active list's selection. A full copy
 * runs PartsListCopyAllClick, then optional configuration checks, then copyWithQuickData, then
 * runFullCopy. The row editor goes through ListViewDblClick, loadEditor and applyEditor, and
 * m_editorLoads counts loads so that late configurator answers can be dropped.
 */
#include "PartsListCommands.h"

#include "catalogue/ProductList.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/WaitCursor.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListStore.h"
#include "partslist/QuickDataCollector.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "partslist/ui/window/TrkSmartTabs.h"
#include "productinfo/ClipboardWriters.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kLargePaste = 1000; // the user is told before a paste this long runs
// Lists with this many rows or more skip quick-data collection in copyWithQuickData; a 100-row
// list goes straight to runFullCopy.
constexpr int kQuickDataRows = 100;

// Builds a tool button under the given parent, with an object name, caption and tooltip; the
// caller still has to place it on a bar.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// Appends an action to the menu and names it; the menu, as the action's parent, owns it.
QAction *menuAction(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Two sheets, one over the other: drawn here, since no font the program can rely on has a copy
// sign.
QIcon copyPicture()
{
    // The second rectangle is offset 4 px right and 3 px down from the first, so the front sheet
    // overlaps the back one on the 16 px square.
    constexpr int kSide = 16;
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(QColor(0x37, 0x37, 0x37), 1));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 9, 10);
    p.drawRect(5, 4, 9, 10);
    return QIcon(picture);
}

// The cell editor open in a list, if any: the visible line edit over its viewport.
QLineEdit *openEditor(const QTableView *v)
{
    // A null view gives null, so callers can pass openEditorList() straight in.
    if (!v)
        return nullptr;
    // Searches every descendant of the viewport and returns the first visible line edit; hidden
    // editors left over from earlier edits are skipped.
    for (QLineEdit *e : v->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

// Each reference argument is held as a reference member, so the form, host, dialogs and prompts
// must outlive this object.
PartsListCommands::PartsListCommands(TPartListForm &form, PartsListHost &host,
                                     TQuickAddForm &quickAdd, TPartsListEditForm &editor,
                                     TPartsListFormDeleteAllItems &deleteAll, UserPrompts &prompts,
                                     QObject *parent)
    : QObject(parent), m_form(form), m_host(host), m_quickAdd(quickAdd), m_editor(editor),
      m_deleteAll(deleteAll), m_prompts(prompts), m_runner(std::make_unique<QuickAddRunner>())
{
    // Must come first: updateEnabled, connected by bindList and called at the end here, touches
    // every button and action created there.
    buildControls();
    // madeListView may give null for a list not created yet; bindList ignores null, and
    // listViewMade binds such a view once it exists.
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        bindList(n, m_form.madeListView(n));
    connect(&m_form, &TPartListForm::listViewMade, this, &PartsListCommands::bindList);
    // PanelQuickAddInProgress is assigned inside buildControls, so this connection only works
    // after that call.
    connect(m_runner.get(), &QuickAddRunner::progress, PanelQuickAddInProgress,
            &RunProgressPanel::progress);
    connect(m_runner.get(), &QuickAddRunner::finished, this, &PartsListCommands::quickAddFinished);
    connect(m_form.store(), &PartsListStore::activeTabChanged, this,
            &PartsListCommands::updateEnabled);
    // The editor's step, refill and configure buttons act on the session this object keeps for the
    // editor dialog.
    connect(m_editor.ButtonLeft, &QToolButton::clicked, this, [this] { stepEditor(false); });
    connect(m_editor.ButtonEditNextItem, &QToolButton::clicked, this, [this] { stepEditor(true); });
    connect(m_editor.BtnGetDataForPartNo, &QToolButton::clicked, this,
            [this] { refillEditor(true); });
    connect(m_editor.BtnGetDataForType, &QToolButton::clicked, this,
            [this] { refillEditor(false); });
    connect(m_editor.BtnConfigureAgain, &QToolButton::clicked, this, [this] { configureAgain(); });
    // Sets the starting state of every control from the flag and the current selection.
    updateEnabled();
}

PartsListCommands::~PartsListCommands() = default;

// Each toolbar button and its context-menu twin connect to the same slot, so both paths run the
// same checks.
void PartsListCommands::buildControls()
{
    QToolBar *bar = m_form.ToolBar1;
    Cut = toolButton(bar, "Cut", QStringLiteral("\u2715"), QStringLiteral("Delete selected items"));
    DelAll = toolButton(bar, "DelAll", QStringLiteral("\u2716\u2716"),
                        QStringLiteral("Delete all items"));
    Copy_Image = toolButton(bar, "Copy_Image", {}, QStringLiteral("Copy"));
    Copy_Image->setIcon(copyPicture());
    // The special-copy menu is a child of the copy button; the MenuButtonPopup mode below makes a
    // click run the plain copy, while the arrow opens this menu.
    PopupMenuCopySpecial = new QMenu(Copy_Image);
    PopupMenuCopySpecial->setObjectName(QStringLiteral("PopupMenuCopySpecial"));
    PartListCopyForSAP =
        menuAction(PopupMenuCopySpecial, "PartListCopyForSAP", QStringLiteral("SAP"));
    PartListCopyForQDR =
        menuAction(PopupMenuCopySpecial, "PartListCopyForQDR", QStringLiteral("QDR"));
    PartListCopyForSAPStar =
        menuAction(PopupMenuCopySpecial, "PartListCopyForSAPStar", QStringLiteral("SAP =*"));
    Copy_Image->setMenu(PopupMenuCopySpecial);
    Copy_Image->setPopupMode(QToolButton::MenuButtonPopup);
    BtnConsolidate = toolButton(bar, "BtnConsolidate", QStringLiteral("\u03A3"),
                                QStringLiteral("Consolidate same items"));
    QuickAddButton = toolButton(bar, "QuickAddButton", QStringLiteral("Quick add.."), {});
    // The order of this list is the order on the toolbar.
    for (QToolButton *b : {Cut, DelAll, Copy_Image, BtnConsolidate, QuickAddButton})
        m_form.addToToolBar(b);

    SortFirst = toolButton(m_form.PanelBottom, "SortFirst", QStringLiteral("\u2912"), {});
    BtnSortUp = toolButton(m_form.PanelBottom, "BtnSortUp", QStringLiteral("\u2191"), {});
    BtnSortDown = toolButton(m_form.PanelBottom, "BtnSortDown", QStringLiteral("\u2193"), {});
    SortLast = toolButton(m_form.PanelBottom, "SortLast", QStringLiteral("\u2913"), {});
    for (QToolButton *b : {SortFirst, BtnSortUp, BtnSortDown, SortLast}) {
        // Every move button gets the same fixed size before it goes on the bottom bar.
        b->setFixedSize(34, 27);
        m_form.addToBottomBar(b);
    }
    // A held button moves once at the press, once after 700 ms and then every 200 ms; the
    // release only stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] {
        // Only the first timeout sees the 700 ms interval and switches to 200 ms; later timeouts
        // leave it at 200.
        if (Timer1->interval() > 300)
            Timer1->setInterval(200);
        DirectionUp ? SortUpClick() : SortDownClick();
    });
    for (QToolButton *b : {BtnSortUp, BtnSortDown}) {
        // up is captured per button when connecting; DirectionUp then tells the shared timer which
        // way each later tick moves.
        connect(b, &QToolButton::pressed, this, [this, up = b == BtnSortUp] {
            DirectionUp = up;
            Timer1->setInterval(700);
            Timer1->start();
            DirectionUp ? SortUpClick() : SortDownClick();
        });
        // A release stops the timer; moveSelected sets m_moving so that updateEnabled cannot
        // disable the button, and so release it, in the middle of a move.
        connect(b, &QToolButton::released, Timer1, &QTimer::stop);
    }
    ButtonAutoFit = toolButton(m_form.PanelBottom, "ButtonAutoFit", QStringLiteral("\u2194"), {});
    m_form.addToBottomBar(ButtonAutoFit);
    // This tooltip is also read back as the opening words of the sort question in
    // ListViewColumnClick.
    m_form.PanelBottom->setToolTip(QStringLiteral("Really sort by"));

    QMenu *menu = m_form.PopupMenuPartsList;
    menu->addSeparator();
    PartsListEdit = menuAction(menu, "PartsListEdit", QStringLiteral("Edit"));
    menu->addSeparator();
    First = menuAction(menu, "First", QStringLiteral("\u2912"));
    SortUp = menuAction(menu, "SortUp", QStringLiteral("\u2191"));
    SortDown = menuAction(menu, "SortDown", QStringLiteral("\u2193"));
    Last = menuAction(menu, "Last", QStringLiteral("\u2913"));
    menu->addSeparator();
    // The submenu gets an empty title here; aboutToShow fills it in each time the menu opens.
    CurrentSelectionQuantity = menu->addMenu(QString());
    CurrentSelectionQuantity->menuAction()->setObjectName(
        QStringLiteral("CurrentSelectionQuantity"));
    // Each entry gives an action's object name, its caption and the factor that its click passes
    // to MnuMulitplyQuantityClick.
    const struct {
        const char *name;
        const char *caption;
        int factor;
    } factors[] = {{"MnuMulitplyQuantity", "x   2", 2},
                   {"x31", "x   3", 3},
                   {"x41", "x   4", 4},
                   {"x51", "x   5", 5},
                   {"x101", "x 10", 10}};
    for (const auto &f : factors) {
        QAction *a = menuAction(CurrentSelectionQuantity, f.name, QString::fromLatin1(f.caption));
        connect(a, &QAction::triggered, this,
                [this, factor = f.factor] { MnuMulitplyQuantityClick(factor); });
    }
    AdjusttoPackagingUnits =
        menuAction(menu, "AdjusttoPackagingUnits", QStringLiteral("Quantity -> PU"));
    ConsolidateSameItems =
        menuAction(menu, "ConsolidateSameItems", QStringLiteral("Consolidate same items"));
    MNUAutoFitColumnWidthPartsList =
        menuAction(menu, "MNUAutoFitColumnWidthPartsList", QStringLiteral("Fit column widths"));
    menu->addSeparator();
    PartsListCopyAll = menuAction(menu, "PartsListCopyAll", QStringLiteral("Copy"));
    PartsListCut = menuAction(menu, "PartsListCut", QStringLiteral("Delete selected items"));
    PartsListDeleteAll = menuAction(menu, "PartsListDeleteAll", QStringLiteral("Delete all items"));
    // Shown for the user; the keys themselves are handled by the lists (see eventFilter), so
    // that they never reach past an open cell editor.
    PartsListCopyAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    PartsListCut->setShortcut(QKeySequence(Qt::Key_Delete));
    PartsListDeleteAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    PartsListEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // With a widget context the shortcuts only fire while the menu itself has focus; eventFilter
    // handles the same keys while a list has focus.
    for (QAction *a : {PartsListCopyAll, PartsListCut, PartsListDeleteAll, PartsListEdit})
        a->setShortcutContext(Qt::WidgetShortcut);
    // Recomputed at each opening: with 3 rows selected, the delete entry reads the Cut tooltip
    // plus " [3]", and the submenu title is the language text, " [3] > ", the quantity header and
    // "..".
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const int s = int(m_form.selectedRows(m_form.activeListNo()).size());
        PartsListCut->setText(Cut->toolTip() + QStringLiteral(" [%1]").arg(s));
        const PartsListModel *m = m_form.store()->activeModel();
        CurrentSelectionQuantity->setTitle(
            m_form.languageField("CurrentSelectionStr", "Current selection..") +
            QStringLiteral(" [%1] > ").arg(s) +
            m->headerData(PartsListColumn::Quantity, Qt::Horizontal, Qt::DisplayRole).toString() +
            QStringLiteral(".."));
    });

    // The panel is shared by quick add, configuration checks and quick data; take and release
    // decide which run holds it.
    PanelQuickAddInProgress = m_form.PanelQuickAddInProgress;

    connect(Cut, &QToolButton::clicked, this, &PartsListCommands::DeleteSelectedClick);
    connect(PartsListCut, &QAction::triggered, this, &PartsListCommands::DeleteSelectedClick);
    connect(DelAll, &QToolButton::clicked, this, &PartsListCommands::DelAllClick);
    connect(PartsListDeleteAll, &QAction::triggered, this, &PartsListCommands::DelAllClick);
    connect(Copy_Image, &QToolButton::clicked, this, &PartsListCommands::PartsListCopyAllClick);
    connect(PartsListCopyAll, &QAction::triggered, this, &PartsListCommands::PartsListCopyAllClick);
    // Tag 1 copies with tab separators; PartListCopyQuickClick uses ", " for any other tag.
    connect(PartListCopyForSAP, &QAction::triggered, this, [this] { PartListCopyQuickClick(1); });
    connect(PartListCopyForQDR, &QAction::triggered, this, [this] { PartListCopyQuickClick(2); });
    connect(PartListCopyForSAPStar, &QAction::triggered, this,
            &PartsListCommands::PartListCopyForSAPStarClick);
    connect(BtnConsolidate, &QToolButton::clicked, this, &PartsListCommands::BtnConsolidateClick);
    connect(ConsolidateSameItems, &QAction::triggered, this,
            &PartsListCommands::BtnConsolidateClick);
    connect(QuickAddButton, &QToolButton::clicked, this, &PartsListCommands::ProceedQuickAdd);
    connect(SortFirst, &QToolButton::clicked, this, &PartsListCommands::SortFirstClick);
    connect(First, &QAction::triggered, this, &PartsListCommands::SortFirstClick);
    connect(SortUp, &QAction::triggered, this, &PartsListCommands::SortUpClick);
    connect(SortDown, &QAction::triggered, this, &PartsListCommands::SortDownClick);
    connect(SortLast, &QToolButton::clicked, this, &PartsListCommands::SortLastClick);
    connect(Last, &QAction::triggered, this, &PartsListCommands::SortLastClick);
    connect(AdjusttoPackagingUnits, &QAction::triggered, this,
            &PartsListCommands::AdjusttoPackagingUnitsClick);
    connect(ButtonAutoFit, &QToolButton::clicked, this, &PartsListCommands::ButtonAutoFitClick);
    connect(MNUAutoFitColumnWidthPartsList, &QAction::triggered, this,
            &PartsListCommands::ButtonAutoFitClick);
    connect(PartsListEdit, &QAction::triggered, this, &PartsListCommands::PartsListEditClick);
    connect(PanelQuickAddInProgress->ButtonCancel, &QPushButton::clicked, this,
            &PartsListCommands::ButtonCancelClick);
}

// The view gets the filter for its keys and the viewport for its mouse presses; the header becomes
// clickable for ListViewColumnClick.
void PartsListCommands::bindList(int listNo, QTableView *view)
{
    if (!view)
        return;
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    QHeaderView *header = view->horizontalHeader();
    header->setSectionsClickable(true);
    // listNo is captured at bind time, so each header always sorts its own list, whichever tab is
    // active.
    connect(header, &QHeaderView::sectionClicked, this,
            [this, listNo](int column) { ListViewColumnClick(listNo, column); });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PartsListCommands::updateEnabled);
    // A list replaced or emptied (a file read, "Delete all items" of the main window) loses its
    // selection without a selection signal; the commands that need a row follow it too.
    connect(view->model(), &QAbstractItemModel::modelReset, this,
            &PartsListCommands::updateEnabled);
    // The in-place editor opens over the cell under the point where the menu was asked for.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menuPos = pos; });
    // A double click on a cell remembers the column, so that loadEditor puts the focus on that
    // field; viewportMouse sets -1 for clicks beside the rows.
    connect(view, &QTableView::doubleClicked, this, [this, listNo](const QModelIndex &index) {
        m_editorColumn = index.column();
        ListViewDblClick(listNo, {});
    });
}

bool PartsListCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events are taken only from a viewport whose parent is a list view; any other child of
    // the view does not pass the viewport test.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        if (auto *view = qobject_cast<QTableView *>(watched->parent());
            view && view->viewport() == watched)
            return viewportMouse(*view, *static_cast<QMouseEvent *>(event));
    // Other events pass through untouched, and so does any event from an object that is not a list
    // view.
    auto *view = qobject_cast<QTableView *>(watched);
    if (!view || event->type() != QEvent::KeyPress)
        return false;
    // Keys reach the list itself only while no cell editor is open: an open editor has the
    // focus and takes Delete and Ctrl+X for its own text.
    const auto *k = static_cast<QKeyEvent *>(event);
    // ctrl only tests that Control is among the modifiers, so Shift+Delete still deletes the
    // selection, while Ctrl+Delete passes on to the view.
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    if (k->key() == Qt::Key_Delete && !ctrl) {
        DeleteSelectedClick();
        return true;
    }
    if (ctrl && k->key() == Qt::Key_A) {
        // The edit entry of the context menu claims its key first while it can act (a row is
        // selected); the list selects every row only otherwise.
        if (k->modifiers() == Qt::ControlModifier && PartsListEdit->isEnabled())
            PartsListEditClick();
        else
            SelectAll();
        return true;
    }
    if (ctrl && k->key() == Qt::Key_X) {
        DelAllClick();
        return true;
    }
    if (ctrl && k->key() == Qt::Key_C) {
        PartsListCopyAllClick();
        return true;
    }
    // Every other key goes on to the view.
    return false;
}

// Returns true, and so swallows the event, only for a double click beside the rows of the active
// list; presses on a row forget any remembered selection and pass through.
bool PartsListCommands::viewportMouse(QTableView &view, const QMouseEvent &event)
{
    if (view.indexAt(event.position().toPoint()).isValid()) {
        m_selectionBeforeEmptyPress.clear();
        return false;
    }
    // A press beside the rows clears the selection before a double click can arrive; the
    // double click still opens the editor on the row that was selected.
    const int listNo = m_form.activeListNo();
    if (event.type() == QEvent::MouseButtonPress) {
        // Only a non-empty selection is remembered, so a second press on empty space keeps what
        // the first one saved.
        const QList<int> selected = m_form.selectedRows(listNo);
        if (!selected.isEmpty())
            m_selectionBeforeEmptyPress = selected;
        return false;
    }
    // A double click beside the rows of a list that is not active passes through unhandled.
    if (m_form.activeList() != &view)
        return false;
    if (m_form.selectedRows(listNo).isEmpty() && !m_selectionBeforeEmptyPress.isEmpty()) {
        auto *model = view.model();
        QItemSelection again;
        // Rows past the current count are skipped in case the list shrank in between; with rows
        // {2, 5} saved and 4 rows left, only row 2 is selected again.
        for (int row : std::as_const(m_selectionBeforeEmptyPress))
            if (row < model->rowCount())
                again.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
        view.selectionModel()->select(again, QItemSelectionModel::ClearAndSelect);
    }
    m_selectionBeforeEmptyPress.clear();
    // Clears a column left by an earlier cell double click, so the editor does not focus a field
    // for a cell that was not clicked.
    m_editorColumn = -1;
    ListViewDblClick(listNo, event.position().toPoint());
    return true;
}

// Row commands need the flag and a selection in the active list; list-wide commands need only the
// flag.
void PartsListCommands::updateEnabled()
{
    if (m_moving)
        return;
    const bool selected = !m_form.selectedRows(m_form.activeListNo()).isEmpty();
    const bool on = m_commandsEnabled;
    for (QToolButton *b : {Cut, SortFirst, BtnSortUp, BtnSortDown, SortLast})
        b->setEnabled(on && selected);
    for (QAction *a : {PartsListCut, First, SortUp, SortDown, Last, PartsListEdit,
                       CurrentSelectionQuantity->menuAction()})
        a->setEnabled(on && selected);
    for (QToolButton *b : {DelAll, Copy_Image, BtnConsolidate, QuickAddButton, ButtonAutoFit})
        b->setEnabled(on);
    for (QAction *a : {PartsListDeleteAll, PartsListCopyAll, ConsolidateSameItems,
                       AdjusttoPackagingUnits, MNUAutoFitColumnWidthPartsList})
        a->setEnabled(on);
}

void PartsListCommands::setListCommandsEnabled(bool enabled)
{
    // Background runs clear the flag while they work; the flag goes back on when the run ends or
    // fails to start.
    m_commandsEnabled = enabled;
    updateEnabled();
}

// The user has to confirm the sort; after a No, the header's sort indicator is set back to the
// section and order it had before the question.
void PartsListCommands::ListViewColumnClick(int listNo, int column)
{
    PartsListModel *model = m_form.store()->model(listNo);
    QTableView *view = m_form.listView(listNo);
    if (!model || !view || !m_commandsEnabled)
        return;
    QHeaderView *header = view->horizontalHeader();
    const QString caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // The question is the bottom panel's tooltip, " >", the column caption, "<", two line breaks
    // and the progress panel's tooltip.
    const QString text = m_form.PanelBottom->toolTip() + QStringLiteral(" >") + caption +
                         QStringLiteral("<\r\n\r\n") + PanelQuickAddInProgress->toolTip();
    const auto before =
        std::make_pair(header->sortIndicatorSection(), header->sortIndicatorOrder());
    if (m_prompts.question(QMessageBox::Question, QString(), text,
                           QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::NoButton) != QMessageBox::Yes) {
        header->setSortIndicator(before.first, before.second);
        return;
    }
    // m_sort decides from the clicked column whether this sort runs descending; the model then
    // applies the permutation that ListOperations computes over the rows.
    const bool descending = m_sort.click(column);
    model->permute(ListOperations::sortOrder(model->rows(), column, descending));
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_form.ListViewClick(); // the selected row has a new position
}

// The int is turned back into a PartsListModel::Move; the four sort slots each pass one of its
// values.
void PartsListCommands::moveSelected(int move)
{
    QTableView *view = m_form.activeList();
    if (!view || !m_commandsEnabled || !view->selectionModel()->hasSelection())
        return;
    auto *model = static_cast<PartsListModel *>(view->model());
    const auto kind = PartsListModel::Move(move);
    // The selection is cleared and set again during the move; disabling the buttons meanwhile
    // would release a held button and end its repeat.
    m_moving = true;
    const int first = model->moveSelected(*view->selectionModel(), kind);
    m_moving = false;
    updateEnabled();
    // A negative first row from the model means nothing moved, so nothing is scrolled and the form
    // is not told.
    if (first < 0)
        return;
    if (kind == PartsListModel::Move::ToTop)
        view->scrollTo(model->index(0, 0));
    else if (kind == PartsListModel::Move::ToBottom)
        view->scrollTo(model->index(model->rowCount() - 1, 0));
    else if (view->selectionModel()->selectedRows().size() < 2)
        view->scrollTo(model->index(first, 0));
    m_form.ListViewClick();
}

void PartsListCommands::SortUpClick()
{
    moveSelected(int(PartsListModel::Move::Up));
}

void PartsListCommands::SortDownClick()
{
    moveSelected(int(PartsListModel::Move::Down));
}

void PartsListCommands::SortFirstClick()
{
    moveSelected(int(PartsListModel::Move::ToTop));
}

void PartsListCommands::SortLastClick()
{
    moveSelected(int(PartsListModel::Move::ToBottom));
}

// ListOperations computes the new quantities of the selected rows; each change rewrites only the
// quantity cell of its row.
void PartsListCommands::MnuMulitplyQuantityClick(int factor)
{
    PartsListModel *model = m_form.store()->activeModel();
    if (!m_commandsEnabled)
        return;
    const QList<int> selected = m_form.selectedRows(m_form.activeListNo());
    const std::vector<int> rows(selected.begin(), selected.end());
    for (const auto &c : ListOperations::multiplyQuantities(model->rows(), rows, factor))
        model->setCells(c.row, {{PartsListColumn::Quantity, c.quantity}});
}

// Acts on every row of the active list, not just on the selection, and writes only quantity cells.
void PartsListCommands::AdjusttoPackagingUnitsClick()
{
    PartsListModel *model = m_form.store()->activeModel();
    if (!m_commandsEnabled)
        return;
    for (const auto &c : ListOperations::roundToPackingUnits(model->rows()))
        model->setCells(c.row, {{PartsListColumn::Quantity, c.quantity}});
}

// Asks before merging; an empty list returns only after the question has been answered.
void PartsListCommands::BtnConsolidateClick()
{
    if (!m_commandsEnabled)
        return;
    if (m_prompts.question(QMessageBox::Question, QString(), BtnConsolidate->toolTip() + u'?',
                           QMessageBox::Ok | QMessageBox::Cancel,
                           QMessageBox::NoButton) != QMessageBox::Ok)
        return;
    PartsListModel *model = m_form.store()->activeModel();
    if (model->rowCount() == 0)
        return;
    ListOperations::ConsolidateResult r = ListOperations::consolidate(model->rows());
    // A quantity that is no number stops the merging; what was merged before it stays.
    if (r.rows != model->rows())
        model->replaceRows(std::move(r.rows));
    m_host.countsChanged();
    if (!r.ok)
        m_prompts.message(QMessageBox::Critical, QStringLiteral("Error"), r.error);
}

// The wait cursor stays up until the function returns and wait goes out of scope.
void PartsListCommands::ButtonAutoFitClick()
{
    QTableView *view = m_form.activeList();
    if (!view)
        return;
    WaitCursor wait;
    // The line-number column keeps its width.
    for (int c = 0; c < PartsListColumn::LineNo; ++c)
        view->resizeColumnToContents(c);
}

// Gives the first made list view that has a visible cell editor, or null when none does.
QTableView *PartsListCommands::openEditorList() const
{
    for (QTableView *v : m_form.madeListViews())
        if (openEditor(v))
            return v;
    return nullptr;
}

void PartsListCommands::DeleteSelectedClick()
{
    if (QLineEdit *e = openEditor(openEditorList())) {
        // The command acts on the open editor's text, never on rows behind it.
        e->clear();
        return;
    }
    QTableView *view = m_form.activeList();
    if (!view || !m_commandsEnabled)
        return;
    const QList<int> selected = m_form.selectedRows(m_form.activeListNo());
    if (selected.isEmpty())
        return;
    auto *model = static_cast<PartsListModel *>(view->model());
    // Rows are removed by their indices, then the host updates the counts it shows.
    model->removeRowsAt(std::vector<int>(selected.begin(), selected.end()));
    m_host.countsChanged();
    // ListOperations picks the row to select from the first selected index and the new row count;
    // a negative result, as on an emptied list, leaves no selection.
    const int next = ListOperations::selectionAfterDelete(selected.first(), model->rowCount());
    if (next >= 0) {
        view->selectionModel()->setCurrentIndex(
            model->index(next, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(model->index(next, 0));
    }
    updateEnabled();
}

void PartsListCommands::DelAllClick()
{
    if (!m_commandsEnabled)
        return;
    // An open editor writes its text into its cell first.
    for (QTableView *v : m_form.madeListViews())
        if (openEditor(v))
            v->setFocus();
    PartsListStore &store = *m_form.store();
    const QString question = DelAll->toolTip() + u'?';
    m_deleteAll.setWindowTitle(question);
    m_deleteAll.GroupBoxDeleteAll->setTitle(question);
    m_deleteAll.ButtonCancel->setText(PanelQuickAddInProgress->ButtonCancel->text());
    // Names and tabs are counted from 0 and models from 1: checkbox 1 shows name(0) and model(1)'s
    // row count, and is checked when activeTab() is 0.
    for (int n = 1; n <= PartsListStore::kListCount; ++n) {
        QCheckBox *b = m_deleteAll.CBPartslist[std::size_t(n - 1)];
        b->setText(store.name(n - 1) + u'[' + QString::number(store.model(n)->rowCount()) + u']');
        b->setChecked(n - 1 == store.activeTab());
    }
    // The first showing is centred on the main window; later ones open where the user left it.
    if (std::exchange(m_firstDeleteAll, false))
        m_host.centreOnMainWindow(m_deleteAll);
    if (m_prompts.exec(m_deleteAll) != QDialog::Accepted)
        return;
    // which[n] is true when checkbox n is ticked, counted from 0 in the same order the boxes were
    // filled.
    std::array<bool, PartsListStore::kListCount> which{};
    for (int n = 0; n < PartsListStore::kListCount; ++n)
        which[std::size_t(n)] = m_deleteAll.CBPartslist[std::size_t(n)]->isChecked();
    // The flag from the reset box and the host's label go with the chosen lists to the store.
    store.emptyLists(which, m_deleteAll.CheckBoxResetSelectedNames->isChecked(),
                     m_host.partsListLabel());
    // updateEnabled runs here as well, in case emptying the lists cleared the selection without a
    // signal.
    updateEnabled();
    m_host.countsChanged();
}

void PartsListCommands::SelectAll()
{
    if (QTableView *v = m_form.activeList())
        v->selectAll();
}

void PartsListCommands::PartListCopyQuickClick(int tag)
{
    const auto &rows = m_form.store()->activeModel()->rows();
    // An empty active list copies nothing.
    if (rows.empty())
        return;
    // Plain text the monitor reads like any other copy; the writer ends the last line itself.
    m_host.clipboard().CopyTextToClipboard(
        PartsListCopies::quickCopy(rows, tag == 1 ? QStringView(u"\t") : QStringView(u", "))
            .chopped(2),
        MonitorMark::Searched);
}

void PartsListCommands::PartListCopyForSAPStarClick()
{
    // Same path as the quick copy, but the text comes from orderingCopy with the host's
    // part-number heading and quantity hint.
    const auto &rows = m_form.store()->activeModel()->rows();
    if (rows.empty())
        return;
    m_host.clipboard().CopyTextToClipboard(
        PartsListCopies::orderingCopy(rows, m_host.partNoHeading(), m_host.quantityHint())
            .chopped(2),
        MonitorMark::Searched);
}

// The copy needs the active view, at least one row and the commands flag; askFullCopy returns no
// request when the user cancels the dialog.
void PartsListCommands::PartsListCopyAllClick()
{
    QTableView *view = m_form.activeList();
    const PartsListModel *model = m_form.store()->activeModel();
    if (!view || model->rowCount() == 0 || !m_commandsEnabled)
        return;
    // One flag per row; selectedCount is the number of selected rows, offered to the dialog for
    // copying only the selection.
    const std::vector<bool> selected =
        PartsListModel::rowFlags(view->selectionModel()->selection(), model->rowCount());
    const int selectedCount = int(std::count(selected.begin(), selected.end(), true));
    const QString copyCaption =
        Copy_Image->toolTip().isEmpty() ? QStringLiteral("Copy") : Copy_Image->toolTip();
    std::optional<FullCopyRequest> request =
        m_host.askFullCopy(model->rowCount(), selectedCount, copyCaption);
    if (!request)
        return;
    // Linked data sheets of configured rows wait for the service to confirm each configuration.
    std::vector<ProductVariant> variants;
    // Variants are collected only when data-sheet links are asked for, and only from the rows
    // being copied.
    if (request->options.links[PartsListCopies::Datasheet])
        for (int r = 0; r < model->rowCount(); ++r)
            if (!request->options.selectedOnly || selected[std::size_t(r)])
                variants.emplace_back(model->rows()[std::size_t(r)][PartsListColumn::PartNo],
                                      model->rows()[std::size_t(r)][PartsListColumn::ID1]);
    // Confirmations from an earlier copy are cleared, so runFullCopy's link source sees only this
    // run's results.
    m_confirmed = {};
    const QuickAddRunner::Context context = m_host.quickAddContext();
    std::vector<ProductVariant> toAsk;
    // Without a service or a lookup no check is asked for, and the copy runs at once.
    if (context.service && context.lookup)
        toAsk = ConfigurationChecks::toAsk(*context.lookup, variants);
    if (toAsk.empty()) {
        copyWithQuickData(*request, selected);
        return;
    }
    // While another run holds the progress panel, the copy is dropped without a message.
    if (PanelQuickAddInProgress->isTaken())
        return;
    m_checks =
        new ConfigurationChecks(*context.service, *context.lookup, std::move(toAsk), 4, this);
    connect(m_checks, &ConfigurationChecks::progress, PanelQuickAddInProgress,
            &RunProgressPanel::progress);
    connect(m_checks, &ConfigurationChecks::finished, this,
            [this, checks = m_checks.data(), request = *request, selected](bool cancelled) {
                PanelQuickAddInProgress->release();
                setListCommandsEnabled(true);
                checks->deleteLater();
                if (cancelled)
                    return;
                m_confirmed = checks->confirmed();
                copyWithQuickData(request, selected);
            });
    // The panel is taken, and the commands disabled, before the checks start, and the finished
    // handler undoes both before anything else.
    PanelQuickAddInProgress->take(Copy_Image->toolTip(), m_checks->total());
    setListCommandsEnabled(false);
    m_checks->start();
}

void PartsListCommands::copyWithQuickData(const FullCopyRequest &request,
                                          const std::vector<bool> &selected)
{
    const PartsListModel *model = m_form.store()->activeModel();
    CatalogueService *service = m_host.catalogueService();
    // Quick data is skipped, and the copy runs at once, when it was not requested, when there is
    // no catalogue service, or at kQuickDataRows rows or more.
    if (!request.quickData || !service || model->rowCount() >= kQuickDataRows) {
        runFullCopy(request, selected);
        return;
    }
    // Quick data comes from the web, row by row, while the window stays usable; it shows in the
    // progress panel, which one run has at a time.
    if (PanelQuickAddInProgress->isTaken())
        return;
    std::vector<std::pair<int, QString>> rows;
    for (int r = 0; r < model->rowCount(); ++r)
        if (!request.options.selectedOnly || selected[std::size_t(r)])
            rows.emplace_back(r + 1, model->rows()[std::size_t(r)][PartsListColumn::PartNo]);
    // Each run makes a new collector; runFullCopy reads its table afterwards, so it is kept until
    // the next run replaces it.
    m_quickData = std::make_unique<QuickDataCollector>(*service);
    connect(m_quickData.get(), &QuickDataCollector::progress, PanelQuickAddInProgress,
            &RunProgressPanel::progress);
    connect(m_quickData.get(), &QuickDataCollector::finished, this,
            [this, request, selected](bool cancelled) {
                PanelQuickAddInProgress->release();
                setListCommandsEnabled(true);
                if (!cancelled)
                    runFullCopy(request, selected);
            });
    PanelQuickAddInProgress->take(Copy_Image->toolTip(), int(rows.size()));
    setListCommandsEnabled(false);
    m_quickData->start(std::move(rows));
}

void PartsListCommands::runFullCopy(const FullCopyRequest &request,
                                    const std::vector<bool> &selected)
{
    const PartsListModel *model = m_form.store()->activeModel();
    WaitCursor wait;
    PartsListCopies::FullCopyOptions options = request.options;
    // Column captions always come from the model's current headers, whatever the request carried.
    options.columnCaptions.clear();
    for (int c = 0; c < PartsListColumn::Count; ++c)
        options.columnCaptions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    const PartsListCopies::CopyOutput out = PartsListCopies::fullCopy(
        model->rows(), selected, options, m_host.linkSource(m_confirmed),
        m_quickData && request.quickData ? &m_quickData->table() : nullptr);
    m_host.clipboard().CopyHTMLToClipBoard(out.text, out.html);
    if (request.destination == 4 || request.destination == 12) {
        // The title is the number of selected rows as text when only the selection is copied,
        // otherwise the active list's name.
        const QString title =
            request.options.selectedOnly
                ? QString::number(std::count(selected.begin(), selected.end(), true))
                : m_form.store()->name(m_form.store()->activeTab());
        m_host.handOnFullCopy(request.destination, title, out.html, out.text,
                              request.options.withTableHeader);
    }
}

bool PartsListCommands::quickAddRunning() const
{
    return m_runner->isRunning();
}

void PartsListCommands::ProceedQuickAdd()
{
    // Only one quick add at a time, and none while another run holds the progress panel.
    if (m_runner->isRunning() || !m_commandsEnabled || PanelQuickAddInProgress->isTaken())
        return;
    PartsListStore &store = *m_form.store();
    // The target is fixed now, so rows keep going to this list even if the user switches tabs
    // during the run.
    PartsListModel *target = store.activeModel();
    auto title = [target](int c) {
        return target->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    TQuickAddForm &d = m_quickAdd;
    d.QA_No->setText(title(PartsListColumn::Quantity));
    d.QC_No->setText(title(PartsListColumn::Quantity));
    d.QA_PartNo->setText(title(PartsListColumn::PartNo));
    d.QA_Type->setText(title(PartsListColumn::Type) + QStringLiteral(" / ID"));
    d.QA_No2->setText(d.QA_No->text());
    d.QA_PartNo2->setText(d.QA_PartNo->text());
    // The second set of labels copies the first.
    d.QA_Type2->setText(d.QA_Type->text());
    // The first showing is centred on the main window; later ones sit by the list window.
    if (m_firstQuickAdd)
        m_host.centreOnMainWindow(d);
    else
        m_form.placeDialog(d, TPartListForm::DialogAcross::HalfItsWidthIn);
    // Cleared after both branches, so every later showing is placed next to the list window.
    m_firstQuickAdd = false;
    d.RBChange();
    d.QuickAddMemo->clear();
    const QuickAdd::Limits limits;
    // Clipboard text fills the memo in advance, cut to the limit's maximum number of characters.
    const QString clip = m_host.clipboardText();
    if (!clip.isEmpty())
        d.QuickAddMemo->setPlainText(clip.left(limits.maxTextChars));
    if (m_prompts.exec(d) != QDialog::Accepted)
        return;

    bool truncated = false;
    const QStringList lines =
        QuickAdd::splitLines(d.QuickAddMemo->toPlainText(), limits, &truncated);
    // This is a notice only: after more than kLargePaste lines the paste still runs once the
    // message closes.
    if (lines.size() > kLargePaste)
        m_prompts.information(
            QString(),
            // The spreadsheet export takes lists of any length, so no limit of it is named here.
            QStringLiteral("You are about to add %1 items to the parts list.").arg(lines.size()));
    if (truncated)
        m_prompts.information(
            QString(),
            QStringLiteral("The pasted text is longer than quick add takes (%1 lines of at most "
                           "%2 characters); the rest was left out.")
                .arg(limits.maxLines)
                .arg(limits.maxLineChars));
    // take fails when the panel is busy; the run is then dropped, with the commands still enabled.
    if (!PanelQuickAddInProgress->take(QuickAddButton->text(), int(lines.size())))
        return;
    // The rows go to the list active now, whatever tab the user opens meanwhile; commands that
    // change lists wait for the end of the run.
    setListCommandsEnabled(false);
    m_host.quietClipboardMonitor(true);
    // A failed start undoes the quieting, the panel and the disabling; on success quickAddFinished
    // undoes them.
    if (!m_runner->start(m_host.quickAddContext(), d.options(), lines, target)) {
        m_host.quietClipboardMonitor(false);
        PanelQuickAddInProgress->release();
        setListCommandsEnabled(true);
    }
}

void PartsListCommands::quickAddFinished(const QuickAddSummary &summary)
{
    m_host.quietClipboardMonitor(false);
    PanelQuickAddInProgress->release();
    setListCommandsEnabled(true);
    m_host.countsChanged();
    // The warning appears only when at least one look-up got no answer, and it gives their number.
    if (summary.transportErrors > 0)
        m_prompts.warning(
            QString(),
            QStringLiteral("%1 look-ups could not be answered by the catalogue service. Their "
                           "lines were added as grey rows (or without accessories).")
                .arg(summary.transportErrors));
}

void PartsListCommands::ButtonCancelClick()
{
    // Each background object that exists is asked to cancel; the panel and the commands come back
    // through the finished handlers.
    PanelQuickAddInProgress->hide();
    m_runner->cancel();
    if (m_quickData)
        m_quickData->cancel();
    if (m_checks)
        m_checks->cancel();
}

void PartsListCommands::PartsListEditClick()
{
    TListView *view = m_form.activeList();
    // m_menuPos is only set by a context-menu request; until a menu has been asked for, Ctrl+A and
    // this entry do nothing.
    if (!view || !m_commandsEnabled || !view->selectionModel()->hasSelection() || !m_menuPos)
        return;
    view->EditCaptionAt(*m_menuPos);
}

// Gives the first entry of the active list's selected rows, or -1 when nothing is selected.
int PartsListCommands::editedRow() const
{
    const QList<int> selected = m_form.selectedRows(m_form.activeListNo());
    return selected.isEmpty() ? -1 : selected.first();
}

void PartsListCommands::ListViewDblClick(int listNo, const QPoint &)
{
    // The point is not used; a double click on a list other than the active one does nothing.
    if (listNo != m_form.activeListNo() || !m_commandsEnabled)
        return;
    const int row = editedRow();
    if (row < 0)
        return;
    // Centred on the main window the first time, later where it was last; a docked list too
    // low for it makes room and puts it over the list.
    if (std::exchange(m_firstEditor, false)) {
        m_editor.resize(TPartsListEditForm::kClientSize);
        m_host.centreOnMainWindow(m_editor);
    }
    m_host.makeRoomForEditor(m_editor);
    loadEditor(row);
    // The size is set again after loading, whatever size the editor was left at.
    m_editor.resize(TPartsListEditForm::kClientSize);
    const bool ok = m_prompts.exec(m_editor) == QDialog::Accepted;
    // Closing the editor without OK leaves the row as the last refill made it.
    if (ok)
        applyEditor();
    // The session goes and the load count rises, so a configurator answer arriving after the close
    // is ignored.
    m_session.reset();
    ++m_editorLoads;
    setConfiguring(false);
}

// Each load makes a new session from the row and bumps m_editorLoads, so a pending configurator
// callback for the previous row is dropped.
void PartsListCommands::loadEditor(int row)
{
    const PartsListRow *r = m_form.store()->activeModel()->row(row);
    if (!r)
        return;
    m_session = std::make_unique<RowEditorSession>(*r);
    ++m_editorLoads;
    m_editor.BtnConfigureAgain->setVisible(m_host.configuratorOffered());
    for (std::size_t f = 0; f < m_editor.fields.size(); ++f) {
        m_editor.fields[f]->setText(m_session->fields[f]);
        m_editor.markNotFound(m_editor.fields[f], false);
    }
    // Both look-up buttons start disabled on each load.
    m_editor.BtnGetDataForPartNo->setEnabled(false);
    m_editor.BtnGetDataForType->setEnabled(false);
    // The focus goes to the field that fieldForColumn maps from the remembered column, with its
    // text selected so typing replaces it.
    QLineEdit *focus = m_editor.fields[RowEditorSession::fieldForColumn(m_editorColumn)];
    focus->setFocus();
    focus->selectAll();
    m_editor.setWindowTitle(m_session->caption());
}

// Copies the dialog's fields into the session and writes the session's result over the edited row
// of the active list.
void PartsListCommands::applyEditor()
{
    const int row = editedRow();
    if (!m_session || row < 0)
        return;
    for (std::size_t f = 0; f < m_editor.fields.size(); ++f)
        m_session->fields[f] = m_editor.fields[f]->text();
    m_form.store()->activeModel()->setRow(row, m_session->result());
}

void PartsListCommands::stepEditor(bool forward)
{
    QTableView *view = m_form.activeList();
    const int row = editedRow();
    const int count = m_form.store()->activeModel()->rowCount();
    // No step past either end: with 5 rows, forward stops at row 4 and back at row 0. No step
    // while the configurator runs.
    if (!view || row < 0 || m_configuring || (forward ? row >= count - 1 : row <= 0))
        return;
    // Stepping commits the current row's fields without OK, then moves the selection and loads the
    // next row.
    applyEditor();
    const int next = forward ? row + 1 : row - 1;
    const QModelIndex ix = view->model()->index(next, 0);
    view->selectionModel()->setCurrentIndex(ix, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    view->scrollTo(ix);
    loadEditor(next);
}

void PartsListCommands::refillEditor(bool byPartNo)
{
    if (!m_session)
        return;
    // The typed fields go into the session first, so refill starts from what the user has typed.
    for (std::size_t f = 0; f < m_editor.fields.size(); ++f)
        m_session->fields[f] = m_editor.fields[f]->text();
    QLineEdit *field = byPartNo ? m_editor.EditTableLinePTN : m_editor.EditTableLineTYP;
    const ProductList *list = m_host.quickAddContext().list;
    // Looks up the part number or type field in the host's product list; with no list, or no
    // match, r is -1 and refill gets null.
    const int r = list ? list->FindItemInProductList(field->text()) : -1;
    const bool found = m_session->refill(r >= 0 ? &list->row(r) : nullptr, m_host.addInputs());
    // The catalogue's cells go into the row at once; the typed quantity and remark wait for OK.
    if (const int row = editedRow(); found && row >= 0)
        m_form.store()->activeModel()->setRow(row, m_session->row());
    // Only these five fields are rewritten from the session; the others keep what the user typed.
    for (int f : {RowEditorSession::PartNo, RowEditorSession::Type, RowEditorSession::Designation,
                  RowEditorSession::ID1, RowEditorSession::ID2})
        m_editor.fields[std::size_t(f)]->setText(m_session->fields[std::size_t(f)]);
    if (!found)
        m_editor.markNotFound(field, true);
}

void PartsListCommands::configureAgain()
{
    if (!m_session || m_configuring)
        return;
    setConfiguring(true);
    // The load count at the request lets the callback tell whether the editor still shows the same
    // session.
    const quint64 load = m_editorLoads;
    // The QPointer becomes null if this object is destroyed before the configurator calls back.
    const auto done = [this, load, alive = QPointer<PartsListCommands>(this)](
                          std::optional<PartsListHost::Configuration> c) {
        // The editor was closed, or opened again, before the configurator came back: the result
        // is not this editor's any more.
        if (!alive || load != m_editorLoads || !m_session)
            return;
        setConfiguring(false);
        if (!c)
            return;
        // Only the fields change; the row follows with OK or a step.
        m_editor.EditTableLineID1->setText(c->id1);
        m_editor.EditTableLineID2->setText(c->id2);
        m_editor.EditTableLinePTN->setText(c->partNo);
        m_editor.EditTableLineTYP->setText(c->type);
    };
    // When the configurator does not start, the editor's buttons are enabled again at once.
    if (!m_host.runConfigurator(done))
        setConfiguring(false);
}

// Disables OK, both steps and configure again while the configurator runs, and enables them again
// afterwards; the look-up buttons are not touched.
void PartsListCommands::setConfiguring(bool on)
{
    m_configuring = on;
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             m_editor.ButtonOK, m_editor.ButtonLeft, m_editor.ButtonEditNextItem,
             m_editor.BtnConfigureAgain})
        b->setEnabled(!on);
}
