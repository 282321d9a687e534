/*
 * Tests the parts-list window: the tab strip (clicks, popup, rename, wheel and arrow scrolling,
 * painting), the list form (saving, loading, dropped files, copying selected rows, captions), and
 * the main window's use of the lists (adding products, a restart, showing a selected row's
 * product, menus, hints and docking). StripFixture binds a bare form to a store at a chosen width.
 * FormFixture adds a settings file in a temporary folder. MainWindowFixture points XDG_CONFIG_HOME
 * at its own folder and creates and destroys the main form and list window through windows().
 * Strip tabs count from 0 while store models and list views count from 1, so tab 3 is model 4.
 * Dialogs are answered from answers queued in ScriptedPrompts, so no prompt waits for a user.
 */
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "partslist/PartsListCodec.h"
#include "partslist/PartsListState.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/PartsListController.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/TrkSmartTabs.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "support/WebStandIn.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

// Builds the smallest row the tests need: quantity "1", the part number, and a type made by
// prefixing "T-". For example, row("7") has type "T-7"; every other cell keeps its default.
PartsListRow row(const QString &partNo)
{
    PartsListRow r;
    r[Quantity] = QStringLiteral("1");
    r[PartNo] = partNo;
    r[Type] = u"T-" + partNo;
    return r;
}

// The window's strip, bound to a store, at a given width.
struct StripFixture {
    // Declared before the form so it is built first and destroyed last, because the form keeps a
    // pointer to it after setStore.
    PartsListStore store;
    TPartListForm form;
    // Members initialise in declaration order, so form must stay above this reference for
    // SmartTabs to exist when it is bound.
    TrkSmartTabs &tabs = *form.SmartTabs;
    ScriptedPrompts prompts;

    // Prompts and store are attached before the captions are refreshed, so the strip has names and
    // counts to lay out.
    explicit StripFixture(int width)
    {
        form.usePrompts(prompts);
        form.setStore(&store);
        form.refreshCaptions();
        // The size before the resize becomes the old size in the synthetic resize event below.
        const QSize old = tabs.size();
        form.resize(width, 300);
        // Activating the layout gives the strip its size at the new width without showing the
        // form.
        form.layout()->activate();
        // Hidden widgets get their resize event only when shown; the strip needs it now.
        QResizeEvent resized(tabs.size(), old);
        // The strip appears to compute its layout, including whether it must scroll, from this
        // event.
        QCoreApplication::sendEvent(&tabs, &resized);
    }
    // Returns the middle of a tab at height 18. In the fixed layout it is the tab's left edge plus
    // half its width. In scroll mode the tab's offset inside the scroll area is shifted by that
    // area's left edge, less the current scroll offset.
    QPoint centreOf(int tab) const
    {
        const TabStripGeometry &g = tabs.geometry();
        if (!g.scrollMode)
            return {g.tabLeft(tab) + g.tabWidthAt(tab) / 2, 18};
        return {g.scrollTabsRect.left() - g.scrollOff + g.scrollTabLeft(tab) +
                    g.scrollTabWidth(tab) / 2,
                18};
    }
};

TEST(TrkSmartTabs, ClicksPopupAndSetterAnnounceTabChanges)
{
    StripFixture f(1600);
    QSignalSpy changes(&f.tabs, &TrkSmartTabs::OnTabChange);
    // A click on tab 3 must make it active in both the strip and the store, emit one change, and
    // show list view 4, because views count from 1.
    QTest::mouseClick(&f.tabs, Qt::LeftButton, {}, f.centreOf(3));
    EXPECT_EQ(f.tabs.ActiveTab(), 3);
    EXPECT_EQ(f.store.activeTab(), 3);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(f.form.Lists->currentWidget(), f.form.listView(4));

    // Choosing the active tab again from the popup announces it again.
    QMenu *popup = f.tabs.buildPopup(3);
    const QList<QAction *> items = popup->actions();
    // The popup holds one rename item, a separator, and one entry for each of the ten tabs.
    ASSERT_EQ(items.size(), 12); // rename, separator, ten tabs
    EXPECT_TRUE(items[0]->text().startsWith(QStringLiteral("Rename >Parts List 4<")));
    // Only the entry of the active tab (index 3) is checked.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(items[2 + i]->isChecked(), i == 3) << i;
    // Entry 5 is tab 3 (entries start at 2). It is already active, yet triggering it emits a
    // second change.
    items[5]->trigger();
    EXPECT_EQ(changes.count(), 2);
    // Built for -1, a point off the tabs, the popup loses only the rename item: 12 - 1 = 11.
    EXPECT_EQ(f.tabs.buildPopup(-1)->actions().size(), 11); // no rename item off the tabs

    // Tab 10 does not exist (tabs run from 0 to 9). The strip reads 0 afterwards and emits
    // nothing.
    f.tabs.setActiveTab(10);
    EXPECT_EQ(f.tabs.ActiveTab(), 0);
    EXPECT_EQ(changes.count(), 2);
}

