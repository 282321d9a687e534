/*
 * Tests for finding, naming and opening product documents. The plain tests call the Documents
 * helpers and LocalPacks directly on strings and a temporary folder. The fixture tests start the
 * real main window with a launcher that records each address it is asked to open, so a click is
 * checked through recorder->opened and the scripted prompts rather than through a started program.
 * Subclasses set their flags in their constructors, which run before SetUp, so beforeActivation
 * can copy whole or cut-short packs beside the program before the first activation looks for them.
 * The configured-valve test instead builds one panel and its DocumentsController by hand over a
 * fixture catalogue.
 */
#include "productinfo/Documents.h"

#include "DetailMainWindow.h"
#include "PanelHost.h"
#include "catalogue/CatalogueProductLookup.h"
#include "catalogue/CatalogueService.h"
#include "catalogue/InputState.h"
#include "catalogue/ProductSelection.h"
#include "foundation/Launcher.h"
#include "foundation/PackArchive.h"
#include "foundation/WebClient.h"
#include "platform/WindowActivation.h"
#include "productinfo/ui/documents/DocumentsController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/OpenRecorder.h"
#include "support/PackFixtures.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// acceptableName keeps relative names with sub-folders and rejects empty names, parent steps,
// absolute or share paths, full addresses, query or fragment parts, line breaks and drive
// prefixes. ExtractUrlFileName takes what follows the last slash or backslash, or the whole string
// when there is none. localDocumentNames splits on ';', drops the spaces and appends ".pdf", so
// "ds_a; ds_a _add" gives "ds_a.pdf" and "ds_a_add.pdf".
TEST(Documents, NamesFromAnswersStayInTheirFolder)
{
    for (const char *good : {"docs/1000001_en.pdf", "a.pdf", "x/y/z-1_2.pdf"})
        EXPECT_TRUE(Documents::acceptableName(QString::fromLatin1(good))) << good;
    for (const char *bad :
         {"", "../a.pdf", "docs/../../a.pdf", "/etc/passwd", "\\\\host\\a.pdf",
          "https://evil.example/a.pdf", "a.pdf?x=1", "a.pdf#p", "a\nb.pdf", "C:a.pdf"})
        EXPECT_FALSE(Documents::acceptableName(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(Documents::ExtractUrlFileName("https://h/cat/a/b.pdf"), "b.pdf");
    EXPECT_EQ(Documents::ExtractUrlFileName("c:\\x\\b.pdf"), "b.pdf");
    EXPECT_EQ(Documents::ExtractUrlFileName("b.pdf"), "b.pdf");
    EXPECT_EQ(Documents::localDocumentNames("ds_a; ds_a _add"),
              (QStringList{"ds_a.pdf", "ds_a_add.pdf"}));
    EXPECT_EQ(Documents::localDocumentNames("ds_a"), QStringList{"ds_a.pdf"});
    // The parts are joined with spaces, the '/' is dropped from the description and the language
    // is upper-cased; the true flag gives an .html name instead.
    EXPECT_EQ(Documents::datasheetFileName("123", "QL5", "Cylinder a/b", "engb", false),
              "123 QL5 Cylinder ab ENGB.pdf");
    EXPECT_TRUE(Documents::datasheetFileName("123", "", "Old", "engb", true).endsWith(".html"));
    // 63 maps to "zhcn", while 10 falls to "engb".
    EXPECT_EQ(Documents::fallbackLanguage(63), "zhcn");
    EXPECT_EQ(Documents::fallbackLanguage(10), "engb");
}

// Wraps doc elements, each with a lngid and a name, in the one-part answer document that
// readDocumentList parses.
QString docList(const QList<QPair<QString, QString>> &docs)
{
    QString d;
    for (const auto &[lng, name] : docs)
        d += u"<doc lngid=\"" + lng + u"\" name=\"" + name + u"\"/>";
    return u"<xQarto:Document><response><parts><part no=\"1\"><docs>" + d +
           u"</docs></part></parts></response></xQarto:Document>";
}

TEST(Documents, DocumentListInTheUsersLanguageElseTheFallback)
{
    // Arguments: the base address, the catalogue folder "de_de", the user's language "dede" and
    // the fallback "engb". The pair holds the first and the last acceptable name in the chosen
    // language, each joined as base + "cat/" + folder + "/" + name.
    const auto read = [](const QString &xml) {
        const auto l = Documents::readDocumentList(xml, "https://h/", "de_de", "dede", "engb");
        return QStringList{l.first, l.second};
    };
    // Three in the user's language: the first and the last.
    EXPECT_EQ(
        read(docList({{"DEDE", "a.pdf"}, {"engb", "e.pdf"}, {"dede", "b.pdf"}, {"dede", "c.pdf"}})),
        (QStringList{"https://h/cat/de_de/a.pdf", "https://h/cat/de_de/c.pdf"}));
    // No entry in "dede", so both come from the "engb" fallback, and the "fr" entry is skipped.
    EXPECT_EQ(read(docList({{"engb", "e1.pdf"}, {"fr", "f.pdf"}, {"engb", "e2.pdf"}})),
              (QStringList{"https://h/cat/de_de/e1.pdf", "https://h/cat/de_de/e2.pdf"}));
    // When every name is unacceptable, or the text is not XML, both halves are empty rather than
    // the call failing.
    EXPECT_EQ(read(docList({{"dede", "../x.pdf"}, {"dede", "https://evil/x.pdf"}})),
              (QStringList{"", ""}));
    EXPECT_EQ(read(QStringLiteral("<not xml")), (QStringList{"", ""}));
}

// Packs are found by file name alone: an empty 202107.DAT is enough to set DAT_Filename, while the
// CAT pack stays unavailable because no .CAT file exists.
TEST(Documents, PacksAreFoundInTheDataFolder)
{
    QTemporaryDir dir;
    EXPECT_FALSE(LocalPacks::find(dir.path()).isLocalDATAvailable());
    QFile(dir.filePath("202107.DAT")).open(QIODevice::WriteOnly);
    const LocalPacks p = LocalPacks::find(dir.path());
    EXPECT_EQ(p.DAT_Filename, dir.filePath("202107.DAT"));
    EXPECT_FALSE(p.isLocalCATAvailable());
}

// The main window with a recording launcher; packs beside it only where a test puts them.
class MainWindowDocuments : public DetailMainWindow {
protected:
    // Shared with the launcher, which records into it the addresses the program opens.
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    Launcher launcher{recorder, BrowserLocator({QStringLiteral("/nonexistent")})};
    // Read in beforeActivation, so subclasses must set these in their constructors, before SetUp
    // runs.
    bool withPacks = false;
    bool damaged = false; // the packs' indexes cut short

    // This runs before the first activation, which looks for the packs, so the launcher and ExeDir
    // must already be in place. The packs are copied from the folder above the test executable;
    // damaged cuts each one to 1100 bytes.
    void beforeActivation() override
    {
        main->productInfo->launcher = &launcher;
        if (!withPacks)
            return;
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../");
        for (const char *pack : {"202107.DAT", "202107.CAT"}) {
            ASSERT_TRUE(QFile::copy(built + pack, dir.filePath(pack))) << pack;
            if (damaged)
                ASSERT_TRUE(QFile::resize(dir.filePath(pack), 1100)) << pack;
        }
        main->context().ExeDir = dir.path() + u'/'; // the packs lie beside the program
    }
    // The window is destroyed first, and only then is the archive registry it used freed.
    void TearDown() override
    {
        DetailMainWindow::TearDown();
        PackRegistry::FreeArchiveRegistry();
    }
    void click(const char *name)
    {
        ASSERT_TRUE(
            RealInput::click(main->findChild<QAbstractButton *>(QString::fromLatin1(name))));
    }
    // Empty when nothing was opened, so a comparison fails readably instead of reading past the
    // end.
    QString lastOpened() const
    {
        return recorder->opened.empty() ? QString() : recorder->opened.back().toString();
    }
};

class MainWindowPackedDocuments : public MainWindowDocuments {
protected:
    MainWindowPackedDocuments() { withPacks = true; }
};

class MainWindowDamagedPacks : public MainWindowDocuments {
protected:
    MainWindowDamagedPacks() { withPacks = damaged = true; }
};

// A damaged pack is reported once, and the program goes on without it.
TEST_F(MainWindowDamagedPacks, SayErrorReadingFileOnceAndGoOnWithoutThem)
{
    // Collects the texts of the notices named PackErrorBox and checks along the way that each has
    // no title and a warning icon.
    const auto boxes = [this] {
        QStringList texts;
        for (const ScriptedPrompts::Asked &n : scriptedPrompts(main->prompts()).notices())
            if (n.name == u"PackErrorBox") {
                EXPECT_TRUE(n.title.isEmpty());
                EXPECT_EQ(n.icon, QMessageBox::Warning);
                texts << n.text;
            }
        return texts;
    };
    // Right after the start, only one notice exists, for the pack read at activation.
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Error reading file")}); // the start's pack
    ASSERT_EQ(shown().PARTNO_, QStringLiteral("5230147"));
    click("BtnDataSheet");
    // The first data-sheet click reads the other damaged pack and reports it once; the sheet then
    // opens from the web.
    EXPECT_EQ(boxes().size(), 2); // and the documents pack
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(lastOpened().startsWith(u"http")) << qPrintable(lastOpened());
    // A second click adds no notice, yet the sheet still opens again.
    click("BtnDataSheet");
    EXPECT_EQ(boxes().size(), 2);
    EXPECT_EQ(recorder->opened.size(), 2u);
}

// The picture pack beside the program, cut short: "Error reading file" once per run, not for
// every product shown; the pictures come from the catalogue service instead.
class MainWindowDamagedPicturePack : public MainWindowDocuments {
protected:
    // Also places a picture pack cut to 1100 bytes beside the program and points APP_Pfad at an
    // "app/" sub-folder of the temporary folder.
    void beforeActivation() override
    {
        MainWindowDocuments::beforeActivation();
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../");
        ASSERT_TRUE(QFile::copy(built + "202107.PIC", dir.filePath("202107.PIC")));
        ASSERT_TRUE(QFile::resize(dir.filePath("202107.PIC"), 1100));
        main->context().ExeDir = dir.path() + u'/';
        main->context().APP_Pfad = dir.filePath(QStringLiteral("app/"));
    }
};

TEST_F(MainWindowDamagedPicturePack, SaysErrorReadingFileOnce)
{
    const auto boxes = [this] {
        return scriptedPrompts(main->prompts()).noticeTexts(QStringLiteral("PackErrorBox"));
    };
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Error reading file")});
    // The user looks up another product.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto *edit = main->findChild<QLineEdit *>(QStringLiteral("EditID1"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(RealInput::typeInto(edit, QStringLiteral("733554")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shown().PARTNO_ == u"733554"; }, 5000));
    // A zero wait lets queued events run before the notices are counted again.
    QTest::qWait(0); // no new notice came
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Error reading file")});
}

// With whole packs, the sheet is extracted to a local file named after the part number, and its
// content is checked. A second click extracts and opens it again even though the first file is
// still present.
TEST_F(MainWindowPackedDocuments, DataSheetAndDocumentsComeFromThePacks)
{
    const TListData row = shown();
    ASSERT_EQ(row.PARTNO_, QStringLiteral("5230147"));
    click("BtnDataSheet");
    ASSERT_EQ(recorder->opened.size(), 1u);
    const QUrl sheet = recorder->opened.back();
    ASSERT_TRUE(sheet.isLocalFile()) << qPrintable(sheet.toString());
    EXPECT_EQ(QFileInfo(sheet.toLocalFile()).fileName(), QStringLiteral("5230147.pdf"));
    QFile pdf(sheet.toLocalFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("Data sheet of product 5230147"));
    // Again, with the file still there (open in a reader): extracted and opened once more.
    click("BtnDataSheet");
    EXPECT_EQ(recorder->opened.size(), 2u);

    ASSERT_FALSE(row.PDF_.isEmpty());
    click("BtnDocumentation");
    const QStringList names = Documents::localDocumentNames(row.PDF_);
    ASSERT_EQ(recorder->opened.size(), 2u + std::size_t(names.size()));
    EXPECT_EQ(QFileInfo(lastOpened()).fileName(), names.back());
    EXPECT_TRUE(standIn.requests().isEmpty() ||
                !standIn.requests().back().target.contains("PartInfo"));
}

// Records which windows the controller tried to bring to the front.
class ActivationRecorder : public WindowActivation {
public:
    QStringList sought;
    bool isSupported() const override { return true; }
    bool WinActivate(const QString &title) override
    {
        sought << title;
        return false;
    }
    bool sendReturn(const QString &) override { return false; }
};

// A document the pack cannot give brings the reader that may show it forward, without a word.
TEST_F(MainWindowPackedDocuments, DocumentNotInThePackSeeksItsReaderSilently)
{
    const TListData row = shown();
    const QStringList names = Documents::localDocumentNames(row.PDF_);
    ASSERT_FALSE(names.isEmpty());
    PackWriter other;
    other.addMember("other.pdf", "%PDF-1.4 other");
    QTemporaryDir packs;
    const QString cat = PackFixtures::writePack(packs, QStringLiteral("202107.CAT"), other);
    ASSERT_FALSE(cat.isEmpty());
    auto *documents = main->documentsController();
    documents->setPacks({documents->packs().DAT_Filename, cat});
    ActivationRecorder activation;
    documents->replaceWindowActivation(activation);
    scriptedPrompts(main->prompts()).clear();
    click("BtnDocumentation");
    const QStringList warnings = scriptedPrompts(main->prompts()).messages();
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join(u'\n'));
    EXPECT_TRUE(recorder->opened.empty());
    EXPECT_TRUE(activation.sought.contains(names.front() + u" - Adobe Reader"))
        << qPrintable(activation.sought.join(u'|'));
}

// The scripted prompt answers the save dialog with sheet.pdf in the temporary folder. The
// downloaded signal carries true, no message appears, and the proposed name starts with the part
// number and a space.
TEST_F(MainWindowPackedDocuments, DownloadCopiesThePackedSheet)
{
    auto *documents = main->documentsController();
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.clear();
    prompts.files.push_back(dir.filePath(QStringLiteral("sheet.pdf")));
    QSignalSpy downloaded(documents, &DocumentsController::downloaded);
    ASSERT_TRUE(RealInput::chooseCommand(
        main.get(), main->findChild<QAction *>(QStringLiteral("DownloadDatasheet"))));
    ASSERT_TRUE(waitUntil([&] { return !downloaded.isEmpty(); }));
    ASSERT_EQ(downloaded.size(), 1);
    EXPECT_TRUE(downloaded[0][0].toBool());
    EXPECT_TRUE(prompts.messages().isEmpty()); // a saved file needs no word
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::SaveFile), 1);
    const QString proposed = prompts.asked.front().text;
    EXPECT_TRUE(proposed.startsWith(u"5230147 ")) << qPrintable(proposed);
    EXPECT_TRUE(proposed.endsWith(u".pdf"));
    QFile f(dir.filePath(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

// Each download action's text is its button's tooltip followed by " -> Download", so both come
// from the same interface-language text.
TEST_F(MainWindowDocuments, DownloadEntriesAreNamedInTheInterfaceLanguage)
{
    const struct {
        const char *item, *button;
    } entries[] = {{"DownloadDatasheet", "BtnDataSheet"},
                   {"DownloadRelDatasheet", "BtnRelDataSheet"}};
    for (const auto &e : entries) {
        const QString hint =
            main->findChild<QAbstractButton *>(QString::fromLatin1(e.button))->toolTip();
        ASSERT_FALSE(hint.isEmpty()) << e.button;
        EXPECT_EQ(main->findChild<QAction *>(QString::fromLatin1(e.item))->text(),
                  hint + u" -> Download");
    }
}

TEST_F(MainWindowDocuments, FailedDownloadLeavesNoFileAndSaysSo)
{
    auto *documents = main->documentsController();
    // The sheet's address points at the stand-in, which has no such page.
    main->productInfo->language.Protocol = standIn.baseAddress();
    const QString target = dir.filePath(QStringLiteral("failed.pdf"));
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    prompts.clear();
    prompts.files.push_back(target);
    QSignalSpy downloaded(documents, &DocumentsController::downloaded);
    ASSERT_TRUE(RealInput::chooseCommand(
        main.get(), main->findChild<QAction *>(QStringLiteral("DownloadDatasheet"))));
    ASSERT_TRUE(waitUntil([&] { return !downloaded.isEmpty(); }));
    EXPECT_FALSE(downloaded[0][0].toBool());
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(prompts.count(ScriptedPrompts::Kind::Message), 1);
    EXPECT_EQ(prompts.asked.back().title + u'|' + prompts.asked.back().text,
              u"Download|The download failed: " + target);
}

// Without packs, the data sheet opens as a web address that contains the part number.
TEST_F(MainWindowDocuments, WithoutPacksTheWebSheetAndTheServicesDocuments)
{
    const TListData row = shown();
    click("BtnDataSheet");
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(lastOpened().startsWith(u"http")) << qPrintable(lastOpened());
    EXPECT_TRUE(lastOpened().contains(row.PARTNO_)) << qPrintable(lastOpened());

    // Documentation of the old portal: the service names the documents.
    main->productInfo->language.IS_ZEP = false;
    main->productInfo->language.LangxQarto = QStringLiteral("engb");
    // Of the four entries, "docs/../../secret" is not an acceptable name and "de" is another
    // language, so only first.pdf and second.pdf are opened, in that order.
    standIn.data().documents.insert(row.PARTNO_, {{"engb", "docs/first.pdf"},
                                                  {"engb", "docs/../../secret"},
                                                  {"de", "docs/de.pdf"},
                                                  {"engb", "docs/second.pdf"}});
    auto *documents = main->documentsController();
    // Shortens the pause before the second document opens, so the wait for two opened signals
    // stays short.
    documents->secondDocumentDelayMs = 50;
    QSignalSpy opened(documents, &DocumentsController::opened);
    click("BtnDocumentation");
    click("BtnDocumentation"); // ignored while the list is asked for
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_TRUE(opened[0][0].toString().endsWith(u"/docs/first.pdf"));
    EXPECT_TRUE(opened[1][0].toString().endsWith(u"/docs/second.pdf"));
    // Counts the document-list requests by path. The count must be exactly one, which proves the
    // second click was ignored.
    qsizetype lists = 0;
    for (const RecordedRequest &r : standIn.requests())
        lists += r.path().toLower().endsWith("qarto3datpartinfo.asp");
    EXPECT_EQ(lists, 1);
}

// The configurable valve is no product of the release: the detail panel and its documents
// commands over a fixture catalogue with the valve and two reference types, the valve focused;
// no pictures, and links only in the desktop's browser.
class ValveSelection : public ProductSelection, public ProductPanelPeers {
public:
    // Shows no pictures and opens no links through the panel's own browser path; the focused,
    // selected and listed product is always the valve.
    void loadPictures(const std::optional<TListData> &) override {}
    LaunchResult openInChosenBrowser(TLnkLabel *, Browser) override { return {}; }
    std::optional<TListData> focusedProduct() const override { return valve; }
    std::vector<TListData> selectedProducts() const override { return {valve}; }
    QStringList selectedPartNumbers() const override { return {valve.PARTNO_}; }
    bool expandFocused() override { return false; }
    TListData valve;
};

// The catalogue holds the configurable valve 517384 (kind "F") and two reference types. The panel
// is built by hand through PanelHost, and its lookup reads this catalogue.
TEST(ConfiguredValveDocuments, ReliabilitySheetUsesTheIdCodeAtTheClick)
{
    using CatalogueFixture::Product;
    auto catalogue = CatalogueFixture::catalogue({{"517384", "QLVX-CONFIG", "F"},
                                                  {"600001", "QLVX-L-1P3-10-M5-S"},
                                                  {"600002", "QLVX-L-1P1-14-G18"}});
    auto fixtureList = std::make_shared<ProductList>();
    fixtureList->build(catalogue, {});
    ValveSelection selection;
    selection.valve = fixtureList->row(fixtureList->indexOfPartNo(u"517384"));
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher launcher{recorder, BrowserLocator({QStringLiteral("/nonexistent")})};
    WebClient web;
    CatalogueService service(web);
    InputState input;
    const std::unique_ptr<WindowActivation> activation = WindowActivation::create();

    QMainWindow window;
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    PanelHost around(*central, *layout);
    auto *host = new QWidget(central);
    new QVBoxLayout(host);
    layout->addWidget(host);
    window.setCentralWidget(central);
    auto *panel = new ProductInfoPanel(&window, host, around.surroundings(), selection, selection,
                                       around.prompts);
    panel->attachCustomerKeyBox(*around.custNo);
    panel->lookup = std::make_shared<CatalogueProductLookup>(catalogue, fixtureList);
    panel->launcher = &launcher;
    ScriptedPrompts prompts;
    new DocumentsController(window, *panel, {*around.id1, *around.id2, *around.stroke}, service,
                            input, *activation, prompts);

    QLineEdit *id1 = around.id1;
    id1->setText(QStringLiteral("QLVX-S-1H2-10-M5-S"));
    panel->ShowProductInformation(true);
    // Showing the product with the first ID code makes the panel show 517384, whose reliability
    // sheet goes through the reference types.
    ASSERT_EQ(panel->state().texts.value(QStringLiteral("LabelPartNo")), u"517384");

    // The reference is told as it is, a failure with its caption.
    const auto boxes = [&prompts] {
        QStringList out;
        // Formats warnings as "title|text" and any other prompt as its text only, so one list can
        // check both kinds of box.
        for (const ScriptedPrompts::Asked &a : prompts.asked)
            out << (a.icon == QMessageBox::Warning ? a.title + u'|' + a.text : a.text);
        return out;
    };
    window.resize(1300, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto click = [&window] {
        return RealInput::click(
            window.findChild<QAbstractButton *>(QStringLiteral("BtnRelDataSheet")));
    };
    // The ID code is changed after the product was shown: the click uses what is typed now.
    id1->setText(QStringLiteral("QLVX-L-1R3-14-Q6-D"));
    ASSERT_TRUE(click());
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_EQ(boxes()[0],
              QStringLiteral("Reference type: \n\n600002  QLVX-L-1P1-14-G18\n\n"
                             "for the configured type: \n\n517384  QLVX-L-1R3-14-Q6-D"));
    ASSERT_EQ(recorder->opened.size(), 1u);
    EXPECT_TRUE(recorder->opened.back().toString().contains(u"partno=600002"))
        << qPrintable(recorder->opened.back().toString());

    // With a code that has no reference type, a warning titled "Please note" appears and nothing
    // further is opened.
    id1->setText(QStringLiteral("QLVX-L-9Z9"));
    ASSERT_TRUE(click());
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(
        boxes()[1],
        QStringLiteral("Please note|There is no reliability datasheet available for QLVX-L-9Z9"));
    EXPECT_EQ(recorder->opened.size(), 1u);
}

// hold keeps the answers to "/cat/" requests pending. While the list is being asked for, the
// controller is waiting; showing the product information again ends the wait, and the held list
// never opens a document.
TEST_F(MainWindowDocuments, HeldDocumentListNeverOpensForTheNextProduct)
{
    main->productInfo->language.IS_ZEP = false;
    standIn.hold("/cat/");
    auto *documents = main->documentsController();
    click("BtnDocumentation");
    ASSERT_TRUE(waitUntil([&] { return standIn.requests().size() == 1; }));
    EXPECT_TRUE(documents->isWaiting());
    main->catalogueView->ShowProductInformation(false);
    EXPECT_FALSE(documents->isWaiting());
    EXPECT_TRUE(recorder->opened.empty());
}

} // namespace
