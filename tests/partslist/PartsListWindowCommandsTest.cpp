// The parts-list window as the composed program has it: every window of the program, the real
// catalogue and the language table. Captions, held buttons, docking, the tab strip, the row editor
// and the controls that the window's rules name.
#include "app/AppContext.h"
#include "app/InterfaceTexts.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/SettingsController.h"
#include "app/ShellController.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/HistoryController.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/FileUtils.h"
#include "foundation/PackArchive.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/NamedControls.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "foundation/ui/controls/PopupForm.h"
#include "partslist/ListRuns.h"
#include "partslist/PartsListCopies.h"
#include "partslist/PartsListDocking.h"
#include "partslist/PartsListState.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/PartsListCommands.h"
#include "partslist/ui/export/PartsListExports.h"
#include "partslist/ui/export/RunProgressPanel.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "partslist/ui/window/TrkSmartTabs.h"
#include "productinfo/ExportOptions.h"
#include "productinfo/FakeTool.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/cad/CadPreviewController.h"
#include "productinfo/ui/cad/EngineeringController.h"
#include "productinfo/ui/cad/SchemlinController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/MainLayout.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "shell/ui/FunctionKeyController.h"
#include "shell/ui/ShellWindows.h"
#include "support/CatalogueFixture.h"
#include "support/DemoAddOnFolder.h"
#include "support/EplanLoginAnswer.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "support/WebStandIn.h"
#include "ui_ExportForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using namespace PartsListColumn;

class ComposedPartsList : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TMainForm *main = nullptr;
    PartsListCommands *commands = nullptr;
    PartsListStore *store = nullptr;
    TPartListForm *form = nullptr;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        NamedControls::clearMissing();
        ProgramWindows &w = windows();
        w.MainForm = main = new TMainForm;
        ASSERT_TRUE(main->startupError().isEmpty());
        createWindowsAfterMainWindow();
        form = w.PartListForm;
        prepare();
        activateMainWindow(*main);
        ASSERT_TRUE(main->firstActivationDone());
        commands = main->findChild<PartsListCommands *>();
        ASSERT_NE(commands, nullptr);
        store = &main->context().PartsList->lists;
    }
    // Before the first activation: the data folder and the like.
    virtual void prepare() {}
    void TearDown() override
    {
        deleteWindows();
        qunsetenv("XDG_CONFIG_HOME");
    }
    const Texts &texts() { return main->context().Language->texts(); }
    // Catalogue products as rows of the active list.
    void addProducts(int count) { store->addRows(store->activeTab() + 1, productRows(count)); }
    std::vector<PartsListRow> productRows(int count)
    {
        const ProductList &list = *main->catalogueView->productList();
        std::vector<PartsListRow> rows;
        for (int r : list.order()) {
            const TListData &t = list.row(r);
            if (t.IsAccCategory || t.IsAccessory || !t.BTN_.isEmpty() || t.TYPE_.isEmpty())
                continue;
            PartsListRow row;
            row[Quantity] = QStringLiteral("1");
            row[PartNo] = t.PARTNO_;
            row[Type] = t.TYPE_;
            row[ID1] = t.TYPE_;
            rows.push_back(row);
            if (int(rows.size()) == count)
                break;
        }
        return rows;
    }
    QTableView &view() { return *form->activeList(); }
    void selectRow(int row)
    {
        view().selectionModel()->select(view().model()->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect |
                                            QItemSelectionModel::Rows);
    }
    QList<int> selected() { return form->selectedRows(form->activeListNo()); }

    // Where the list window shows for the dialogs placed on it: in the main window, and on its own
    // near the screen's top and near its foot.
    struct ListPlace {
        PartsListDock mode;
        int top; // of the list window on its own
        std::string name() const
        {
            return PartsListDocking::settingName(mode).toStdString() + " " + std::to_string(top);
        }
    };
    std::vector<ListPlace> listPlaces() const
    {
        const QRect area = main->screen()->availableGeometry();
        return {{PartsListDock::Integrated, 0},
                {PartsListDock::None, 20},
                {PartsListDock::None, area.bottom() - 150}};
    }
    // The list docked or not as `place` says, its left edge at `left` on the screen (the main
    // window moved for it, 70 pixels below the screen's top, where the list is docked).
    ::testing::AssertionResult putList(const ListPlace &place, int left)
    {
        Q_EMIT form->dockModeChosen(place.mode);
        if (form->isWindow() != (place.mode != PartsListDock::Integrated))
            return ::testing::AssertionFailure() << "not docked as chosen: " << place.name();
        if (place.mode == PartsListDock::Integrated)
            main->move(left - form->mapTo(main, QPoint()).x(), 70);
        else
            form->move(left, place.top);
        return ::testing::AssertionSuccess();
    }

    // The list window's two buttons that ask the export options: the spreadsheet's and the copy's.
    struct OptionsRoute {
        const char *route;
        QWidget *button;
    };
    std::vector<OptionsRoute> optionsRoutes() const
    {
        auto *excel = form->findChild<QAction *>(QStringLiteral("ExcelRun"));
        return {{"Excel", excel ? form->ToolBar1->widgetForAction(excel) : nullptr},
                {"Copy", commands->Copy_Image}};
    }
    // `open` runs with the list window active; once the options dialog is up and modal, `look`
    // runs on it and Esc leaves it as the user does. Fails where opening or the dialog fails.
    ::testing::AssertionResult
    lookAtOptionsDialog(const std::function<::testing::AssertionResult()> &open,
                        const std::function<void(TExportForm &)> &look)
    {
        TExportForm &dialog = *LaterWindows().optionsDialog();
        bool shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog)
                return;
            poll.stop();
            shown = true;
            look(dialog);
            RealInput::key(Qt::Key_Escape);
            if (dialog.isVisible())
                dialog.reject(); // Esc failed too; the caller's look says so
        });
        poll.start(10);
        scriptedPrompts(main->prompts()).dialogs.push_back([](QDialog &d) { return d.exec(); });
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            return ::testing::AssertionFailure() << "the list window never became active";
        if (auto opened = open(); !opened)
            return opened;
        poll.stop();
        return shown ? ::testing::AssertionSuccess()
                     : ::testing::AssertionFailure() << "no options dialog showed";
    }
    ::testing::AssertionResult lookAtOptionsDialog(QWidget *button,
                                                   const std::function<void(TExportForm &)> &look)
    {
        return lookAtOptionsDialog([button] { return RealInput::click(button); }, look);
    }
};

// Chooses `entry` from the menu a tool button drops down, as a user does: a press at `pos`, held
// until the menu shows (at once, or after a while for a button that also acts when clicked).
::testing::AssertionResult chooseFromButtonMenu(QToolButton *button, QPoint pos, QAction *entry)
{
    bool chosen = false;
    ::testing::AssertionResult result = ::testing::AssertionFailure() << "no menu opened";
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        if (!menu || chosen)
            return;
        poll.stop();
        chosen = true;
        result = menu == entry->parent() || menu->actions().contains(entry)
                     ? RealInput::clickMenuEntry(menu, entry)
                     : ::testing::AssertionFailure() << "another menu opened";
    });
    poll.start();
    if (auto pressed = RealInput::press(button, pos); !pressed)
        return pressed;
    waitUntil([&] { return chosen; });
    RealInput::release(button, pos);
    return result;
}

// An entry of the compare button's menu, chosen from the menu at the button's arrow.
::testing::AssertionResult chooseCompareEntry(TPartListForm &form, const char *entry)
{
    QAction *compare = form.findChild<QAction *>(QStringLiteral("Compare"));
    if (!compare || !compare->isVisible())
        return ::testing::AssertionFailure() << "the compare button is not offered";
    auto *button = qobject_cast<QToolButton *>(form.ToolBar1->widgetForAction(compare));
    if (!button)
        return ::testing::AssertionFailure() << "the compare command has no button";
    // The tool bar lays out a button offered just now at its next turn.
    waitUntil([button] { return button->isVisible(); });
    const QPoint arrow = button->popupMode() == QToolButton::MenuButtonPopup
                             ? QPoint(button->width() - 4, button->height() / 2)
                             : QPoint();
    return chooseFromButtonMenu(button, arrow,
                                form.findChild<QAction *>(QString::fromLatin1(entry)));
}

// The compare button's "Copy link".
::testing::AssertionResult copyCompareLink(TPartListForm &form)
{
    return chooseCompareEntry(form, "CopyProductCompareLink");
}

TEST_F(ComposedPartsList, CaptionNamesTheActiveListFromTheStart)
{
    const QString label = texts().line(53);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(store->name(0), label + u" 1");
    EXPECT_EQ(form->windowTitle(), label + u" - " + label + u" 1[0]");
    addProducts(2);
    EXPECT_EQ(form->windowTitle(), label + u" - " + label + u" 1[2]");
}

TEST_F(ComposedPartsList, HeldMoveButtonKeepsMovingTheSelectedRow)
{
    addProducts(6);
    const QString moving = store->activeModel()->rows()[0][PartNo];
    selectRow(0);
    QToolButton *down = form->findChild<QToolButton *>(QStringLiteral("BtnSortDown"));
    ASSERT_NE(down, nullptr);
    ASSERT_TRUE(down->isEnabled());
    QTest::mousePress(down, Qt::LeftButton);
    // One step at once, then the repeat carries the row on while the button is held.
    // (At least two repeats: a loaded machine may take more than one between two looks.)
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected().size() == 1 && selected().first() >= 3; },
                                kPatienceMs));
    QTest::mouseRelease(down, Qt::LeftButton);
    EXPECT_EQ(store->activeModel()->rows()[std::size_t(selected().first())][PartNo], moving);
    EXPECT_TRUE(down->isEnabled());
}

// A row chosen in the parts-list window shows its product by the same route as every other
// choice: the detail panel shows it and the history records it once the input rests.
TEST_F(ComposedPartsList, RowChosenInTheListIsShownAndRecordedInTheHistory)
{
    addProducts(3);
    const QString partNo = store->activeModel()->rows()[2][PartNo];
    HistoryController &h = *main->history;
    h.TimerHistory->stop();
    h.TimerHistory->setInterval(1);
    const int before = h.history().count();
    ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(2, 1)));
    EXPECT_EQ(main->productInfo->partNo(), partNo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.history().count() > before; }, 2000))
        << "the history's timer was not started";
    EXPECT_EQ(h.history().items().back().PARTNO_, partNo);
}

// A held move button steps once at the press, then on the repeat's ticks (the first after 700 ms,
// the next every 200 ms), and never on the release.
TEST_F(ComposedPartsList, HeldMoveButtonStepsAtThePressAndNotAtTheRelease)
{
    addProducts(8);
    auto *repeat = commands->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(repeat, nullptr);
    // The test is the repeat's clock: on a loaded machine the real one could tick between the
    // press and the look at the selection.
    struct OwnClock : QObject {
        bool ticking = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            return e->type() == QEvent::Timer && !ticking;
        }
    } clock;
    repeat->installEventFilter(&clock);
    const struct {
        const char *button;
        int from, step;
    } cases[] = {{"BtnSortDown", 1, 1}, {"BtnSortUp", 6, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        selectRow(c.from);
        auto *button = form->findChild<QToolButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        // A short click: the step comes with the press, none with the release.
        ASSERT_TRUE(RealInput::press(button));
        EXPECT_EQ(selected(), QList<int>{c.from + c.step});
        ASSERT_TRUE(RealInput::release(button));
        EXPECT_EQ(selected(), QList<int>{c.from + c.step});

        // Held: the repeat's ticks step on, the first after 700 ms, the next every 200 ms.
        ASSERT_TRUE(RealInput::press(button));
        EXPECT_EQ(selected(), QList<int>{c.from + 2 * c.step});
        ASSERT_TRUE(repeat->isActive());
        EXPECT_EQ(repeat->interval(), 700);
        for (int tick = 0; tick < 2; ++tick) { // the clock's ticks, without waiting for them
            QTimerEvent e(repeat->timerId());
            clock.ticking = true;
            QCoreApplication::sendEvent(repeat, &e);
            clock.ticking = false;
            EXPECT_EQ(repeat->interval(), 200);
        }
        EXPECT_EQ(selected(), QList<int>{c.from + 4 * c.step});
        ASSERT_TRUE(RealInput::release(button));
        EXPECT_EQ(selected(), QList<int>{c.from + 4 * c.step});
        EXPECT_FALSE(repeat->isActive());
    }
}

TEST_F(ComposedPartsList, DoubleClickBesideTheRowsEditsTheSelectedRow)
{
    addProducts(3);
    auto *editor = windows().PartsListEditForm;
    QStringList shown;
    const auto look = [&](QDialog &d) {
        if (&d == editor)
            for (QLineEdit *f : editor->fields)
                shown << f->text();
        return int(QDialog::Rejected);
    };
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.dialogs = {look, look};
    form->show();
    view().resize(600, 400);
    selectRow(1);
    const QPoint below(20, view().viewport()->height() - 5);
    ASSERT_FALSE(view().indexAt(below).isValid());
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(shown.contains(store->activeModel()->rows()[1][PartNo]))
        << shown.join(u'|').toStdString();

    // Without a selected row the double click does nothing.
    shown.clear();
    view().clearSelection();
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(shown.isEmpty());
}

