/*
 * Drives the real main window against fake part-manager, basket and data-manager tools placed in a
 * temporary install tree, which the settings written in SetUp point to. Each fake writes a record
 * of its arguments, its CAD variables and any job file it is given, and the tests compare these
 * records with expected bytes. LinkRecorder takes the launcher's place so opened pages are
 * captured instead of shown. Prompts are scripted, so warnings and notes are read back as
 * "caption|text". The derived fixtures add an alternatives add-on file or a parts-list window
 * before the window is activated.
 */
#include "DetailMainWindow.h"
#include "FakeTool.h"
#include "app/ProgramWindows.h"
#include "app/ShellController.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ui/list/MultiSelectPanel.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/CadHandOver.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/cad/CadController.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/panel/AlternativesController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/FunctionKeyActions.h"
#include "shell/ReturnActions.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Records the CAD variables of its environment and a copy of the job file named in its argument.
void writeFakeTool(const QString &path)
{
    ::writeFakeTool(
        path,
        "  printf 'lang:%s\\nquery:%s\\nmethod:%s\\n' \"$CADENAS_LANGUAGE\" \"$QUERY_STRING\" "
        "\"$REQUEST_METHOD\"\n"
        "  case \"$1\" in -job=*) j=${1#-job=\\\"}; cat \"${j%\\\"}\";; esac\n");
}

// Starts programs, records the pages it is asked to open.
struct LinkRecorder : SystemProcessStarter {
    // Pages in the order they were asked to open. Nothing is actually opened.
    std::vector<QUrl> opened;
    bool openWithDesktop(const QUrl &url) override
    {
        opened.push_back(url);
        // Reporting success lets the caller carry on as if a browser had opened.
        return true;
    }
};

} // namespace

// The real window with a fake part manager and CAD-basket tool found through the settings.
class MainWindowCad : public DetailMainWindow {
protected:
    // Root of the fake install tree. It lives as long as the fixture, so the tools stay on disk
    // for the whole test.
    QTemporaryDir install;
    QString manager, basket, dataManager, script;
    // How many information boxes had been asked when forgetNotes() was last called.
    int notesSeen = 0;

    // The boxes of the window's CAD hand-overs as "caption|text": warnings, and the notes since
    // the last forgetNotes().
    QStringList shown(QMessageBox::Icon icon) const
    {
        // Keeps only message prompts with the given icon, in the order they were asked.
        QStringList out;
        for (const ScriptedPrompts::Asked &a : scriptedPrompts(main->prompts()).asked)
            if (a.kind == ScriptedPrompts::Kind::Message && a.icon == icon)
                out << a.title + u'|' + a.text;
        return out;
    }
    QStringList boxes() const { return shown(QMessageBox::Warning); }
    // Skips the notes already counted. With 2 seen and 3 asked, this returns only the third.
    QStringList notes() const { return shown(QMessageBox::Information).mid(notesSeen); }
    void forgetNotes() { notesSeen = int(shown(QMessageBox::Information).size()); }
    // Shared with the launcher from SetUp until TearDown puts the default starter back.
    std::shared_ptr<LinkRecorder> recorder = std::make_shared<LinkRecorder>();

