/*
 * Tests how PictureLoader turns a PictureRequest (picture kind, product row, customer file,
 * decoding size) into a PictureResult that says whether to show, clear or keep a picture, where it
 * came from, and carries the decoded image and its encoded bytes. The fixture writes a picture
 * pack and customer picture files into a temporary folder, points PictureSettings at them, and
 * gives a fake web canned answers under the fixture's protocol address. Results arrive through a
 * callback, so loadNow wraps each call and checks that it called back exactly once. Covered cases
 * include source order, address building and encoding, answers that arrive after their receiver is
 * gone, saving in the original encoding, thumbnails, and pack pictures that follow the product,
 * the kind, the decoding size and the current pack.
 */
#include "productinfo/PictureLoader.h"

#include "foundation/ImageCodec.h"
#include "support/PackFixtures.h"
#include "support/PictureFakeWeb.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace PackFixtures;
using Action = PictureResult::Action;
using Source = PictureResult::Source;

namespace {
// The settings' Protocol and the fake web's answer keys both start with this, so the addresses the
// loader builds match the canned answers exactly.
const QString kProtocol = QStringLiteral("https://www.example.com/");

// Fills only the fields these cases vary: SIG_, SYM_ and PIC_ as the picture ids, BTN_ as the row
// kind (empty for an ordinary product, "A" and "F" in the cases below) and PARTNO_, which names
// the additional product's files.
TListData product(const QString &sig, const QString &sym, const QString &pic,
                  const QString &kind = {}, const QString &partNo = QStringLiteral("1234567"))
{
    TListData row;
    row.SIG_ = sig;
    row.SYM_ = sym;
    row.PIC_ = pic;
    row.BTN_ = kind;
    row.PARTNO_ = partNo;
    return row;
}

class PictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path below lives in this temporary folder, so a failed folder would make the
        // remaining cases meaningless.
        ASSERT_TRUE(dir.isValid());
        customer = dir.filePath("customer/");
        QDir().mkpath(customer + "AdditionalPictures");
        // The cases read this pack as holding photo and thumbnail 100001, symbol 201 and high-res
        // JPEG 100001; any other id is missing from it.
        packPath = writePack(dir, "202107.PIC", picturePack("100001", "201", "100001"));
        settings.FolderLocation = customer;
        // The trailing slash matters: "%exedir%customer/keypic.png" then expands to
        // dir/customer/keypic.png, which the "customer key picture" case expects to find as an
        // 11x11 image.
        settings.ExeDir = dir.path() + '/';
        settings.Protocol = kProtocol;
        settings.FileServer = QStringLiteral("https://files.kavro.com");
        // Photo and high-res 100002 exist only on the web, so cases without the pack can find them
        // there; their sizes (33x22, 80x60) differ from every packed picture and show which source
        // answered.
        web.answers[kProtocol + "cat/xqarto/data/SI1/100002.png"] = {200, pngBytes(33, 22), {}, {}};
        web.answers[kProtocol + "cat/xqarto/data/PIC/100002.jpg"] = {
            200, jpegBytes(80, 60), {}, {}};
        // A successful status with a body that is not a picture.
        web.answers[kProtocol + "cat/xqarto/data/SYM/202.png"] = {200, "not a picture", {}, {}};
    }
    // The pack registry is static and outlives the fixture; freeing it after each test stops one
    // test's opened packs from answering for the next test's files.
    void TearDown() override { PackRegistry::FreeArchiveRegistry(); }

    // Only usable while the fake web answers at once: with a deferred web the callback would not
    // run before load returns, and the EXPECT_EQ on calls would fail.
    PictureResult loadNow(PictureLoader &loader, PictureKind kind, const TListData &row,
                          const QString &customerFile = {})
    {
        PictureResult got;
        int calls = 0;
        // A null receiver and an empty decoding size; the callback captures locals by reference,
        // which is valid only because it runs before this function returns.
        loader.load(PictureRequest{kind, row, customerFile, {}}, nullptr,
                    [&](const PictureResult &r) {
                        got = r;
                        ++calls;
                    });
        EXPECT_EQ(calls, 1);
        return got;
    }

    // The fixture's settings over a pack of its own.
    PictureSettings overPack(const QString &name, const PackWriter &pack)
    {
        PictureSettings s = settings;
        s.isLocalPICAvailable = true;
        s.PIC_Filename = writePack(dir, name, pack);
        return s;
    }

    QTemporaryDir dir;
    QString customer;
    QString packPath;
    PictureSettings settings;
    PictureFakeWeb web;
};
} // namespace

