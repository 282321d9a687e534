#include "app/MainForm.h"
#include "app/ProgramWindows.h"
#include "app/ShellController.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/list/ProductListModel.h"
#include "catalogue/ui/list/ProductListPanel.h"
#include "foundation/ClipboardAccess.h"
#include "foundation/Launcher.h"
#include "productinfo/FeatureRequests.h"
#include "productinfo/ui/copy/CopyAllController.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "support/CopyDialogAnswers.h"
#include "support/MainWindowStart.h"
#include "support/OpenRecorder.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"
#include "ui_ExportForm.h"
#include "ui_ExportFormMulit.h"
#include "ui_MainForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrlQuery>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The real main window with the real catalogue, after its first activation.
class CopyAllWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        form = std::make_unique<TMainForm>();
        // The working size: a first start's window leaves the list only a few rows.
        form->resize(1300, 800);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->firstActivationDone());
        copyAll = form->copyAllController();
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

    void select(const std::vector<int> &rows) { selectProductRows(*form, rows); }
    QToolButton *copyButton() const
    {
        return form->findChild<QToolButton *>(QStringLiteral("BtnCopyAll"));
    }
    // The user opens the menu on the arrow of the button named and clicks the entry named.
    ::testing::AssertionResult chooseOnArrow(const char *button, const char *entry)
    {
        return RealInput::chooseInMenu(form->findChild<QToolButton *>(QString::fromLatin1(button)),
                                       {form->findChild<QAction *>(QString::fromLatin1(entry))});
    }
    // Several rows as a user selects them: the last one is added by a Ctrl+click on the list,
    // which brings up the multi-selection view and its bar.
    ::testing::AssertionResult selectByHand(const std::vector<int> &rows)
    {
        select({rows.begin(), rows.end() - 1});
        QTreeView *view = form->productListPanel().ProductList();
        return RealInput::clickItem(view, form->catalogueView->model()->indexOfRow(rows.back()),
                                    Qt::ControlModifier);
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
    answerCopyDialog(form->prompts(), [](TExportFormMulit &d) {
        EXPECT_FALSE(d.ui().CB_Type->isEnabled()); // a single product always has its code
        d.ui().CB_DataSheet->setChecked(true);
        return int(mrOk);
    });
    ASSERT_TRUE(RealInput::click(copyButton()));

    ASSERT_TRUE(clip().hasHtml()) << qPrintable(copyAll->lastCopy().text);
    EXPECT_TRUE(snapshotOf(&clip()).own);
    const QString html = clip().html();
    const QString text = clip().text();
    EXPECT_TRUE(html.contains(u"cat/xqarto/data/PIC/" + product.PIC_.toString() + u".jpg"))
        << qPrintable(html);
    EXPECT_TRUE(html.contains(u"icon_file.gif"));
    EXPECT_TRUE(text.contains(product.PARTNO_ + u'\n'));
    EXPECT_TRUE(text.contains(QString(36, u'-') + u'\n'));
    EXPECT_TRUE(copyAll->options().CB_DataSheet);

    // Closing the dialog by Esc still leaves the sheet on the clipboard.
    QGuiApplication::clipboard()->clear();
    answerCopyDialog(form->prompts(), [](TExportFormMulit &) { return int(mrCancel); });
    ASSERT_TRUE(RealInput::click(copyButton()));
    EXPECT_TRUE(clip().hasHtml());
    EXPECT_TRUE(clip().text().contains(product.PARTNO_ + u'\n'));

    // With a code in the input field only that code is copied.
    form->searchBar().EditID1()->setText(QStringLiteral("VUVG-CODE"));
    ASSERT_TRUE(RealInput::click(copyButton()));
    EXPECT_EQ(clip().text(), u"VUVG-CODE\r\n");
    EXPECT_FALSE(clip().hasHtml());

    // "Outlook": the sheet stays on the clipboard and a mail opens with the product's subject.
    ASSERT_TRUE(chooseOnArrow("BtnCopyAll", "OutlookCopyAll"));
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
    ASSERT_TRUE(chooseOnArrow("BtnUserManual", "OutlookUserManual"));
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
    ASSERT_TRUE(chooseOnArrow("BtnCopyAll", "CopyTableLine"));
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
    answerCopyDialog(form->prompts(), [](TExportFormMulit &d) {
        EXPECT_TRUE(d.ui().CB_Type->isEnabled());
        d.ui().CBWithLineNumbers->setChecked(true);
        return int(mrWord);
    });
    ASSERT_TRUE(RealInput::click(copyButton()));
    ASSERT_FALSE(starter->opened.empty());
    const QString page = starter->opened.back().toLocalFile();
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(page);
    EXPECT_TRUE(f.readAll().contains(copyAll->lastCopy().html.toUtf8()));
    EXPECT_TRUE(clip().html().contains(copyAll->lastCopy().html));
    EXPECT_TRUE(clip().text().split(u'\n')[1].startsWith(u"1\t"));
}

