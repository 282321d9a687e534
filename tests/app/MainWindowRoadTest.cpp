// The main road through the real main window over the shipped catalogue: find a product, look
// at it, copy it, add it to a list. Controls are driven by their object names as a user would.
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/ShellController.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/ClipboardMonitorController.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/Launcher.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "partslist/PartsListModel.h"
#include "partslist/PartsListState.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "shell/InterfaceLanguage.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "shell/ui/FunctionKeyController.h"
#include "support/ClipboardFake.h"
#include "support/CopyDialogAnswers.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/WebStandIn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Records what the program would open instead of opening it.
class OpenRecorder : public ProcessStarter {
public:
    QStringList opened;
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        opened << (QStringList{program} << arguments).join(u' ');
        return true;
    }
    bool openWithDesktop(const QUrl &url) override
    {
        opened << url.toString();
        return true;
    }
};

class MainWindowRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The products these tests pick belong to the US range, whatever the machine's locale.
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
        Launcher::instance().setStarter(recorder);
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        windows().MainForm = form.get();
        windows().PartListForm = new TPartListForm;
        activateMainWindow(*form);
        ASSERT_TRUE(form->catalogueView->productList());
        monitor = form->clipboardMonitor();
        ASSERT_NE(monitor, nullptr);
    }
    void TearDown() override
    {
        delete windows().PartListForm;
        windows().PartListForm = nullptr;
        form.reset();
        windows().MainForm = nullptr;
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        qunsetenv("XDG_CONFIG_HOME");
    }

    QLineEdit *edit(const char *name) const
    {
        return form->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QString label(const char *name) const
    {
        const auto *l = form->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QString();
    }
    QString link(const char *name) const
    {
        const auto *l = form->findChild<TLnkLabel *>(QString::fromLatin1(name));
        return l ? l->Link() : QString();
    }
    QToolButton *button(const char *name) const
    {
        return form->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // Types into the first input field as the user does: the old text replaced key by key.
    void type(const QString &text) const
    {
        QLineEdit *id1 = edit("EditID1");
        id1->selectAll();
        QTest::keyClicks(id1, text);
    }
    QString languageText(int line) const { return form->context().Language->texts().line(line); }
    const Catalogue &catalogue() const { return *form->catalogueView->catalogue(); }
    void useStandIn(WebStandIn &standIn)
    {
        ASSERT_TRUE(standIn.start());
        form->context().ApplicationINI->WriteString(
            QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
        form->searchInput()->refreshSettings();
    }
    static void copyFromOutside(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text); // not marked: like any other program
    }

    QTemporaryDir m_config;
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    std::unique_ptr<TMainForm> form;
    ClipboardMonitorController *monitor = nullptr;
};

TEST_F(MainWindowRoad, UnresolvedProductKeyEmptiesThePanelAndOffersTheKeysLinks)
{
    WebStandIn standIn;
    useStandIn(standIn);
    type(QStringLiteral("5230147"));
    ASSERT_EQ(label("LabelPartNo"), u"5230147");

    type(QStringLiteral("ZZZZZZZZZZ0")); // a valid key the back end does not know
    // The back end has answered once the busy cursor is gone.
    EXPECT_TRUE(waitUntil(
        [&] { return !standIn.requests().isEmpty() && !QApplication::overrideCursor(); }));
    EXPECT_EQ(standIn.requests().size(), 1);
    for (const char *name : {"LabelPartNo", "LabelTypeCode", "LabelDESCRIPTION"})
        EXPECT_EQ(label(name), QString()) << name;
    // The emptied panel leaves the window's title as the last product left it.
    EXPECT_TRUE(form->windowTitle().contains(u"5230147")) << qPrintable(form->windowTitle());
    EXPECT_TRUE(form->catalogueView->selectedRows().empty());
    EXPECT_FALSE(button("BtnCopyAll")->isEnabled());
    EXPECT_FALSE(button("BtnDataSheet")->isEnabled());
    EXPECT_TRUE(button("BtnSpareParts")->isEnabled());
    EXPECT_TRUE(button("BtnSpareParts")->isVisibleTo(form.get()));

    // The whole key, in the label's caption (language text) and in its real link.
    EXPECT_EQ(label("LabelSearchSP"), languageText(13) + u" Product Key >ZZZZZZZZZZ0< Online");
    EXPECT_TRUE(link("LabelSearchSP").contains(u"=ZZZZZZZZZZ0&CallerID"))
        << qPrintable(link("LabelSearchSP"));
    EXPECT_TRUE(link("LnkLabelSpareParts").contains(u"SparePartsCatalogue/?search=ZZZZZZZZZZ0&"))
        << qPrintable(link("LnkLabelSpareParts"));
    button("BtnSpareParts")->click();
    ASSERT_EQ(recorder->opened.size(), 1);
    EXPECT_EQ(recorder->opened[0], QUrl(link("LnkLabelSpareParts")).toString());
    form->context().ApplicationINI->DeleteValue(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}

// A key the back end does not know names no product: the bar left for its spare parts counts,
// adds and compares nothing, by any of its controls. The next product takes them back.
TEST_F(MainWindowRoad, UnresolvedProductKeyAddsAndComparesNothing)
{
    WebStandIn standIn;
    useStandIn(standIn);
    const PartsListModel *list = form->context().PartsList->lists.activeModel();
    type(QStringLiteral("5230147"));
    ASSERT_EQ(label("LabelPartNo"), u"5230147");
    type(QStringLiteral("ZZZZZZZZZZ0"));
    ASSERT_TRUE(waitUntil(
        [&] { return !standIn.requests().isEmpty() && !QApplication::overrideCursor(); }));
    ASSERT_TRUE(button("BtnSpareParts")->isVisibleTo(form.get()));
    const int rows = list->rowCount();
    const qsizetype opened = recorder->opened.size();

    QLineEdit *quantity = edit("EditNo");
    EXPECT_TRUE(RealInput::click(quantity));
    EXPECT_NE(QApplication::focusWidget(), quantity) << qPrintable(RealInput::focusName());
    // A menu that opens is noted and closed, which ends its loop.
    QStringList popped;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&popped] {
        if (QWidget *popup = RealInput::openPopup()) {
            popped << RealInput::describe(popup);
            popup->close();
        }
    });
    closer.start();
    QToolButton *compare = button("BtnCompareMulti");
    for (const auto &[control, at] : {std::pair<QWidget *, QPoint>{button("BtnAddToPartsList"), {}},
                                      {compare, {}},
                                      {compare, {compare->width() - 3, compare->height() / 2}}}) {
        EXPECT_TRUE(RealInput::click(control, at)) << qPrintable(control->objectName());
        QApplication::processEvents();
    }
    closer.stop();
    EXPECT_TRUE(popped.isEmpty()) << qPrintable(popped.join(u", "));
    EXPECT_EQ(list->rowCount(), rows);
    EXPECT_EQ(recorder->opened.size(), opened) << qPrintable(recorder->opened.join(u'\n'));

    type(QStringLiteral("5230147"));
    ASSERT_EQ(label("LabelPartNo"), u"5230147");
    ASSERT_TRUE(RealInput::click(button("BtnAddToPartsList")));
    ASSERT_EQ(list->rowCount(), rows + 1);
    EXPECT_EQ(list->rows().back()[PartsListColumn::PartNo], u"5230147");
    form->context().ApplicationINI->DeleteValue(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}

TEST_F(MainWindowRoad, StrokeFieldShowsRangeTypeCodeAndColour)
{
    type(QStringLiteral("5013431"));
    ASSERT_EQ(label("LabelPartNo"), u"5013431");
    const TXLengthInfo *range = catalogue().FindXLengthInfo(u"5013431");
    ASSERT_NE(range, nullptr);
    QLineEdit *stroke = edit("Edit_X");
    const QString templ =
        form->catalogueView->productList()->GetDataForPartNo(u"5013431"_qs)->TYPE_;

    QTest::keyClicks(stroke, QStringLiteral("100"));
    const QString orderCode = QString(templ).replace(QStringLiteral("    "), QStringLiteral("100"));
    EXPECT_EQ(label("LabelTypeCode"), orderCode);
    EXPECT_EQ(edit("EditID1")->text(), orderCode);
    EXPECT_EQ(label("LabelX2"), u' ' + range->ValMin + u".." + range->ValMax + range->UnitID);
    EXPECT_EQ(stroke->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(stroke->palette().color(QPalette::Text), QColor(255, 150, 0));

    // Beyond the range: white on red.
    stroke->selectAll();
    QTest::keyClicks(stroke, QStringLiteral("9999"));
    EXPECT_EQ(stroke->palette().color(QPalette::Base), QColor(208, 0, 25));
    EXPECT_EQ(stroke->palette().color(QPalette::Text), QColor(Qt::white));
}

TEST_F(MainWindowRoad, OnlyCopyAndCutInTheInputFieldsAreKeptFromTheMonitor)
{
    QSignalSpy searched(monitor, &ClipboardMonitorController::clipboardSearched);
    QLineEdit *id1 = edit("EditID1");
    type(QStringLiteral("5230147"));
    // Ctrl alone, or with another key, guards nothing: the next outside copy is searched.
    QTest::keyClick(id1, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(id1, Qt::Key_A, Qt::ControlModifier);
    copyFromOutside(QStringLiteral("5013431"));
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(label("LabelPartNo"), u"5013431");

    // Copy and cut of the field's selection are the program's own copies.
    type(QStringLiteral("5230147"));
    id1->selectAll();
    QTest::keyClick(id1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"5230147");
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(
        QString::fromLatin1(ClipboardFormats::OwnMimeType)));
    id1->selectAll();
    QTest::keyClick(id1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(id1->text(), QString());
    EXPECT_EQ(searched.size(), 1);
    copyFromOutside(QStringLiteral("5013431"));
    EXPECT_EQ(searched.size(), 2);
}

TEST_F(MainWindowRoad, TickedClipboardActionsRunTheirCommands)
{
    using A = ClipboardAction;
    for (A a : {A::AT_Partslist, A::DO_Datasheet, A::DO_Documentation, A::DO_Spareparts,
                A::DO_Accessories, A::AT_OnlineBasket, A::CB_PartNo, A::CB_Photo,
                A::CB_FullProductinformation, A::CB_FullProductinformationTableLine,
                A::PR_Worddocument, A::PR_Outlookmailtableline, A::PR_Outlookfullinfo})
        EXPECT_TRUE(monitor->hasActionHandler(a)) << qPrintable(clipboardActionName(a));

    monitor->action(A::AT_Partslist)->trigger();
    monitor->action(A::DO_Datasheet)->trigger();
    copyFromOutside(QStringLiteral("5013431"));
    ASSERT_EQ(label("LabelPartNo"), u"5013431");
    const PartsListState &lists = *form->context().PartsList;
    const auto rows = lists.lists.model(lists.lists.activeTab() + 1)->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][PartsListColumn::PartNo], u"5013431");
    ASSERT_EQ(recorder->opened.size(), 1);
    EXPECT_EQ(recorder->opened[0], QUrl(link("LnkLabelDatasheet")).toString());
}

TEST_F(MainWindowRoad, TickedFullInformationCopiesTheFoundProductBack)
{
    QSignalSpy searched(monitor, &ClipboardMonitorController::clipboardSearched);
    monitor->action(ClipboardAction::CB_FullProductinformation)->trigger();
    copyFromOutside(QStringLiteral("5013431"));
    ASSERT_EQ(label("LabelPartNo"), u"5013431");
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(copied->hasFormat(QString::fromLatin1(ClipboardFormats::OwnMimeType)));
    EXPECT_TRUE(copied->text().contains(u"DSBG-32-")) << qPrintable(copied->text());
    EXPECT_EQ(searched.size(), 1); // the copy back is not searched again
}

TEST_F(MainWindowRoad, PictureMenusCopyTheDrawingAndPhotoAddresses)
{
    auto fake = std::make_unique<ClipboardFake>();
    ClipboardFake *clipboard = fake.get();
    form->copyController()->setClipboardAccess(std::move(fake));
    type(QStringLiteral("5230147"));
    PicturePanels *pictures = form->productInfoController()->pictures();
    ASSERT_NE(pictures, nullptr);
    const struct {
        QMenu *menu;
        const char *item;
        QString address;
    } cases[] = {
        {pictures->PopupMenuCopyDrawing, "CopyItemDrawingLink",
         pictures->addresses().Image_SI0_URL},
        {pictures->PopupMenuCopyPhoto, "CopyLinkPhoto", pictures->addresses().ImagePICHiRes_URL},
    };
    for (const auto &c : cases) {
        ASSERT_NE(c.menu, nullptr) << c.item;
        auto *a = c.menu->findChild<QAction *>(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr) << c.item;
        EXPECT_FALSE(a->text().isEmpty()) << c.item;
        a->trigger();
        EXPECT_EQ(clipboard->text(), c.address + u"\r\n") << c.item;
    }
}

} // namespace

