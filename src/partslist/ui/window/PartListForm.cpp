/*
 * Builds the parts-list window and binds it to a PartsListStore. The window has a tab strip and a
 * tool bar with the item count, then a stack of table views with one per list. A bottom bar holds
 * the line number, the move buttons, and Load, Save and the docking menu. Views are made on first
 * use by listView and cached in m_views. Each view follows its model's column widths and writes
 * the user's own resizing back, with applyingWidths telling the two apart. Command sets add
 * controls through addToToolBar and addToBottomBar, which place them by fixed name orders whatever
 * order they arrive in. Parts-list files are loaded into and saved from the active list by button
 * or by drop, and moves or resizes of the undocked window are settled into a single moveFinished.
 */
#include "partslist/ui/window/PartListForm.h"

#include "foundation/FileUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/controls/FoldedToolBarMenu.h"
#include "partslist/PartsListCodec.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/export/RunProgressPanel.h"
#include "partslist/ui/window/TrkSmartTabs.h"
#include "shell/MainLayout.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {
// Larger files are not parts lists; reading stops before allocating for them.
constexpr qint64 kMaxFileBytes = 256LL << 20;
// Quiet time after the last move or resize before moveFinished is emitted; it restarts while a
// mouse button is still held.
constexpr int kMoveSettleMs = 300;
// The suffix is compared with QString equality, which is case-sensitive, so only "OV+" as written
// is read from a drop.
const QString kSuffix = QStringLiteral("OV+");
const QString kFilter = QStringLiteral("OrvantaPro parts list files (*.OV+)");

// Set while the widths are put on a view: its resize signals are then no choice of the user's.
bool applyingWidths = false;

QString unchangedMessage(const QString &reason)
{
    return QStringLiteral("The parts list could not be read (%1).\nThe list was left unchanged.")
        .arg(reason);
}

// The picture of a docking mode (menu tag 1 to 6): the main window as an outline and the parts
// list as a filled block where the mode puts it.
QIcon dockPicture(int tag)
{
    constexpr int kSide = 32;
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QColor list(0x4A, 0x67, 0x8C);
    QRect main, block;
    // Any tag outside 1 to 5 draws the picture of the undocked window.
    switch (tag) {
    case 1: // inside the main window, at its bottom
        main = {2, 3, 27, 26};
        block = {5, 19, 21, 7};
        break;
    case 2: // above
        main = {2, 12, 27, 18};
        block = {5, 1, 21, 8};
        break;
    case 3: // left of it
        main = {12, 2, 18, 27};
        block = {1, 5, 8, 21};
        break;
    case 4: // right of it
        main = {2, 2, 18, 27};
        block = {23, 5, 8, 21};
        break;
    case 5: // below
        main = {2, 2, 27, 18};
        block = {5, 23, 21, 8};
        break;
    default: // a window of its own
        main = {2, 11, 20, 19};
        block = {19, 1, 12, 10};
        break;
    }
    p.setPen(QPen(QColor(0x37, 0x37, 0x37), 2));
    p.setBrush(Qt::white);
    p.drawRect(main);
    p.setPen(Qt::NoPen);
    p.setBrush(list);
    p.drawRect(block);
    return QIcon(picture);
}
// The order of the tool bar's and the bottom bar's controls, by name; the command sets add them
// in an order of their own.
const QStringList kToolBarOrder = {QStringLiteral("Cut"),
                                   QStringLiteral("DelAll"),
                                   QStringLiteral("Copy_Image"),
                                   QStringLiteral("Compare"),
                                   QStringLiteral("BtnConsolidate"),
                                   QStringLiteral("ExcelRun"),
                                   QStringLiteral("ImageBasket"),
                                   QStringLiteral("BtnCADBasket"),
                                   QStringLiteral("BtnCADComparePL"),
                                   QStringLiteral("BtnSPCCompare"),
                                   QStringLiteral("Add2Schemlin"),
                                   QStringLiteral("DownloadAllDatasheets"),
                                   QStringLiteral("ButtonDeliveryDatePartsList"),
                                   QStringLiteral("QuickAddButton")};