// The lists' in-place cell editor: a middle click opens it over the cell, a Ctrl press over the
// cell of the last click, the context menu's edit entry over the cell where the menu was asked for.
// Return writes the cell (the quantity checked), Esc and scrolling drop the text.
TEST_F(ComposedPartsList, CellEditorOpensByMiddleClickCtrlAndTheMenu)
{
    addProducts(30);
    form->show();
    TListView &list = *form->activeList();
    list.resize(900, 300);
    const auto &rows = store->activeModel()->rows();
    const auto cell = [&](int row, int column) {
        return list.visualRect(list.model()->index(row, column)).center();
    };

    QTest::mouseClick(list.viewport(), Qt::MiddleButton, {}, cell(1, Type));
    ASSERT_TRUE(list.IsEditorVisible());
    EXPECT_EQ(list.editor()->text(), rows[1][Type]);
    list.editor()->setText(QStringLiteral("typed"));
    QTest::keyClick(list.editor(), Qt::Key_Return);
    EXPECT_FALSE(list.IsEditorVisible());
    EXPECT_EQ(rows[1][Type], u"typed");

    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ASSERT_TRUE(RealInput::click(list.viewport(), cell(0, Quantity)));
    RealInput::key(Qt::Key_Control);
    ASSERT_TRUE(list.IsEditorVisible());
    RealInput::key(Qt::Key_Backspace);
    RealInput::type(QStringLiteral("0"));
    RealInput::key(Qt::Key_Return);
    EXPECT_EQ(rows[0][Quantity], u"1");
    // Ctrl that starts a short cut closes the editor it opened without writing, and the key
    // reaches the list: Ctrl+A with no row selected selects every row.
    list.clearSelection();
    RealInput::key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(list.IsEditorVisible());
    EXPECT_EQ(selected().size(), 30);
    EXPECT_EQ(rows[0][Quantity], u"1");

    // The list's menu, asked for on the cell, and its edit entry.
    const QString remark = rows[2][Remarks];
    ASSERT_TRUE(RealInput::chooseInMenu(list.viewport(), {commands->PartsListEdit},
                                        cell(2, Remarks), Qt::RightButton));
    ASSERT_TRUE(list.IsEditorVisible());
    EXPECT_EQ(list.editor()->text(), remark);
    list.editor()->setText(QStringLiteral("dropped"));
    // Ctrl in the open editor is the editor's: its text stays, and so does the editor.
    RealInput::key(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_TRUE(list.IsEditorVisible());
    EXPECT_EQ(list.editor()->text(), u"dropped");
    QTest::keyClick(list.editor(), Qt::Key_Escape);
    EXPECT_FALSE(list.IsEditorVisible());
    EXPECT_EQ(rows[2][Remarks], remark);

    const QString before = rows[3][Remarks];
    QTest::mouseClick(list.viewport(), Qt::MiddleButton, {}, cell(3, Remarks));
    ASSERT_TRUE(list.IsEditorVisible());
    list.editor()->setText(QStringLiteral("dropped"));
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    EXPECT_FALSE(list.IsEditorVisible());
    EXPECT_EQ(rows[3][Remarks], before);
}

TEST_F(ComposedPartsList, DockChoiceOfTheMenuIsTheSettingsDialogsChoice)
{
    QAction *left = form->findChild<QAction *>(QStringLiteral("MNU_Left"));
    ASSERT_NE(left, nullptr);
    left->trigger();
    ASSERT_TRUE(form->isWindow());

    TSettings *dlg = windows().Settings;
    ASSERT_NE(dlg, nullptr);
    bool leftShown = false;
    QTimer::singleShot(0, dlg, [&] {
        auto *b = dlg->findChild<QRadioButton *>(QStringLiteral("PL_LEFT"));
        leftShown = b && b->isChecked();
        dlg->close(); // unchanged
    });
    main->settingsController()->SettingsClick();
    EXPECT_TRUE(leftShown);
    EXPECT_TRUE(form->isWindow()); // still beside the main window, not docked again
    EXPECT_EQ(main->context().PartsList->dock, PartsListDock::Left);
}

TEST_F(ComposedPartsList, NameWithTheMarkerPinsItsTab)
{
    store->setName(0, QStringLiteral("!Favourites"));
    form->refreshCaptions();
    EXPECT_TRUE(form->SmartTabs->TabPinned(0));
    EXPECT_FALSE(form->SmartTabs->TabPinned(1));
    EXPECT_EQ(form->SmartTabs->colors().background, form->palette().color(QPalette::Button));
}

// The composed window as the program makes it, asking the user in the desktop's own boxes.
class ComposedPartsListWithDesktopBoxes : public ComposedPartsList {
protected:
    void SetUp() override
    {
        TMainForm::usePrompts([] { return std::make_unique<DesktopPrompts>(); });
        ComposedPartsList::SetUp();
    }
    void TearDown() override
    {
        ComposedPartsList::TearDown();
        TMainForm::usePrompts([] { return std::make_unique<ScriptedPrompts>(); });
    }
};

// Renaming list 5 to a name with the pinning marker through the strip's own menu and input box:
// the pinned tab stands first, 48 pixels wide, and stays there while the other tabs scroll; list
// 1's tab keeps the width its caption needs.
TEST_F(ComposedPartsListWithDesktopBoxes, TabRenamedWithTheMarkerStandsFirstAndOthersKeepTheirWidth)
{
    TrkSmartTabs &tabs = *form->SmartTabs;
    const TabStripGeometry &g = tabs.geometry();
    // Where the n-th unpinned tab is drawn, in the strip's coordinates; -1 when scrolled away.
    const auto unpinnedCentre = [&](int n) {
        if (!g.scrollMode) {
            const int tab = g.tabAtPlace(n + g.pinnedCount);
            return QPoint(g.tabLeft(tab) + g.tabWidthAt(tab) / 2, 18);
        }
        const int x =
            g.scrollTabsRect.left() - g.scrollOff + g.scrollTabLeft(n) + g.scrollTabWidth(n) / 2;
        return QPoint(g.scrollTabsRect.contains(x, 18) ? x : -1, 18);
    };
    ASSERT_EQ(g.pinnedCount, 0);
    ASSERT_NE(unpinnedCentre(4).x(), -1);
    ASSERT_TRUE(RealInput::click(&tabs, unpinnedCentre(4), Qt::RightButton));
    auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_NE(menu, nullptr);
    // The input box for the new name, typed into as the user types once it is up.
    bool asked = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &tabs, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box || asked)
            return;
        asked = true;
        EXPECT_TRUE(RealInput::typeInto(box->findChild<QLineEdit *>(), QStringLiteral("!Pinned")));
        RealInput::key(Qt::Key_Return);
    });
    poll.start();
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, menu->actions().value(0)));
    ASSERT_TRUE(asked);
    ASSERT_EQ(store->name(4), QStringLiteral("!Pinned"));

    // List 1 keeps its caption's width; the pinned tab is narrow.
    EXPECT_EQ(g.tabWidthAt(0), tabs.fontMetrics().horizontalAdvance(tabs.GetTabName(0)) + 36);
    EXPECT_EQ(g.tabWidthAt(4), TabStripGeometry::kPinnedTabWidth);
    const QPoint pinned(g.tabOffset + TabStripGeometry::kPinnedTabWidth / 2, 18);
    ASSERT_TRUE(RealInput::click(&tabs, unpinnedCentre(0)));
    EXPECT_EQ(store->activeTab(), 0);
    ASSERT_TRUE(RealInput::click(&tabs, pinned));
    EXPECT_EQ(store->activeTab(), 4);
    ASSERT_TRUE(RealInput::click(&tabs, unpinnedCentre(4)));
    EXPECT_EQ(store->activeTab(), 5); // list 6 follows list 4
    // A narrow window scrolls the other tabs; the pinned one stays where it is.
    form->SmartTabs->setFixedWidth(420);
    QApplication::processEvents();
    ASSERT_TRUE(g.scrollMode);
    auto *scroll = tabs.findChild<QTimer *>(QStringLiteral("ScrollTimer"));
    ASSERT_NE(scroll, nullptr);
    const QPoint rightArrow(tabs.width() - 34, 15);
    ASSERT_TRUE(RealInput::press(&tabs, rightArrow));
    for (int i = 0; i < 40; ++i) {
        QTimerEvent e(scroll->timerId());
        QCoreApplication::sendEvent(scroll, &e);
    }
    ASSERT_TRUE(RealInput::release(&tabs, rightArrow));
    ASSERT_GT(g.scrollOff, 0);
    ASSERT_TRUE(RealInput::click(&tabs, pinned));
    EXPECT_EQ(store->activeTab(), 4);
    EXPECT_EQ(unpinnedCentre(0).x(), -1); // list 1 scrolled out of view
}

// The alignment button shows the picture of the docking mode chosen from its menu, the same
// picture as the menu's entry, and another one for each mode.
TEST_F(ComposedPartsList, AlignmentButtonShowsThePictureOfTheChosenMode)
{
    QList<QImage> seen;
    for (const char *name :
         {"MNU_Left", "MNU_Top", "MNU_Right", "MNU_Bottom", "MNU_None", "MNU_Integrated"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(RealInput::click(form->ButtonPLAlignment));
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        ASSERT_EQ(menu, form->PopupMenuPartListAlignment);
        QAction *entry = form->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(RealInput::clickMenuEntry(menu, entry));
        const QImage shown = form->ButtonPLAlignment->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown, entry->icon().pixmap(16, 16).toImage());
        EXPECT_FALSE(seen.contains(shown));
        seen << shown;
    }
}

// Under the mouse the main window's show/hide button of the list window takes the font colour of
// the product panel as its face.
TEST_F(ComposedPartsList, ShowHideButtonHotTracksInTheProductPanelsFontColour)
{
    form->findChild<QAction *>(QStringLiteral("MNU_Left"))->trigger(); // the button shows
    auto *button = main->findChild<QToolButton *>(QStringLiteral("ShowPartslist"));
    const auto *panel = main->findChild<QWidget *>(QStringLiteral("PanelSingleSelect"));
    ASSERT_TRUE(button && panel);
    ASSERT_TRUE(RealInput::whyNotReachable(button).isEmpty())
        << qPrintable(RealInput::whyNotReachable(button));
    const QColor font = panel->palette().color(QPalette::WindowText);
    const auto fontShare = [&] {
        const QImage shot = button->grab().toImage();
        int hits = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                hits += QColor(shot.pixel(x, y)) == font ? 1 : 0;
        return double(hits) / (shot.width() * shot.height());
    };
    EXPECT_LT(fontShare(), 0.05); // at rest
    // The pointer over the button, as a user moves it there.
    QTest::mouseMove(main->windowHandle(), button->mapTo(main, button->rect().center()));
    QApplication::processEvents();
    ASSERT_TRUE(button->underMouse());
    EXPECT_GT(fontShare(), 0.5);
}

