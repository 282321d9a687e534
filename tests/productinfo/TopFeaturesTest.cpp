#include "productinfo/TopFeatures.h"

#include "DetailMainWindow.h"
#include "app/CompositionAdapters.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/ui/list/ProductListLayout.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "productinfo/ui/panel/TopFeaturesController.h"
#include "support/CopyDialogAnswers.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "ui_ExportFormMulit.h"
#include "ui_MainForm.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Numbers features from 1 and inserts names and values unescaped. So "<" or "&" give a reply that
// is not valid XML, which the Unreadable case uses.
QString answer(const QList<QPair<QString, QString>> &features)
{
    QString f;
    int no = 0;
    for (const auto &[n, v] : features)
        f += u"<f no=\"" + QString::number(++no) + u"\"><n>" + n + u"</n><v>" + v + u"</v></f>";
    return u"<?xml version=\"1.0\"?><topFeatures><p><n>" + f + u"</n></p></topFeatures>";
}

struct GapCase {
    const char *name;
    QList<QPair<QString, QString>> features;
    TopFeaturePlaces expected;
};

class TopFeatureGaps : public ::testing::TestWithParam<GapCase> {};

// Parsing makes one pass: a feature with no value is dropped and the later ones move up, and the
// freed last place repeats the last name with an empty value. In FirstTwoWithoutValue, A is
// dropped and B moves into place one, but keeps its empty value because there is no second pass.
// Fewer than five are padded with empty pairs, and an unreadable answer gives none.
TEST_P(TopFeatureGaps, OnePassMovesLaterFeaturesUp)
{
    EXPECT_EQ(TopFeatures::parse(answer(GetParam().features)), GetParam().expected);
}

using P = std::pair<QString, QString>;
INSTANTIATE_TEST_SUITE_P(
    Answers, TopFeatureGaps,
    ::testing::Values(GapCase{"AllFive",
                              {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "5"}},
                              {P{"A", "1"}, P{"B", "2"}, P{"C", "3"}, P{"D", "4"}, P{"E", "5"}}},
                      GapCase{"SecondWithoutValue",
                              {{"A", "1"}, {"B", ""}, {"C", "3"}, {"D", "4"}, {"E", "5"}},
                              {P{"A", "1"}, P{"C", "3"}, P{"D", "4"}, P{"E", "5"}, P{"E", ""}}},
                      GapCase{"FirstTwoWithoutValue",
                              {{"A", ""}, {"B", ""}, {"C", "3"}, {"D", "4"}, {"E", "5"}},
                              {P{"B", ""}, P{"C", "3"}, P{"D", "4"}, P{"E", "5"}, P{"E", ""}}},
                      GapCase{"Fewer", {{"A", "1"}}, {P{"A", "1"}, P{}, P{}, P{}, P{}}},
                      GapCase{"Unreadable", {{"<", "&"}}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

CatalogueServiceConfig serviceAt(const QString &base)
{
    CatalogueServiceConfig c;
    c.Protocol = base;
    c.LangPortal = QStringLiteral("en-gb_gb");
    return c;
}

// The request path and query are built from LangPortal and the part number. Unlike parse,
// FeatureList drops features without values instead of keeping five places. The callback runs even
// on failure: a 500 with a readable body gives an empty list, not a missing one.
TEST(CatalogueTopFeatures, AsksTheServiceAndTakesOnlyA200Answer)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    WebClient client;
    CatalogueService service(client, serviceAt(standIn.baseAddress()));
    CatalogueTopFeatures source(service);

    std::optional<FeatureList> got;
    source.requestTopFeatures(QStringLiteral("1000001"), [&](const FeatureList &f) { got = f; });
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
    // "Stroke" has no value: shown are the two others, in order.
    EXPECT_EQ(*got, (FeatureList{{"Size", "32"}, {"Pressure", "1 - 10 bar"}}));
    ASSERT_EQ(standIn.requests().size(), 1);
    EXPECT_EQ(standIn.requests().front().target,
              "/cat/en-gb_gb/Qarto3DatTopFeatures.asp?lang=en-gb_gb&parts=1000001");

    // A server error with a readable body gives nothing.
    standIn.setRoute("/cat/en-gb_gb/qarto3dattopfeatures", [](const RecordedRequest &) {
        return StandInAnswer{500, "Internal Server Error", "text/xml",
                             answer({{"A", "1"}}).toUtf8()};
    });
    got.reset();
    source.requestTopFeatures(QStringLiteral("1000001"), [&](const FeatureList &f) { got = f; });
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->isEmpty());
}

