#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/CatalogueView.h"
#include "catalogue/ui/ProductListModel.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/Launcher.h"
#include "productinfo/FeatureRequests.h"
#include "productinfo/ui/CopyAllController.h"
#include "productinfo/ui/CopyController.h"
#include "productinfo/ui/ExportForms.h"
#include "productinfo/ui/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "support/OpenRecorder.h"
#include "ui_ExportForm.h"
#include "ui_ExportFormMulit.h"
#include "ui_MainForm.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// The real main window with the real catalogue, after its first activation.
class CopyAllWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        form = std::make_unique<TMainForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->firstActivationDone());
        copyAll = CopyAllController::of(*form);
        ASSERT_NE(copyAll, nullptr);
        form->productInfo->launcher = &launcher;
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        for (const QUrl &u : starter->opened)
            if (u.isLocalFile())
                QFile::remove(u.toLocalFile());
        form.reset();
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Rows of ordinary products that have a photo, in list order.
    std::vector<int> productRows(int count) const
    {
        std::vector<int> rows;
        const ProductList &list = *form->catalogueView->productList();
        for (int r : list.order()) {
            const TListData &d = list.row(r);
            if (list.isVisible(r) && d.BTN_.isEmpty() && !d.IsAccCategory && !d.PIC_.isEmpty())
                rows.push_back(r);
            if (int(rows.size()) == count)
                break;
        }
        return rows;
    }

    void select(const std::vector<int> &rows)
    {
        QTreeView *view = form->ui->ProductList;
        auto *model = form->catalogueView->model();
        view->selectionModel()->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(model->indexOfRow(r),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(model->indexOfRow(rows.front()),
                                                QItemSelectionModel::NoUpdate);
        form->ui->EditID1->clear();
        form->ui->EditID2->clear();
        form->ShowProductInformation(false);
    }

    static const QMimeData &clip()
    {
        static const QMimeData none;
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data ? *data : none;
    }

    QTemporaryDir m_config;
    std::shared_ptr<OpenRecorder> starter = std::make_shared<OpenRecorder>();
    Launcher launcher{starter, BrowserLocator({QStringLiteral("/nonexistent")})};
    std::unique_ptr<TMainForm> form;
    CopyAllController *copyAll = nullptr;
};

} // namespace

TEST_F(CopyAllWindow, ProductSheetOfTheShownProduct)
{
    const std::vector<int> rows = productRows(1);
    ASSERT_EQ(rows.size(), 1u);
    const TListData &product = form->catalogueView->productList()->row(rows[0]);
    select(rows);

    // The copy button shows the options dialog; the user adds the data-sheet link.
    copyAll->execDialog = [](TExportFormMulit &d) {
        EXPECT_FALSE(d.ui().CB_Type->isEnabled()); // a single product always has its code
        d.ui().CB_DataSheet->setChecked(true);
        return int(mrOk);
    };
    form->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"))->click();

    ASSERT_TRUE(clip().hasHtml()) << qPrintable(copyAll->lastCopy().text);
    EXPECT_TRUE(snapshotOf(&clip()).own);
    const QString html = clip().html();
    const QString text = clip().text();
    EXPECT_TRUE(html.contains(u"cat/xqarto/data/PIC/" + product.PIC_ + u".jpg"))
        << qPrintable(html);
    EXPECT_TRUE(html.contains(u"icon_file.gif"));
    EXPECT_TRUE(text.contains(product.PARTNO_ + u'\n'));
    EXPECT_TRUE(text.contains(QString(36, u'-') + u'\n'));
    EXPECT_TRUE(copyAll->options().CB_DataSheet);

    // Closing the dialog by Esc copies nothing.
    QGuiApplication::clipboard()->clear();
    copyAll->execDialog = [](TExportFormMulit &) { return int(mrCancel); };
    form->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"))->click();
    EXPECT_FALSE(clip().hasHtml());

    // With a code in the input field only that code is copied.
    form->ui->EditID1->setText(QStringLiteral("VUVG-CODE"));
    copyAll->CopyAllToClipboard(CopyAllController::Mode::ccFullInfo, true);
    EXPECT_EQ(clip().text(), u"VUVG-CODE\r\n");
    EXPECT_FALSE(clip().hasHtml());

    // "Outlook": the sheet stays on the clipboard and a mail opens with the product's subject.
    copyAll->OutlookCopyAllClick();
    EXPECT_TRUE(clip().hasHtml());
    ASSERT_FALSE(starter->opened.empty());
    const QUrl mail = starter->opened.back();
    EXPECT_EQ(mail.scheme(), u"mailto");
    EXPECT_TRUE(QUrlQuery(mail)
                    .queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded)
                    .endsWith(product.PARTNO_ + u' '));
}

TEST_F(CopyAllWindow, LinkMenuOutlookItemOpensAMail)
{
    select(productRows(1));
    CopyController *copies = CopyController::of(*form);
    ASSERT_NE(copies, nullptr);
    QMenu *menu = copies->buildLinkMenu(LinkKind::UserManual, form.get());
    QAction *outlook = menu->findChild<QAction *>(QStringLiteral("OutlookUserManual"));
    ASSERT_NE(outlook, nullptr);
    outlook->trigger();
    ASSERT_FALSE(starter->opened.empty());
    const QUrlQuery mail(starter->opened.back());
    EXPECT_EQ(starter->opened.back().scheme(), u"mailto");
    // the block stays on the clipboard; its text is the mail's body
    EXPECT_TRUE(clip().hasHtml());
    EXPECT_EQ(mail.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              clip()
                  .text()
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                  .replace(u'\n', QStringLiteral("\r\n")));
}

