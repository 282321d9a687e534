/*
 * These tests check how PicturePanels shows, enlarges and copies product photos and symbols,
 * taking them either from a local picture pack or from a fake web whose answers each test scripts.
 * The fixture builds an 800x400 host with a 60x60 photo label and a symbol label, a PictureLoader
 * over PictureFakeWeb, and settings that point into a temporary directory, then attaches both
 * labels to the panels. Tests that need the pack call usePack before loading anything, and
 * PackRegistry::FreeArchiveRegistry runs after each test. The free-standing tests cover installing
 * beside the program and fitting a picture into a given room.
 */
#include "productinfo/ui/panel/PicturePanels.h"

#include "foundation/ClipboardAccess.h"
#include "support/PackFixtures.h"
#include "support/PictureFakeWeb.h"
#include "support/PromptsSeen.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace PackFixtures;

namespace {
// The fake web's answers are keyed by this base plus the catalogue path, for example kProtocol +
// "cat/xqarto/data/SI1/1.png" for the photo of a product whose SIG_ is "1".
const QString kProtocol = QStringLiteral("https://www.example.com/");

// Builds one product row with the given SIG_, SYM_ and PIC_; every row gets the same PARTNO_.
TListData product(const QString &sig, const QString &sym, const QString &pic = {})
{
    TListData row;
    row.SIG_ = sig;
    row.SYM_ = sym;
    row.PIC_ = pic;
    row.PARTNO_ = QStringLiteral("1234567");
    return row;
}

// The window's answers, set by each test.
struct Surroundings : PictureSurroundings {
    // Returned for every picture kind and row; only the unreadable-picture test sets it.
    QString customerFile;
    bool enlarged = false;
    QString customerPictureFile(PictureKind, const TListData &) const override
    {
        return customerFile;
    }
    bool detailAreaEnlarged() const override { return enlarged; }
    void refillQuickDataSheet(const TListData &) override {}
    void restartProgram() override { ++restarts; }
    // Counts restartProgram calls; the download test expects 0 after a failed download and 1 after
    // a successful one.
    int restarts = 0;
};

class PicturePanelsTest : public ::testing::Test {
protected:
    Surroundings surroundings;
    ScriptedPrompts prompts;
    void SetUp() override
    {
        host.resize(800, 400);
        photo = new QLabel(&host);
        // At 60x60, the pack's 120x90 photo is shown at 60x45, because 4:3 scaled to a width of 60
        // gives a height of 45.
        photo->resize(60, 60);
        symbol = new QLabel(&host);
        settings.Protocol = kProtocol;
        settings.FileServer = QStringLiteral("https://files.kavro.com");
        // Ends with a slash so that file names can be appended; a downloaded pack is expected at
        // dir.filePath("202107.PIC").
        settings.APP_Pfad = dir.path() + '/';
        loader.setSettings(settings);
        panels = new PicturePanels(&host, &loader, surroundings, prompts);
        panels->attachPhoto(photo);
        panels->attachSymbol(symbol);
        host.show();
    }
    void TearDown() override { PackRegistry::FreeArchiveRegistry(); }
    // Writes a pack with one product ("100001", symbol "201", picture "100001") and hands the
    // changed settings to the loader again before anything is loaded.
    void usePack()
    {
        settings.isLocalPICAvailable = true;
        settings.PIC_Filename =
            writePack(dir, "202107.PIC", picturePack("100001", "201", "100001"));
        loader.setSettings(settings);
    }

    // Members are built in declaration order, so web already exists when loader is constructed
    // with &web.
    QTemporaryDir dir;
    QWidget host;
    QLabel *photo = nullptr;
    QLabel *symbol = nullptr;
    PictureFakeWeb web;
    PictureSettings settings;
    PictureLoader loader{&web};
    PicturePanels *panels = nullptr;
};
} // namespace