    void SetUp() override
    {
        // Sends the default settings path into the fixture's directory, so the CAD settings below
        // do not touch the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        manager = install.filePath(QStringLiteral("software/bin/x86/32/assistantredirector.exe"));
        basket = install.filePath(QStringLiteral("data/23d-libs/kavro/script/qarto/cadbasket.exe"));
        dataManager = install.filePath(QStringLiteral("software/bin/x86/32/pdatamgr.exe"));
        script = install.filePath(QStringLiteral("data/23d-libs/kavro/script/qarto/compare.vbb"));
        // Each fake prints the CAD variables and copies the job file named in its argument, as set
        // up at the top of this file.
        writeFakeTool(manager);
        writeFakeTool(basket);
        writeFakeTool(dataManager);
        // The comparison script only has to exist; an empty file is enough.
        QFile(script).open(QIODevice::WriteOnly);
        // The start file sets the data variable to the "data" folder, the same folder the basket
        // tool and script paths above sit in.
        QFile env(install.filePath(QStringLiteral("Software/start.env")));
        QDir().mkpath(QFileInfo(env).absolutePath());
        env.open(QIODevice::WriteOnly);
        env.write("[ENVIRONS]\nCADENAS_DATA=" + QFile::encodeName(install.filePath("data")) + "\n");
        env.close();
        {
            // The store lives only in this block, so it is gone before the window is set up and
            // reads these settings.
            SettingsStore store(SettingsStore::defaultPath());
            store.WriteString(QStringLiteral("CAD/Version"), QStringLiteral("12"));
            store.WriteString(QStringLiteral("CAD/12/InstallDir"), install.path());
        }
        DetailMainWindow::SetUp();
        // Start-up prompts are cleared, so boxes() and notes() see only what the test causes.
        scriptedPrompts(main->prompts()).clear();
        // Set after the window exists, so every page the test opens from here on is recorded.
        Launcher::instance().setStarter(recorder);
    }
    void TearDown() override
    {
        // Puts back a real starter, so a later test does not inherit this fixture's recorder.
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        DetailMainWindow::TearDown();
    }
    CadController &controller() { return *main->findChild<CadController *>(); }
    // Selects these rows of the product list, the first focused.
    void selectRows(const std::vector<int> &rows)
    {
        CatalogueView *view = main->findChild<CatalogueView *>();
        view->clearSelection();
        // The first row is focused before the others are added, which makes it the row the detail
        // panel shows.
        view->Focus_and_Select_Node(rows.front());
        auto *selection = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
        for (int r : rows)
            selection->selectionModel()->select(view->model()->indexOfRow(r),
                                                QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
        // Refreshes the detail panel, so the controller acts on the new selection.
        main->catalogueView->ShowProductInformation(false);
    }
    // What the fake part-data manager recorded since the last call.
    QByteArray takeCompareRecord()
    {
        const QByteArray rec = fakeToolRecord(dataManager);
        // The record file is the tool path plus ".record". Removing it lets the next read see only
        // the next run.
        QFile::remove(dataManager + QStringLiteral(".record"));
        return rec;
    }
    QByteArray compareRecord(const QString &p1, const QString &p2)
    {
        // One "args:" line per argument, then empty variable lines: the data manager gets no CAD
        // variables.
        return "args:-script\nargs:" + QFile::encodeName(script) +
               "\nargs:-TNR1\nargs:" + p1.toUtf8() + "\nargs:-TNR2\nargs:" + p2.toUtf8() +
               "\nlang:\nquery:\nmethod:\n";
    }
};

TEST_F(MainWindowCad, KeyStartsThePartManagerWithTheProductInItsOwnEnvironment)
{
    const TListData row = selectCatalogueProducts(1).front();
    QSignalSpy done(&controller(), &CadController::localCadDone);
    // Action code 56 starts the local part manager.
    EXPECT_EQ(main->findChild<ShellController *>()->actions().run(56), ActionRegistry::Result::Ran);
    ASSERT_EQ(done.size(), 1);
    // The signal's first argument tells whether the start succeeded; on failure, the warnings
    // explain why.
    EXPECT_TRUE(done.front().front().toBool()) << boxes().join(u'\n').toStdString();
    const QByteArray rec = fakeToolRecord(manager);
    // An empty argument line shows the part manager gets everything through its environment and
    // nothing on its command line.
    EXPECT_TRUE(rec.startsWith("args:\nlang:english\n")) << rec.toStdString();
    EXPECT_TRUE(rec.contains("\nmethod:GET\n"));
    // The part number appears percent-encoded, as queryString writes it.
    EXPECT_TRUE(rec.contains(
        QByteArray("&M_PARTNO=" + QUrl::toPercentEncoding(row.PARTNO_) + "&IDCODE1=")));
    // Our own process never carries the part manager's variables.
    EXPECT_FALSE(qEnvironmentVariableIsSet("QUERY_STRING"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("CADENAS_LANGUAGE"));
}

TEST_F(MainWindowCad, BasketToolGetsTheJobOfTheSelectedRows)
{
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    controller().BtnCADMultiClick();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
    const QString job = controller().lastJobFile();
    ASSERT_FALSE(job.isEmpty());
    std::vector<CadHandOver::JobItem> items;
    // Only the part number and type code are filled, as for catalogue rows.
    for (const TListData &r : rows)
        items.push_back({r.PARTNO_, {}, {}, r.TYPE_, {}, {}});
    const QByteArray rec = fakeToolRecord(basket);
    // Before "FILETYPE" come the quoted job argument and empty CAD variables; after it come the
    // job file's exact bytes.
    EXPECT_EQ(rec.left(rec.indexOf("FILETYPE")),
              "args:-job=\"" + QFile::encodeName(job) + "\"\nlang:\nquery:\nmethod:\n");
    EXPECT_EQ(rec.mid(rec.indexOf("FILETYPE")), CadHandOver::basketJob(items));
}

TEST_F(MainWindowCad, CadButtonOffersTheOnlinePageOrStartsThePartManager)
{
    const TListData row = selectCatalogueProducts(1).front();
    auto *button = main->findChild<QToolButton *>(QStringLiteral("BtnCAD"));
    ASSERT_TRUE(button && controller().MenuItemCADOnline->isEnabled());
    EXPECT_TRUE(controller().MenuItem6->isVisible());
    button->click();
    QMenu *menu = controller().PopupMenuCADOnlineOffline;
    ASSERT_TRUE(menu->isVisible());
    // The menu opens at the button's bottom-left corner.
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    menu->hide();

    // The online entry opens the product's CAD page; staff get the in-house page, and the label
    // keeps the public one for copies.
    auto *label = main->productInfo->linkLabel(QStringLiteral("LnkLabelCAD"));
    const QString publicPage = label->Link();
    ASSERT_TRUE(publicPage.contains(u"Qarto3WebCAD.asp?part=" + row.PARTNO_));
    // Return's CAD action opens it too.
    EXPECT_EQ(main->findChild<ShellController *>()->actions().run(ReturnActions::CadCode),
              ActionRegistry::Result::Ran);
    // Staff is set after the Return action, so the first page is the public one and the second the
    // in-house one.
    main->productInfo->options.staff = true;
    controller().MenuItemCADOnline->trigger();
    // One page from the Return action and one from the menu entry.
    ASSERT_EQ(recorder->opened.size(), 2u);
    EXPECT_EQ(recorder->opened[0].toString(), publicPage);
    EXPECT_TRUE(recorder->opened[1].toString().startsWith(
        main->productInfo->options.hosts.internalCad + u"/eap/"));
    EXPECT_EQ(label->Link(), publicPage);

    // Without an online page the button starts the part manager at once.
    controller().MenuItemCADOnline->setEnabled(false);
    QSignalSpy done(&controller(), &CadController::localCadDone);
    button->click();
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(done.size(), 1);
    EXPECT_TRUE(fakeToolRecord(manager).contains("&M_PARTNO="));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

TEST_F(MainWindowCad, KeyAndClipboardBringTheWindowBackAfterThePartManager)
{
    const TListData copied = selectCatalogueProducts(2).back();
    selectCatalogueProducts(1);
    // Brings the main window back to the front after the part manager has been started.
    QTimer *timer = controller().TimerBringToFrontAfterLocalCAD;
    EXPECT_FALSE(timer->isActive());
    main->findChild<ShellController *>()->actions().run(56);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 2000);
    // The test gives the tick itself: the two seconds must not run out while the other window
    // is still being brought in front, however slow the machine.
    timer->start(std::chrono::hours(1));
    ASSERT_FALSE(fakeToolRecord(manager).isEmpty());

    // The tick stops the timer and puts the main window in front of another window.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    controller().TimerBringToFrontAfterLocalCADTimer();
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));

