// Every control the composed main window and the parts-list window show can be reached by a
// user's mouse, at the size a fresh start opens and at a wide window, in the states a user meets:
// nothing covered, cut off or of no size, no button or menu entry blank or showing its object
// name. What the walk cannot see (a control hidden that should show) the layout faults' tests
// cover.
#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/ShellController.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "foundation/Launcher.h"
#include "foundation/ui/controls/FoldedToolBarMenu.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/PartsListCommands.h"
#include "partslist/ui/window/PartListForm.h"
#include "shell/SettingsStore.h"
#include "support/DemoAddOnFolder.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class WindowReachability : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        Launcher::instance().setStarter(recorder);
    }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        // The windows go in the program's order, the main window last.
        windows().MainForm = form.release();
        deleteWindows();
        qunsetenv("XDG_CONFIG_HOME");
    }
    // A start with a fresh settings file: the window at its default size, first activation run.
    void start(bool demoAddOns = false)
    {
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        windows().MainForm = form.get();
        createWindowsAfterMainWindow();
        if (demoAddOns)
            useDemoAddOnFolder(*form);
        activateMainWindowAsStarted(*form);
        ASSERT_TRUE(form->catalogueView->productList());
    }
    QString label(const char *name) const
    {
        const auto *l = form->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    void search(const QString &text)
    {
        ASSERT_TRUE(
            RealInput::typeInto(form->findChild<QLineEdit *>(QStringLiteral("EditID1")), text));
    }
    // The part number of the first row of this kind ("" an ordinary catalogue product).
    QString partNoOfKind(const QString &kind) const
    {
        const ProductList &list = *form->catalogueView->productList();
        for (int r : list.order())
            if (const TListData &d = list.row(r); d.BTN_ == kind && !d.IsAccCategory)
                return d.PARTNO_;
        return {};
    }
    void expectReachable(const QWidget *window, const QString &state) const
    {
        QApplication::processEvents();
        const QStringList faults = RealInput::unreachableControls(window);
        EXPECT_TRUE(faults.isEmpty())
            << qPrintable(state) << " in " << qPrintable(window->objectName()) << " at "
            << window->width() << "x" << window->height() << ":\n  "
            << qPrintable(faults.join(QStringLiteral("\n  ")));
    }
    void chooseLanguage(int block)
    {
        form->LanguageCB->setCurrentIndex(block);
        form->language()->LanguageCB_Change();
    }
    // The switch as a user reaches it: a right click on the window's tool bar opens its menu.
    void toggleCaptions()
    {
        QWidget *bar = child("ToolBarMain");
        ASSERT_TRUE(
            RealInput::click(bar, QPoint(bar->width() - 4, bar->height() / 2), Qt::RightButton));
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(RealInput::clickMenuEntry(menu, form->shell()->ButtonsWithText1));
    }

    template <typename T = QWidget> T *child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    QTreeView *list() const { return child<QTreeView>("ProductList"); }
    // The circuit-diagram program, as its installation leaves it in the settings: any file that
    // exists will do, nothing is started.
    static void installSchemlin()
    {
        SettingsStore(SettingsStore::defaultPath())
            .WriteString(QStringLiteral("Schemlin/ExePath"),
                         QCoreApplication::applicationFilePath());
    }
    // A click on the first row of all products and Ctrl+clicks on the next three.
    void selectFourRows()
    {
        ASSERT_TRUE(chooseAllProducts(*form));
        QTreeView *view = list();
        const QAbstractItemModel *model = view->model();
        ASSERT_TRUE(RealInput::clickItem(view, model->index(0, 1)));
        for (int r = 1; r < 4; ++r)
            ASSERT_TRUE(RealInput::clickItem(view, model->index(r, 1), Qt::ControlModifier));
        ASSERT_TRUE(child("PanelMultiSelect")->isVisible());
    }
    // Whether a user could press the control, and why not.
    static ::testing::AssertionResult reachable(const QWidget *control)
    {
        const QString why = RealInput::whyNotReachable(control);
        if (why.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << qPrintable(RealInput::describe(control)) << ": " << qPrintable(why);
    }

    // A tool bar too narrow for all its buttons folds the last ones behind its extension
    // button "»". In the main window "»" unfolds the bar; elsewhere it opens a menu of the folded
    // buttons. A folded control counts as reachable only where "»" really shows it.
    static QWidget *extensionOf(const QWidget *control)
    {
        for (const QWidget *w = control; w; w = w->parentWidget())
            if (const auto *bar = qobject_cast<const QToolBar *>(w))
                return bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
        return nullptr;
    }
    static bool inMainWindow(const QWidget *more)
    {
        return more->parentWidget() &&
               qobject_cast<QMainWindow *>(more->parentWidget()->parentWidget());
    }
    // Outside a main window: the entry for `control` in the menu "»" opens, enabled and drawn
    // (the menu is left open where `open` is given, else closed).
    static ::testing::AssertionResult listedBehind(QWidget *more, QWidget *control,
                                                   QMenu **open = nullptr)
    {
        auto *button = qobject_cast<QToolButton *>(control);
        QAction *entry = button ? foldedEntryOf(*button) : nullptr;
        if (auto r = RealInput::click(more); !r)
            return r;
        QTest::qWaitFor([] { return RealInput::openPopup() != nullptr; });
        auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
        const QString why =
            !menu                                        ? QStringLiteral("opens nothing")
            : !entry || !menu->actions().contains(entry) ? QStringLiteral("does not list it")
            : !entry->isEnabled()                        ? QStringLiteral("lists it disabled")
            : RealInput::drawnEntry(menu, entry).text.isEmpty() ? QStringLiteral("does not draw it")
                                                                : QString();
        if (menu && (!open || !why.isEmpty()))
            menu->close();
        else if (open)
            *open = menu;
        if (why.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(RealInput::describe(control))
                                             << ": folded, and \"»\" " << qPrintable(why);
    }
    static ::testing::AssertionResult reachableInItsBar(QWidget *control)
    {
        QWidget *more = extensionOf(control);
        if (!more || control->isVisible())
            return reachable(control);
        if (!inMainWindow(more))
            return listedBehind(more, control);
        // The main window unfolds the bar under "»" (tested where it is clicked below).
        return reachable(more);
    }
    static ::testing::AssertionResult clickInItsBar(QWidget *control)
    {
        QWidget *more = extensionOf(control);
        if (!more || control->isVisible())
            return RealInput::click(control);
        if (!inMainWindow(more)) {
            QMenu *menu = nullptr;
            if (auto r = listedBehind(more, control, &menu); !r)
                return r;
            // The offscreen platform never activates a menu without a loop of its own, so a
            // click on its entry goes unseen there: the entry listed is chosen as that click.
            foldedEntryOf(*qobject_cast<QToolButton *>(control))->trigger();
            menu->close();
            return ::testing::AssertionSuccess();
        }
        if (auto r = RealInput::click(more); !r)
            return r;
        QTest::qWaitFor([&] { return control->isVisible(); });
        return RealInput::click(control);
    }

    QTemporaryDir m_config;
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    std::unique_ptr<TMainForm> form;
};

TEST_F(WindowReachability, EveryShownControlAtBothSizesInEachState)
{
    const QSize sizes[] = {QSize(), QSize(1500, 900)}; // null: as a fresh start opens it
    for (const QSize &size : sizes) {
        installSchemlin(); // its buttons show too
        start();
        if (size.isValid())
            form->resize(size);
        const QString at = size.isValid() ? QStringLiteral("wide") : QStringLiteral("first start");
        SCOPED_TRACE(qPrintable(at));
        const int startLanguage = form->LanguageCB->currentIndex();
        const struct {
            const char *state;
            std::function<void()> reach;
        } states[] = {
            {"ordinary product", [&] { search(partNoOfKind(QString())); }},
            {"configurable product", [&] { search(QStringLiteral("865956")); }},
            {"stroke product", [&] { search(QStringLiteral("326228")); }},
            {"outdated product", [&] { search(partNoOfKind(QStringLiteral("O"))); }},
            {"empty panel", [&] { search(QStringLiteral("QQQZZZ")); }},
            {"four rows selected", [&] { selectFourRows(); }},
            {"right to left",
             [&] {
                 // A click on one row leaves the multi-selection.
                 ASSERT_TRUE(RealInput::clickItem(list(), list()->model()->index(0, 1)));
                 search(QStringLiteral("865956"));
                 chooseLanguage(26);
             }},
            {"captions off",
             [&] {
                 chooseLanguage(startLanguage);
                 search(QStringLiteral("326228"));
                 toggleCaptions();
             }},
            {"captions on", [&] { toggleCaptions(); }},
        };
        for (const auto &s : states) {
            s.reach();
            expectReachable(form.get(), at + u' ' + QString::fromLatin1(s.state));
        }
        // The parts-list window, opened as a user opens it.
        QWidget *listWindow = windows().PartListForm;
        ASSERT_NE(listWindow, nullptr);
        if (!listWindow->isVisible())
            ASSERT_TRUE(RealInput::click(form->ShowPartslist));
        ASSERT_TRUE(listWindow->isVisible());
        expectReachable(listWindow->window(), at + QStringLiteral(" parts list"));
        // Its tool bar's buttons, also those folded behind "»".
        auto *bar = listWindow->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
        ASSERT_NE(bar, nullptr);
        for (QAction *a : bar->actions())
            if (QWidget *button = bar->widgetForAction(a); a->isVisible() && button)
                EXPECT_TRUE(reachableInItsBar(button)) << qPrintable(at);
        TearDown();
        SetUp();
    }
}

// A list window too narrow for its tool bar folds its last buttons; quick add, the last, is still
// reached by a click and opens its dialog.
TEST_F(WindowReachability, QuickAddOpensFromTheListsToolBarWhenFolded)
{
    installSchemlin(); // one button more in the bar
    SettingsStore settings(SettingsStore::defaultPath());
    settings.WriteBool(QStringLiteral("PL_INTEGRATED"), false);
    settings.WriteBool(QStringLiteral("PL_NONE"), true);
    start();
    QWidget *listWindow = windows().PartListForm;
    if (!listWindow->isVisible())
        ASSERT_TRUE(RealInput::click(form->ShowPartslist));
    ASSERT_TRUE(listWindow->isWindow());
    auto *commands = form->findChild<PartsListCommands *>();
    ASSERT_NE(commands, nullptr);
    // Just narrow enough to fold quick add, the last button, alone.
    listWindow->resize(1200, listWindow->height());
    QApplication::processEvents();
    for (int width = listWindow->width(); commands->QuickAddButton->isVisible() &&
                                          width - 10 >= listWindow->minimumSizeHint().width();) {
        width -= 10;
        listWindow->resize(width, listWindow->height());
        QApplication::processEvents();
    }
    ASSERT_FALSE(commands->QuickAddButton->isVisible()); // folded behind "»"
    QGuiApplication::clipboard()->clear();
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    bool opened = false;
    prompts.dialogs.push_back([&](QDialog &d) {
        opened = d.objectName() == u"QuickAddForm";
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(clickInItsBar(commands->QuickAddButton));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }));
}

TEST_F(WindowReachability, EveryShownControlOfTheFloatingPartsListWindow)
{
    SettingsStore settings(SettingsStore::defaultPath());
    settings.WriteBool(QStringLiteral("PL_INTEGRATED"), false);
    settings.WriteBool(QStringLiteral("PL_NONE"), true);
    start();
    search(QStringLiteral("865956"));
    QWidget *listWindow = windows().PartListForm;
    if (!listWindow->isVisible())
        ASSERT_TRUE(RealInput::click(form->ShowPartslist));
    ASSERT_TRUE(listWindow->isVisible());
    ASSERT_TRUE(listWindow->isWindow());
    // Without a stored place it opens beside the main window, and on the screen.
    EXPECT_TRUE(listWindow->screen()->availableGeometry().contains(listWindow->frameGeometry()))
        << listWindow->frameGeometry().x() << "," << listWindow->frameGeometry().y();
    ASSERT_TRUE(RealInput::click(form->findChild<QWidget *>(QStringLiteral("BtnAddToPartsList"))));
    expectReachable(listWindow, QStringLiteral("floating parts list with a row"));
    // The move buttons stand directly beside the line number at the bar's left end, before
    // the bar's other buttons.
    const auto *bottom = listWindow->findChild<QWidget *>(QStringLiteral("PanelBottom"));
    const auto *lineNo = listWindow->findChild<QWidget *>(QStringLiteral("LblLineNo"));
    ASSERT_TRUE(bottom && lineNo);
    EXPECT_EQ(QRect(lineNo->mapTo(bottom, QPoint()), lineNo->size()), QRect(0, 0, 40, 27));
    const char *const moves[] = {"SortFirst", "BtnSortUp", "BtnSortDown", "SortLast"};
    for (int k = 0; k < 4; ++k) {
        const auto *b = listWindow->findChild<QWidget *>(QString::fromLatin1(moves[k]));
        ASSERT_TRUE(b) << moves[k];
        EXPECT_TRUE(b->isVisible()) << moves[k];
        EXPECT_EQ(QRect(b->mapTo(bottom, QPoint()), b->size()), QRect(38 + 33 * k, 0, 34, 27))
            << moves[k];
    }
    const auto *autoFit = listWindow->findChild<QWidget *>(QStringLiteral("ButtonAutoFit"));
    ASSERT_TRUE(autoFit);
    EXPECT_GE(autoFit->mapTo(bottom, QPoint()).x(), 137 + 34);
}

TEST_F(WindowReachability, EveryShownControlWithTheDemoAddOnFolder)
{
    start(true);
    // A product of the demo's product filters and customer keys.
    search(QStringLiteral("1296324"));
    expectReachable(form.get(), QStringLiteral("demo add-on folder, first start"));
    // The stock column's filter switch stands at the other end of its title in either direction.
    form->resize(1500, 900);
    expectReachable(form.get(), QStringLiteral("demo add-on folder, wide"));
    chooseLanguage(26);
    expectReachable(form.get(), QStringLiteral("demo add-on folder, wide, right to left"));
}

// Run by the test below in a copy of this program that has an administrator's file beside it.
TEST_F(WindowReachability, DISABLED_BesideAdditionalSettings)
{
    start();
    for (int n = 1; n <= 3; ++n) {
        const QString name = QStringLiteral("SpeedButtonAdd%1").arg(n);
        EXPECT_TRUE(reachable(form->findChild<QWidget *>(name))) << n;
    }
    search(partNoOfKind(QString()));
    expectReachable(form.get(), QStringLiteral("quick-start buttons, first start"));
    form->resize(1500, 900);
    expectReachable(form.get(), QStringLiteral("quick-start buttons, wide"));
}

TEST_F(WindowReachability, EveryShownControlWithThreeQuickStartButtons)
{
    // "AdditionalSettings.txt" is read beside the program, so a copy of this test program runs
    // in a folder of its own with the file and the buttons' pictures.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("test_app"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QFile settings(dir.filePath(QStringLiteral("AdditionalSettings.txt")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    for (int n = 1; n <= 3; ++n) {
        settings.write(QStringLiteral("[Settings]\r\n").toLatin1().left(n == 1 ? 12 : 0));
        settings.write(
            QStringLiteral("QuickStart%1=https://example.invalid/%1\r\n").arg(n).toLatin1());
        QImage glyph(16, 16, QImage::Format_RGB32);
        glyph.fill(QColor::fromHsv(n * 100, 255, 255));
        ASSERT_TRUE(glyph.save(dir.filePath(QStringLiteral("QuickStart%1.bmp").arg(n)), "BMP"));
    }
    settings.close();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=WindowReachability.DISABLED_"
                                         "BesideAdditionalSettings")});
    ASSERT_TRUE(child.waitForFinished(120'000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

// Layout faults a user met; each step is taken with the user's mouse and keys.

TEST_F(WindowReachability, QuantityTypedAtTheFirstStartLandsInTheAddedRow)
{
    start();
    const QString partNo = partNoOfKind(QString());
    search(partNo);
    // The quantity field takes the click and the key, the whole add button the click.
    ASSERT_TRUE(RealInput::typeInto(child("EditNo"), QStringLiteral("7")));
    EXPECT_EQ(label("LabelPartNo"), partNo) << "the 7 did not search";
    ASSERT_TRUE(RealInput::click(child("BtnAddToPartsList"), QPoint(5, 5)));
    const PartsListModel &rows = *form->context().PartsList->lists.activeModel();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ((*rows.row(0))[PartsListColumn::Quantity], u"7");
    EXPECT_EQ((*rows.row(0))[PartsListColumn::PartNo], partNo);
}

TEST_F(WindowReachability, BottomBarShowsTheZoom)
{
    start();
    const int before = list()->font().pointSize();
    ASSERT_TRUE(RealInput::click(child("ButtonZoomPlus")));
    EXPECT_EQ(list()->font().pointSize(), before + 1);
    ASSERT_TRUE(RealInput::click(child("ButtonZoomMinus")));
    EXPECT_EQ(list()->font().pointSize(), before);
    EXPECT_TRUE(reachable(child("TrackBarZoom")));
}

TEST_F(WindowReachability, ConfigurableProductsButtonsAtTheFirstStart)
{
    start();
    search(QStringLiteral("865956"));
    ASSERT_EQ(label("LabelPartNo"), u"865956");
    for (const char *name :
         {"BtnAdd2Basket", "BtnDeliveryDate", "BtnConfigure", "BtnCheckConfiguration"})
        EXPECT_TRUE(reachable(child(name)));
    // The online shop's page of the product opens.
    ASSERT_TRUE(RealInput::click(child("BtnAdd2Basket")));
    EXPECT_EQ(recorder->opened.size(), 1u);
}

TEST_F(WindowReachability, ListMenuEntriesShowTheirCommandsCaptions)
{
    start();
    search(partNoOfKind(QString()));
    QTreeView *view = list();
    const QRect row = view->visualRect(view->currentIndex());
    ASSERT_TRUE(RealInput::click(view->viewport(), row.center(), Qt::RightButton));
    auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_NE(menu, nullptr);
    const struct {
        const char *entry;
        const char *caption;
    } cases[] = {{"MNU_EPlan", "EPLAN Data Portal"},
                 {"DMPDM", "Kavro PARTdataManager"},
                 {"MnuCADBasket", "Kavro CAD Basket"}};
    for (const auto &c : cases)
        EXPECT_EQ(menu->findChild<QAction *>(QString::fromLatin1(c.entry))->text().toStdString(),
                  c.caption);
    // One product with its CAD and documentation buttons on: both CAD entries are offered,
    // the part manager's even where it is not installed.
    for (const char *name : {"DMPDM", "DMCAD"})
        EXPECT_TRUE(menu->findChild<QAction *>(name)->isVisible()) << name;
    // The EPLAN entry opens the data portal's page of the product.
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, menu->findChild<QAction *>("MNU_EPlan")));
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(recorder->opened.front().toString().contains(label("LabelPartNo")));

    // Without the part manager its entry says where to get it.
    ASSERT_TRUE(RealInput::click(view->viewport(), row.center(), Qt::RightButton));
    menu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_NE(menu, nullptr);
    ScriptedPrompts &prompts = scriptedPrompts(form->prompts());
    prompts.clear();
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, menu->findChild<QAction *>("DMPDM")));
    const QString told = prompts.asked.empty() ? QString() : prompts.asked.front().title;
    EXPECT_EQ(told.toStdString(), "PARTdataManager not found");
}

