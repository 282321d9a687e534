/*
 * Tests CatalogueSpreadsheetSources and SpreadsheetSourcesFactory::link against a temporary folder
 * that holds a picture pack and an AdditionalPictures folder. SourcesFixture wires a stub
 * ProductLookup, a PictureLoader reading that pack and the language prefix into a
 * SpreadsheetEnvironment, and each test builds its sources from it. QR codes and features are
 * answered empty throughout.
 */
#include "partslist/SpreadsheetSources.h"

#include "catalogue/ProductLookup.h"
#include "productinfo/PictureLoader.h"
#include "support/PackFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

// These tests read pictures and links only.
QImage noQrCode(const QString &)
{
    return {};
}
QList<QPair<QString, QString>> noFeatures(const QString &)
{
    return {};
}

// Every part number gets a product whose picture keys P1, S1 and Y1 match the fixture pack's
// members; part numbers starting with A or containing a slash also get BTN_ A, which the tests use
// for products read from the customer folder.
class Lookup : public ProductLookup {
public:
    std::optional<TListData> GetDataForPartNo(const QString &partNo) const override
    {
        TListData t;
        t.PARTNO_ = partNo;
        t.PIC_ = QStringLiteral("P1");
        t.SIG_ = QStringLiteral("S1");
        t.SYM_ = QStringLiteral("Y1");
        if (partNo.startsWith(u'A') || partNo.contains(u'/'))
            t.BTN_ = QStringLiteral("A");
        return t;
    }
};

struct SourcesFixture : ::testing::Test {
    QTemporaryDir dir;
    Lookup lookup;
    PictureLoader loader{nullptr};
    SpreadsheetEnvironment env;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        PictureSettings ps;
        ps.isLocalPICAvailable = true;
        // The pack holds the three keys the stub lookup hands out, so catalogue pictures resolve
        // from it.
        ps.PIC_Filename = PackFixtures::writePack(dir, QStringLiteral("202107.PIC"),
                                                  PackFixtures::picturePack(QStringLiteral("S1"),
                                                                            QStringLiteral("Y1"),
                                                                            QStringLiteral("P1")));
        ps.FolderLocation = dir.path() + u'/';
        loader.setSettings(ps);
        env.lang.Protocol = QStringLiteral("https://www.kavro.com/");
        env.lang.LangPortal = QStringLiteral("en-gb_gb");
        env.lookup = &lookup;
        env.pictures = &loader;
        // The same folder is given to the loader and to the environment; customer pictures are
        // looked up under its AdditionalPictures subfolder.
        env.FolderLocation = dir.path() + u'/';
        QDir(dir.path()).mkdir(QStringLiteral("AdditionalPictures"));
        // A7 exists as both PNG and JPEG, so the test can check that the PNG is the one named as
        // the address.
        PackFixtures::writeBytes(dir, QStringLiteral("AdditionalPictures/A7.png"),
                                 PackFixtures::pngBytes(30, 30));
        PackFixtures::writeBytes(dir, QStringLiteral("AdditionalPictures/A7.jpg"),
                                 PackFixtures::jpegBytes(30, 30));
        // A picture outside the folder that a part number must not reach.
        PackFixtures::writeBytes(dir, QStringLiteral("x.png"), PackFixtures::pngBytes(30, 30));
    }

    PartsListRow row(const QString &partNo)
    {
        PartsListRow r;
        r[PartNo] = partNo;
        // The data-sheet link test passes this ID1 to LinkBuilder as the type argument.
        r[ID1] = QStringLiteral("DSBC-32");
        return r;
    }
};

