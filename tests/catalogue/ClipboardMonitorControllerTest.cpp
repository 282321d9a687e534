/*
 * Runs the real main window offscreen and copies text onto the system clipboard to check the
 * clipboard monitor end to end. The ClipboardWindow fixture gives each test its own settings
 * directory and a window created after the product range is stored. It also sets a QSignalSpy on
 * clipboardSearched whose calls list the cleaned texts in order. The tests cover foreign and own
 * copies, online resolution through a local WebStandIn, copy-back without a leftover guard, menu
 * layout, and toggles with their persistence. The last test builds the controller alone, with
 * small implementations of its search and attention interfaces, to watch the attention requests a
 * hit makes.
 */
#include "catalogue/ui/search/ClipboardMonitorController.h"

#include "app/AppContext.h"
#include "app/MainForm.h"
#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "platform/WindowAttention.h"
#include "productinfo/ui/copy/CopyController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/SettingsStore.h"
#include "shell/WebServiceSettings.h"
#include "support/MainWindowStart.h"
#include "support/Patience.h"
#include "support/RealInput.h"
#include "support/WebStandIn.h"
#include "ui_MainForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {
// The real main window with the real catalogue on the real (offscreen) clipboard.
class ClipboardWindow : public ::testing::Test {
protected:
    // The order matters: the config directory is set first, then ProductRange is written, then the
    // window is built so it starts with that range; each ASSERT stops the test before the spy is
    // made if the window or its list failed to come up.
    void SetUp() override
    {
        // Settings resolved through XDG_CONFIG_HOME go to this test's temporary directory, not the
        // user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The product picked belongs to the US range, whatever the machine's locale.
        SettingsStore(SettingsStore::defaultPath()).WriteInteger(QStringLiteral("ProductRange"), 1);
        form = std::make_unique<TMainForm>();
        ASSERT_TRUE(form->startupError().isEmpty());
        activateMainWindow(*form);
        ASSERT_TRUE(form->catalogueView->productList());
        monitor = form->clipboardMonitor();
        ASSERT_NE(monitor, nullptr);
        // Each recorded call holds the cleaned text at argument 0 and, as the first test reads it,
        // whether it was a hit at argument 1.
        searched =
            std::make_unique<QSignalSpy>(monitor, &ClipboardMonitorController::clipboardSearched);
    }
    // The cleaned texts the monitor searched, in order.
    QStringList searches() const
    {
        QStringList texts;
        for (const QList<QVariant> &call : *searched)
            texts << call.at(0).toString();
        return texts;
    }
    QString shownPartNo() const
    {
        // An empty string when the view has no current row, so a failed search compares unequal to
        // any part number.
        const int row = form->catalogueView->currentRow();
        return row < 0 ? QString()
                       : form->catalogueView->productList()->row(row).PARTNO_.toString();
    }
    void TearDown() override
    {
        // The window is destroyed while XDG_CONFIG_HOME still points at the temporary directory.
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
    std::unique_ptr<QSignalSpy> searched;
    const QString partNo = QStringLiteral("5230147"); // a product of the catalogue
};
QAction *findChildAction(QObject &root, const char *name)
{
    return root.findChild<QAction *>(QString::fromLatin1(name));
}
} // namespace

TEST_F(ClipboardWindow, CopyFromOutsideIsSearchedOwnCopyIsNot)
{
    // Blanks and leading zeros are cleaned away, so " 005230147 " is searched as 5230147, found,
    // and shown both in the list and in the part-number label.
    copyFromOutside(u" 00" + partNo + u' ');
    ASSERT_EQ(searched->size(), 1);
    EXPECT_EQ(searches(), QStringList{partNo});
    EXPECT_TRUE(searched->at(0).at(1).toBool());
    EXPECT_EQ(shownPartNo(), partNo);
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("LabelPartNo"))->text(), partNo);

    // A copy written with MonitorMark::Ignored lands on the clipboard with a trailing CR LF but
    // adds no search, so the spy still holds one call.
    form->copyController()->writer().CopyTextToClipboard(QStringLiteral("1234567"),
                                                         MonitorMark::Ignored);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"1234567\r\n");
    EXPECT_EQ(searched->size(), 1);
}

