/*
 * Tests how the main window's picture panels get their images and react to clicks.
 * MainWindowPictures builds the catalogue, finds the start product by part number and makes a
 * temporary exe directory. Its fake web client answers every request with a red PNG. startWindow
 * points a fresh TMainForm at that directory and client, then shows and activates it. Tests then
 * read the shown images through PicturePanels::pictureOf and check which URLs were requested.
 * MainWindowPictureClicks serves pictures from standIn.data().pictures and swaps an OpenRecorder
 * into the Launcher singleton, so clicks that open a URL are recorded instead of started.
 */
#include "DetailMainWindow.h"
#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/Launcher.h"
#include "foundation/PackArchive.h"
#include "foundation/WebClient.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "support/CatalogueFixture.h"
#include "support/OpenRecorder.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Answers every request with the same small picture.
class AnyPictureWeb : public WebClient {
public:
    // Every requested URL, from either send path, is appended here, so an empty list proves that
    // no picture was fetched from the web.
    QList<QUrl> requests;
    QByteArray png;
    void sendAsync(const WebRequest &request,
                   std::function<void(const WebResponse &)> done) override
    {
        requests << request.url;
        // done runs before sendAsync returns, so a picture requested during startWindow has
        // already arrived once startWindow returns.
        done({200, png, {}, "OK"});
    }
    WebResponse send(const WebRequest &request) override
    {
        requests << request.url;
        return {200, png, {}, "OK"};
    }
};

// Builds a 40x30 PNG filled with red; tests recognise a web-served picture by a red pixel such as
// (5, 5).
QByteArray redSquare()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The main window started over exeDir (with or without a pack there) and the web fake.
class MainWindowPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.build(CatalogueFixture::release(), {});
        // A fatal failure here makes gtest skip the test body.
        const int r = list.indexOfPartNo(u"5230147"); // the product shown at start
        ASSERT_GE(r, 0);
        start = list.row(r);
        // The trailing slash lets tests append file names directly, as in exeDir + "202107.PIC".
        exeDir = dir.filePath(QStringLiteral("exe/"));
        QDir().mkpath(exeDir);
        web.png = redSquare();
    }
    // Releases the pack archives registered during the test, so a pack from this test's exe
    // directory is not reused by the next test.
    void TearDown() override { PackRegistry::FreeArchiveRegistry(); }

    std::unique_ptr<TMainForm> startWindow()
    {
        auto form = std::make_unique<TMainForm>();
        EXPECT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        AppContext &c = form->context();
        // The context paths and web client are set after construction but before show and
        // FirstActivation, so startup looks for pictures in the temporary directory and asks only
        // the fake.
        c.ExeDir = c.FolderLocation = exeDir;
        c.APP_Pfad = dir.filePath(QStringLiteral("app/"));
        c.webClient = &web;
        form->show();
        QApplication::processEvents();
        // Showing and processing events may already have run the first activation; it is called
        // here only if it has not, so it runs once.
        if (!form->firstActivationDone())
            form->FirstActivation();
        return form;
    }
    static QImage picture(const TMainForm &form, const char *name)
    {
        return PicturePanels::pictureOf(form.findChild<QLabel *>(QString::fromLatin1(name)));
    }
    static bool downloadOffered(const TMainForm &form)
    {
        // isVisibleTo the form judges the button relative to its window, so the result does not
        // depend on the window being on screen.
        return form.findChild<QToolButton *>(QStringLiteral("ButtonGetLocalPIC"))
            ->isVisibleTo(&form);
    }

    ProductList list;
    TListData start;
    QTemporaryDir dir;
    QString exeDir;
    AnyPictureWeb web;
};