    // A part number copied in another program, with the local CAD ticked.
    QFile::remove(manager + QStringLiteral(".record"));
    auto *monitor = main->clipboardMonitor();
    // Ticks the clipboard monitor's local-CAD action, so a copied part number starts the part
    // manager.
    monitor->action(ClipboardAction::DO_LocalCAD)->trigger();
    QGuiApplication::clipboard()->setText(copied.PARTNO_);
    // The timer starts only after a local start, so its becoming active marks that the clipboard
    // was acted on.
    EXPECT_TRUE(waitUntil([&] { return timer->isActive(); }));
    EXPECT_TRUE(
        fakeToolRecord(manager).contains(QByteArray("&M_PARTNO=" + copied.PARTNO_.toUtf8() + "&")));
}

TEST_F(MainWindowCad, MissingPartManagerPointsToItsDownload)
{
    // A controller built with no companion programs cannot find the part manager.
    CompanionPrograms none;
    CadController bare(*main, *main->productInfo, *main->catalogueView,
                       *main->configurationController(),
                       *main->findChild<AlternativesController *>(),
                       *main->catalogueView->multiSelect()->BtnCADMulti, *windows().DrillTempForm,
                       {none}, main->prompts());
    selectCatalogueProducts(1);
    // The menu entry stays offered, so its message and the download are reachable.
    ASSERT_TRUE(bare.MenuItem6->isVisible());
    bare.PopupMenuCADOnlineOffline->popup(main->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bare.PopupMenuCADOnlineOffline));
    ASSERT_TRUE(RealInput::clickMenuEntry(bare.PopupMenuCADOnlineOffline, bare.MenuItem6));
    ASSERT_EQ(boxes().size(), 1);
    // The one warning names the missing manager, and the recorded page is its download folder.
    EXPECT_EQ(boxes()[0].section(u'|', 0, 0), QStringLiteral("PARTdataManager not found"));
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(recorder->opened[0].toString().endsWith(
        u"/Public/PNEUMATIC/SOFTWARE_SERVICE/CAD_Tools/Kavro_PARTdataManager/"));
}