// Controls whose names are not listed here rank after all listed ones, because rankIn gives them
// the list's size.
const QStringList kBottomBarOrder = {
    QStringLiteral("PanelLineNo"),      QStringLiteral("ToolButton4"),
    QStringLiteral("Export_To_xQarto"), QStringLiteral("Import_From_xQarto"),
    QStringLiteral("SAPXLS_Export"),    QStringLiteral("ButtonAutoFit"),
    QStringLiteral("ButtonLoadPL"),     QStringLiteral("ButtonSavePL"),
    QStringLiteral("ButtonPLAlignment")};

// The move buttons stand beside the line number, at fixed places in its corner.
const QStringList kMoveButtons = {QStringLiteral("SortFirst"), QStringLiteral("BtnSortUp"),
                                  QStringLiteral("BtnSortDown"), QStringLiteral("SortLast")};
// The first move button starts at x=38 and each next one 33 further, each 34 wide, so neighbours
// overlap by one pixel. The last button spans 137 to 171.
constexpr int kFirstMoveButtonX = 38;
constexpr int kMoveButtonPitch = 33;
constexpr int kMoveButtonWidth = 34;

// Names the command a bottom-bar control stands for.
constexpr char kCommandName[] = "commandName";

// A control's place in an order: its own name, or for the control of a command, the command's.
qsizetype rankIn(const QStringList &order, const QObject *control)
{
    // A null control, or one with neither a name nor the property, gets an empty name that no
    // order holds, so it ranks last.
    QString name = control ? control->objectName() : QString();
    if (name.isEmpty() && control)
        name = control->property(kCommandName).toString();
    const qsizetype at = order.indexOf(name);
    // Ranks run from 0 to order.size(); every unknown name shares the last rank.
    return at < 0 ? order.size() : at;
}

// The tool bar's entry before which a control of the given rank goes; null: at the end.
QAction *toolBarPlace(QToolBar *bar, qsizetype rank)
{
    for (QAction *a : bar->actions()) {
        QWidget *w = bar->widgetForAction(a);
        // An entry counts by its widget's name when the widget has one, otherwise by its action's
        // name or property.
        const QObject *named = w && !w->objectName().isEmpty() ? static_cast<QObject *>(w) : a;
        // Only a strictly higher rank comes before, so controls of equal rank, such as two unknown
        // ones, stay in the order they were added.
        if (rankIn(kToolBarOrder, named) > rank)
            return a;
    }
    return nullptr;
}
} // namespace

void TPartListForm::addToToolBar(QAction *command)
{
    // A null place appends the command at the end of the tool bar.
    ToolBar1->insertAction(toolBarPlace(ToolBar1, rankIn(kToolBarOrder, command)), command);
}

void TPartListForm::addToToolBar(QWidget *control)
{
    ToolBar1->insertWidget(toolBarPlace(ToolBar1, rankIn(kToolBarOrder, control)), control);
}

void TPartListForm::addToBottomBar(QWidget *control)
{
    // The move buttons bypass the layout. They are reparented onto PanelLineNo at fixed x
    // positions; for example, BtnSortDown at index 2 lands at x=104.
    if (const qsizetype k = kMoveButtons.indexOf(control->objectName()); k >= 0) {
        // Over the line number's right edge by a pixel or two, as the bar was drawn.
        control->setParent(PanelLineNo);
        control->setGeometry(kFirstMoveButtonX + kMoveButtonPitch * int(k), 0, kMoveButtonWidth,
                             PanelLineNo->height());
        control->show();
        return;
    }
    // The cast relies on PanelBottom's layout being the QHBoxLayout made in the constructor.
    auto *bottom = static_cast<QHBoxLayout *>(PanelBottom->layout());
    const qsizetype rank = rankIn(kBottomBarOrder, control);
    // The control goes before the first widget ranked strictly higher, or at the end. Spacer items
    // such as the stretch have no widget and are passed over. So ToolButton4 (rank 1) lands after
    // the stretch, just before ButtonLoadPL (rank 6).
    int at = bottom->count();
    for (int i = 0; i < bottom->count(); ++i)
        if (QWidget *w = bottom->itemAt(i)->widget(); w && rankIn(kBottomBarOrder, w) > rank) {
            at = i;
            break;
        }
    bottom->insertWidget(at, control);
}