TEST_F(ClipboardWindow, CopiedProductKeyAndOrderIdResolveOnline)
{
    WebStandIn standIn;
    ASSERT_TRUE(standIn.start());
    // The service address goes into the application settings and refreshSettings is called so the
    // search input picks up the local server's address.
    form->context().ApplicationINI->WriteString(
        QString::fromLatin1(WebServiceSettings::kServiceBaseAddress), standIn.baseAddress());
    form->searchInput()->refreshSettings();
    // standIn now resolves one product key to partNo and one order id to a second product.
    standIn.data().productKeys.insert(QStringLiteral("7K3M9PQX2TD"), {partNo, partNo, QString()});
    const QString other = QStringLiteral("5013431");
    standIn.data().orderIds.insert(QStringLiteral("C4711"), {other, true});

    // The window goes on while the service is asked; the hit is reported once it has answered.
    copyFromOutside(QStringLiteral(" 7K3M9PQX2TD\r\n"));
    // waitUntil polls because the answer comes from the local server after the copy returns; the
    // resolved part number lands in the first search field and in the list.
    EXPECT_TRUE(waitUntil([&] { return searched->size() == 1; }));
    EXPECT_EQ(form->searchBar().EditID1()->text(), partNo);
    EXPECT_EQ(shownPartNo(), partNo);

    copyFromOutside(QStringLiteral("C4711"));
    EXPECT_TRUE(waitUntil([&] { return searched->size() == 2; }));
    // The order id reaches the service as the orderId query parameter of the last request.
    EXPECT_EQ(standIn.requests().last().query(QStringLiteral("orderId")), u"C4711");
    EXPECT_EQ(form->searchBar().EditID1()->text(), other);
    EXPECT_EQ(shownPartNo(), other);
}

TEST_F(ClipboardWindow, CopyBackOfAHitIsNotSearchedAgain)
{
    // Checking CB_PartNo unchecks CB_DoNothing, so a hit copies its part number back.
    monitor->action(ClipboardAction::CB_PartNo)->trigger();
    EXPECT_FALSE(monitor->CB_DoNothing->isChecked());
    copyFromOutside(u"00" + partNo);
    // After the hit the clipboard holds partNo plus CR LF and carries the program's own MIME
    // format, and the spy still lists only the one search.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), partNo + u"\r\n");
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(
        QStringLiteral("application/x-orvanta-own")));
    EXPECT_EQ(searches(), QStringList{partNo});
    // The user's next copy is searched: the copy-back left no guard behind.
    copyFromOutside(QStringLiteral("777"));
    // A different text after the copy-back is searched, so no once-guard was left set.
    EXPECT_EQ(searched->size(), 2);
}

