/*
 * Tests the configuration check: CadParameters' reading of the service answer and its caption and
 * message builders, then, through DetailMainWindow, the check button that sends the typed codes to
 * the standIn service and, when the answer names another product of the list, shows that product
 * anew with the service's codes. MainWindowConfiguration shows a configurable row (BTN_ "F"),
 * caches the controller and the two code fields, clears recorded prompts, and its runCheck waits
 * for the controller's checked signal. The picture fixtures serve colour-coded photos from standIn
 * or from a picture pack written before activation, the keys fixture loads a customer key file,
 * and the last tests cover answers that allow no jump and a held check dropped when the product is
 * shown again.
 */
#include "DetailMainWindow.h"
#include "catalogue/ProductList.h"
#include "productinfo/CadParameters.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/CatalogueFixture.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QTreeWidget>

#include <algorithm>

namespace {

QString cadAnswer(const QString &inner)
{
    // Every answer in these tests shares this envelope around its inner nodes.
    return u"<xQarto:Document><xQarto:ApplicationParameter><xQartoDocument>" + inner +
           u"</xQartoDocument></xQarto:ApplicationParameter></xQarto:Document>";
}

TEST(CadParameters, AnswerNeedsAllFiveNodesForTheCheck)
{
    // IDCODE1 is escaped twice: the XML parser leaves &#x22;, and read turns that into a quote,
    // giving A"B; an empty IDCODE2 reads as an empty string.
    const QString all = cadAnswer("<CADParameters>{NB=5}</CADParameters><CADIsConfigured>X"
                                  "</CADIsConfigured><PartNo Value=\"123\"/><IDCODE1>A&amp;#x22;B"
                                  "</IDCODE1><IDCODE2/>");
    const auto a = CadParameters::read(all);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->parameters, "{NB=5}");
    EXPECT_EQ(a->partNo, "123");
    EXPECT_EQ(a->id1, "A\"B");
    EXPECT_EQ(a->id2, "");
    const QString noPartNo = cadAnswer("<CADParameters>{NB=5}</CADParameters><CADIsConfigured/>"
                                       "<IDCODE1>A</IDCODE1><IDCODE2/>");
    // Without PartNo the answer is refused unless the second argument is true, and then the
    // parameters are still read; malformed input is always refused.
    EXPECT_FALSE(CadParameters::read(noPartNo));
    ASSERT_TRUE(CadParameters::read(noPartNo, true));
    EXPECT_EQ(CadParameters::read(noPartNo, true)->parameters, "{NB=5}");
    EXPECT_FALSE(CadParameters::read(QStringLiteral("<broken")));
}

TEST(CadParameters, ConfigureCaptionAndCheckMessages)
{
    // With the fourth argument true both codes follow the label joined by '|'; with it false the
    // second code is left out, and in the second case the caption takes the last argument instead
    // of the first code.
    EXPECT_EQ(CadParameters::configureCaption(" Configure", "QL5", "A7B", true, "T"),
              " Configure QL5|A7B");
    EXPECT_EQ(CadParameters::configureCaption(" Configure", "123456", "", false, "QL5-M"),
              " Configure QL5-M");
    EXPECT_EQ(CadParameters::configureCaption(" Configure", "QL5", "hidden", false, "T"),
              " Configure QL5");
    // Different part numbers set partNoColumn and put each side on one line as "part - id1  id2",
    // first the values sent, then those returned, each with its own mark.
    const auto jumped = CadParameters::checkMessage("1", "a", "b", "2", "c", "d");
    ASSERT_TRUE(jumped);
    EXPECT_TRUE(jumped->partNoColumn);
    EXPECT_EQ(jumped->text, QStringLiteral("\u2716 1 - a  b\n\u2714 2 - c  d"));
    // Same part number but different codes: part number and codes go on separate lines, with a
    // blank line between the two sides.
    const auto codes = CadParameters::checkMessage("1", "a", "", "1", "A", "");
    ASSERT_TRUE(codes);
    EXPECT_FALSE(codes->partNoColumn);
    EXPECT_EQ(codes->text, QStringLiteral("\u2716 1\na  \n\n\u2714 1\nA  "));
    // When both sides are equal there is no message.
    EXPECT_FALSE(CadParameters::checkMessage("1", "a", "", "1", "a", ""));
}