TEST_F(WindowReachability, MultiSelectionBarsCircuitDiagramButtonShowsItsCaption)
{
    installSchemlin();
    start();
    selectFourRows();
    auto *button = child<QToolButton>("ButtonAdd2SchemlinMulti");
    EXPECT_TRUE(reachable(button));
    EXPECT_EQ(button->text().toStdString(), "Schemlin");
}

TEST_F(WindowReachability, TypeCodeStaysReadableUnderTheFilterMarks)
{
    // A type column the user narrowed, and a product of the demo's "Stocked" filter.
    SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ColWidth1"), 175);
    start(true);
    search(QStringLiteral("1296324"));
    QTreeView *view = list();
    const QModelIndex typeCell = view->currentIndex().siblingAtColumn(1);
    const QString typeCode = typeCell.data().toString();
    ASSERT_FALSE(typeCode.isEmpty());
    // The text in a colour of its own, so that its ink is told from the marks'.
    QPalette p = view->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
        p.setColor(role, QColor(255, 0, 255));
    p.setColor(QPalette::Highlight, Qt::white);
    view->setPalette(p);
    const QRect cell = view->visualRect(typeCell);
    const QImage page = view->viewport()->grab().toImage();
    int inkRight = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (const QColor c = page.pixelColor(x, y);
                c.red() > 150 && c.blue() > 150 && c.green() < 120)
                inkRight = x;
    const int textWidth = QFontMetrics(view->font()).horizontalAdvance(typeCode);
    EXPECT_GE(inkRight, cell.left() + textWidth - 4) << "the whole type code is drawn";

    // The filter buttons stand on the header at the type column's right end ...
    QHeaderView *header = view->header();
    QWidget *stocked = child("BtnFilterProductList2");
    QWidget *coreRange = child("BtnFilterCoreRange");
    ASSERT_TRUE(reachable(stocked));
    const auto typeColumnEnd = [&] {
        return header->sectionViewportPosition(1) + header->sectionSize(1);
    };
    const auto buttonsEnd = [&] { return coreRange->geometry().right() + 1; };
    EXPECT_EQ(stocked->parentWidget(), header->viewport());
    EXPECT_EQ(buttonsEnd(), typeColumnEnd() - 1);
    // Stacked from the core range to the left: filter 1, then filter 2.
    QWidget *favourites = child("BtnFilterProductList1");
    EXPECT_EQ(favourites->geometry().right() + 1, coreRange->x());
    EXPECT_EQ(stocked->geometry().right() + 1, favourites->x());
    // ... and follow the column's edge dragged by the mouse.
    const QPoint edge(typeColumnEnd() + 1, header->viewport()->height() / 2);
    ASSERT_TRUE(RealInput::press(header->viewport(), edge));
    QWidget *top = form.get();
    QTest::mouseMove(top->windowHandle(), header->viewport()->mapTo(top, edge + QPoint(60, 0)));
    ASSERT_TRUE(RealInput::release(header->viewport(), edge + QPoint(60, 0)));
    EXPECT_EQ(header->sectionSize(1), 175 + 60);
    EXPECT_EQ(buttonsEnd(), typeColumnEnd() - 1);
    EXPECT_TRUE(reachable(stocked));
}

