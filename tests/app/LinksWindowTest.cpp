// Features the main window composes from several groups, through the real window with the real
// catalogue: the panel's colours and banners, the configure button, the customer files' limited
// list and captions, the export dialog's columns, the lists after a language change and the
// addresses of the copies and the data-sheet button.
#include "app/AppContext.h"
#include "app/LanguageController.h"
#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "foundation/Launcher.h"
#include "partslist/PartsListState.h"
#include "productinfo/ExportOptions.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/documents/DocumentsController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/InterfaceLanguage.h"
#include "shell/Options.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/DemoAddOnFolder.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/Patience.h"
#include "support/WebStandIn.h"
#include "ui_ExportFormMulit.h"
#include "ui_MainForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

class LinksWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The products these tests pick belong to the US range, whatever the machine's locale.
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
        Launcher::instance().setStarter(recorder);
    }
    void TearDown() override
    {
        form.reset();
        Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A private data folder with the given customer files.
    QString dataFolder(const QList<QPair<QString, QByteArray>> &files = {})
    {
        const QString folder = m_data.path() + u'/';
        for (const auto &[name, bytes] : files) {
            QFile f(folder + name);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
        }
        return folder;
    }

    // Builds the window on the folder (with the demo folder's keys) and runs its first activation;
    // before is run on the window before that.
    void start(const QString &folder, const std::function<void(TMainForm &)> &before = {})
    {
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty()) << qPrintable(form->startupError());
        useDemoAddOnFolder(*form);
        form->context().FolderLocation = folder;
        if (before)
            before(*form);
        activateMainWindow(*form);
        ASSERT_TRUE(form->catalogueView->productList());
    }

    const ProductList &list() const { return *form->catalogueView->productList(); }
    int rowWhere(const std::function<bool(const TListData &)> &wanted) const
    {
        for (qsizetype r = 0; r < list().size(); ++r)
            if (wanted(list().row(r)))
                return int(r);
        return -1;
    }
    // Shows the product of a row as a click on it does.
    void show(int row)
    {
        ASSERT_GE(row, 0);
        form->productListPanel().ProductList()->selectionModel()->clearSelection();
        ASSERT_TRUE(form->catalogueView->Focus_and_Select_Node(row));
        form->catalogueView->ShowProductInformation(false);
        ASSERT_EQ(label("LabelPartNo"),
                  list().IsDIZPart(list().row(row).PARTNO_, list().row(row).TreeNode_[0]));
    }
    template <typename T = QWidget> T *child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }
    QString label(const char *name) const
    {
        const auto *l = child<QLabel>(name);
        return l ? l->text() : QString();
    }
    void type(const QString &text) const
    {
        QLineEdit *id1 = form->searchBar().EditID1();
        id1->selectAll();
        QTest::keyClicks(id1, text);
    }

    QTemporaryDir m_config;
    QTemporaryDir m_data;
    std::shared_ptr<OpenRecorder> recorder = std::make_shared<OpenRecorder>();
    std::unique_ptr<TMainForm> form;
};

QColor background(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

// A plain additional-products file: group 1 with both colours of its own, group 2 without.
const QPair<QString, QByteArray> kAdditionalProducts = {
    QStringLiteral("AdditionalProducts.txt"),
    "[Settings]\r\nDescription=ACME parts\r\nColorBack=$00FFE0E0\r\nColorFont=$00C0FFC0\r\n"
    "Description2=ACME tools\r\n[Additional_Products]\r\n"
    "900001;ACME-BRACKET-1;Mounting bracket;;1;;;\r\n-1;ACME-SPARE-9;Spare kit;;2;;;\r\n"};

} // namespace

// The customer's group colours and the outdated products' red banner reach the panel, and the
// rows a product adds to a parts list carry its light colour.
TEST_F(LinksWindow, AdditionalAndOutdatedProductsKeepTheirColours)
{
    start(dataFolder({kAdditionalProducts}),
          [](TMainForm &f) { f.context().options->setFlag(u"OutDatedProducts", true); });
    ASSERT_TRUE(chooseAllProducts(*form));
    auto *banner = child<QLabel>("PanelOutdatedProducts");
    ASSERT_NE(banner, nullptr);

    // Group 1: ColorBack $00FFE0E0 and ColorFont $00C0FFC0 (blue, green, red).
    show(rowWhere([](const TListData &d) { return d.PARTNO_ == u"900001"; }));
    EXPECT_TRUE(banner->isVisibleTo(form.get()));
    EXPECT_TRUE(banner->text().contains(u"ACME parts")) << qPrintable(banner->text());
    EXPECT_EQ(background(banner), QColor(0xE0, 0xE0, 0xFF));
    EXPECT_EQ(banner->palette().color(QPalette::WindowText), QColor(0xC0, 0xFF, 0xC0));
    PartsListModel *active = form->context().PartsList->lists.activeModel();
    const int before = active->rowCount();
    child<QToolButton>("BtnAddToPartsList")->click();
    ASSERT_EQ(active->rowCount(), before + 1);
    EXPECT_EQ(active->rows().back().links.ItemColor, 0x00C0FFC0u);

    show(rowWhere([](const TListData &d) { return d.BTN_ == u"O"; }));
    EXPECT_TRUE(banner->isVisibleTo(form.get()));
    EXPECT_TRUE(banner->text().contains(u"Phased-out - click here for alternatives"))
        << qPrintable(banner->text());
    EXPECT_EQ(background(banner), QColor(0xD0, 0x00, 0x19));
    child<QToolButton>("BtnAddToPartsList")->click();
    EXPECT_EQ(active->rows().back().links.ItemColor, 0x00F3EBFFu);
}

