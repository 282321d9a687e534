// Where the detail panel puts its photo, its symbol and the quick data sheet: the photo panel takes
// the photo's shape, the symbol stands at the bottom just left of it, and the sheet's two columns
// share its width.
#include "DetailMainWindow.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/TopFeaturesController.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

class DetailPanelGeometry : public DetailMainWindow {
protected:
    bool picturesFromTheStandIn() const override { return true; }
    void SetUp() override
    {
        DetailMainWindow::SetUp();
        showAllProducts();
    }

    template <typename T = QWidget> T *child(const char *name) const
    {
        return main->findChild<T *>(QString::fromLatin1(name));
    }
    // The first catalogue products with photos and symbols of their own, each once.
    std::vector<TListData> productsWithPictures(std::size_t n)
    {
        std::vector<TListData> rows;
        QStringList photos;
        for (int r : list().order()) {
            const TListData &d = list().row(r);
            if (d.IsAccCategory || !d.BTN_.isEmpty() || d.SIG_.isEmpty() || d.SYM_.isEmpty() ||
                d.PIC_.isEmpty() || photos.contains(d.SIG_.toString()))
                continue;
            photos << d.SIG_.toString();
            rows.push_back(d);
            if (rows.size() == n)
                break;
        }
        return rows;
    }
    // The web answers this product with a photo of this size (the enlarged one alike) and a
    // symbol (40 x 30 unless given).
    void givePictures(const TListData &row, QSize photo, QSize symbolSize = {40, 30})
    {
        auto &pictures = standIn.data().pictures;
        const QByteArray png = PackFixtures::pngBytes(photo.width(), photo.height(), Qt::red);
        pictures.insert(u"SI1/" + row.SIG_ + u".png", png);
        pictures.insert(u"PIC/" + row.PIC_ + u".jpg", png);
        pictures.insert(u"SYM/" + row.SYM_ + u".png",
                        PackFixtures::pngBytes(symbolSize.width(), symbolSize.height(), Qt::green));
    }
    ::testing::AssertionResult showByTyping(const TListData &row)
    {
        if (auto r = RealInput::typeInto(child("EditID1"), row.PARTNO_.toString()); !r)
            return r;
        if (!waitUntil([&] { return shown().PARTNO_ == row.PARTNO_; }))
            return ::testing::AssertionFailure() << "not shown: " << qPrintable(row.PARTNO_);
        return ::testing::AssertionSuccess();
    }
    QSize photoShown() const { return PicturePanels::pictureOf(child<QLabel>("Image_SI0")).size(); }
    // A widget's rectangle in the window's coordinates.
    QRect at(const char *name) const
    {
        const QWidget *w = child(name);
        return QRect(w->mapTo(main.get(), QPoint()), w->size());
    }
};