TEST_F(WindowReachability, SearchLinkOpensOnlyFromItsText)
{
    start();
    search(partNoOfKind(QString()));
    auto *link = child<QLabel>("LabelSearch");
    ASSERT_TRUE(reachable(link));
    const QRect text =
        QStyle::alignedRect(link->layoutDirection(), link->alignment(),
                            link->fontMetrics().size(0, link->text()), link->contentsRect());
    QWidget *top = form.get();
    // The blank beside the caption is no link: neither a click nor the pointer there opens it.
    const QPoint blank = link->mapTo(top, text.center()) + QPoint(text.width() / 2 + 150, 0);
    ASSERT_TRUE(RealInput::moveTo(top, blank));
    EXPECT_NE(link->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ASSERT_TRUE(RealInput::click(top, blank));
    EXPECT_TRUE(recorder->opened.empty()) << recorder->opened.front().toString().toStdString();
    ASSERT_TRUE(RealInput::click(link, link->mapFrom(top, link->mapTo(top, text.center()))));
    EXPECT_EQ(recorder->opened.size(), 1u);
}

TEST_F(WindowReachability, ListShowsItsLeftEdgeAtTheStartAndAfterClicksAndResizes)
{
    start();
    QTreeView *view = list();
    QScrollBar *sideways = view->horizontalScrollBar();
    ASSERT_TRUE(sideways->maximum() > 0) << "the columns are wider than the list";
    EXPECT_EQ(sideways->value(), 0) << "a fresh start";
    search(QStringLiteral("326228"));
    EXPECT_EQ(sideways->value(), 0) << "a search";
    ASSERT_TRUE(RealInput::clickItem(view, view->model()->index(2, 1)));
    EXPECT_EQ(sideways->value(), 0) << "a click on a row";
    RealInput::key(Qt::Key_Down);
    EXPECT_EQ(sideways->value(), 0) << "a key";
    form->resize(1500, 900);
    QApplication::processEvents();
    form->resize(778, 640);
    QApplication::processEvents();
    EXPECT_EQ(sideways->value(), 0) << "a resize";
}

// The user scrolls the list sideways, then types codes: each found row comes into view and the
// columns stay where the user put them, without moving in between (which would repaint the whole
// list at every key).
TEST_F(WindowReachability, ListKeepsTheColumnsTheUserScrolledToWhileCodesAreTyped)
{
    start();
    QTreeView *view = list();
    QScrollBar *sideways = view->horizontalScrollBar();
    ASSERT_TRUE(sideways->maximum() > 0) << "the columns are wider than the list";
    // A click into the bar's track right of its handle moves the columns a page.
    ASSERT_TRUE(RealInput::click(sideways, QPoint(sideways->width() - 20, sideways->height() / 2)));
    const int scrolled = sideways->value();
    ASSERT_GT(scrolled, 0);
    QSignalSpy moved(sideways, &QScrollBar::valueChanged);
    const ProductList &products = *form->catalogueView->productList();
    for (const QString &code :
         {QStringLiteral("326228"), partNoOfKind(QString()), QStringLiteral("5230147")}) {
        search(code);
        const QModelIndex current = view->currentIndex();
        ASSERT_TRUE(current.isValid()) << qPrintable(code);
        EXPECT_EQ(products.row(form->catalogueView->currentRow()).PARTNO_, code);
        const QRect row = view->visualRect(current);
        EXPECT_TRUE(row.top() >= 0 && row.bottom() <= view->viewport()->height())
            << qPrintable(code);
        EXPECT_EQ(sideways->value(), scrolled) << qPrintable(code);
    }
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(WindowReachability, NoStateChangesTheWindowsSize)
{
    installSchemlin();
    start();
    QApplication::processEvents(); // the window settles
    const QSize started = form->size();
    search(partNoOfKind(QString()));
    QApplication::processEvents();
    EXPECT_EQ(form->size(), started) << "an ordinary product";
    search(QStringLiteral("326228"));
    QApplication::processEvents();
    EXPECT_EQ(form->size(), started) << "a stroke product";
    selectFourRows();
    QApplication::processEvents();
    EXPECT_EQ(form->size(), started) << "four rows selected";
    ASSERT_TRUE(RealInput::clickItem(list(), list()->model()->index(0, 1)));
    QApplication::processEvents();
    EXPECT_EQ(form->size(), started) << "one row again";
}

// A language with longer captions, chosen in the bottom bar's box at the first start's size,
// leaves the window as wide as it was, and so does the way back.
TEST_F(WindowReachability, LanguageChosenInTheBoxLeavesTheWindowsSize)
{
    start();
    QApplication::processEvents(); // the window settles
    const QSize started = form->size();
    QComboBox *box = form->LanguageCB;
    const int first = box->currentIndex();
    const int french = box->findText(QStringLiteral("FR"), Qt::MatchStartsWith);
    const int german = box->findText(QStringLiteral("DE"), Qt::MatchStartsWith);
    ASSERT_GE(french, 0);
    ASSERT_GE(german, 0);
    ASSERT_NE(french, first);
    for (const int language : {french, german, first}) {
        SCOPED_TRACE(qPrintable(box->itemText(language)));
        ASSERT_TRUE(RealInput::click(box));
        ASSERT_TRUE(RealInput::openPopup());
        ASSERT_TRUE(RealInput::clickItem(box->view(), box->model()->index(language, 0)));
        ASSERT_EQ(box->currentIndex(), language);
        QApplication::processEvents();
        EXPECT_EQ(form->size(), started);
        expectReachable(form.get(), box->itemText(language));
    }
}

// The monitoring button's long German caption is cut only where it would widen the window: at
// the first start's size the window keeps its width, and where the tool bar has room the caption
// shows whole.
TEST_F(WindowReachability, LongCaptionIsCutOnlyWhereTheBarHasNoRoom)
{
    start();
    QApplication::processEvents(); // the window settles
    const QSize started = form->size();
    auto *button = child<QToolButton>("BtnClipBrdMonitoring");
    QComboBox *box = form->LanguageCB;
    const int german = box->findText(QStringLiteral("DE"), Qt::MatchStartsWith);
    ASSERT_GE(german, 0);
    ASSERT_TRUE(RealInput::pickInBox(box, german));
    ASSERT_EQ(box->currentIndex(), german);
    QApplication::processEvents();
    const QString whole = form->clipboardMonitor()->ClipboardMonitoringOnOff->text();
    ASSERT_GT(whole.size(), 28) << qPrintable(whole); // a caption longer than the least shown
    EXPECT_EQ(form->size(), started);
    EXPECT_TRUE(reachableInItsBar(button));

    form->resize(1900, 1150);
    // Whole, and the button as wide as the whole caption needs.
    EXPECT_TRUE(waitUntil([&] {
        return button->text() == whole && button->width() >= button->sizeHint().width();
    })) << qPrintable(button->text());
    EXPECT_TRUE(reachableInItsBar(button));
    EXPECT_EQ(form->size(), QSize(1900, 1150));
}

TEST_F(WindowReachability, PartsListButtonAndTogglesStayInEveryState)
{
    SettingsStore settings(SettingsStore::defaultPath());
    settings.WriteBool(QStringLiteral("PL_INTEGRATED"), false);
    settings.WriteBool(QStringLiteral("PL_LEFT"), true);
    start();
    QWidget *listWindow = windows().PartListForm;
    const struct {
        const char *state;
        std::function<void()> reach;
    } states[] = {
        {"one product", [&] { search(partNoOfKind(QString())); }},
        {"empty panel", [&] { search(QStringLiteral("QQQZZZ")); }},
        {"four rows selected", [&] { selectFourRows(); }},
    };
    for (const auto &s : states) {
        SCOPED_TRACE(s.state);
        s.reach();
        for (const char *name : {"ShowPartslist", "BtnClipBrdMonitoring", "ButtonActionOnReturn"})
            EXPECT_TRUE(reachableInItsBar(child(name)));
    }
    // With the rows still selected, the button shows the list window and hides it again.
    const bool shown = listWindow->isVisible();
    ASSERT_TRUE(clickInItsBar(form->ShowPartslist));
    EXPECT_NE(listWindow->isVisible(), shown);
    ASSERT_TRUE(clickInItsBar(form->ShowPartslist));
    EXPECT_EQ(listWindow->isVisible(), shown);
}

TEST_F(WindowReachability, RightClickedRowIsTheOneTheMenuCopies)
{
    start(true);
    form->resize(1500, 900);
    search(QStringLiteral("825640"));
    ASSERT_EQ(label("LabelPartNo"), u"825640");
    QTreeView *view = list();
    const QString shownType = view->currentIndex().siblingAtColumn(1).data().toString();
    QModelIndex other = view->currentIndex().siblingAtColumn(1);
    other = other.sibling(other.row() > 0 ? other.row() - 1 : other.row() + 1, 1);
    const QString otherPartNo = other.siblingAtColumn(2).data().toString();
    const QString otherType = other.data().toString();
    ASSERT_FALSE(otherPartNo.isEmpty());
    ASSERT_NE(otherPartNo, u"825640");
    ASSERT_NE(otherType, shownType);
    ASSERT_TRUE(
        RealInput::click(view->viewport(), view->visualRect(other).center(), Qt::RightButton));
    EXPECT_EQ(label("LabelPartNo"), otherPartNo) << "the clicked row is shown";
    auto *menu = qobject_cast<QMenu *>(RealInput::openPopup());
    ASSERT_NE(menu, nullptr);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(RealInput::clickMenuEntry(menu, menu->findChild<QAction *>("DMCopy")));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(otherType)) << qPrintable(copied);
    EXPECT_FALSE(copied.contains(shownType)) << qPrintable(copied);
}

TEST_F(WindowReachability, CustomerKeyListOpensWideEnoughForItsItems)
{
    start(true);
    search(QStringLiteral("1296324"));
    auto *box = child<QComboBox>("CustNoCB");
    ASSERT_TRUE(reachable(box));
    ASSERT_GT(box->count(), 0);
    // How far each item's drawing reaches, drawn on a strip wider than any item.
    QAbstractItemView *items = box->view();
    int reach = 0;
    for (int i = 0; i < box->count(); ++i) {
        QImage strip(2000, 22, QImage::Format_RGB32);
        strip.fill(Qt::white);
        QPainter painter(&strip);
        QStyleOptionViewItem option;
        option.initFrom(items);
        option.rect = strip.rect();
        option.palette.setColor(QPalette::Base, Qt::white);
        items->itemDelegate()->paint(&painter, option, box->model()->index(i, 0));
        painter.end();
        for (int x = strip.width() - 1; x > reach; --x)
            for (int y = 0; y < strip.height(); ++y)
                if (strip.pixelColor(x, y) != QColor(Qt::white)) {
                    reach = std::max(reach, x + 1);
                    break;
                }
    }
    ASSERT_GT(reach, 0);
    ASSERT_TRUE(RealInput::click(box));
    ASSERT_TRUE(items->isVisible()) << "the list opened";
    EXPECT_GE(items->viewport()->width(), reach);
    RealInput::key(Qt::Key_Escape);
}

// The narrow language box opens a list as wide as the longest language name, whatever script
// it is written in.
TEST_F(WindowReachability, LanguageListOpensWideEnoughForEveryName)
{
    start(true);
    QComboBox *box = form->LanguageCB;
    ASSERT_TRUE(reachable(box));
    ASSERT_EQ(box->count(), 65);
    const int boxWidth = box->width();
    QAbstractItemView *items = box->view();
    ASSERT_TRUE(RealInput::click(box));
    ASSERT_TRUE(items->isVisible()) << "the list opened";
    const QFontMetrics fm(items->font());
    for (int i = 0; i < box->count(); ++i)
        EXPECT_GE(items->viewport()->width(), fm.horizontalAdvance(box->itemText(i)))
            << box->itemText(i).toStdString();
    RealInput::key(Qt::Key_Escape);
    EXPECT_EQ(box->width(), boxWidth);
}

TEST_F(WindowReachability, FreshStartShowsTheListsOwnTypeColumnAndAStoredWidthWins)
{
    for (const int stored : {0, 300}) {
        SCOPED_TRACE(stored);
        if (stored)
            SettingsStore(SettingsStore::defaultPath())
                .WriteInteger(QStringLiteral("ColWidth1"), stored);
        start();
        search(partNoOfKind(QString()));
        EXPECT_EQ(list()->header()->sectionSize(1), stored ? stored : 565);
        TearDown();
        SetUp();
    }
}

} // namespace