// The configure button names the configuration of the product shown, as soon as it is shown.
TEST_F(LinksWindow, ConfigureButtonNamesTheShownConfiguration)
{
    start(dataFolder());
    ASSERT_TRUE(chooseAllProducts(*form));
    const int row = rowWhere([](const TListData &d) { return d.BTN_ == u"F"; });
    ASSERT_GE(row, 0);
    show(row);
    // The user types the product's configuration: the search shows it with that code.
    const QString id1 = list().row(row).TYPE_;
    type(id1);
    ASSERT_EQ(label("LabelPartNo"), list().row(row).PARTNO_);
    auto *configure = child<QAbstractButton>("BtnConfigure");
    ASSERT_TRUE(configure->isVisibleTo(form.get()));
    const QString textConfigure = u' ' + form->context().Language->texts().line(149);
    EXPECT_EQ(configure->text(),
              QString(textConfigure + u' ' + QString(id1).replace(u'&', QStringLiteral("&&"))));
}

// "PartNumbers.txt" selects the limited range: only its part numbers are listed.
TEST_F(LinksWindow, PartNumbersFileLimitsTheList)
{
    start(dataFolder(
        {{QStringLiteral("PartNumbers.txt"), "[VisiblePartNumbers]\r\n5230147\r\n733554\r\n"}}));
    EXPECT_EQ(form->context().options->range(), Options::Range::Limited);
    ASSERT_TRUE(chooseAllProducts(*form));
    QStringList partNos;
    for (qsizetype r = 0; r < list().size(); ++r)
        partNos << list().row(r).PARTNO_;
    partNos.sort();
    EXPECT_EQ(partNos, (QStringList{QStringLiteral("5230147"), QStringLiteral("733554")}));
}

// An additional product without a part number of its own ("-...") shows its group's caption.
TEST_F(LinksWindow, DashPartNumbersShowTheirGroupCaption)
{
    start(dataFolder({kAdditionalProducts}));
    ASSERT_TRUE(chooseAllProducts(*form));
    const int row = rowWhere([](const TListData &d) { return d.PARTNO_ == u"-1"; });
    ASSERT_GE(row, 0);
    const QModelIndex cell = form->catalogueView->model()->indexOfRow(row, 2);
    EXPECT_EQ(cell.data().toString(), u"ACME tools");
    show(row);
    EXPECT_EQ(label("LabelPartNo"), u"ACME tools");
}

// The export dialog's stroke column is captioned with the window's stroke text, so it can be
// chosen.
TEST_F(LinksWindow, ExportDialogOffersTheStrokeColumn)
{
    auto *exportForm = new TExportForm;
    windows().ExportForm = exportForm;
    start(dataFolder());
    const QString stroke = u' ' + form->context().Language->texts().line(11) + u' ';
    EXPECT_EQ(exportForm->options().caption(6), stroke);
    EXPECT_FALSE(stroke.trimmed().isEmpty());
    form.reset();
    windows().ExportForm = nullptr;
    delete exportForm;
}

// A language change puts the new language's designation into the catalogue rows of the lists;
// rows of other products keep theirs.
TEST_F(LinksWindow, LanguageChangeRedesignatesCatalogueRows)
{
    start(dataFolder({kAdditionalProducts}));
    ASSERT_TRUE(chooseAllProducts(*form));
    PartsListModel *active = form->context().PartsList->lists.activeModel();
    active->clear();
    const int catalogueRow = rowWhere([](const TListData &d) {
        return d.BTN_.isEmpty() && !d.IsAccCategory && !d.DESCRIPTION_.isEmpty();
    });
    const QString partNo = list().row(catalogueRow).PARTNO_;
    show(catalogueRow);
    child<QToolButton>("BtnAddToPartsList")->click();
    show(rowWhere([](const TListData &d) { return d.PARTNO_ == u"900001"; }));
    child<QToolButton>("BtnAddToPartsList")->click();
    ASSERT_EQ(active->rowCount(), 2);
    // Both rows as a list saved under another language reads back.
    using PartsListColumn::Designation;
    active->setCells(0, {{Designation, QStringLiteral("Zylinder von gestern")}});
    active->setCells(1, {{Designation, QStringLiteral("Customer's own words")}});

    const int german = 4; // "DE – Deutsch"
    ASSERT_NE(form->LanguageCB->currentIndex(), german);
    form->LanguageCB->setCurrentIndex(german);
    form->language()->LanguageCB_Change();
    EXPECT_EQ(active->rows()[0][Designation], list().GetDataForPartNo(partNo)->DESCRIPTION_);
    EXPECT_EQ(active->rows()[1][Designation], u"Customer's own words");
}

