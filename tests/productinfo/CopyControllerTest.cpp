/*
 * Drives CopyController inside a whole TMainForm. The fixture points XDG_CONFIG_HOME at a
 * temporary directory, builds the form, gives the controller a ClipboardFake and fills in the part
 * number, type code and a one-line ID code. Tests fetch menus by object name, trigger their
 * QActions and read the clipboard. The last test also routes the process-wide Launcher through
 * StartRecorder and a browser directory of its own, then resets both at its end.
 */
#include "productinfo/ui/copy/CopyController.h"

#include "app/MainForm.h"
#include "foundation/Launcher.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "support/ClipboardFake.h"
#include "support/FakeBrowser.h"
#include "support/Patience.h"
#include "ui_MainForm.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {
class CopyMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the form exists; TearDown removes the variable rather than restoring an
        // earlier value.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        form = std::make_unique<TMainForm>();
        copy = form->copyController();
        ASSERT_NE(copy, nullptr);
        auto fake = std::make_unique<ClipboardFake>();
        // The raw pointer is taken before the move, because fake is empty afterwards.
        clipboard = fake.get();
        copy->setClipboardAccess(std::move(fake));
        form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->setText(QStringLiteral("0815"));
        form->findChild<QLabel *>(QStringLiteral("LabelTypeCode"))
            ->setText(QStringLiteral("ADN-20"));
        form->searchBar().EditID1()->setText(QStringLiteral("ADN-20-10-A-P-A"));
        form->searchBar().EditID2()->setVisible(false); // one-line ID code
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    QTemporaryDir m_config;
    std::unique_ptr<TMainForm> form;
    CopyController *copy = nullptr;
    ClipboardFake *clipboard = nullptr;
};

// Returns null for a null menu, so a menu that failed to build makes the ASSERT fail instead of
// crashing.
QAction *item(QMenu *menu, const char *name)
{
    return menu ? menu->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
}
} // namespace

TEST_F(CopyMenus, LinkMenuItemsCarryTheirActions)
{
    form->findChild<TLnkLabel *>(QStringLiteral("LnkLabelDatasheet"))
        ->setLink(QStringLiteral("https://x.example/ds"));
    QMenu *menu = copy->buildLinkMenu(LinkKind::DataSheet, form.get());
    // Each object name is paired with the imageIndex property its item must carry.
    const std::pair<const char *, int> items[] = {
        {"CopyDataSheet", 0}, {"OutlookDataSheet", 1}, {"FFDataSheet", 2},      {"CHDataSheet", 3},
        {"IEDataSheet", 4},   {"EDDataSheet", 7},      {"CopyLinkDataSheet", 8}};
    for (const auto &[name, index] : items) {
        ASSERT_NE(item(menu, name), nullptr) << name;
        EXPECT_EQ(item(menu, name)->property("imageIndex").toInt(), index) << name;
    }
    item(menu, "CopyLinkDataSheet")->trigger();
    EXPECT_EQ(clipboard->text(), u"https://x.example/ds\r\n");
    item(menu, "CopyDataSheet")->trigger();
    EXPECT_TRUE(clipboard->last->hasHtml());
    ASSERT_NE(form->LanguageCB, nullptr);
    // The block starts with a language line built from the combo box's current text.
    EXPECT_TRUE(
        clipboard->text().startsWith(u"Language: " + form->LanguageCB->currentText() + u'\n'))
        << qPrintable(clipboard->text());
}