// The copy options dialog as the user meets it: shown, a box clicked where it is drawn, Copy
// pressed. The choice makes this copy, and the dialog shows it at the next opening and after the
// program was closed and started again.
TEST_F(CopyAllWindow, CopyOptionsClickedInTheDialogComeBackAfterARestart)
{
    const std::vector<int> rows = productRows(3);
    ASSERT_EQ(rows.size(), 3u);
    // The real dialog, opened as the program opens it; `steps` are the user's.
    const auto byHand = [](std::function<void(Ui::ExportFormMulit &)> steps) {
        return [steps](TExportFormMulit &d) {
            QTimer::singleShot(0, &d, [&d, steps] { steps(d.ui()); });
            return d.exec();
        };
    };
    const auto copyByButton = [this] { ASSERT_TRUE(RealInput::click(copyButton())); };
    const auto lineNumbered = [] { return clip().text().split(u'\n').value(1).startsWith(u"1\t"); };

    select(rows);
    answerCopyDialog(form->prompts(), byHand([](Ui::ExportFormMulit &u) {
                         EXPECT_FALSE(u.CBWithLineNumbers->isChecked());
                         EXPECT_TRUE(RealInput::click(u.CBWithLineNumbers));
                         EXPECT_TRUE(RealInput::click(u.ButtonOK));
                     }));
    copyByButton();
    EXPECT_TRUE(lineNumbered()) << qPrintable(clip().text());

    answerCopyDialog(form->prompts(), byHand([](Ui::ExportFormMulit &u) {
                         EXPECT_TRUE(u.CBWithLineNumbers->isChecked());
                         RealInput::key(Qt::Key_Escape);
                     }));
    copyByButton();

    form->close();
    form = std::make_unique<TMainForm>();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QGuiApplication::clipboard()->clear();
    select(rows);
    answerCopyDialog(form->prompts(), byHand([](Ui::ExportFormMulit &u) {
                         EXPECT_TRUE(u.CBWithLineNumbers->isChecked());
                         EXPECT_TRUE(RealInput::click(u.ButtonOK));
                     }));
    copyByButton();
    EXPECT_TRUE(lineNumbered()) << qPrintable(clip().text());
}

// A table too long for a mail address: the mail holds whole rows only, the user is told that it
// holds only the first rows, and the whole table is on the clipboard.
TEST_F(CopyAllWindow, LongTableToOutlookSaysTheMailHoldsOnlyTheFirstRows)
{
    ASSERT_TRUE(chooseAllProducts(*form)); // the start shows one category only
    const std::vector<int> rows = productRows(400);
    ASSERT_EQ(rows.size(), 400u);
    select(rows);
    ASSERT_TRUE(chooseOnArrow("BtnCopyAll", "CopyOutlookTableLine"));
    const QStringList copied = clip().text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(copied.size(), qsizetype(rows.size()) + 1); // the heading and every row
    ASSERT_FALSE(starter->opened.empty());
    const QString body = QUrlQuery(starter->opened.back())
                             .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    const QStringList mailed = body.split(QStringLiteral("\r\n"));
    ASSERT_LT(mailed.size(), copied.size());
    for (qsizetype i = 0; i < mailed.size(); ++i) // whole rows, none cut
        EXPECT_EQ(mailed[i], copied[i].chopped(copied[i].endsWith(u'\r') ? 1 : 0)) << i;
    const QStringList notices =
        scriptedPrompts(form->prompts()).noticeTexts(QStringLiteral("HandOverNotice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.front(), QStringLiteral("The mail holds only the first %1 of %2 rows: a mail "
                                              "program takes no longer text this way. The whole "
                                              "table is on the clipboard; paste it into the mail.")
                                   .arg(mailed.size() - 1) // the heading is no row
                                   .arg(rows.size()));
}