TEST_F(MainWindowCad, CompareButtonComparesTwoSelectedRows)
{
    showAllProducts();
    auto *compare = main->findChild<QToolButton *>(QStringLiteral("BtnCADCompare"));
    ASSERT_TRUE(compare && !compare->isHidden()); // the comparison script exists
    const int plain1 = rowOfKind(""), configurable = rowOfKind("F");
    int stroke = -1;
    // The stroke row is the first row found among the kinds "R", "X" and "L", tried in that order.
    for (const char *kind : {"R", "X", "L"})
        if (stroke < 0)
            stroke = rowOfKind(kind);
    int plain2 = -1;
    // A second plain row: visible, with no BTN_ value, and not an accessory category.
    for (int r : list().order())
        if (r != plain1 && list().isVisible(r) && list().row(r).BTN_.isEmpty() &&
            !list().row(r).IsAccCategory) {
            plain2 = r;
            break;
        }
    ASSERT_GE(configurable, 0);
    ASSERT_GE(stroke, 0);
    const QString p = list().row(plain1).PARTNO_, q = list().row(plain2).PARTNO_,
                  s = list().row(stroke).PARTNO_;
    const struct {
        std::vector<int> rows;
        QString note; // caption of the first note, if any
        QByteArray record;
    } cases[] = {
        {{plain1, plain2}, {}, compareRecord(p, q)},
        {{plain1, stroke}, QStringLiteral("Please note"), {}},
        {{configurable, plain1}, QStringLiteral("Compare configurable products"), {}},
        {{plain1}, {}, {}},
    };
    QString strokeNote;
    for (const auto &c : cases) {
        forgetNotes();
        selectRows(c.rows);
        compare->click();
        EXPECT_EQ(notes().value(0).section(u'|', 0, 0), c.note);
        // Only the plain pair's record is read inside the loop. The stroke pair's record stays on
        // disk until after the loop.
        if (!c.record.isEmpty()) {
            EXPECT_EQ(takeCompareRecord(), c.record);
        }
        if (c.note == u"Please note")
            strokeNote = notes().value(0);
    }
    // The stroke row is compared after its note (the refused and single selections start
    // nothing); the list's order decides first and second.
    EXPECT_EQ(strokeNote, u"Please note|Please edit stroke in PARTdataManager for \n" +
                              list().row(stroke).TYPE_);
    const QByteArray withStroke = takeCompareRecord();
    // The list's order decides which part number comes first, so either order passes.
    EXPECT_TRUE(withStroke == compareRecord(p, s) || withStroke == compareRecord(s, p))
        << withStroke.toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

// With rows clicked and Ctrl+clicked, the selection page covers the detail panel: its bar offers
// both comparisons, with the panel's captions and rules, and they compare the selected rows.
TEST_F(MainWindowCad, ClickedRowsAreComparedFromTheSelectionPage)
{
    showAllProducts();
    std::vector<TListData> rows;
    // The first three visible plain rows, in list order.
    for (int r : list().order())
        if (rows.size() < 3 && list().isVisible(r) && list().row(r).BTN_.isEmpty() &&
            !list().row(r).IsAccCategory)
            rows.push_back(list().row(r));
    ASSERT_EQ(rows.size(), 3u);
    const QString p = rows[0].PARTNO_.toString(), q = rows[1].PARTNO_.toString();
    // Two clicked rows make the selection page cover the detail panel.
    clickThenCtrlClick({rows[0], rows[1]});
    ASSERT_TRUE(main->catalogueView->multiSelect()->isShown());
    const auto button = [&](const char *name) {
        return main->findChild<QToolButton *>(QString::fromLatin1(name));
    };
    QToolButton *cadCompare = button("BtnCADCompareMultiSel");
    QToolButton *compare = button("BtnCompareMultiSel");
    ASSERT_TRUE(cadCompare && compare);
    EXPECT_EQ(cadCompare->text(), button("BtnCADCompare")->text());
    EXPECT_EQ(compare->text(), button("BtnCompareMulti")->text());
    EXPECT_EQ(compare->toolTip(), button("BtnCompareMulti")->toolTip());

    ASSERT_TRUE(RealInput::click(cadCompare));
    ASSERT_TRUE(waitUntil([&] { return !fakeToolRecord(dataManager).isEmpty(); }));
    const QByteArray record = takeCompareRecord();
    EXPECT_TRUE(record == compareRecord(p, q) || record == compareRecord(q, p))
        << record.toStdString();
    // The button, not its arrow: the comparison page of both rows opens.
    recorder->opened.clear();
    // Clicking 6 pixels in from the left edge hits the button itself, not its menu arrow.
    ASSERT_TRUE(RealInput::click(compare, QPoint(6, compare->height() / 2)));
    ASSERT_TRUE(waitUntil([&] { return !recorder->opened.empty(); }));
    const QString page = recorder->opened.back().toString();
    EXPECT_TRUE(page.contains(p) && page.contains(q)) << qPrintable(page);

    // A third row: the part manager compares two at most, the page up to nineteen.
    clickThenCtrlClick(rows);
    ASSERT_TRUE(main->catalogueView->multiSelect()->isShown());
    EXPECT_TRUE(compare->isEnabled());
    EXPECT_FALSE(cadCompare->isEnabled());
    // An empty reason means the button can be reached: it is shown but greyed.
    EXPECT_TRUE(RealInput::whyNotReachable(cadCompare).isEmpty()) << "shown, greyed";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

// Column 4 of a customer's add-on folder lists alternatives of the product.
class MainWindowCadAlternatives : public MainWindowCad {
protected:
    QTemporaryDir folder;
    void beforeActivation() override
    {
        // The data line gives product 935359 alternating part numbers and type codes: 733554 with
        // DSNU-10, and 1296324 with X-9.
        useAddOnFile(
            folder, "AdditionalInformation4.txt",
            "[Settings]\nAdditionalInformationDescription=Alternative\nShowAlternatives=1\n"
            "[Additional_Information]\n935359=733554;DSNU-10;1296324;X-9\n");
    }
};

TEST_F(MainWindowCadAlternatives, AlternativeItemComparesTheShownProductWithThatAlternative)
{
    ASSERT_TRUE(main->catalogueView->FindAndFocusItemInProductList("935359", false, false));
    main->catalogueView->ShowProductInformation(false);
    // The second item compares the second alternative's part number, not the first one's type.
    for (const auto &[item, partNo] : {std::pair{"MNUAlternativesCAD2", "1296324"},
                                       std::pair{"MNUAlternativesCAD1", "733554"}}) {
        QAction *a = main->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_TRUE(a && a->isVisible() && a->isEnabled()) << item;
        a->trigger();
        // The alternative goes first and the shown product second.
        EXPECT_EQ(takeCompareRecord(),
                  compareRecord(QString::fromLatin1(partNo), QStringLiteral("935359")));
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

// The parts-list window beside the main window.
class MainWindowCadPartsList : public MainWindowCad {
protected:
    // Created before activation, so the main window finds the parts-list window when it starts.
    void beforeActivation() override { windows().PartListForm = new TPartListForm; }
    void TearDown() override
    {
        delete windows().PartListForm;
        // Clearing the pointer keeps later code from reaching the deleted window.
        windows().PartListForm = nullptr;
        MainWindowCad::TearDown();
    }
};

TEST_F(MainWindowCadPartsList, ListComparesTheFirstAndLastNumericSelectedPartNumbers)
{
    showAllProducts();
    using namespace PartsListColumn;
    const QString configurable = list().row(rowOfKind("F")).PARTNO_;
    std::vector<PartsListRow> rows;
    // "AB" is not numeric, and the last entry is a configurable product.
    for (const QString &partNo :
         {QStringLiteral("5230147"), QStringLiteral("AB"), QStringLiteral("935359"),
          QStringLiteral("733554"), configurable}) {
        PartsListRow r;
        r[PartNo] = partNo;
        rows.push_back(r);
    }
    PartsListStore &lists = main->context().PartsList->lists;
    // The rows go into list 1, which is the list the view below shows.
    lists.addRows(1, rows);
    lists.setActiveTab(0);
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    // Clears earlier prompts, so informed() counts only the notes caused below.
    prompts.clear();
    // The titles of the notes with an information icon.
    const auto informed = [&prompts] {
        QStringList titles;
        for (const ScriptedPrompts::Asked &a : prompts.asked)
            if (a.kind == ScriptedPrompts::Kind::Message && a.icon == QMessageBox::Information)
                titles << a.title;
        return titles;
    };
    QAction *compare =
        windows().PartListForm->findChild<QAction *>(QStringLiteral("BtnCADComparePL"));
    ASSERT_TRUE(compare);
    QTableView *view = windows().PartListForm->listView(1);
    const auto select = [&](std::initializer_list<int> picked) {
        view->clearSelection();
        for (int r : picked)
            view->selectionModel()->select(view->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Selecting three rows hides the compare entry, and selecting two shows it.
    select({0, 1, 2});
    EXPECT_FALSE(compare->isVisible());
    select({0, 2});
    EXPECT_TRUE(compare->isVisible());
    // "AB" is no part number; of the numeric ones the first and the last are compared.
    select({0, 1, 2, 3});
    compare->trigger();
    EXPECT_EQ(takeCompareRecord(),
              compareRecord(QStringLiteral("5230147"), QStringLiteral("733554")));
    // A configurable part in the selection gives only the note, and nothing is compared.
    select({0, 4});
    compare->trigger();
    EXPECT_EQ(informed(), QStringList{QStringLiteral("Compare configurable products")});
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

TEST_F(MainWindowCad, DrillTemplateProductsAskWhichModelTheManagerLoads)
{
    showAllProducts();
    const std::shared_ptr<Catalogue> catalogue = main->catalogueView->catalogue();
    // The release's drill templates are all of plain products; one configurable product joins.
    const int drill = rowOfKind("F");
    ASSERT_GE(drill, 0);
    // Adding a configurable product's part number makes it a drill-template product.
    catalogue->PartNoDrillTemplate.append(list().row(drill).PARTNO_);
    ASSERT_TRUE(catalogue->PartNoDrillTemplate.contains(list().row(drill).PARTNO_));
    const QString partNo = list().row(drill).PARTNO_;
    standIn.data().cad.insert(
        partNo, {QStringLiteral("NB=5"), QStringLiteral("X"), partNo, list().row(drill).TYPE_, {}});
    selectRows({drill});
    QSignalSpy done(&controller(), &CadController::localCadDone);
    // Cancel starts nothing; the choice made in the real dialog reaches the query.
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    // With no scripted dialog handler, the dialog counts as cancelled.
    prompts.dialogs.clear(); // the dialog is cancelled
    controller().BtnLocalCADClick();
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Dialog), 1);
    // Picking the first image and pressing OK gives the choice that adds the drill-template flag.
    prompts.dialogs.push_back([](QDialog &d) {
        auto &dialog = dynamic_cast<TDrillTempForm &>(d);
        QTest::mouseClick(dialog.Image1, Qt::LeftButton);
        dialog.ButtonOK->click();
        return dialog.result();
    });
    controller().BtnLocalCADClick();
    // The signal may already have come before waiting starts, so an emitted signal counts too.
    ASSERT_TRUE(done.wait(kPatienceMs) || !done.isEmpty());
    EXPECT_TRUE(done.front().front().toBool()) << boxes().join(u'\n').toStdString();
    EXPECT_TRUE(fakeToolRecord(manager).contains("&Drilltemp=1"))
        << fakeToolRecord(manager).toStdString();
}

TEST_F(MainWindowCad, MenuEntriesRunThePartManagerAndTheBasketTool)
{
    // Large enough that the product list and its cells are on screen for the real clicks.
    main->resize(1300, 800);
    auto *view = main->findChild<QAbstractItemView *>(QStringLiteral("ProductList"));
    ASSERT_TRUE(view);
    const std::vector<TListData> rows = selectCatalogueProducts(2);
    // The user clicks the first product (and Ctrl+clicks the second) on its type code, then
    // opens the list's menu on it with the right button and clicks the entry.
    const auto index = [&](const TListData &r) {
        // Column 1 holds the type code, where the user clicks.
        return main->catalogueView->model()->indexOfRow(
            int(list().indexOfPartNo(r.PARTNO_.toString())), 1);
    };
    const auto listMenuEntry = [&](const char *name) {
        const QRect cell = view->visualRect(index(rows.front()));
        // A failed right-click returns its own result, so the assertion reports why.
        if (auto r = RealInput::click(view->viewport(), cell.center(), Qt::RightButton); !r)
            return r;
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        return RealInput::clickMenuEntry(menu, menu ? menu->findChild<QAction *>(name) : nullptr);
    };
    ASSERT_TRUE(RealInput::clickItem(view, index(rows.front())));
    QSignalSpy done(&controller(), &CadController::localCadDone);
    ASSERT_TRUE(listMenuEntry("DMPDM"));
    ASSERT_TRUE(waitUntil([&] { return done.size() == 1; }));
    EXPECT_TRUE(
        fakeToolRecord(manager).contains(QByteArray("&M_PARTNO=" + rows.front().PARTNO_.toUtf8())));

    // The list's basket entry, which runs `MenuItemCADMulti`, over two selected products.
    ASSERT_TRUE(RealInput::clickItem(view, index(rows.back()), Qt::ControlModifier));
    ASSERT_TRUE(controller().MenuItemCADMulti->isVisible());
    ASSERT_TRUE(listMenuEntry("MnuCADBasket"));
    ASSERT_FALSE(controller().lastJobFile().isEmpty());
    const QByteArray rec = fakeToolRecord(basket);
    EXPECT_TRUE(rec.startsWith(
        QByteArray("args:-job=\"" + QFile::encodeName(controller().lastJobFile()) + "\"\n")));
    for (const TListData &r : rows)
        EXPECT_TRUE(rec.contains(QByteArray("PN:=" + r.PARTNO_.toUtf8() + "\r\n")))
            << rec.toStdString();
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u'\n').toStdString();
}

// The part manager starts on an empty clipboard: a text copied before does not stay there.
TEST_F(MainWindowCad, ThePartManagerStartsOnAnEmptyClipboard)
{
    main->resize(1800, 1100); // room for every button of the detail panel
    // The text comes from another program, so the window has not searched for it.
    RealInput::copyInAnotherProgram(QStringLiteral("copied before"));
    const TListData row = selectCatalogueProducts(1).front();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::clipboard()->text(), u"copied before");
    auto *button = main->findChild<QToolButton *>(QStringLiteral("BtnCAD"));
    ASSERT_TRUE(RealInput::click(button));
    QMenu *menu = controller().PopupMenuCADOnlineOffline;
    ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, controller().MenuItem6));
    ASSERT_TRUE(waitUntil([&] {
        return fakeToolRecord(manager).contains(QByteArray("&M_PARTNO=" + row.PARTNO_.toUtf8()));
    }));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty())
        << qPrintable(QGuiApplication::clipboard()->text());
    // The shown product is unchanged: emptying the clipboard did not start a search.
    EXPECT_EQ(row.PARTNO_,
              DetailMainWindow::shown().PARTNO_); // the empty clipboard searched nothing
}