TEST_F(PicturePanelsTest, PackedPicturesShowAtOnceWithoutARequest)
{
    usePack();
    panels->LoadPhoto(product("100001", "201", "100001"));
    panels->LoadSymbol(product("100001", "201", "100001"));
    // With a pack the photo control shows the high-resolution photo.
    EXPECT_EQ(PicturePanels::pictureOf(photo).size(), QSize(120, 90));
    EXPECT_EQ(symbol->pixmap().size(), QSize(20, 20));
    EXPECT_EQ(photo->pixmap().size(), QSize(60, 45)); // fitted into its label, in proportion
    EXPECT_TRUE(web.requests.isEmpty());
    // The DXF address is FileServer plus a fixed path, ending in the row's SYM_, here 201.dxf.
    EXPECT_EQ(panels->addresses().ImageSymDXF_URL,
              "https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/Pictures/DXF/201.dxf");
}

TEST_F(PicturePanelsTest, TheLatestProductWinsWhenWebAnswersArriveOutOfOrder)
{
    // Answers are held back until release; reversed delivers product 2's answer before product
    // 1's, and the photo must still end at 22x22.
    web.deferred = true;
    web.answers[kProtocol + "cat/xqarto/data/SI1/1.png"] = {200, pngBytes(11, 11), {}, {}};
    web.answers[kProtocol + "cat/xqarto/data/SI1/2.png"] = {200, pngBytes(22, 22), {}, {}};
    panels->LoadPhoto(product("1", ""));
    panels->LoadPhoto(product("2", ""));
    // Both loads return before any answer arrives.
    EXPECT_TRUE(PicturePanels::pictureOf(photo).isNull()); // nothing waits: the window goes on
    web.release(/*reversed=*/true);
    EXPECT_EQ(PicturePanels::pictureOf(photo).size(), QSize(22, 22));
}

TEST_F(PicturePanelsTest, EnlargedPanelsOpenAndCloseByClicks)
{
    usePack();
    panels->LoadPhoto(product("100001", "201", "100001"));
    QTest::mouseClick(photo, Qt::LeftButton);
    ASSERT_TRUE(panels->PanelPhotoHiRes->isVisible());
    EXPECT_EQ(panels->ImagePICHiRes->pixmap().size(), QSize(120, 90));
    // The enlarged photo stays at least 5 pixels inside the host's right edge.
    EXPECT_LE(panels->PanelPhotoHiRes->geometry().right(), host.width() - 5);
    panels->Labels[0]->setText("Top feature");
    // Clicking the enlarged panel closes it and clears Labels[0], which was set just before so
    // that the clearing can be seen.
    QTest::mouseClick(panels->PanelPhotoHiRes, Qt::LeftButton);
    EXPECT_FALSE(panels->PanelPhotoHiRes->isVisible());
    EXPECT_TRUE(panels->Labels[0]->text().isEmpty());

    // The enlarged symbol opens left of the detail area, over the fields beside it.
    QWidget detailArea(&host);
    detailArea.setGeometry(250, 0, 300, 200);
    panels->attachDetailArea(&detailArea);
    panels->LoadSymbol(product("100001", "201", "100001"));
    QTest::mouseClick(symbol, Qt::LeftButton);
    ASSERT_TRUE(panels->PanelSymHiRes->isVisible());
    EXPECT_EQ(panels->PanelSymHiRes->size(), QSize(90, 90)); // picture + 30
    // Traced: 60x60 symbol + 30 = 90 wide, placed 10 left of the detail area at 250, so x = 250 -
    // 90 - 10 = 150.
    EXPECT_EQ(panels->PanelSymHiRes->x(), 250 - 90 - 10);
    // The enlarged symbol follows the shown product and closes for one without a symbol.
    panels->LoadSymbol(product("100001", ""));
    EXPECT_FALSE(panels->PanelSymHiRes->isVisible());

    // In a narrow window the enlarged photo is shown smaller but copied whole.
    host.resize(100, 400);
    QTest::mouseClick(photo, Qt::LeftButton);
    ASSERT_TRUE(panels->PanelPhotoHiRes->isVisible());
    EXPECT_LE(panels->ImagePICHiRes->pixmap().width(), 60);
    EXPECT_LE(panels->PanelPhotoHiRes->geometry().right(), host.width() - 5);
    EXPECT_GE(panels->PanelPhotoHiRes->geometry().left(), 0);
    EXPECT_EQ(PicturePanels::pictureOf(panels->ImagePICHiRes).size(), QSize(120, 90));
}