// The case table covers the pack, the web and the customer files; for every case it checks the
// action, the source, the image size and how many web requests were made.
TEST_F(PictureLoaderTest, SourcesAreTriedInOrderAndThePackKeepsTheWebOut)
{
    // A second, identical copy of the pack under another name; the cases still expect only what
    // the configured PIC_Filename holds.
    QFile::copy(dir.filePath("202107.PIC"), dir.filePath("unused"));
    // A-1 has both a PNG (5x5) and a JPEG (7x7); the "JPEG wins" case expects 7x7. A-2 has only a
    // symbol file with the _SYM suffix.
    writeBytes(dir, "customer/AdditionalPictures/A-1.png", pngBytes(5, 5));
    writeBytes(dir, "customer/AdditionalPictures/A-1.jpg", jpegBytes(7, 7));
    writeBytes(dir, "customer/AdditionalPictures/A-2_SYM.png", pngBytes(9, 9));
    writeBytes(dir, "customer/keypic.png", pngBytes(11, 11));
    writeBytes(dir, "customer/broken.png", "garbage");

    // pack decides whether the fixture's pack is configured at all; webRequests is the exact
    // number of fetches the fake web must record.
    const struct {
        const char *what;
        bool pack;
        PictureKind kind;
        TListData row;
        QString customerFile;
        Action action;
        Source source;
        QSize size;
        int webRequests;
    } cases[] = {
        {"packed photo",
         true,
         PictureKind::Photo,
         product("100001", "", ""),
         {},
         Action::Show,
         Source::Pack,
         {40, 30},
         0},
        {"packed thumbnail",
         true,
         PictureKind::Thumbnail,
         product("100001", "", ""),
         {},
         Action::Show,
         Source::Pack,
         {8, 8},
         0},
        {"packed high-res JPEG",
         true,
         PictureKind::HiResPhoto,
         product("", "", "100001"),
         {},
         Action::Show,
         Source::Pack,
         {120, 90},
         0},
        {"packed symbol",
         true,
         PictureKind::Symbol,
         product("", "201", ""),
         {},
         Action::Show,
         Source::Pack,
         {20, 20},
         0},
        {"packed large symbol",
         true,
         PictureKind::HiResSymbol,
         product("", "201", ""),
         {},
         Action::Show,
         Source::Pack,
         {60, 60},
         0},
        {"photo missing from pack clears",
         true,
         PictureKind::Photo,
         product("100002", "", ""),
         {},
         Action::Clear,
         Source::None,
         {},
         0},
        {"symbol missing from pack clears",
         true,
         PictureKind::Symbol,
         product("", "999", ""),
         {},
         Action::Clear,
         Source::None,
         {},
         0},
        {"web photo without pack",
         false,
         PictureKind::Photo,
         product("100002", "", ""),
         {},
         Action::Show,
         Source::Web,
         {33, 22},
         1},
        {"web high-res without pack",
         false,
         PictureKind::HiResPhoto,
         product("", "", "100002"),
         {},
         Action::Show,
         Source::Web,
         {80, 60},
         1},
        {"web 404 clears the photo",
         false,
         PictureKind::Photo,
         product("100009", "", ""),
         {},
         Action::Clear,
         Source::None,
         {},
         1},
        {"undecodable web symbol clears",
         false,
         PictureKind::Symbol,
         product("", "202", ""),
         {},
         Action::Clear,
         Source::None,
         {},
         1},
        {"no thumbnail without pack",
         false,
         PictureKind::Thumbnail,
         product("100002", "", ""),
         {},
         Action::Clear,
         Source::None,
         {},
         0},
        {"empty photo id clears",
         false,
         PictureKind::Photo,
         product("", "", ""),
         {},
         Action::Clear,
         Source::None,
         {},
         0},
        {"additional product: JPEG wins",
         true,
         PictureKind::Photo,
         product("100001", "", "", "A", "A-1"),
         {},
         Action::Show,
         Source::Customer,
         {7, 7},
         0},
        {"additional product symbol",
         false,
         PictureKind::Symbol,
         product("", "201", "", "A", "A-2"),
         {},
         Action::Show,
         Source::Customer,
         {9, 9},
         0},
        {"additional product without files",
         false,
         PictureKind::Photo,
         product("100002", "", "", "A", "A-3"),
         {},
         Action::Clear,
         Source::None,
         {},
         0},
        {"part number that names a folder",
         false,
         PictureKind::Photo,
         product("100002", "", "", "A", "../A-1"),
         {},
         Action::Clear,
         Source::None,
         {},
         0},
        {"customer key picture",
         true,
         PictureKind::Photo,
         product("100001", "", "", "F"),
         "%exedir%customer/keypic.png",
         Action::Show,
         Source::Customer,
         {11, 11},
         0},
        {"customer key file missing",
         true,
         PictureKind::Photo,
         product("100001", "", "", "F"),
         "%exedir%customer/none.png",
         Action::Show,
         Source::Pack,
         {40, 30},
         0},
        {"customer key only for configurable rows",
         true,
         PictureKind::Photo,
         product("100001", "", ""),
         "%exedir%customer/keypic.png",
         Action::Show,
         Source::Pack,
         {40, 30},
         0},
    };
    // Each case gets a new loader and a cleared request log, so no picture or fetch from an
    // earlier case can affect the result.
    for (const auto &c : cases) {
        PictureSettings s = settings;
        s.isLocalPICAvailable = c.pack;
        // Without the pack the file name is emptied as well, not just flagged off.
        s.PIC_Filename = c.pack ? packPath : QString();
        web.requests.clear();
        PictureLoader loader(&web);
        loader.setSettings(s);
        const PictureResult r = loadNow(loader, c.kind, c.row, c.customerFile);
        EXPECT_EQ(r.action, c.action) << c.what;
        EXPECT_EQ(r.source, c.source) << c.what;
        // A shown result is checked by its size; a cleared one must carry no image at all.
        if (c.action == Action::Show)
            EXPECT_EQ(r.image.size(), c.size) << c.what;
        else
            EXPECT_TRUE(r.image.isNull()) << c.what;
        // Every packed case expects 0 requests, including the ones missing from the pack, so a
        // pack is never backed up by the web; a thumbnail without a pack also expects none.
        EXPECT_EQ(web.requests.size(), c.webRequests) << c.what;
    }

    // A customer picture that exists but is no picture is reported, not silently skipped.
    PictureLoader loader(&web);
    // Fixture settings with no pack enabled; the row kind "F" lets the customer file apply, since
    // an ordinary row ignores it (see the last case).
    loader.setSettings(settings);
    const PictureResult broken = loadNow(loader, PictureKind::Photo, product("1", "", "", "F"),
                                         QStringLiteral("%exedir%customer/broken.png"));
    // Keep rather than Clear: the picture shown before stays, and customerError carries the
    // reason.
    EXPECT_EQ(broken.action, Action::Keep);
    EXPECT_FALSE(broken.customerError.isEmpty());
}

