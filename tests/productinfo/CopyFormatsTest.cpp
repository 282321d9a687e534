/*
 * Checks the single-product sheet, the multi-row table copy and the option sets that drive both.
 * ProductSheet::build turns one ProductSheetInput and CopyOptions into HTML and text.
 * TableCopy::build does the same for TableCopyRow values with a TableCopyContext, and
 * TableCopy::buildLinks fills each row's link slots. Outputs are compared with files under
 * ORVANTA_TEST_DATA_DIR/copy or searched for fragments. The helpers put markup characters, tabs,
 * line breaks and a link that is not a web address into the inputs, and the options are stored in
 * a SettingsStore in a temporary directory, damaged values included.
 */
#include "catalogue/ProductLookup.h"
#include "productinfo/ExportOptions.h"
#include "productinfo/TableCopy.h"
#include "shell/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString protocol = QStringLiteral("https://www.kavro.com/");

ProductSheetInput sheetInput()
{
    ProductSheetInput in;
    in.protocol = protocol;
    // The space comes out as %20 in the picture address (1234%205.jpg in LayoutVariants).
    in.pictureId = QStringLiteral("1234 5");
    in.symbolId = QStringLiteral("S/7");
    // Angle brackets and an ampersand that the HTML has to carry.
    in.heading.description = QStringLiteral("Valve <24V> & more");
    in.heading.typeCode = QStringLiteral("VUVG-L14");
    in.heading.partNo = QStringLiteral("8047463");
    in.heading.catalogueLink = protocol + QStringLiteral("cat/de_de/search?query=8047463");
    in.partNoCaption = QStringLiteral("Part No.");
    in.packagingUnitCaption = QStringLiteral("PU");
    in.packagingUnit = QStringLiteral("1");
    // Index 2 has its first flag false; the sheet test turns CB_AddInfo[2] on and still expects no
    // row for it.
    in.addInfoColumns[0] = {true, true, QStringLiteral("Price"), {}};
    in.addInfoColumns[2] = {false, true, QStringLiteral("Hidden"), {}};
    // A tab and markup characters inside one value.
    in.addInfoValues[0] = QStringLiteral("12\t< 3 & 4");
    in.addInfoValues[2] = QStringLiteral("not shown");
    in.quickData = {{QStringLiteral("Width"), QStringLiteral("14 mm")},
                    {QStringLiteral("Flow"), QString()}};
    in.links[std::size_t(SheetLink::DataSheet)] = {QStringLiteral("Data sheet"),
                                                   QStringLiteral("https://x.example/ds?a=1&b=2")};
    // A link that is not an http or https address.
    in.links[std::size_t(SheetLink::CAD)] = {QStringLiteral("CAD/Eplan"),
                                             QStringLiteral("javascript:alert(1)")};
    return in;
}

TableCopyContext tableContext()
{
    TableCopyContext c;
    c.protocol = protocol;
    c.langPortal = QStringLiteral("de_de");
    c.photoCaption = QStringLiteral("Photo");
    c.symbolCaption = QStringLiteral("Symbol");
    c.partNoCaption = QStringLiteral("Part No.");
    c.typeCaption = QStringLiteral("Type");
    c.descriptionCaption = QStringLiteral("Designation");
    c.packingUnitCaption = QStringLiteral("PU");
    c.linksCaption = QStringLiteral("Links");
    // The second flag is onClipboard. With it false, rows 11 and 12 of a twelve-row table show n/a
    // instead of their own values.
    c.addInfoColumns[0] = {true, false, QStringLiteral("Price"), QStringLiteral("n/a")};
    c.addInfoOffered[0] = true;
    // Every entry gets the same colour.
    c.addProductColours.fill(QColor(0x00, 0xA8, 0xA8));
    c.legendCore = QStringLiteral("Core Product Range");
    c.legendOutdated = QStringLiteral("Phased-out products");
    c.legendConfigurable = QStringLiteral("Configurable");
    c.legendStroke = QStringLiteral("X-Length");
    // Markup characters in a legend caption.
    c.legendGroups[1] = QStringLiteral("Group <2>");
    return c;
}

