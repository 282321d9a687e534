// The function-key codes of the detail panel's buttons and of the parts-list window's commands,
// pressed in the real main window over the real catalogue.
#include "app/ShellController.h"
#include "foundation/Launcher.h"
#include "partslist/ListRuns.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/export/PartsListExports.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/DetailMainWindow.h"
#include "productinfo/FakeTool.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/documents/DocumentsController.h"
#include "productinfo/ui/panel/DeliveryDateController.h"
#include "shell/FunctionKeyActions.h"
#include "shell/ReturnActions.h"
#include "shell/ui/FunctionKeyController.h"
#include "support/ExportAnswers.h"
#include "support/Patience.h"
#include "support/ScriptedPrompts.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

namespace {

// Starts programs, records what it is asked to open.
struct OpenedRecorder : SystemProcessStarter {
    std::vector<QUrl> opened;
    bool openWithDesktop(const QUrl &url) override
    {
        opened.push_back(url);
        return true;
    }
};

class FunctionKeyCommands : public DetailMainWindow {
protected:
    std::shared_ptr<OpenedRecorder> recorder = std::make_shared<OpenedRecorder>();
    QStringList messages;
    QTemporaryDir tools;
    // The professional edition of the circuit-diagram program; it keeps a copy of the list.
    QString schemlinP5 = tools.filePath(QStringLiteral("schemlin-p5"));

    void beforeActivation() override { windows().PartListForm = new TPartListForm; }
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        useFakeSchemlinProfessional(schemlinP5);
        DetailMainWindow::SetUp();
        Launcher::instance().setStarter(recorder);
        // The user cancels the folder dialog (none is queued): the download has nothing to do
        // then. The export options are answered anew at each settle().
        answerNoPictures();
    }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        delete windows().PartListForm;
        windows().PartListForm = nullptr;
        DetailMainWindow::TearDown();
    }

    PartsListExports &exports() { return main->partsListExports(); }
    ScriptedPrompts &prompts() { return scriptedPrompts(main->prompts()); }
    // No pictures: they would be fetched from the maker's pages.
    void answerNoPictures()
    {
        SpreadsheetOptions o;
        o.drawing = o.symbol = false;
        prompts().dialogs.clear();
        answerSpreadsheetOptions(prompts(), o);
    }
    // What the exports told the user, and the warnings of the documents.
    QStringList shown() { return messages + prompts().messages(); }
    bool folderAsked() { return prompts().count(ScriptedPrompts::Kind::Folder) > 0; }
    FunctionKeyController &keys() { return *main->shell()->functionKeys(); }

    // Gives F3 the code and presses it as the user would.
    void press(int code)
    {
        QAction *entry = keys().entry(3, code);
        ASSERT_TRUE(entry) << code;
        entry->trigger();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(main->windowHandle(), &release);
    }
    // Something a command leaves behind at once, even before an answer comes back.
    bool anythingStarted()
    {
        return !recorder->opened.empty() || !shown().isEmpty() || !prompts().asked.empty() ||
               !schemlinRecord().isEmpty() || main->documentsController()->isWaiting() ||
               main->deliveryDateController()->isWaiting() ||
               main->configurationController()->isWaiting() || exports().run().runs().isRunning();
    }
    // Waits until no answer or run is outstanding, then forgets what happened.
    void settle()
    {
        waitUntil([this] {
            return !main->documentsController()->isWaiting() &&
                   !main->deliveryDateController()->isWaiting() &&
                   !main->configurationController()->isWaiting() &&
                   !exports().run().runs().isRunning();
        });
        QTest::qWait(20);
        recorder->opened.clear();
        messages.clear();
        prompts().clear();
        answerNoPictures();
        QFile::remove(schemlinP5 + u".record");
    }
    // What the circuit-diagram program recorded so far.
    QByteArray schemlinRecord()
    {
        QFile f(schemlinP5 + u".record");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool opened(const QString &suffix)
    {
        for (const QUrl &url : recorder->opened)
            if (url.toString().endsWith(suffix))
                return true;
        return false;
    }
    bool openedWeb()
    {
        for (const QUrl &url : recorder->opened)
            if (url.scheme().startsWith(u"http"))
                return true;
        return false;
    }
};

} // namespace