// Addresses come straight from the row's ids, percent-encoded: "S 1" becomes S%201 and "P#2"
// becomes P%232, while the DXF address uses FileServer instead of Protocol.
TEST_F(PictureLoaderTest, AddressesFollowTheIdsAndAreEncoded)
{
    PictureLoader loader(&web);
    loader.setSettings(settings);
    const PictureAddresses a = loader.addresses(product("S 1", "77", "P#2"));
    EXPECT_EQ(a.Image_SI0_URL, QString(kProtocol + "cat/xqarto/data/SI1/S%201.png"));
    EXPECT_EQ(a.ImageSym_URL, QString(kProtocol + "cat/xqarto/data/SY1/77.png"));
    EXPECT_EQ(a.ImageSymDXF_URL,
              "https://files.kavro.com/Public/PNEUMATIC/SOFTWARE_SERVICE/Pictures/DXF/77.dxf");
    EXPECT_EQ(a.ImagePICHiRes_URL, QString(kProtocol + "cat/xqarto/data/PIC/P%232.jpg"));

    // The photo address is built even for an empty SIG_ (ending in "/.png"), whereas an empty SYM_
    // or PIC_ gives no address at all.
    const PictureAddresses none = loader.addresses(product("", "", ""));
    EXPECT_EQ(none.Image_SI0_URL, QString(kProtocol + "cat/xqarto/data/SI1/.png"));
    EXPECT_TRUE(none.ImageSym_URL.isEmpty());
    EXPECT_TRUE(none.ImagePICHiRes_URL.isEmpty());
}

TEST_F(PictureLoaderTest, LateWebAnswersGoNowhereOnceTheReceiverHasGone)
{
    // Deferred answers wait in the fake until release(), which models a slow network.
    web.deferred = true;
    PictureLoader loader(&web);
    loader.setSettings(settings);
    int calls = 0;
    {
        // Destroyed at the end of this scope, while its fetch is still waiting.
        QObject receiver;
        loader.load(PictureRequest{PictureKind::Photo, product("100002", "", ""), {}, {}},
                    &receiver, [&](const PictureResult &) { ++calls; });
        EXPECT_EQ(calls, 0); // nothing waits for the answer
    }
    QObject alive;
    PictureResult got;
    loader.load(PictureRequest{PictureKind::Photo, product("100002", "", ""), {}, {}}, &alive,
                [&](const PictureResult &r) {
                    ++calls;
                    got = r;
                });
    // Delivers both waiting answers; only the living receiver's callback runs, so calls ends at 1
    // rather than 2.
    web.release();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.source, Source::Web);
}