TEST_F(SourcesFixture, PicturesFromPackAndCustomerFolder)
{
    const CatalogueSpreadsheetSources s(env, noQrCode, noFeatures);
    // Looks the product up first and passes a null pointer when there is none, as the export does.
    auto answer = [&](SpreadsheetPicture kind, const QString &partNo, bool asAddress) {
        const auto product = s.product(partNo);
        return s.picture(kind, row(partNo), product ? &*product : nullptr, asAddress);
    };
    // Drawing: the pack's PNG as it is; photo: the JPEG decoded; symbol: own size.
    const auto drawing = answer(SpreadsheetPicture::Drawing, QStringLiteral("1000001"), false);
    EXPECT_EQ(drawing.image.size(), QSize(40, 30));
    EXPECT_TRUE(drawing.png.startsWith("\x89PNG"));
    // The drawing keeps the pack's PNG bytes, and the image is marked scaled; the symbol below is
    // not scaled.
    EXPECT_TRUE(drawing.scaled);
    // The photo is a JPEG: decoded when the sheet is written, no higher than needed.
    const auto photo = answer(SpreadsheetPicture::Photo, QStringLiteral("1000001"), false);
    ASSERT_TRUE(photo.later);
    EXPECT_FALSE(photo.later().isNull());
    EXPECT_LE(photo.later().height(), 80);
    EXPECT_FALSE(answer(SpreadsheetPicture::Symbol, QStringLiteral("1000001"), false).scaled);
    // The catalogue photo's address is built from Protocol and the product's PIC_ key P1.
    EXPECT_EQ(answer(SpreadsheetPicture::Photo, QStringLiteral("1000001"), true).address,
              QStringLiteral("https://www.kavro.com/cat/xqarto/data/PIC/P1.jpg"));

    // A customer product: its own files, the PNG named as the address.
    EXPECT_EQ(answer(SpreadsheetPicture::Photo, QStringLiteral("A7"), true).address,
              dir.path() + u"/AdditionalPictures/A7.png");
    // The customer photo comes as a ready image with no later callback.
    EXPECT_FALSE(answer(SpreadsheetPicture::Photo, QStringLiteral("A7"), false).image.isNull());
    EXPECT_FALSE(answer(SpreadsheetPicture::Photo, QStringLiteral("A7"), false).later);
    EXPECT_TRUE(answer(SpreadsheetPicture::Symbol, QStringLiteral("A7"), true).address.isEmpty());
    // "../x" names no file outside the folder.
    EXPECT_TRUE(answer(SpreadsheetPicture::Photo, QStringLiteral("A../x"), true).address.isEmpty());
    EXPECT_TRUE(answer(SpreadsheetPicture::Photo, QStringLiteral("../x"), false).image.isNull());
}

TEST_F(SourcesFixture, PictureOfAnotherResolutionIsEncodedAnew)
{
    // At 72 dpi the sheet would draw it a third larger than its pixels, out of its row.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // 2835 dots per metre is about 72 dpi.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    PackWriter w;
    // A one-member pack replaces the fixture's pack through the loader's settings, before the
    // sources are built.
    w.setExtensions(".png;.jpg");
    w.addMember("SI1/S1.png", png);
    PictureSettings ps = loader.settings();
    ps.PIC_Filename = PackFixtures::writePack(dir, QStringLiteral("72.PIC"), w);
    loader.setSettings(ps);
    const CatalogueSpreadsheetSources s(env, noQrCode, noFeatures);
    const auto product = s.product(QStringLiteral("1000001"));
    const auto drawing =
        s.picture(SpreadsheetPicture::Drawing, row(QStringLiteral("1000001")), &*product, false);
    // Drawing.png is empty, so the original bytes are not reused; the later callback must still
    // give the 40 by 30 pixels.
    EXPECT_TRUE(drawing.png.isEmpty());
    ASSERT_TRUE(drawing.later);
    EXPECT_EQ(drawing.later().size(), QSize(40, 30));
}

TEST_F(SourcesFixture, LinksComeFromTheLinkBuilders)
{
    const TListData product = *lookup.GetDataForPartNo(QStringLiteral("1000001"));
    const PartsListRow r = row(QStringLiteral("1000001"));
    // Kinds 2 and 10 must equal what LinkBuilder builds for the same row, product and language.
    EXPECT_EQ(SpreadsheetSourcesFactory::link(env, 2, r, product, QStringLiteral("de_de")),
              LinkBuilder::GetDatasheetLink(env.lang, env.hosts, QStringLiteral("1000001"),
                                            QStringLiteral("DSBC-32"), QStringLiteral("de_de"),
                                            false, false, false));
    EXPECT_EQ(SpreadsheetSourcesFactory::link(env, 10, r, product, {}),
              LinkBuilder::GetEPLANLink(env.hosts, QStringLiteral("1000001")));
    // Every kind from 0 to 11 answers either nothing or an address beginning with http.
    for (int kind = 0; kind < 12; ++kind) {
        const QString link =
            SpreadsheetSourcesFactory::link(env, kind, r, product, QStringLiteral("de_de"));
        EXPECT_TRUE(link.isEmpty() || link.startsWith(u"http")) << kind << link.toStdString();
    }
}

} // namespace