QWidget *TPartListForm::addToBottomBar(QAction *command)
{
    QWidget *control = nullptr;
    // A separator command becomes a sunken vertical line rather than a button.
    if (command->isSeparator()) {
        auto *line = new QFrame(PanelBottom);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        control = line;
    } else {
        auto *button = new QToolButton(PanelBottom);
        button->setDefaultAction(command);
        button->setFixedHeight(27);
        control = button;
    }
    // Set on lines and buttons alike, so rankIn can place them by their command's name.
    control->setProperty(kCommandName, command->objectName());
    // A button follows its command's text, hint and state; its visibility it takes here.
    control->setVisible(command->isVisible());
    // The control is the connection's context, so the connection ends when the control is
    // destroyed.
    connect(command, &QAction::visibleChanged, control,
            [control, command] { control->setVisible(command->isVisible()); });
    addToBottomBar(control);
    return control;
}

// The window has a title and a close button but no minimise or maximise buttons, and it becomes a
// child when docked.
TPartListForm::TPartListForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PartListForm"));
    setAcceptDrops(true);
    resize(500, 350);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE2, 0xE2, 0xE2));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    SmartTabs = new TrkSmartTabs(this);
    TrkSmartTabs::Colors colors;
    colors.tabActive = QColor(0xF3, 0xF3, 0xF3);
    colors.txtHot = QColor(0x00, 0x80, 0xFF);
    colors.txtInActive = QColor(0x80, 0x80, 0x80);
    colors.background = palette().color(QPalette::Button);
    colors.levelInActive = 255;
    SmartTabs->setColors(colors);
    TabStripGeometry &g = SmartTabs->geometry();
    g.tabOffset = 3;
    g.autoSizeTabs = true;
    g.showButton = false;
    g.showClose = false;
    g.autoHideClose = true;
    // A list whose name begins with "!" keeps its tab at the front.
    g.pinnedStr = QStringLiteral("!");
    SmartTabs->setCursor(Qt::PointingHandCursor);
    layout->addWidget(SmartTabs);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(23);
    auto *panel1Layout = new QHBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 4, 0);
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    offerFoldedEntries(*ToolBar1);
    panel1Layout->addWidget(ToolBar1);
    LblNoOfItemsInPartslist = new QLabel(Panel1);
    LblNoOfItemsInPartslist->setObjectName(QStringLiteral("LblNoOfItemsInPartslist"));
    LblNoOfItemsInPartslist->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel1Layout->addWidget(LblNoOfItemsInPartslist, 1);
    layout->addWidget(Panel1);

    Lists = new QStackedWidget(this);
    layout->addWidget(Lists, 1);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    PanelBottom->setFixedHeight(27);
    auto *bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    // The line number with the four move buttons beside it, at the bar's left end.
    PanelLineNo = new QWidget(PanelBottom);
    PanelLineNo->setObjectName(QStringLiteral("PanelLineNo"));
    // The width reaches the last move button's right edge: 38 + 33×3 + 34 = 171 pixels.
    PanelLineNo->setFixedSize(
        kFirstMoveButtonX + kMoveButtonPitch * int(kMoveButtons.size() - 1) + kMoveButtonWidth, 27);
    // The 40-pixel label runs under the first move button at x=38, so the number stays centred
    // left of it.
    LblLineNo = new QLabel(QStringLiteral("0"), PanelLineNo);
    LblLineNo->setObjectName(QStringLiteral("LblLineNo"));
    LblLineNo->setGeometry(0, 0, 40, 27);
    LblLineNo->setAlignment(Qt::AlignCenter);
    bottom->addWidget(PanelLineNo);
    // The stretch pushes Load, Save and the docking button to the right end; commands added later
    // are placed around them by rank.
    bottom->addStretch(1);
    auto button = [this, bottom](const char *name, const QString &text, int w) {
        auto *b = new QToolButton(PanelBottom);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setFixedSize(w, 27);
        bottom->addWidget(b);
        return b;
    };
    ButtonLoadPL = button("ButtonLoadPL", QStringLiteral("Load"), 60);
    ButtonSavePL = button("ButtonSavePL", QStringLiteral("Save"), 60);
    ButtonPLAlignment = button("ButtonPLAlignment", QStringLiteral("\u2630"), 52);
    ButtonPLAlignment->setIconSize(QSize(22, 22));
    layout->addWidget(PanelBottom);
    // Over the lists, outside the layout; the long runs of both command sets share it.
    PanelQuickAddInProgress = new RunProgressPanel(*this);
    connect(ButtonLoadPL, &QToolButton::clicked, this, &TPartListForm::ButtonLoadPLClick);
    connect(ButtonSavePL, &QToolButton::clicked, this, &TPartListForm::ButtonSavePLClick);

    PopupMenuPartListAlignment = new QMenu(this);
    PopupMenuPartListAlignment->setObjectName(QStringLiteral("PopupMenuPartListAlignment"));
    const struct {
        const char *name;
        const char *caption;
    } modes[] = {
        {"MNU_Integrated", "Integrated"}, {"MNU_Top", "Top"},       {"MNU_Left", "Left"},
        {"MNU_Right", "Right"},           {"MNU_Bottom", "Bottom"}, {"MNU_None", "Undocked"}};
    // Tags 1 to 6 index the modes array and select the picture. A separator follows Integrated and
    // Bottom, setting the docked sides apart from the rest.
    for (int tag = 1; tag <= 6; ++tag) {
        QAction *a =
            PopupMenuPartListAlignment->addAction(QString::fromLatin1(modes[tag - 1].caption));
        a->setObjectName(QString::fromLatin1(modes[tag - 1].name));
        a->setCheckable(true);
        a->setIcon(dockPicture(tag));
        AlignmentItems[std::size_t(tag - 1)] = a;
        connect(a, &QAction::triggered, this, [this, tag] {
            bool ok = false;
            // A tag the docking code does not map emits nothing.
            const PartsListDock mode = PartsListDocking::fromMenuTag(tag, &ok);
            if (ok)
                Q_EMIT dockModeChosen(mode);
        });
        if (tag == 1 || tag == 5)
            PopupMenuPartListAlignment->addSeparator();
    }
    connect(ButtonPLAlignment, &QToolButton::clicked, this,
            [this] { PopupMenuPartListAlignment->popup(QCursor::pos()); });

    PopupMenuPartsList = new QMenu(this);
    PopupMenuPartsList->setObjectName(QStringLiteral("PopupMenuPartsList"));
    QMenu *copyMenu = PopupMenuPartsList->addMenu(QStringLiteral("Copy to list"));
    CopyToList = copyMenu->menuAction();
    CopyToList->setObjectName(QStringLiteral("CopyToList"));
    // One copy target for each n from 1 to 10; refreshCaptions sets their texts to the lists'
    // captions.
    for (int n = 1; n <= 10; ++n) {
        QAction *a = copyMenu->addAction(QString());
        a->setObjectName(QStringLiteral("CopyToList%1").arg(n));
        CopyToListN[std::size_t(n - 1)] = a;
        connect(a, &QAction::triggered, this,
                [this, n] { CopySelectedItemsToList(activeListNo(), n); });
    }
    // The caption is rebuilt at each opening so the count is current, for example "Current
    // selection.. [3] > Copy..".
    connect(PopupMenuPartsList, &QMenu::aboutToShow, this, [this] {
        CopyToList->setText(languageField("CurrentSelectionStr", "Current selection..") + u" [" +
                            QString::number(selectedRows(activeListNo()).size()) + u"] > " +
                            languageField("CopyStr", "Copy") + u"..");
    });

    m_moveSettle.setSingleShot(true);
    m_moveSettle.setInterval(kMoveSettleMs);
    // Fires kMoveSettleMs after the last move or resize. While any mouse button is down it waits
    // another period, so a whole drag ends in one moveFinished.
    connect(&m_moveSettle, &QTimer::timeout, this, [this] {
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            m_moveSettle.start(); // still dragging
        else
            Q_EMIT moveFinished();
    });

    connect(this, &TPartListForm::partsListCaptionChanged, this, &TPartListForm::refreshCaptions);
    // The store is written only when its tab differs, so a change that came from the store through
    // activeTabChanged is not written back to it.
    connect(SmartTabs, &TrkSmartTabs::OnTabChange, this, [this] {
        if (m_store && m_store->activeTab() != SmartTabs->ActiveTab())
            m_store->setActiveTab(SmartTabs->ActiveTab());
        showActiveList();
        Q_EMIT countsChanged();
    });
    // Every name is copied from the strip, not only the renamed one.
    connect(SmartTabs, &TrkSmartTabs::OnTabNameChange, this, [this] {
        if (m_store)
            for (int i = 0; i < PartsListStore::kListCount; ++i)
                m_store->setName(i, SmartTabs->PageName[std::size_t(i)]);
        Q_EMIT countsChanged();
    });
}

