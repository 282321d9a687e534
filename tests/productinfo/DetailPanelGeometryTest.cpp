// Where the detail panel puts its photo, its symbol and the quick data sheet: the photo panel takes
// the photo's shape, the symbol stands at the bottom just left of it, and the sheet's two columns
// share its width.
#include "DetailMainWindow.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/TopFeaturesController.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/RealInput.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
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
    // 40 x 30 symbol.
    void givePictures(const TListData &row, QSize photo)
    {
        auto &pictures = standIn.data().pictures;
        const QByteArray png = PackFixtures::pngBytes(photo.width(), photo.height(), Qt::red);
        pictures.insert(u"SI1/" + row.SIG_ + u".png", png);
        pictures.insert(u"PIC/" + row.PIC_ + u".jpg", png);
        pictures.insert(u"SYM/" + row.SYM_ + u".png", PackFixtures::pngBytes(40, 30, Qt::green));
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

// A 400 x 300 photo in a 135 pixels high panel takes 180 pixels, a square one its height; the 3D
// button (22 wide) stands right of the photo. A product without a photo leaves the width. (A
// window too narrow for the panel's buttons beside the photo takes the room from the photo.)
TEST_F(DetailPanelGeometry, PhotoPanelTakesThePhotosShapeBesideThe3DButton)
{
    main->resize(1400, 900);
    const std::vector<TListData> rows = productsWithPictures(3);
    ASSERT_EQ(rows.size(), 3u);
    const QSize sizes[] = {{400, 300}, {60, 60}};
    for (std::size_t i = 0; i < 2; ++i)
        givePictures(rows[i], sizes[i]);
    auto *photo = child<QLabel>("Image_SI0");
    auto *button = child<QToolButton>("ButtonCADPreview");
    const auto expectedWidth = [photo](QSize picture) {
        return int(std::nearbyint(double(picture.width()) * photo->height() / picture.height()));
    };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i].width());
        ASSERT_TRUE(showByTyping(rows[i]));
        ASSERT_TRUE(waitUntil([&] { return photoShown() == sizes[i]; }))
            << photoShown().width() << "x" << photoShown().height();
        ASSERT_GE(photo->height(), 90);
        EXPECT_TRUE(waitUntil([&] { return photo->width() == expectedWidth(sizes[i]); }))
            << photo->width() << " at height " << photo->height();
        EXPECT_EQ(button->width(), 22);
        EXPECT_EQ(at("ButtonCADPreview").left(), at("Image_SI0").right() + 1)
            << "the 3D button right of the photo";
        EXPECT_EQ(at("PanelPhoto").right() - at("ButtonCADPreview").right(), 2);
        EXPECT_TRUE(RealInput::whyNotReachable(button).isEmpty());
    }
    EXPECT_EQ(photo->width(), photo->height()) << "the square photo";

    // No photo on the web for the third product: the panel keeps its width.
    const int before = photo->width();
    ASSERT_TRUE(showByTyping(rows[2]));
    ASSERT_TRUE(waitUntil([&] { return photoShown().isEmpty(); }));
    QApplication::processEvents();
    EXPECT_EQ(photo->width(), before);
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
