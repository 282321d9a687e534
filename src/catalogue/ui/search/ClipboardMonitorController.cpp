/*
 * Builds the clipboard-action menu and the two toggle buttons on the main tool bar, then passes
 * each clipboard change to the ClipboardMonitor and acts on what it returns. The constructor
 * builds the menu first, reads the settings, and only then connects QClipboard::dataChanged to
 * WMClipboardUpdate. WMClipboardUpdate takes a snapshot, ends any running flash once the monitor
 * reacts, and hands over a callback. Through searched, that callback emits clipboardSearched,
 * flashes the window, restores the single-product view and may run the registered handlers.
 * m_actions and m_handlers are both indexed by ClipboardAction: buildMenu fills m_actions once,
 * and setActionHandler fills m_handlers.
 */
#include "catalogue/ui/search/ClipboardMonitorController.h"

#include "platform/WindowAttention.h"
#include "shell/SettingsStore.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <iterator>

Q_LOGGING_CATEGORY(lcClipboard, "orvanta.clipboard", QtWarningMsg)

namespace {
const char controllerName[] = "ClipboardMonitorController";
// Ten flashes of half a second each.
constexpr int kFlashMs = 10 * 500;

using A = ClipboardAction;

// The order the entries are listed in the menu, group by group; it differs from the run order.
constexpr A kMenuOrder[] = {
    A::AT_ShippingDate,
    A::AT_Partslist,
    A::AT_OnlineBasket,
    A::AT_Schemlin,
    A::DO_Documentation,
    A::DO_Datasheet,
    A::DO_Spareparts,
    A::DO_Accessories,
    A::DO_LocalCAD,
    A::CB_PartNo,
    A::CB_PartNoType,
    A::CB_PartNotypeDesignation,
    A::CB_Type,
    A::CB_TypePartNo,
    A::CB_TypePartNoDesignation,
    A::CB_Designation,
    A::CB_LineDrawing,
    A::CB_Photo,
    A::CB_Symbol,
    A::CB_FullProductinformation,
    A::CB_FullProductinformationTableLine,
    A::PR_Worddocument,
    A::PR_Outlookfullinfo,
    A::PR_Outlookmailtableline,
};
// This catches an action that was added to the enum but not to this list. A duplicate that hides a
// missing entry passes here, but it trips the Q_ASSERT in buildMenu.
static_assert(std::size(kMenuOrder) == ClipboardActionCount);

// The most characters, on average, that the monitoring button's caption shows.
constexpr int kLongestCaption = 28;

// Menu captions until the interface language sets them.
const char *defaultCaption(A a)
{
    switch (a) {
    case A::AT_ShippingDate:
        return "Shipping date";
    case A::CB_PartNo:
        return "Part no.";
    case A::CB_PartNoType:
        return "Part no. + Type";
    case A::CB_PartNotypeDesignation:
        return "Part no. + Type + Designation";
    case A::CB_Designation:
        return "Designation";
    case A::CB_Type:
        return "Type";
    case A::CB_TypePartNo:
        return "Type + Part no.";
    case A::CB_TypePartNoDesignation:
        return "Type + Part no. + Designation";
    case A::CB_LineDrawing:
        return "Line drawing";
    case A::CB_Photo:
        return "Photo";
    case A::CB_Symbol:
        return "Symbol";
    case A::CB_FullProductinformation:
        return "Full product information";
    case A::CB_FullProductinformationTableLine:
        return "Full product information  [Table line]";
    case A::PR_Worddocument:
        return "Word [Full product information]";
    case A::PR_Outlookmailtableline:
        return "Outlook [Table line]";
    case A::PR_Outlookfullinfo:
        return "Outlook [Full product information]";
    case A::AT_Schemlin:
        return "Insert in Schemlin";
    case A::AT_OnlineBasket:
        return "Add to Online Basket";
    case A::DO_Documentation:
        return "Documentation";
    case A::DO_Accessories:
        return "Accessories";
    case A::DO_Datasheet:
        return "Data sheet";
    case A::DO_Spareparts:
        return "Spare parts";
    case A::AT_Partslist:
        return "Add to Parts List";
    case A::DO_LocalCAD:
        return "CAD";
    }
    // This is reached only for a value outside the enumerators, because every named action has a
    // case above.
    return "";
}

enum class Group { AddTo, DirectlyOpen, CopyBack };
// The default branch covers the CB_ and PR_ entries. So Word and Outlook land in the copy-back
// submenu and in its exclusive radio group.
Group groupOf(A a)
{
    switch (a) {
    case A::AT_ShippingDate:
    case A::AT_Schemlin:
    case A::AT_OnlineBasket:
    case A::AT_Partslist:
        return Group::AddTo;
    case A::DO_Documentation:
    case A::DO_Accessories:
    case A::DO_Datasheet:
    case A::DO_Spareparts:
    case A::DO_LocalCAD:
        return Group::DirectlyOpen;
    default:
        return Group::CopyBack;
    }
}

QAction *checkable(QMenu *menu, const QString &name, const QString &caption, bool checked)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}
} // namespace