void TPartListForm::usePrompts(UserPrompts &prompts)
{
    m_prompts = &prompts;
    SmartTabs->usePrompts(prompts);
}

// store must not be null: it is read before being kept.
void TPartListForm::setStore(PartsListStore *store)
{
    QStringList tabs;
    for (int i = 0; i < PartsListStore::kListCount; ++i)
        tabs << store->name(i);
    // The strip starts on the stored tab; binding the store afterwards keeps the tab change
    // that setTabs announces from overwriting it.
    SmartTabs->geometry().active = store->activeTab();
    SmartTabs->setTabs(tabs);
    m_store = store;
    connect(store, &PartsListStore::listChanged, this, [this] { Q_EMIT countsChanged(); });
    connect(store, &PartsListStore::namesChanged, this, [this] { Q_EMIT countsChanged(); });
    // When the strip already shows that tab, the list is shown here directly.
    connect(store, &PartsListStore::activeTabChanged, this, [this](int tab) {
        if (SmartTabs->ActiveTab() != tab)
            SmartTabs->setActiveTab(tab);
        else
            showActiveList();
    });
    SmartTabs->setActiveTab(store->activeTab());
    showActiveList(); // also where the strip was on that tab already
}

void TPartListForm::applyColumnWidths(QTableView *view, PartsListModel *model, int first, int last)
{
    // A shown column is never narrower than its title, whatever width was stored: a title cut to
    // "oke leng" names nothing. Width 0 keeps a column hidden. The list keeps the stored width,
    // so a list is saved as it was read; only the user's own resizing changes it.
    const QScopedValueRollback applying(applyingWidths, true);
    const QFontMetrics fm(view->horizontalHeader()->font());
    // The range is cut to the model's columns, so a headerDataChanged range beyond them reaches no
    // column.
    for (int c = std::max(0, first); c <= std::min(last, PartsListColumn::Count - 1); ++c) {
        const int stored = model->columnWidths()[std::size_t(c)];
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // 14 pixels of room beyond the title's text: a stored 30 under a title 80 wide becomes 94,
        // while a stored 0 stays 0.
        const int needed = stored > 0 ? fm.horizontalAdvance(title) + 14 : 0;
        view->setColumnWidth(c, std::max(stored, needed));
    }
}