TEST(TrkSmartTabs, RenameKeepsCountsAndMarkerPins)
{
    StripFixture f(1600);
    // Model 3 is shown on tab 2; three rows make its caption count [3].
    f.store.addRows(3,
                    {row(QStringLiteral("1")), row(QStringLiteral("2")), row(QStringLiteral("3"))});
    f.form.refreshCaptions();
    QSignalSpy renamed(&f.tabs, &TrkSmartTabs::OnTabNameChange);
    // The next text prompt returns this answer; a leading "!" is the marker that pins a tab.
    f.prompts.texts.push_back(QStringLiteral("!Project A"));
    f.tabs.renameTab(2);
    ASSERT_EQ(f.prompts.count(ScriptedPrompts::Kind::Text), 1);
    // The prompt's title names the list by its current caption, and its initial text is the
    // current name.
    EXPECT_EQ(f.prompts.asked.back().title + u'|' + f.prompts.asked.back().initial,
              QStringLiteral("Rename >Parts List 3<|Parts List 3"));
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(f.store.name(2), QStringLiteral("!Project A"));
    f.form.refreshCaptions();
    // Captions are the stored name followed by the row count in brackets.
    EXPECT_EQ(f.tabs.Tabs()[2], QStringLiteral("!Project A[3]"));
    // The marker pins the tab: narrow, and its name reads without the marker.
    EXPECT_TRUE(f.tabs.TabPinned(2));
    EXPECT_EQ(f.tabs.GetTabName(2), QStringLiteral("Project A[3]"));
    // A pinned tab takes the fixed pinned width, whatever its caption's length.
    EXPECT_EQ(f.tabs.geometry().tabWidthAt(2), TabStripGeometry::kPinnedTabWidth);

    // Cancelled (no answer queued): the name stays, the event still fires.
    f.tabs.renameTab(2);
    // With no answer queued, the prompt counts as cancelled.
    EXPECT_EQ(f.store.name(2), QStringLiteral("!Project A"));
    EXPECT_EQ(renamed.count(), 2);
    // Tab 10 does not exist: no rename event fires.
    f.tabs.renameTab(10); // no such list
    EXPECT_EQ(renamed.count(), 2);
}

TEST(TrkSmartTabs, WheelScrollsOnlyTheScrollingLayout)
{
    // At 1600 pixels all ten tabs fit. At 420 the strip switches to the scrolling layout with
    // arrows.
    StripFixture wide(1600);
    ASSERT_FALSE(wide.tabs.geometry().scrollMode);
    StripFixture f(420);
    ASSERT_TRUE(f.tabs.geometry().scrollMode);
    auto wheel = [&](int delta) {
        // A vertical wheel delta of 120 is one notch. The event is sent at a point inside the
        // strip.
        QWheelEvent e(QPointF(100, 15), f.tabs.mapToGlobal(QPointF(100, 15)), {}, QPoint(0, delta),
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&f.tabs, &e);
    };
    wheel(120);
    // One notch from offset 0 moves the offset to 25.
    EXPECT_EQ(f.tabs.geometry().scrollOff, 25);
    wheel(120);
    wheel(-120);
    // A notch forward and one back cancel, leaving 25.
    EXPECT_EQ(f.tabs.geometry().scrollOff, 25);
    for (int i = 0; i < 200; ++i)
        wheel(120);
    // 200 notches overshoot, and the offset stops at scrollMax instead.
    EXPECT_EQ(f.tabs.geometry().scrollOff, f.tabs.geometry().scrollMax);
    // Hints name the tab under the pointer when its caption does not fit the room of a tab.
    EXPECT_EQ(f.tabs.hintAt(QPoint(2, 2)), QString());
}

TEST(TrkSmartTabs, HeldArrowRepeatsUntilReleased)
{
    StripFixture f(420);
    // The repeat timer is found by its object name. The test drives it by hand instead of waiting.
    auto *timer = f.tabs.findChild<QTimer *>(QStringLiteral("ScrollTimer"));
    ASSERT_NE(timer, nullptr);
    // Sending a QTimerEvent with the timer's id fires one timeout at once.
    auto tick = [timer] { // one repeat, without waiting for the clock
        QTimerEvent e(timer->timerId());
        QCoreApplication::sendEvent(timer, &e);
    };
    // The right arrow lies 34 pixels in from the strip's right edge, at height 15.
    const QPoint rightArrow(420 - 34, 15);
    QTest::mousePress(&f.tabs, Qt::LeftButton, {}, rightArrow);
    EXPECT_TRUE(timer->isActive());
    tick();
    tick();
    // From 0, two ticks while the right arrow is held reach 50: 25 for each tick.
    EXPECT_EQ(f.tabs.geometry().scrollOff, 50);
    QTest::mouseRelease(&f.tabs, Qt::LeftButton, {}, rightArrow);
    EXPECT_FALSE(timer->isActive());

    // x 10 lies on the left arrow. One tick goes back from 50 to 25.
    QTest::mousePress(&f.tabs, Qt::LeftButton, {}, QPoint(10, 15)); // left arrow
    tick();
    EXPECT_EQ(f.tabs.geometry().scrollOff, 25);
    QTest::mouseRelease(&f.tabs, Qt::LeftButton, {}, QPoint(10, 15));
    // A press on a tab does not start the repeat timer.
    QTest::mousePress(&f.tabs, Qt::LeftButton, {}, QPoint(200, 15)); // a tab, not an arrow
    EXPECT_FALSE(timer->isActive());
}