ClipboardMonitorController::ClipboardMonitorController(
    QWidget &window, QToolBar &toolBar, QWidget &inputFields, QTreeView &productList,
    InputState &state, const SettingsStore *store, CustomerKeySource &keys, LocalSearch &search,
    OnlineLookups &online, WindowAttention &attention)
    : QObject(&window), m_window(window), m_toolBar(toolBar), m_inputFields(inputFields),
      m_productList(productList),
      m_monitor(std::make_unique<ClipboardMonitor>(state, keys, search, online)),
      m_attention(attention)
{
    setObjectName(QString::fromLatin1(controllerName));
    // The timer ends an attention request after kFlashMs through StopFlashApplication, unless the
    // next clipboard change ends it sooner.
    m_flashing.setSingleShot(true);
    m_flashing.setInterval(kFlashMs);
    connect(&m_flashing, &QTimer::timeout, this, &ClipboardMonitorController::StopFlashApplication);
    // This must come before readSettings, because readSettings dereferences
    // ClipboardMonitoringOnOff and every m_actions entry, which exist only once buildMenu has run.
    buildMenu();
    // Read at once, so a monitor the user switched off never reacts, not even during the start.
    if (store)
        readSettings(*store);
    if (!backgroundWatchingSupported())
        qCWarning(lcClipboard) << "copies made in other programs are only seen while this window"
                                  " has the focus on this platform; start it on X11 (xcb)";
    // The clipboard pointer may be null; then nothing is connected and no change is ever seen.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [this] { WMClipboardUpdate(); });
        qCDebug(lcClipboard) << "watching the clipboard";
    }
}

ClipboardMonitorController::~ClipboardMonitorController() = default;

