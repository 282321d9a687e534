/*
 * Tests how the main window handles customer add-on text files: markup in product designations and
 * document or mail links tied to search keys. OutsideTextWindow delays the usual setup. Each test
 * calls start with a file name and content, which stores them and runs DetailMainWindow::SetUp.
 * beforeActivation then installs the file through useAddOnFile before the window activates. The
 * link tests replace the product panel's launcher with one built on an OpenRecorder. They check
 * what would have been opened and which messages the scripted prompts collected.
 */
#include "DetailMainWindow.h"
#include "foundation/Launcher.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/OpenRecorder.h"
#include "support/RealInput.h"
#include "support/ScriptedPrompts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The real window with a customer add-on file of the test's own.
class OutsideTextWindow : public DetailMainWindow {
protected:
    QTemporaryDir addOn;
    QByteArray fileName, fileContent;

    // An empty fileName installs no add-on file.
    void beforeActivation() override
    {
        if (!fileName.isEmpty())
            useAddOnFile(addOn, fileName.constData(), fileContent);
    }
    void start(const char *name, const QByteArray &content)
    {
        fileName = name;
        fileContent = content;
        DetailMainWindow::SetUp();
    }
    // Left empty so that gtest's automatic SetUp builds nothing; start builds the window once the
    // file is known.
    void SetUp() override {}
    // Focuses the product with this part number and shows it in the detail panel.
    void showProduct(const QString &partNo)
    {
        showAllProducts();
        CatalogueView *view = main->findChild<CatalogueView *>();
        const int r = list().indexOfPartNo(partNo);
        ASSERT_GE(r, 0) << qPrintable(partNo);
        // Clearing first leaves only row r selected before the panel is asked to show it.
        view->clearSelection();
        view->Focus_and_Select_Node(r);
        main->catalogueView->ShowProductInformation(false);
    }
};

} // namespace

TEST_F(OutsideTextWindow, MarkupInACustomerFileShowsAsWritten)
{
    // Both the Description and the product's designation carry tags that must appear literally,
    // not as formatting.
    start("AdditionalProducts.txt", "[Settings]\r\nDescription=ACME <b>parts</b>\r\n"
                                    "[Additional_Products]\r\n"
                                    "900001;ACME-BRACKET-1;<h1>Mounting</h1> bracket;;1;;;\r\n");
    // An ASSERT inside start or showProduct only returns from that helper, so the test must check
    // for a fatal failure itself and stop.
    if (HasFatalFailure())
        return;
    showProduct(QStringLiteral("900001"));
    if (HasFatalFailure())
        return;
    QApplication::processEvents();
    int shown = 0;
    // Each visible label that still contains the tags must be plain text, so the tags show as
    // written instead of being rendered.
    for (const QLabel *label : main->findChildren<QLabel *>()) {
        // A hidden label gets its format when it is first shown.
        if (!label->isVisible() ||
            (!label->text().contains(u"<h1>") && !label->text().contains(u"<b>")))
            continue;
        ++shown;
        EXPECT_EQ(label->textFormat(), Qt::PlainText)
            << qPrintable(label->objectName()) << ": " << qPrintable(label->text());
    }
    // Without at least one matching label the loop above would pass without checking anything.
    EXPECT_GT(shown, 0); // the designation reached the panel
}

TEST_F(OutsideTextWindow, CustomerDocumentLinkBesideTheProgramOpensOrSaysWhyNot)
{
    // Three keys for product 935359 point under %EXEDIR%: an existing PDF, a missing PDF and a
    // shell script, in combo box order 0, 1, 2.
    start("AdditionalSearchkey.txt", "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\n"
                                     "Documentation=ACME docs\r\n[Additional_SearchKey]\r\n"
                                     "K-1=935359;;;%EXEDIR%manual.pdf\r\n"
                                     "K-2=935359;;;%EXEDIR%missing.pdf\r\n"
                                     "K-3=935359;;;%EXEDIR%tool.sh\r\n");
    if (HasFatalFailure())
        return;
    // manual.pdf and tool.sh are created empty; missing.pdf is deliberately not created.
    QTemporaryDir exeDir;
    QFile manual(exeDir.filePath(QStringLiteral("manual.pdf")));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    QFile tool(exeDir.filePath(QStringLiteral("tool.sh")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher launcher(recorder, BrowserLocator({QStringLiteral("/nonexistent")}));
    // The expected paths below are built from this temporary directory, which serves as the
    // launcher's exe directory.
    launcher.setExeDir(exeDir.path() + u'/');
    ProductInfoPanel &panel = *main->productInfo;
    panel.launcher = &launcher;
    ScriptedPrompts &prompts = scriptedPrompts(main->prompts());
    // Drops messages recorded during startup, so only those caused by the clicks are checked.
    prompts.clear();

    auto *keys = main->findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    auto *docs = main->findChild<QPushButton *>(QStringLiteral("BtnAdditionalSearchDocumentation"));
    ASSERT_TRUE(keys && docs);
    ASSERT_EQ(keys->count(), 3);

    keys->setCurrentIndex(0);
    docs->click();
    ASSERT_EQ(recorder->opened.size(), 1u) << qPrintable(prompts.messages().join(u'\n'));
    EXPECT_EQ(recorder->opened[0], QUrl::fromLocalFile(manual.fileName()));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A file that is not there and one that is no document: nothing opens, the user is told
    // which file and why.
    const struct {
        int key;
        const char *file, *why;
    } refused[] = {{1, "missing.pdf", "does not exist"}, {2, "tool.sh", "only documents"}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.file);
        prompts.clear();
        keys->setCurrentIndex(c.key);
        docs->click();
        EXPECT_EQ(recorder->opened.size(), 1u);
        const QStringList warnings = prompts.messages();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].contains(exeDir.filePath(QString::fromLatin1(c.file))))
            << qPrintable(warnings[0]);
        EXPECT_TRUE(warnings[0].contains(QString::fromLatin1(c.why))) << qPrintable(warnings[0]);
    }
}

TEST_F(OutsideTextWindow, CustomerMailLinkOpensWithoutAttachments)
{
    // The mailto link carries an attach parameter between subject and body.
    start("AdditionalSearchkey.txt",
          "[Settings]\r\nAdditionalSearchDescription=ACME No.\r\nDocumentation=ACME docs\r\n"
          "[Additional_SearchKey]\r\n"
          "K-1=935359;;;mailto:parts@acme.example?subject=Manual%20935359"
          "&attach=/root/.ssh/id_rsa&body=Please%20send\r\n");
    if (HasFatalFailure())
        return;
    auto recorder = std::make_shared<OpenRecorder>();
    Launcher launcher(recorder, BrowserLocator({QStringLiteral("/nonexistent")}));
    main->productInfo->launcher = &launcher;
    auto *keys = main->findChild<QComboBox *>(QStringLiteral("CustNoCB"));
    auto *docs = main->findChild<QPushButton *>(QStringLiteral("BtnAdditionalSearchDocumentation"));
    ASSERT_TRUE(keys && docs);
    keys->setCurrentIndex(0);

    ASSERT_TRUE(RealInput::click(docs));
    ASSERT_EQ(recorder->opened.size(), 1u);
    // The opened URL keeps subject and body in their order and has lost the attach parameter.
    EXPECT_EQ(recorder->opened[0].toString(QUrl::FullyEncoded),
              u"mailto:parts@acme.example?subject=Manual%20935359&body=Please%20send");
}