// The lists' menu names the active list in its full-copy entry and the selection in its
// quantity entry.
TEST_F(ComposedPartsList, ListMenuCaptionsNameTheListAndTheSelection)
{
    addProducts(3);
    selectRow(1);
    QTableView &list = view();
    ASSERT_TRUE(RealInput::click(
        list.viewport(), list.visualRect(list.model()->index(1, 1)).center(), Qt::RightButton));
    auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_EQ(menu, form->PopupMenuPartsList);
    const auto mainHint = [this](const char *name) {
        const auto *w = main->findChild<QWidget *>(QString::fromLatin1(name));
        return w ? w->toolTip() : QString();
    };
    ASSERT_FALSE(mainHint("BtnCopyAll").isEmpty());
    ASSERT_FALSE(mainHint("NoOfItemsInProductList").isEmpty());
    EXPECT_EQ(commands->PartsListCopyAll->text(),
              store->name(0) + u"[3] > " + mainHint("BtnCopyAll"));
    const QString quantity =
        store->activeModel()->headerData(Quantity, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(commands->CurrentSelectionQuantity->menuAction()->text(),
              mainHint("NoOfItemsInProductList") + u" [1] > " + quantity + u"..");
    RealInput::key(Qt::Key_Escape);
}

TEST_F(ComposedPartsList, FullCopyAsksTheExportOptionsAndGoesOnToWord)
{
    addProducts(4);
    view().selectionModel()->select(view().model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view().selectionModel()->select(view().model()->index(3, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    int answer = mrOk;
    int asked = 0;
    const auto options = [&](QDialog &dialog) {
        auto &d = static_cast<TExportForm &>(dialog);
        ++asked;
        Ui::ExportForm &u = d.ui();
        EXPECT_TRUE(u.ButtonWord->isVisibleTo(&d));
        EXPECT_TRUE(u.ButtonOutlook->isVisibleTo(&d));
        EXPECT_FALSE(u.CBQRCodeTypeWanted->isVisibleTo(&d));
        EXPECT_TRUE(u.CB_QuickData->isVisibleTo(&d)); // a short list
        EXPECT_EQ(u.CBSelItemsOnly->text(), texts().line(198) + u" [2]");
        // Named after the list window's copy button, docked or not.
        EXPECT_EQ(d.windowTitle(), commands->Copy_Image->toolTip());
        EXPECT_EQ(u.ButtonOK->text(), commands->Copy_Image->toolTip());
        u.CBSelItemsOnly->setChecked(true);
        u.CBWithLineNumbers->setChecked(true);
        u.CBWithTableHeader->setChecked(true);
        return answer;
    };
    prompts.dialogs.push_back(options);
    ASSERT_TRUE(commands->Copy_Image->isEnabled());
    commands->Copy_Image->click();
    ASSERT_EQ(asked, 1);
    // Header and the two selected rows, each numbered by its place in the list.
    const QStringList lines =
        QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[1].startsWith(u"2\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"4\t")) << lines[2].toStdString();

    // Word, from the list window standing beside the main window: the copy opens as a document;
    // a cancelled dialog copies nothing.
    form->findChild<QAction *>(QStringLiteral("MNU_Left"))->trigger();
    ASSERT_TRUE(form->isWindow());
    commands->Copy_Image->setToolTip(QStringLiteral("Copy the list")); // as a language names it
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    answer = mrWord;
    prompts.dialogs.push_back(options);
    commands->Copy_Image->click();
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(recorder->opened.front().isLocalFile());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    answer = mrCancel;
    prompts.dialogs.push_back(options);
    commands->Copy_Image->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
}

// A full copy links a configured row's own data sheet only where the catalogue service confirms
// the configuration. The rows are asked first, in the window's progress panel; a cancel there
// copies nothing.
TEST_F(ComposedPartsList, FullCopyAsksTheServiceForConfiguredDataSheets)
{
    CatalogueService &service = main->searchInput()->service();
    const auto askThe = [&service](const WebStandIn &standIn) {
        CatalogueServiceConfig config = service.config();
        config.Protocol = standIn.baseAddress();
        service.setConfig(config);
    };
    const ProductList &list = *main->catalogueView->productList();
    const Catalogue &c = *main->catalogueView->catalogue();
    QStringList npc;
    for (qsizetype r = 0; r < list.size() && npc.size() < 2; ++r)
        if (list.row(int(r)).BTN_ == u"F" && c.PARTNO_NPC.contains(list.row(int(r)).PARTNO_))
            npc << list.row(int(r)).PARTNO_;
    ASSERT_EQ(npc.size(), 2);
    PartsListRow a, b;
    a[Quantity] = b[Quantity] = QStringLiteral("1");
    a[PartNo] = npc[0];
    a[ID1] = QStringLiteral("CFG-A");
    b[PartNo] = npc[1];
    b[ID1] = QStringLiteral("CFG-B");
    store->addRows(store->activeTab() + 1, {a, b});
    ExportOptions &o = LaterWindows().optionsDialog()->options();
    o.links = {};
    o.links[2] = true; // data sheet
    o.setQuickData(false);
    scriptedPrompts(main->prompts()).dialogs.push_back([](QDialog &) { return int(mrOk); });
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    WebStandIn silent;
    ASSERT_TRUE(silent.start());
    silent.hold("/cat/xqarto/xqarto.asp");
    askThe(silent);
    commands->Copy_Image->click();
    ASSERT_TRUE(waitUntil([&] { return silent.requests().size() == 2; }));
    EXPECT_FALSE(commands->Copy_Image->isEnabled());
    form->PanelQuickAddInProgress->ButtonCancel->click();
    EXPECT_TRUE(commands->Copy_Image->isEnabled());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");

    WebStandIn answering;
    answering.data().cad[npc[0]] = {
        QStringLiteral("P"), QStringLiteral("X"), npc[0], QStringLiteral("CFG-A"), {}};
    ASSERT_TRUE(answering.start());
    askThe(answering);
    scriptedPrompts(main->prompts()).dialogs.push_back([](QDialog &) { return int(mrOk); });
    commands->Copy_Image->click();
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() != u"before"; }));
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_EQ(html.count(u"npc-datasheet-ui/datasheet.do?product=CFG-A"), 1) << html.toStdString();
    EXPECT_FALSE(html.contains(u"product=CFG-B")) << html.toStdString();
}

// Links copied from a parts list are built as the main window builds its own: a staff member's
// choice of the in-house order platform reaches the basket links of the copy.
TEST_F(ComposedPartsList, FullCopyLinksTakeTheMainWindowsBasketChoice)
{
    main->productInfo->options.staff = true;
    main->productInfo->options.olsChannel = false;
    addProducts(1);
    const QString partNo = store->activeModel()->rows().front()[PartNo];
    ASSERT_TRUE(chooseAllProducts(*main));
    selectProductRows(*main, {main->catalogueView->productList()->indexOfPartNo(partNo)});
    const QString shown =
        main->productInfo->linkLabel(QStringLiteral("LabelAdd2OnlineBasket"))->Link();
    // The address up to the quantity, which the row and the quantity field give separately.
    const QString address = shown.section(QStringLiteral("&q_1="), 0, 0);
    ASSERT_EQ(address,
              main->productInfo->options.hosts.orderPlatform + u"/addtobasket/wrap?m_1=" + partNo);
    ExportOptions &o = LaterWindows().optionsDialog()->options();
    o.links = {};
    o.links[PartsListCopies::Basket] = true;
    o.setQuickData(false);
    scriptedPrompts(main->prompts()).dialogs.push_back([](QDialog &) { return int(mrOk); });
    commands->Copy_Image->click();
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_TRUE(html.contains(u"href=\"" + address)) << html.toStdString();
}

// The mass download of a list, with the catalogue service and the web pages of the maker at the
// stand-in from the start.
class ComposedPartsListDownload : public ComposedPartsList {
protected:
    WebStandIn standIn;
    QTemporaryDir target;
    std::shared_ptr<OpenRecorder> folders = std::make_shared<OpenRecorder>();
    QStringList sheetRequests;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        ASSERT_TRUE(standIn.start());
        {
            SettingsStore settings(SettingsStore::defaultPath());
            settings.WriteString(QString::fromLatin1(WebServiceSettings::kServiceBaseAddress),
                                 standIn.baseAddress());
        }
        ComposedPartsList::SetUp();
        // Data sheets of parts and of configurations, in the old and the new portal's forms;
        // each answer names what was asked.
        const LanguageState &lang = main->productInfo->language;
        const auto sheet = [this](const RecordedRequest &r) {
            sheetRequests << QString::fromLatin1(r.target);
            return StandInAnswer{200, "OK", "application/pdf", "%PDF-1.4 web " + r.target};
        };
        standIn.setRoute("/" + lang.LangZep.toUtf8() + "/", sheet);
        standIn.setRoute("/cat/" + lang.LangPortal.toUtf8() + "/Qarto3WebDataSheet.asp", sheet);
        Launcher::instance().setStarter(folders);
    }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        ComposedPartsList::TearDown();
        PackRegistry::FreeArchiveRegistry();
    }
    // The user chooses the data sheets in the download button's menu and the target folder.
    ::testing::AssertionResult startDataSheetDownload()
    {
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            return ::testing::AssertionFailure() << "the list window did not show";
        scriptedPrompts(main->prompts()).folders.push_back(target.path());
        return RealInput::chooseCommand(
            form, form->findChild<QAction *>(QStringLiteral("MassDownloadDataSheet")));
    }
    // Runs the data-sheet download of the active list to its end.
    void downloadDataSheets()
    {
        QSignalSpy finished(&main->partsListExports().run().runs(), &ListRuns::finished);
        ASSERT_TRUE(startDataSheetDownload());
        ASSERT_TRUE(finished.count() > 0 || finished.wait(kPatienceMs));
    }
    QByteArray file(const QString &name) const
    {
        QFile f(QDir(target.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll()
                                           : QByteArray("(missing " + name.toUtf8() + ')');
    }
    QStringList files() const { return QDir(target.path()).entryList(QDir::Files, QDir::Name); }
    QString sheetName(const PartsListRow &row) const
    {
        return *ListRuns::dataSheetName(row, main->productInfo->language.LangxQarto);
    }
};

// Configured rows are checked with the catalogue service first, four at a time in the list's
// progress panel, which can cancel the download before it starts; a row whose configuration the
// service confirms then downloads its configuration's own data sheet, every other row its part's.
TEST_F(ComposedPartsListDownload, DataSheetsOfConfiguredRowsAreCheckedFirst)
{
    const ProductList &list = *main->catalogueView->productList();
    const Catalogue &c = *main->catalogueView->catalogue();
    std::vector<PartsListRow> rows;
    for (qsizetype r = 0; r < list.size() && rows.size() < 5; ++r) {
        const TListData &t = list.row(int(r));
        if (t.BTN_ != u"F" || !c.PARTNO_NPC.contains(t.PARTNO_))
            continue;
        PartsListRow row;
        row[Quantity] = QStringLiteral("1");
        row[PartNo] = t.PARTNO_;
        row[ID1] = QStringLiteral("CFG-%1").arg(rows.size());
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 5u);
    store->addRows(store->activeTab() + 1, rows);
    CatalogueService &service = main->searchInput()->service();
    const CatalogueServiceConfig answering = service.config();

    WebStandIn silent;
    ASSERT_TRUE(silent.start());
    silent.hold("/cat/xqarto/xqarto.asp");
    CatalogueServiceConfig held = answering;
    held.Protocol = silent.baseAddress();
    service.setConfig(held);
    ASSERT_TRUE(startDataSheetDownload());
    ASSERT_TRUE(waitUntil([&] { return silent.requests().size() == 4; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(silent.requests().size(), 4);
    EXPECT_TRUE(form->PanelQuickAddInProgress->isVisibleTo(form));
    ASSERT_TRUE(RealInput::click(form->PanelQuickAddInProgress->ButtonCancel));
    EXPECT_FALSE(main->partsListExports().run().runs().isRunning());
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(folders->opened.empty());

    service.setConfig(answering);
    standIn.data().cad[rows[0][PartNo]] = {
        QStringLiteral("P"), QStringLiteral("X"), rows[0][PartNo], rows[0][ID1], {}};
    downloadDataSheets();
    EXPECT_EQ(files().size(), rows.size()) << files().join(u' ').toStdString();
    EXPECT_TRUE(file(sheetName(rows[0])).contains("npc-datasheet-ui/datasheet.do?product=CFG-0"))
        << file(sheetName(rows[0])).toStdString();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_TRUE(file(sheetName(rows[i])).contains(rows[i][PartNo].toUtf8()));
        EXPECT_FALSE(file(sheetName(rows[i])).contains("npc-datasheet"));
    }
    ASSERT_EQ(folders->opened.size(), 1u);
    EXPECT_EQ(folders->opened[0], QUrl::fromLocalFile(target.path()));
}

// With the release's data-sheet pack beside the program, the download takes the sheets from the
// pack, as the detail panel's data-sheet button does, and asks the web for none.
class ComposedPartsListWithDataSheetPack : public ComposedPartsListDownload {
protected:
    QTemporaryDir exe;
    QStringList partNos;
    void prepare() override
    {
        ProductList list; // the window builds its own at the first activation, after this
        list.build(CatalogueFixture::release(), {});
        PackWriter pack;
        pack.setExtensions(".pdf");
        for (int r : list.order()) {
            const TListData &t = list.row(r);
            if (t.IsAccCategory || t.IsAccessory || !t.BTN_.isEmpty() || t.TYPE_.isEmpty())
                continue;
            partNos << t.PARTNO_;
            pack.addMember((t.PARTNO_ + u".pdf").toUtf8(), "%PDF-1.4 pack " + t.PARTNO_.toUtf8());
            if (partNos.size() == 2)
                break;
        }
        ASSERT_TRUE(pack.write(exe.filePath(QStringLiteral("202107.DAT"))));
        main->context().ExeDir = exe.path() + u'/';
    }
};

TEST_F(ComposedPartsListWithDataSheetPack, DataSheetsComeFromThePack)
{
    ASSERT_EQ(partNos.size(), 2);
    std::vector<PartsListRow> rows(2);
    for (int i = 0; i < 2; ++i) {
        rows[std::size_t(i)][Quantity] = QStringLiteral("1");
        rows[std::size_t(i)][PartNo] = partNos[i];
    }
    store->addRows(store->activeTab() + 1, rows);
    downloadDataSheets();
    for (const PartsListRow &row : rows)
        EXPECT_EQ(file(sheetName(row)), QByteArray("%PDF-1.4 pack " + row[PartNo].toUtf8()))
            << files().join(u'|').toStdString();
    EXPECT_TRUE(sheetRequests.isEmpty()) << sheetRequests.join(u' ').toStdString();
}

// The platform exchange shows its instructions in the program's instructions dialog, in the
// language's texts: two steps for the export, three for the import, which goes on only with OK.
TEST_F(ComposedPartsList, PlatformExchangeFollowsTheInstructionsDialog)
{
    TxQartoImportExport *dialog = windows().xQartoImportExport;
    ASSERT_NE(dialog, nullptr);
    PlatformExchangeCommand &exchange = main->partsListExports().platform();
    const auto answer = [&](bool ok, QStringList *shown) {
        scriptedPrompts(main->prompts()).dialogs.push_back([=](QDialog &shownDialog) {
            EXPECT_EQ(&shownDialog, dialog);
            for (QLabel *l :
                 {dialog->Label_TextEins, dialog->Label_TextZwei, dialog->Label_TextDrei})
                if (l->isVisibleTo(dialog))
                    *shown << l->text();
            if (ok)
                dialog->ButtonOK->click();
            else
                dialog->reject();
            return dialog->result();
        });
    };
    addProducts(2);
    QStringList exportSteps, importSteps;
    answer(true, &exportSteps);
    exchange.Export_To_xQartoClick();
    EXPECT_EQ(exportSteps, QStringList({texts().line(161), texts().line(162)}));
    EXPECT_EQ(dialog->GroupBoxxQarto->title(), texts().line(159));

    // The basket's copy: a heading line, then a product a line.
    const auto &exported = store->activeModel()->rows();
    QGuiApplication::clipboard()->setText(u"PartNo\tQty\r\n" + exported[0][PartNo] + u"\t1\r\n" +
                                          exported[1][PartNo] + u"\t1\r\n");
    store->setActiveTab(1);
    answer(false, &importSteps);
    exchange.Import_From_xQartoClick();
    EXPECT_EQ(store->activeModel()->rowCount(), 0);
    EXPECT_EQ(importSteps, QStringList({texts().line(160), texts().line(161), texts().line(163)}));
    answer(true, &importSteps);
    exchange.Import_From_xQartoClick();
    ASSERT_EQ(store->activeModel()->rowCount(), 2);
    // The rows take the delivery date the detail panel's button shows.
    const QString shownDate = main->productInfo->controls().BtnDeliveryDate->text();
    ASSERT_FALSE(shownDate.isEmpty());
    for (const PartsListRow &row : store->activeModel()->rows())
        EXPECT_EQ(row[DelTime], shownDate);
}

// A customer search-key file that leaves fast type off.
class CustomerKeysPartsList : public ComposedPartsList {
protected:
    QTemporaryDir data;
    void prepare() override
    {
        // The demo folder, with fast type switched off.
        const QDir demo(demoAddOnFolder());
        for (const QString &name : demo.entryList(QDir::Files)) {
            QFile in(demo.filePath(name));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QFile out(data.filePath(name));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(in.readAll().replace("ShowFastType=1", "ShowFastType=0"));
        }
        useDemoAddOnFolder(*main);
        main->context().FolderLocation = data.path() + u'/';
    }
};

TEST_F(CustomerKeysPartsList, QuickAddOffersTheCustomerLayout)
{
    TQuickAddForm *quickAdd = windows().QuickAddForm;
    EXPECT_TRUE(quickAdd->RB_CustPartNo->isVisibleTo(quickAdd));
    EXPECT_TRUE(quickAdd->PanelQC->isVisibleTo(quickAdd));
    EXPECT_EQ(quickAdd->PanelQC->palette().color(QPalette::Window), QColor(Qt::yellow));
}

// The customer layout's option carries the customer's own name for its keys, where the user can
// tick it, in the window the user opens.
TEST_F(CustomerKeysPartsList, QuickAddCustomerOptionCarriesTheKeyFilesName)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QString caption;
    QString unreachable = QStringLiteral("not opened");
    scriptedPrompts(main->prompts()).dialogs.push_back([&](QDialog &d) {
        auto &q = static_cast<TQuickAddForm &>(d);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        q.RB_CustPartNo->setChecked(true);
        caption = q.QC_CustPartNo->text();
        unreachable = RealInput::whyNotReachable(q.QC_CustPartNo);
        d.hide();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(RealInput::click(commands->QuickAddButton));
    EXPECT_EQ(caption, u"ACME No.");
    EXPECT_TRUE(unreachable.isEmpty()) << qPrintable(unreachable);
}

TEST_F(ComposedPartsList, QuickAddHidesTheCustomerLayoutAndWarnsOfLongPastesOnly)
{
    TQuickAddForm *quickAdd = windows().QuickAddForm;
    EXPECT_FALSE(quickAdd->RB_CustPartNo->isVisibleTo(quickAdd));
    addProducts(1);
    const QString partNo = store->activeModel()->rows()[0][PartNo];
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    quickAdd->QA_Type->setChecked(false);
    const struct {
        int lines;
        QStringList expected;
    } cases[] = {
        {1000, {}},
        // The spreadsheet takes such a list whole: the notice names no limit of it.
        {1001, {QStringLiteral("You are about to add 1001 items to the parts list.")}},
    };
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (const auto &c : cases) {
        prompts.clear();
        prompts.dialogs.push_back([](QDialog &) { return int(QDialog::Accepted); });
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << u"1\t" + partNo;
        QGuiApplication::clipboard()->setText(lines.join(u'\n'));
        QSignalSpy done(&commands->quickAddRunner(), &QuickAddRunner::finished);
        ASSERT_TRUE(RealInput::click(commands->QuickAddButton)) << c.lines;
        ASSERT_TRUE(done.count() > 0 || done.wait(20000)) << c.lines;
        EXPECT_EQ(prompts.messages(), c.expected) << c.lines;
    }
}

// The copy form and the spreadsheet form of one options dialog, shown in turn by the user's keys
// and clicks: every button stays where the user can press it, also from the second showing on.
TEST_F(ComposedPartsList, EveryButtonOfTheOptionsDialogStaysReachable)
{
    addProducts(1);
    form->show();
    TExportForm &dialog = *LaterWindows().optionsDialog();
    Ui::ExportForm &u = dialog.ui();
    const std::vector<QPushButton *> copyButtons = {u.ButtonWord, u.ButtonOutlook, u.ButtonOK};
    const struct {
        const char *showing;
        Qt::Key key; // with Ctrl
        std::vector<QPushButton *> buttons;
    } showings[] = {
        {"first copy", Qt::Key_C, copyButtons},           {"second copy", Qt::Key_C, copyButtons},
        {"first sheet", Qt::Key_E, {u.ButtonOK}},         {"second sheet", Qt::Key_E, {u.ButtonOK}},
        {"copy after the sheet", Qt::Key_C, copyButtons},
    };
    for (const auto &s : showings) {
        const auto byKeys = [&]() -> ::testing::AssertionResult {
            if (auto clicked = RealInput::clickItem(&view(), view().model()->index(0, PartNo));
                !clicked)
                return clicked;
            RealInput::key(s.key, Qt::ControlModifier);
            return ::testing::AssertionSuccess();
        };
        EXPECT_TRUE(lookAtOptionsDialog(byKeys, [&](TExportForm &shown) {
            for (QPushButton *b : s.buttons) {
                EXPECT_TRUE(b->isVisible()) << s.showing << ": " << qPrintable(b->objectName());
                EXPECT_FALSE(b->icon().isNull())
                    << s.showing << ": " << qPrintable(b->objectName());
            }
            // Some boxes go without a caption beside their legend: reachable is what counts.
            // The options scroll inside the dialog: the user scrolls to each.
            for (QAbstractButton *b : shown.findChildren<QAbstractButton *>()) {
                if (!b->isVisible())
                    continue;
                EXPECT_TRUE(RealInput::scrollIntoView(b))
                    << s.showing << ": " << qPrintable(b->objectName());
            }
        })) << s.showing;
    }
}

// The options dialog keeps its fixed size, so that it fits beside the main window on a small
// screen, whatever room our fonts need: the options scroll inside it, every control can be reached,
// and the box that ticks every link kind stands in the links group's caption line.
TEST_F(ComposedPartsList, OptionsDialogKeepsItsSizeAndEveryControlInReach)
{
    addProducts(1);
    form->show();
    // The boxes the dialog shows without a caption, beside their legend or in a caption line, and
    // the move buttons, which draw their arrows.
    const QStringList captionless = {
        "ButtonUp",           "ButtonDown",         "CB_AsLinks",
        "CB_AllLinks",        "CB_ColourCodes",     "CBAddLinkLanguage1",
        "CBAddLinkLanguage2", "CBAddLinkLanguage3", "CBAddLinkLanguage4"};
    for (const auto &r : optionsRoutes()) {
        ASSERT_TRUE(r.button) << r.route;
        EXPECT_TRUE(lookAtOptionsDialog(r.button, [&](TExportForm &dialog) {
            Ui::ExportForm &u = dialog.ui();
            EXPECT_EQ(dialog.size(), QSize(357, 597)) << r.route;
            QStringList faults;
            for (const QString &fault : RealInput::unreachableControls(&dialog)) {
                const bool meant = fault.endsWith(u"has neither caption nor picture") &&
                                   std::any_of(captionless.begin(), captionless.end(),
                                               [&](const QString &n) { return fault.contains(n); });
                if (!meant)
                    faults << fault;
            }
            EXPECT_EQ(faults.join(u'\n').toStdString(), "") << r.route;
            EXPECT_EQ(RealInput::whyNotReachable(u.ButtonOK).toStdString(), "") << r.route;
            // Every link kind shows its whole caption, the "*" of the further languages
            // included, without scrolling sideways.
            QListWidget *links = u.CBExportLinks;
            EXPECT_FALSE(links->horizontalScrollBar()->isVisible()) << r.route;
            EXPECT_LE(links->viewport()->mapTo(&dialog, QPoint(links->viewport()->width(), 0)).x(),
                      dialog.width())
                << r.route;
            QStyleOptionViewItem look;
            look.initFrom(links);
            for (int k = 0; k < links->count(); ++k) {
                const QModelIndex entry = links->model()->index(k, 0);
                const int needed = links->itemDelegate()->sizeHint(look, entry).width();
                const QRect drawn = links->visualItemRect(links->item(k));
                EXPECT_GE(drawn.width(), needed) << r.route << " " << k;
                EXPECT_LE(drawn.left() + needed, links->viewport()->width())
                    << r.route << " " << links->item(k)->text().toStdString();
            }

            const QRect box(u.CB_AllLinks->mapTo(u.GBLinks, QPoint()), u.CB_AllLinks->size());
            EXPECT_LT(box.center().y(), u.CBExportLinks->geometry().top()) << r.route;
            EXPECT_TRUE(RealInput::scrollIntoView(u.CB_AllLinks)) << r.route;
            for (const Qt::CheckState state : {Qt::Checked, Qt::Unchecked}) {
                EXPECT_TRUE(RealInput::click(u.CB_AllLinks)) << r.route;
                for (int k = 0; k < u.CBExportLinks->count(); ++k)
                    EXPECT_EQ(u.CBExportLinks->item(k)->checkState(), state) << r.route << k;
            }
        })) << r.route;
    }
}

// The options dialog opens centred on the parts-list window and 80 pixels below its top, where
// that window shows on the screen: inside a main window away from the screen's corner, and on its
// own, by either route; always whole on the screen, where its buttons can be pressed.
TEST_F(ComposedPartsList, OptionsDialogOpensOnTheListWindowWhereverItShows)
{
    addProducts(1);
    const QRect area = main->screen()->availableGeometry();
    for (const ListPlace &p : listPlaces()) {
        const std::string where = p.name();
        ASSERT_TRUE(putList(p, 300));
        const QRect list =
            form->isWindow()
                ? form->frameGeometry()
                : QRect(main->geometry().topLeft() + form->mapTo(main, QPoint()), form->size());
        for (const auto &r : optionsRoutes()) {
            ASSERT_TRUE(r.button) << r.route;
            QRect frame;
            QPoint wanted; // centred by the dialog's own width, 80 pixels below the list's top
            const auto place = [&](TExportForm &d) {
                frame = d.frameGeometry();
                wanted = QPoint(list.left() + list.width() / 2 - d.width() / 2, list.top() + 80);
            };
            EXPECT_TRUE(lookAtOptionsDialog(r.button, place)) << r.route << " " << where;
            EXPECT_TRUE(area.contains(frame)) << r.route << " " << where;
            // Where it is whole there, exactly; otherwise pulled in no further than needed.
            EXPECT_EQ(frame.topLeft(),
                      MainLayout::KeepFormOnScreen(QRect(wanted, frame.size()), area))
                << r.route << " " << where;
        }
    }
}

// The window started in German, with what a test stores before the start.
class ComposedGermanWindow : public ComposedPartsList {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        {
            SettingsStore stored(SettingsStore::defaultPath());
            stored.WriteBool(QStringLiteral("OverwriteLanguage2018_03"), true);
            stored.WriteInteger(QStringLiteral("OverwriteLanguageIndex"), 4); // "DE – Deutsch"
            storeBeforeStart(stored);
        }
        ComposedPartsList::SetUp();
    }
    virtual void storeBeforeStart(SettingsStore &) {}
};

// The options dialog is made once the start has settled, or at once when the user asks for it
// sooner. Either way it shows the start language's captions and the stored choices.
class ComposedPartsListStoredChoices : public ComposedGermanWindow {
protected:
    void storeBeforeStart(SettingsStore &stored) override
    {
        stored.WriteBool(QStringLiteral("QuickData"), true);
    }
    // Ctrl+C on a row of a list of `rows` opens the dialog, as the user opens it; `check` looks
    // at it as shown, and it is cancelled.
    void openOptionsDialog(int rows,
                           const std::function<void(QDialog &, const Ui::ExportForm &)> &check)
    {
        addProducts(rows);
        form->show();
        bool shown = false;
        scriptedPrompts(main->prompts()).dialogs.push_back([&](QDialog &d) {
            shown = true;
            check(d, static_cast<TExportForm &>(d).ui());
            return int(mrCancel);
        });
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(0, PartNo)));
        RealInput::key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(shown);
    }
    void expectTheOptionsDialogAsStored()
    {
        openOptionsDialog(1, [this](QDialog &, const Ui::ExportForm &u) {
            EXPECT_TRUE(u.CB_QuickData->isChecked());
            EXPECT_EQ(u.LabelAddLangauge->text(), u'*' + texts().line(205));
            EXPECT_NE(u.LabelAddLangauge->text(), u"*Additional language links");
            EXPECT_TRUE(u.CBExport->count() > 0 && u.CBExport->item(0)->text() == texts().line(15));
        });
    }
};

// From 100 rows the full copy offers no quick data: the box is hidden and unchecked, though the
// stored choice had it.
TEST_F(ComposedPartsListStoredChoices, QuickDataIsUncheckedWhereALongListHidesIt)
{
    openOptionsDialog(100, [](QDialog &d, const Ui::ExportForm &u) {
        EXPECT_FALSE(u.CB_QuickData->isVisibleTo(&d));
        EXPECT_FALSE(u.CB_QuickData->isChecked());
    });
}

TEST_F(ComposedPartsListStoredChoices, OptionsDialogAskedForAtOnce)
{
    expectTheOptionsDialogAsStored();
}

TEST_F(ComposedPartsListStoredChoices, OptionsDialogMadeOnceTheStartSettled)
{
    ASSERT_TRUE(QTest::qWaitFor([] { return windows().ExportForm != nullptr; }, 5000));
    expectTheOptionsDialogAsStored();
}

// The key menus' entries read as the window's controls are captioned, not as the English names
// the menus fall back on.
TEST_F(ComposedGermanWindow, KeyMenuEntriesReadAsTheirControlsAreCaptioned)
{
    const auto plain = [](QString s) {
        return s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    };
    QWidget *partsList = form;
    const QAction *returnAddsToList = main->findChild<QAction *>(QStringLiteral("RET_PL"));
    const auto *deleteAll = partsList->findChild<QAbstractButton *>(QStringLiteral("DelAll"));
    ASSERT_TRUE(returnAddsToList);
    ASSERT_TRUE(deleteAll);
    ASSERT_NE(plain(deleteAll->toolTip()), u"Delete all"); // the texts are German
    const struct {
        int group, code;
        QString caption;
    } cases[] = {
        {0, 1, plain(returnAddsToList->text())},
        {10, 11, plain(deleteAll->toolTip())},
    };
    // The button's menu runs until it is left: F1 and its groups are opened from within it.
    QStringList seen;
    QTimer::singleShot(0, [&] {
        const auto closeAll = qScopeGuard([] {
            while (QWidget *popup = RealInput::openPopup())
                popup->close();
        });
        auto *keysMenu = qobject_cast<QMenu *>(RealInput::openPopup());
        ASSERT_TRUE(keysMenu);
        QMenu *f1 = main->shell()->functionKeys()->keyMenu(1);
        ASSERT_TRUE(RealInput::clickMenuEntry(keysMenu, f1->menuAction()));
        ASSERT_TRUE(QTest::qWaitFor([f1] { return f1->isVisible(); }));
        for (const auto &c : cases) {
            QMenu *group = nullptr;
            for (QAction *a : f1->actions())
                if (a->menu() && a->data() == QVariant(c.group) && !group)
                    group = a->menu();
            ASSERT_TRUE(group) << c.group;
            if (!group->isVisible()) {
                ASSERT_TRUE(RealInput::clickMenuEntry(f1, group->menuAction()));
                ASSERT_TRUE(QTest::qWaitFor([group] { return group->isVisible(); }));
            }
            QAction *entry = main->shell()->functionKeys()->entry(1, c.code);
            ASSERT_TRUE(entry && entry->isVisible() && group->actions().contains(entry)) << c.code;
            seen << entry->text();
        }
    });
    ASSERT_TRUE(RealInput::click(main->shell()->ToolButton7));
    QStringList expected;
    for (const auto &c : cases)
        expected << c.caption;
    EXPECT_EQ(seen, expected);
}

// The start makes the shown list's view only, the others once it has settled. A list the user
// opens, before or after a language switch, shows the column titles of the language and the zoom
// the first list shows.
class ComposedGermanLists : public ComposedGermanWindow {
protected:
    void showTheWindow()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        ASSERT_EQ(store->activeTab(), 0);
        ASSERT_FALSE(form->SmartTabs->geometry().scrollMode);
    }
    void openList(int tab)
    {
        const TabStripGeometry &g = form->SmartTabs->geometry();
        const int at = g.tabAtPlace(tab);
        ASSERT_TRUE(
            RealInput::click(form->SmartTabs, QPoint(g.tabLeft(at) + g.tabWidthAt(at) / 2, 18)));
        ASSERT_EQ(store->activeTab(), tab);
    }
    void expectAsTheFirstList(const char *when)
    {
        SCOPED_TRACE(when);
        const QTableView *first = form->listView(1);
        QTableView *shown = form->activeList();
        ASSERT_TRUE(shown && shown != first);
        EXPECT_EQ(form->Lists->currentWidget(), shown);
        EXPECT_EQ(shown->model()->headerData(Remarks, Qt::Horizontal).toString(),
                  texts().line(206));
        for (int c = 0; c < PartsListColumn::Count; ++c)
            EXPECT_EQ(shown->model()->headerData(c, Qt::Horizontal),
                      first->model()->headerData(c, Qt::Horizontal))
                << "column " << c;
        EXPECT_EQ(shown->font().pointSize(), first->font().pointSize());
        EXPECT_EQ(shown->horizontalHeader()->font().pointSize(),
                  first->horizontalHeader()->font().pointSize());
        EXPECT_EQ(shown->verticalHeader()->defaultSectionSize(),
                  first->verticalHeader()->defaultSectionSize());
        // Fresh lists: the same stored widths, each column at least as wide as its title.
        for (int c = 0; c < PartsListColumn::Count; ++c)
            EXPECT_EQ(shown->columnWidth(c), first->columnWidth(c)) << "column " << c;
    }
};

// The start's making of the views not shown is held back: each list's view is made by the click
// that opens it.
class ComposedGermanListsOpenedFirst : public ComposedGermanLists {
protected:
    void prepare() override { windows().PartsListViewsDue = false; }
};

TEST_F(ComposedGermanListsOpenedFirst, BeforeAndAfterALanguageSwitch)
{
    showTheWindow();
    EXPECT_EQ(form->madeListView(4), nullptr);
    openList(3);
    expectAsTheFirstList("German start");

    // Another language, then list 6 opened for the first time.
    const QString german = texts().line(206);
    main->LanguageCB->setCurrentIndex(35);
    main->language()->LanguageCB_Change();
    ASSERT_NE(texts().line(206), german);
    EXPECT_EQ(form->madeListView(6), nullptr);
    openList(5);
    expectAsTheFirstList("after the switch");
}

TEST_F(ComposedGermanLists, OpenedOnceTheStartSettled)
{
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->madeListView(10) != nullptr; }, 5000));
    showTheWindow();
    openList(9);
    expectAsTheFirstList("German start");
}