void ClipboardMonitorController::buildMenu()
{
    auto *menu = new QMenu(&m_window);
    menu->setObjectName(QStringLiteral("PopupMenuActionOnClipboard"));
    PopupMenuActionOnClipboard = menu;
    ClipboardMonitoringOnOff = checkable(menu, QStringLiteral("ClipboardMonitoringOnOff"),
                                         QStringLiteral("Clipboard monitoring on/off"), true);
    MNU_WindowFlash = checkable(menu, QStringLiteral("MNU_WindowFlash"),
                                QStringLiteral("Make the window flash"), true);
    menu->addSeparator();

    // Each submenu's own entry is made checkable so that ActionOnClipboard can tick it whenever an
    // entry inside the submenu is ticked.
    auto group = [&](const char *name, const char *caption) {
        QMenu *sub = menu->addMenu(QString::fromLatin1(caption));
        sub->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        QAction *entry = sub->menuAction();
        entry->setObjectName(QString::fromLatin1(name));
        entry->setCheckable(true);
        return sub;
    };
    QMenu *addTo = group("AT_Addto", "If a product is found on clipboard..");
    QMenu *open = group("DO_DirectlyOpen", "Show..");
    QMenu *copyBack = group("CB_Copybacktoclipboard", "Copy to clipboard..");
    m_addToGroup = addTo->menuAction();
    m_directlyOpenGroup = open->menuAction();
    m_copyBackGroup = copyBack->menuAction();

    // Only the copy-back and PR entries, plus CB_DoNothing, join this exclusive group, so at most
    // one of them is ticked. The add-to and show entries tick independently.
    auto *radio = new QActionGroup(this);
    radio->setExclusive(true);
    for (const A a : kMenuOrder) {
        QMenu *target = groupOf(a) == Group::AddTo          ? addTo
                        : groupOf(a) == Group::DirectlyOpen ? open
                                                            : copyBack;
        QAction *item = checkable(target, clipboardActionName(a),
                                  QString::fromLatin1(defaultCaption(a)), false);
        if (groupOf(a) == Group::CopyBack)
            radio->addAction(item);
        // This trips in debug builds if kMenuOrder lists an action twice, which would leave
        // another slot null.
        Q_ASSERT(!m_actions[size_t(a)]);
        m_actions[size_t(a)] = item;
        // Every entry's trigger recomputes the submenu ticks.
        connect(item, &QAction::triggered, this, [this] { ActionOnClipboard(); });
    }
    copyBack->addSeparator();
    // This starts ticked so the exclusive group begins with exactly one member checked.
    CB_DoNothing =
        checkable(copyBack, QStringLiteral("CB_DoNothing"), QStringLiteral("[No action]"), true);
    radio->addAction(CB_DoNothing);
    connect(CB_DoNothing, &QAction::triggered, this, [this] { ActionOnClipboard(); });

    BtnClipBrdMonitoring = new QToolButton(&m_window);
    BtnClipBrdMonitoring->setObjectName(QStringLiteral("BtnClipBrdMonitoring"));
    BtnClipBrdMonitoring->setToolTip(QStringLiteral("Clipboard monitoring on/off"));
    BtnClipBrdMonitoring->setMenu(menu);
    BtnClipBrdMonitoring->setPopupMode(QToolButton::MenuButtonPopup);
    m_toolBar.addWidget(BtnClipBrdMonitoring);
    // These filters let eventFilter refit the caption when the window resizes or the bar
    // reappears.
    m_toolBar.installEventFilter(this);
    m_window.installEventFilter(this);

    RET_Enabled = new QAction(QStringLiteral("Action on ENTER"), &m_window);
    RET_Enabled->setObjectName(QStringLiteral("RET_Enabled"));
    RET_Enabled->setCheckable(true);
    RET_Enabled->setChecked(true);
    ButtonActionOnReturn = new QToolButton(&m_window);
    ButtonActionOnReturn->setObjectName(QStringLiteral("ButtonActionOnReturn"));
    ButtonActionOnReturn->setToolTip(QStringLiteral("Action on ENTER"));
    m_toolBar.addWidget(ButtonActionOnReturn);

    BtnClipBrdMonitoring->setCheckable(true);
    ButtonActionOnReturn->setCheckable(true);
    // The button writes its state into the action, and the action's toggled handler writes it back
    // through UpdateToggleButtonImages. No loop arises, because setChecked on a button emits
    // toggled, not clicked.
    connect(BtnClipBrdMonitoring, &QToolButton::clicked, this,
            [this](bool on) { ClipboardMonitoringOnOff->setChecked(on); });
    connect(ButtonActionOnReturn, &QToolButton::clicked, this,
            [this](bool on) { RET_Enabled->setChecked(on); });
    // A language switch renames the menu items; the buttons follow.
    connect(ClipboardMonitoringOnOff, &QAction::changed, this,
            &ClipboardMonitorController::UpdateToggleButtonImages);
    connect(RET_Enabled, &QAction::changed, this,
            &ClipboardMonitorController::UpdateToggleButtonImages);
    // toggled fires only on a real change, so the monitor is told only when the state actually
    // flips, including when readSettings flips it.
    connect(ClipboardMonitoringOnOff, &QAction::toggled, this, [this](bool on) {
        m_monitor->setMonitoring(on);
        UpdateToggleButtonImages();
    });
    connect(RET_Enabled, &QAction::toggled, this, [this] { UpdateToggleButtonImages(); });
    // The initial sync gives the buttons their captions and states, and the submenu entries their
    // ticks, before any settings are read.
    UpdateToggleButtonImages();
    ActionOnClipboard();
}

bool ClipboardMonitorController::backgroundWatchingSupported()
{
    const QString platform = QGuiApplication::platformName();
    return platform == u"xcb" || platform == u"offscreen" || platform == u"minimal";
}

