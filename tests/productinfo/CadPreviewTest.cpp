/*
 * Tests the CAD preview in two layers: the pure address and caption builders of CadPreview, and,
 * through DetailMainWindow, the main window's toggle button that either hands the page address to
 * the launcher's starter or shows an embedded browser window docked beside the main window. The
 * MainWindowCadPreview fixture puts an OpenRecorder in as starter before activation and puts a
 * SystemProcessStarter back on teardown, so addresses opened during a test are recorded instead of
 * launched. Each window test first calls showProduct, which shows one catalogue product and caches
 * the preview controller and toggle button the test then drives. The two docking tests need X11
 * with the embedded browser and skip otherwise.
 */
#include "productinfo/CadPreview.h"

#include "DetailMainWindow.h"
#include "foundation/ui/browser/EmbeddedBrowser.h"
#include "productinfo/ui/ProductInfoWindows.h"
#include "productinfo/ui/cad/CadPreviewController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/Options.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Counts the Move events a window gets: a move is done once the window has heard of it.
class MoveWatch : public QObject {
public:
    // The filter is installed in the constructor, so only moves after the watch is made are
    // counted.
    explicit MoveWatch(QWidget &w) { w.installEventFilter(this); }
    int moves = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Move)
            ++moves;
        // Returning false passes every event on to the window, so watching does not change how the
        // window handles its moves.
        return false;
    }
};

TEST(CadPreview, AddressAndCaptionOfTheShownProduct)
{
    // The base input all cases start from; id1 and id2 hold a space, '&' and '+', so the expected
    // addresses show each percent-encoded (space as %20, '&' as %26, '+' as %2B).
    CadPreview::Input base;
    base.base = QStringLiteral("https://www.kavro.com/");
    base.LangReDir = QStringLiteral("en-gb_gb");
    base.partNo = QStringLiteral("8000001");
    base.id1 = QStringLiteral("QL5 A&B");
    base.id2 = QStringLiteral("7+1");
    struct Case {
        const char *name;
        std::function<void(CadPreview::Input &)> change;
        const char *address, *caption;
    };
    // The address always carries part, id1 and CallerID keys and the caption joins the part number
    // and the visible codes with " | ". A hidden id2 leaves the caption but keeps an empty id2
    // key; a shown order id replaces both codes, so id1 carries it and no id2 key appears; '&',
    // '=' and '#' in the part number become %26, %3D and %23, so it stays one value.
    const Case cases[] = {
        {"two ID codes", [](CadPreview::Input &) {},
         "https://www.kavro.com/eap/en-gb_gb/Qarto3CAD2Preview/start.do?part=8000001"
         "&id1=QL5%20A%26B&id2=7%2B1&CallerID=Orvanta",
         "8000001 | QL5 A&B | 7+1"},
        {"second field hidden: the address still carries an empty id2",
         [](CadPreview::Input &in) {
             in.id2Visible = false;
             in.id2.clear();
         },
         "https://www.kavro.com/eap/en-gb_gb/Qarto3CAD2Preview/start.do?part=8000001"
         "&id1=QL5%20A%26B&id2=&CallerID=Orvanta",
         "8000001 | QL5 A&B"},
        {"order id shown",
         [](CadPreview::Input &in) {
             in.vistrelVisible = true;
             in.vistrelText = QStringLiteral("C123-1");
         },
         "https://www.kavro.com/eap/en-gb_gb/Qarto3CAD2Preview/start.do?part=8000001"
         "&id1=C123-1&CallerID=Orvanta",
         "8000001 | C123-1"},
        {"a customer part number cannot add keys",
         [](CadPreview::Input &in) { in.partNo = QStringLiteral("A1&id1=x#y"); },
         "https://www.kavro.com/eap/en-gb_gb/Qarto3CAD2Preview/start.do?part=A1%26id1%3Dx%23y"
         "&id1=QL5%20A%26B&id2=7%2B1&CallerID=Orvanta",
         "A1&id1=x#y | QL5 A&B | 7+1"},
    };
    for (const Case &c : cases) {
        // Each case works on its own copy, so a change made by one case never reaches the next.
        CadPreview::Input in = base;
        c.change(in);
        // The case name is streamed into the failure message to tell the cases apart.
        EXPECT_EQ(CadPreview::address(in).toStdString(), c.address) << c.name;
        EXPECT_EQ(CadPreview::caption(in).toStdString(), c.caption) << c.name;
    }
}

class MainWindowCadPreview : public DetailMainWindow {
protected:
    // Held by shared pointer so the launcher can keep it as starter while the test still reads its
    // opened list.
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    CadPreviewController *preview = nullptr;
    QToolButton *toggle = nullptr;