// The notice counts products: a legend of colour codes below the rows is no row. The copy button,
// its dialog's colour codes and its Outlook button, as a user presses them.
TEST_F(CopyAllWindow, MailNoticeCountsProductsNotTheLegend)
{
    ASSERT_TRUE(chooseAllProducts(*form));
    std::vector<int> rows = productRows(399);
    const ProductList &list = *form->catalogueView->productList();
    for (int r : list.order())
        if (list.isVisible(r) && list.row(r).BTN_ == u"F" && !list.row(r).IsAccCategory) {
            rows.push_back(r); // a configurable product brings the legend line "[C]= ..."
            break;
        }
    ASSERT_EQ(rows.size(), 400u);
    ASSERT_TRUE(selectByHand(rows));
    answerCopyDialog(form->prompts(), [](TExportFormMulit &d) {
        QTimer::singleShot(0, &d, [&d] {
            if (!d.ui().CB_ColourCodes->isChecked())
                EXPECT_TRUE(RealInput::click(d.ui().CB_ColourCodes));
            EXPECT_TRUE(RealInput::click(d.ui().Button1));
        });
        return d.exec();
    });
    // Several products selected: the multi-selection bar's copy button.
    ASSERT_TRUE(
        RealInput::click(form->findChild<QAbstractButton *>(QStringLiteral("BtnCopyAllMulti"))));
    ASSERT_TRUE(clip().text().contains(u"\n[C]= ")) << qPrintable(clip().text().right(200));
    ASSERT_FALSE(starter->opened.empty());
    const QString body = QUrlQuery(starter->opened.back())
                             .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    const qsizetype mailedRows = body.split(QStringLiteral("\r\n")).size() - 1; // no heading
    const QStringList notices =
        scriptedPrompts(form->prompts()).noticeTexts(QStringLiteral("HandOverNotice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.front(),
              QStringLiteral("The mail holds only the first %1 of 400 rows: a mail "
                             "program takes no longer text this way. The whole "
                             "table is on the clipboard; paste it into the mail.")
                  .arg(mailedRows));
}

// A copy of more than 100 rows unchecks the photo, the symbol and the data sheet values for good:
// greyed for that copy, and still unchecked at the next copy of a few rows.
TEST_F(CopyAllWindow, OverAHundredRowsUncheckPicturesAndDataSheetValuesForGood)
{
    ASSERT_TRUE(chooseAllProducts(*form));
    const std::vector<int> many = productRows(101);
    ASSERT_EQ(many.size(), 101u);
    // Several products selected: the multi-selection bar's copy button.
    const auto copyByButton = [this] {
        ASSERT_TRUE(RealInput::click(
            form->findChild<QAbstractButton *>(QStringLiteral("BtnCopyAllMulti"))));
    };
    struct Seen {
        bool checked = true, enabled = false;
    };
    std::array<Seen, 3> seen;
    const auto look = [&seen] {
        return [&seen](TExportFormMulit &d) {
            QTimer::singleShot(0, &d, [&d, &seen] {
                Ui::ExportFormMulit &u = d.ui();
                const QCheckBox *boxes[] = {u.CB_Drawing, u.CB_Symbol, u.CB_QuickData};
                for (std::size_t i = 0; i < 3; ++i)
                    seen[i] = {boxes[i]->isChecked(), boxes[i]->isEnabled()};
                EXPECT_TRUE(RealInput::click(u.ButtonOK));
            });
            return d.exec();
        };
    };
    ASSERT_TRUE(selectByHand(productRows(3)));
    answerCopyDialog(form->prompts(), [](TExportFormMulit &d) {
        QTimer::singleShot(0, &d, [&d] {
            Ui::ExportFormMulit &u = d.ui();
            // The data sheet values stay off: they would ask the catalogue service.
            for (QCheckBox *b : {u.CB_Drawing, u.CB_Symbol})
                if (!b->isChecked())
                    EXPECT_TRUE(RealInput::click(b));
            EXPECT_TRUE(RealInput::click(u.ButtonOK));
        });
        return d.exec();
    });
    copyByButton();

    ASSERT_TRUE(selectByHand(many));
    answerCopyDialog(form->prompts(), look());
    copyByButton();
    for (const Seen &s : seen)
        EXPECT_TRUE(!s.checked && !s.enabled);
    EXPECT_FALSE(clip().html().contains(u"<img height=\"30\""));

    ASSERT_TRUE(selectByHand(productRows(3)));
    answerCopyDialog(form->prompts(), look());
    copyByButton();
    for (const Seen &s : seen)
        EXPECT_TRUE(!s.checked && s.enabled);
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
        // the packing unit is named by the product list column's hint
        EXPECT_EQ(exportForm->options().columns()[11].number, 12);
        EXPECT_EQ(u.CBExport->item(11)->text(), u"Packaging Unit");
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
        while (!pending.empty())
            answerFirst([](const QString &) { return true; });
    }
    // Answers the waiting requests of the given part numbers, also those that the answers start.
    void answer(const QStringList &partNos)
    {
        while (answerFirst([&](const QString &p) { return partNos.contains(p); })) {
        }
    }

private:
    bool answerFirst(const std::function<bool(const QString &)> &which)
    {
        for (auto it = pending.begin(); it != pending.end(); ++it)
            if (which(it->first)) {
                auto [partNo, done] = *it;
                pending.erase(it);
                done({{QStringLiteral("Width"), QStringLiteral("W") + partNo}});
                return true;
            }
        return false;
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
    answerCopyDialog(form->prompts(), [](TExportFormMulit &d) {
        d.ui().CB_QuickData->setChecked(true);
        return int(mrOk);
    });
    ASSERT_TRUE(RealInput::click(copyButton()));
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
    form->shell()->actions().run(90); // a function key or Return with the table-line copy
    auto *progress = form->findChild<QProgressDialog *>(QStringLiteral("FeatureProgress"));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->findChild<QPushButton *>(), nullptr);
    progress->findChild<QPushButton *>()->click();
    features.answerAll();
    EXPECT_FALSE(clip().hasHtml());
}

