// The parts-list exports through the real main window and parts-list window, over the real
// catalogue: the commands sit in the list window, the spreadsheet opens with the desktop's
// program, and a delivery-date run shows its progress and can be cancelled.
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/Launcher.h"
#include "foundation/PackArchive.h"
#include "partslist/PartsListState.h"
#include "partslist/PartsListStore.h"
#include "partslist/ui/export/PartsListExports.h"
#include "partslist/ui/window/PartListForm.h"
#include "partslist/ui/window/PartsListWindows.h"
#include "productinfo/DeliveryDate.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/DeliveryDateController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "support/CatalogueFixture.h"
#include "support/ExportAnswers.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "support/WebStandIn.h"
#include "support/XlsxReadBack.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#define ZX_USE_UTF8 1 // text() as UTF-8
#include "ui_ExportForm.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

class OpenRecorder : public ProcessStarter {
public:
    QList<QUrl> opened;
    bool startDetached(const QString &, const QStringList &) override { return true; }
    bool openWithDesktop(const QUrl &url) override
    {
        opened << url;
        return true;
    }
};

// The text of a label each time a panel comes up.
class TextAtShow : public QObject {
public:
    TextAtShow(QWidget *panel, const QLabel *label) : m_label(label)
    {
        panel->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            seen << m_label->text();
        return QObject::eventFilter(watched, event);
    }

private:
    const QLabel *m_label;
};

class ExportWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    std::unique_ptr<TMainForm> main;
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    TListData product;

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        ProductList list;
        list.build(CatalogueFixture::release(), {});
        const int r = list.indexOfPartNo(u"5230147");
        ASSERT_GE(r, 0);
        product = list.row(r);
        const QString exeDir = dir.filePath(QStringLiteral("exe/"));
        QDir().mkpath(exeDir);
        ASSERT_TRUE(PackFixtures::picturePack(product.SIG_, product.SYM_, product.PIC_)
                        .write(exeDir + "202107.PIC"));

        main = std::make_unique<TMainForm>();
        ASSERT_TRUE(main->startupError().isEmpty());
        AppContext &c = main->context();
        c.ExeDir = c.FolderLocation = exeDir;
        c.APP_Pfad = dir.filePath(QStringLiteral("app/"));
        windows().MainForm = main.get();
        windows().PartListForm = new TPartListForm;
        // Before the first activation, which gives the options dialog its captions and choices.
        windows().ExportForm = new TExportForm;
        windows().xQartoImportExport = new TxQartoImportExport;
        main->show();
        QApplication::processEvents();
        if (!main->firstActivationDone())
            main->FirstActivation();
        Launcher::instance().setStarter(recorder);
    }
    void TearDown() override
    {
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        delete windows().ExportForm;
        windows().ExportForm = nullptr;
        delete windows().xQartoImportExport;
        windows().xQartoImportExport = nullptr;
        delete windows().PartListForm;
        windows().PartListForm = nullptr;
        windows().MainForm = nullptr;
        main.reset();
        PackRegistry::FreeArchiveRegistry();
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    PartsListExports &exports() { return main->partsListExports(); }
    ScriptedPrompts &prompts() { return scriptedPrompts(main->prompts()); }
    // The last message the exports showed; empty when none.
    QString lastMessage()
    {
        const QStringList shown = prompts().messages();
        return shown.isEmpty() ? QString() : shown.last();
    }
    QAction *command(const char *name)
    {
        return windows().PartListForm->findChild<QAction *>(QString::fromLatin1(name));
    }
    PartsListStore &lists() { return main->context().PartsList->lists; }
    // The user runs the list window's command by its button or the button menu that holds it.
    ::testing::AssertionResult run(const char *name)
    {
        TPartListForm *form = windows().PartListForm;
        if (!form->isVisible())
            form->show();
        if (!QTest::qWaitForWindowExposed(form->window()))
            return ::testing::AssertionFailure() << "the list window did not show";
        return RealInput::chooseCommand(form, command(name));
    }
    // The button that draws a command of the list window's tool bars.
    QToolButton *toolButton(const char *name)
    {
        QToolButton *button = nullptr;
        for (auto *bar : windows().PartListForm->findChildren<QToolBar *>())
            if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(command(name))))
                button = b;
        return button;
    }

    // The catalogue web service goes to the stand-in.
    void askTheStandIn(const WebStandIn &standIn)
    {
        auto *search = main->findChild<SearchInputController *>();
        ASSERT_TRUE(search);
        CatalogueServiceConfig config = search->service().config();
        config.Protocol = standIn.baseAddress();
        search->service().setConfig(config);
    }
    // One row of the active list, its product with a top feature on the stand-in.
    void oneRowWithFeatures(WebStandIn &standIn)
    {
        ASSERT_TRUE(standIn.start());
        standIn.data().topFeatures.insert(product.PARTNO_,
                                          {{QStringLiteral("Stroke"), QStringLiteral("100 mm")}});
        askTheStandIn(standIn);
        PartsListRow row;
        row[Quantity] = QStringLiteral("1");
        row[PartNo] = product.PARTNO_;
        row[ID1] = QStringLiteral("DSBC-32");
        lists().addRows(1, {row});
        lists().setActiveTab(0);
    }
    // The export options dialog as the spreadsheet export shows it; `answer` acts on it once it
    // is up (and must close it).
    TExportForm &optionsDialog() { return *windows().ExportForm; }
    // Runs the spreadsheet export; false when the dialog never came up.
    bool exportThroughDialog(const std::function<void(TExportForm &)> &answer)
    {
        TExportForm &dialog = optionsDialog();
        bool shown = false;
        // Shown for real: the answer acts on it as the user would, once it is up.
        prompts().dialogs.push_back([&](QDialog &d) {
            QTimer::singleShot(0, &dialog, [&] {
                shown = dialog.isVisible();
                answer(dialog);
            });
            return d.exec();
        });
        const ::testing::AssertionResult ran = run("ExcelRun");
        EXPECT_TRUE(ran);
        return ran && shown;
    }
};