namespace {

// A right click anywhere along the top row, past the history button too, opens no menu that
// could hide a tool bar, and a drag from a bar's start does not tear it off: every bar stays.
TEST_F(WindowReachability, TopRowKeepsItsToolBarsWhereTheyAre)
{
    start();
    form->resize(1500, 900);
    QApplication::processEvents();
    QList<QToolBar *> bars;
    for (QToolBar *bar : form->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        if (bar->isVisible())
            bars << bar;
    ASSERT_FALSE(bars.isEmpty());
    const auto barPlaces = [&bars] {
        QList<QRect> places;
        for (const QToolBar *bar : std::as_const(bars))
            places << (bar->isVisible() && !bar->isFloating() ? bar->geometry() : QRect());
        return places;
    };
    const QList<QRect> before = barPlaces();
    QWidget *history = child("ToolBarHistory");
    const int row = history->geometry().center().y();
    for (const int x :
         {history->geometry().right() + 40, form->width() / 2 + 150, form->width() - 10, 2}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(RealInput::click(form.get(), QPoint(x, row), Qt::RightButton));
        if (auto *menu = qobject_cast<QMenu *>(RealInput::openPopup())) {
            for (const QAction *a : menu->actions())
                if (a->isVisible() && !a->isSeparator())
                    EXPECT_FALSE(a->text().remove(u'&').trimmed().isEmpty())
                        << "a blank entry in " << qPrintable(RealInput::describe(menu));
            RealInput::key(Qt::Key_Escape);
        }
    }
    // Pressed at the very start of the first bar, where a handle would be, and dragged away.
    QToolBar *first = bars.front();
    const QPoint handle(first->isRightToLeft() ? first->width() - 3 : 3, first->height() / 2);
    ASSERT_TRUE(RealInput::press(first, handle));
    ASSERT_TRUE(RealInput::moveTo(first, handle + QPoint(200, 300)));
    ASSERT_TRUE(RealInput::release(first, handle + QPoint(200, 300)));
    EXPECT_EQ(barPlaces(), before);
    expectReachable(form.get(), QStringLiteral("after the right clicks"));
}

} // namespace

namespace {

// A customer's data folder: the message and additional information 5 to 9 stand in the top bar
// after the history button, in two rows of columns 300 pixels apart; 1 to 4 stand right-justified
// beside the photo. The product list keeps its rows for the list.
TEST_F(WindowReachability, CustomersInformationStandsInTheTopBarAndBesideThePhoto)
{
    start(true);
    form->resize(1500, 900);
    // A product with a message first, then one with the additional information.
    search(QStringLiteral("935359"));
    QApplication::processEvents();
    QWidget *messageLabel = child("Label_Add_Message");
    ASSERT_TRUE(reachable(messageLabel)) << qPrintable(label("Label_Add_Message"));
    const QRect message(messageLabel->mapTo(form.get(), QPoint(0, 0)), messageLabel->size());
    search(QStringLiteral("1296324"));
    QApplication::processEvents();
    const auto at = [this](const char *name) {
        const QWidget *w = child(name);
        return w && w->isVisible() ? QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()) : QRect();
    };
    const QRect info5 = at("Label_Add_Info5"), info6 = at("Label_Add_Info6"),
                history = at("ToolBarHistory");
    ASSERT_FALSE(info5.isNull()) << qPrintable(label("Label_Add_Info5"));
    ASSERT_FALSE(info6.isNull()) << qPrintable(label("Label_Add_Info6"));
    EXPECT_TRUE(child("ToolBarHistory")->isAncestorOf(child("Label_Add_Message")));
    EXPECT_GE(message.left(), history.left() + child("ButtonHistory")->width());
    EXPECT_EQ(info5.left(), message.left()) << "the first column";
    EXPECT_EQ(info6.left(), message.left() + 300) << "the second column";
    EXPECT_EQ(info6.top(), message.top()) << "the upper row";
    EXPECT_GT(info5.top(), message.bottom()) << "the lower row";
    EXPECT_LT(message.bottom(), at("PanelSubTop").top()) << "above the detail panel";