TEST(TrkSmartTabs, PaintsBothLayouts)
{
    // The same checks run on the fixed layout (1600) and the scrolling one (420).
    for (int width : {1600, 420}) {
        StripFixture f(width);
        f.tabs.setActiveTab(1);
        QImage img(f.tabs.size(), QImage::Format_ARGB32);
        // render paints the hidden widget into the image, so no window has to be shown.
        f.tabs.render(&img);
        const TabStripGeometry &g = f.tabs.geometry();
        const QPoint active = f.centreOf(1);
        const QPoint inactive = f.centreOf(2);
        // Away from the text: the upper part of the tab.
        EXPECT_EQ(QColor(img.pixel(active.x() - 20, 7)), QColor(0xF3, 0xF3, 0xF3)) << width;
        EXPECT_EQ(QColor(img.pixel(inactive.x() - 20, 7)), QColor(Qt::white)) << width;
        // The bottom line is open under the active tab only.
        EXPECT_EQ(QColor(img.pixel(active.x(), g.bottom())), f.tabs.colors().background) << width;
        EXPECT_EQ(QColor(img.pixel(inactive.x(), g.bottom())), QColor(0x80, 0x80, 0x80)) << width;
        if (g.scrollMode) {
            // Both chevrons are filled: white (disabled) on the left at offset 0, the active
            // tab colour on the right.
            EXPECT_EQ(QColor(img.pixel(8, 16)), QColor(Qt::white));
            // The right chevron is tested 33 pixels in from the right edge, the left one at x 8.
            EXPECT_EQ(QColor(img.pixel(width - 33, 16)), QColor(0xF3, 0xF3, 0xF3));
        }
    }
}

} // namespace