    // Installed before activation, so the recorder is the starter by the time the toggle can be
    // clicked.
    void beforeActivation() override { Launcher::instance().setStarter(recorder); }
    void TearDown() override
    {
        // Restores a real process starter so later tests do not keep this fixture's recorder.
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        DetailMainWindow::TearDown();
    }
    TListData showProduct()
    {
        // Only after the product information is shown are the controller and the toggle, found by
        // object name, looked up; toggle stays null if no such button exists, which the tests
        // assert.
        const TListData row = selectCatalogueProducts(1).front();
        main->catalogueView->ShowProductInformation(false);
        preview = main->cadPreviewController();
        toggle = main->findChild<QToolButton *>(QStringLiteral("ButtonCADPreview"));
        return row;
    }
    // The toggle's text is how the tests tell a hidden preview from a shown one.
    QString caption() const { return toggle->text(); }
};

// The two captions differ only in their first and last characters, with CR LF between the parts.
const QString hiddenCaption = QStringLiteral("\u25ba\r\n3D\r\n\u25ba");
const QString shownCaption = QStringLiteral("\u25c4\r\n3D\r\n\u25c4");

TEST_F(MainWindowCadPreview, WithoutTheEmbeddedBrowserThePageOpensInTheUsersBrowser)
{
    const TListData row = showProduct();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(caption(), hiddenCaption);
    // With embedded off the click sends the address to the recorder, so the toggle's caption must
    // still read hidden afterwards.
    preview->embedded = false;
    ASSERT_TRUE(RealInput::click(toggle));
    ASSERT_EQ(recorder->opened.size(), 1u);
    const QUrl url = recorder->opened[0];
    // The path is compared with the query removed; the query is only checked by its prefix, since
    // the id codes depend on the row.
    EXPECT_EQ(url.toString(QUrl::RemoveQuery), standIn.baseAddress() + u"eap/" +
                                                   main->productInfo->language.LangReDir +
                                                   u"/Qarto3CAD2Preview/start.do");
    EXPECT_TRUE(url.query().startsWith(u"part=" + row.PARTNO_ + u"&id1="))
        << url.toString().toStdString();
    EXPECT_EQ(caption(), hiddenCaption);
}

// An order id entered in the first field and confirmed with Return: the preview shows the
// product of the order id and names the order id in its address (in the user's browser here:
// the caption belongs to the embedded window).
TEST_F(MainWindowCadPreview, OrderIdTakesThePlaceOfTheIdCodes)
{
    main->resize(1300, 800);
    showProduct();
    preview->embedded = false;
    // The order id is made known to standIn; the panel looks it up only once Return is pressed.
    standIn.data().orderIds.insert(QStringLiteral("C17968"), {QStringLiteral("6455"), true});
    ASSERT_TRUE(RealInput::typeInto(main->findChild<QLineEdit *>(QStringLiteral("EditID1")),
                                    QStringLiteral("C17968")));
    RealInput::key(Qt::Key_Return);
    auto *vistrel = main->findChild<QToolButton *>(QStringLiteral("BtnVistrel"));
    // BtnVistrel showing marks the order id as taken, which has to happen before the shown part
    // number is read.
    ASSERT_TRUE(waitUntil([&] { return vistrel->isVisible(); }));
    ASSERT_EQ(main->productInfo->shownText("LabelPartNo"), u"991378");
    // Earlier opens are dropped so only the toggle's open is counted.
    recorder->opened.clear();
    ASSERT_TRUE(RealInput::click(toggle));
    ASSERT_EQ(recorder->opened.size(), 1u);
    // The query carries the order id as id1 and no id2 key, matching the "order id shown" case of
    // the address test.
    EXPECT_EQ(recorder->opened[0].query(), u"part=991378&id1=C17968&CallerID=Orvanta");
}