QString decodeQr(const QByteArray &png)
{
    const QImage gray = QImage::fromData(png).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? QString::fromStdString(r.text()) : QString();
}

TEST_F(ExportWindow, HostileValuesGoToTheSpreadsheetAsPlainText)
{
    PartsListRow real;
    real[Quantity] = QStringLiteral("2");
    real[PartNo] = product.PARTNO_;
    real[Type] = product.TYPE_;
    real[Designation] = QStringLiteral("<b>bold</b>");
    real[ID1] = QStringLiteral("DSBC-32");
    real[Remarks] = QStringLiteral("=HYPERLINK(\"http://evil.example\",\"click\")");
    PartsListRow hostile;
    hostile[Quantity] = QStringLiteral("1");
    hostile[PartNo] = QStringLiteral("../x");
    hostile[Designation] = QStringLiteral("tab\there");
    hostile[ID1] = QStringLiteral("X");
    hostile.links.isExternalProduct = true;
    hostile.links.ExternalDocumentationLink = QStringLiteral("javascript:alert(1)");
    lists().addRows(1, {real, hostile});
    lists().setActiveTab(0);

    {
        SpreadsheetOptions o;
        o.photo = o.drawing = o.symbol = true;
        o.columns = {Quantity, PartNo, Designation, ID1, Remarks};
        o.links[2] = true; // data sheet
        answerSpreadsheetOptions(prompts(), o);
    }
    prompts().clear();
    ASSERT_TRUE(run("ExcelRun"));
    ASSERT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(recorder->opened.size(), 1);
    const QString file = recorder->opened[0].toLocalFile();
    EXPECT_EQ(file, exports().spreadsheet().lastSpreadsheet());

    XlsxReadBack book;
    ASSERT_TRUE(book.open(file));
    const auto cells = book.cells();
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        EXPECT_FALSE(it->formula) << it.key().toStdString();
    // Photo, drawing, symbol, then the list columns.
    EXPECT_EQ(book.text("D2"), QStringLiteral("2"));
    EXPECT_EQ(book.text("F2"), QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(book.text("H2"), QStringLiteral("=HYPERLINK(\"http://evil.example\",\"click\")"));
    EXPECT_EQ(book.text("E3"), QStringLiteral("../x"));
    EXPECT_EQ(book.text("F3"), QStringLiteral("tab\there"));
    EXPECT_EQ(book.text("G3"), QStringLiteral("X"));
    QStringList targets;
    for (const auto &l : book.links()) {
        targets << l.ref;
        EXPECT_TRUE(l.target.startsWith(u"https://")) << l.target.toStdString();
    }
    // The catalogue row's ID1 and data sheet are links; nothing of the hostile row is.
    EXPECT_EQ(targets, (QStringList{QStringLiteral("G2"), QStringLiteral("I2")}));
    // The known product's three pictures sit in its own row and cells.
    int pictures = 0;
    for (const auto &p : book.pictures()) {
        EXPECT_EQ(p.row, 1);
        EXPECT_EQ(p.toRow, 1);
        EXPECT_LE(p.col, 2);
        EXPECT_EQ(p.toCol, p.col); // never over the next column's cells
        ++pictures;
    }
    EXPECT_EQ(pictures, 3);
}

// A row whose "Part no." holds a type code, in any letter case, is that catalogue product: its
// pictures, QR code and links land in its row of the sheet. A row that names nothing gets none.
TEST_F(ExportWindow, ARowNamingItsProductByTypeCodeGetsItsPicturesQrCodeAndLinks)
{
    ProductList list;
    list.build(CatalogueFixture::release(), {});
    ASSERT_EQ(list.FindItemInProductList(product.TYPE_.toUpper()),
              list.indexOfPartNo(product.PARTNO_.toString()))
        << "the fixture's type code names its product first";
    PartsListRow byType;
    byType[Quantity] = QStringLiteral("1");
    byType[PartNo] = product.TYPE_.toLower();
    byType[ID1] = QStringLiteral("DSBC-32");
    PartsListRow unknown;
    unknown[Quantity] = QStringLiteral("1");
    unknown[PartNo] = QStringLiteral("no-such-type");
    lists().addRows(1, {byType, unknown});
    lists().setActiveTab(0);
    ExportOptions &o = optionsDialog().options();
    o.CB_Photo = o.CB_Drawing = o.CB_Symbol = true;
    o.CB_AsLinks = false;
    o.CBQRCodeTypeWanted = o.CBQRCodeLinksWanted = false;
    o.CBQRCodePartNoWanted = true;
    o.CBTypeLink = false;
    o.links = {};
    o.links[2] = true; // data sheet
    prompts().clear();

    QToolButton *excel = toolButton("ExcelRun");
    ASSERT_TRUE(excel);
    TExportForm &dialog = optionsDialog();
    bool shown = false;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        EXPECT_TRUE(RealInput::click(dialog.ui().ButtonOK));
    });
    prompts().dialogs.push_back([](QDialog &d) { return d.exec(); });
    ASSERT_TRUE(RealInput::click(excel));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(recorder->opened.size(), 1);
    XlsxReadBack book;
    ASSERT_TRUE(book.open(recorder->opened[0].toLocalFile()));

    int pictures = 0;
    QString qr;
    for (const auto &p : book.pictures()) {
        EXPECT_EQ(p.row, 1) << "nothing for the row without a product";
        ++pictures;
        if (const QString text = decodeQr(p.bytes); !text.isEmpty())
            qr = text;
    }
    EXPECT_EQ(pictures, 4) << "photo, drawing, symbol and the part number's QR code";
    EXPECT_EQ(qr, byType[PartNo]);
    QStringList linked;
    for (const auto &l : book.links()) {
        linked << l.ref;
        if (l.ref.endsWith(u'2'))
            EXPECT_TRUE(l.target.contains(product.PARTNO_)) << l.target.toStdString();
    }
    EXPECT_EQ(linked.size(), 1) << linked.join(u' ').toStdString();
    EXPECT_TRUE(linked.value(0).endsWith(u'2')) << "the data sheet of the product's row";
}