namespace {

// Member order matters: dir is built before settings, whose file lies in it, and settings before
// the store that uses it.
struct FormFixture {
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("store.conf"))};
    PartsListStore store;
    TPartListForm form;
    ScriptedPrompts prompts;

    FormFixture()
    {
        // Through these settings the store reads and writes per-list column widths, as the
        // save/load test checks.
        store.setSettings(&settings);
        form.setStore(&store);
        form.usePrompts(prompts);
        // Captions are refreshed whenever the form reports changed counts, so tab captions and the
        // title follow loaded rows.
        QObject::connect(&form, &TPartListForm::countsChanged, &form,
                         [this] { form.refreshCaptions(); });
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Writes raw bytes to a file in the temporary folder. A failed open ends the helper through
    // ASSERT_TRUE.
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST(PartListForm, SavedFileOpensIntoAnotherTab)
{
    FormFixture f;
    // Active tab 2 is model 3, so the save below writes list 3.
    f.store.setActiveTab(2);
    f.store.addRows(3, {row(QStringLiteral("11")), row(QStringLiteral("12"))});
    f.store.model(3)->setColumnWidth(LineNo, 44);
    // A stored width for list 5's line-number column; the load below must apply it instead of the
    // width saved in the file.
    f.settings.WriteInteger(QStringLiteral("5ColW20"), 31);
    // The queued save path has no extension; the form appends ".OV+" itself.
    f.prompts.files.push_back(f.path("Valves"));
    f.form.ButtonSavePLClick();
    ASSERT_EQ(f.prompts.count(ScriptedPrompts::Kind::SaveFile), 1);
    // The save dialog suggests the list's own name as the file name.
    EXPECT_EQ(f.prompts.asked.back().text.section(u'/', -1), QStringLiteral("Parts List 3"));
    EXPECT_TRUE(QFile::exists(f.path("Valves.OV+")));
    // Saving stores list 3's line-number width, 44, under a key that starts with the list's
    // number.
    EXPECT_EQ(f.settings.ReadInteger(QStringLiteral("3ColW20"), 0), 44);

    // Tab 4 is model 5: the file loads into the active list.
    f.form.SmartTabs->setActiveTab(4);
    f.prompts.files.push_back(f.path("Valves.OV+"));
    f.form.ButtonLoadPLClick();
    EXPECT_TRUE(f.prompts.messages().isEmpty());
    EXPECT_EQ(f.store.model(5)->rows(), f.store.model(3)->rows());
    // Model 5 and view 5 take 31 from list 5's setting, not the 44 saved with list 3.
    EXPECT_EQ(f.store.model(5)->columnWidths()[LineNo], 31);
    EXPECT_EQ(f.form.listView(5)->columnWidth(LineNo), 31);
    // Loading renames the tab to the file's base name; the caption then adds the row count.
    EXPECT_EQ(f.store.name(4), QStringLiteral("Valves"));
    EXPECT_EQ(f.form.SmartTabs->Tabs()[4], QStringLiteral("Valves[2]"));
    EXPECT_EQ(f.form.windowTitle(), QStringLiteral("Parts List - Valves[2]"));
}

TEST(PartListForm, DamagedFileKeepsTheRowsBeforeTheDamageAndTheTabsName)
{
    FormFixture f;
    const QByteArray good =
        PartsListCodec::write({row(QStringLiteral("8")), row(QStringLiteral("9"))}, {});
    // Removing the last 90 bytes cuts into the second row, so only the first can be read.
    f.write("cut.OV+", good.left(good.size() - 90)); // inside the second row
    f.write("empty.OV+", {});
    const struct {
        const char *name;
        QStringList partNos; // what the list shows afterwards
    } cases[] = {
        {"cut.OV+", {QStringLiteral("8")}},
        {"empty.OV+", {}},
        {"missing.OV+", {QStringLiteral("1")}}, // not opened: the list stays
    };
    for (const auto &c : cases) {
        // Each case starts from list 1 holding one row, "1", so any change comes from the load.
        f.store.model(1)->clear();
        f.store.addRows(1, {row(QStringLiteral("1"))});
        QString error;
        // Every case fails and reports a non-empty error.
        EXPECT_FALSE(f.form.loadFile(f.path(c.name), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        QStringList partNos;
        for (const PartsListRow &r : f.store.model(1)->rows())
            partNos << r[PartNo];
        // The cut file keeps "8". The empty file leaves the list empty. The missing file is never
        // opened, so "1" stays.
        EXPECT_EQ(partNos, c.partNos) << c.name;
        // A failed load never renames the tab.
        EXPECT_EQ(f.store.name(0), QStringLiteral("Parts List 1")) << c.name;
    }
}

TEST(PartListForm, DroppedFilesNeedTheExactExtensionAndTheLastOneStays)
{
    FormFixture f;
    // Each file holds one row whose part number is the file's own name, so the rows show which
    // file was read last.
    for (const char *name : {"a.OV+", "b.OV+", "c.OV+", "list.ov+"})
        f.write(name, PartsListCodec::write({row(QString::fromUtf8(name))}, {}));
    const QByteArray bad("\x05\0\0\0", 4);
    f.write("bad.OV+", bad);

    // The lowercase "list.ov+" is skipped, because only the exact extension counts. Each accepted
    // file replaces the list, so c.OV+ is left.
    f.form.readDroppedFiles(
        {f.path("a.OV+"), f.path("b.OV+"), f.path("c.OV+"), f.path("list.ov+")});
    ASSERT_EQ(f.store.model(1)->rowCount(), 1);
    EXPECT_EQ(f.store.model(1)->rows()[0][PartNo], QStringLiteral("c.OV+"));
    // The tab takes the name of the last file read, without its extension.
    EXPECT_EQ(f.store.name(0), QStringLiteral("c"));

    // A file that fails ends the drop: the files after it are not read, and the list holds
    // what the damaged file gave before its damage (here nothing).
    f.form.readDroppedFiles({f.path("bad.OV+"), f.path("a.OV+")});
    // One message reports the failure of bad.OV+.
    EXPECT_EQ(f.prompts.messages().size(), 1);
    EXPECT_EQ(f.store.model(1)->rowCount(), 0);
    // The failed file does not rename the tab.
    EXPECT_EQ(f.store.name(0), QStringLiteral("c"));
}

TEST(PartListForm, CopiesSelectedRowsAndShowsCounts)
{
    FormFixture f;
    f.store.addRows(1,
                    {row(QStringLiteral("1")), row(QStringLiteral("2")), row(QStringLiteral("3"))});
    f.store.setName(0, QStringLiteral("Project A"));
    // rowSelected carries the list number and the row index.
    QSignalSpy selected(&f.form, &TPartListForm::rowSelected);
    QTableView *view = f.form.listView(1);
    // Selecting row 2 of list 1 emits (1, 2).
    view->selectRow(2);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 1);
    EXPECT_EQ(selected[0][1].toInt(), 2);
    f.form.refreshCaptions();
    EXPECT_EQ(f.form.LblLineNo->text(), QStringLiteral("3"));
    // Counts read selected/total: one of three rows, with a trailing space.
    EXPECT_EQ(f.form.LblNoOfItemsInPartslist->text(), QStringLiteral("1/3 "));
    EXPECT_EQ(f.form.SmartTabs->Tabs()[0], QStringLiteral("Project A[3]"));
    EXPECT_EQ(f.form.CopyToListN[0]->text(), QStringLiteral("Project A[3]"));

    // Adding row 0 leaves rows 0 and 2 selected for the copy.
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The list's menu, asked for on a selected row, and its copy sub-menu.
    f.form.resize(900, 300);
    f.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.form));
    // Right-clicks the part-number cell of row 2 and picks entry list-1 of the copy sub-menu
    // (entries count from 0).
    const auto copyTo = [&](int list) {
        return RealInput::chooseInMenu(
            view->viewport(), {f.form.CopyToList, f.form.CopyToListN[std::size_t(list - 1)]},
            view->visualRect(view->model()->index(2, PartNo)).center(), Qt::RightButton);
    };
    ASSERT_TRUE(copyTo(7));
    ASSERT_EQ(f.store.model(7)->rowCount(), 2);
    EXPECT_EQ(f.store.model(7)->rows()[0], f.store.model(1)->rows()[0]);
    // Copied rows keep their cells: the second one still carries line number 3 from list 1.
    EXPECT_EQ(f.store.model(7)->rows()[1][LineNo], QStringLiteral("3"));
    ASSERT_TRUE(copyTo(1)); // into the list itself: duplicates at the end
    // Copying into the source list appends both rows: 3 + 2 = 5.
    EXPECT_EQ(f.store.model(1)->rowCount(), 5);

    view->clearSelection();
    f.form.refreshCaptions();
    // With no selection, the line label is empty.
    EXPECT_EQ(f.form.LblLineNo->text(), QString());
}