TEST_F(ComposedPartsList, ListCommandsFollowTheMainWindowAndTheLanguage)
{
    const auto action = [this](const char *name) {
        return form->findChild<QAction *>(QString::fromLatin1(name));
    };
    const auto mainShows = [this](const char *name) {
        auto *w = main->findChild<QWidget *>(QString::fromLatin1(name));
        return w && !w->isHidden();
    };
    // Not staff, no local platform.
    for (const char *name : {"SAPXLS_Export", "PartsListExportToSap", "Export_To_xQarto",
                             "Import_From_xQarto", "ToolButton4"}) {
        ASSERT_NE(action(name), nullptr) << name;
        EXPECT_FALSE(action(name)->isVisible()) << name;
    }
    EXPECT_EQ(action("ImageBasket")->isVisible(), mainShows("BtnAdd2Basket"));
    EXPECT_EQ(action("PartsListAdd2Basket")->isVisible(), mainShows("BtnAdd2Basket"));
    EXPECT_EQ(action("Add2Schemlin")->isVisible(), mainShows("ButtonAdd2Schemlin"));
    EXPECT_EQ(action("PartsListAddToSchemlin")->isVisible(), mainShows("ButtonAdd2Schemlin"));
    // So do the main window's clipboard and Return actions.
    for (const char *name : {"AT_Schemlin", "RET_Schemlin"}) {
        const auto *entry = main->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->isVisible(), mainShows("ButtonAdd2Schemlin")) << name;
    }
    auto *cadBasket = form->findChild<QToolButton *>(QStringLiteral("BtnCADBasket"));
    ASSERT_NE(cadBasket, nullptr);
    EXPECT_EQ(cadBasket->isVisibleTo(form), mainShows("BtnCADMulti"));
    EXPECT_EQ(action("PartsListExportToSap")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(action("PartsListAddToSchemlin")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(action("PartsListAdd2Basket")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));

    addProducts(2);
    Q_EMIT form->PopupMenuPartsList->aboutToShow();
    const QString tab = store->name(0) + u"[2]";
    EXPECT_EQ(action("PartsListExporttoExcel")->text(),
              tab + u" > " + action("ExcelRun")->toolTip());
    EXPECT_EQ(action("PartsListExportToSap")->text(), tab + u" > Kavro SAP Export - PS Module");

    // Language lines of the tool bar and the delete-all dialog.
    EXPECT_EQ(action("BtnSPCCompare")->iconText(), texts().line(221));
    EXPECT_EQ(action("Add2Schemlin")->iconText(), texts().line(222));
    TPartsListFormDeleteAllItems *deleteAll = windows().PartsListFormDeleteAllItems;
    EXPECT_EQ(deleteAll->CheckBoxSelectAll->text(), texts().line(181));
    EXPECT_EQ(deleteAll->CheckBoxResetSelectedNames->text(), texts().line(220));
}