// The sheet's basket links go where the main window's go: to the in-house order platform that a
// staff member chose.
TEST_F(ExportWindow, BasketLinksOfTheSheetTakeTheMainWindowsChannel)
{
    main->productInfo->options.staff = true;
    main->productInfo->options.olsChannel = false;
    PartsListRow row;
    row[Quantity] = QStringLiteral("3");
    row[PartNo] = product.PARTNO_;
    lists().addRows(1, {row});
    lists().setActiveTab(0);
    {
        SpreadsheetOptions o;
        o.columns = {Quantity, PartNo};
        o.links[9] = true; // online basket
        answerSpreadsheetOptions(prompts(), o);
    }
    ASSERT_TRUE(run("ExcelRun"));
    ASSERT_EQ(recorder->opened.size(), 1);
    XlsxReadBack book;
    ASSERT_TRUE(book.open(recorder->opened[0].toLocalFile()));
    QStringList targets;
    for (const auto &l : book.links())
        targets << l.target;
    EXPECT_TRUE(targets.contains(main->productInfo->options.hosts.orderPlatform +
                                 u"/addtobasket/wrap?m_1=" + product.PARTNO_ +
                                 u"&q_1=3&ic1_1=&ic2_1=&xm_1=&CallerID=Orvanta"))
        << targets.join(u' ').toStdString();
}

// The counter names the row being asked; a cancel while the second row is asked ends the run at
// once, still fills that row and leaves the rest empty. The button and the cancel button are
// clicked where they are drawn.
TEST_F(ExportWindow, DeliveryDateRunShowsProgressAndCancels)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    askTheStandIn(standIn);
    std::vector<PartsListRow> rows;
    for (int i = 0; i < 13; ++i) {
        PartsListRow r;
        r[Quantity] = QStringLiteral("1");
        r[PartNo] = QString::number(2000000 + i);
        standIn.data().deliveryDates.insert(r[PartNo], 1626912000);
        rows.push_back(r);
    }
    lists().addRows(1, rows);
    lists().setActiveTab(0);

    TPartListForm *form = windows().PartListForm;
    auto *panel = form->findChild<QWidget *>(QStringLiteral("PanelQuickAddInProgress"));
    ASSERT_TRUE(panel);
    auto *counter =
        form->findChild<QLabel *>(QStringLiteral("QuickAddinProgressNoOfItemsProcessed"));
    ASSERT_TRUE(counter);
    QAction *run = command("ButtonDeliveryDatePartsList");
    ASSERT_TRUE(run);
    QToolButton *button = toolButton("ButtonDeliveryDatePartsList");
    ASSERT_TRUE(button);
    QSignalSpy finished(&exports().run().runs(), &ListRuns::finished);
    const QByteArray dates = "/cat/xqarto/xqarto.asp";
    standIn.hold(dates);
    TextAtShow shownFirst(panel, counter);
    ASSERT_TRUE(RealInput::click(button));
    // The panel comes up with nothing done yet.
    EXPECT_EQ(shownFirst.seen, QStringList{QStringLiteral("0/13")});
    ASSERT_TRUE(waitUntil([&] { return standIn.requests().size() == 1; }));
    EXPECT_TRUE(panel->isVisibleTo(form));
    EXPECT_FALSE(run->isEnabled());
    EXPECT_FALSE(command("ExcelRun")->isEnabled());
    EXPECT_EQ(counter->text(), u"1/13");
    standIn.answerHeld();
    standIn.hold(dates);
    ASSERT_TRUE(waitUntil([&] { return standIn.requests().size() == 2; }));
    EXPECT_EQ(counter->text(), u"2/13");

    ASSERT_TRUE(RealInput::click(form->findChild<QPushButton *>(QStringLiteral("ButtonCancel"))));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.first().at(0).toBool());
    EXPECT_FALSE(panel->isVisibleTo(form));
    EXPECT_TRUE(run->isEnabled());
    standIn.answerHeld();
    const QString date = QLocale().toString(QDate(2021, 7, 23), QLocale::ShortFormat);
    ASSERT_TRUE(waitUntil([&] { return lists().model(1)->rows()[1][DelTime] == date; }));
    const auto after = lists().model(1)->rows();
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(after[std::size_t(i)][DelTime], i < 2 ? date : QString()) << i;
    EXPECT_EQ(standIn.requests().size(), 2);
}

