/*
 * Tests TextTable decoding: mark detection for UTF-8 and UTF-16LE, the 8-bit fallback to
 * Windows-1252, and the splitting of lines on CR, LF and CR LF. It also covers the lazily decoded
 * forms made by fromStaticBytes and fromProgramBytes, the sequential Reader, and CellText across
 * its storage kinds. The release tests load the catalogue through CatalogueFixture::release and
 * check its line counts, table encodings, the line join between product and category columns, the
 * facts the search relies on, and description lookups. A final test checks that a load with a
 * missing table fails and names it.
 */
#include "catalogue/Catalogue.h"
#include "support/CatalogueFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using CatalogueFixture::release;

// Each case is checked four ways: fully decoded, read in order, counted in place, and read as
// cells.
TEST(TextTable, DecodesByMarkAndSplitsLines)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList lines;
    };
    // A UTF-16LE mark followed by the five code units of "1;ä" and CR LF, which is why the second
    // part is 10 bytes long.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + QByteArray("1\0;\0\xE4\0\r\0\n\0", 10);
    const std::vector<Case> cases = {
        {"utf-8 mark, CR LF, last break adds no line",
         "\xEF\xBB\xBF"
         "a\r\nb\r\n",
         {"a", "b"}},
        {"empty line inside is a value",
         "\xEF\xBB\xBF"
         "a\r\n\r\nb\r\n",
         {"a", "", "b"}},
        {"empty last value kept",
         "\xEF\xBB\xBF"
         "a\r\n\r\n",
         {"a", ""}},
        {"no final break",
         "\xEF\xBB\xBF"
         "a\r\nb",
         {"a", "b"}},
        {"utf-8 text", "\xEF\xBB\xBF\xD0\x98\xD0\xB7\r\n", {QStringLiteral("Из")}},
        {"utf-8 text on later lines",
         "\xEF\xBB\xBF"
         "a\r\n\xD0\x98\xD0\xB7\r\n" +
             QByteArray(40, 'x') + "\xD0\x98",
         {"a", QStringLiteral("Из"), QString(40, u'x') + QStringLiteral("И")}},
        {"8-bit text", "a\r\n\xE4", {"a", QStringLiteral("ä")}},
        {"utf-16 le with mark", utf16, {QStringLiteral("1;ä")}},
        {"8-bit without mark", "Material\r\n123\r\n", {"Material", "123"}},
        {"empty table", "", {}},
        // Line ends in plain text are found in the bytes, in other text in the decoded text.
        {"lone CR and LF end lines",
         "\xEF\xBB\xBF"
         "a\rb\nc\r\n",
         {"a", "b", "c"}},
        {"lone CR and LF end lines in non-ASCII text",
         "\xEF\xBB\xBF"
         "\xC3\xA4\rb\nc\r\n",
         {QStringLiteral("ä"), "b", "c"}},
        {"CR CR LF is an empty line", "a\r\r\nb\r", {"a", "", "b"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"cut sequence at the end is replaced",
         "\xEF\xBB\xBF"
         "a\r\n\xC3",
         {"a", QStringLiteral("\uFFFD")}},
    };
    // Indexed access on a table decoded in full.
    for (const Case &c : cases) {
        const TextTable t = TextTable::fromBytes(c.bytes);
        QStringList got;
        for (qsizetype i = 0; i < t.count(); ++i)
            got << t.at(i).toString();
        EXPECT_EQ(got, c.lines) << c.what;
        // Read in order, both from the undecoded bytes and from the decoded text.
        for (const bool decoded : {false, true}) {
            const TextTable s = TextTable::fromStaticBytes(c.bytes);
            // count() forces the decode, so the second pass reads decoded text while the first
            // reads the raw bytes.
            if (decoded)
                s.count();
            TextTable::Reader reader(s, 1);
            QStringList read;
            for (qsizetype i = 1; i <= std::max<qsizetype>(c.lines.size(), 1); ++i)
                read << reader.next().toString();
            EXPECT_EQ(read, c.lines.mid(1) << QString()) << c.what << " read, decoded " << decoded;
        }
        // Counting the lines of bytes read in place gives the decoded count without decoding
        // them; UTF-16 is its own text: only its line index is made.
        {
            // Counting program bytes builds only the line index.
            const TextTable s = TextTable::fromProgramBytes(c.bytes);
            EXPECT_EQ(s.count(), c.lines.size()) << c.what;
            // The bound is two 32-bit words per line plus one entry. Two lines allow 24 bytes,
            // which is too little for a decoded copy of any longer text.
            EXPECT_LE(s.memoryBytes(), std::size_t(c.lines.size() + 1) * 2 * sizeof(quint32))
                << c.what;
        }
        // As row cells: in place for program bytes, a copy where the text was decoded.
        for (const bool decoded : {false, true}) {
            const TextTable s = TextTable::fromProgramBytes(c.bytes);
            // at(0) forces decoding, so the Reader then hands out copies of the decoded text
            // rather than views of the bytes.
            if (decoded)
                s.at(0);
            TextTable::Reader reader(s);
            for (const QString &line : c.lines) {
                const CellText cell = reader.nextCell();
                EXPECT_EQ(cell.toString(), line) << c.what << ", decoded " << decoded;
                EXPECT_TRUE(cell == line) << c.what;
                EXPECT_EQ(cell.size(), line.size()) << c.what;
                EXPECT_EQ(cell.isEmpty(), line.isEmpty()) << c.what;
            }
            // cell(i, 1, 2) takes up to 2 characters from position 1. QString::mid clamps the same
            // way, so short lines give shorter or empty text on both sides.
            for (qsizetype i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(s.cell(i, 1, 2).toString(), c.lines[i].mid(1, 2)) << c.what;
        }
    }
}

TEST(TextTable, LargeTablesKeepTheirTextWhileOthersComeAndGo)
{
    // Each large table keeps its own text whatever happens to the tables decoded before and
    // after it.
    auto bigTable = [](char tag, int lines, bool utf8) {
        // UTF-8 tables get the mark and an "ä" on every line, so they decode to non-ASCII text;
        // the others stay plain 8-bit.
        QByteArray b = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (int i = 0; i < lines; ++i)
            b += tag + QByteArray::number(i) + (utf8 ? "\xC3\xA4" : "") + "\r\n";
        return b;
    };
    const QByteArray a = bigTable('a', 40000, false), b = bigTable('b', 30000, true),
                     c = bigTable('c', 50000, false);
    auto first = std::make_unique<TextTable>(TextTable::fromBytes(a));
    const TextTable second = TextTable::fromBytes(b);
    // Freeing the first table between building the other two checks that releasing its storage
    // disturbs neither the table made before it nor the one made after.
    first.reset();
    const TextTable third = TextTable::fromBytes(c);
    ASSERT_EQ(second.count(), 30000);
    ASSERT_EQ(third.count(), 50000);
    for (int i : {0, 12345, 29999}) {
        EXPECT_EQ(second.at(i), QString(u"b" + QString::number(i) + u"ä"));
        EXPECT_EQ(third.string(i), QString(u"c" + QString::number(i)));
    }
    EXPECT_EQ(third.at(49999), u"c49999");
    EXPECT_EQ(second.IndexOf(QStringLiteral("B17Ä")), 17);
}

TEST(TextTable, ValuesOutliveTheirTable)
{
    // Large enough for its text to be mapped memory of its own, which a freed table gives back:
    // a value that merely pointed into it would then read unmapped memory.
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += "value" + QByteArray::number(i) + ";rest\r\n";
    auto table = std::make_unique<TextTable>(TextTable::fromBytes(bytes));
    QString whole = table->string(4711);
    // Takes 9 characters from offset 0, which gives "value4711".
    QString part = table->string(4711, 0, 9);
    QString copy = whole;
    // The table is gone before any value is read, so the values must hold their own text.
    table.reset();
    // Other text, decoded where the freed one may have been.
    TextTable other = TextTable::fromBytes(QByteArray(bytes).replace("value", "VALUE"));
    EXPECT_EQ(whole, u"value4711;rest");
    EXPECT_EQ(part, u"value4711");
    copy += u'!'; // a change copies; the others keep their text
    EXPECT_EQ(copy, u"value4711;rest!");
    EXPECT_EQ(whole, u"value4711;rest");
    // In "VALUE4712;rest", offset 10 is the "r", and length -1 runs to the end of the line, so the
    // result is "rest".
    EXPECT_EQ(other.string(4712, 10, -1), u"rest");
}

TEST(TextTable, EightBitTablesAreWindows1252)
{
    // With no mark, bytes 0x80, 0x8A, 0x8E and 0xE9 are read as Windows-1252, as the expected euro
    // sign, Š, Ž and é show.
    const TextTable t = TextTable::fromBytes("\x80uro-Ventil\r\n\x8Akoda \x8E\r\ncaf\xE9\r\n");
    EXPECT_EQ(t.at(0), QString::fromUtf16(u"\u20ACuro-Ventil"));
    EXPECT_EQ(t.string(1), QString::fromUtf16(u"\u0160koda \u017D"));
    // Case folding covers non-ASCII letters too: "šKODA ž" matches "Škoda Ž".
    EXPECT_EQ(t.IndexOf(QString::fromUtf16(u"\u0161KODA \u017E")), 1);
    EXPECT_EQ(t.IndexOf(u"CAF\u00C9"), 2);
    TextTable::Reader r(t);
    EXPECT_EQ(r.next(), QString::fromUtf16(u"\u20ACuro-Ventil"));
}

TEST(CellText, ValuesCompareAndCopyWhateverTheirStorage)
{
    // The literal is split so that the hex escapes cannot swallow the following A and B, which are
    // hex digits. Bytes 0–3 are 8-bit, 4–5 are UTF-8, and 6–7 are ASCII.
    static const char program[] = "\x80"
                                  "uro"
                                  "\xC3\xA4"
                                  "AB";
    // The view passed below has length 4, so the cell ends before ";x"; its size, not a
    // terminator, bounds it.
    static const char16_t programText[] = u"\u20ACuro;x";
    const QString euro = QString::fromUtf16(u"\u20ACuro");
    struct Case {
        const char *what;
        CellText cell;
        QString text;
    };
    const std::vector<Case> cases = {
        {"empty", CellText(), QString()},
        {"8-bit program bytes", CellText::programBytes(QByteArrayView(program, 4), false), euro},
        {"utf-8 program bytes", CellText::programBytes(QByteArrayView(program + 4, 2), true),
         QStringLiteral("ä")},
        {"ascii program bytes", CellText::programBytes(QByteArrayView(program + 6, 2), true),
         QStringLiteral("AB")},
        {"utf-16 program text", CellText::programText(QStringView(programText, 4)), euro},
        {"shared", CellText::shared(u"0010"), QStringLiteral("0010")},
        {"owned", CellText(QStringLiteral("own")), QStringLiteral("own")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.cell.toString(), c.text) << c.what;
        EXPECT_EQ(c.cell.size(), c.text.size()) << c.what;
        EXPECT_TRUE(c.cell == c.text) << c.what;
        EXPECT_FALSE(c.cell == QString(c.text + u'x')) << c.what;
        EXPECT_FALSE(c.cell != QStringView(c.text)) << c.what;
        // view may use the scratch string for the text it returns, so the result is compared while
        // scratch is still in scope.
        QString scratch;
        EXPECT_EQ(c.cell.view(scratch), c.text) << c.what;
        EXPECT_TRUE(c.cell.withView([&c](QStringView v) { return v == c.text; })) << c.what;
        EXPECT_EQ(QString(QStringLiteral("<") + c.cell + u'>'), u'<' + c.text + u'>') << c.what;
        // A proper prefix orders before the longer text.
        EXPECT_LT(c.cell.compare(CellText(c.text + u'x')), 0) << c.what;
        // Copies and moves keep the value, also after the source is replaced.
        CellText copy = c.cell;
        CellText source = c.cell;
        CellText moved = std::move(source);
        // Assigning to the moved-from source must work and must change neither the copy nor the
        // moved value.
        source = QStringLiteral("other");
        EXPECT_EQ(copy.toString(), c.text) << c.what;
        EXPECT_EQ(moved.toString(), c.text) << c.what;
        EXPECT_TRUE(copy == moved) << c.what;
    }
    // One copy per shared value, whatever text it came from.
    const QString code = QStringLiteral("0010");
    // Equal text gives equal shared cells, whether it comes from a QString or a literal.
    EXPECT_TRUE(CellText::shared(code) == CellText::shared(u"0010"));
}

TEST(TextTable, IndexOfIgnoresCaseAndAnswersLastOccurrence)
{
    TextTable t = TextTable::fromLines({"PARTNO_", "abc", "123", "ABC", "x"});
    EXPECT_EQ(t.IndexOf(u"partno_"), 0);
    EXPECT_EQ(t.IndexOf(u"abc"), 3);
    EXPECT_EQ(t.IndexOf(u"Abc"), 3);
    EXPECT_EQ(t.IndexOf(u"123"), 2);
    // A prefix is not a match: only whole lines count.
    EXPECT_EQ(t.IndexOf(u"12"), -1);
    // The empty string finds nothing, even where lines are empty.
    EXPECT_EQ(t.IndexOf(u""), -1);
    t.append(QStringLiteral("abc"));
    // A line appended after earlier lookups is covered by the index, and among equal lines the
    // last one wins.
    EXPECT_EQ(t.IndexOf(u"ABC"), 5) << "an added line is found and is now the last occurrence";
}

TEST(CatalogueRelease, TablesHaveTheirLineCounts)
{
    const auto c = release();
    ASSERT_TRUE(c);
    // The category columns (TreeNode) have one line fewer than PARTNO_ because they have no name
    // line, as ColumnsJoinByLineAndCategoriesByLineMinusOne shows.
    const std::vector<std::pair<const TextTable *, qsizetype>> counts = {
        {&c->PARTNO_, 35937},        {&c->TYPE_, 35937},
        {&c->SORTTYPE_, 35937},      {&c->BTN_, 35937},
        {&c->ULVEXTYPE, 35937},      {&c->TreeNode[0], 35936},
        {&c->TreeNode[4], 35936},    {&c->PARTNO_EU, 30678},
        {&c->PARTNO_US, 34558},      {&c->BNN_ID, 948},
        {&c->ProductStrings, 23700}, {&c->Strings_ET, 948},
        {&c->Strings_CA, 948},       {&c->TREENODES_, 2008},
        {&c->NodeNames, 56224},      {&c->OUTDATEDPRODUCTS, 20007},
        {&c->PartNoBrimo, 248},      {&c->ZweiZeiligerIDCode, 162},
        {&c->LBStartIDCode, 105},    {&c->PartNoDrillTemplate, 19},
        {&c->OUTDATED_CAD, 115},     {&c->PARTNO_NPC, 2098},
        {&c->KMAT_KOREA, 42},        {&c->RelDataSheet, 8452},
        {&c->PartNo_Vistrel, 31},    {&c->PRICEUSERS, 813},
        {&c->LFP[0], 2644},          {&c->LFP[1], 3856},
        {&c->LFP[2], 4450},          {&c->LFP[3], 2643},
        {&c->LFP[4], 2213},          {&c->LFP[5], 6203},
        {&c->LFP[6], 1947},          {&c->LFP[7], 2214}};
    // The index k in the message identifies the failing pair.
    for (std::size_t k = 0; k < counts.size(); ++k)
        EXPECT_EQ(counts[k].first->count(), counts[k].second) << "table #" << k;
    // productCount is the PARTNO_ count without its name line: 35937 - 1.
    EXPECT_EQ(c->productCount(), 35936);
    ASSERT_EQ(c->FXLengthInfo.size(), 1246u);
    // Entry 0 is the name row, so the column names appear as its values; the product entries start
    // at 1.
    EXPECT_EQ(c->FXLengthInfo[0].PartNo, u"PARTNO_");
    EXPECT_EQ(c->FXLengthInfo[0].ValMin, u"VALMIN_");
    EXPECT_EQ(c->FXLengthInfo[0].ValMax, u"VALMAX_");
    EXPECT_EQ(c->FXLengthInfo[0].UnitID, u"UNITID_");
    EXPECT_EQ(c->ZweiZeiligerIDCode.at(161), u"445566");
    EXPECT_EQ(c->LBStartIDCode.at(104), u"EA");
}

TEST(CatalogueRelease, EncodingsFollowTheLayouts)
{
    // These tables begin with the UTF-8 mark.
    for (const char *name :
         {"PARTNO_", "TYPE_", "BNN_ID", "NODENAMES", "X_PARTNO", "PARTNOBRIMO", "OUTDATED_CAD"})
        EXPECT_TRUE(embeddedCatalogueTable(QString::fromLatin1(name)).startsWith("\xEF\xBB\xBF"))
            << name;
    // This table begins with the UTF-16LE mark.
    EXPECT_TRUE(embeddedCatalogueTable(u"OUTDATEDPRODUCTS").startsWith("\xFF\xFE"));
    for (const char *name :
         {"LFP_EMEA", "LFP_DACH", "RELDATASHEET", "PRICEUSERS", "ZWEIZEILIGERIDCODE",
          "LBSTARTIDCODE", "PARTNO_NPC", "KMAT_KOREA", "PARTNO_VISTREL", "PARTNODRILLTEMPLATE"}) {
        const QByteArrayView b = embeddedCatalogueTable(QString::fromLatin1(name));
        // The remaining tables have no mark, so they take the 8-bit path, and each ends with CR
        // LF.
        EXPECT_FALSE(b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFF\xFE")) << name;
        EXPECT_TRUE(b.endsWith("\r\n")) << name;
    }
    EXPECT_FALSE(embeddedCatalogueTable(u"lfp_dach").isEmpty()) << "resource names ignore case";
    // An unknown name gives a null view, not merely an empty one.
    EXPECT_TRUE(embeddedCatalogueTable(u"NOSUCHTABLE").isNull());
}

// A table decoded from the program lets go of the program's pages; they are read again, unchanged,
// when something reads the bytes once more.
TEST(CatalogueRelease, DecodedProgramTablesCanBeReadAgain)
{
    const QByteArrayView bytes = embeddedCatalogueTable(u"PRODUCTSTRINGS");
    // Large enough to span many pages.
    ASSERT_GT(bytes.size(), 256 * 1024);
    const QByteArray before = bytes.toByteArray();
    const TextTable t = TextTable::fromProgramBytes(bytes);
    ASSERT_GT(t.count(), 1000);
    // Decoding leaves the program's bytes unchanged.
    EXPECT_EQ(QByteArrayView(before), bytes);
    // A line from the middle still reads after the decode.
    EXPECT_FALSE(t.at(t.count() / 2).isEmpty());
}

TEST(CatalogueRelease, ColumnsJoinByLineAndCategoriesByLineMinusOne)
{
    const auto c = release();
    // Product i is line i of a product column and line i - 1 of a category column: both ends.
    for (qsizetype i : {qsizetype(1), c->productCount()}) {
        EXPECT_FALSE(c->TYPE_.at(i).isEmpty()) << i;
        EXPECT_FALSE(c->TreeNode[0].at(i - 1).isEmpty())
            << "every product has a first category " << i;
    }
    // Reading past the last line gives a null string.
    EXPECT_TRUE(c->TreeNode[0].at(c->productCount()).isNull()) << "no line past the last product";
    EXPECT_EQ(c->PARTNO_.IndexOf(u"partno_"), 0) << "the name line is found; callers scan from 1";
    EXPECT_EQ(c->LFP[std::size_t(TLFPState::lfpEMEA)].at(0), u"Material");
    EXPECT_NE(c->LFP[std::size_t(TLFPState::lfpDACH)].at(0), u"Material");
    EXPECT_GE(c->PARTNO_.IndexOf(c->LFP[std::size_t(TLFPState::lfpDACH)].at(0)), 1)
        << "LFP_DACH has no header: its line 0 is a part number";
}

TEST(CatalogueRelease, HoldsWhatTheSearchReliesOn)
{
    const auto c = release();
    const qsizetype i = c->PARTNO_.IndexOf(u"5230147");
    ASSERT_GE(i, 1);
    EXPECT_EQ(c->TYPE_.at(i), u"QLMB-KT-16-25-P-A");

    std::set<QString> partNos, strokeParts, strokeTable;
    for (qsizetype k = 1; k <= c->productCount(); ++k) {
        const QString p = c->PARTNO_.at(k).toString();
        // Every part number has 3 to 7 characters and no leading zero.
        EXPECT_TRUE(p.size() >= 3 && p.size() <= 7 && p[0] != u'0') << qPrintable(p);
        partNos.insert(p);
        if (c->BTN_.at(k) == u"X")
            strokeParts.insert(p);
    }
    // If the set is as large as the product count, no part number repeats.
    EXPECT_EQ(partNos.size(), std::size_t(c->productCount())) << "part numbers are unique";
    // Starts at 1 to skip the name row of FXLengthInfo.
    for (std::size_t k = 1; k < c->FXLengthInfo.size(); ++k)
        strokeTable.insert(c->FXLengthInfo[k].PartNo);
    EXPECT_EQ(strokeParts, strokeTable) << "kind X is exactly the stroke table";

    // The region lists are ordered subsequences of the catalogue ending with its last product.
    for (const TextTable *region : {&c->PARTNO_EU, &c->PARTNO_US}) {
        // j walks the region list, starting past its name line, and advances only when its next
        // entry equals the current catalogue product. Reaching count() therefore means every entry
        // was matched in catalogue order.
        qsizetype j = 1;
        for (qsizetype k = 1; k <= c->productCount() && j < region->count(); ++k)
            if (region->at(j) == c->PARTNO_.at(k))
                ++j;
        EXPECT_EQ(j, region->count());
        EXPECT_EQ(region->at(region->count() - 1), c->PARTNO_.at(c->productCount()));
    }
}

TEST(CatalogueRelease, DescriptionsAndNodeNames)
{
    const auto c = release();
    // The block size equals the 948 lines of BNN_ID, Strings_ET and Strings_CA.
    const qsizetype b = c->productTextBlockSize();
    ASSERT_EQ(b, 948);
    EXPECT_EQ(c->Description(u"0010", 4), c->ProductStrings.at(3 * b).toString());
    EXPECT_EQ(c->Description(u"4935", 1), c->ProductStrings.at(b - 1).toString());
    // Numbers 98 and 99 read Strings_CA and Strings_ET at the code's place instead of
    // ProductStrings.
    EXPECT_EQ(c->Description(u"0010", 98), c->Strings_CA.at(0).toString());
    EXPECT_EQ(c->Description(u"0010", 99), c->Strings_ET.at(0).toString());
    EXPECT_EQ(c->Description(u"0011", 4), QString()) << "a code missing from BNN_ID has no text";
    // Number 26 gives no text.
    EXPECT_EQ(c->Description(u"0010", 26), QString());
    EXPECT_TRUE(c->NodeName(0, 4).endsWith(u" 2021-07"));
    // Number 28 gives no node name.
    EXPECT_EQ(c->NodeName(0, 28), QString());
    EXPECT_EQ(c->TREENODES_.at(0), u"0;0;X");
}

TEST(CatalogueRelease, OutdatedAndBrimoLookUps)
{
    const auto c = release();
    const QString line = c->OUTDATEDPRODUCTS.at(5).toString();
    // OUTDATEDPRODUCTS lines are split on ';', and the part number is the first field.
    const QString partNo = line.section(u';', 0, 0);
    EXPECT_TRUE(c->IsOutDatedPartNo(partNo));
    EXPECT_FALSE(c->IsOutDatedPartNo(line.section(u';', 1, 1))) << "only the first field counts";
    // The first product in the catalogue is not outdated.
    EXPECT_FALSE(c->IsOutDatedPartNo(c->PARTNO_.at(1)));
    EXPECT_TRUE(c->IsBrimoPartNo(c->PartNoBrimo.at(0)));
    // A longer string does not match: the lookup needs the exact part number.
    EXPECT_FALSE(c->IsBrimoPartNo(u"5230147x"));
}

TEST(CatalogueLoad, MissingTableFailsWithItsName)
{
    // Builds the full table set for one product, then drops NODENAMES.
    QMap<QString, QByteArray> t = CatalogueFixture::tables({{"100", "A"}});
    t.remove(QStringLiteral("NODENAMES"));
    QString error;
    // The loader gives a null view for a missing name, the same signal embeddedCatalogueTable
    // gives.
    const auto c = Catalogue::load(
        [&t](QStringView name) {
            const auto it = t.constFind(name.toString());
            return it == t.cend() ? QByteArrayView() : QByteArrayView(it.value());
        },
        &error);
    // load returns nothing and writes the missing table's name into error.
    EXPECT_FALSE(c);
    EXPECT_TRUE(error.contains(u"NODENAMES")) << qPrintable(error);
}

} // namespace