std::vector<TableCopyRow> tableRows()
{
    std::vector<TableCopyRow> rows(3);
    rows[0].number = 1;
    rows[0].partNoDisplay = rows[0].partNo = QStringLiteral("8047463");
    rows[0].typeCode = QStringLiteral("VUVG-L14");
    // A tab, markup and an ampersand inside a description that must stay a single cell.
    rows[0].description = QStringLiteral("Valve <24V>\t& more");
    rows[0].packingUnit = QStringLiteral("1");
    rows[0].sortGroup = QStringLiteral("A");
    rows[0].kind = QStringLiteral("F");
    // A line break inside an add-info value.
    rows[0].addInfo[0] = QStringLiteral("12\r\n3");
    rows[0].quickData = {{QStringLiteral("Width"), QStringLiteral("14 mm")}};
    rows[0].links[std::size_t(SheetLink::DataSheet)] =
        QStringLiteral("https://x.example/ds?p=1&q=2");
    rows[1].number = 3; // an accessory category left out before it
    // A part number containing a space.
    rows[1].partNoDisplay = rows[1].partNo = QStringLiteral("1 2");
    rows[1].typeCode = QStringLiteral("OLD-1");
    rows[1].pictureId = QStringLiteral("9");
    // Kind O: buildLinks leaves every link slot of such a row empty, as
    // RowLinksUseEachRowsOwnValues checks.
    rows[1].kind = QStringLiteral("O");
    rows[1].quickData = {{QStringLiteral("Flow"), QStringLiteral("100 l/min")},
                         {QStringLiteral("Width"), QStringLiteral("20 mm")}};
    rows[2].number = 4;
    rows[2].partNoDisplay = rows[2].partNo = QStringLiteral("777");
    rows[2].kind = QStringLiteral("A");
    rows[2].firstCategory = 9001;
    rows[2].links[std::size_t(SheetLink::DataSheet)] = QStringLiteral("https://x.example/never");
    return rows;
}

CopyOptions tableOptions()
{
    CopyOptions o;
    o.CB_Drawing = o.CB_Symbol = false;
    // Line numbers, star and colour codes are on, and pictures are off.
    o.CBWithLineNumbers = o.CB_Star = o.CB_ColourCodes = true;
    o.CB_AddInfo[0] = o.CB_DataSheet = o.CB_QuickData = true;
    return o;
}

} // namespace