TEST_F(FunctionKeyCommands, EachCodeRunsItsCommandOnlyWhileTheCommandIsEnabled)
{
    using namespace PartsListColumn;
    const TListData product = selectCatalogueProducts(1).front();
    // The second list is the active one; the first stays empty.
    PartsListRow row;
    row[Quantity] = QStringLiteral("1");
    row[PartNo] = product.PARTNO_;
    PartsListStore &lists = main->context().PartsList->lists;
    lists.addRows(2, {row, row});
    lists.setActiveTab(1);
    QSignalSpy deliveryShown(main->deliveryDateController(),
                             &DeliveryDateController::deliveryDateShown);
    QSignalSpy configurationChecked(main->configurationController(),
                                    &ConfigurationController::checked);
    QSignalSpy runFinished(&exports().run().runs(), &ListRuns::finished);

    const auto detail = [this](const char *name) -> QObject * {
        return main->findChild<QWidget *>(QLatin1StringView(name));
    };
    // The main window offers the CAD basket here, so the list window does too.
    main->findChild<QAction *>(QStringLiteral("MenuItemCADMulti"))->setVisible(true);
    exports().applyVisibility(false, false);
    const auto listCommand = [](const char *name) -> QObject * {
        return windows().PartListForm->findChild<QObject *>(QLatin1StringView(name));
    };
    const struct {
        int code;
        QObject *control; // disabled, the key does nothing
        std::function<bool()> ran;
    } cases[] = {
        {2, detail("BtnAdd2Basket"), [&] { return openedWeb(); }},
        {51, detail("BtnDeliveryDate"), [&] { return !deliveryShown.isEmpty(); }},
        {52, detail("BtnDocumentation"), [&] { return !recorder->opened.empty(); }},
        {54, detail("BtnDataSheet"), [&] { return !recorder->opened.empty(); }},
        {96, detail("BtnUserManual"), [&] { return openedWeb(); }},
        {14, listCommand("MenuItemCADMultiPL"),
         [&] { return shown().contains(u"Couldn't start CADBasket.exe"); }},
        {15, listCommand("ButtonDeliveryDatePartsList"), [&] { return !runFinished.isEmpty(); }},
        {16, listCommand("DownloadAllDatasheets"), [&] { return folderAsked(); }},
        {22, listCommand("ExcelRun"), [&] { return opened(QStringLiteral(".xlsx")); }},
        {23, listCommand("ImageBasket"), [&] { return opened(QStringLiteral("/Export.html")); }},
        {24, listCommand("Add2Schemlin"),
         [&] { return schemlinRecord().contains(product.PARTNO_.toUtf8()); }},
    };
    const auto reset = [&] {
        settle();
        deliveryShown.clear();
        runFinished.clear();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(c.control);
        reset();
        press(c.code);
        EXPECT_TRUE(waitUntil(c.ran));

        reset();
        c.control->setProperty("enabled", false);
        press(c.code);
        QTest::qWait(200); // time for a program that should not have been started
        EXPECT_FALSE(anythingStarted() || c.ran());
        c.control->setProperty("enabled", true);
    }

    // The configuration check of a configurable product, without the button's note.
    settle();
    showAllProducts();
    const int configurable = rowOfKind("F");
    ASSERT_GE(configurable, 0);
    main->findChild<CatalogueView *>()->Focus_and_Select_Node(configurable);
    main->catalogueView->ShowProductInformation(false);
    configurationChecked.clear();
    press(95);
    EXPECT_TRUE(configurationChecked.wait(kPatienceMs));
    messages << scriptedPrompts(main->prompts()).messages();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_NE(main->configurationController()->state(), TConfigurationState::csUndefined);
    settle();
}

// Every code the key menus offer, and every Return action, runs something.
TEST_F(FunctionKeyCommands, EveryOfferedCodeHasAHandler)
{
    ActionRegistry &registry = main->shell()->actions();
    QStringList missing;
    for (int key = 1; key <= FunctionKeys::KeyCount; ++key) {
        QMenu *menu = keys().keyMenu(key);
        ASSERT_TRUE(menu);
        Q_EMIT menu->aboutToShow(); // the entries are made when the menu first opens
        int entries = 0;
        for (QAction *group : menu->actions()) {
            if (group->isSeparator())
                continue;
            ASSERT_TRUE(group->menu());
            for (QAction *entry : group->menu()->actions()) {
                if (entry->isSeparator())
                    continue;
                ++entries;
                if (!registry.hasHandler(entry->data().toInt()))
                    missing << QStringLiteral("F%1: %2").arg(key).arg(entry->text());
            }
        }
        EXPECT_GT(entries, 0) << key;
    }
    using ReturnActions::Item;
    for (int i = 0; i < ReturnActions::ItemCount; ++i)
        if (!registry.hasHandler(ReturnActions::actionCode(Item(i))))
            missing << ReturnActions::name(Item(i));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

// The copy of everything skips its dialog for one product only; several products always ask.
TEST_F(FunctionKeyCommands, CopyAllOfSeveralProductsAsksItsDialog)
{
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    const struct {
        int products, asked;
    } cases[] = {{1, 0}, {2, 1}};
    for (const auto &c : cases) {
        prompts.clear();
        prompts.dialogs.clear();
        // The user closes the dialog with Cancel.
        for (int i = 0; i < c.asked; ++i)
            prompts.dialogs.push_back([](QDialog &) { return int(mrCancel); });
        selectCatalogueProducts(c.products);
        main->searchBar().EditID1()->clear();
        main->searchBar().EditID2()->clear();
        press(89);
        EXPECT_EQ(prompts.count(ScriptedPrompts::Kind::Dialog), c.asked) << c.products;
    }
}