TEST_F(MainWindowPictures, PackedPicturesShowWithoutAnyRequest)
{
    // The pack holds the start product's SIG_, SYM_ and PIC_ pictures and is written before the
    // window starts, so startup finds it.
    ASSERT_TRUE(
        PackFixtures::picturePack(start.SIG_, start.SYM_, start.PIC_).write(exeDir + "202107.PIC"));
    auto form = startWindow();
    ASSERT_TRUE(form->productInfoController()->pictures());
    ASSERT_EQ(form->productInfoController()->pictures()->shownRow().PARTNO_, start.PARTNO_);
    EXPECT_FALSE(picture(*form, "Image_SI0").isNull());
    EXPECT_FALSE(picture(*form, "Image_SYM").isNull());
    // A packed picture must not be red, which shows that it did not come from the web fake.
    EXPECT_NE(picture(*form, "Image_SI0").pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(web.requests.isEmpty()) << qPrintable(web.requests.value(0).toString());
    EXPECT_FALSE(downloadOffered(*form));
    form->context().webClient = nullptr;
}

TEST_F(MainWindowPictures, WithoutAPackThePicturesComeFromTheWeb)
{
    auto form = startWindow();
    ASSERT_FALSE(web.requests.isEmpty());
    // The first request must name the start product's SIG_.
    EXPECT_TRUE(web.requests.front().toString().contains(start.SIG_));
    EXPECT_EQ(picture(*form, "Image_SI0").pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(downloadOffered(*form));
    form->context().webClient = nullptr;
}

// Without the pack, the offer to fetch it shows its whole caption at the first start's size.
TEST_F(MainWindowPictures, DownloadOfferShowsItsWholeCaptionAtTheFirstStart)
{
    auto form = startWindow();
    ASSERT_TRUE(downloadOffered(*form));
    auto *offer = form->findChild<QToolButton *>(QStringLiteral("ButtonGetLocalPIC"));
    // whyNotReachable gives an empty reason when real input can reach the button; comparing as
    // std::string prints any reason on failure.
    EXPECT_EQ(qPrintable(RealInput::whyNotReachable(offer)), std::string());
    // A width below the size hint would mean the caption is cut at the window's initial size.
    EXPECT_GE(offer->width(), offer->sizeHint().width())
        << qPrintable(offer->text()) << " cut at " << form->width() << "x" << form->height();
    form->context().webClient = nullptr;
}

// The symbol and its "Symbol" label both enlarge the symbol; the photo enlarges the photo, and its
// "Photo" label opens the photo's page.
class MainWindowPictureClicks : public DetailMainWindow {
protected:
    void TearDown() override
    {
        // The test swaps the recorder into the Launcher singleton, so the system starter is put
        // back before the base teardown.
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        DetailMainWindow::TearDown();
    }
    bool picturesFromTheStandIn() const override { return true; }
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
};

TEST_F(MainWindowPictureClicks, SymbolLabelEnlargesTheSymbolAndPhotoLabelOpensThePhotosPage)
{
    showAllProducts();
    const ProductList &products = list();
    const int r = products.indexOfPartNo(u"935359");
    ASSERT_GE(r, 0);
    const TListData row = products.row(r);
    ASSERT_FALSE(row.SYM_.isEmpty());
    ASSERT_FALSE(row.SIG_.isEmpty());
    auto &pictures = standIn.data().pictures;
    // Each folder gets its own colour: red for the SI1 photo, green for the SYM symbol and blue
    // for the SY1 enlarged symbol. A pixel's colour then tells which file a panel loaded.
    pictures.insert(u"SI1/" + row.SIG_ + u".png", PackFixtures::pngBytes(40, 30, Qt::red));
    pictures.insert(u"SYM/" + row.SYM_ + u".png", PackFixtures::pngBytes(40, 30, Qt::green));
    pictures.insert(u"SY1/" + row.SYM_ + u".png", PackFixtures::pngBytes(40, 30, Qt::blue));
    Launcher::instance().setStarter(recorder);
    ASSERT_TRUE(RealInput::typeInto(main->findChild<QWidget *>(QStringLiteral("EditID1")),
                                    QStringLiteral("935359")));
    // The product is picked the way a user would pick it, by typing its part number, and waitUntil
    // polls until the detail view shows it.
    ASSERT_TRUE(waitUntil([&] { return shown().PARTNO_ == row.PARTNO_; }));
    const auto shownPicture = [this](const char *name) {
        return PicturePanels::pictureOf(main->findChild<QLabel *>(QString::fromLatin1(name)));
    };
    ASSERT_TRUE(waitUntil([&] { return !shownPicture("Image_SYM").isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return !shownPicture("Image_SI0").isNull(); }));

    auto *symbolPanel = main->findChild<QWidget *>(QStringLiteral("PanelSymHiRes"));
    auto *photoPanel = main->findChild<QWidget *>(QStringLiteral("PanelPhotoHiRes"));
    for (const char *route : {"LabelSymbol", "Image_SYM"}) {
        ASSERT_TRUE(RealInput::click(main->findChild<QWidget *>(QString::fromLatin1(route))))
            << route;
        ASSERT_TRUE(waitUntil([&] { return symbolPanel->isVisible(); })) << route;
        // (35, 25) lies inside the 40x30 image; blue means the enlarged panel loaded the SY1
        // picture, not the small SYM one.
        EXPECT_EQ(shownPicture("ImageSymHiRes").pixelColor(35, 25), QColor(Qt::blue)) << route;
        EXPECT_TRUE(recorder->opened.empty()) << route;
        // The open panel closes on a click, so each route in the loop starts with it hidden.
        ASSERT_TRUE(RealInput::click(symbolPanel)); // closes it again
        EXPECT_FALSE(symbolPanel->isVisible()) << route;
    }

    auto *photoLabel = main->findChild<TLnkLabel *>(QStringLiteral("LabelPhoto"));
    ASSERT_TRUE(RealInput::click(photoLabel));
    ASSERT_EQ(recorder->opened.size(), 1u);
    // The photo label's click goes through the Launcher and opens exactly its Link.
    EXPECT_EQ(recorder->opened.front(), QUrl(photoLabel->Link()));
    EXPECT_TRUE(photoLabel->Link().endsWith(u"part=935359&type=photo"))
        << qPrintable(photoLabel->Link());
    EXPECT_FALSE(photoPanel->isVisible());
    ASSERT_TRUE(RealInput::click(main->findChild<QWidget *>(QStringLiteral("Image_SI0"))));
    EXPECT_TRUE(waitUntil([&] { return photoPanel->isVisible(); }));
    // Clicking the photo itself opens the enlarged panel but no further URL, so the count stays at
    // one.
    EXPECT_EQ(recorder->opened.size(), 1u);
}

} // namespace