class MainWindowConfiguration : public DetailMainWindow {
protected:
    // The boxes shown since the product was shown: caption|text.
    QStringList boxes()
    {
        QStringList out;
        // Only Message prompts count, each as its title and text joined by '|'.
        for (const ScriptedPrompts::Asked &a : scriptedPrompts(main->prompts()).asked)
            if (a.kind == ScriptedPrompts::Kind::Message)
                out << a.title + u'|' + a.text;
        return out;
    }
    ConfigurationController *check = nullptr;
    QLineEdit *id1 = nullptr;
    QLineEdit *id2 = nullptr;

    // Shows the n-th configurable product of the list.
    TListData showConfigurable(int n)
    {
        showAllProducts();
        CatalogueView *view = main->findChild<CatalogueView *>();
        for (int r : list().order())
            if (list().isVisible(r) && list().row(r).BTN_ == u"F" && n-- == 0) {
                view->Focus_and_Select_Node(r);
                main->catalogueView->ShowProductInformation(false);
                break;
            }
        check = main->configurationController();
        // Prompts are cleared after the product is shown, so boxes() only holds what the check
        // asks.
        scriptedPrompts(main->prompts()).clear();
        id1 = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
        id2 = main->findChild<QLineEdit *>(QStringLiteral("EditID2"));
        return shown();
    }
    void runCheck()
    {
        // The spy exists before the click, so a checked signal sent at once is still caught.
        QSignalSpy done(check, &ConfigurationController::checked);
        auto *button = main->findChild<QAbstractButton *>(QStringLiteral("BtnCheckConfiguration"));
        // Once the panel has settled around the shown product.
        waitUntil([&] { return RealInput::whyNotReachable(button).isEmpty(); });
        ASSERT_TRUE(RealInput::click(button));
        ASSERT_TRUE(done.wait(kPatienceMs));
    }
    QStringList quickDataSheet()
    {
        QStringList rows;
        auto *sheet = main->findChild<QTreeWidget *>(QStringLiteral("QuickDatasheetRows"));
        // A missing or hidden sheet gives an empty list, so waits on its size keep waiting.
        if (sheet && sheet->isVisible())
            for (int i = 0; i < sheet->topLevelItemCount(); ++i)
                rows << sheet->topLevelItem(i)->text(0) + u'=' + sheet->topLevelItem(i)->text(1);
        return rows;
    }
    QColor shownPhoto()
    {
        const QImage photo =
            PicturePanels::pictureOf(main->findChild<QLabel *>(QStringLiteral("Image_SI0")));
        // Samples the photo at three quarters of its width and height; a null picture gives a
        // default QColor.
        return photo.isNull() ? QColor()
                              : photo.pixelColor(photo.width() * 3 / 4, photo.height() * 3 / 4);
    }
};

TEST_F(MainWindowConfiguration, ServiceNamesAnotherProductOfTheList)
{
    const TListData other = showConfigurable(1);
    const TListData row = showConfigurable(0);
    ASSERT_EQ(row.BTN_, u"F");
    standIn.data().cad.insert(row.PARTNO_, {"{NB=5}", "X", other.PARTNO_, "QLVX-NORM", ""});
    id1->setText(QStringLiteral(" QLVX-TYPED "));
    id2->hide();
    // Text left in the hidden field must not reach the request, which asserts an empty IDCODE2.
    id2->setText(QStringLiteral("left over")); // hidden: counts as empty
    runCheck();
    const RecordedRequest &r = standIn.requests().back();
    // The sent IDCODE1 is trimmed; the box still shows the text as typed, spaces included.
    EXPECT_EQ(r.query(QStringLiteral("IDCODE1")), QStringLiteral("QLVX-TYPED"));
    EXPECT_EQ(r.query(QStringLiteral("IDCODE2")), QString());
    EXPECT_EQ(r.query(QStringLiteral("PartNo")), row.PARTNO_);
    EXPECT_EQ(shown().PARTNO_, other.PARTNO_);
    EXPECT_EQ(id1->text(), QStringLiteral("QLVX-NORM"));
    EXPECT_EQ(check->state(), TConfigurationState::csOK);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].contains(u"\u2716 " + row.PARTNO_ + u" -  QLVX-TYPED "))
        << qPrintable(boxes()[0]);
    EXPECT_TRUE(boxes()[0].contains(u"\u2714 " + other.PARTNO_ + u" - QLVX-NORM"))
        << qPrintable(boxes()[0]);
}