// Load and Save are as wide as their captions need in every language, Save right beside Load.
TEST_F(ComposedPartsList, LoadAndSaveShowTheirWholeCaptionInEveryLanguage)
{
    for (const QString &language : {QStringLiteral("FR – Français"), QStringLiteral("DE – Deutsch"),
                                    QStringLiteral("EN – English")}) {
        SCOPED_TRACE(language.toStdString());
        const int index = main->LanguageCB->findText(language, Qt::MatchStartsWith);
        ASSERT_GE(index, 0);
        main->LanguageCB->setCurrentIndex(index);
        main->language()->LanguageCB_Change();
        QApplication::processEvents();
        const QFontMetrics metrics = main->fontMetrics();
        for (QToolButton *b : {form->ButtonLoadPL, form->ButtonSavePL}) {
            EXPECT_EQ(b->width(), metrics.horizontalAdvance(b->text()) + 30)
                << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_EQ(RealInput::whyNotReachable(b), QString());
        }
        EXPECT_EQ(form->ButtonSavePL->x(), form->ButtonLoadPL->x() + form->ButtonLoadPL->width() +
                                               form->PanelBottom->layout()->spacing());
    }
}

TEST_F(ComposedPartsList, MainWindowMenusSwitchAndEmptyLists)
{
    addProducts(2);
    store->setActiveTab(2);
    addProducts(3);
    const auto mainAction = [this](const QString &name) {
        return main->findChild<QAction *>(name);
    };
    ASSERT_NE(mainAction(QStringLiteral("PL1")), nullptr);
    EXPECT_EQ(mainAction(QStringLiteral("PL3"))->text(), store->name(2) + u"[3]");
    EXPECT_EQ(mainAction(QStringLiteral("DelAllPL1"))->text(), store->name(0) + u"[2]");
    EXPECT_EQ(mainAction(QStringLiteral("DeleteAllEntriesInPartsList"))->text(), texts().line(45));
    EXPECT_EQ(mainAction(QStringLiteral("DelAllItemsPartsList"))->text(),
              texts().line(45) + u" > " + store->name(2) + u"[3]");

    mainAction(QStringLiteral("PL1"))->trigger();
    EXPECT_EQ(store->activeTab(), 0);
    EXPECT_EQ(form->SmartTabs->ActiveTab(), 0);
    // The product list's menu empties lists.
    auto *products = main->findChild<QTreeView *>(QStringLiteral("ProductList"));
    ASSERT_NE(products, nullptr);
    const auto onAProduct = [products](const QList<QAction *> &path) {
        const QModelIndex row = products->model()->index(0, 1);
        products->scrollTo(row);
        return RealInput::chooseInMenu(products->viewport(), path,
                                       products->visualRect(row).center(), Qt::RightButton);
    };
    ASSERT_TRUE(onAProduct({mainAction(QStringLiteral("DeleteAllEntriesInPartsList")),
                            mainAction(QStringLiteral("DelAllPL3"))}));
    EXPECT_EQ(store->model(3)->rowCount(), 0);
    EXPECT_EQ(store->model(1)->rowCount(), 2);
    // the active list
    ASSERT_TRUE(onAProduct({mainAction(QStringLiteral("DelAllItemsPartsList"))}));
    EXPECT_EQ(store->model(1)->rowCount(), 0);
    EXPECT_EQ(form->windowTitle(), texts().line(53) + u" - " + store->name(0) + u"[0]");
}

TEST_F(ComposedPartsList, CompareFollowsTheSelectionAndItsMenusCopyTheLinks)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    addProducts(3);
    const auto action = [this](const char *name) {
        return form->findChild<QAction *>(QString::fromLatin1(name));
    };
    QAction *compare = action("Compare");
    ASSERT_NE(compare, nullptr);
    ASSERT_NE(compare->menu(), nullptr);
    EXPECT_EQ(compare->menu()->objectName(), u"PopupMenu_ProductCompare");
    ASSERT_NE(action("BtnSPCCompare")->menu(), nullptr);
    for (const char *name : {"CopyProductCompareLink", "MenuItemProductCompare",
                             "OutlookProductCompare", "FFProductCompare", "EDProductCompare",
                             "CopyLinkSPCCompare", "MenuItemSPCCompare", "EDSPCCompare"})
        EXPECT_NE(action(name), nullptr) << name;

    selectRow(0);
    EXPECT_FALSE(compare->isVisible());
    EXPECT_FALSE(action("PartsListCompare")->isVisible());
    view().selectionModel()->select(view().model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(compare->isVisible());
    EXPECT_TRUE(action("PartsListCompare")->isVisible());
    EXPECT_FALSE(action("BtnSPCCompare")->isVisible()); // no products of the ID-code tool

    const auto &rows = store->activeModel()->rows();
    ASSERT_TRUE(chooseCompareEntry(*form, "CopyProductCompareLink"));
    const QString link = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(link.contains(rows[0][PartNo]) && link.contains(rows[2][PartNo]))
        << link.toStdString();
    EXPECT_FALSE(link.contains(rows[1][PartNo]));
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(chooseCompareEntry(*form, "MenuItemProductCompare"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(rows[2][PartNo]))
        << QGuiApplication::clipboard()->text().toStdString();
}

// The spare-parts comparison of a target and an original product copies its two lines as lines,
// not as the markup's escaped text.
TEST_F(ComposedPartsList, SparePartsComparisonCopiesItsTwoLines)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const ProductList &list = *main->catalogueView->productList();
    std::vector<PartsListRow> rows;
    for (const QString partNo : {QStringLiteral("5720238"), QStringLiteral("601448")}) {
        const int r = list.indexOfPartNo(partNo);
        ASSERT_GE(r, 0) << qPrintable(partNo);
        PartsListRow row;
        row[Quantity] = QStringLiteral("1");
        row[PartNo] = partNo;
        row[Type] = list.row(r).TYPE_;
        row[ID1] = list.row(r).TYPE_;
        rows.push_back(row);
    }
    store->addRows(store->activeTab() + 1, rows);
    ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(0, Type)));
    ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(1, Type), Qt::ControlModifier));
    QAction *spc = form->findChild<QAction *>(QStringLiteral("BtnSPCCompare"));
    ASSERT_TRUE(spc && spc->isVisible());
    auto *button = qobject_cast<QToolButton *>(form->ToolBar1->widgetForAction(spc));
    ASSERT_NE(button, nullptr);
    waitUntil([button] { return button->isVisible(); });
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(
        chooseFromButtonMenu(button, QPoint(button->width() - 4, button->height() / 2),
                             form->findChild<QAction *>(QStringLiteral("MenuItemSPCCompare"))));
    const QString html = QGuiApplication::clipboard()->mimeData()->html();
    EXPECT_FALSE(html.contains(u"&lt;br&gt;")) << qPrintable(html);
    const QString target = spc->iconText() + u": " + rows[0][ID1] + u"    ";
    EXPECT_TRUE(html.contains(u"<br>" + target.toHtmlEscaped() + u"<br>")) << qPrintable(html);
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    EXPECT_TRUE(lines.contains(target)) << qPrintable(lines.join(u'|'));
}

// Ctrl+click, the multiple selection the compare hint asks for: Ctrl opens the cell editor at the
// last click, the click closes it unwritten and adds the row. The tool bar's delete button then
// deletes both rows and no cell of the others changes; the compare menu's link carries both
// products. Clicked where they are drawn, Ctrl pressed and released as a user's hand does.
TEST_F(ComposedPartsList, CtrlClickedRowsAreWhatTheToolBarCommandsTake)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    addProducts(5);
    const auto &rows = store->activeModel()->rows();
    ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(3, Type)));
    ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(1, Type), Qt::ControlModifier));
    EXPECT_EQ(selected(), (QList<int>{1, 3}));
    EXPECT_FALSE(form->activeList()->IsEditorVisible());

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(copyCompareLink(*form));
    const QString link = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(link.contains(rows[1][PartNo]) && link.contains(rows[3][PartNo]))
        << link.toStdString();
    EXPECT_EQ(selected(), (QList<int>{1, 3}));

    const std::vector<PartsListRow> kept = {rows[0], rows[2], rows[4]};
    ASSERT_TRUE(RealInput::click(commands->Cut));
    ASSERT_EQ(rows.size(), kept.size());
    for (std::size_t r = 0; r < kept.size(); ++r)
        for (int c = Quantity; c <= LineNo; ++c)
            EXPECT_EQ(rows[r][c], kept[r][c]) << "row " << r << " column " << c;
    EXPECT_FALSE(form->activeList()->IsEditorVisible());
}

// Copying the comparison's link with no selected row a comparison can take (quick add's grey rows:
// no numeric part number, no type) tells the user to select some and leaves the clipboard alone.
// The tool button's menu, opened at its arrow as a user opens it.
TEST_F(ComposedPartsList, CopyingTheCompareLinkWithoutUsableRowsSaysWhatToSelect)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    PartsListRow grey;
    grey[Quantity] = QStringLiteral("1");
    grey.links.ItemColor = 0xC0C0C0;
    grey[PartNo] = QStringLiteral("UNKNOWN-A");
    PartsListRow grey2 = grey;
    grey2[PartNo] = QStringLiteral("UNKNOWN-B");
    store->addRows(store->activeTab() + 1, {grey, grey2});
    ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(0, 1)));
    ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(1, 1), Qt::ControlModifier));
    ASSERT_EQ(selected().size(), 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.clear();
    ASSERT_TRUE(copyCompareLink(*form));
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("Please select multiple lines with CTRL click or SHIFT "
                                         "click.")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
}

// The quick copies are plain text for an ordering system or an order form: the clipboard holds
// the lines without the program's own mark, so the clipboard monitor reads them as any copy.
// Each entry of the copy button's menu, opened at its arrow.
TEST_F(ComposedPartsList, QuickCopiesLandAsPlainTextTheMonitorReads)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    addProducts(2);
    const auto &rows = store->activeModel()->rows();
    const QString a = rows[0][PartNo], b = rows[1][PartNo];
    QAction *ordering = commands->PartListCopyForSAPStar;
    ordering->setVisible(true); // offered to the staff
    const struct {
        QAction *entry;
        QString lines;
    } cases[] = {
        {commands->PartListCopyForSAP, a + u"\t1\r\n" + b + u"\t1\r\n"},
        {commands->PartListCopyForQDR, a + u", 1\r\n" + b + u", 1\r\n"},
        {ordering,
         u"10\t" + a + u"\t1\t\t1\t" + a + u"\t1\r\n20\t" + b + u"\t1\t\t2\t" + b + u"\t1\r\n"},
    };
    QToolButton *copy = commands->Copy_Image;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry->objectName().toStdString());
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(
            chooseFromButtonMenu(copy, QPoint(copy->width() - 4, copy->height() / 2), c.entry));
        const QMimeData *m = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->text().endsWith(c.lines)) << qPrintable(m->text());
        EXPECT_FALSE(m->hasFormat(ClipboardFormats::OwnMimeType));
        EXPECT_FALSE(m->hasHtml());
    }
}

TEST_F(CustomerKeysPartsList, AdditionalInformationColumnsCarryTheirFilesNames)
{
    const QAbstractItemModel *model = view().model();
    EXPECT_EQ(model->headerData(AddInfo, Qt::Horizontal).toString(), u"Stock");
    EXPECT_EQ(model->headerData(AddInfo2, Qt::Horizontal).toString(), u"Location");
}