// The user opens the button's menu and each of its groups: the entries stand in the order the
// user knows them by, not in the order their actions run.
TEST_F(ClipboardWindow, MenuListsEachGroupsEntriesInTheirOwnOrder)
{
    // Each group's object name with its entries in the order the menu should draw them.
    const struct {
        const char *group;
        QStringList entries;
    } groups[] = {
        {"AT_Addto", {"AT_ShippingDate", "AT_Partslist", "AT_OnlineBasket", "AT_Schemlin"}},
        {"DO_DirectlyOpen",
         {"DO_Documentation", "DO_Datasheet", "DO_Spareparts", "DO_Accessories", "DO_LocalCAD"}},
        {"CB_Copybacktoclipboard",
         {"CB_PartNo", "CB_PartNoType", "CB_PartNotypeDesignation", "CB_Type", "CB_TypePartNo",
          "CB_TypePartNoDesignation", "CB_Designation", "CB_LineDrawing", "CB_Photo", "CB_Symbol",
          "CB_FullProductinformation", "CB_FullProductinformationTableLine", "PR_Worddocument",
          "PR_Outlookfullinfo", "PR_Outlookmailtableline", "CB_DoNothing"}},
    };
    QToolButton *button = monitor->BtnClipBrdMonitoring;
    std::map<QString, QStringList> drawn; // each group's entries from top to bottom, as drawn
    // The timer is queued before the click so its handler runs while the popup is open; the click
    // at the button's right edge opens the menu, and the handler walks it and then closes it.
    QTimer::singleShot(50, button, [&] {
        // Closing every popup in a guard lets the click finish even when an ASSERT inside this
        // lambda returns early from it.
        const auto closeAll = qScopeGuard([] {
            while (QWidget *popup = RealInput::openPopup())
                popup->close();
        });
        auto *top = qobject_cast<QMenu *>(RealInput::openPopup());
        ASSERT_TRUE(top);
        for (const auto &g : groups) {
            QAction *entry = nullptr;
            for (QAction *a : top->actions())
                if (a->objectName() == QLatin1String(g.group))
                    entry = a;
            // RealInput clicks the group's entry so its submenu opens as a user would open it; the
            // last action with the group's name is the one used.
            ASSERT_TRUE(entry && RealInput::clickMenuEntry(top, entry)) << g.group;
            QMenu *sub = entry->menu();
            ASSERT_TRUE(waitUntil([&] { return sub->isVisible(); })) << g.group;
            std::vector<std::pair<int, QString>> rows;
            // Separators and entries without a valid drawn rectangle are skipped; sorting by the
            // rectangle's top gives the order as drawn, whatever the order of actions().
            for (QAction *a : sub->actions()) {
                const QRect r = RealInput::drawnEntry(sub, a).rect;
                if (!a->isSeparator() && r.isValid())
                    rows.emplace_back(r.top(), a->objectName());
            }
            std::sort(rows.begin(), rows.end());
            QStringList &names = drawn[QLatin1String(g.group)];
            for (const auto &row : rows)
                names << row.second;
        }
    });
    ASSERT_TRUE(RealInput::click(button, QPoint(button->width() - 3, button->height() / 2)));
    // Waiting until no popup is left keeps the checks below from running before the timer's guard
    // has closed the menus.
    ASSERT_TRUE(waitUntil([] { return !RealInput::openPopup(); }));
    for (const auto &g : groups) {
        // Entries of tools missing here are not drawn; those drawn keep their places.
        QStringList expected;
        // expected keeps the reference order but only the entries that were drawn, so only their
        // relative order is compared.
        for (const QString &name : g.entries)
            if (drawn[QLatin1String(g.group)].contains(name))
                expected << name;
        // Up to two entries of a group may be absent.
        EXPECT_GE(expected.size(), g.entries.size() - 2) << g.group;
        // Compared as joined strings so a failure prints both full lists.
        EXPECT_EQ(drawn[QLatin1String(g.group)].join(u' ').toStdString(),
                  expected.join(u' ').toStdString());
    }
}

TEST_F(ClipboardWindow, TogglesSwitchMonitoringAndReturnActions)
{
    QToolButton *button = monitor->BtnClipBrdMonitoring;
    EXPECT_EQ(button->property("imageIndex").toInt(), 1);
    // A click at x = 4 hits the button's main part, which switches monitoring off; imageIndex 1
    // shows monitoring on and 0 off.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    EXPECT_FALSE(monitor->ClipboardMonitoringOnOff->isChecked());
    EXPECT_EQ(button->property("imageIndex").toInt(), 0);
    copyFromOutside(partNo);
    // With monitoring off a foreign copy is not searched at all.
    EXPECT_TRUE(searched->isEmpty());
    monitor->ClipboardMonitoringOnOff->trigger(); // the menu item itself
    EXPECT_EQ(button->property("imageIndex").toInt(), 1);
    copyFromOutside(partNo + u' ');
    EXPECT_EQ(searched->size(), 1);

    QToolButton *onReturn = monitor->ButtonActionOnReturn;
    // The return button shows image 3 while RET_Enabled is checked and 2 after a click unchecks
    // it.
    EXPECT_EQ(onReturn->property("imageIndex").toInt(), 3);
    QTest::mouseClick(onReturn, Qt::LeftButton);
    EXPECT_FALSE(monitor->RET_Enabled->isChecked());
    EXPECT_EQ(onReturn->property("imageIndex").toInt(), 2);

    // The checks survive a restart through the settings store.
    monitor->action(ClipboardAction::AT_Partslist)->trigger();
    // AT_Partslist is written under the key AT_PartsList, and ActionOnReturn stores the unchecked
    // return toggle.
    SettingsStore store(SettingsStore::defaultPath());
    monitor->writeSettings(store);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("AT_PartsList"), false));
    EXPECT_FALSE(store.ReadBool(QStringLiteral("ActionOnReturn"), true));
    monitor->action(ClipboardAction::AT_Partslist)->setChecked(false);
    monitor->RET_Enabled->setChecked(true);
    // Reading back restores both checks and marks the AT_Addto group, since one of its entries is
    // checked.
    monitor->readSettings(store);
    EXPECT_TRUE(monitor->action(ClipboardAction::AT_Partslist)->isChecked());
    EXPECT_TRUE(findChildAction(*form, "AT_Addto")->isChecked());
    EXPECT_FALSE(monitor->RET_Enabled->isChecked());

    // A monitor switched off stays off from the start of the next run.
    store.WriteBool(QStringLiteral("ClipboardMonitoring"), false);
    // The new window reads the stored false while it is built, so monitoring is off before any
    // toggle.
    form = std::make_unique<TMainForm>();
    EXPECT_FALSE(form->clipboardMonitor()->monitor().monitoring());
}

