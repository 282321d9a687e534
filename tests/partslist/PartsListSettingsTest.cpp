/*
 * Tests that PartsListSettings saves the ten parts lists, their names, column widths and the
 * active tab into a SettingsStore and loads them back. Each test uses a settings file in its own
 * temporary folder. The tests cover four cases: a first start with nothing stored, a round trip
 * through a reopened store, a damaged stored stream that is reported while the other lists still
 * load, and the older per-cell form, which is read once and replaced by the stream form at the
 * next save.
 */
#include "partslist/PartsListSettings.h"

#include "partslist/PartsListCodec.h"
#include "partslist/PartsListStore.h"
#include "shell/SettingsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

// Each test gets a fresh temporary folder, so no stored values leak between tests.
class PartsListSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir so the folder exists when the store's path is built from it.
    SettingsStore settings{dir.filePath(QStringLiteral("store.conf"))};
};

// A minimal product row: quantity 1, the part number, and a type derived from it so that rows
// compare unequal.
PartsListRow productRow(const QString &partNo)
{
    PartsListRow r;
    r[Quantity] = QStringLiteral("1");
    r[PartNo] = partNo;
    r[Type] = QStringLiteral("T-") + partNo;
    return r;
}

TEST_F(PartsListSettingsTest, FirstStartGivesTenEmptyNamedLists)
{
    PartsListStore lists;
    EXPECT_TRUE(PartsListSettings::load(lists, settings, QStringLiteral("Parts list")).empty());
    // Lists are numbered 1 to 10 for model(), but names are indexed from 0, so list n has name(n -
    // 1).
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(lists.model(n)->rowCount(), 0);
        EXPECT_EQ(lists.name(n - 1), QStringLiteral("Parts list %1").arg(n));
    }
    EXPECT_EQ(lists.activeTab(), 0);
}

TEST_F(PartsListSettingsTest, ListsNamesAndTabSurviveSaveAndLoad)
{
    PartsListStore lists;
    lists.setSettings(&settings);
    lists.addRows(2, {productRow(QStringLiteral("1001")), productRow(QStringLiteral("1002"))});
    lists.addRows(9, {productRow(QStringLiteral("2001"))});
    lists.model(2)->setColumnWidth(LineNo, 33);
    lists.setName(1, QStringLiteral("Project A"));
    lists.setActiveTab(8);
    PartsListSettings::save(lists, settings);
    // Save marks the stream form and writes each width under a key made from the list number and
    // the column.
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("NewStylePartsList"), false));
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("2ColW20"), 0), 33);

    // A second store on the same file shows that the values reached the file, not just the
    // in-memory store.
    SettingsStore reopened(settings.path());
    PartsListStore back;
    back.setSettings(&reopened);
    ASSERT_TRUE(PartsListSettings::load(back, reopened, QStringLiteral("L")).empty());
    EXPECT_EQ(back.model(2)->rows(), lists.model(2)->rows());
    EXPECT_EQ(back.model(9)->rows(), lists.model(9)->rows());
    EXPECT_EQ(back.model(2)->columnWidths()[LineNo], 33);
    EXPECT_EQ(back.name(1), QStringLiteral("Project A"));
    // The name stored by save wins over one built from the label passed to load ("L").
    EXPECT_EQ(back.name(0), QStringLiteral("Parts List 1"));
    EXPECT_EQ(back.activeTab(), 8);
}

TEST_F(PartsListSettingsTest, DamagedStoredListIsReportedAndTheOthersLoad)
{
    PartsListStore lists;
    lists.addRows(1, {productRow(QStringLiteral("1"))});
    lists.addRows(3, {productRow(QStringLiteral("3"))});
    PartsListSettings::save(lists, settings);
    const QByteArray good = lists.writeStream(3);
    // Cutting ten bytes from list 3's stream makes it unreadable. Deleting list 5's stream and
    // storing an out-of-range tab test the quieter fallbacks.
    settings.WriteBinaryData(QStringLiteral("PartsListStream3"), good.left(good.size() - 10));
    settings.DeleteValue(QStringLiteral("PartsListStream5"));
    settings.WriteInteger(QStringLiteral("TabIndex"), 42);

    PartsListStore back;
    const auto damaged = PartsListSettings::load(back, settings, QStringLiteral("L"));
    // Only the unreadable stream is reported, with its raw bytes. The missing one simply loads
    // empty, and tab 42 falls back to 0.
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].listNo, 3);
    EXPECT_EQ(damaged[0].bytes, good.left(good.size() - 10));
    EXPECT_EQ(back.model(1)->rowCount(), 1);
    EXPECT_EQ(back.model(3)->rowCount(), 0);
    EXPECT_EQ(back.model(5)->rowCount(), 0);
    EXPECT_EQ(back.activeTab(), 0);
}