// The stored cells of rows (the delivery date is asked anew, not stored).
QStringList cellsOf(const std::vector<PartsListRow> &rows)
{
    QStringList cells;
    for (const PartsListRow &r : rows)
        for (int c = 0; c <= LineNo; ++c)
            cells << (c == DelTime ? QString() : QString(r[c].constData(), r[c].size()));
    return cells;
}

// The main window with the parts-list window, in a settings folder of its own.
class MainWindowFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Read while the fixture is being built, before SetUp replaces the variable.
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    TMainForm *main = nullptr;

    void SetUp() override
    {
        // Points the user settings folder at the temporary folder, so the tests neither read nor
        // change the machine's settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        // The products these tests pick belong to the US range, whatever the machine's locale.
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
    }
    void TearDown() override
    {
        // Closing while the temporary settings are still in use lets SaveFormStatus write into
        // them before the variable is restored.
        close();
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    void start()
    {
        // Each start creates a new main form; a restart test calls close and then start again.
        main = new TMainForm;
        ASSERT_TRUE(main->startupError().isEmpty());
        windows().MainForm = main;
        // The list window is created after the main form and found through windows() by the code
        // under test.
        windows().PartListForm = new TPartListForm;
    }
    void close()
    {
        // Nothing to do when no main form was started, or when it is already closed.
        if (!main)
            return;
        // Status is saved before anything is deleted; the restart test depends on this to find its
        // lists again.
        main->SaveFormStatus();
        // The list window is deleted before the main form, and the registry pointers are cleared
        // so no stale window is used.
        delete windows().PartListForm;
        delete main;
        windows().PartListForm = nullptr;
        windows().MainForm = nullptr;
        main = nullptr;
    }
    // The first activation: the real catalogue, the lists, the texts.
    void activate()
    {
        activateMainWindow(*main);
        // Activation must have loaded the product list, since most helpers below read it.
        ASSERT_TRUE(main->catalogueView->productList());
    }
    QLineEdit *edit(const char *name)
    {
        return main->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QString label(const char *name)
    {
        const auto *l = main->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    TListData product(const QString &partNo)
    {
        // Returns a copy of the catalogue row for the part number, or an empty TListData when none
        // matches.
        const TListData *row = main->catalogueView->productList()->GetDataForPartNo(partNo);
        return row ? *row : TListData{};
    }
    QString firstOfKind(QStringView kind)
    {
        const ProductList &list = *main->catalogueView->productList();
        // Scans the product list in order and returns the first part number whose BTN_ equals
        // kind, skipping category rows. Returns an empty string when none matches.
        for (int r = 0; r < list.size(); ++r)
            if (list.row(r).BTN_ == kind && !list.row(r).IsAccCategory)
                return list.row(r).PARTNO_;
        return {};
    }
    // Selects exactly these products in the product list, as clicks with Ctrl would.
    void select(const QStringList &partNos)
    {
        main->catalogueView->clearSelection();
        const ProductList &list = *main->catalogueView->productList();
        // Category and accessory rows are skipped, so each part number selects only its product
        // row.
        for (int r = 0; r < list.size(); ++r)
            if (partNos.contains(list.row(r).PARTNO_) && !list.row(r).IsAccCategory &&
                !list.row(r).IsAccessory)
                main->catalogueView->Focus_and_Select_Node(r);
    }
};

TEST_F(MainWindowFixture, AddedProductsSurviveARestart)
{
    start();
    main->partsList()->UpdateNoOfItemsInPartsList();
    EXPECT_EQ(main->ShowPartslist->text(), QStringLiteral("Sss")); // not loaded yet
    activate();
    EXPECT_EQ(main->ShowPartslist->text(), QStringLiteral("Parts list 1[0]"));

    // Nothing selected: the typed input becomes the row.
    main->catalogueView->clearSelection();
    // With nothing selected, the typed ID becomes a row of its own.
    edit("EditID1")->setText(QStringLiteral("ABC"));
    main->partsList()->AddSelectedToPartsList(1);
    // Two selected products: each gets its packing unit. The second is of another category.
    ASSERT_TRUE(chooseAllProducts(*main));
    select({QStringLiteral("5230147"), QStringLiteral("5013431")});
    main->partsList()->AddSelectedToPartsList(7);
    // Lists run from 1 to 10, so 0 and 11 add nothing; list 7 still holds exactly two rows
    // afterwards.
    main->partsList()->AddSelectedToPartsList(0);  // no such list
    main->partsList()->AddSelectedToPartsList(11); // no such list
    PartsListState &st = *main->context().PartsList;
    // Tab 6 is list 7. The main window's button shows its name with count [2].
    st.lists.setActiveTab(6);
    EXPECT_EQ(main->ShowPartslist->text(), QStringLiteral("Parts list 7[2]"));
    const auto list7 = st.lists.model(7)->rows();
    ASSERT_EQ(st.lists.model(1)->rowCount(), 1);
    EXPECT_EQ(st.lists.model(1)->rows()[0][ID1], QStringLiteral("ABC"));
    ASSERT_EQ(list7.size(), 2u);
    // Each added product's quantity is its packing unit from the catalogue.
    EXPECT_EQ(list7[0][Quantity], product(list7[0][PartNo]).PACKINGUNIT_);
    EXPECT_EQ(list7[1][Quantity], product(list7[1][PartNo]).PACKINGUNIT_);
    // Rows are numbered in the order they are added.
    EXPECT_EQ(list7[1][LineNo], QStringLiteral("2"));
    // Copies of the cells: the rows may still point into the catalogue closed below.
    const QStringList cells1 = cellsOf(st.lists.model(1)->rows());
    const QStringList cells7 = cellsOf(list7);
    // close saves status, so the next start finds the lists in the temporary settings.
    close();

    start();
    main->partsList()->LoadPartsListStatus();
    PartsListState &back = *main->context().PartsList;
    EXPECT_EQ(cellsOf(back.lists.model(1)->rows()), cells1);
    EXPECT_EQ(cellsOf(back.lists.model(7)->rows()), cells7);
    // The active tab comes back both in the state and in the window's strip.
    EXPECT_EQ(back.lists.activeTab(), 6);
    EXPECT_EQ(windows().PartListForm->SmartTabs->ActiveTab(), 6);
}

// The user's way: find a stroke product, type the stroke and the quantity, press the button.
TEST_F(MainWindowFixture, AddingTakesQuantityStrokeDeliveryDateAndOrderIdFromTheWindow)
{
    start();
    activate();
    QLineEdit *id1 = edit("EditID1");
    id1->selectAll();
    // Typing a part number into the ID field makes the window show that product.
    QTest::keyClicks(id1, QStringLiteral("5013431"));
    ASSERT_EQ(label("LabelPartNo"), u"5013431");
    const TListData stroke = product(QStringLiteral("5013431"));
    // The type holds a run of four spaces where the stroke goes.
    ASSERT_TRUE(stroke.TYPE_.contains(QStringLiteral("    "))) << qPrintable(stroke.TYPE_);
    QTest::keyClicks(edit("Edit_X"), QStringLiteral("100"));
    QLineEdit *quantity = edit("EditNo");
    quantity->selectAll();
    QTest::keyClicks(quantity, QStringLiteral("3"));
    auto *add = main->findChild<QToolButton *>(QStringLiteral("BtnAddToPartsList"));
    ASSERT_NE(add, nullptr);
    add->click();

    const auto rows = main->context().PartsList->lists.model(1)->rows();
    ASSERT_EQ(rows.size(), 1u);
    // The expected order code is the type with the four spaces replaced by the typed stroke,
    // "100".
    const QString orderCode =
        QString(stroke.TYPE_).replace(QStringLiteral("    "), QStringLiteral("100"));
    EXPECT_EQ(rows[0][Quantity], u"3");
    EXPECT_EQ(rows[0][PartNo], u"5013431");
    EXPECT_EQ(rows[0][ID1], orderCode);
    EXPECT_EQ(rows[0][Stroke], u"100");
    // The delivery date comes from the delivery-date button's text at the time of adding.
    EXPECT_FALSE(rows[0][DelTime].isEmpty());
    EXPECT_EQ(rows[0][DelTime],
              main->findChild<QToolButton *>(QStringLiteral("BtnDeliveryDate"))->text());

    // A configurable product shown for an order id keeps the order id in the row.
    const QString configurable = firstOfKind(u"F");
    ASSERT_FALSE(configurable.isEmpty());
    select({configurable});
    // The product is shown before an order id is set, so the add takes the order id from the info
    // panel.
    main->catalogueView->ShowProductInformation(false);
    main->productInfo->setOrderId(QStringLiteral("C4711"));
    main->partsList()->AddSelectedToPartsList(2);
    const auto ordered = main->context().PartsList->lists.model(2)->rows();
    ASSERT_EQ(ordered.size(), 1u);
    EXPECT_EQ(ordered[0][ID1], u"C4711");
    // With an order id in ID1, ID2 stays empty.
    EXPECT_EQ(ordered[0][ID2], QString());
}

TEST_F(MainWindowFixture, SelectedRowShowsItsProductInTheMainWindow)
{
    const auto release = Catalogue::loadEmbedded();
    ASSERT_TRUE(release);
    // A local web service serves data built from the embedded catalogue, so the ID-code lookup can
    // succeed offline.
    WebStandIn standIn(WebStandIn::Data::fromRelease(release));
    ASSERT_TRUE(standIn.start());
    start();
    activate();
    main->context().IsInternetAvailable = true;
    main->context().ApplicationINI->WriteString(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
    main->searchInput()->refreshSettings();

    // Indices into the embedded release; each row below is built to be found in a different way.
    const qsizetype byType = 10, byIdCode = 20, byOrderId = 30;
    PartsListRow typeRow = row(QStringLiteral("5"));
    // This row is found by the type of release product 10. Its ID1 and stroke must show unchanged
    // in the main window.
    typeRow[Type] = release->TYPE_.at(byType).toString();
    typeRow[ID1] = QStringLiteral("UNKNOWN");
    typeRow[Stroke] = QStringLiteral("80");
    PartsListRow idRow = row(QStringLiteral("6"));
    // ID1 and ID2 together form an ID-code pair that only the web service can resolve.
    idRow[ID1] = WebStandIn::releaseIdCode(byIdCode);
    idRow[ID2] = QStringLiteral("N3");
    PartsListRow orderRow = row(release->PARTNO_.at(byOrderId).toString());
    orderRow[ID1] = WebStandIn::releaseOrderId(byOrderId);
    // This row matches no type, code or part number.
    PartsListRow nothing = row(QStringLiteral("NOWHERE"));
    nothing[ID1] = QStringLiteral("NOWHERE");
    PartsListState &st = *main->context().PartsList;
    st.lists.addRows(1, {typeRow, idRow, orderRow, nothing});
    QTableView *list = windows().PartListForm->listView(1);

    list->selectRow(0);
    EXPECT_EQ(label("LabelPartNo"), release->PARTNO_.at(byType).toString());
    EXPECT_EQ(edit("EditID1")->text(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(edit("Edit_X")->text(), QStringLiteral("80"));

    // A second ID code is looked up as an ID-code pair; the product shows when the service
    // answered.
    list->selectRow(1);
    // The lookup answers asynchronously, so the test waits until the part number label changes.
    EXPECT_TRUE(waitUntil([&] { return label("LabelPartNo") == release->PARTNO_.at(byIdCode); }))
        << qPrintable(label("LabelPartNo"));
    EXPECT_EQ(edit("EditID1")->text(), idRow[ID1]);
    EXPECT_EQ(edit("EditID2")->text(), QStringLiteral("N3"));

    // An order id stays on its button: the product is shown in order-id mode.
    list->selectRow(2);
    EXPECT_EQ(label("LabelPartNo"), orderRow[PartNo]);
    auto *vistrel = main->findChild<QToolButton *>(QStringLiteral("BtnVistrel"));
    EXPECT_TRUE(vistrel->isVisibleTo(main));
    EXPECT_EQ(vistrel->text(), orderRow[ID1]);

    // Nothing found: no product is selected, and the panel shows none.
    list->selectRow(3);
    EXPECT_TRUE(main->catalogueView->selectedRows().empty());
    EXPECT_EQ(label("LabelPartNo"), QString());
    EXPECT_EQ(label("LabelTypeCode"), QString());
    main->context().ApplicationINI->DeleteValue(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}

TEST_F(MainWindowFixture, ProductListMenuAddsToAnyList)
{
    start();
    activate();
    select({QStringLiteral("5230147")});
    auto *menu = main->findChild<QMenu *>(QStringLiteral("PopupMenuDetails"));
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow lets the menu build and caption its per-list items, as opening it
    // would.
    Q_EMIT menu->aboutToShow();
    QAction *to9 = main->findChild<QAction *>(QStringLiteral("DMAdd2Partslist9"));
    ASSERT_NE(to9, nullptr);
    EXPECT_TRUE(to9->isVisible());
    EXPECT_EQ(to9->text(), QStringLiteral("Parts list 9[0]"));
    // Triggering adds the selected product to list 9 without making list 9 active.
    to9->trigger();
    PartsListState &st = *main->context().PartsList;
    ASSERT_EQ(st.lists.model(9)->rowCount(), 1);
    EXPECT_EQ(st.lists.model(9)->rows()[0][PartNo], u"5230147");
    EXPECT_EQ(st.lists.activeTab(), 0); // the active list stays as it was
    // The item's caption already shows the new count without the menu being shown again.
    EXPECT_EQ(to9->text(), QStringLiteral("Parts list 9[1]"));
}

TEST_F(MainWindowFixture, ListHintsComeFromTheLanguageTable)
{
    start();
    activate();
    const Texts &texts = main->context().Language->texts();
    auto *add = main->findChild<QToolButton *>(QStringLiteral("BtnAddToPartsList"));
    ASSERT_NE(add, nullptr);
    // Tooltips join a language-table line and the control's own caption with ": ".
    EXPECT_EQ(add->toolTip(), texts.line(135) + u": " + add->text());
    TPartListForm *form = windows().PartListForm;
    EXPECT_EQ(form->ButtonPLAlignment->toolTip(), texts.line(186) + u": " + texts.line(191));
    // The copy item is captioned only when the list menu is about to show.
    Q_EMIT form->PopupMenuPartsList->aboutToShow();
    EXPECT_EQ(form->CopyToList->text(), texts.line(198) + u" [0] > " + texts.line(28) + u"..");
}

TEST_F(MainWindowFixture, DockingPlacesTheListWindowBesideTheMainWindow)
{
    start();
    // Loading status places the list window in the main window's panel by default.
    main->partsList()->LoadPartsListStatus();
    TPartListForm *form = windows().PartListForm;
    QWidget *panel = main->findChild<QWidget *>(QStringLiteral("PanelPartsList"));
    EXPECT_EQ(form->parentWidget(), panel); // integrated by default
    // A fixed main geometry gives known frame edges for the expected positions.
    main->setGeometry(600, 300, 800, 600);
    main->show();

    const struct {
        PartsListDock mode;
        int dx, dy; // -1: the list frame's own size to the left/top; 1: past the main frame
    } cases[] = {
        {PartsListDock::Left, -1, 0},
        {PartsListDock::Right, 1, 0},
        {PartsListDock::Top, 0, -1},
        {PartsListDock::Bottom, 0, 1},
    };
    for (const auto &c : cases) {
        Q_EMIT form->dockModeChosen(c.mode);
        ASSERT_TRUE(form->isWindow());
        ASSERT_TRUE(form->isVisible());
        const QRect m = main->frameGeometry();
        const QRect p = form->frameGeometry();
        // For Left, the list's frame starts its own width before the main frame's left edge. For
        // Right, it starts at m.left() + m.width(), the first column past the main frame. Top and
        // Bottom work the same way vertically.
        const QPoint expected(m.left() + (c.dx < 0 ? -p.width() : c.dx * m.width()),
                              m.top() + (c.dy < 0 ? -p.height() : c.dy * m.height()));
        EXPECT_EQ(p.topLeft(), expected) << PartsListDocking::settingName(c.mode).toStdString();
        // When the list is docked outside, the panel inside the main window is hidden.
        EXPECT_FALSE(panel->isVisible());
    }
    // Undocked, the window stays where it is when the main window moves.
    Q_EMIT form->dockModeChosen(PartsListDock::None);
    const QPoint before = form->frameGeometry().topLeft();
    main->move(100, 100);
    // Aligning while undocked leaves the list window where it was.
    main->partsList()->AlignPartListWindow();
    EXPECT_EQ(form->frameGeometry().topLeft(), before);

    Q_EMIT form->dockModeChosen(PartsListDock::Integrated);
    // Integrated mode puts the form back into the panel and shows the panel again.
    EXPECT_EQ(form->parentWidget(), panel);
    EXPECT_TRUE(panel->isVisible());

    // Inside the main window too, the list's place is written at close: where it lies in its
    // panel, not on screen.
    const QPoint inside = form->pos();
    // Position in the panel and position on screen must differ, or the check below could not tell
    // which one was saved.
    ASSERT_NE(inside, form->mapToGlobal(QPoint(0, 0)));
    // -1 is preset so that the values read afterwards must come from this save.
    main->context().ApplicationINI->WriteInteger(QStringLiteral("ClpBrdLeft"), -1);
    main->context().ApplicationINI->WriteInteger(QStringLiteral("ClpBrdTop"), -1);
    main->SaveFormStatus();
    const SettingsStore &stored = *main->context().ApplicationINI;
    // The saved place is the form's position inside its panel.
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("ClpBrdLeft"), 0), inside.x());
    EXPECT_EQ(stored.ReadInteger(QStringLiteral("ClpBrdTop"), 0), inside.y());
}

} // namespace