// The run widens the dates column of the list on screen for a date at the window's zoom.
TEST_F(ExportWindow, DeliveryDateRunWidensTheDatesColumnOnScreen)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    askTheStandIn(standIn);
    PartsListRow r;
    r[Quantity] = QStringLiteral("1");
    r[PartNo] = QStringLiteral("2000000");
    standIn.data().deliveryDates.insert(r[PartNo], 1626912000);
    lists().addRows(1, {r});
    lists().setActiveTab(0);
    auto *zoom = main->findChild<QSlider *>(QStringLiteral("TrackBarZoom"));
    ASSERT_TRUE(zoom);
    zoom->setValue(zoom->maximum());
    QTableView *view = windows().PartListForm->activeList();
    ASSERT_TRUE(view);
    view->setColumnWidth(DelTime, 20);
    QToolButton *button = toolButton("ButtonDeliveryDatePartsList");
    ASSERT_TRUE(button);
    QSignalSpy finished(&exports().run().runs(), &ListRuns::finished);
    ASSERT_TRUE(RealInput::click(button));
    // Never narrower than its title, whichever is wider.
    EXPECT_GE(view->columnWidth(DelTime), 9 * zoom->value());
    ASSERT_TRUE(finished.size() == 1 || finished.wait(kPatienceMs));
}

// The run asks each row as the detail panel's button would: the order system with the chosen
// customer while its address is set, the catalogue's dates otherwise.
TEST_F(ExportWindow, DeliveryDateRunTakesThePricePathOnlyWithAnOrderSystemAddress)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    askTheStandIn(standIn);
    std::vector<PartsListRow> rows;
    for (int i = 0; i < 3; ++i) {
        PartsListRow r;
        r[Quantity] = QStringLiteral("2");
        r[PartNo] = QString::number(3000000 + i);
        standIn.data().deliveryDates.insert(r[PartNo], 1626912000);
        standIn.data().offers.insert(u"123456\t" + r[PartNo], {42.5, 1627084800, "EUR"});
        rows.push_back(r);
    }
    lists().addRows(1, rows);
    lists().setActiveTab(0);
    auto *delivery = main->deliveryDateController();
    delivery->setupCustomerBox(true, nullptr, {}, QStringLiteral("someone"),
                               QStringLiteral("XPL0042"));
    delivery->CBCustNo()->setEditText(QStringLiteral("DE 123456"));
    const QString catalogueDate = DeliveryDate::dateText(1626912000, QLocale());
    const QString offer = DeliveryDate::dateText(1627084800, QLocale()) + QStringLiteral("  ") +
                          QLocale().toCurrencyString(42.5, QStringLiteral("EUR"));

    struct Case {
        QString address;
        QString expected;
        QByteArray method;
    };
    for (const Case &c :
         {Case{QString(), catalogueDate, "GET"}, Case{standIn.baseAddress(), offer, "POST"}}) {
        main->context().ApplicationINI->WriteString(
            QString::fromLatin1(DeliveryDateController::kOrderSystemAddress), c.address);
        const auto asked = standIn.requests().size();
        QSignalSpy finished(&exports().run().runs(), &ListRuns::finished);
        ASSERT_TRUE(run("ButtonDeliveryDatePartsList"));
        ASSERT_TRUE(finished.wait(kPatienceMs));
        const auto after = lists().model(1)->rows();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(after[i][DelTime], c.expected) << c.method.constData() << i;
        ASSERT_EQ(standIn.requests().size(), asked + 3);
        for (auto i = asked; i < asked + 3; ++i)
            EXPECT_EQ(standIn.requests()[i].method, c.method);
    }
}