QString TPartListForm::viewName(int listNo)
{
    return QStringLiteral("ListView%1").arg(listNo);
}

TListView *TPartListForm::makeListView(int listNo)
{
    // m_store must be set; listView checks it before calling.
    PartsListModel *model = m_store->model(listNo);
    auto *view = new TListView(Lists);
    view->setObjectName(viewName(listNo));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // The row height follows the view's font; applyZoom sets it again for a zoomed font.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setMinimumSectionSize(10);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    applyZoom(view);
    // Widths are applied at once and again whenever the model's widths change; a title change
    // applies only the columns it names.
    auto applyWidths = [view, model] { applyColumnWidths(view, model); };
    applyWidths();
    connect(model, &PartsListModel::columnWidthsChanged, view, applyWidths);
    connect(model, &QAbstractItemModel::headerDataChanged, view,
            [view, model](Qt::Orientation, int first, int last) {
                applyColumnWidths(view, model, first, last);
            });
    // A user's resizing is written to the model. Resizes made by applyColumnWidths are skipped, so
    // a column widened for its title never replaces the stored width.
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, model,
            [model](int c, int, int w) {
                if (!applyingWidths)
                    model->setColumnWidth(c, w);
            });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, listNo] { onSelectionChanged(listNo); });
    // A click updates the line number and counts even when the selection stays the same.
    connect(view, &QTableView::clicked, this, [this] { ListViewClick(); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &p) {
        PopupMenuPartsList->popup(view->viewport()->mapToGlobal(p));
    });
    Lists->addWidget(view);
    // The slot is listNo − 1 because list numbers count from 1.
    m_views[std::size_t(listNo - 1)] = view;
    // Others can add to a view only once it exists, so its making is announced.
    Q_EMIT listViewMade(listNo, view);
    return view;
}