TEST_F(CopyMenus, LabelMenusAndDoubleClickCopyTheShownProduct)
{
    TListData shown;
    shown.PARTNO_ = QStringLiteral("0815");
    shown.TYPE_ = QStringLiteral("ADN-20");
    form->productInfo->ShowProduct(shown);
    form->searchBar().EditID1()->setText(QStringLiteral("ADN-20-10-A-P-A"));
    QMenu *partNo = copy->buildCopyMenu(QStringLiteral("PopupMenuCopyPartNo"), form.get());
    item(partNo, "CopyPartNoandTypeToClipboard")->trigger();
    // The ID code is longer than the type code, so this layout pairs 0815 with it. The match-code
    // item below drops the hyphens.
    EXPECT_EQ(clipboard->text(), u"0815\tADN-20-10-A-P-A\r\n");

    QMenu *search = copy->buildCopyMenu(QStringLiteral("PopupMenuSearch"), form.get());
    item(search, "CopyID1MatchCode")->trigger();
    EXPECT_EQ(clipboard->text(), u"ADN2010APA\r\n");
    // An unknown menu name yields nullptr.
    EXPECT_EQ(copy->buildCopyMenu(QStringLiteral("NoSuchMenu"), form.get()), nullptr);

    QLabel *label = form->findChild<QLabel *>(QStringLiteral("LabelTypeCode"));
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(clipboard->text(), u"ADN-20\r\n");
    // A double click copies the label's text, and that copy is marked own.
    EXPECT_TRUE(snapshotOf(clipboard->last.get()).own);
}

namespace {
// Records each detached start as one list with the program first, and reports success. Desktop
// opens succeed without being recorded.
class StartRecorder : public ProcessStarter {
public:
    QList<QStringList> starts; // program, then its arguments
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts << (QStringList{program} << arguments);
        return true;
    }
    bool openWithDesktop(const QUrl &) override { return true; }
};
} // namespace

TEST_F(CopyMenus, ThePanelButtonsAndLabelsCarryTheWindowsMenus)
{
    QTemporaryDir bin;
    // The locator is given only this directory, so the firefox entry created here is the one it
    // finds.
    ASSERT_TRUE(makeFakeBrowser(bin.path(), QStringLiteral("firefox")));
    auto starter = std::make_shared<StartRecorder>();
    Launcher::instance().setStarter(starter);
    Launcher::instance().setLocator(BrowserLocator({bin.path()}));

    const QString link = QStringLiteral("https://x.example/ds?part=0815&a=\"b c\"");
    form->findChild<TLnkLabel *>(QStringLiteral("LnkLabelDatasheet"))->setLink(link);
    auto *button = form->findChild<QToolButton *>(QStringLiteral("BtnDataSheet"));
    ASSERT_TRUE(button && button->menu());
    button->setToolTip(QStringLiteral("Data sheet"));
    item(button->menu(), "FFDataSheet")->trigger();
    ASSERT_EQ(starter->starts.size(), 1);
    // mid(1) drops the program. Despite its quotes, space and ampersand, the link arrives as a
    // single argument in QUrl's fully encoded form.
    EXPECT_EQ(starter->starts[0].mid(1), QStringList{QUrl(link).toString(QUrl::FullyEncoded)})
        << qPrintable(starter->starts[0].join(u'|'));
    item(button->menu(), "CopyDataSheet")->trigger();
    EXPECT_TRUE(clipboard->text().contains(u"Data sheet")) << qPrintable(clipboard->text());
    EXPECT_TRUE(clipboard->html().contains("https://x.example/ds?part=0815"));

    // With a browser chosen, a link label goes through the same routine and the same starter.
    form->productInfo->browser = Browser::Firefox;
    // With a browser chosen, FireMyLink uses the same starter and adds a second start.
    form->productInfo->FireMyLink(
        form->productInfo->linkLabel(QStringLiteral("LnkLabelDatasheet")));
    EXPECT_EQ(starter->starts.size(), 2);

    // A plain click on the part number opens its copy menu once no second click followed.
    auto *partNo = form->findChild<QLabel *>(QStringLiteral("LabelPartNo"));
    auto *menu = partNo->findChild<QMenu *>(QStringLiteral("PopupMenuCopyPartNo"));
    ASSERT_TRUE(menu);
    QTest::mouseClick(partNo, Qt::LeftButton);
    // waitUntil polls because the menu is shown only after mouseClick has returned.
    EXPECT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
    menu->hide();

    // Restores the process-wide starter and locator for later tests.
    Launcher::instance().setStarter(std::make_shared<SystemProcessStarter>());
    Launcher::instance().setLocator(BrowserLocator());
}