    const QRect photo = at("PanelPhoto");
    ASSERT_FALSE(photo.isNull());
    for (const char *name : {"Label_Add_Info1", "Label_Add_Info2", "Label_Add_Info3"}) {
        SCOPED_TRACE(name);
        const QRect r = at(name);
        ASSERT_FALSE(r.isNull());
        EXPECT_FALSE(label(name).isEmpty());
        EXPECT_LE(r.right(), photo.left());
        EXPECT_GE(r.right(), photo.left() - 24) << "right-justified beside the photo";
    }
    EXPECT_LT(at("Label_Add_Info1").top(), at("Label_Add_Info2").top());
    EXPECT_LT(at("Label_Add_Info2").top(), at("Label_Add_Info3").top());
    expectReachable(form.get(), QStringLiteral("demo product"));
}

// At the size of a first start with a customer's data folder, the detail panel's texts beside the
// photo show whole: the picture links with "Add to Online Basket", the customer's information and
// the alternatives.
TEST_F(WindowReachability, DetailPanelTextsShowWholeAtTheFirstStartWithTheDemoFolder)
{
    start(true);
    search(QStringLiteral("1296324"));
    QApplication::processEvents();
    ASSERT_FALSE(label("Label_Add_Info4").isEmpty());
    for (const char *name : {"LabelPartNo", "LabelTypeCode", "LabelPhoto", "LabelDrawing",
                             "LabelSymbol", "LabelAdd2OnlineBasket", "Label_Add_Info1",
                             "Label_Add_Info2", "Label_Add_Info3", "Label_Add_Info4"}) {
        const auto *l = child<QLabel>(name);
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(qPrintable(RealInput::whyTextNotWhole(l)), std::string())
            << name << ": " << qPrintable(l->text()) << " at " << form->width() << "x"
            << form->height();
    }
}

} // namespace