// A web client whose answers the test hands out when it likes.
class HeldWeb : public WebClient {
public:
    QList<QPair<QUrl, std::function<void(const WebResponse &)>>> pending;
    void sendAsync(const WebRequest &request,
                   std::function<void(const WebResponse &)> done) override
    {
        pending.append({request.url, std::move(done)});
    }
    void answer(int i, const QString &body) { pending[i].second({200, body.toUtf8(), {}, "OK"}); }
};

TEST(TopFeaturesController, ResponsiveWhileWaitingAndLateAnswersDropped)
{
    QWidget window;
    auto *sheet = new QWidget(&window);
    sheet->setObjectName(QStringLiteral("QuickDatasheet"));
    auto *edit = new QLineEdit(&window);
    // Creating the layout with the window as parent installs it as the window's layout. layout()
    // below returns it.
    new QVBoxLayout(&window);
    window.layout()->addWidget(sheet);
    window.layout()->addWidget(edit);
    window.show();
    HeldWeb web;
    CatalogueService service(web, serviceAt(QStringLiteral("http://127.0.0.1:1/")));
    QPushButton dataSheet;
    // The address is never contacted, because HeldWeb keeps every request.
    TopFeaturesController features(window, *sheet, dataSheet, service);

    features.PrepareQuickDataSheet(QStringLiteral("A1"));
    ASSERT_EQ(web.pending.size(), 1);
    // The answer is held: the window goes on taking input.
    QTest::keyClicks(edit, QStringLiteral("typed"));
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));

    // After productChanged, the answer to A's request must be ignored when it arrives: the tree
    // stays empty below.
    features.productChanged(); // another product is shown
    features.PrepareQuickDataSheet(QStringLiteral("B2"));
    ASSERT_EQ(web.pending.size(), 2);
    // B2 shown again while its sheet is still asked: not asked twice.
    features.productChanged();
    // B is asked again while its request is still pending, so the pending count stays 2.
    features.PrepareQuickDataSheet(QStringLiteral("B2"));
    ASSERT_EQ(web.pending.size(), 2);
    web.answer(0, answer({{"Of A", "1"}}));
    auto *rows = window.findChild<QTreeWidget *>(QStringLiteral("QuickDatasheetRows"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    // The value's entities decode to "<b>40", which is shown as plain text, not markup.
    web.answer(1, answer({{"Of B", "2"}, {"Size", "&lt;b&gt;40"}}));
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("Of B"));
    EXPECT_EQ(rows->topLevelItem(1)->text(1), QStringLiteral("<b>40"));
}

using MainWindowTopFeatures = DetailMainWindow;