TEST_F(PartsListSettingsTest, OlderPerCellFormIsReadOnce)
{
    // The older form keeps a row count per list and one string per row and cell. Rows 1 and 2
    // store only a few cells, so the rest take their defaults.
    settings.WriteInteger(QStringLiteral("2ClpBrd_NoOfLines"), 3);
    settings.WriteString(QStringLiteral("2SubItem0#0"), QStringLiteral("540001"));
    settings.WriteString(QStringLiteral("2SubItem0#1"), QStringLiteral("TYPE-A"));
    settings.WriteString(QStringLiteral("2SubItem0#3"), QStringLiteral("ID-A"));
    settings.WriteString(QStringLiteral("2SubItem0#99"), QStringLiteral("4"));
    settings.WriteString(QStringLiteral("2SubItem0#20"), QStringLiteral("x"));
    settings.WriteString(QStringLiteral("2SubItem0#6"), QStringLiteral("https://ignored"));
    settings.WriteString(QStringLiteral("2SubItem0#21"), QStringLiteral("$00F7FFF0"));
    settings.WriteString(QStringLiteral("2SubItem0#30"), QStringLiteral("note"));
    settings.WriteString(QStringLiteral("2SubItem0#19"), QStringLiteral("CUST"));
    settings.WriteString(QStringLiteral("2SubItem0#22"), QStringLiteral("10"));
    settings.WriteString(QStringLiteral("2SubItem1#6"), QStringLiteral("https://doc"));
    settings.WriteString(QStringLiteral("2SubItem2#6"), QStringLiteral("file:///etc/passwd"));
    settings.WriteString(QStringLiteral("2SubItem2#21"), QStringLiteral("clRed"));
    // Also gives list 1 one row, checked further down.
    settings.WriteInteger(QStringLiteral("ClpBrd_NoOfLines"), 1);

    PartsListStore lists;
    // Filled by the lookup from each row's part number rather than read from the stored cells.
    lists.setAddInfoLookup([](const QString &p) {
        std::array<QString, 9> a;
        a[0] = u"info " + p;
        return a;
    });
    ASSERT_TRUE(PartsListSettings::load(lists, settings, QStringLiteral("L")).empty());
    const auto &rows = lists.model(2)->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][Quantity], QStringLiteral("4"));
    EXPECT_EQ(rows[0][PartNo], QStringLiteral("540001"));
    EXPECT_EQ(rows[0][Type], QStringLiteral("TYPE-A"));
    EXPECT_EQ(rows[0][ID1], QStringLiteral("ID-A"));
    EXPECT_EQ(rows[0][Remarks], QStringLiteral("note"));
    EXPECT_EQ(rows[0][CustPartNo], QStringLiteral("CUST"));
    EXPECT_EQ(rows[0][PU], QStringLiteral("10"));
    EXPECT_EQ(rows[0][AddInfo], QStringLiteral("info 540001"));
    EXPECT_EQ(rows[0].links, (TOnlineLinks{QString(), false, 0x00F7FFF0}));
    EXPECT_EQ(rows[1].links, (TOnlineLinks{QStringLiteral("https://doc"), true, 0x00FFFFFF}));
    EXPECT_EQ(rows[1][Quantity], QStringLiteral("1"));
    // Kept as stored: what opens or writes out the link decides whether it may be followed.
    EXPECT_EQ(rows[2].links,
              (TOnlineLinks{QStringLiteral("file:///etc/passwd"), true, 0x000000FF}));
    // Line numbers are assigned by position on load, counting from 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[std::size_t(i)][LineNo], QString::number(i + 1));
    EXPECT_EQ(lists.model(1)->rowCount(), 1);

    // The next save is in stream form, so the older values are never read again.
    PartsListSettings::save(lists, settings);
    // After the save, changing the older row count has no effect, because the stream form now
    // takes precedence.
    settings.WriteInteger(QStringLiteral("2ClpBrd_NoOfLines"), 7);
    PartsListStore again;
    PartsListSettings::load(again, settings, QStringLiteral("L"));
    EXPECT_EQ(again.model(2)->rowCount(), 3);
}

} // namespace
