#include "productinfo/ui/CopyController.h"

#include "shell/ui/MainForm.h"
#include "support/ClipboardFake.h"
#include "ui_MainForm.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class CopyMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        form = std::make_unique<TMainForm>();
        copy = CopyController::of(*form);
        ASSERT_NE(copy, nullptr);
        auto fake = std::make_unique<ClipboardFake>();
        clipboard = fake.get();
        copy->setClipboardAccess(std::move(fake));
        form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->setText(QStringLiteral("0815"));
        form->findChild<QLabel *>(QStringLiteral("LabelTypeCode"))->setText(QStringLiteral("ADN-20"));
        form->ui->EditID1->setText(QStringLiteral("ADN-20-10-A-P-A"));
        form->ui->EditID2->setVisible(false); // one-line ID code
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    QTemporaryDir m_config;
    std::unique_ptr<TMainForm> form;
    CopyController *copy = nullptr;
    ClipboardFake *clipboard = nullptr;
};

QAction *item(QMenu *menu, const char *name)
{
    return menu ? menu->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
}
} // namespace

TEST_F(CopyMenus, LinkMenuItemsCarryTheirActions)
{
    QStringList opened;
    copy->commands().hooks().link = [](LinkKind) { return QStringLiteral("https://x.example/ds"); };
    copy->commands().hooks().openInBrowser = [&](const QString &link, LinkAction a) {
        opened << QStringLiteral("%1 %2").arg(int(a)).arg(link);
        return QString();
    };
    QMenu *menu = copy->buildLinkMenu(LinkKind::DataSheet, form.get());
    const std::pair<const char *, int> items[] = {
        {"CopyDataSheet", 0}, {"OutlookDataSheet", 1}, {"FFDataSheet", 2},      {"CHDataSheet", 3},
        {"IEDataSheet", 4},   {"EDDataSheet", 7},      {"CopyLinkDataSheet", 8}};
    for (const auto &[name, index] : items) {
        ASSERT_NE(item(menu, name), nullptr) << name;
        EXPECT_EQ(item(menu, name)->property("imageIndex").toInt(), index) << name;
    }
    item(menu, "FFDataSheet")->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("2 https://x.example/ds")});
    item(menu, "CopyLinkDataSheet")->trigger();
    EXPECT_EQ(clipboard->text(), u"https://x.example/ds\r\n");
    item(menu, "CopyDataSheet")->trigger();
    EXPECT_TRUE(clipboard->last->hasHtml());
    ASSERT_NE(form->LanguageCB, nullptr);
    EXPECT_TRUE(
        clipboard->text().startsWith(u"Language: " + form->LanguageCB->currentText() + u'\n'))
        << qPrintable(clipboard->text());
}

TEST_F(CopyMenus, LabelMenusAndDoubleClickCopyTheShownProduct)
{
    QMenu *partNo = copy->buildCopyMenu(QStringLiteral("PopupMenuCopyPartNo"), form.get());
    item(partNo, "CopyPartNoandTypeToClipboard")->trigger();
    EXPECT_EQ(clipboard->text(), u"0815\tADN-20-10-A-P-A\r\n");

    QMenu *search = copy->buildCopyMenu(QStringLiteral("PopupMenuSearch"), form.get());
    item(search, "CopyID1MatchCode")->trigger();
    EXPECT_EQ(clipboard->text(), u"ADN2010APA\r\n");
    EXPECT_EQ(copy->buildCopyMenu(QStringLiteral("NoSuchMenu"), form.get()), nullptr);

    QLabel *label = form->findChild<QLabel *>(QStringLiteral("LabelTypeCode"));
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(clipboard->text(), u"ADN-20\r\n");
    EXPECT_TRUE(snapshotOf(clipboard->last.get()).own);
}