// The preview window in a real X server: it opens docked beside the main window with the
// stand-in's page loaded by the engine, follows the main window while docked and stays when not.
TEST_F(MainWindowCadPreview, OpensDockedBesideTheMainWindowAndFollowsIt)
{
    if (QGuiApplication::platformName() != u"xcb" || !EmbeddedBrowser::isAvailable())
        GTEST_SKIP() << "needs the embedded browser on X11";
    const TListData row = showProduct();
    main->move(10, 40);
    main->resize(760, 600);
    // The click opens the embedded window; the load may take up to 30 s and its first signal
    // argument is true only for a successful load.
    ASSERT_TRUE(RealInput::click(toggle));
    TFormCADPreview *form = preview->form();
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    ASSERT_TRUE(form->WebBrowser());
    QSignalSpy loaded(form->WebBrowser(), &EmbeddedBrowser::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(caption(), shownCaption);
    EXPECT_TRUE(form->windowTitle().startsWith(row.PARTNO_ + u" | "))
        << form->windowTitle().toStdString();
    EXPECT_EQ(form->WebBrowser()->title(), u"3D " + row.PARTNO_);
    RecordedRequest page;
    // The loop keeps the last request for the page path, so the checked request is the latest
    // load.
    for (const RecordedRequest &r : standIn.requests())
        if (r.path().endsWith("/Qarto3CAD2Preview/start.do"))
            page = r;
    EXPECT_EQ(page.query(QStringLiteral("part")), row.PARTNO_);
    // The User-Agent shows the page was fetched by the embedded engine, not by the recorder.
    EXPECT_TRUE(page.header("User-Agent").contains("QtWebEngine")) << "loaded by the engine";

    // Docked place: the preview's frame starts at the main frame's left plus width, one past its
    // right edge, so the frames touch without overlap; a frame at left 10 and width 770 puts the
    // preview at x 780.
    const auto besideMain = [&] {
        const QRect m = main->frameGeometry();
        return QPoint(m.left() + m.width(), m.top());
    };
    EXPECT_TRUE(waitUntil([&] { return form->frameGeometry().topLeft() == besideMain(); }));
    // A screenshot is saved only when the environment variable names a folder.
    if (const char *dir = getenv("ORVANTA_SCREENSHOT_DIR")) {
        QTest::qWait(1500); // the page paints after it has loaded
        main->screen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + u"/cad-preview.png");
    }
    // Moving the main window while docked must move the preview to the new place beside it.
    main->move(120, 90);
    EXPECT_TRUE(waitUntil([&] { return form->frameGeometry().topLeft() == besideMain(); }));

    // Undocked, it stays where it is.
    ASSERT_TRUE(RealInput::click(form->BtnAlign3DWindow));
    // After the click the dock button is unchecked, which is the undocked state.
    EXPECT_FALSE(form->BtnAlign3DWindow->isChecked());
    const QPoint kept = form->frameGeometry().topLeft();
    // A docked preview follows within the main window's own Move event.
    MoveWatch watch(*main);
    main->move(10, 10);
    ASSERT_TRUE(waitUntil(
        [&] { return watch.moves > 0 && main->frameGeometry().topLeft() == QPoint(10, 10); }));
    EXPECT_EQ(form->frameGeometry().topLeft(), kept);
    // Docking and place are kept for the next start.
    const Options &options = *main->context().options;
    EXPECT_FALSE(options.flag(u"3DWindowAlligned"));
    EXPECT_EQ(options.integer(u"Window3DPreviewLeft"), form->x());
    EXPECT_EQ(options.integer(u"Window3DPreviewWidth"), form->width());

    // A second toggle click hides the preview and restores the hidden caption.
    ASSERT_TRUE(RealInput::click(toggle));
    EXPECT_TRUE(waitUntil([&] { return !form->isVisible(); }));
    EXPECT_EQ(caption(), hiddenCaption);
}

// Undocked and left half beyond the right edge of the screen, the preview comes back wholly
// inside the work area when it is opened again, so its dock button can be reached.
TEST_F(MainWindowCadPreview, AReopenedPreviewHalfOffScreenComesBackInsideWithItsDockButton)
{
    if (QGuiApplication::platformName() != u"xcb" || !EmbeddedBrowser::isAvailable())
        GTEST_SKIP() << "needs the embedded browser on X11";
    // The preview is opened, undocked and hidden before the cases, so every case reopens an
    // undocked preview.
    showProduct();
    main->move(10, 40);
    main->resize(760, 600);
    ASSERT_TRUE(RealInput::click(toggle));
    TFormCADPreview *form = preview->form();
    ASSERT_TRUE(waitUntil([&] { return form->isVisible(); }));
    ASSERT_TRUE(RealInput::click(form->BtnAlign3DWindow));
    ASSERT_FALSE(form->BtnAlign3DWindow->isChecked());
    ASSERT_TRUE(RealInput::click(toggle));
    ASSERT_TRUE(waitUntil([&] { return !form->isVisible(); }));

    // The work area of the screen the preview is on, against which the reopened frame is checked.
    const QRect work = form->screen()->availableGeometry();
    struct Case {
        const char *name;
        QPoint at;
    };
    // Half the preview's width past the right edge; only 40 px above the bottom edge; 60 px left
    // of and 30 px above the top left corner.
    const Case cases[] = {
        {"beyond the right edge", QPoint(work.right() - form->width() / 2, work.top() + 100)},
        {"beyond the bottom edge", QPoint(work.left() + 50, work.bottom() - 40)},
        {"beyond the top left corner", QPoint(work.left() - 60, work.top() - 30)},
    };
    for (const Case &c : cases) {
        // Moved while hidden, so any correction must come from reopening.
        form->move(c.at);
        ASSERT_TRUE(RealInput::click(toggle)) << c.name;
        ASSERT_TRUE(waitUntil([&] { return form->isVisible(); })) << c.name;
        EXPECT_TRUE(waitUntil([&] { return work.contains(form->frameGeometry()); }))
            << c.name << ": " << form->frameGeometry().x() << "," << form->frameGeometry().y();
        const QWidget *dock = form->BtnAlign3DWindow;
        // The dock button's rectangle is mapped to global coordinates so it can be compared with
        // the work area.
        EXPECT_TRUE(work.contains(QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size()))) << c.name;
        // Hidden again so the next case also starts from a hidden preview.
        ASSERT_TRUE(RealInput::click(toggle)) << c.name;
        ASSERT_TRUE(waitUntil([&] { return !form->isVisible(); })) << c.name;
    }
}

} // namespace