namespace {
// The desktop's attention hint, as the window manager would receive it.
class AttentionSeen : public WindowAttention {
public:
    std::vector<bool> calls; // true: asked for, false: taken back
    bool isSupported() const override { return true; }
    void request(std::uintptr_t) override { calls.push_back(true); }
    void stop(std::uintptr_t) override { calls.push_back(false); }
};
// The customer-key panel reports itself hidden, so no customer key is tried.
class NoCustomerKeys : public CustomerKeySource {
public:
    bool shown() const override { return false; }
    std::vector<CustomerSearchKey> keys() const override { return {}; }
    void select(int) override {}
};
// Finds one part number and nothing else.
class FindsOnePartNo : public LocalSearch {
public:
    // Only the exact text 5230147 is a local hit; every ID-code lookup answers false at once.
    bool findAndFocus(const QString &text, bool, bool) override { return text == u"5230147"; }
    void findIdCode(const QString &, std::function<void(bool)> done) override { done(false); }
    void hideOrderIdButton() override {}
};
class Offline : public OnlineLookups {
public:
    // searchProductKey never calls its callback, and an order id always resolves to an empty part
    // number.
    void searchProductKey(const QString &, std::function<void()>) override {}
    void partNoFromOrderId(const QString &, std::function<void(const QString &)> done) override
    {
        done({});
    }
    void searchOrderId(const QString &, const QString &) override {}
};
} // namespace

// A hit asks the desktop to mark the window as long as ten flashes of half a second take; the
// next copy looked at takes the mark back at once, hit or not; switched off, a hit asks nothing.
TEST(ClipboardFlash, AHitMarksTheWindowUntilTheFlashesEndOrTheNextCopy)
{
    QWidget window;
    QToolBar bar(&window);
    QWidget inputs(&window);
    QTreeView list(&window);
    InputState state;
    NoCustomerKeys keys;
    FindsOnePartNo search;
    Offline online;
    AttentionSeen attention;
    // Declared last, the controller is destroyed before the widgets and interfaces it was given.
    ClipboardMonitorController monitor(window, bar, inputs, list, state, nullptr, keys, search,
                                       online, attention);
    window.show();
    const auto copy = [](const char *text) {
        RealInput::copyInAnotherProgram(QString::fromLatin1(text));
    };
    // A hit adds one request.
    copy("5230147");
    EXPECT_EQ(attention.calls, (std::vector<bool>{true}));
    copy("nothing to find");
    // The miss that follows adds a stop straight away.
    EXPECT_EQ(attention.calls, (std::vector<bool>{true, false}));
    copy("5230147");
    ASSERT_EQ(attention.calls, (std::vector<bool>{true, false, true}));
    // Left alone, the mark is taken back once the ten half-second flashes have run, five seconds
    // in all.
    EXPECT_TRUE(waitUntil([&] { return attention.calls.size() == 4; }));
    EXPECT_EQ(attention.calls.back(), false);
    copy("nothing to find"); // nothing left to take back
    EXPECT_EQ(attention.calls.size(), 4u);

    // With MNU_WindowFlash unchecked a hit asks for nothing.
    monitor.MNU_WindowFlash->setChecked(false);
    copy("5230147");
    EXPECT_EQ(attention.calls.size(), 4u);
}