TListView *TPartListForm::listView(int listNo)
{
    if (!m_store || !PartsListStore::isListNo(listNo))
        return nullptr;
    // A reference to the cache slot. makeListView fills the slot itself, so the first call makes
    // the view and later calls return it.
    TListView *&view = m_views[std::size_t(listNo - 1)];
    return view ? view : makeListView(listNo);
}

void TPartListForm::makeListViews()
{
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        listView(n);
}

// Never makes a view, unlike listView; an unmade list gives null.
TListView *TPartListForm::madeListView(int listNo) const
{
    return PartsListStore::isListNo(listNo) ? m_views[std::size_t(listNo - 1)] : nullptr;
}

bool TPartListForm::isUnmadeListView(const QString &name) const
{
    // Most of the window's texts are not a view's: they are told apart without forming names.
    if (!name.startsWith(u"ListView"))
        return false;
    // True only for the name of a list whose view is not made yet, for example "ListView3" before
    // list 3 was first needed.
    for (int n = 1; n <= PartsListStore::kListCount; ++n)
        if (!m_views[std::size_t(n - 1)] && name == viewName(n))
            return true;
    return false;
}

std::vector<TListView *> TPartListForm::madeListViews() const
{
    std::vector<TListView *> made;
    for (TListView *v : m_views)
        if (v)
            made.push_back(v);
    return made;
}

QString TPartListForm::languageField(const char *field, const char *english) const
{
    // The language's texts arrive as fields such as CurrentSelectionStr and CopyStr.
    const QString t = property(field).toString();
    return t.isEmpty() ? QString::fromLatin1(english) : t;
}

TListView *TPartListForm::activeList()
{
    return listView(activeListNo());
}

int TPartListForm::activeListNo() const
{
    // Tab 0 is list 1; 0 means there is no store.
    return m_store ? m_store->activeTab() + 1 : 0;
}