void ClipboardMonitorController::showSingleProductView()
{
    // Only the focused row stays selected, and the panels of a single product come back.
    QTreeView *list = &m_productList;
    // The selection model may be absent; then only the panels are shown again.
    if (QItemSelectionModel *selection = list->selectionModel()) {
        const QModelIndex current = list->currentIndex();
        selection->clearSelection();
        if (current.isValid())
            selection->select(current, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_toolBar.setVisible(true);
    m_inputFields.setVisible(true);
}

void ClipboardMonitorController::UpdateToggleButtonImages()
{
    const bool monitoring = ClipboardMonitoringOnOff->isChecked();
    const bool onReturn = RET_Enabled->isChecked();
    // The buttons carry their menu item's caption in the current language; pressed means on.
    BtnClipBrdMonitoring->setProperty("imageIndex", monitoring ? 1 : 0);
    fitMonitoringCaption();
    BtnClipBrdMonitoring->setChecked(monitoring);
    ButtonActionOnReturn->setProperty("imageIndex", onReturn ? 3 : 2);
    ButtonActionOnReturn->setText(RET_Enabled->text());
    ButtonActionOnReturn->setChecked(onReturn);
}

void ClipboardMonitorController::fitMonitoringCaption()
{
    // The button leads the main tool bar, whose least width is this button's least: that stays
    // the caption cut to kLongestCaption, so that a long caption never widens the window. Beyond
    // it the caption takes what room the bar has to spare, whole where the bar is wide enough.
    QToolButton *button = BtnClipBrdMonitoring;
    const QString whole = ClipboardMonitoringOnOff->text();
    const QFontMetrics metrics = button->fontMetrics();
    const int least = kLongestCaption * metrics.averageCharWidth();
    // The frame is the button's width beyond its text, taken from the current size hint and the
    // current caption.
    const int frame = button->sizeHint().width() - metrics.horizontalAdvance(button->text());
    const int leastButton =
        frame + metrics.horizontalAdvance(metrics.elidedText(whole, Qt::ElideRight, least));
    button->setMinimumWidth(leastButton);
    // The bars of its row share the row's width: what they leave over beyond their own needs,
    // measured with the shortest caption so that the answer does not depend on the one shown.
    int spare = 0;
    if (m_toolBar.isVisible()) {
        // Spare starts with the extra width the current caption already takes beyond the least, so
        // the room this button holds counts as available to it.
        spare = button->sizeHint().width() - leastButton;
        for (const QToolBar *bar :
             m_toolBar.parentWidget()->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && bar->y() == m_toolBar.y())
                spare += bar->width() - bar->sizeHint().width();
    }
    // Spare can be negative when the bars are squeezed below their hints; the max keeps the
    // caption at least at the cut length.
    const QString text = metrics.elidedText(whole, Qt::ElideRight, least + std::max(0, spare));
    // Setting the text only when it differs avoids a needless relayout, which could itself resize
    // the bars.
    if (text != button->text())
        button->setText(text);
}

bool ClipboardMonitorController::eventFilter(QObject *watched, QEvent *event)
{
    // The row's room changes with the window's width, and with the bar shown. The bars take
    // their new places only after this event, so the caption is fitted once they have.
    if (!m_fitPending && ((watched == &m_window && event->type() == QEvent::Resize) ||
                          (watched == &m_toolBar && event->type() == QEvent::Show))) {
        m_fitPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fitPending = false;
                fitMonitoringCaption();
            },
            Qt::QueuedConnection);
    }
    // The base call lets every event through; the filter only watches.
    return QObject::eventFilter(watched, event);
}

ClipboardActionChecks ClipboardMonitorController::checks() const
{
    ClipboardActionChecks c;
    for (int i = 0; i < ClipboardActionCount; ++i)
        c.checked[size_t(i)] = m_actions[size_t(i)]->isChecked();
    return c;
}

// The submenu ticks follow from the entries, because setChecked elsewhere emits no triggered
// signal. When checks reports doNothing, ticking CB_DoNothing also clears any other member of the
// exclusive group.
void ClipboardMonitorController::ActionOnClipboard()
{
    const ClipboardActionChecks c = checks();
    m_copyBackGroup->setChecked(c.copyBackGroup());
    m_directlyOpenGroup->setChecked(c.directlyOpenGroup());
    m_addToGroup->setChecked(c.addToGroup());
    if (c.doNothing())
        CB_DoNothing->setChecked(true);
}

void ClipboardMonitorController::setActionHandler(ClipboardAction a, std::function<void()> handler)
{
    // Registering again replaces the earlier handler; an empty function counts as missing.
    m_handlers[size_t(a)] = std::move(handler);
}

QStringList ClipboardMonitorController::missingActionHandlers() const
{
    QStringList missing;
    for (int i = 0; i < ClipboardActionCount; ++i)
        if (!m_handlers[size_t(i)])
            missing << clipboardActionName(A(i));
    return missing;
}