namespace {

// A first start with a customer's data folder, at the size the start gives the window: the list
// shows at least eight rows, and every splitter handle moves with the mouse.
TEST_F(WindowReachability, DataFolderStartKeepsEightRowsAndTheSplittersMove)
{
    start(true);
    QApplication::processEvents();
    QTreeView *view = list();
    const int rowHeight = view->visualRect(view->model()->index(0, 1)).height();
    ASSERT_GT(rowHeight, 0);
    EXPECT_GE(view->viewport()->height() / rowHeight, 8)
        << "the window opens at " << form->width() << "x" << form->height();
    for (const char *name : {"SplitterTop", "SplitterMain"}) {
        auto *splitter = child<QSplitter>(name);
        ASSERT_TRUE(splitter);
        for (int h = 1; h < splitter->count(); ++h) {
            QSplitterHandle *handle = splitter->handle(h);
            if (!splitter->widget(h)->isVisible())
                continue;
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 handle %2").arg(name).arg(h)));
            const QList<int> before = splitter->sizes();
            const QPoint from = handle->rect().center();
            // The first handle towards the end, the docked parts list's towards the start.
            const int step = h > 1 ? -30 : 30;
            const QPoint by =
                splitter->orientation() == Qt::Vertical ? QPoint(0, step) : QPoint(step, 0);
            ASSERT_TRUE(RealInput::press(handle, from));
            ASSERT_TRUE(RealInput::moveTo(handle, from + by));
            ASSERT_TRUE(RealInput::release(handle, from + by));
            EXPECT_NE(splitter->sizes(), before);
        }
    }
}

// What the start shows with a data folder is laid out before the window's first frame: every
// frame painted, from the first one on, has the sizes the window keeps.
TEST_F(WindowReachability, DataFolderStartIsLaidOutBeforeItsFirstFrame)
{
    struct FirstFrame : QObject {
        QWidget *window = nullptr;
        QSplitter *splitterTop = nullptr, *splitterMain = nullptr;
        QSize size;
        QList<int> top, main;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && top.isEmpty()) {
                size = window->size();
                top = splitterTop->sizes();
                main = splitterMain->sizes();
            }
            return false;
        }
    } frame;
    form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
    windows().MainForm = form.get();
    createWindowsAfterMainWindow();
    useDemoAddOnFolder(*form);
    frame.window = form.get();
    frame.splitterTop = child<QSplitter>("SplitterTop");
    frame.splitterMain = child<QSplitter>("SplitterMain");
    // Any part of the window painted counts, the window's own frame among them.
    for (QWidget *painted : {static_cast<QWidget *>(form.get()), child("PanelSubTop"),
                             child("ProductTree"), child("ProductList"), child("ToolBarHistory")})
        if (painted)
            painted->installEventFilter(&frame);
    // Shown on the screen before the desktop activates it, as it may be.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(form->firstActivationDone());
    QTRY_VERIFY(!frame.top.isEmpty());
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    EXPECT_EQ(frame.size, form->size());
    EXPECT_EQ(frame.top, frame.splitterTop->sizes());
    EXPECT_EQ(frame.main, frame.splitterMain->sizes());
}

} // namespace
namespace {

// The window shrinks no further than every control stays reachable, with a customer's data folder
// too (its search-key bar and the labels beside the photo).
TEST_F(WindowReachability, EveryShownControlAtTheSmallestWindow)
{
    for (const bool demoAddOns : {false, true}) {
        SCOPED_TRACE(demoAddOns ? "demo add-on folder" : "no add-on folder");
        start(demoAddOns);
        if (demoAddOns)
            search(QStringLiteral("1296324"));
        form->resize(300, 200);
        QApplication::processEvents();
        EXPECT_EQ(form->size(), form->minimumSize());
        expectReachable(form.get(), QStringLiteral("smallest window"));
        TearDown();
        SetUp();
    }
}

} // namespace
namespace {

// The language box's entry of Arabic.
constexpr int kArabic = 0;

// The type code and the designation are Latin in every language; in a right-to-left language they
// line up at the panel's right edge with the part number, not at the far left.
TEST_F(WindowReachability, RightToLeftPanelTextsStandAtTheRight)
{
    start();
    chooseLanguage(kArabic);
    ASSERT_EQ(form->layoutDirection(), Qt::RightToLeft);
    form->resize(1900, 1150);
    search(QStringLiteral("935359"));
    QApplication::processEvents();
    for (const char *name : {"LabelTypeCode", "LabelDESCRIPTION"}) {
        SCOPED_TRACE(name);
        auto *l = child<QLabel>(name);
        ASSERT_FALSE(l->text().isEmpty());
        // Where the label's text is drawn: the columns with anything but the background.
        const QImage shot = l->grab().toImage();
        const QRgb background = shot.pixel(shot.width() - 1, shot.height() - 1);
        int left = shot.width(), right = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixel(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_GE(right, shot.width() - 12) << "ends at the right edge";
        EXPECT_GT(left, shot.width() / 2) << "the wide label keeps its left empty";
    }
}

// A line break inside a customer's value (U+2028, CR or LF) keeps every label on one line: the
// information beside the photo and the key box's caption in its fixed height.
TEST_F(WindowReachability, BreaksInsideCustomersValuesKeepLabelsOnOneLine)
{
    QTemporaryDir data;
    const QString folder = copyDemoAddOnFolder(data.path());
    ASSERT_FALSE(folder.isEmpty());
    const auto write = [&folder](const char *file, const QString &text) {
        QFile f(folder + QString::fromLatin1(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    write("AdditionalInformation1.txt",
          QStringLiteral("[Settings]\nAdditionalInformationDescription=Info\u2028zwei\n"
                         "[Additional_Information]\n935359=a\u2028b\u2029c\u0085d\n"));
    write("AdditionalSearchKey.txt",
          QStringLiteral("[Settings]\nAdditionalSearchDescription=Kunden\u2028nr\n"
                         "[Additional_SearchKey]\nK-1=935359;DSNU-32-230-A\n"));
    form = std::make_unique<TMainForm>();
    ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
    windows().MainForm = form.get();
    createWindowsAfterMainWindow();
    useDemoAddOnFolder(*form);
    form->context().FolderLocation = folder;
    activateMainWindowAsStarted(*form);
    search(QStringLiteral("935359"));
    QApplication::processEvents();
    const QString why = RealInput::whyTextNotWhole(child<QLabel>("LabelAddSearchKeyCaption"));
    EXPECT_TRUE(why.isEmpty()) << qPrintable(why);
    auto *info = child<QLabel>("Label_Add_Info1");
    ASSERT_TRUE(info->isVisible());
    EXPECT_LT(info->height(), 2 * info->fontMetrics().height()) << qPrintable(info->text());
    EXPECT_TRUE(label("Label_Add_Info1").contains(u"a b c d"))
        << qPrintable(label("Label_Add_Info1"));
    // The copies keep the customer's value as the file gives it.
    EXPECT_EQ(label("Label_Add_Info1_Helper"), QStringLiteral("a\u2028b\u2029c\u0085d"));
}

} // namespace