// Empty for an unmade view. The rows are sorted ascending, so first() is the topmost selected row.
QList<int> TPartListForm::selectedRows(int listNo) const
{
    QList<int> rows;
    const TListView *view = madeListView(listNo);
    if (!view)
        return rows;
    for (const QModelIndex &i : view->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TPartListForm::showActiveList()
{
    if (QTableView *v = activeList())
        Lists->setCurrentWidget(v);
}

QRect TPartListForm::screenFrame() const
{
    // Inside the main window the geometry counts from the panel, not from the screen.
    if (isWindow())
        return frameGeometry();
    // Docked, the frame is the widget's own size at its global position.
    return {mapToGlobal(QPoint(0, 0)), size()};
}

void TPartListForm::placeDialog(QWidget &dialog, DialogAcross across, int width) const
{
    const QRect list = screenFrame();
    // Before its first showing a dialog has no frame yet: it will get one like this window's.
    QSize size = dialog.frameGeometry().size();
    // When the frame equals the client size no frame exists yet, so the top window's frame margins
    // are added.
    if (size == dialog.size()) {
        const QWidget *top = window();
        size += top->frameGeometry().size() - top->geometry().size();
    }
    // A non-zero width overrides the dialog's own width for the horizontal placement only.
    const int half = (width ? width : dialog.width()) / 2;
    // Centred puts the dialog's middle on the list's middle; otherwise its left edge is half a
    // width in from the list's left. With the list at x=100 and 800 wide and a dialog 400 wide,
    // centred gives 100 + 400 − 200 = 300.
    const int left = across == DialogAcross::Centred ? list.left() + list.width() / 2 - half
                                                     : list.left() + half;
    const QRect frame(QPoint(left, list.top() + 80), size);
    // Its buttons stand at its foot: a dialog running off the screen could not be confirmed.
    QScreen *screen = QGuiApplication::screenAt(list.center());
    if (!screen)
        screen = dialog.screen();
    dialog.move(screen ? MainLayout::KeepFormOnScreen(frame, screen->availableGeometry())
                       : frame.topLeft());
}

void TPartListForm::refreshCaptions()
{
    if (!m_store)
        return;
    for (int i = 0; i < PartsListStore::kListCount; ++i) {
        const QString name = m_store->name(i);
        const QString count = QString::number(m_store->model(i + 1)->rowCount());
        SmartTabs->PageName[std::size_t(i)] = name;
        SmartTabs->NoOfItems[std::size_t(i)] = count;
        // A list named "Motors" with 12 rows gives "Motors[12]", both on the tab and on the copy
        // menu's entry.
        const QString caption = name + u'[' + count + u']';
        SmartTabs->setTabCaption(i, caption);
        CopyToListN[std::size_t(i)]->setText(caption);
    }
    const int a = m_store->activeTab();
    const QList<int> selected = selectedRows(a + 1);
    const int rows = m_store->activeModel()->rowCount();
    // The line number is the topmost selected row counted from 1, or blank with no selection.
    LblLineNo->setText(selected.isEmpty() ? QString() : QString::number(selected.first() + 1));
    // Shows selected rows of all rows with a trailing space, for example "2/12 ".
    LblNoOfItemsInPartslist->setText(QStringLiteral("%1/%2 ").arg(selected.size()).arg(rows));
    setWindowTitle(PartsListCaption + u" - " + m_store->name(a) + u'[' + QString::number(rows) +
                   u']');
    SmartTabs->relayout();
}

void TPartListForm::ListViewClick()
{
    if (!m_store)
        return;
    const QList<int> selected = selectedRows(activeListNo());
    // Unlike refreshCaptions, an empty selection leaves the line number as it was.
    if (!selected.isEmpty())
        LblLineNo->setText(QString::number(selected.first() + 1));
    LblNoOfItemsInPartslist->setText(
        QStringLiteral("%1/%2 ").arg(selected.size()).arg(m_store->activeModel()->rowCount()));
}

void TPartListForm::onSelectionChanged(int listNo)
{
    // Selections in lists other than the active one are ignored.
    if (listNo != activeListNo())
        return;
    ListViewClick();
    const QList<int> selected = selectedRows(listNo);
    // rowSelected is emitted only when exactly one row is selected; selectionChanged follows in
    // every case.
    if (selected.size() == 1)
        Q_EMIT rowSelected(listNo, selected.first());
    Q_EMIT selectionChanged(listNo);
}

bool TPartListForm::loadFile(const QString &path, QString *error)
{
    // A dropped or chosen name may be a FIFO or a device: only a regular file is read.
    const FileUtils::FileRead read = FileUtils::readRegularFile(path, kMaxFileBytes);
    // A too-large read is not ok, so it is let through here to get its own message below. error
    // must not be null.
    if (!m_store || (!read.ok() && read.status != FileUtils::FileRead::Status::TooLarge)) {
        *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, read.error);
        return false;
    }
    if (read.status == FileUtils::FileRead::Status::TooLarge) {
        *error = unchangedMessage(QStringLiteral("the file is too large"));
        return false;
    }
    const QByteArray &bytes = read.bytes;
    QString reason;
    if (!m_store->readStream(activeListNo(), bytes, &reason)) {
        // The list now holds what was read before the damage; the tab keeps its name.
        *error = QStringLiteral("The parts list file \"%1\" is damaged (%2).\nThe list shows the "
                                "rows read before the damage.")
                     .arg(QFileInfo(path).fileName(), reason);
        return false;
    }
    // The tab takes the file's name without its last extension, before cleanCell: "Pumps.v2.OV+"
    // gives "Pumps.v2".
    m_store->setName(m_store->activeTab(),
                     PartsListCodec::cleanCell(QFileInfo(path).completeBaseName()));
    return true;
}

bool TPartListForm::saveFile(const QString &path, QString *error)
{
    if (!m_store)
        return false;
    if (!FileUtils::writeFileAtomically(path, m_store->writeStream(activeListNo()), 0644)) {
        // errno is read at once, before other calls can change it. 0644 sets the file's
        // permissions.
        const int why = errno;
        *error = QStringLiteral("Cannot create file \"%1\".").arg(path);
        // When errno is 0, only the first sentence is shown.
        if (why != 0)
            *error += u' ' + QString::fromLocal8Bit(std::strerror(why));
        return false;
    }
    return true;
}

void TPartListForm::fitLoadAndSave(const QFontMetrics &metrics)
{
    for (QToolButton *b : {ButtonLoadPL, ButtonSavePL})
        b->setFixedWidth(metrics.horizontalAdvance(b->text()) + 30);
}

void TPartListForm::ButtonLoadPLClick()
{
    const QString path = m_prompts->openFile({}, startFolder, kFilter);
    // An empty path means the dialog was cancelled; only a path that exists is opened.
    if (!path.isEmpty() && QFileInfo::exists(path))
        openIntoActiveList(path);
}

bool TPartListForm::openIntoActiveList(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = loadFile(path, &error);
    // The cursor is restored before any warning shows. The counts are announced on failure too,
    // because a damaged file leaves a partly read list.
    QApplication::restoreOverrideCursor();
    Q_EMIT countsChanged();
    if (!ok)
        m_prompts->warning(QStringLiteral("Error"), error);
    return ok;
}

void TPartListForm::ButtonSavePLClick()
{
    if (!m_store)
        return;
    // The dialog adds the extension of the filter where none is typed.
    QString path = m_prompts->saveFile(
        {},
        QDir(startFolder).filePath(TextUtils::CleanFileName(m_store->name(m_store->activeTab()))),
        kFilter);
    if (path.isEmpty())
        return;
    // .OV+ is added only when there is no suffix at all, so "list.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + kSuffix;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = saveFile(path, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        m_prompts->warning(QStringLiteral("Error"), error);
}

void TPartListForm::readDroppedFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Files of other types are skipped, and the first file that fails stops the rest, so one
        // warning shows.
        if (QFileInfo(path).suffix() == kSuffix && !openIntoActiveList(path))
            break;
    }
}