TEST_F(ExportWindow, PlatformBasketRoundTripThroughTheClipboard)
{
    PartsListRow real;
    real[Quantity] = QStringLiteral("3");
    real[PartNo] = product.PARTNO_;
    real[ID1] = QStringLiteral("A\tB");
    lists().addRows(1, {real});
    lists().setActiveTab(0);
    prompts().clear();
    answerInstructions(prompts(), true);
    QString copied;
    struct Recorder : ClipboardAccess {
        QString *text;
        bool setMimeData(std::unique_ptr<QMimeData> data) override
        {
            *text = data->text();
            return data->hasFormat(QString::fromLatin1(ClipboardFormats::OwnMimeType));
        }
    };
    auto recorder = std::make_unique<Recorder>();
    recorder->text = &copied;
    exports().platform().setClipboardAccess(std::move(recorder));
    exports().applyVisibility(false, true); // the local order platform's buttons
    ASSERT_TRUE(run("Export_To_xQarto"));
    EXPECT_EQ(copied, product.PARTNO_ + u"\t3\t\t\tA B\t\r\n");
    EXPECT_EQ(prompts().count(ScriptedPrompts::Kind::Dialog), 1);
    answerInstructions(prompts(), true);

    exports().platform().clipboardText = [&]() -> QString {
        return u"PartNo\tQty\tx\ty\tID1\tID2\r\n" + product.PARTNO_ +
               u"\tseven\t\t\tC1\tC2\r\nUNKNOWN-1\t2\t\t\tU1\tU2\r\n";
    };
    ASSERT_TRUE(run("Import_From_xQarto"));
    const auto rows = lists().model(1)->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][PartNo], product.PARTNO_);
    EXPECT_EQ(rows[1][Type], product.TYPE_);
    EXPECT_EQ(rows[1][Quantity], QStringLiteral("seven")); // taken as pasted
    EXPECT_EQ(rows[1][LineNo], QStringLiteral("2"));
    EXPECT_EQ(rows[2][PartNo], QStringLiteral("UNKNOWN-1"));
    EXPECT_EQ(rows[2].links.ItemColor, 0xC0C0C0u);
    EXPECT_EQ(windows().PartListForm->LblNoOfItemsInPartslist->text().contains(u'3'), true);

    // Cancelled instructions import nothing.
    answerInstructions(prompts(), false);
    ASSERT_TRUE(run("Import_From_xQarto"));
    EXPECT_EQ(lists().model(1)->rowCount(), 3);
}

// A pasted number is found as the search finds it typed: by the beginning of a part number or by
// a type code too, not only as a whole part number. ID code 2 is kept only for a product that
// shows the second ID-code field. The instructions sit half their width right of the list
// window's left edge and 80 pixels below its top; their OK and the import button are clicked.
TEST_F(ExportWindow, PlatformImportFindsWhatTheSearchFinds)
{
    lists().setActiveTab(0);
    TPartListForm *form = windows().PartListForm;
    const QString prefix = product.PARTNO_.left(product.PARTNO_.size() - 1);
    exports().platform().clipboardText = [&]() -> QString {
        return u"PartNo\tQty\tx\ty\tID1\tID2\r\n" + prefix + u"\t1\t\t\tP1\tP2\r\n" +
               product.TYPE_ + u"\t2\t\t\tT1\tT2\r\nUNKNOWN-1\t3\t\t\tU1\tU2\r\n";
    };
    QRect placed, listWindow;
    prompts().dialogs.push_back([&](QDialog &dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        placed = dialog.frameGeometry();
        // Where the list shows on the screen, in the main window or on its own.
        listWindow = form->isWindow() ? form->frameGeometry()
                                      : QRect(form->mapToGlobal(QPoint()), form->size());
        EXPECT_TRUE(RealInput::click(dialog.findChild<QPushButton *>(QStringLiteral("ButtonOK"))));
        return dialog.result();
    });
    QAction *importCommand = command("Import_From_xQarto");
    importCommand->setVisible(true); // offered with the platform's local program
    QApplication::processEvents();
    QToolButton *button = nullptr;
    for (auto *b : form->findChildren<QToolButton *>())
        if (b->defaultAction() == importCommand)
            button = b;
    ASSERT_TRUE(button);
    ASSERT_TRUE(RealInput::scrollIntoView(button));
    ASSERT_TRUE(RealInput::click(button));
    EXPECT_EQ(placed.topLeft(),
              QPoint(listWindow.left() + placed.width() / 2, listWindow.top() + 80));

    const auto rows = lists().model(1)->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0][PartNo].startsWith(prefix)) << rows[0][PartNo].toStdString();
    EXPECT_NE(rows[0].links.ItemColor, 0xC0C0C0u);
    EXPECT_EQ(rows[1][Type], product.TYPE_);
    EXPECT_NE(rows[1].links.ItemColor, 0xC0C0C0u);
    for (std::size_t r : {0u, 1u}) {
        const bool secondField = exports().run().lookup().contains(
            ProductLookup::List::ZweiZeiligerIDCode, rows[r][PartNo]);
        const QString pasted = r == 0 ? QStringLiteral("P2") : QStringLiteral("T2");
        EXPECT_EQ(rows[r][ID2], secondField ? pasted : QString()) << r;
    }
    EXPECT_EQ(rows[2].links.ItemColor, 0xC0C0C0u);
    EXPECT_EQ(rows[2][ID2], u"U2");
}

TEST_F(ExportWindow, MassDownloadTakesPicturesFromThePackAndShowsTheFolder)
{
    PartsListRow real;
    real[Quantity] = QStringLiteral("1");
    real[PartNo] = product.PARTNO_;
    PartsListRow unknown;
    unknown[PartNo] = QStringLiteral("../../x");
    lists().addRows(1, {real, unknown});
    lists().setActiveTab(0);
    QTemporaryDir target;
    prompts().folders.push_back(target.path());
    QSignalSpy finished(&exports().run().runs(), &ListRuns::finished);
    auto *photo = windows().PartListForm->findChild<QAction *>(QStringLiteral("DownloadPhoto"));
    ASSERT_TRUE(photo);
    photo->trigger();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(kPatienceMs));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{product.PARTNO_ + u".jpg"});
    ASSERT_EQ(recorder->opened.size(), 1);
    EXPECT_EQ(recorder->opened[0], QUrl::fromLocalFile(target.path()));
}