TEST_F(CopyAllWindow, OverlappingCopiesEachKeepTheirOwnFeatures)
{
    LaterFeatures features;
    copyAll->setFeatureSource(&features);
    const std::vector<int> rows = productRows(6);
    ASSERT_EQ(rows.size(), 6u);
    const ProductList &list = *form->catalogueView->productList();
    const QString sheetPartNo = list.row(rows[0]).PARTNO_;
    QStringList tablePartNos;
    for (std::size_t i = 1; i < rows.size(); ++i)
        tablePartNos << list.row(rows[i]).PARTNO_;

    // The product sheet of one product waits for its features; a table copy of five others
    // starts before they arrive. Whichever is answered first, each copy gets its own features
    // and the later one ends on the clipboard.
    for (const bool sheetAnsweredFirst : {false, true}) {
        SCOPED_TRACE(sheetAnsweredFirst ? "sheet answered first" : "table answered first");
        QGuiApplication::clipboard()->clear();
        select({rows[0]});
        answerCopyDialog(form->prompts(), [](TExportFormMulit &d) {
            d.ui().CB_QuickData->setChecked(true);
            return int(mrOk);
        });
        ASSERT_TRUE(RealInput::click(copyButton()));
        select(std::vector<int>(rows.begin() + 1, rows.end()));
        copyAll->CopyAllToClipboard(CopyAllController::Mode::ccTableLine, true);
        EXPECT_FALSE(clip().hasHtml());

        const auto checkSheet = [&] {
            EXPECT_TRUE(clip().text().contains(u"W" + sheetPartNo)) << qPrintable(clip().text());
            EXPECT_FALSE(clip().text().contains(u"W" + tablePartNos[0]));
        };
        const auto checkTable = [&] {
            const QStringList lines = clip().text().split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 6) << qPrintable(clip().text());
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(lines[i + 1].endsWith(u"W" + tablePartNos[i] + u'\t'))
                    << qPrintable(lines[i + 1]);
        };
        if (sheetAnsweredFirst) {
            features.answer({sheetPartNo});
            checkSheet();
            features.answer(tablePartNos);
            checkTable();
        } else {
            features.answer(tablePartNos);
            checkTable();
            features.answer({sheetPartNo});
            checkSheet();
        }
        EXPECT_TRUE(features.pending.empty());
        // the finished runs are gone (their deletion is deferred to the event loop)
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return copyAll->findChildren<FeatureRequests *>().isEmpty(); }, 5000));
    }
}