// If the file is missing, the failed EXPECT names it, and the empty text also fails the
// comparison.
QString golden(const char *name)
{
    QFile f(QStringLiteral(ORVANTA_TEST_DATA_DIR "/copy/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

// Counts tabs. The text ends every cell with a tab, as the header's trailing \tF143\t shows, so
// the result equals the number of cells.
int cellsOf(const QString &line)
{
    return int(line.count(u'\t'));
}

TEST(ProductSheet, GoldenHtmlAndText)
{
    CopyOptions o;
    o.CB_AddInfo[0] = o.CB_AddInfo[2] = true; // the third is not shown: no row
    o.CB_QuickData = o.CB_DataSheet = o.CB_CAD = true;
    const CopyOutput out = ProductSheet::build(sheetInput(), o);
    EXPECT_EQ(out.html, golden("sheet.html"));
    EXPECT_EQ(out.text, golden("sheet.txt"));
}

TEST(ProductSheet, LayoutVariants)
{
    ProductSheetInput in = sheetInput();
    CopyOptions o;
    o.CB_DataSheet = true;

    // Without pictures the first row holds the logo alone, without a link to a photo.
    in.pictureId.clear();
    in.symbolId.clear();
    CopyOutput out = ProductSheet::build(in, o);
    EXPECT_TRUE(out.html.startsWith(
        QStringLiteral("<body><br><table border=\"0\"><tr><td valign=\"top\"><img src=\"") +
        protocol + QStringLiteral("cat/de_de/images/logo.png\"/></td></tr></table>")));

    // The plain layout for ticket systems: framed cells, pictures without links, no logo, no
    // icons; an empty first row without pictures.
    in.ticketSystemCopy = true;
    out = ProductSheet::build(in, o);
    EXPECT_TRUE(out.html.startsWith(QStringLiteral(
        "<body><br><table style=\"border: currentColor\" width=\"100%\"><tr></tr></table>")));
    EXPECT_FALSE(out.html.contains(QStringLiteral("logo.png")));
    EXPECT_FALSE(out.html.contains(QStringLiteral("icon_file.gif")));
    in = sheetInput();
    in.ticketSystemCopy = true;
    out = ProductSheet::build(in, o);
    EXPECT_TRUE(out.html.contains(QStringLiteral(
        "<td style=\"border: currentColor\"><img height = \"100\" src=\"https://www.kavro.com/"
        "cat/xqarto/data/PIC/1234%205.jpg\"></td>")));

    // Options off: no photo, no part-number row, no features.
    o = CopyOptions();
    o.CB_Drawing = o.CB_PartNo = false;
    out = ProductSheet::build(sheetInput(), o);
    // The text output carries the picture address too, so the absence of /PIC/ shows the photo is
    // gone.
    EXPECT_FALSE(out.text.contains(QStringLiteral("/PIC/")));
    EXPECT_FALSE(out.text.contains(QStringLiteral("Part No. :")));
    EXPECT_FALSE(out.text.contains(QStringLiteral("Width")));
}

TEST(TableCopy, GoldenHtmlAndText)
{
    const CopyOutput out = TableCopy::build(tableRows(), tableContext(), tableOptions());
    EXPECT_EQ(out.html, golden("table.html"));
    EXPECT_EQ(out.text, golden("table.txt"));
}

TEST(TableCopy, EveryTextLineHasTheHeadersCells)
{
    // Values with separators, rows without features, many link kinds and all columns on.
    CopyOptions o = tableOptions();
    o.CB_Drawing = o.CB_Symbol = true;
    o.CB_Doku = o.CB_CAD = o.CB_Add2Basket = true;
    std::vector<TableCopyRow> rows = tableRows();
    rows[0].links[std::size_t(SheetLink::CAD)] = QStringLiteral("https://cad.example/a b\tc");
    rows[0].links[std::size_t(SheetLink::Doku)] = QStringLiteral("file:///etc/passwd");
    // A type code made of a line break, a letter and two tabs must still leave its row on one line
    // with the header's cell count.
    rows[2].typeCode = QStringLiteral("\r\nT\t\t");
    const CopyOutput out = TableCopy::build(rows, tableContext(), o);
    // Split on \n, so a line break left inside a row would add a line and shift every later
    // comparison.
    const QStringList lines = out.text.split(u'\n');
    const int header = cellsOf(lines[0]);
    EXPECT_EQ(header, 11);
    for (int i = 1; i <= int(rows.size()); ++i)
        EXPECT_EQ(cellsOf(lines[i]), header) << lines[i].toStdString();
    // A link that is not a web address stays text.
    EXPECT_FALSE(out.html.contains(QStringLiteral("href=\"file:")));
    // The file address is printed as text followed by two non-breaking spaces.
    EXPECT_TRUE(out.html.contains(QStringLiteral("file:///etc/passwd&nbsp;&nbsp;")));
}

TEST(TableCopy, ColumnsFollowTheOptionsAndTheData)
{
    CopyOptions o;
    o.CB_Drawing = o.CB_Symbol = false;
    o.CB_AddInfo[0] = true;
    o.CB_QuickData = true;
    TableCopyContext ctx = tableContext();

    // Twelve rows: rows 11 and 12 show the column's placeholder; 150 feature names all get a
    // column of their own.
    std::vector<TableCopyRow> rows(12);
    // Feature f goes to row f mod 12. Row 11 therefore holds F11, F23 … F143, none of them seen in
    // an earlier row.
    for (int i = 0; i < 12; ++i) {
        rows[std::size_t(i)].number = i + 1;
        rows[std::size_t(i)].partNo = QString::number(1000 + i);
        rows[std::size_t(i)].addInfo[0] = QStringLiteral("v%1").arg(i + 1);
        for (int f = 0; f < 150; ++f)
            if (f % 12 == i)
                rows[std::size_t(i)].quickData.append(
                    {QStringLiteral("F%1").arg(f), QStringLiteral("x")});
    }
    CopyOutput out = TableCopy::build(rows, ctx, o);
    QStringList lines = out.text.split(u'\n');
    // Four columns besides the add-info column, plus one per feature name: 4 + 1 + 150 = 155.
    EXPECT_EQ(cellsOf(lines[0]), 4 + 1 + 150);
    EXPECT_TRUE(lines[10].contains(QStringLiteral("\tv10\t")));
    EXPECT_TRUE(lines[11].contains(QStringLiteral("\tn/a\t")));
    EXPECT_TRUE(lines[12].contains(QStringLiteral("\tn/a\t")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tF149\t")));
    // Feature columns follow first appearance row by row. Row 11's names come last, and F143 is
    // the last of them.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tF143\t"))); // first seen in the last row
    // No link option: no links column; no code: no legend.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("Links")));
    EXPECT_FALSE(out.text.contains(QStringLiteral("]= ")));

    // Marked for the clipboard: every row keeps its value.
    ctx.addInfoColumns[0].onClipboard = true;
    out = TableCopy::build(rows, ctx, o);
    EXPECT_TRUE(out.text.split(u'\n')[12].contains(QStringLiteral("\tv12\t")));
}

TEST(TableCopy, RowLinksUseEachRowsOwnValues)
{
    LanguageState lang;
    lang.Protocol = protocol;
    lang.LangPortal = QStringLiteral("de_de");
    const LinkBuilder::Hosts hosts;
    const ProductLookup lookup;
    // Holds pointers to lang, hosts and lookup, which must outlive it; focused describes the
    // product in focus.
    TableLinkContext ctx{&lang, &hosts, &lookup, {}, {}};
    ctx.focused.partNo = QStringLiteral("8047463");
    ctx.focused.id1 = QStringLiteral("IDCODEONE");
    ctx.focused.quantity = QStringLiteral("5");
    CopyOptions o;
    o.CB_Add2Basket = o.CB_EPLAN = o.CB_Doku = true;

    TableCopyRow focused, other, outdated;
    focused.partNo = QStringLiteral("8047463");
    other.partNo = QStringLiteral("574381");
    other.packingUnit = QStringLiteral("10");
    outdated.partNo = QStringLiteral("1");
    outdated.kind = QStringLiteral("O");
    for (TableCopyRow *r : {&focused, &other, &outdated})
        TableCopy::buildLinks(*r, ctx, o);

    const QString &basket = focused.links[std::size_t(SheetLink::Add2Basket)];
    // The focused row takes the focus quantity 5. The other row uses its own packing unit 10 as
    // the quantity and never the focus ID code.
    EXPECT_TRUE(basket.contains(QStringLiteral("m_1=8047463&q_1=5"))) << basket.toStdString();
    const QString &otherBasket = other.links[std::size_t(SheetLink::Add2Basket)];
    EXPECT_TRUE(otherBasket.contains(QStringLiteral("m_1=574381&q_1=10")))
        << otherBasket.toStdString();
    for (const QString &l : other.links)
        EXPECT_FALSE(l.contains(QStringLiteral("IDCODEONE"))) << l.toStdString();
    EXPECT_TRUE(other.links[std::size_t(SheetLink::EPLAN)].contains(QStringLiteral("574381")));
    // Kind O: every link slot stays empty.
    for (const QString &l : outdated.links)
        EXPECT_TRUE(l.isEmpty());
}

TEST(CopyOptions, StoredUnderTheirNames)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.conf")));
    CopyOptions o;
    o.load(store);
    EXPECT_EQ(o, CopyOptions());
    // Loading from an empty store keeps every default.
    EXPECT_TRUE(o.CB_PackagingUnit && o.CB_Type && !o.CB_Doku && !o.linksWanted());

    o.CB_AddInfo[0] = o.CB_AddInfo[2] = o.CB_RelDataSheet = o.CB_Star = true;
    o.CB_Symbol = false;
    o.save(store);
    // Keys keep their stored names, spelling included.
    EXPECT_TRUE(store.ReadBool(QStringLiteral("MulitSelect13"), false));
    EXPECT_TRUE(store.ReadBool(QStringLiteral("MulitSelect18"), false));
    EXPECT_TRUE(store.ReadBool(QStringLiteral("MulitSelect25"), false));
    EXPECT_TRUE(store.ReadBool(QStringLiteral("CB_StarMulit"), false));
    // Read with a default of true, so false shows the key was written.
    EXPECT_FALSE(store.ReadBool(QStringLiteral("MulitSelect4"), true));
    CopyOptions back;
    // A second store on the same path reads back what save wrote.
    back.load(SettingsStore(store.path()));
    EXPECT_EQ(back, o);
    EXPECT_TRUE(back.linksWanted());
}

TEST(CopyOptions, ForcedForOneRunOnly)
{
    CopyOptions stored;
    stored.CB_QuickData = stored.CB_Star = true;
    stored.CB_Type = false;
    // forRun returns an adjusted copy. Above 100 items it turns off drawing, symbol and features,
    // exactly 100 changes nothing, and the single case forces type, description and features on
    // and the star off.
    const CopyOptions many = stored.forRun(101, false);
    EXPECT_FALSE(many.CB_Drawing || many.CB_Symbol || many.CB_QuickData);
    EXPECT_TRUE(many.CB_Star);
    const CopyOptions hundred = stored.forRun(100, false);
    EXPECT_EQ(hundred, stored);
    const CopyOptions single = stored.forRun(1, true);
    EXPECT_TRUE(single.CB_Type && single.CB_Description && single.CB_QuickData);
    EXPECT_FALSE(single.CB_Star);
    // the stored choices themselves are untouched
    EXPECT_TRUE(stored.CB_Drawing && stored.CB_QuickData && stored.CB_Star && !stored.CB_Type);
}

namespace {
// Produces C0 … C19 with the listed entries blank; a blank caption leaves that column disabled
// (columns()[9].enabled is false below).
std::array<QString, ExportOptions::ColumnCount> captions(std::initializer_list<int> empty = {})
{
    std::array<QString, ExportOptions::ColumnCount> c;
    for (int i = 0; i < ExportOptions::ColumnCount; ++i)
        c[std::size_t(i)] = QStringLiteral("C%1").arg(i);
    for (int i : empty)
        c[std::size_t(i)].clear();
    return c;
}
// Column numbers in display order.
std::vector<int> order(const ExportOptions &o)
{
    std::vector<int> v;
    for (const auto &c : o.columns())
        v.push_back(c.number);
    return v;
}
} // namespace

TEST(ExportOptions, FirstStartAndStoredOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.conf"));
    SettingsStore store(path);
    ExportOptions o;
    o.setColumnCaptions(captions({9, 10}));
    o.load(store);
    EXPECT_EQ(o.checkedColumns(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(o.CB_Drawing && o.CB_Symbol && !o.CB_Photo && o.CBTypeLink && o.CBWithTableHeader &&
                !o.CBWithLineNumbers && !o.CB_QuickData);
    EXPECT_EQ(o.languageIndex, (std::array<int, 4>{5, 6, 9, 10}));
    EXPECT_EQ(ExportOptions::languageEntry(5), QStringLiteral(u"ES \u2013 Espa\u00F1ol\t"));
    EXPECT_EQ(ExportOptions::languagePortal(10), u"ja_jp");
    EXPECT_FALSE(o.columns()[9].enabled);

    // "ID1" up twice, then saved and read back.
    EXPECT_TRUE(o.moveUp(4));
    EXPECT_TRUE(o.moveUp(3));
    EXPECT_FALSE(o.moveUp(0));
    EXPECT_FALSE(o.moveDown(19));
    EXPECT_FALSE(o.moveUp(-1));
    o.setColumnChecked(6, true);
    o.save(store);
    // SortExpN stores the column number held at position N.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SortExp2"), -1), 4);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SortExp3"), -1), 2);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("SortExp4"), -1), 3);

    ExportOptions back;
    back.setColumnCaptions(captions({9, 10}));
    back.load(SettingsStore(path));
    EXPECT_EQ(order(back), order(o));
    // checkedColumns follows display order: 4 before 2 and 3, then the newly ticked 6.
    EXPECT_EQ(back.checkedColumns(), (std::vector<int>{0, 1, 4, 2, 3, 6}));
}

TEST(ExportOptions, StoredTickOfADisabledEntryCountsOnlyAtSomePositions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.conf"));
    {
        SettingsStore store(path);
        for (int pos = 0; pos < ExportOptions::ColumnCount; ++pos)
            store.WriteBool(QStringLiteral("Exp%1").arg(pos), true);
    }
    // Entries 9 to 19 without captions: disabled.
    ExportOptions o;
    o.setColumnCaptions(captions({9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    o.load(SettingsStore(path));
    for (int pos = 0; pos < ExportOptions::ColumnCount; ++pos) {
        // Positions 9, 10 and 13 to 19 lose their stored tick; 11 and 12 keep it.
        const bool kept = pos < 9 || pos == 11 || pos == 12;
        EXPECT_EQ(o.columns()[std::size_t(pos)].checked, kept) << pos;
    }
}

TEST(ExportOptions, DamagedValuesAreRepaired)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.conf")));
    // duplicates, a number out of range, a negative one
    const int stored[20] = {3, 3, 25, -1, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15};
    for (int i = 0; i < 20; ++i)
        store.WriteInteger(QStringLiteral("SortExp%1").arg(i), stored[i]);
    store.WriteInteger(QStringLiteral("AddLinkLanguageItemIndex1"), 99);
    store.WriteInteger(QStringLiteral("AddLinkLanguageItemIndex2"), -3);
    store.WriteInteger(QStringLiteral("AddLinkLanguageItemIndex3"), 23);
    store.WriteBool(QStringLiteral("Exp9"), true);
    store.WriteBool(QStringLiteral("QuickData"), true);
    store.WriteBool(QStringLiteral("QuickDataSingleCell"), true);

    ExportOptions o;
    o.setColumnCaptions(captions({9}));
    o.load(store);
    std::vector<int> v = order(o);
    // Matches keeping the first of each number from 0 to 19 in stored order, dropping the second
    // 3, 25, -1 and the second 15, and appending the missing 16 to 19 in ascending order.
    EXPECT_EQ(v, (std::vector<int>{3,  0,  1,  2,  4,  5,  6,  7,  8,  9,
                                   10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // position 9 holds column 9, which has no caption: it stays unchecked
    EXPECT_FALSE(o.columns()[9].checked);
    // 99 and -3 fall back to 5 and 6, 23 is kept, and the unwritten fourth entry stays 10.
    EXPECT_EQ(o.languageIndex, (std::array<int, 4>{5, 6, 23, 10}));
    // With both feature boxes stored on, loading keeps single cell and clears QuickData.
    EXPECT_FALSE(o.CB_QuickData);
    EXPECT_TRUE(o.CB_QuickData_SingleCell);
    o.save(store);
    // save writes the repaired value back.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("AddLinkLanguageItemIndex1"), -1), 5);
}

TEST(ExportOptions, SelectAllAndPairedBoxes)
{
    ExportOptions o;
    o.setColumnCaptions(captions({13}));
    EXPECT_FALSE(o.allChecked());
    o.setQuickDataSingleCell(true);
    o.SetAllCombosTo(true);
    EXPECT_TRUE(o.allChecked());
    // set directly: both feature boxes on, disabled columns included
    EXPECT_TRUE(o.CB_QuickData && o.CB_QuickData_SingleCell);
    EXPECT_TRUE(o.columns()[13].checked);
    EXPECT_FALSE(o.addLanguage[0]);
    // setQuickData and setQuickDataSingleCell each clear the other box.
    o.setQuickData(true);
    EXPECT_FALSE(o.CB_QuickData_SingleCell);
    o.setQuickDataSingleCell(true);
    EXPECT_FALSE(o.CB_QuickData);
    o.links[0] = false; // the first and last link kinds do not count
    o.links[11] = false;
    o.CB_Photo = false;
    // links[0], links[11] and CB_Photo do not affect allChecked, but links[5] does.
    EXPECT_TRUE(o.allChecked());
    o.links[5] = false;
    EXPECT_FALSE(o.allChecked());
    o.setAllLinks(true);
    EXPECT_TRUE(o.allChecked());
    o.setColumnChecked(13, false); // disabled: cannot be toggled
    EXPECT_TRUE(o.columns()[13].checked);
}