TEST_F(PicturePanelsTest, CopyCommandsPutPicturesAndAddressesOnTheClipboard)
{
    usePack();
    const TListData row = product("100001", "201", "100001");
    panels->LoadPhoto(row);
    panels->LoadSymbol(row);
    QClipboard *clipboard = QApplication::clipboard();

    // Addresses take the text copies' one path: CR LF after the text, and the clipboard monitor
    // searches them like another program's copy.
    panels->Copy_SymbolPhotoClick();
    // The symbol's address is kProtocol + "cat/xqarto/data/SY1/201.png" followed by CR LF.
    EXPECT_EQ(clipboard->text(), QString(kProtocol + "cat/xqarto/data/SY1/201.png\r\n"));
    EXPECT_FALSE(snapshotOf(clipboard->mimeData()).own);
    panels->Copy_SymbolDXFClick();
    EXPECT_TRUE(clipboard->text().endsWith("/Pictures/DXF/201.dxf\r\n"));
    panels->Copy_Sym(); // the large symbol, without leaving its panel open
    // The large symbol is 60x60, the size the enlarged symbol panel holds before its 30 pixels are
    // added.
    EXPECT_EQ(clipboard->image().size(), QSize(60, 60));
    EXPECT_FALSE(panels->PanelSymHiRes->isVisible());
    panels->Copy_Drawing();
    EXPECT_EQ(clipboard->image().size(), QSize(120, 90));
    EXPECT_TRUE(snapshotOf(clipboard->mimeData()).own); // never searched by our own monitor
}

TEST_F(PicturePanelsTest, AnUnreadableCustomerPictureIsReported)
{
    // The one picture failure the user hears of: a customer file that exists but is no picture.
    const QString file = dir.filePath("broken.png");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    prompts.clear();
    surroundings.customerFile = file;
    TListData row = product("100001", "201");
    // BTN_ "F" together with a customer file that exists makes the photo come from that file.
    row.BTN_ = QStringLiteral("F");
    panels->LoadPhoto(row);
    const QStringList warnings = prompts.messages();
    // Exactly one prompt, and it names the broken file.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(file)) << qPrintable(warnings[0]);
}

TEST_F(PicturePanelsTest, PackDownloadRestartsOnlyAfterSuccess)
{
    prompts.clear();
    const auto messages = [this] { return shownMessages(prompts); };

    // No answer is scripted yet, so the download fails: a warning (false) is shown, there is no
    // restart and no file.
    panels->ButtonGetLocalPICClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], qMakePair(false, QStringLiteral("Download not successful")));
    EXPECT_EQ(surroundings.restarts, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("202107.PIC")));

    // The pack address is FileServer plus a fixed path and the same file name that usePack writes.
    web.answers["https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/Orvanta/202107.PIC"] = {
        200, picturePack("1", "2", "3").build().front(), {}, {}};
    panels->ButtonGetLocalPICClick();
    ASSERT_EQ(messages().size(), 2);
    // Only after the file is written does a success message (true) come, followed by one restart.
    EXPECT_EQ(messages()[1], qMakePair(true, QStringLiteral("Download successful")));
    EXPECT_EQ(surroundings.restarts, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath("202107.PIC")));
}