TEST_F(ComposedPartsList, EveryRuleThatNamesAControlFindsIt)
{
    auto *writer = main->findChild<InterfaceTextWriter *>();
    ASSERT_NE(writer, nullptr);
    const QStringList missing = writer->missingControls() + NamedControls::missing();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

// The list's basket page: the order platform takes at most 100 rows and asks whether to round the
// quantities up to whole packing units; the online shop asks nothing.
// The windows made after the main window are the ones its controllers work with: the 3D preview
// opens in the program's preview window rather than one of its own.
TEST_F(ComposedPartsList, LaterWindowsReachTheirControllers)
{
    auto *preview = main->cadPreviewController();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(windows().FormCADPreview, nullptr);
    EXPECT_EQ(preview->form(), windows().FormCADPreview);
}

TEST_F(ComposedPartsList, BasketOfTheListFollowsTheShopChannel)
{
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.clear();
    const auto titles = [&prompts] {
        QStringList shown;
        for (const ScriptedPrompts::Asked &a : prompts.asked)
            if (a.kind == ScriptedPrompts::Kind::Message)
                shown << a.title;
        return shown;
    };
    // The rounding question: its box's title, text, note and choice.
    struct RoundingQuestion {
        QString windowTitle, title, text, checkCaption;
    };
    std::vector<RoundingQuestion> asked;
    std::optional<bool> answer = true;
    const auto rounding = [&](QDialog &dialog) {
        auto &box = static_cast<QMessageBox &>(dialog);
        asked.push_back({box.windowTitle(), box.text(), box.informativeText(),
                         box.checkBox() ? box.checkBox()->text() : QString()});
        if (!answer)
            return int(QMessageBox::Cancel);
        box.checkBox()->setChecked(*answer);
        return int(QMessageBox::Ok);
    };
    const auto page = [] {
        QFile f(FileUtils::GetTempDir() + u"Export.html");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QAction *basket = form->findChild<QAction *>(QStringLiteral("ImageBasket"));
    ASSERT_NE(basket, nullptr);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    addProducts(101);
    ASSERT_EQ(store->activeModel()->rowCount(), 101);
    PartsListRow first = store->activeModel()->rows().front();
    first[Quantity] = QStringLiteral("7");
    first[PU] = QStringLiteral("5");
    store->activeModel()->setRow(0, first);

    // The online shop: no limit, no question, quantities as they stand.
    ASSERT_TRUE(RealInput::chooseCommand(form, basket));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(page().contains("<input name=\"q_1\" value=\"7\" type=\"hidden\">"));
    EXPECT_TRUE(page().contains("m_101"));
    ASSERT_EQ(recorder->opened.size(), 1u);

    main->productInfo->options.staff = true;
    main->productInfo->options.olsChannel = false;
    ASSERT_TRUE(RealInput::chooseCommand(form, basket));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("More than 100 items in parts list")});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(recorder->opened.size(), 1u);

    store->activeModel()->removeRowsAt({100});
    answer = std::nullopt; // closed without OK
    prompts.dialogs.push_back(rounding);
    ASSERT_TRUE(RealInput::chooseCommand(form, basket));
    ASSERT_EQ(asked.size(), 1u);
    const QString hint = main->findChild<QWidget *>(QStringLiteral("BtnAdd2Basket"))->toolTip();
    EXPECT_EQ(asked[0].windowTitle, hint);
    EXPECT_EQ(asked[0].title, store->name(store->activeTab()) + u": " + hint);
    EXPECT_EQ(asked[0].text, u"Check below to roundup the quantity to fit the packaging unit");
    EXPECT_EQ(recorder->opened.size(), 1u);

    answer = true;
    prompts.dialogs.push_back(rounding);
    ASSERT_TRUE(RealInput::chooseCommand(form, basket));
    const QByteArray rounded = page();
    EXPECT_TRUE(rounded.contains("<input name=\"q_1\" value=\"10\" type=\"hidden\">"));
    EXPECT_TRUE(rounded.contains("m_100") && !rounded.contains("m_101"));
    EXPECT_TRUE(rounded.contains(
        QByteArray("action=\"" + main->productInfo->options.hosts.orderPlatform.toUtf8() +
                   "/addtobasket/wrap\">")));
    EXPECT_EQ(recorder->opened.size(), 2u);
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
}

// The part manager installed with its basket tool, a fake that records its argument.
class ComposedPartsListCadBasket : public ComposedPartsList {
protected:
    QTemporaryDir install;
    QString basket;
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        writeFakeTool(
            install.filePath(QStringLiteral("software/bin/x86/32/assistantredirector.exe")), "");
        basket = install.filePath(QStringLiteral("data/23d-libs/kavro/script/qarto/cadbasket.exe"));
        // The tool keeps a copy of its job.
        writeFakeTool(basket, "  f=${1#-job=\\\"}; cat \"${f%\\\"}\"\n");
        QDir().mkpath(install.filePath(QStringLiteral("Software")));
        QFile env(install.filePath(QStringLiteral("Software/start.env")));
        ASSERT_TRUE(env.open(QIODevice::WriteOnly));
        env.write("[ENVIRONS]\nCADENAS_DATA=" + QFile::encodeName(install.filePath("data")) + "\n");
        env.close();
        {
            SettingsStore settings(SettingsStore::defaultPath());
            settings.WriteString(QStringLiteral("CAD/Version"), QStringLiteral("12"));
            settings.WriteString(QStringLiteral("CAD/12/InstallDir"), install.path());
        }
        ComposedPartsList::SetUp();
        scriptedPrompts(main->prompts()).clear();
    }
};

// The basket tool takes the part numbers as they stand: a row whose part number has characters
// no part number has (a customer's row) stops the run with a message, and the tool is not started.
TEST_F(ComposedPartsListCadBasket, PartNumbersOutsideTheirCharactersStopTheJob)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    addProducts(2);
    auto *button = form->findChild<QToolButton *>(QStringLiteral("BtnCADBasket"));
    ASSERT_NE(button, nullptr);
    const auto run = [button] { return RealInput::click(button); };
    ASSERT_TRUE(run());
    EXPECT_TRUE(fakeToolRecord(basket).startsWith("args:-job=")) << fakeToolRecord(basket).data();
    EXPECT_TRUE(scriptedPrompts(main->prompts()).messages().isEmpty())
        << qPrintable(scriptedPrompts(main->prompts()).messages().join(u'|'));

    QFile::remove(basket + QStringLiteral(".record"));
    const PartsListRow good = store->activeModel()->rows()[1];
    PartsListRow odd = good;
    odd[PartNo] = QStringLiteral("1000001 TB:=X");
    store->activeModel()->setRow(1, odd);
    ASSERT_TRUE(run());
    EXPECT_EQ(scriptedPrompts(main->prompts()).messages(),
              QStringList{QStringLiteral("CADBasket.exe was not started: the part number "
                                         "\"1000001 TB:=X\" holds characters a part number "
                                         "cannot have.")});
    // The mended row runs the tool once more: the refused run started nothing before it.
    store->activeModel()->setRow(1, good);
    ASSERT_TRUE(run());
    const QByteArray job = fakeToolRecord(basket);
    EXPECT_TRUE(job.contains(QByteArray("PN:=" + good[PartNo].toUtf8() + "\r\n"))) << job.data();
    EXPECT_FALSE(job.contains("TB:=X")) << job.data();
    EXPECT_EQ(fakeToolRuns(basket), 2);
}

// A row that names its product by its type code, in any letter case, is found as the spreadsheet
// finds it and has its block in the job, between the rows around it.
TEST_F(ComposedPartsListCadBasket, RowNamedByItsTypeCodeGoesIntoTheJob)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    addProducts(3);
    std::vector<PartsListRow> rows = store->activeModel()->rows();
    rows[1][PartNo] = rows[1][Type].toLower();
    ASSERT_TRUE(TextUtils::isPartNumber(rows[1][PartNo])) << rows[1][PartNo].toStdString();
    store->activeModel()->setRow(1, rows[1]);
    auto *button = form->findChild<QToolButton *>(QStringLiteral("BtnCADBasket"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(RealInput::click(button));
    const QByteArray job = fakeToolRecord(basket);
    qsizetype at = 0;
    for (const PartsListRow &row : rows) {
        const QByteArray start = "START:\r\nPN:=" + row[PartNo].toUtf8() + "\r\n";
        const qsizetype block = job.indexOf(start, at);
        EXPECT_GT(block, at) << row[PartNo].toStdString() << "\n" << job.data();
        at = std::max(at, block);
    }
    EXPECT_TRUE(scriptedPrompts(main->prompts()).messages().isEmpty())
        << qPrintable(scriptedPrompts(main->prompts()).messages().join(u'|'));
}

// Quick add's grey rows carry no part number: the job leaves them out and goes to the tool. What
// stops the job is named: a part number with characters none has, and a configurable row's
// CAD-parameter request that gets no answer. By the tool button and by the list's menu.
TEST_F(ComposedPartsListCadBasket, RowsWithoutPartNumberAreLeftOutAndRefusalsSayWhy)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto *button = form->findChild<QToolButton *>(QStringLiteral("BtnCADBasket"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    const auto byButton = [&] { return RealInput::click(button); };
    const auto byMenu = [&]() -> ::testing::AssertionResult {
        QTableView &list = view();
        const auto clicked = RealInput::click(
            list.viewport(), list.visualRect(list.model()->index(0, 1)).center(), Qt::RightButton);
        if (!clicked)
            return clicked;
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        if (menu != form->PopupMenuPartsList)
            return ::testing::AssertionFailure() << "the list's menu did not open";
        return RealInput::clickMenuEntry(menu,
                                         form->findChild<QAction *>(QStringLiteral("MNUCAD")));
    };
    const ProductList &products = *main->catalogueView->productList();
    QString configurable;
    for (int r : products.order())
        if (products.row(r).BTN_ == u"F" && !products.row(r).IsAccCategory) {
            configurable = products.row(r).PARTNO_;
            break;
        }
    ASSERT_FALSE(configurable.isEmpty());
    // A port nobody listens on: the request is refused at once.
    QString refused;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        refused = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    }
    CatalogueService &service = main->searchInput()->service();
    CatalogueServiceConfig config = service.config();
    config.Protocol = refused;
    service.setConfig(config);

    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    const std::pair<const char *, std::function<::testing::AssertionResult()>> routes[] = {
        {"tool button", byButton}, {"list menu", byMenu}};
    for (const auto &[route, start] : routes) {
        SCOPED_TRACE(route);
        std::vector<int> all(std::size_t(store->activeModel()->rowCount()));
        std::iota(all.begin(), all.end(), 0);
        store->activeModel()->removeRowsAt(all);
        addProducts(2);
        PartsListRow grey;
        grey[Quantity] = QStringLiteral("1");
        grey[Type] = QStringLiteral("NO-SUCH-LINE");
        grey.links.ItemColor = 0xC0C0C0;
        store->addRows(store->activeTab() + 1, {grey});
        const auto &rows = store->activeModel()->rows();
        const QString first = rows[0][PartNo], second = rows[1][PartNo];

        QFile::remove(basket + QStringLiteral(".record"));
        prompts.clear();
        ASSERT_TRUE(start());
        const QByteArray job = fakeToolRecord(basket);
        EXPECT_TRUE(prompts.messages().isEmpty()) << qPrintable(prompts.messages().join(u'|'));
        EXPECT_TRUE(job.contains(QByteArray("PN:=" + first.toUtf8() + "\r\n"))) << job.data();
        EXPECT_TRUE(job.contains(QByteArray("PN:=" + second.toUtf8() + "\r\n"))) << job.data();
        EXPECT_FALSE(job.contains("PN:=\r\n")) << job.data();

        // The grey row's part number as a customer's odd one: refused, and named.
        PartsListRow odd = rows[2];
        odd[PartNo] = QStringLiteral("AB 12");
        store->activeModel()->setRow(2, odd);
        QFile::remove(basket + QStringLiteral(".record"));
        prompts.clear();
        ASSERT_TRUE(start());
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("CADBasket.exe was not started: the part number "
                                             "\"AB 12\" holds characters a part number cannot "
                                             "have.")});

        // A configurable row whose CAD parameters cannot be asked: the error, and no job.
        odd[PartNo] = configurable;
        odd[ID1] = QStringLiteral("CFG-1");
        store->activeModel()->setRow(2, odd);
        prompts.clear();
        const int runs = fakeToolRuns(basket);
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].startsWith(u"The CAD parameters of " + configurable +
                                                     u" could not be read: "))
            << qPrintable(prompts.messages()[0]);
        // Without that row the tool runs once: the stopped job had started nothing.
        store->activeModel()->removeRowsAt({2});
        ASSERT_TRUE(start());
        const QByteArray plain = fakeToolRecord(basket);
        EXPECT_FALSE(plain.contains(configurable.toUtf8())) << plain.data();
        EXPECT_EQ(fakeToolRuns(basket), runs + 1);
    }
}

// The configurable rows' CAD parameters are asked in the window's progress panel: with a service
// that never answers the window goes on, and Cancel ends the command with no job written and no
// tool started. With an answering service the job carries the parameters.
TEST_F(ComposedPartsListCadBasket, CadParametersAreAskedWithProgressAndCancel)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto *button = form->findChild<QToolButton *>(QStringLiteral("BtnCADBasket"));
    ASSERT_NE(button, nullptr);
    const ProductList &products = *main->catalogueView->productList();
    QStringList configurable;
    for (int r : products.order())
        if (products.row(r).BTN_ == u"F" && !products.row(r).IsAccCategory &&
            !configurable.contains(products.row(r).PARTNO_) && configurable.size() < 2)
            configurable << products.row(r).PARTNO_;
    ASSERT_EQ(configurable.size(), 2);
    std::vector<PartsListRow> rows(2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i][Quantity] = QStringLiteral("1");
        rows[i][PartNo] = configurable[int(i)];
        rows[i][ID1] = QStringLiteral("CFG-%1").arg(i);
    }
    store->addRows(store->activeTab() + 1, rows);
    CatalogueService &service = main->searchInput()->service();
    const auto askThe = [&service](const WebStandIn &standIn) {
        CatalogueServiceConfig config = service.config();
        config.Protocol = standIn.baseAddress();
        service.setConfig(config);
    };
    const QDir temp(FileUtils::GetTempDir());
    const QStringList jobsBefore = temp.entryList({QStringLiteral("*.tmp")}, QDir::Files);
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    RunProgressPanel *panel = form->PanelQuickAddInProgress;

    WebStandIn silent;
    ASSERT_TRUE(silent.start());
    silent.hold("/cat/xqarto/xqarto.asp");
    askThe(silent);
    ASSERT_TRUE(RealInput::click(button));
    ASSERT_TRUE(waitUntil([&] { return silent.requests().size() == 2; }));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(RealInput::click(panel->ButtonCancel));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(button->isEnabled());
    silent.answerHeld(); // answers after the cancel change nothing (checked after the next run)
    EXPECT_FALSE(QFileInfo::exists(basket + QStringLiteral(".record")));
    EXPECT_EQ(temp.entryList({QStringLiteral("*.tmp")}, QDir::Files), jobsBefore);

    WebStandIn answering;
    for (const PartsListRow &row : rows)
        answering.data().cad[row[PartNo]] = {
            u"PARAMS-" + row[ID1], QStringLiteral("1"), row[PartNo], row[ID1], {}};
    ASSERT_TRUE(answering.start());
    askThe(answering);
    ASSERT_TRUE(RealInput::click(button));
    const QByteArray job = fakeToolRecord(basket);
    for (const PartsListRow &row : rows)
        EXPECT_TRUE(job.contains(QByteArray("CA:=PARAMS-" + row[ID1].toUtf8() + "\r\n")))
            << job.data();
    // The tool ran for this job alone, and no message came of the cancelled one.
    EXPECT_EQ(fakeToolRuns(basket), 1);
    EXPECT_TRUE(prompts.messages().isEmpty()) << qPrintable(prompts.messages().join(u'|'));
    EXPECT_FALSE(panel->isVisible());
}