// The CAD parameters asked for a configurable product serve its later starts; a stroke
// product's are asked anew at every start, its stroke may have changed.
TEST_F(MainWindowCad, ParametersAreAskedOnceForConfigurableEveryTimeForStrokeProducts)
{
    showAllProducts();
    const auto asked = [this] {
        int n = 0;
        for (const RecordedRequest &r : standIn.requests())
            n += r.query(QStringLiteral("xR")) == u"Qarto3WebCadenasV2";
        return n;
    };
    for (const char *kind : {"F", "X"}) {
        const int row = rowOfKind(kind);
        ASSERT_GE(row, 0) << kind;
        const TListData d = list().row(row);
        standIn.data().cad.insert(
            d.PARTNO_, {QStringLiteral("NB=5"), QStringLiteral("X"), d.PARTNO_, d.TYPE_, {}});
        selectRows({row});
        QSignalSpy done(&controller(), &CadController::localCadDone);
        controller().BtnLocalCADClick();
        ASSERT_TRUE(waitUntil([&] { return done.size() == 1; })) << kind;
        EXPECT_TRUE(done.last().front().toBool()) << boxes().join(u'\n').toStdString();
        const int first = asked();
        EXPECT_GE(first, 1);
        controller().BtnLocalCADClick();
        ASSERT_TRUE(waitUntil([&] { return done.size() == 2; })) << kind;
        EXPECT_TRUE(done.last().front().toBool()) << kind;
        // A stroke product ("X") is asked again on each start; a configurable one ("F") reuses its
        // first answer.
        EXPECT_EQ(asked(), kind == QByteArray("X") ? first + 1 : first) << kind;
        EXPECT_TRUE(fakeToolRecord(manager).contains("NB=5")) << kind;
    }
}