void ClipboardMonitorController::readSettings(const SettingsStore &store)
{
    // The monitoring, Return and flash options default to on, and each action defaults to off.
    ClipboardMonitoringOnOff->setChecked(
        store.ReadBool(QStringLiteral("ClipboardMonitoring"), true));
    RET_Enabled->setChecked(store.ReadBool(QStringLiteral("ActionOnReturn"), true));
    MNU_WindowFlash->setChecked(store.ReadBool(QStringLiteral("MNU_WindowFlash"), true));
    for (int i = 0; i < ClipboardActionCount; ++i)
        m_actions[size_t(i)]->setChecked(store.ReadBool(clipboardActionSettingName(A(i)), false));
    // This is needed because setChecked does not fire the triggered connections that normally
    // refresh the submenu ticks.
    ActionOnClipboard();
    UpdateToggleButtonImages();
}

void ClipboardMonitorController::writeSettings(SettingsStore &store) const
{
    store.WriteBool(QStringLiteral("ClipboardMonitoring"), ClipboardMonitoringOnOff->isChecked());
    store.WriteBool(QStringLiteral("ActionOnReturn"), RET_Enabled->isChecked());
    store.WriteBool(QStringLiteral("MNU_WindowFlash"), MNU_WindowFlash->isChecked());
    for (int i = 0; i < ClipboardActionCount; ++i)
        store.WriteBool(clipboardActionSettingName(A(i)), m_actions[size_t(i)]->isChecked());
}

void ClipboardMonitorController::WMClipboardUpdate()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // A null clipboard still yields a snapshot, built from no data.
    const ClipboardSnapshot clip = snapshotOf(clipboard ? clipboard->mimeData() : nullptr);
    // A modal dialog anywhere in the program counts as a disabled main window.
    const bool enabled = m_window.isEnabled() && !QApplication::activeModalWidget();
    if (clip.own)
        qCDebug(lcClipboard) << "own copy not searched";
    // The previous attention request is ended before a new search can start a fresh one.
    if (m_monitor->reacts(clip, enabled))
        StopFlashApplication();
    try {
        m_monitor->onClipboardChanged(clip, enabled, [this](const ClipboardMonitor::Result &r) {
            // The callback may run after onClipboardChanged has returned, once a service answers,
            // so it needs its own guard; the outer catch no longer covers it.
            try {
                searched(r);
            } catch (const std::exception &e) {
                qCWarning(lcClipboard) << "clipboard action failed:" << e.what();
            }
        });
    } catch (const std::exception &e) {
        // A failing look-up must not take the program down with the user's copy.
        qCWarning(lcClipboard) << "clipboard search failed:" << e.what();
    }
}

void ClipboardMonitorController::searched(const ClipboardMonitor::Result &r)
{
    // No signal is emitted in this case, unlike a search without a hit.
    if (r.ignored || r.cleaned.isEmpty()) { // not text, out of bounds or nothing left to search
        qCDebug(lcClipboard) << "nothing to search";
        return;
    }
    qCDebug(lcClipboard).noquote() << "searched" << r.cleaned << (r.hit ? "hit" : "no hit");
    Q_EMIT clipboardSearched(r.cleaned, r.hit);
    // A miss is still reported through the signal, but it brings no flash, no view change and no
    // actions.
    if (!r.hit)
        return;
    if (MNU_WindowFlash->isChecked())
        FlashApplication();
    showSingleProductView();
    if (r.runActions)
        runActions();
}

void ClipboardMonitorController::FlashApplication()
{
    // Where the desktop takes no request of ours, the toolkit's alert ends by itself.
    if (!m_attention.isSupported()) {
        // This path never sets m_flashed, so StopFlashApplication leaves the toolkit alert to run
        // out on its own.
        QApplication::alert(&m_window, kFlashMs);
        return;
    }
    m_attention.request(m_window.winId());
    m_flashed = true;
    m_flashing.start();
}

void ClipboardMonitorController::StopFlashApplication()
{
    // This makes the stop a no-op when nothing was requested; both the timer and the next
    // clipboard change call it.
    if (!m_flashed)
        return;
    m_flashed = false;
    m_flashing.stop();
    m_attention.stop(m_window.winId());
}

void ClipboardMonitorController::runActions()
{
    // The actions run in the order that ordered() gives, not in menu order. A ticked action
    // without a registered handler is skipped silently.
    for (ClipboardAction a : checks().ordered()) {
        if (const auto &handler = m_handlers[size_t(a)])
            handler();
    }
}