TEST(PicturePanelsInstall, TheWindowGetsItsPicturesFromThePackBesideTheProgram)
{
    QTemporaryDir dir;
    PictureSettings context;
    context.ExeDir = dir.filePath("exe/");
    context.APP_Pfad = dir.filePath("app/");
    // FolderLocation is set to ExeDir, the folder where the pack is written.
    context.FolderLocation = context.ExeDir;
    context.Protocol = kProtocol;
    QDir().mkpath(context.ExeDir);
    ASSERT_TRUE(picturePack("100001", "201", "100001").write(context.ExeDir + "202107.PIC"));
    PictureFakeWeb web;

    QWidget window;
    auto *photo = new QLabel(&window);
    Surroundings surroundings;
    ScriptedPrompts prompts;
    PicturePanels *panels =
        PicturePanels::install(&window, &window, &web, context, surroundings, prompts);
    ASSERT_NE(panels, nullptr);
    panels->attachPhoto(photo);
    panels->LoadPhoto(product("100001", "201", "100001"));
    EXPECT_FALSE(PicturePanels::pictureOf(photo).isNull());
    EXPECT_TRUE(web.requests.isEmpty());
    // The pack from ExeDir ends up under APP_Pfad, a folder this test never creates itself, and
    // the photo loads from it with no web request.
    EXPECT_TRUE(QFile::exists(context.APP_Pfad + "202107.PIC"));
    // This test has no fixture, so the registry is freed here.
    PackRegistry::FreeArchiveRegistry();
}

// A picture is fitted into the room it is given, each time into that room, while the label keeps
// the whole picture for copies.
TEST(PicturePanelsFitting, APictureFollowsTheRoomItIsFittedInto)
{
    // A 400x200 picture (2:1): into 100x100 it shows as 100x50, into 40x100 as 40x20, and an empty
    // room or an 800x800 room leaves it at 400x200, since it is never enlarged.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QLabel label;
    const struct {
        QSize room;
        QSize shown;
    } cases[] = {
        {{100, 100}, {100, 50}}, {{200, 200}, {200, 100}}, {{100, 100}, {100, 50}},
        {{}, {400, 200}},        {{800, 800}, {400, 200}}, {{40, 100}, {40, 20}},
    };
    for (const auto &c : cases) {
        PicturePanels::setPicture(&label, image, c.room);
        EXPECT_EQ(label.pixmap().size(), c.shown) << c.room.width() << 'x' << c.room.height();
        EXPECT_EQ(PicturePanels::pictureOf(&label), image);
    }
    // Setting a null image clears the label.
    PicturePanels::setPicture(&label, {});
    EXPECT_TRUE(label.pixmap().isNull());
}

// A palette picture, down to two colours, keeps its colour where it is drawn smaller or larger.
TEST(PicturePanelsFitting, APalettePictureKeepsItsColourWhenScaled)
{
    const QColor red(255, 0, 0);
    // As a file of one bit a pixel, red and white, reads.
    QImage mono(200, 150, QImage::Format_Mono);
    // Colour index 0 is red in both palettes and fill(0) paints every pixel with it.
    mono.setColorTable({red.rgb(), QColor(Qt::white).rgb()});
    mono.fill(0);
    QByteArray file;
    QBuffer buffer(&file);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && mono.save(&buffer, "PNG"));
    // A round trip through PNG yields a one-bit image, which the next line asserts.
    const QImage twoColours = QImage::fromData(file, "PNG");
    ASSERT_EQ(twoColours.depth(), 1);
    QImage palette(200, 150, QImage::Format_Indexed8);
    palette.setColorTable({red.rgb(), QColor(Qt::blue).rgb()});
    palette.fill(0);
    QLabel label;
    for (const QImage &image : {twoColours, palette}) {
        for (const QSize room : {QSize(120, 90), QSize(500, 300)}) {
            // Fit::Fill is used with a smaller room (120x90) and a larger one (500x300) than the
            // 200x150 source.
            PicturePanels::setPicture(&label, image, room, PicturePanels::Fit::Fill);
            const QImage shown = label.pixmap().toImage();
            // Makes sure the picture was actually scaled before its corners and centre are checked
            // for red.
            ASSERT_NE(shown.size(), image.size());
            for (const QPoint at : {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 2),
                                    QPoint(shown.width() - 1, shown.height() - 1)})
                EXPECT_EQ(shown.pixelColor(at).rgb(), red.rgb())
                    << image.depth() << " bit, " << room.width() << " wide, at " << at.x() << ','
                    << at.y();
        }
    }
}