TEST_F(ExportWindow, CompareOpensTheSelectedProductsInTheBrowser)
{
    std::vector<PartsListRow> rows;
    for (const char *partNo : {"100", "AB", "200", "CD"}) {
        PartsListRow r;
        r[PartNo] = QString::fromLatin1(partNo);
        r[Type] = QStringLiteral("T");
        rows.push_back(r);
    }
    lists().addRows(1, rows);
    lists().setActiveTab(0);
    prompts().clear();
    TPartListForm *form = windows().PartListForm;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->window()));
    // Two rows without a numeric part number, Ctrl-clicked: nothing to compare.
    QTableView *view = form->listView(1);
    ASSERT_TRUE(RealInput::clickItem(view, view->model()->index(1, PartNo)));
    ASSERT_TRUE(RealInput::clickItem(view, view->model()->index(3, PartNo), Qt::ControlModifier));
    ASSERT_TRUE(run("Compare"));
    EXPECT_EQ(lastMessage(),
              QStringLiteral("Please select multiple lines with CTRL click or SHIFT click."));
    EXPECT_TRUE(recorder->opened.isEmpty());

    view->selectAll();
    ASSERT_TRUE(run("Compare"));
    ASSERT_EQ(recorder->opened.size(), 1);
    const QString link = recorder->opened[0].toString();
    EXPECT_TRUE(link.contains(u"100,200") || link.contains(u"100;200")) << link.toStdString();
    EXPECT_TRUE(link.endsWith(u"CallerID=Orvanta"));
}

TEST_F(ExportWindow, QrCodesOfTheOptionsDialogDecodeToTheRowsLinks)
{
    PartsListRow row;
    row[Quantity] = QStringLiteral("1");
    row[PartNo] = product.PARTNO_;
    row[ID1] = QStringLiteral("DSBC-32");
    PartsListRow unknown;
    unknown[Quantity] = QStringLiteral("1");
    unknown[PartNo] = QStringLiteral("NO-SUCH-PART");
    lists().addRows(1, {row, unknown});
    lists().setActiveTab(0);
    ExportOptions &o = optionsDialog().options();
    o.CB_Photo = o.CB_Drawing = o.CB_Symbol = false;
    o.CBQRCodeLinksWanted = false;
    o.CBTypeLink = false; // the ID1 cell's own link has no QR form
    o.links = {};
    o.links[2] = true; // data sheet
    o.links[4] = true; // CAD
    prompts().clear();

    // As links first: the addresses the QR codes must carry.
    ASSERT_TRUE(exportThroughDialog([](TExportForm &d) {
        EXPECT_FALSE(d.ui().ButtonWord->isVisible());
        EXPECT_FALSE(d.ui().ButtonOutlook->isVisible());
        EXPECT_TRUE(d.ui().CBQRCodeLinksWanted->isVisible());
        d.ui().ButtonOK->click();
    }));
    ASSERT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(recorder->opened.size(), 1);
    XlsxReadBack links;
    ASSERT_TRUE(links.open(recorder->opened[0].toLocalFile()));
    QMap<QString, QString> expected;
    for (const auto &l : links.links())
        if (!l.target.isEmpty() && l.ref.endsWith(u'2') && l.ref.size() == 2)
            expected.insert(l.ref, l.target);
    ASSERT_EQ(expected.size(), 2) << "one link per ticked kind in the product's row";

    // Then the same export with the QR box ticked in the dialog.
    ASSERT_TRUE(exportThroughDialog([](TExportForm &d) {
        d.ui().CBQRCodeLinksWanted->click();
        d.ui().ButtonOK->click();
    }));
    ASSERT_EQ(recorder->opened.size(), 2);
    XlsxReadBack qr;
    ASSERT_TRUE(qr.open(recorder->opened[1].toLocalFile()));
    QMap<QString, QString> decoded;
    for (const auto &p : qr.pictures()) {
        EXPECT_EQ(p.row, 1) << "no QR code for the row without a product";
        decoded.insert(XlsxReadBack::ref(p.col, p.row), decodeQr(p.bytes));
    }
    EXPECT_EQ(decoded, expected);
    EXPECT_TRUE(optionsDialog().options().CBQRCodeLinksWanted);
}

TEST_F(ExportWindow, ClosingTheOptionsDialogCancelsTheExport)
{
    PartsListRow row;
    row[Quantity] = QStringLiteral("1");
    row[PartNo] = product.PARTNO_;
    lists().addRows(1, {row});
    lists().setActiveTab(0);
    ASSERT_TRUE(exportThroughDialog([](TExportForm &d) { QTest::keyClick(&d, Qt::Key_Escape); }));
    ASSERT_TRUE(exportThroughDialog([](TExportForm &d) { d.close(); }));
    EXPECT_TRUE(recorder->opened.isEmpty());
    EXPECT_TRUE(exports().spreadsheet().lastSpreadsheet().isEmpty());
}