// The product the service names is shown anew, as a typed search shows it: its quick data sheet and
// its high-resolution photo replace those of the product checked.
// The pictures of a configurable product: its photo in grey, its high-resolution photo in a colour
// of its own.
QColor colourOf(const QString &partNo)
{
    // One of six hues 60 degrees apart at full saturation and value, from the part number's hash:
    // a hash of 8 gives 8 % 6 = 2 and hue 120. Two part numbers can share a hue, which the
    // pictures test asserts against.
    return QColor::fromHsv(int(qHash(partNo) % 6) * 60, 255, 255);
}

bool looksLike(QColor shown, QColor expected)
{
    // The hue distance wraps around the circle: hues 350 and 10 give apart 340, so min(340, 20) =
    // 20, which is not below 20 and fails; the saturation bound rejects the grey pictures.
    const int apart = std::abs(shown.hsvHue() - expected.hsvHue());
    return shown.hsvSaturation() > 150 && std::min(apart, 360 - apart) < 20;
}

class MainWindowConfigurationPictures : public MainWindowConfiguration {
protected:
    // Makes the panel take its pictures from standIn.
    bool picturesFromTheStandIn() const override { return true; }
    // The product the service names is shown anew, as a typed search shows it: its quick data
    // sheet and its high-resolution photo replace those of the product checked.
    void jumpShowsTheNamedProductAnew()
    {
        const TListData other = showConfigurable(1);
        const TListData row = showConfigurable(0);
        ASSERT_FALSE(row.PIC_.isEmpty());
        ASSERT_FALSE(other.PIC_.isEmpty());
        ASSERT_FALSE(looksLike(colourOf(row.PARTNO_), colourOf(other.PARTNO_)));
        WebStandIn::Data &data = standIn.data();
        // Four features for the checked product and two for the named one, so the sheet's row
        // count tells which product is shown.
        data.topFeatures.insert(
            row.PARTNO_,
            {{"Size", "32"}, {"Port", "G1/8"}, {"Stroke", "25 mm"}, {"Pressure", "1 - 10 bar"}});
        data.topFeatures.insert(other.PARTNO_, {{"Size", "50"}, {"Port", "G1/4"}});
        // Both products get a grey SI1 picture and a high-resolution photo in their own colour, so
        // the sampled colour tells which photo is shown.
        for (const TListData &t : {row, other}) {
            data.pictures.insert(u"SI1/" + t.SIG_ + u".png",
                                 PackFixtures::pngBytes(40, 30, Qt::gray));
            data.pictures.insert(u"PIC/" + t.PIC_ + u".jpg",
                                 PackFixtures::jpegBytes(40, 30, colourOf(t.PARTNO_)));
        }
        // The answer's fields, as these tests use them: parameters, a configured flag ("X" here,
        // empty for an incomplete configuration), the named part number, then the returned id1 and
        // id2.
        data.cad.insert(row.PARTNO_, {"{NB=5}", "X", other.PARTNO_, "QLVX-NORM", ""});

        // The user has dragged the detail area larger, which leaves room for the quick data
        // sheet, and types the part number.
        auto *splitter = main->findChild<QSplitter *>(QStringLiteral("SplitterTop"));
        ASSERT_TRUE(splitter);
        QWidget *handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        ASSERT_TRUE(RealInput::press(handle, grip));
        ASSERT_TRUE(RealInput::moveTo(handle, grip + QPoint(0, 150)));
        ASSERT_TRUE(RealInput::release(handle, grip));
        ASSERT_TRUE(RealInput::typeInto(id1, row.PARTNO_));
        ASSERT_TRUE(waitUntil([&] { return shown().PARTNO_ == row.PARTNO_; }));
        ASSERT_TRUE(waitUntil([&] { return quickDataSheet().size() == 4; }))
            << qPrintable(quickDataSheet().join(u", "));
        ASSERT_TRUE(waitUntil([&] { return looksLike(shownPhoto(), colourOf(row.PARTNO_)); }));
        // The typed text is kept to compare, trimmed, with the IDCODE1 the check sends.
        const QString typed = id1->text();

        runCheck();
        EXPECT_EQ(standIn.requests().back().query(QStringLiteral("IDCODE1")), typed.trimmed());
        ASSERT_EQ(shown().PARTNO_, other.PARTNO_);
        EXPECT_TRUE(waitUntil([&] {
            return quickDataSheet() ==
                   QStringList{QStringLiteral("Size=50"), QStringLiteral("Port=G1/4")};
        })) << qPrintable(quickDataSheet().join(u", "));
        EXPECT_TRUE(waitUntil([&] { return looksLike(shownPhoto(), colourOf(other.PARTNO_)); }))
            << qPrintable(shownPhoto().name());
        EXPECT_EQ(id1->text(), QStringLiteral("QLVX-NORM"));
        EXPECT_EQ(check->state(), TConfigurationState::csOK);
    }
};