// Both editions of the circuit-diagram program and the EPLAN client: the list's Schemlin button
// offers the editions, and its EPLAN entries show where the main window's show.
class ComposedPartsListTools : public ComposedPartsList {
protected:
    QTemporaryDir tools;
    QString starter, professional, client;
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        starter = tools.filePath(QStringLiteral("starter/schemlin"));
        professional = tools.filePath(QStringLiteral("pro/schemlin"));
        writeFakeTool(starter, "  cat \"$1\"\n");
        writeFakeTool(professional, "  cat \"$1\"\n");
        {
            SettingsStore settings(SettingsStore::defaultPath());
            settings.WriteString(QStringLiteral("Schemlin/ExePath"), starter);
            settings.WriteString(QStringLiteral("Schemlin/ExePathP"), professional);
        }
        ComposedPartsList::SetUp();
    }
    QAction *action(const char *name)
    {
        return form->findChild<QAction *>(QString::fromLatin1(name));
    }
};

TEST_F(ComposedPartsListTools, SchemlinEditionsAndEplanEntriesOfTheList)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    addProducts(2);
    const std::vector<PartsListRow> rows = store->activeModel()->rows();
    auto *editions = form->findChild<QMenu *>(QStringLiteral("PopupMenuSchemlin"));
    ASSERT_NE(editions, nullptr);
    ASSERT_TRUE(action("Add2Schemlin")->isVisible());
    // The button offers the editions; the edition clicked gets the list.
    QWidget *button = form->ToolBar1->widgetForAction(action("Add2Schemlin"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(RealInput::chooseInMenu(button, {action("Schemlin5Professional1")}));
    const QByteArray list = fakeToolRecord(professional);
    for (const PartsListRow &r : rows)
        EXPECT_TRUE(list.contains(QByteArray("part-no=\"" + r[PartNo].toUtf8() + '"')))
            << list.toStdString();
    EXPECT_EQ(fakeToolRuns(professional), 1);
    EXPECT_EQ(fakeToolRuns(starter), 0);
    // The choice is the main window's too: its button and the list's menu entry take it.
    auto *schemlin = main->findChild<SchemlinController *>();
    EXPECT_EQ(schemlin->startFile(), professional);
    ASSERT_TRUE(RealInput::chooseInMenu(button, {action("Schemlin5Starter1")}));
    EXPECT_TRUE(fakeToolRecord(starter).contains("creator=\"OrvantaPro\""));
    EXPECT_EQ(schemlin->startFile(), starter);

    // EPLAN: hidden without the client, as in the main window.
    for (const char *name : {"MenuItemEPLANDXFPL", "MenuItemEPLANBasketPL"}) {
        ASSERT_NE(action(name), nullptr) << name;
        EXPECT_FALSE(action(name)->isVisible()) << name;
    }
    client = tools.filePath(QStringLiteral("EplanDataPortal/EplanDataPortalExtern.exe"));
    writeFakeTool(client, "");
    auto *engineering = main->findChild<EngineeringController *>();
    EngineeringController::Tools found;
    found.eplanClient = client;
    engineering->setTools(found);
    scriptedPrompts(main->prompts())
        .dialogs.push_back(enterEplanLogin(QStringLiteral("anna"), QStringLiteral("pw")));
    // With the CAD tools as well: the button whose menu holds these entries shows only then.
    main->findChild<QWidget *>(QStringLiteral("BtnCADMulti"))->show();
    main->partsListExports().applyVisibility(false, false);
    for (const char *name : {"MenuItemEPLANDXFPL", "MenuItemEPLANBasketPL"})
        EXPECT_TRUE(action(name)->isVisible()) << name;
    const auto basket = [&] {
        return RealInput::chooseCommand(form, action("MenuItemEPLANBasketPL"));
    };
    ASSERT_TRUE(basket());
    const QByteArray basketArgs = "args:/LoginName\nargs:-anna\nargs:/Password\nargs:-pw\n"
                                  "args:/Methode\nargs:-AddToBasket\nargs:/Parts\nargs:-" +
                                  rows[0][PartNo].toUtf8() + ';' + rows[1][PartNo].toUtf8() + ";\n";
    EXPECT_EQ(fakeToolRecord(client), basketArgs);

    // A part number with characters no part number has (a customer's row) would add switches
    // to the client's one argument: the run is refused and the user told.
    scriptedPrompts(main->prompts()).clear();
    scriptedPrompts(main->prompts())
        .dialogs.push_back(enterEplanLogin(QStringLiteral("anna"), QStringLiteral("pw")));
    QFile::remove(client + QStringLiteral(".record"));
    PartsListRow odd = rows[1];
    odd[PartNo] = QStringLiteral("1 /Methode -GetDXF");
    store->activeModel()->setRow(1, odd);
    ASSERT_TRUE(basket());
    EXPECT_EQ(scriptedPrompts(main->prompts()).messages(),
              QStringList{QStringLiteral("EplanDataPortalExtern.exe was not started: the part "
                                         "number \"1 /Methode -GetDXF\" holds characters a part "
                                         "number cannot have.")});
    // The mended row starts the client once more: the refused run had started nothing.
    store->activeModel()->setRow(1, rows[1]);
    scriptedPrompts(main->prompts())
        .dialogs.push_back(enterEplanLogin(QStringLiteral("anna"), QStringLiteral("pw")));
    ASSERT_TRUE(basket());
    EXPECT_EQ(fakeToolRecord(client), basketArgs);
    EXPECT_EQ(fakeToolRuns(client), 2);
}

// Fills the active list with rows whose only cell is the part number given.
void fillPartNos(PartsListStore &store, const QStringList &partNos)
{
    std::vector<PartsListRow> rows;
    for (const QString &p : partNos) {
        PartsListRow row;
        row[Quantity] = QStringLiteral("1");
        row[PartNo] = p;
        rows.push_back(row);
    }
    store.addRows(store.activeTab() + 1, rows);
}

// A click on a column's title sorts by it after the question: two numbers compare as numbers,
// any other pair as texts, so a text before the digits goes before the numbers.
TEST_F(ComposedPartsList, ClickedColumnTitleSortsPairsAsNumbersOrTexts)
{
    fillPartNos(*store, {QStringLiteral("10"), QStringLiteral("#A"), QStringLiteral("9"),
                         QStringLiteral("ABC")});
    main->resize(1300, 900);
    QApplication::processEvents();
    QHeaderView *header = view().horizontalHeader();
    const QPoint title(header->sectionViewportPosition(PartNo) + header->sectionSize(PartNo) / 2,
                       header->height() / 2);
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    const auto partNos = [this] {
        QStringList s;
        for (const auto &r : store->activeModel()->rows())
            s << r[PartNo];
        return s;
    };
    prompts.answers = {QMessageBox::Yes, QMessageBox::Yes};
    ASSERT_TRUE(RealInput::click(header->viewport(), title));
    EXPECT_EQ(partNos(), QStringList({"#A", "9", "10", "ABC"}));
    ASSERT_TRUE(RealInput::click(header->viewport(), title));
    EXPECT_EQ(partNos(), QStringList({"ABC", "10", "9", "#A"}));
}

// Ctrl+A belongs to the menu's edit entry while a row is selected: the cell editor opens over
// the cell where the menu was opened last. With no row selected the list selects every row.
TEST_F(ComposedPartsList, CtrlAEditsTheCellOfTheMenuWhileARowIsSelected)
{
    addProducts(3);
    main->resize(1300, 900);
    QApplication::processEvents();
    TListView &list = *form->activeList();
    const auto rows = store->activeModel()->rows();

    // A click beside the rows leaves none selected.
    const QRect last = list.visualRect(list.model()->index(2, PartNo));
    ASSERT_LT(last.bottom() + 10, list.viewport()->height());
    ASSERT_TRUE(RealInput::click(list.viewport(), QPoint(last.center().x(), last.bottom() + 8)));
    ASSERT_TRUE(selected().isEmpty());
    RealInput::key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected().size(), 3);
    EXPECT_FALSE(list.IsEditorVisible());

    // Row 1 chosen, and the menu asked for over its part number.
    ASSERT_TRUE(RealInput::clickItem(&list, list.model()->index(1, PartNo)));
    const QPoint cell = list.visualRect(list.model()->index(1, PartNo)).center();
    ASSERT_TRUE(RealInput::click(list.viewport(), cell, Qt::RightButton));
    ASSERT_EQ(RealInput::openPopup(), form->PopupMenuPartsList);
    // The entry names its key beside its caption.
    EXPECT_EQ(RealInput::drawnEntry(form->PopupMenuPartsList, commands->PartsListEdit).text,
              commands->PartsListEdit->text() + u"\tCtrl+A");
    RealInput::key(Qt::Key_Escape);
    ASSERT_EQ(selected(), QList<int>{1});
    RealInput::key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(list.IsEditorVisible());
    EXPECT_EQ(list.editor()->text(), rows[1][PartNo]);
    EXPECT_EQ(selected(), QList<int>{1});
    RealInput::key(Qt::Key_Escape);
    EXPECT_FALSE(list.IsEditorVisible());
}

// Ctrl+E runs the list's spreadsheet export and Ctrl+B its basket where the list has the focus,
// by the menu entries' keys or, with Shift held too, the list's own; in the main window's product
// list they are no keys of the list's, also with the list docked inside the main window.
TEST_F(ComposedPartsList, ListKeysExportTheListOnlyFromTheList)
{
    addProducts(2);
    main->resize(1300, 900);
    QApplication::processEvents();
    ASSERT_EQ(form->window(), main); // docked inside
    ASSERT_TRUE(form->findChild<QAction *>(QStringLiteral("ImageBasket"))->isVisible());
    auto *productList = main->findChild<QTreeView *>(QStringLiteral("ProductList"));
    ASSERT_NE(productList, nullptr);
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher::instance().setStarter(recorder);
    const auto restore = qScopeGuard(
        [] { Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>()); });
    // What the key did: asked the export options, opened the basket page (the online shop's,
    // which asks nothing), or nothing.
    const auto what = [&](const QDialog *d, std::size_t openedBefore) -> std::string {
        if (d)
            return d == LaterWindows().optionsDialog() ? "export options" : "another dialog";
        if (recorder->opened.size() == openedBefore + 1 &&
            recorder->opened.back().path().endsWith(u"/Export.html"))
            return "basket";
        return recorder->opened.size() == openedBefore ? "nothing" : "another page";
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = ctrl | Qt::ShiftModifier;
    const struct {
        const char *where;
        bool inList;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string asks;
    } cases[] = {
        {"list, Ctrl+E", true, Qt::Key_E, ctrl, "export options"},
        {"list, Ctrl+Shift+E", true, Qt::Key_E, ctrlShift, "export options"},
        {"list, Ctrl+B", true, Qt::Key_B, ctrl, "basket"},
        {"list, Ctrl+Shift+B", true, Qt::Key_B, ctrlShift, "basket"},
        {"product list, Ctrl+E", false, Qt::Key_E, ctrl, "nothing"},
        {"product list, Ctrl+B", false, Qt::Key_B, ctrl, "nothing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
        prompts.dialogs.clear();
        QDialog *asked = nullptr;
        prompts.dialogs.push_back([&asked](QDialog &d) {
            asked = &d;
            return int(QDialog::Rejected);
        });
        if (c.inList)
            ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(0, PartNo)));
        else
            ASSERT_TRUE(RealInput::clickItem(
                productList, productList->model()->index(3, 1, productList->rootIndex())));
        const std::size_t opened = recorder->opened.size();
        RealInput::key(c.key, c.modifiers);
        EXPECT_EQ(what(asked, opened), c.asks);
    }
    scriptedPrompts(main->prompts()).dialogs.clear();
}

// Emptied or replaced lists leave nothing selected: the delete button and the move buttons go
// off with the selection, whichever route emptied the list.
TEST_F(ComposedPartsList, ListEmptiedOrReplacedTurnsTheRowCommandsOff)
{
    main->resize(1300, 900);
    QApplication::processEvents();
    PartsListStore scratch;
    fillPartNos(scratch, {QStringLiteral("100"), QStringLiteral("200")});
    const QString file = dir.filePath(QStringLiteral("Two.OV+"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scratch.writeStream(1));
    }
    auto *productList = main->findChild<QTreeView *>(QStringLiteral("ProductList"));
    QMenu *details = main->catalogueView->PopupMenuDetails;
    ASSERT_TRUE(productList && details);
    // The product list's menu, opened over a product as the user does.
    const auto openDetails = [&] {
        const QModelIndex product = productList->model()->index(3, 1, productList->rootIndex());
        productList->scrollTo(product);
        return RealInput::click(productList->viewport(), productList->visualRect(product).center(),
                                Qt::RightButton) &&
               RealInput::openPopup() == details;
    };
    const auto deleteFromSubmenu = [&] {
        ASSERT_TRUE(openDetails());
        QAction *sub = main->findChild<QAction *>(QStringLiteral("DeleteAllEntriesInPartsList"));
        ASSERT_TRUE(RealInput::clickMenuEntry(details, sub));
        ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->menu()->isVisible(); }));
        ASSERT_TRUE(RealInput::clickMenuEntry(
            sub->menu(), main->findChild<QAction *>(QStringLiteral("DelAllPL1"))));
    };
    const struct {
        const char *route;
        std::function<void()> empty;
        int rowsAfter;
    } routes[] = {
        {"file loaded",
         [&] {
             scriptedPrompts(main->prompts()).files.push_back(file);
             ASSERT_TRUE(RealInput::click(form->ButtonLoadPL));
         },
         2},
        {"main window's entry for the list", deleteFromSubmenu, 0},
        {"main window's entry for the active list",
         [&] {
             ASSERT_TRUE(openDetails());
             ASSERT_TRUE(RealInput::clickMenuEntry(
                 details, main->findChild<QAction *>(QStringLiteral("DelAllItemsPartsList"))));
         },
         0},
    };
    for (const auto &r : routes) {
        SCOPED_TRACE(r.route);
        addProducts(3);
        ASSERT_TRUE(RealInput::clickItem(&view(), view().model()->index(1, PartNo)));
        for (QToolButton *b : {commands->Cut, commands->SortFirst, commands->BtnSortUp,
                               commands->BtnSortDown, commands->SortLast})
            ASSERT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
        r.empty();
        ASSERT_EQ(store->activeModel()->rowCount(), r.rowsAfter);
        EXPECT_TRUE(selected().isEmpty());
        for (QToolButton *b : {commands->Cut, commands->SortFirst, commands->BtnSortUp,
                               commands->BtnSortDown, commands->SortLast})
            EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
        EXPECT_EQ(form->LblNoOfItemsInPartslist->text(), QStringLiteral("0/%1 ").arg(r.rowsAfter));
        store->activeModel()->replaceRows({});
    }
}