TEST_F(ExportWindow, QuickDataIsAskedBeforeTheSheetIsWritten)
{
    WebStandIn standIn;
    oneRowWithFeatures(standIn);
    ExportOptions &o = optionsDialog().options();
    o.CB_Photo = o.CB_Drawing = o.CB_Symbol = false;
    o.links = {};
    o.setQuickData(true);

    ASSERT_TRUE(exportThroughDialog([](TExportForm &d) { d.ui().ButtonOK->click(); }));
    // The features come from the web: the window goes on meanwhile, with the export's commands
    // held back.
    EXPECT_TRUE(recorder->opened.isEmpty());
    EXPECT_FALSE(command("ExcelRun")->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return recorder->opened.size() == 1; }));
    EXPECT_TRUE(command("ExcelRun")->isEnabled());
    XlsxReadBack book;
    ASSERT_TRUE(book.open(recorder->opened[0].toLocalFile()));
    QStringList header, values;
    const auto cells = book.cells();
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (it.key().endsWith(u'1') && it.key().size() == 2)
            header << it->text;
        if (it.key().endsWith(u'2') && it.key().size() == 2)
            values << it->text;
    }
    EXPECT_TRUE(header.contains(QStringLiteral("Stroke"))) << header.join(u'|').toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("100 mm"))) << values.join(u'|').toStdString();
}

TEST_F(ExportWindow, QrAndQuickDataHeadersSpeakTheWindowsLanguage)
{
    WebStandIn standIn;
    oneRowWithFeatures(standIn);
    ExportOptions &o = optionsDialog().options();
    o.CB_Photo = o.CB_Drawing = o.CB_Symbol = false;
    o.links = {};
    o.CBQRCodeTypeWanted = o.CBQRCodePartNoWanted = true;
    o.setQuickDataSingleCell(true);
    // Captions of another language than the English of the program's own defaults.
    main->catalogueView->model()->setHeaderData(2, Qt::Horizontal, QStringLiteral("Teilenummer"));
    optionsDialog().ui().CB_QuickData->setText(QStringLiteral("Kenndaten"));

    ASSERT_TRUE(exportThroughDialog([](TExportForm &d) { d.ui().ButtonOK->click(); }));
    ASSERT_TRUE(waitUntil([&] { return recorder->opened.size() == 1; }));
    XlsxReadBack book;
    ASSERT_TRUE(book.open(recorder->opened[0].toLocalFile()));
    QStringList header;
    const auto cells = book.cells();
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.key().endsWith(u'1') && it.key().size() == 2)
            header << it->text;
    const QAbstractItemModel *titles = main->catalogueView->model();
    for (const QString &expected : {titles->headerData(1, Qt::Horizontal).toString(),
                                    titles->headerData(2, Qt::Horizontal).toString(),
                                    optionsDialog().ui().CB_QuickData->text()})
        EXPECT_TRUE(header.contains(expected))
            << expected.toStdString() << " in " << header.join(u'|').toStdString();
}

// Rows of parts with data sheets per configuration link their configuration's own sheet only
// where the catalogue service confirms the configuration; each such row is asked before the
// spreadsheet or the copy is made, while the window goes on.
class ConfiguredDataSheets : public ExportWindow {
protected:
    WebStandIn standIn;
    QString confirmed, unconfirmed; // part numbers

    void SetUp() override
    {
        ExportWindow::SetUp();
        ASSERT_TRUE(standIn.start());
        askTheStandIn(standIn);
        const ProductList &list = *main->catalogueView->productList();
        const Catalogue &c = *main->catalogueView->catalogue();
        for (qsizetype r = 0; r < list.size() && unconfirmed.isEmpty(); ++r) {
            const TListData &d = list.row(int(r));
            if (d.BTN_ != u"F" || !c.PARTNO_NPC.contains(d.PARTNO_))
                continue;
            (confirmed.isEmpty() ? confirmed : unconfirmed) = d.PARTNO_;
        }
        ASSERT_FALSE(unconfirmed.isEmpty());
        standIn.data().cad[confirmed] = {
            QStringLiteral("P"), QStringLiteral("X"), confirmed, QStringLiteral("CFG-A"), {}};
        PartsListRow a, b, noCode;
        a[Quantity] = b[Quantity] = noCode[Quantity] = QStringLiteral("1");
        a[PartNo] = noCode[PartNo] = confirmed;
        a[ID1] = QStringLiteral("CFG-A");
        b[PartNo] = unconfirmed;
        b[ID1] = QStringLiteral("CFG-B");
        lists().addRows(1, {a, b, noCode});
        lists().setActiveTab(0);
        ExportOptions &o = optionsDialog().options();
        o.CB_Photo = o.CB_Drawing = o.CB_Symbol = false;
        o.CBQRCodeLinksWanted = false;
        o.links = {};
        o.links[2] = true; // data sheet
    }
    int configurationQuestions() const
    {
        int n = 0;
        for (const RecordedRequest &r : standIn.requests())
            n += r.target.contains("Qarto3WebCadenasV2");
        return n;
    }
};