TEST_F(MainWindowConfigurationPictures, NamedProductIsShownAnewWithItsSheetAndPhoto)
{
    jumpShowsTheNamedProductAnew();
}

// The same with the picture pack, whose pictures arrive at once.
class MainWindowConfigurationWithPack : public MainWindowConfigurationPictures {
protected:
    // Both folders are temporary: exe gets the pack file and perUser stands as the per-user
    // folder.
    QTemporaryDir exe;
    QTemporaryDir perUser;
    void beforeActivation() override
    {
        ProductList all;
        all.build(CatalogueFixture::release(), {});
        PackWriter pack;
        pack.setExtensions(".png;.jpg");
        QSet<QString> added;
        for (int r : all.order()) {
            const TListData &t = all.row(r);
            // Rows sharing an already added PIC_ or SIG_ are skipped, so each member name is added
            // at most once.
            if (t.BTN_ != u"F" || t.PIC_.isEmpty() || added.contains(t.PIC_) ||
                added.contains(t.SIG_))
                continue;
            added << t.PIC_ << t.SIG_;
            pack.addMember("SI1/" + t.SIG_.toLatin1() + ".png",
                           PackFixtures::pngBytes(40, 30, Qt::gray));
            pack.addMember("pic/" + t.PIC_.toLatin1() + ".jpg",
                           PackFixtures::jpegBytes(40, 30, colourOf(t.PARTNO_)));
        }
        ASSERT_TRUE(pack.write(exe.filePath(QStringLiteral("202107.PIC"))));
        // Both paths are given with a trailing '/'.
        main->context().ExeDir = exe.path() + u'/';
        main->context().APP_Pfad = perUser.path() + u'/';
    }
};

TEST_F(MainWindowConfigurationWithPack, NamedProductIsShownAnewWithItsSheetAndPhoto)
{
    jumpShowsTheNamedProductAnew();
}

// A customer key file is loaded: the product the service names is still shown with the service's
// codes, not with a key's template, and the box says so.
class MainWindowConfigurationWithKeys : public MainWindowConfiguration {
protected:
    QTemporaryDir folder;
    void beforeActivation() override
    {
        useAddOnFile(folder, "AdditionalSearchkey.txt",
                     "[Settings]\nAdditionalSearchDescription=ACME No.\n"
                     "[Additional_SearchKey]\nK-1=5230147;;;\n");
    }
};