// The photo panel takes the photo's shape at the area's height (a square photo its height), the
// photo drawn filling it, small photos enlarged; the 3D button (22 wide) stands at the photo's
// outer edge, the left one right to left. Only a window too narrow for both gives the photo less
// than its shape: then the texts and buttons beside it keep no more than their least room. A
// product without a photo leaves the width.
TEST_F(DetailPanelGeometry, PhotoPanelTakesThePhotosShapeBesideThe3DButton)
{
    const QSize firstStart = main->size();
    const QSize shapes[] = {{400, 300}, {60, 60}, {200, 400}, {800, 200}, {90, 60}};
    const std::size_t n = std::size(shapes);
    const std::vector<TListData> rows = productsWithPictures(n + 1);
    ASSERT_EQ(rows.size(), n + 1);
    for (std::size_t i = 0; i < n; ++i)
        givePictures(rows[i], shapes[i]);
    auto *photo = child<QLabel>("Image_SI0");
    auto *button = child<QToolButton>("ButtonCADPreview");
    const QWidget *detail = child("PanelDetail");
    const auto shapeWidth = [photo](QSize picture) {
        return picture.width() == picture.height()
                   ? photo->height()
                   : int(std::nearbyint(double(picture.width()) * photo->height() /
                                        picture.height()));
    };
    for (const bool rightToLeft : {false, true}) {
        if (rightToLeft) {
            // The user picks the first language of the box, a right-to-left one.
            ASSERT_TRUE(RealInput::pickInBox(main->LanguageCB, 0));
            ASSERT_TRUE(waitUntil([&] { return main->layoutDirection() == Qt::RightToLeft; }));
        }
        for (const QSize window : {firstStart, QSize(1400, 900)}) {
            main->resize(window);
            for (std::size_t i = 0; i < n; ++i) {
                SCOPED_TRACE(testing::Message() << shapes[i].width() << "x" << shapes[i].height()
                                                << " at " << main->width() << "x" << main->height()
                                                << (rightToLeft ? " right to left" : ""));
                ASSERT_TRUE(showByTyping(rows[i]));
                ASSERT_TRUE(waitUntil([&] { return photoShown() == shapes[i]; }));
                ASSERT_GE(photo->height(), 90);
                // Its shape, or all the room the texts beside it leave.
                EXPECT_TRUE(waitUntil([&] {
                    return photo->width() == shapeWidth(shapes[i]) ||
                           (photo->width() < shapeWidth(shapes[i]) &&
                            detail->width() == detail->minimumWidth());
                })) << photo->width()
                    << " at height " << photo->height() << ", texts " << detail->width();
                if (window != firstStart)
                    EXPECT_EQ(photo->width(), shapeWidth(shapes[i]));
                // What the user sees: the photo drawn filling its panel, in its proportions.
                EXPECT_EQ(photo->pixmap().size(),
                          shapes[i].scaled(photo->size(), Qt::KeepAspectRatio));
                EXPECT_EQ(button->width(), 22);
                const auto toggleAtTheOuterEdge = [&] {
                    const QRect toggle = at("ButtonCADPreview"), shown = at("Image_SI0"),
                                panel = at("PanelPhoto");
                    return rightToLeft ? toggle.right() == shown.left() - 1 &&
                                             toggle.left() - panel.left() == 2
                                       : toggle.left() == shown.right() + 1 &&
                                             panel.right() - toggle.right() == 2;
                };
                EXPECT_TRUE(waitUntil(toggleAtTheOuterEdge))
                    << "toggle " << at("ButtonCADPreview").left() << ", photo "
                    << at("Image_SI0").left() << "-" << at("Image_SI0").right();
                EXPECT_TRUE(RealInput::whyNotReachable(button).isEmpty());
            }
        }
    }

    // No photo on the web for the last product: the panel keeps its width.
    const int before = photo->width();
    ASSERT_TRUE(showByTyping(rows[n]));
    ASSERT_TRUE(waitUntil([&] { return photoShown().isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(photo->width(), before);
}

// A first start, its product shown with photo and symbol, fits a screen 800 pixels wide: it opens
// narrower, within the screen, and the user can make it narrower still. Offscreen screens are 800
// wide; the X test runs this on an X server's 800 x 600 screen, whose fonts and styles differ.
TEST_F(DetailPanelGeometry, FirstStartFitsAnEightHundredPixelScreen)
{
    const std::vector<TListData> rows = productsWithPictures(1);
    ASSERT_EQ(rows.size(), 1u);
    givePictures(rows[0], {400, 300}, {48, 40}); // a catalogue symbol's size
    ASSERT_TRUE(showByTyping(rows[0]));
    ASSERT_TRUE(waitUntil([&] {
        return photoShown() == QSize(400, 300) &&
               !PicturePanels::pictureOf(child<QLabel>("Image_SYM")).isNull();
    }));
    QApplication::processEvents();
    const QRect screen = main->screen()->availableGeometry();
    ASSERT_LE(screen.width(), 800) << "meant for an 800 pixel screen";
    EXPECT_LT(main->width(), 800);
    EXPECT_LT(std::max(main->minimumWidth(), main->minimumSizeHint().width()), 800);
    EXPECT_TRUE(screen.contains(main->frameGeometry()))
        << main->frameGeometry().x() << " " << main->frameGeometry().width();
}

// The symbol stands at the bottom of the area, just left of the photo.
TEST_F(DetailPanelGeometry, SymbolStandsAtTheBottomJustLeftOfThePhoto)
{
    const std::vector<TListData> rows = productsWithPictures(1);
    ASSERT_EQ(rows.size(), 1u);
    givePictures(rows[0], {400, 300});
    ASSERT_TRUE(showByTyping(rows[0]));
    auto *symbol = child<QLabel>("Image_SYM");
    ASSERT_TRUE(waitUntil([&] { return !PicturePanels::pictureOf(symbol).isNull(); }));
    ASSERT_TRUE(waitUntil([&] { return photoShown() == QSize(400, 300); }));
    QApplication::processEvents();
    const QRect sym = at("Image_SYM"), photo = at("Image_SI0"), panel = at("PanelPhoto");
    EXPECT_EQ(sym.size(), QSize(40, 30));
    EXPECT_EQ(sym.left(), photo.left() - 40 - 1) << "just left of the photo";
    EXPECT_EQ(sym.top(), panel.top() + panel.height() - 30 - 1) << "at the bottom";
    EXPECT_TRUE(RealInput::whyNotReachable(symbol).isEmpty());
}

// A feature name of 300 characters and a value of 3000: name and value take half of the sheet
// each and wrap inside it, so the value is neither pushed out of sight nor cut to one line.
TEST_F(DetailPanelGeometry, QuickDataSheetColumnsShareItsWidthAndWrapLongTexts)
{
    const std::vector<TListData> rows = productsWithPictures(1);
    ASSERT_EQ(rows.size(), 1u);
    const TListData &row = rows[0];
    givePictures(row, {400, 300});
    const QString longName = QStringLiteral("Name ").repeated(60);
    const QString longValue = QStringLiteral("value%1 ").repeated(375).arg(7);
    standIn.data().topFeatures.insert(row.PARTNO_.toString(),
                                      {{"Size", "32"}, {longName, "G1/8"}, {"Range", longValue}});
    ASSERT_TRUE(showByTyping(row));
    ASSERT_TRUE(waitUntil([&] { return !photoShown().isEmpty(); }));
    // The user opens the enlarged photo, which fills the quick data sheet.
    QSignalSpy filled(main->topFeaturesController(), &TopFeaturesController::quickDataSheetFilled);
    ASSERT_TRUE(RealInput::click(child("Image_SI0")));
    ASSERT_TRUE(filled.wait(kPatienceMs));
    auto *sheet = child<QTreeWidget>("QuickDatasheetRows");
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    ASSERT_EQ(sheet->topLevelItemCount(), 3);
    QApplication::processEvents();

    const int width = sheet->viewport()->width();
    EXPECT_LE(at("QuickDatasheetRows").right(), at("PanelDetail").right()) << "never wider";
    for (int column = 0; column < 2; ++column)
        EXPECT_NEAR(sheet->columnWidth(column), width / 2, 1) << column;
    const int line = sheet->fontMetrics().height();
    // The long name wraps in its half; its value stands beside it, in sight.
    const QRect nameRow = sheet->visualRect(sheet->model()->index(1, 0));
    const QRect valueBeside = sheet->visualRect(sheet->model()->index(1, 1));
    EXPECT_GT(nameRow.height(), 2 * line);
    EXPECT_LT(valueBeside.left(), width);
    EXPECT_GE(valueBeside.left(), width / 2 - 1);
    // The long value takes many lines, all of which the sheet's own scroll bar reaches.
    const QRect valueRow = sheet->visualRect(sheet->model()->index(2, 1));
    EXPECT_GT(valueRow.height(), 10 * line);
    const int rowsHeight = sheet->visualRect(sheet->model()->index(2, 1)).bottom() -
                           sheet->visualRect(sheet->model()->index(0, 1)).top();
    if (rowsHeight > sheet->viewport()->height()) {
        EXPECT_TRUE(sheet->verticalScrollBar()->isVisible());
        sheet->verticalScrollBar()->setValue(sheet->verticalScrollBar()->maximum());
        EXPECT_LE(sheet->visualRect(sheet->model()->index(2, 1)).bottom(),
                  sheet->viewport()->height());
    }
}

} // namespace