TEST_F(ConfiguredDataSheets, SpreadsheetLinksTheConfirmedConfigurationsSheet)
{
    ASSERT_TRUE(exportThroughDialog([](TExportForm &d) { d.ui().ButtonOK->click(); }));
    EXPECT_FALSE(command("ExcelRun")->isEnabled()); // held while the service is asked
    ASSERT_TRUE(waitUntil([&] { return recorder->opened.size() == 1; }));
    EXPECT_TRUE(command("ExcelRun")->isEnabled());
    EXPECT_EQ(configurationQuestions(), 2); // the row without an ID code is not asked
    XlsxReadBack book;
    ASSERT_TRUE(book.open(recorder->opened[0].toLocalFile()));
    QMap<int, QString> sheetOfRow; // sheet row -> data-sheet link
    for (const auto &l : book.links())
        if (l.target.contains(u"atasheet"))
            sheetOfRow.insert(
                l.ref.mid(l.ref.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt(),
                l.target);
    ASSERT_EQ(sheetOfRow.size(), 3) << sheetOfRow.values().join(u' ').toStdString();
    EXPECT_TRUE(sheetOfRow[2].contains(u"npc-datasheet-ui/datasheet.do?product=CFG-A"))
        << sheetOfRow[2].toStdString();
    for (int row : {3, 4})
        EXPECT_FALSE(sheetOfRow[row].contains(u"npc-datasheet")) << sheetOfRow[row].toStdString();
}

// The ordering-system file from the list window's command: the active list's rows in the file the
// save dialog names; a file that cannot be written is said, not passed over.
TEST_F(ExportWindow, OrderingSystemFileIsWrittenWhereTheUserSays)
{
    PartsListRow real;
    real[Quantity] = QStringLiteral("2");
    real[PartNo] = product.PARTNO_;
    real[Type] = product.TYPE_;
    real[Designation] = product.DESCRIPTION_;
    PartsListRow formula;
    formula[Quantity] = QStringLiteral("1");
    formula[PartNo] = QStringLiteral("=1+1");
    formula[Designation] = QStringLiteral("Own [Maker B]");
    lists().addRows(1, {real, formula});
    lists().setActiveTab(0);
    QString answer = dir.filePath(QStringLiteral("order.xls"));
    prompts().clear();
    prompts().files.push_back(answer);
    exports().applyVisibility(true, false); // a staff member's buttons
    ASSERT_TRUE(run("SAPXLS_Export"));
    ASSERT_EQ(prompts().count(ScriptedPrompts::Kind::SaveFile), 1);
    EXPECT_TRUE(prompts().asked.back().filter.contains(u"*.xls"));
    EXPECT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
    QFile file(dir.filePath(QStringLiteral("order.xls")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3); // two rows, each ended by CR LF
    const QByteArray first = "17\t0\t10\t" + product.PARTNO_.toLatin1() + "\tKavro\t";
    EXPECT_TRUE(lines[0].startsWith(first)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_TRUE(lines[1].startsWith("17\t0\t20\t'=1+1\tMaker B\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].isEmpty());

    answer = dir.filePath(QStringLiteral("missing/folder/order.xls"));
    prompts().files.push_back(answer);
    ASSERT_TRUE(run("SAPXLS_Export"));
    EXPECT_TRUE(lastMessage().contains(answer)) << lastMessage().toStdString();
}

// The ordering-system file named in the real save dialog: the name the dialog returns is the one
// written, so its overwrite question was about that file. Typed without an extension, the
// dialog adds ".xls" and asks before replacing the existing "order.xls" ("No" keeps it); typed
// with an extension of its own, nothing is added and the existing "order.v2.xls" stays untouched.
TEST_F(ExportWindow, OrderingSystemFileAsksBeforeReplacingTheFileItWrites)
{
    PartsListRow row;
    row[Quantity] = QStringLiteral("2");
    row[PartNo] = product.PARTNO_;
    lists().addRows(1, {row});
    lists().setActiveTab(0);
    const struct {
        const char *typed, *existing, *written;
    } cases[] = {{"order", "order.xls", nullptr}, {"order.v2", "order.v2.xls", "order.v2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString existing = dir.filePath(QLatin1String(c.existing));
        {
            QFile old(existing);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("the customer's order");
        }
        QString question;
        bool typed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                question = box->text();
                RealInput::key(Qt::Key_Escape); // No
            } else if (auto *files = qobject_cast<QFileDialog *>(modal); files && !typed) {
                auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!name || !name->isVisible())
                    return;
                typed = true;
                EXPECT_TRUE(RealInput::typeInto(name, dir.filePath(QLatin1String(c.typed))));
                // Posted: the question it raises waits in a loop of its own, while this poll
                // goes on.
                QTimer::singleShot(0, [] { RealInput::key(Qt::Key_Return); });
            } else if (files && !question.isEmpty()) {
                files->reject();
            }
        });
        poll.start(50);
        // The desktop's save dialog, as the program shows it for the command's filter; the
        // command then writes the name it returned.
        DesktopPrompts desktop(windows().PartListForm);
        const QString chosen =
            desktop.saveFile({}, {}, QStringLiteral("Kavro SAP Import File (*.xls)"));
        poll.stop();
        prompts().files.push_back(chosen);
        exports().applyVisibility(true, false); // a staff member's buttons
        ASSERT_TRUE(run("SAPXLS_Export"));
        EXPECT_TRUE(typed);
        QFile kept(existing);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the customer's order");
        if (c.written) {
            EXPECT_TRUE(question.isEmpty()) << question.toStdString();
            QFile written(dir.filePath(QLatin1String(c.written)));
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(written.readAll().startsWith("17\t0\t10\t"));
        } else {
            EXPECT_TRUE(question.contains(existing.section(u'/', -1))) << question.toStdString();
        }
    }
}

} // namespace