// The material service answers an unknown ID code with "ERROR" under an error status; the search
// still asks again with the other decimal separator and finds the product of that answer.
TEST_F(MainWindowRoad, IdCodeRetriesAfterAnErrorStatus)
{
    WebStandIn standIn;
    QStringList asked;
    standIn.setRoute("/cfp/kavromis/", [&asked](const RecordedRequest &r) {
        const QString body = QString::fromUtf8(r.body);
        asked
            << body.section(QStringLiteral("<Part1>"), 1).section(QStringLiteral("</Part1>"), 0, 0);
        if (body.contains(u"<Part1>KM1,5</Part1>"))
            return StandInAnswer{200, "OK", "text/xml",
                                 "<Envelope><Data><Ordercode><Part1>KM1,5</Part1><Part2></Part2>"
                                 "</Ordercode><Materials><Optimal>0000005013431</Optimal>"
                                 "</Materials></Data><Message/></Envelope>"};
        return StandInAnswer{404, "Not Found", "text/xml",
                             "<Envelope><Message>ERROR: no material found</Message></Envelope>"};
    });
    useStandIn(standIn);
    form->context().IsInternetAvailable = true;
    form->searchInput()->refreshSettings();
    ASSERT_GE(catalogue().LBStartIDCode.IndexOf(u"KM"), 0);
    type(QStringLiteral("KM1.5"));
    ASSERT_TRUE(waitUntil([&asked] { return asked.contains(QStringLiteral("KM1.5")); }));
    EXPECT_TRUE(waitUntil([&asked] { return asked.contains(QStringLiteral("KM1,5")); }));
    EXPECT_TRUE(waitUntil([this] { return label("LabelPartNo") == u"5013431"; }))
        << qPrintable(label("LabelPartNo"));
    form->context().ApplicationINI->DeleteValue(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}

// A language chosen in the bottom bar's box names the function keys without a command in that
// language, as a switch by a function key does.
TEST_F(MainWindowRoad, LanguageChosenInTheBoxNamesTheFreeFunctionKeys)
{
    QComboBox *box = form->LanguageCB;
    ASSERT_TRUE(box);
    FunctionKeyController *keys = form->shell()->functionKeys();
    const QString before = form->context().Language->texts().line(200);
    int freeKey = 0;
    for (int key = 12; key >= 1 && !freeKey; --key)
        if (keys->keyMenu(key)->title() == before + u" F" + QString::number(key))
            freeKey = key;
    ASSERT_NE(freeKey, 0) << "no function key without a command";
    const int target = box->currentIndex() == 4 ? 10 : 4;
    ASSERT_TRUE(RealInput::click(box));
    ASSERT_TRUE(RealInput::openPopup());
    ASSERT_TRUE(RealInput::clickItem(box->view(), box->model()->index(target, 0)));
    ASSERT_EQ(box->currentIndex(), target);
    const QString after = form->context().Language->texts().line(200);
    ASSERT_NE(after, before);
    EXPECT_EQ(keys->keyMenu(freeKey)->title(), after + u" F" + QString::number(freeKey));
}

// The clipboard menu's entries take the language chosen in the box, before and after the copy
// options dialog was first used: its boxes bear the same names ("CB_PartNo", "CB_Type",
// "CB_Symbol") but are the dialog's own, captioned by each copy.
TEST_F(MainWindowRoad, ClipboardMenuEntriesTakeTheChosenLanguageBesideTheCopyOptions)
{
    QComboBox *box = form->LanguageCB;
    ASSERT_TRUE(box);
    const auto choose = [box](int index) {
        ASSERT_TRUE(RealInput::click(box));
        ASSERT_TRUE(RealInput::openPopup());
        ASSERT_TRUE(RealInput::clickItem(box->view(), box->model()->index(index, 0)));
        ASSERT_EQ(box->currentIndex(), index);
    };
    const auto entry = [this](const char *name) -> QAction * {
        const auto found = form->findChildren<QAction *>(QString::fromLatin1(name));
        return found.size() == 1 ? found.front() : nullptr;
    };
    const std::pair<const char *, int> entries[] = {
        {"CB_PartNo", 14}, {"CB_Type", 44}, {"CB_Symbol", 23}};
    const int first = box->currentIndex() == 4 ? 10 : 4;
    for (const int language : {first, 13}) {
        SCOPED_TRACE(language);
        choose(language);
        for (const auto &[name, line] : entries) {
            ASSERT_TRUE(entry(name)) << name;
            EXPECT_EQ(entry(name)->text(), languageText(line)) << name;
        }
        // A copy through the dialog makes its boxes before the next language is chosen.
        answerCopyDialog(form->prompts(), [](TExportFormMulit &) { return int(mrCancel); });
        ASSERT_TRUE(RealInput::click(button("BtnCopyAll")));
        ASSERT_TRUE(windows().ExportFormMulit->findChild<QCheckBox *>(QStringLiteral("CB_PartNo")));
    }
}

// The language box in the bottom bar is a narrow box; only its opened list is as wide as the
// longest language name.
TEST_F(MainWindowRoad, LanguageBoxIsNarrowAndItsOpenedListShowsWholeNames)
{
    QComboBox *box = form->LanguageCB;
    ASSERT_TRUE(box);
    EXPECT_EQ(box->width(), 46);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    ASSERT_TRUE(RealInput::click(box));
    QWidget *list = RealInput::openPopup();
    ASSERT_TRUE(list);
    EXPECT_GE(list->width(), widest + 8);
    RealInput::key(Qt::Key_Escape);
    EXPECT_EQ(RealInput::openPopup(), nullptr);
}
