#include "catalogue/ui/ClipboardMonitorController.h"

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ui/SearchInputController.h"
#include "productinfo/ui/CopyController.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/WebStandIn.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "productinfo/ui/ProductInfoPanel.h"

#include <gtest/gtest.h>

namespace {
// The real main window on the real (offscreen) clipboard; the local search is a stand-in that
// finds the part numbers it is given.
class ClipboardWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty());
        monitor = ClipboardMonitorController::of(*form);
        ASSERT_NE(monitor, nullptr);
        // The catalogue's search, as it plugs into the search input.
        SearchInputController::of(*form)->hooks().findAndFocus = [this](const QString &text, bool) {
            searches << text;
            if (!known.contains(text))
                return -1;
            hit = text;
            return 0;
        };
        // The detail panel shows the row the search focused.
        form->productInfo->focusedRow = [this]() -> std::optional<TListData> {
            if (hit.isEmpty())
                return std::nullopt;
            TListData row;
            row.PARTNO_ = hit;
            return row;
        };
    }
    void TearDown() override
    {
        form.reset();
        qunsetenv("XDG_CONFIG_HOME");
    }
    static void copyFromOutside(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text); // not marked: like any other program
    }

    QTemporaryDir m_config;
    std::unique_ptr<TMainForm> form;
    ClipboardMonitorController *monitor = nullptr;
    QStringList searches;
    QString hit;
    QStringList known{QStringLiteral("12345")};
};
QAction *findChildAction(QObject &root, const char *name)
{
    return root.findChild<QAction *>(QString::fromLatin1(name));
}
} // namespace

TEST_F(ClipboardWindow, CopyFromOutsideIsSearchedOwnCopyIsNot)
{
    QSignalSpy searched(monitor, &ClipboardMonitorController::clipboardSearched);
    copyFromOutside(QStringLiteral(" 0012345 "));
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(searched[0][0].toString(), u"12345");
    EXPECT_TRUE(searched[0][1].toBool());
    EXPECT_EQ(searches, QStringList{QStringLiteral("12345")});

    CopyController::of(*form)->writer().CopyTextToClipboard(QStringLiteral("12345"),
                                                          MonitorMark::Ignored);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"12345\r\n");
    EXPECT_EQ(searches.size(), 1);
    EXPECT_EQ(searched.size(), 1);
}

TEST_F(ClipboardWindow, CopiedProductKeyAndOrderIdResolveOnline)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    form->context().ApplicationINI->WriteString(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
    SearchInputController::of(*form)->refreshSettings();
    known << QStringLiteral("1000001");

    copyFromOutside(QStringLiteral(" 7K3M9PQX2TD\r\n"));
    EXPECT_EQ(form->ui->EditID1->text(), u"1000001");
    EXPECT_EQ(searches.last(), u"1000001");

    searches.clear();
    copyFromOutside(QStringLiteral("C4711"));
    EXPECT_EQ(standIn.requests().last().query(QStringLiteral("orderId")), u"C4711");
    EXPECT_EQ(form->ui->EditID1->text(), u"1000001");
    EXPECT_EQ(searches, QStringList({QStringLiteral("C4711"), QStringLiteral("1000001")}));
}

TEST_F(ClipboardWindow, CopyBackOfAHitIsNotSearchedAgain)
{
    monitor->action(ClipboardAction::CB_PartNo)->trigger();
    EXPECT_FALSE(monitor->CB_DoNothing->isChecked());
    copyFromOutside(QStringLiteral("0012345"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"12345\r\n");
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(
        QStringLiteral("application/x-orvanta-own")));
    EXPECT_EQ(searches, QStringList{QStringLiteral("12345")});
    // The user's next copy is searched: the copy-back left no guard behind.
    copyFromOutside(QStringLiteral("777"));
    EXPECT_EQ(searches.size(), 2);
}

TEST_F(ClipboardWindow, TogglesSwitchMonitoringAndReturnActions)
{
    QToolButton *button = monitor->BtnClipBrdMonitoring;
    EXPECT_EQ(button->property("imageIndex").toInt(), 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    EXPECT_FALSE(monitor->ClipboardMonitoringOnOff->isChecked());
    EXPECT_EQ(button->property("imageIndex").toInt(), 0);
    copyFromOutside(QStringLiteral("12345"));
    EXPECT_TRUE(searches.isEmpty());
    monitor->ClipboardMonitoringOnOff->trigger(); // the menu item itself
    EXPECT_EQ(button->property("imageIndex").toInt(), 1);
    copyFromOutside(QStringLiteral("12345 "));
    EXPECT_EQ(searches.size(), 1);

    QToolButton *onReturn = monitor->ButtonActionOnReturn;
    EXPECT_EQ(onReturn->property("imageIndex").toInt(), 3);
    QTest::mouseClick(onReturn, Qt::LeftButton);
    EXPECT_FALSE(monitor->RET_Enabled->isChecked());
    EXPECT_EQ(onReturn->property("imageIndex").toInt(), 2);

    // The checks survive a restart through the settings store.
    monitor->action(ClipboardAction::AT_Partslist)->trigger();
    SettingsStore store(SettingsStore::defaultPath());
    monitor->writeSettings(store);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("AT_PartsList"), false));
    EXPECT_FALSE(store.ReadBool(QStringLiteral("ActionOnReturn"), true));
    monitor->action(ClipboardAction::AT_Partslist)->setChecked(false);
    monitor->RET_Enabled->setChecked(true);
    monitor->readSettings(store);
    EXPECT_TRUE(monitor->action(ClipboardAction::AT_Partslist)->isChecked());
    EXPECT_TRUE(findChildAction(*form, "AT_Addto")->isChecked());
    EXPECT_FALSE(monitor->RET_Enabled->isChecked());

    // A monitor switched off stays off from the start of the next run.
    store.WriteBool(QStringLiteral("ClipboardMonitoring"), false);
    form = std::make_unique<TMainForm>();
    EXPECT_FALSE(ClipboardMonitorController::of(*form)->monitor().monitoring());
}