TEST_F(MainWindowTopFeatures, EnlargedPhotoShowsTheShownProductsFeatures)
{
    const TListData row = shown();
    standIn.data().topFeatures.insert(
        row.PARTNO_,
        {{"Size", "32"}, {"Stroke", ""}, {"Pressure", "1 - 10 bar"}, {"Port", "G1/8"}});
    PicturePanels *pictures = main->productInfoController()->pictures();
    ASSERT_NE(pictures, nullptr);
    QSignalSpy filled(main->topFeaturesController(), &TopFeaturesController::quickDataSheetFilled);
    // The enlarged photo asks for its own sheet. "Stroke" has no value, so three rows are
    // expected. Label3 shows the second feature's name with a leading space, Label4's tooltip
    // holds name and value on two lines, and Label7 stays hidden.
    pictures->ShowHiResPhoto(row, false, true); // as the enlarged photo does when it opens
    ASSERT_TRUE(filled.wait(kPatienceMs));
    auto *rows = main->findChild<QTreeWidget *>(QStringLiteral("QuickDatasheetRows"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->topLevelItemCount(), 3);
    EXPECT_EQ(rows->topLevelItem(2)->text(0), QStringLiteral("Port"));
    auto *photo = main->findChild<QWidget *>(QStringLiteral("PanelPhotoHiRes"));
    EXPECT_EQ(photo->findChild<QLabel *>(QStringLiteral("Label3"))->text(),
              QStringLiteral(" Pressure"));
    EXPECT_EQ(photo->findChild<QLabel *>(QStringLiteral("Label4"))->toolTip(),
              QStringLiteral("Pressure\r\n1 - 10 bar"));
    EXPECT_TRUE(photo->findChild<QLabel *>(QStringLiteral("Label7"))->isHidden());
    EXPECT_TRUE(standIn.requests().back().target.endsWith(
        QByteArray(QByteArray("&parts=") + row.PARTNO_.toUtf8())));
}

TEST_F(MainWindowTopFeatures, QuickDataSheetZoomsWithTheListAndOpensTheDataSheet)
{
    const TListData row = shown();
    standIn.data().topFeatures.insert(row.PARTNO_, {{"Size", "32"}, {"Port", "G1/8"}});
    // The user drags the detail area larger, where the sheet has room for its rows.
    QWidget *handle = main->findChild<QSplitter *>(QStringLiteral("SplitterTop"))->handle(1);
    const QPoint grip = handle->rect().center();
    ASSERT_TRUE(RealInput::press(handle, grip));
    ASSERT_TRUE(RealInput::moveTo(handle, grip + QPoint(0, 200)));
    ASSERT_TRUE(RealInput::release(handle, grip));
    QSignalSpy filled(main->topFeaturesController(), &TopFeaturesController::quickDataSheetFilled);
    main->topFeaturesController()->PrepareQuickDataSheet(row.PARTNO_);
    ASSERT_TRUE(filled.wait(kPatienceMs));
    auto *rows = main->findChild<QTreeWidget *>(QStringLiteral("QuickDatasheetRows"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->topLevelItemCount(), 2);

    // The zoom slider scales the sheet with the list: its rows grow, the sheet as far as the area
    // has room (the rest scrolls), and both come back with the zoom.
    const auto rowHeight = [rows] { return rows->visualItemRect(rows->topLevelItem(1)).height(); };
    const int before = rows->height(), rowBefore = rowHeight();
    ASSERT_GT(before, 0);
    // Zoom sets the tree font's point size. Rows grow, and the sheet may grow as far as the area
    // allows. Going back to 12 must restore both heights exactly.
    main->listLayout->zoomTo(18);
    EXPECT_EQ(rows->font().pointSize(), 18);
    EXPECT_GT(rowHeight(), rowBefore);
    EXPECT_GE(rows->height(), before);
    main->listLayout->zoomTo(12);
    EXPECT_EQ(rowHeight(), rowBefore);
    EXPECT_EQ(rows->height(), before);

    // A double click opens the product's data sheet, as the data-sheet button does.
    auto recorder = std::make_shared<OpenRecorder>();
    // Swaps in a recorder for the launcher and restores the system starter before any assertion,
    // so an early ASSERT cannot leave the recorder installed.
    Launcher::instance().setStarter(recorder);
    const QRect cell = rows->visualItemRect(rows->topLevelItem(1));
    // The single click selects the row first, then the double click opens the data sheet. The
    // opened URL must equal LnkLabelDatasheet's link.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    ASSERT_EQ(recorder->opened.size(), 1u);
    const auto *datasheet = main->findChild<TLnkLabel *>(QStringLiteral("LnkLabelDatasheet"));
    ASSERT_NE(datasheet, nullptr);
    EXPECT_EQ(recorder->opened.front(), QUrl(datasheet->Link()));
}

TEST_F(MainWindowTopFeatures, CopyOfManyRowsAsksTheServiceForEachRow)
{
    std::vector<int> rows;
    // Takes the first three visible catalogue products in list order. Each gets a feature value
    // "W" plus its part number, so its row's text can be found in the copy.
    for (int r : list().order())
        if (list().isVisible(r) && list().row(r).BTN_.isEmpty() && !list().row(r).IsAccCategory &&
            rows.size() < 3)
            rows.push_back(r);
    ASSERT_EQ(rows.size(), 3u);
    QTreeView *view = main->productListPanel().ProductList();
    auto *model = main->catalogueView->model();
    view->selectionModel()->clearSelection();
    for (int r : rows) {
        standIn.data().topFeatures.insert(list().row(r).PARTNO_,
                                          {{"Width", u"W" + list().row(r).PARTNO_}});
        view->selectionModel()->select(model->indexOfRow(r),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Moves the current index to the first row with NoUpdate, leaving the three-row selection as
    // it is.
    view->selectionModel()->setCurrentIndex(model->indexOfRow(rows.front()),
                                            QItemSelectionModel::NoUpdate);
    main->catalogueView->ShowProductInformation(false);
    // The clipboard is cleared so that the HTML wait below cannot succeed on earlier content.
    QGuiApplication::clipboard()->clear();
    // The copy dialog is answered with quick data ticked. The copy then has to ask the service
    // once per row for each row's "W" value to appear.
    answerCopyDialog(main->prompts(), [](TExportFormMulit &d) {
        d.ui().CB_QuickData->setChecked(true);
        return int(mrOk);
    });
    main->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"))->click();
    ASSERT_TRUE(waitUntil([] {
        const QMimeData *m = QGuiApplication::clipboard()->mimeData();
        return m && m->hasHtml();
    }));
    const QString text = QGuiApplication::clipboard()->mimeData()->text();
    for (int r : rows)
        EXPECT_TRUE(text.contains(u"W" + list().row(r).PARTNO_)) << qPrintable(text);
}

// Against a sheet service that never answers, the user types one product after another and then
// an ID code: the sheets of the products passed are given up, their connections closed, so that
// the ID code's look-up gets one at once.
TEST_F(MainWindowTopFeatures, AnIdCodeShowsWhileTheSheetsOfEarlierProductsHang)
{
    CatalogueService &service = main->searchInput()->service();
    // The held path comes from the service's own URL builder, so it matches the path of every
    // sheet request.
    const QByteArray sheetPath = service.topFeaturesUrl(QStringLiteral("1")).path().toUtf8();
    standIn.hold(sheetPath);
    // Hanging means hanging for the whole test, not only until the client's own time-out.
    service.client().setTimeoutMs(10 * kPatienceMs);
    const auto sheetsAsked = [&](const QString &partNo) {
        return std::count_if(
            standIn.requests().begin(), standIn.requests().end(), [&](const RecordedRequest &r) {
                return r.path() == sheetPath && r.query(QStringLiteral("parts")) == partNo;
            });
    };
    const auto sheetsOpen = [&] {
        QStringList open;
        for (const RecordedRequest &r : standIn.heldOpen())
            open << r.query(QStringLiteral("parts"));
        return open;
    };
    showAllProducts();
    // The detail area dragged larger: each product shown asks for its sheet.
    QWidget *handle = main->findChild<QSplitter *>(QStringLiteral("SplitterTop"))->handle(1);
    const QPoint grip = handle->rect().center();
    ASSERT_TRUE(RealInput::press(handle, grip));
    ASSERT_TRUE(RealInput::moveTo(handle, grip + QPoint(0, 60)));
    ASSERT_TRUE(RealInput::release(handle, grip));
    // A 60-pixel drag is enough to enlarge the detail area. From then on, each shown product asks
    // for its sheet.
    ASSERT_TRUE(main->pictureSurroundings()->detailAreaEnlarged());
    QStringList partNos;
    for (int r : list().order())
        if (partNos.size() < 9 && list().isVisible(r) && !list().row(r).IsAccCategory)
            partNos << list().row(r).PARTNO_.toString();
    ASSERT_EQ(partNos.size(), 9);
    // Nine part numbers are collected. The last is kept for the ID code, and the other eight are
    // typed one after another.
    const QString last = partNos.takeLast();
    QLineEdit *edit = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_TRUE(RealInput::typeInto(edit, partNos.front()));
    for (const QString &partNo : partNos) {
        RealInput::key(Qt::Key_Escape); // selects the field's text, which the next key replaces
        RealInput::type(partNo);
        ASSERT_EQ(shown().PARTNO_.toString(), partNo);
        EXPECT_TRUE(waitUntil([&] { return sheetsAsked(partNo) > 0; })) << qPrintable(partNo);
    }
    RealInput::key(Qt::Key_Escape);
    // The ID code is looked up through the service. The wait below passes only if that look-up
    // completes while the eight earlier sheet requests are held, and at most one held request may
    // remain open.
    RealInput::type(WebStandIn::releaseIdCode(CatalogueFixture::release()->PARTNO_.IndexOf(last)));
    const auto shownPartNo = [&] {
        const int row = main->catalogueView->currentRow();
        // A negative current row means nothing is shown, so an empty part number is returned.
        return row < 0 ? QString() : list().row(row).PARTNO_.toString();
    };
    EXPECT_TRUE(waitUntil([&] { return shownPartNo() == last; })) << qPrintable(shownPartNo());
    EXPECT_TRUE(waitUntil([&] { return sheetsOpen().size() <= 1; }))
        << qPrintable(sheetsOpen().join(u", "));
}

} // namespace