TEST_F(CopyAllWindow, TableCopyOfFiveSelectedProducts)
{
    const std::vector<int> rows = productRows(5);
    ASSERT_EQ(rows.size(), 5u);
    select(rows);

    // The table line of the copy button's menu: no dialog, the stored options.
    QAction *tableLine = form->findChild<QAction *>(QStringLiteral("CopyTableLine"));
    ASSERT_NE(tableLine, nullptr);
    tableLine->trigger();
    ASSERT_TRUE(clip().hasHtml());
    EXPECT_TRUE(snapshotOf(&clip()).own);
    const QStringList lines = clip().text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << qPrintable(clip().text());
    const int cells = int(lines[0].count(u'\t'));
    EXPECT_EQ(cells, 4); // part number, type code, description, packing unit
    const ProductList &list = *form->catalogueView->productList();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i + 1].count(u'\t'), cells);
        EXPECT_TRUE(lines[i + 1].startsWith(list.cellText(list.row(rows[std::size_t(i)]), 2)))
            << qPrintable(lines[i + 1]);
    }
    const QString html = clip().html();
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 6);
    EXPECT_TRUE(html.contains(u"/search?query=" + list.row(rows[0]).PARTNO_));

    // Through the dialog into a word-processor document: the page in the private folder.
    copyAll->execDialog = [](TExportFormMulit &d) {
        EXPECT_TRUE(d.ui().CB_Type->isEnabled());
        d.ui().CBWithLineNumbers->setChecked(true);
        return int(mrWord);
    };
    form->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"))->click();
    ASSERT_FALSE(starter->opened.empty());
    const QString page = starter->opened.back().toLocalFile();
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(page);
    EXPECT_TRUE(f.readAll().contains(copyAll->lastCopy().html.toUtf8()));
    EXPECT_TRUE(clip().html().contains(copyAll->lastCopy().html));
    EXPECT_TRUE(clip().text().split(u'\n')[1].startsWith(u"1\t"));
}

TEST_F(CopyAllWindow, ExportOptionsPersistAndRepair)
{
    // The lists are built at the first activation of a main window; this one was built before
    // the dialog existed, so a second window takes its place.
    form.reset();
    {
        SettingsStore store(SettingsStore::defaultPath());
        store.WriteInteger(QStringLiteral("SortExp0"), 4); // ID1 first, then a hole at 4
        store.WriteInteger(QStringLiteral("AddLinkLanguageItemIndex2"), 77);
    }
    auto *exportForm = new TExportForm;
    windows().ExportForm = exportForm;
    {
        TMainForm main;
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        Ui::ExportForm &u = exportForm->ui();
        ASSERT_EQ(u.CBExport->count(), 20);
        EXPECT_EQ(u.CBExport->item(0)->text(), u"ID1");
        // the repeated 4 is dropped and the missing 0 goes last
        EXPECT_EQ(u.CBExport->item(1)->text(),
                  main.catalogueView->model()->headerData(2, Qt::Horizontal).toString());
        EXPECT_EQ(exportForm->options().columns().back().number, 0);
        EXPECT_EQ(exportForm->options().language(1), 6);
        EXPECT_TRUE(u.CBExportLinks->item(2)->text().endsWith(u'*'));
        exportForm->options().moveDown(0);
        main.close();
    }
    windows().ExportForm = nullptr;
    delete exportForm;
    const SettingsStore store(SettingsStore::defaultPath());
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SortExp0"), -1), 1);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SortExp1"), -1), 4);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SortExp19"), -1), 0);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("AddLinkLanguageItemIndex2"), -1), 6);
}

namespace {
class LaterFeatures : public TopFeatureSource {
public:
    std::vector<std::pair<QString, std::function<void(const FeatureList &)>>> pending;
    void requestTopFeatures(const QString &partNo,
                            std::function<void(const FeatureList &)> done) override
    {
        pending.emplace_back(partNo, std::move(done));
    }
    void answerAll()
    {
        while (!pending.empty()) {
            auto [partNo, done] = pending.front();
            pending.erase(pending.begin());
            done({{QStringLiteral("Width"), QStringLiteral("W") + partNo}});
        }
    }
};
} // namespace

TEST_F(CopyAllWindow, FeaturesOfTheRowsArriveAsynchronously)
{
    LaterFeatures features;
    copyAll->setFeatureSource(&features);
    const std::vector<int> rows = productRows(5);
    select(rows);
    const QString shownLabel = form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text();
    copyAll->execDialog = [](TExportFormMulit &d) {
        d.ui().CB_QuickData->setChecked(true);
        return int(mrOk);
    };
    form->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"))->click();
    // Nothing is copied while the answers are out; the requests run a few at a time.
    EXPECT_FALSE(clip().hasHtml());
    EXPECT_EQ(features.pending.size(), 4u);
    features.answerAll();
    ASSERT_TRUE(clip().hasHtml());
    const QStringList lines = clip().text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith(u"Width\t"));
    const QString partNo = form->catalogueView->productList()->row(rows[4]).PARTNO_;
    EXPECT_TRUE(lines[5].endsWith(u"W" + partNo + u'\t')) << qPrintable(lines[5]);
    // The window's own labels are not touched by the run.
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text(), shownLabel);

    // Cancel: nothing is copied, late answers are dropped.
    QGuiApplication::clipboard()->clear();
    form->ActionOnFunctionKey(90); // table line
    auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("FeatureProgress"));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->findChild<QPushButton *>(), nullptr);
    progress->findChild<QPushButton *>()->click();
    features.answerAll();
    EXPECT_FALSE(clip().hasHtml());
}