TEST_F(PictureLoaderTest, SavedPicturesKeepTheirOwnEncoding)
{
    PictureSettings s = settings;
    s.isLocalPICAvailable = true;
    s.PIC_Filename = packPath;
    PictureLoader loader(&web);
    loader.setSettings(s);
    // loadBlocking returns the result directly; the high-res picture comes from the pack, which
    // holds it as a JPEG.
    const PictureResult jpeg =
        loader.loadBlocking({PictureKind::HiResPhoto, product("", "", "100001"), {}, {}});
    // The .bmp name is deliberate: sniffing the written bytes still finds a JPEG, so saveAs writes
    // the encoded bytes as they are rather than re-encoding to match the extension.
    const QString target = dir.filePath("export_PIC.bmp");
    ASSERT_TRUE(PictureLoader::saveAs(jpeg, target));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(ImageCodec::sniff(f.readAll()), ImageCodec::Format::Jpeg);

    const PictureResult empty =
        loader.loadBlocking({PictureKind::Photo, product("", "", ""), {}, {}});
    // A cleared result has nothing to save: the call fails and leaves no file behind.
    EXPECT_FALSE(PictureLoader::saveAs(empty, dir.filePath("none.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.png")));
}

TEST_F(PictureLoaderTest, ThumbnailsAreDecodedSmall)
{
    PackWriter w;
    // Thumbnails are read from this member of the pack.
    w.addMember("Si0/5.png", pngBytes(24, 24));
    PictureLoader loader(&web);
    loader.setSettings(overPack("t.PIC", w));
    // thumbnail returns the image directly, and a null image when the id is not in the pack;
    // neither case falls back to the web.
    EXPECT_EQ(loader.thumbnail(product("5", "", "")).size(), QSize(24, 24));
    EXPECT_TRUE(loader.thumbnail(product("6", "", "")).isNull());
    EXPECT_TRUE(web.requests.isEmpty());
}

// Pack pictures follow the product, the kind and the decoding size asked for, shown by turns,
// and the pack the loader was last given.
TEST_F(PictureLoaderTest, PackPicturesFollowTheRequestAndThePack)
{
    // Two packs with different sizes under the same member name, so the size shows which pack and
    // which entry answered.
    PackWriter first;
    first.addMember("SI1/7.png", pngBytes(30, 20));
    first.addMember("SI1/8.png", pngBytes(16, 16));
    first.addMember("pic/7.jpg", jpegBytes(800, 600));
    PackWriter second;
    second.addMember("SI1/7.png", pngBytes(12, 10));
    PictureLoader loader(&web);
    loader.setSettings(overPack("first.PIC", first));
    const TListData row = product("7", "", "7");

    const PictureResult photo = loadNow(loader, PictureKind::Photo, row);
    ASSERT_EQ(photo.image.size(), QSize(30, 20));
    // Back and forth between two products: each keeps its own photo.
    const TListData other = product("8", "", "");
    // Two rounds of switching between products 8 and 7; the encoded bytes must stay identical, so
    // photo 7 is never replaced by photo 8.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(loadNow(loader, PictureKind::Photo, other).image.size(), QSize(16, 16));
        const PictureResult again = loadNow(loader, PictureKind::Photo, row);
        EXPECT_EQ(again.image.size(), QSize(30, 20));
        EXPECT_EQ(again.encoded, photo.encoded);
    }
    // Another kind and another decoding size of the same product are their own pictures.
    EXPECT_EQ(loadNow(loader, PictureKind::HiResPhoto, row).image.size(), QSize(800, 600));
    // A decoding size of 100x75 gives a smaller image (width between 100 and 800, not exactly
    // 100); the full-size request after it must still get 800x600, so one size never stands in for
    // another.
    const PictureResult small = loader.loadBlocking({PictureKind::HiResPhoto, row, {}, {100, 75}});
    EXPECT_LT(small.image.width(), 800);
    EXPECT_GE(small.image.width(), 100);
    EXPECT_EQ(loadNow(loader, PictureKind::HiResPhoto, row).image.size(), QSize(800, 600));

    // After the switch, photo 7 comes from the second pack (12x10), and the high-res picture,
    // which only the first pack held, is cleared instead of served from the first pack.
    loader.setSettings(overPack("second.PIC", second));
    EXPECT_EQ(loadNow(loader, PictureKind::Photo, row).image.size(), QSize(12, 10));
    EXPECT_EQ(loadNow(loader, PictureKind::HiResPhoto, row).action, Action::Clear);
    EXPECT_TRUE(web.requests.isEmpty());
}