void TPartListForm::CopySelectedItemsToList(int fromList, int toList)
{
    // Without a store nothing is copied.
    if (m_store)
        m_store->copyRows(fromList, selectedRows(fromList), toList);
}

void TPartListForm::TrackBarZoomChange(int pointSize)
{
    // Sizes of zero or below are ignored.
    if (pointSize <= 0)
        return;
    // The size is kept, so views made later take it through applyZoom.
    m_zoomPointSize = pointSize;
    for (TListView *v : m_views) {
        if (!v)
            continue;
        applyZoom(v);
        if (auto *model = qobject_cast<PartsListModel *>(v->model()))
            applyColumnWidths(v, model);
    }
}

void TPartListForm::applyZoom(TListView *view) const
{
    // A size of 0 means no zoom was chosen, and the view keeps its font.
    if (m_zoomPointSize <= 0)
        return;
    QFont f = view->font();
    f.setPointSize(m_zoomPointSize);
    view->setFont(f);
    // The titles take the size as well: a header not shown yet would keep the style's size.
    view->horizontalHeader()->setFont(f);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

void TPartListForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted; only local files of the parts-list type are read on
    // drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TPartListForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    readDroppedFiles(paths);
}

void TPartListForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The tabs are laid out again once the strip has its shown size.
    SmartTabs->relayout();
}

void TPartListForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only while the form is its own visible window; docked inside the main window, its resizes
    // start no timer.
    if (isWindow() && isVisible())
        m_moveSettle.start();
}

void TPartListForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isWindow() && isVisible())
        m_moveSettle.start();
}

void TPartListForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding is announced after the base class has handled it, whatever the cause.
    Q_EMIT windowHidden();
}