TEST_F(MainWindowConfigurationWithKeys, ServiceCodesSurviveTheJumpToItsProduct)
{
    ASSERT_TRUE(main->findChild<QWidget *>(QStringLiteral("PanelAddSearchKey"))->isVisible());
    const TListData other = showConfigurable(1);
    const TListData row = showConfigurable(0);
    // A fifth field of "B-2" must reach the second code field and the box, showing a key's
    // template does not replace the service's codes.
    standIn.data().cad.insert(row.PARTNO_, {"{NB=5}", "X", other.PARTNO_, "QLVX-NORM", "B-2"});
    id1->setText(QStringLiteral("QLVX-TYPED"));
    runCheck();
    ASSERT_EQ(shown().PARTNO_, other.PARTNO_);
    EXPECT_EQ(id1->text(), QStringLiteral("QLVX-NORM"));
    EXPECT_EQ(id2->text(), QStringLiteral("B-2"));
    EXPECT_EQ(check->state(), TConfigurationState::csOK);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].contains(u"\u2714 " + other.PARTNO_ + u" - QLVX-NORM  B-2"))
        << qPrintable(boxes()[0]);
}

TEST_F(MainWindowConfiguration, NoJumpWithoutAnExactPartNumberOfTheList)
{
    const TListData row = showConfigurable(0);
    // An unknown part number and an empty one both leave the shown product unchanged while the
    // codes still take the service's values; the box uses the same-part layout.
    for (const QString &named : {QStringLiteral("9999999"), QString()}) {
        standIn.data().cad.insert(row.PARTNO_, {"{NB=5}", "X", named, "QLVX-NORM", ""});
        id1->setText(QStringLiteral("QLVX-TYPED"));
        // Cleared on each pass so boxes() counts only this pass's box.
        scriptedPrompts(main->prompts()).clear();
        runCheck();
        EXPECT_EQ(shown().PARTNO_, row.PARTNO_);
        EXPECT_EQ(id1->text(), QStringLiteral("QLVX-NORM"));
        EXPECT_EQ(check->state(), TConfigurationState::csOK);
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_TRUE(boxes()[0].contains(u"\u2714 " + row.PARTNO_ + u"\nQLVX-NORM"));
    }
    // An incomplete configuration: red, the fields as they were.
    standIn.data().cad.insert(row.PARTNO_, {"{NB=5}", "", row.PARTNO_, "OTHER", ""});
    id1->setText(QStringLiteral("QLVX-HALF"));
    runCheck();
    EXPECT_EQ(check->state(), TConfigurationState::csNOTOK);
    EXPECT_EQ(id1->text(), QStringLiteral("QLVX-HALF"));
}

TEST_F(MainWindowConfiguration, HeldCheckNeverLandsOnTheNextProduct)
{
    const TListData row = showConfigurable(0);
    // Requests to this path are held, so the first check stays waiting.
    standIn.hold("/cat/xqarto/");
    // The checks sent; the panel's own requests (its quick data sheet) do not count.
    const auto checks = [this] {
        return std::count_if(
            standIn.requests().begin(), standIn.requests().end(),
            [](const RecordedRequest &r) { return r.target.contains("xR=Qarto3WebCadenasV2"); });
    };
    auto *button = main->findChild<QAbstractButton *>(QStringLiteral("BtnCheckConfiguration"));
    waitUntil([&] { return RealInput::whyNotReachable(button).isEmpty(); });
    ASSERT_TRUE(RealInput::click(button));
    ASSERT_TRUE(waitUntil([&] { return checks() == 1; }));
    // While the first check waits, a second click sends nothing, as the count after the pause
    // shows.
    ASSERT_TRUE(RealInput::click(button)); // ignored while the first waits
    auto *quantity = main->findChild<QLineEdit *>(QStringLiteral("EditNo"));
    // The quantity field still takes input while the check waits.
    ASSERT_TRUE(RealInput::typeInto(quantity, QStringLiteral("3")));
    EXPECT_EQ(quantity->text(), QStringLiteral("3"));
    // Gives a second request time to go out, should one be sent.
    QTest::qWait(100);
    EXPECT_EQ(checks(), 1);
    EXPECT_TRUE(check->isWaiting());
    // Showing the product again drops the waiting check: the state returns to csUndefined and the
    // same product stays shown.
    main->catalogueView->ShowProductInformation(false);
    EXPECT_FALSE(check->isWaiting());
    EXPECT_EQ(check->state(), TConfigurationState::csUndefined);
    EXPECT_EQ(shown().PARTNO_, row.PARTNO_);
}

} // namespace