// The table copy's rows: the part's own data sheet (no configuration without an ID code), the
// photo and the catalogue search in their own forms.
TEST_F(LinksWindow, TableCopyLinksEveryRowToItsOwnPages)
{
    start(dataFolder());
    ASSERT_TRUE(chooseAllProducts(*form));
    std::vector<int> rows;
    for (int r : list().order())
        if (list().isVisible(r) && list().row(r).BTN_.isEmpty() && !list().row(r).PIC_.isEmpty() &&
            rows.size() < 2)
            rows.push_back(r);
    ASSERT_EQ(rows.size(), 2u);
    QTreeView *view = form->productListPanel().ProductList();
    for (int r : rows)
        view->selectionModel()->select(form->catalogueView->model()->indexOfRow(r),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->setCurrentIndex(form->catalogueView->model()->indexOfRow(rows[0]),
                                            QItemSelectionModel::NoUpdate);
    Ui::ExportFormMulit &dialog = windows().ExportFormMulit->ui();
    dialog.CB_DataSheet->setChecked(true);
    dialog.CB_Drawing->setChecked(true);
    dialog.CB_PartNo->setChecked(true);
    CopyAllController *copyAll = form->copyAllController();
    copyAll->CopyAllToClipboard(CopyAllController::Mode::ccTableLine, true);
    const QString html = copyAll->lastCopy().html;
    const QString protocol = form->context().Language->state().Protocol;
    const QString portal = form->context().Language->state().LangPortal;
    EXPECT_FALSE(html.contains(u"datasheet.do?product=&")) << qPrintable(html);
    for (int r : rows) {
        const TListData &d = list().row(r);
        EXPECT_TRUE(html.contains(protocol + u"cat/xqarto/data/PIC/" + d.PIC_.toString() + u".jpg"))
            << qPrintable(d.PIC_.toString());
        EXPECT_TRUE(html.contains(u"href=\"" + protocol + u"cat/" + portal + u"/search?query=" +
                                  d.PARTNO_ + u"\""))
            << qPrintable(d.PARTNO_);
    }
}

// The data sheet of a configurable product is the configuration's own only when the catalogue
// service confirms the ID code; otherwise it is the part's sheet.
TEST_F(LinksWindow, ConfiguredDataSheetNeedsTheServicesConfirmation)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    start(dataFolder(), [&](TMainForm &f) {
        f.context().ApplicationINI->WriteString(
            QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
    });
    form->searchInput()->refreshSettings();
    ASSERT_TRUE(chooseAllProducts(*form));
    const Catalogue &c = *form->catalogueView->catalogue();
    const int row = rowWhere(
        [&](const TListData &d) { return d.BTN_ == u"F" && c.PARTNO_NPC.IndexOf(d.PARTNO_) >= 0; });
    ASSERT_GE(row, 0);
    const QString partNo = list().row(row).PARTNO_;
    show(row);
    const QString id1 = list().row(row).TYPE_;
    type(id1);
    ASSERT_EQ(label("LabelPartNo"), partNo);
    auto *documents = form->documentsController();
    QSignalSpy opened(documents, &DocumentsController::opened);

    standIn.data().cad[partNo] = {QStringLiteral("P"), QString(), partNo, id1, {}};
    child<QToolButton>("BtnDataSheet")->click();
    ASSERT_TRUE(!opened.isEmpty() || opened.wait(kPatienceMs));
    EXPECT_FALSE(opened.back().value(0).toString().contains(u"npc-datasheet"))
        << qPrintable(opened.back().value(0).toString());

    standIn.data().cad[partNo].isConfigured = QStringLiteral("X");
    opened.clear();
    child<QToolButton>("BtnDataSheet")->click();
    ASSERT_TRUE(!opened.isEmpty() || opened.wait(kPatienceMs));
    EXPECT_TRUE(
        opened.back().value(0).toString().contains(u"npc-datasheet-ui/datasheet.do?product="))
        << qPrintable(opened.back().value(0).toString());
    form->context().ApplicationINI->DeleteValue(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress));
}