// The tool bar holds the list's commands and the bottom bar the moves and the file exchanges,
// each in its order, and every button shows a picture or a text an installed font can draw.
TEST_F(ComposedPartsList, BarsHoldTheirCommandsInOrderAndDrawEveryButton)
{
    main->resize(1800, 900);
    main->partsListExports().applyVisibility(true, true); // staff, with the local platform
    form->findChild<QAction *>(QStringLiteral("Compare"))->setVisible(true);
    QApplication::processEvents();
    // The shown buttons of a bar from left to right, by their names or their commands' names.
    const auto shownInOrder = [](QWidget *bar) {
        std::vector<std::pair<int, QString>> at;
        // The move buttons stand in the line number's corner of the bottom bar.
        for (auto *b : bar->findChildren<QAbstractButton *>()) {
            QString name = b->objectName();
            if (const auto *t = qobject_cast<QToolButton *>(b); t && t->defaultAction())
                name = t->defaultAction()->objectName();
            if (b->isVisible() && !name.startsWith(u"qt_"))
                at.emplace_back(b->mapTo(bar, QPoint()).x(), name);
        }
        std::sort(at.begin(), at.end());
        QStringList names;
        for (const auto &[x, name] : at)
            names << name;
        return names;
    };
    // Of the commands in their order, those the window offers now.
    const auto offered = [this](const QStringList &order) {
        QStringList names;
        for (const QString &n : order) {
            const auto *a = form->findChild<QAction *>(n);
            const auto *w = form->findChild<QWidget *>(n);
            if ((a && a->isVisible()) || (w && w->isVisibleTo(form)))
                names << n;
        }
        return names;
    };
    const QStringList toolBar =
        offered({"Cut", "DelAll", "Copy_Image", "Compare", "BtnConsolidate", "ExcelRun",
                 "ImageBasket", "BtnCADBasket", "BtnCADComparePL", "BtnSPCCompare", "Add2Schemlin",
                 "DownloadAllDatasheets", "ButtonDeliveryDatePartsList", "QuickAddButton"});
    ASSERT_TRUE(toolBar.contains(u"Compare"));
    EXPECT_EQ(shownInOrder(form->ToolBar1), toolBar);
    EXPECT_EQ(shownInOrder(form->PanelBottom),
              QStringList({"SortFirst", "BtnSortUp", "BtnSortDown", "SortLast", "Export_To_xQarto",
                           "Import_From_xQarto", "SAPXLS_Export", "ButtonAutoFit", "ButtonLoadPL",
                           "ButtonSavePL", "ButtonPLAlignment"}));

    // A picture, or a text whose every character some installed font has.
    QList<QRawFont> fonts;
    for (const QString &family : QFontDatabase::families())
        fonts << QRawFont::fromFont(QFont(family));
    const auto drawable = [&fonts](QChar c) {
        return std::any_of(fonts.begin(), fonts.end(),
                           [c](const QRawFont &f) { return f.supportsCharacter(c); });
    };
    for (QWidget *bar : {static_cast<QWidget *>(form->ToolBar1), form->PanelBottom})
        for (auto *b : bar->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || !b->icon().isNull())
                continue;
            EXPECT_FALSE(b->text().isEmpty()) << qPrintable(RealInput::describe(b));
            for (QChar c : b->text())
                EXPECT_TRUE(drawable(c)) << qPrintable(RealInput::describe(b)) << " U+"
                                         << QString::number(c.unicode(), 16).toStdString();
        }
}

// Quick add opens the first time at the centre of the main window, then by the list window; the
// row editor opens at its own size each time, whatever the user made of it before.
TEST_F(ComposedPartsList, QuickAddAndRowEditorOpenWhereAndAsLargeAsTheyShould)
{
    form->findChild<QAction *>(QStringLiteral("MNU_None"))->trigger(); // a window of its own
    main->setGeometry(300, 200, 1000, 700);
    form->setGeometry(40, 30, 1300, 350);
    addProducts(3);
    QApplication::processEvents();
    ASSERT_TRUE(form->isWindow() && form->isVisible());
    TQuickAddForm &quickAdd = *windows().QuickAddForm;
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    QGuiApplication::clipboard()->clear();
    std::vector<QRect> placed;
    for (int showing = 0; showing < 2; ++showing) {
        prompts.dialogs.push_back([&placed](QDialog &d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            placed.push_back(d.frameGeometry());
            d.hide();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(RealInput::click(commands->QuickAddButton));
    }
    ASSERT_EQ(placed.size(), 2u);
    // Within the rounding of two centres and the frame.
    EXPECT_LE((placed[0].center() - main->frameGeometry().center()).manhattanLength(), 6)
        << placed[0].x() << "," << placed[0].y();
    // By the list window, as far as the screen lets it.
    EXPECT_EQ(placed[1].topLeft(),
              MainLayout::KeepFormOnScreen(
                  QRect(QPoint(form->x() + quickAdd.width() / 2, form->y() + 80), placed[1].size()),
                  form->screen()->availableGeometry()));

    TPartsListEditForm &editor = *windows().PartsListEditForm;
    std::vector<QSize> sizes;
    for (int opening = 0; opening < 2; ++opening) {
        prompts.dialogs.push_back([&sizes](QDialog &d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            sizes.push_back(d.size());
            d.resize(700, 320); // the user draws it larger
            QApplication::processEvents();
            d.hide();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(RealInput::doubleClickItem(&view(), view().model()->index(1, Remarks)));
    }
    EXPECT_EQ(sizes, (std::vector<QSize>{QSize(532, 211), QSize(532, 211)}));
    EXPECT_FALSE(editor.isVisible());
}

// The picture above the boxes shows a separator after the quantity column at every showing, and
// follows the user's ticks while the dialog shows.
TEST_F(ComposedPartsList, QuickAddPictureShowsTheSeparatorAfterTheQuantity)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    TQuickAddForm &q = *windows().QuickAddForm;
    ASSERT_TRUE(q.RB1->isChecked() && q.QA_No->isChecked() && q.RBTAB->isChecked());
    const QString tabs = QStringList(4, q.RBTAB->text()).join(QStringLiteral("\r\n"));
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    QGuiApplication::clipboard()->clear();
    for (int showing = 0; showing < 2; ++showing) {
        prompts.dialogs.push_back([&q, &tabs, showing](QDialog &d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            EXPECT_TRUE(q.LabelNo1->isVisible()) << showing;
            EXPECT_TRUE(q.LabelNo2->isVisible()) << showing;
            EXPECT_EQ(q.LabelNo2->text(), tabs) << showing;
            EXPECT_TRUE(q.LabelPartNo2->isVisible()) << showing;
            // Without a quantity column its numbers and its separator go; ticked, both return.
            for (const bool ticked : {false, true}) {
                EXPECT_TRUE(RealInput::click(q.QA_No)) << showing;
                EXPECT_EQ(q.QA_No->isChecked(), ticked) << showing;
                EXPECT_EQ(q.LabelNo1->isVisible(), ticked) << showing;
                EXPECT_EQ(q.LabelNo2->isVisible(), ticked) << showing;
            }
            d.hide();
            return int(QDialog::Rejected);
        });
        ASSERT_TRUE(RealInput::click(commands->QuickAddButton)) << showing;
    }
    EXPECT_TRUE(prompts.dialogs.empty());
}

// The layout buttons keep exactly one checked whatever the user clicks, and Add reads the pasted
// line in the order of the one checked.
TEST_F(ComposedPartsList, QuickAddKeepsOneLayoutCheckedAndReadsByIt)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    TQuickAddForm &q = *windows().QuickAddForm;
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    const std::vector<PartsListRow> products = productRows(3);
    ASSERT_EQ(products.size(), 3u);
    const struct {
        std::vector<QRadioButton *> clicks;
        QRadioButton *checked;
        const char *line; // %1 the part number
    } cases[] = {
        {{q.RB1}, q.RB1, "3\t%1"},
        {{q.RB2, q.RB2}, q.RB2, "%1\t3"},
        {{q.RB2, q.RB1, q.RB1}, q.RB1, "3\t%1"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const QString partNo = products[i][PartNo];
        // Copied elsewhere before quick add opens; typed into the dialog a key at a time, the
        // first value alone would make it guess a column of part numbers.
        RealInput::copyInAnotherProgram(QString::fromLatin1(c.line).arg(partNo));
        prompts.dialogs.push_back([&](QDialog &d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            for (QRadioButton *b : c.clicks) { // on the button's circle: it has no caption
                QStyleOptionButton circle;
                circle.initFrom(b);
                const QRect at =
                    b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &circle, b);
                EXPECT_TRUE(RealInput::click(b, at.center())) << i;
            }
            EXPECT_TRUE(c.checked->isChecked()) << i;
            EXPECT_EQ(int(q.RB1->isChecked()) + int(q.RB2->isChecked()), 1) << i;
            EXPECT_TRUE(RealInput::click(q.ButtonAdd)) << i;
            return d.result();
        });
        QSignalSpy done(&commands->quickAddRunner(), &QuickAddRunner::finished);
        ASSERT_TRUE(RealInput::click(commands->QuickAddButton)) << i;
        ASSERT_TRUE(done.count() > 0 || done.wait(20000)) << i;
        const std::vector<PartsListRow> &rows = store->activeModel()->rows();
        ASSERT_EQ(rows.size(), i + 1);
        EXPECT_EQ(rows.back()[PartNo], partNo) << i;
        EXPECT_EQ(rows.back()[Quantity], u"3") << i;
    }
}

// From its second showing on, quick add stands half its width right of the list window's left
// edge and 80 pixels below its top, as the platform's instructions always do. Both stay whole on
// the screen wherever the list shows: in the main window, or on its own high or low on the screen.
// The list's left edge stands left of the screen, so that quick add, wide as it is, fits across.
TEST_F(ComposedPartsList, QuickAddAndPlatformInstructionsOpenByTheListWholeOnTheScreen)
{
    addProducts(1);
    const int listLeft = -300;
    main->partsListExports().applyVisibility(false, true); // the local platform's buttons
    auto *toPlatform = form->findChild<QAction *>(QStringLiteral("Export_To_xQarto"));
    auto *fromPlatform = form->findChild<QAction *>(QStringLiteral("Import_From_xQarto"));
    ASSERT_NE(toPlatform, nullptr);
    ASSERT_NE(fromPlatform, nullptr);
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    QRect frame, list;
    int width = 0;
    const auto look = [&](QDialog &d) {
        // Where the list shows on the screen as the dialog opens, in the main window or on its own.
        list = form->isWindow() ? form->frameGeometry()
                                : QRect(form->mapToGlobal(QPoint()), form->size());
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        frame = d.frameGeometry();
        width = d.width();
        d.hide();
        return int(QDialog::Rejected);
    };
    // The first showing of quick add, centred on the main window, is tested apart.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window()));
    prompts.dialogs.push_back(look);
    ASSERT_TRUE(RealInput::click(commands->QuickAddButton));

    const QRect area = main->screen()->availableGeometry();
    const struct {
        const char *name;
        std::function<::testing::AssertionResult()> open;
        bool byFrame; // placed by the width it shows with, its frame included
    } dialogs[] = {
        {"quick add", [&] { return RealInput::click(commands->QuickAddButton); }, false},
        {"instructions", [&] { return RealInput::chooseCommand(form, toPlatform); }, true},
        // Longer than the export's: placed by its own width, not by the one shown before.
        {"import instructions", [&] { return RealInput::chooseCommand(form, fromPlatform); }, true},
    };
    for (const ListPlace &p : listPlaces()) {
        const std::string where = p.name();
        ASSERT_TRUE(putList(p, listLeft));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window())) << where;
        for (const auto &d : dialogs) {
            frame = {};
            prompts.dialogs.push_back(look);
            ASSERT_TRUE(d.open()) << d.name << " " << where;
            ASSERT_TRUE(frame.isValid()) << d.name << " " << where;
            const int half = (d.byFrame ? frame.width() : width) / 2;
            const QPoint wanted(list.left() + half, list.top() + 80);
            EXPECT_TRUE(area.contains(frame)) << d.name << " " << where;
            // Where it is whole there, exactly; otherwise pulled in no further than needed.
            EXPECT_EQ(frame.topLeft(),
                      MainLayout::KeepFormOnScreen(QRect(wanted, frame.size()), area))
                << d.name << " " << where;
        }
    }
}

// The row editor and the delete-all dialog open the first time at the centre of the main window,
// wherever that stands on the screen, and later where the user left them, at their own size.
TEST_F(ComposedPartsList, RowEditorAndDeleteAllOpenOverTheMainWindowThenWhereLeft)
{
    form->findChild<QAction *>(QStringLiteral("MNU_None"))->trigger(); // a window of its own
    main->setGeometry(920, 20, 1000, 1150);
    form->setGeometry(0, 20, 900, 600);
    addProducts(3);
    QApplication::processEvents();
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    const QPoint left(60, 70);
    const struct {
        const char *name;
        std::function<::testing::AssertionResult()> open;
        QSize size;
    } dialogs[] = {
        {"row editor",
         [&] { return RealInput::doubleClickItem(&view(), view().model()->index(1, Remarks)); },
         QSize(532, 211)},
        {"delete-all", [&] { return RealInput::click(commands->DelAll); }, QSize(693, 243)},
    };
    for (const auto &d : dialogs) {
        std::vector<QRect> placed;
        for (int opening = 0; opening < 2; ++opening) {
            prompts.dialogs.push_back([&placed, left, &d](QDialog &shown) {
                shown.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown));
                EXPECT_EQ(shown.size(), d.size) << d.name;
                placed.push_back(shown.frameGeometry());
                shown.move(left); // the user drags it aside
                QApplication::processEvents();
                shown.hide();
                return int(QDialog::Rejected);
            });
            ASSERT_TRUE(d.open()) << d.name;
        }
        ASSERT_EQ(placed.size(), 2u) << d.name;
        // Within the rounding of two centres (the screen's centre is hundreds of pixels away).
        EXPECT_LE((placed[0].center() - main->frameGeometry().center()).manhattanLength(), 6)
            << d.name << " at " << placed[0].x() << "," << placed[0].y();
        EXPECT_EQ(placed[1].topLeft(), left) << d.name;
    }
    EXPECT_EQ(store->activeModel()->rowCount(), 3); // both closed without a change
}

} // namespace
