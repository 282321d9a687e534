/*
 * Tests PartsListCodec's stored layout: a row count, then for each row length-prefixed UTF-8
 * cells, a flag byte and a colour text, then twenty column widths. All counts and widths are
 * little-endian 32-bit. Further tests check how read copes with truncated or damaged bytes and how
 * PartsListStore keeps the rows read before the damage. Others cover ColorText's names and numbers
 * and PartsListModel under QAbstractItemModelTester. Helpers build row blocks by hand so that
 * single fields can be damaged exactly.
 */
#include "partslist/PartsListCodec.h"

#include "foundation/ColorText.h"
#include "partslist/PartsListStore.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

PartsListCodec::Widths widthsOf(qint32 w)
{
    PartsListCodec::Widths ws;
    ws.fill(w);
    return ws;
}

// Fills every stored column with index-dependent text, sets the link flag on odd rows, and uses
// colour 0x00F7FFF0, which ColorText writes as numeric text, not a name.
PartsListRow sampleRow(int i)
{
    PartsListRow r;
    r[Quantity] = QString::number(i + 1);
    r[PartNo] = QStringLiteral("15%1").arg(i);
    r[Type] = QStringLiteral("DSBC-32-%1-PPVA | N3").arg(i);
    r[Designation] = QStringLiteral("Standard cylinder Ü");
    r[ID1] = QStringLiteral("DSBC-32");
    r[ID2] = QStringLiteral("N3");
    r[Stroke] = QStringLiteral("100");
    r[Remarks] = QStringLiteral("left bay");
    r[CustPartNo] = QStringLiteral("C-%1").arg(i);
    r[PU] = QStringLiteral("10");
    r.links = {QStringLiteral("https://example.com/doc"), i % 2 == 1, 0x00F7FFF0};
    return r;
}

// Writes the low 32 bits of v in little-endian order; for example, 20 gives 14 00 00 00.
QByteArray le32(qsizetype v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

TEST(PartsListCodec, WritesTheStoredLayoutByteForByte)
{
    const QByteArray empty = PartsListCodec::write({}, widthsOf(10));
    // An empty list is a zero row count plus twenty 4-byte widths: 4 + 80 = 84 bytes.
    ASSERT_EQ(empty.size(), 84);
    EXPECT_EQ(empty.left(8), hex("000000000a000000"));

    PartsListRow r;
    r[Quantity] = QStringLiteral("2");
    r[PartNo] = QStringLiteral("Ü");
    r[AddInfo] = QStringLiteral("not stored");
    r[LineNo] = QStringLiteral("7");
    // Row count 1, then quantity "2" with length 1, then the sub-item count 20, then Ü as its two
    // UTF-8 bytes. AddInfo and LineNo are not written.
    QByteArray expected = hex("01000000"
                              "0100000032"
                              "14000000"
                              "02000000c39c");
    for (int i = 0; i < 6 + 2 + 1; ++i) // Type..Remarks, CustPartNo, PU, link
        expected += hex("00000000");
    // Flag byte 0, then the default colour written as the 7-byte name clWhite.
    expected += hex("00") + hex("07000000") + QByteArray("clWhite");
    for (int i = 0; i < 20; ++i)
        expected += hex("0a000000");
    EXPECT_EQ(PartsListCodec::write({r}, widthsOf(10)).toHex(), expected.toHex());

    // Any text is stored exactly as the library's UTF-8 encoder writes it.
    const QString texts[] = {QStringLiteral("Ø 32 mm – ½\u20AC"),
                             QString::fromUtf16(u"\U0001F600x"), QString(QChar(0xD800)) + u'a',
                             QString(QChar(0xDC00))};
    for (const QString &t : texts) {
        PartsListRow one;
        one[Remarks] = t;
        const QByteArray bytes = PartsListCodec::write({one}, widthsOf(0));
        const QByteArray utf8 = t.toUtf8();
        // Offset 36 skips the row count, the empty quantity, the sub-item count and six empty
        // cells, landing on the remarks cell.
        EXPECT_EQ(bytes.mid(4 + 4 + 4 + 6 * 4, 4 + utf8.size()).toHex(),
                  QByteArray(le32(utf8.size()) + utf8).toHex());
    }
}

TEST(PartsListCodec, RoundTripRebuildsTheCellsItDoesNotStore)
{
    std::vector<PartsListRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(sampleRow(i));
    rows[1][AddInfo] = QStringLiteral("stale");
    rows[2][DelTime] = QStringLiteral("tomorrow");
    PartsListCodec::Widths w;
    for (int i = 0; i < 20; ++i)
        w[std::size_t(i)] = 30 + i;

    // Stands in for product data: entry k holds "partNo:k+1", so each rebuilt cell shows which
    // entry it came from.
    const auto lookup = [](const QString &partNo) {
        std::array<QString, 9> info;
        for (int k = 0; k < 9; ++k)
            info[std::size_t(k)] = partNo + u':' + QString::number(k + 1);
        return info;
    };
    const auto r = PartsListCodec::read(PartsListCodec::write(rows, w), lookup);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3u);
    ASSERT_TRUE(r.widths.has_value());
    EXPECT_EQ(*r.widths, w);
    for (int i = 0; i < 3; ++i) {
        // Read clears DelTime, fills AddInfo, AddInfo2 and seven more cells from entries 1 to 9 of
        // the lookup, and numbers LineNo from 1.
        PartsListRow expected = rows[std::size_t(i)];
        expected[DelTime].clear();
        expected[AddInfo] = expected[PartNo] + u":1";
        expected[AddInfo2] = expected[PartNo] + u":2";
        for (int k = 0; k < 7; ++k)
            expected[AddInfo3 + k] = expected[PartNo] + u':' + QString::number(k + 3);
        expected[LineNo] = QString::number(i + 1);
        EXPECT_EQ(r.rows[std::size_t(i)], expected) << "row " << i;
    }
}

TEST(PartsListCodec, ATruncatedStreamKeepsTheWholeRowsBeforeTheCut)
{
    std::vector<PartsListRow> rows{sampleRow(0), sampleRow(1), sampleRow(2)};
    const QByteArray full = PartsListCodec::write(rows, widthsOf(40));
    const auto whole = PartsListCodec::read(full);
    ASSERT_TRUE(whole.ok);
    // Where each row's bytes end.
    std::vector<qsizetype> ends;
    // Writing the first k rows and subtracting the 80 width bytes gives the offset where row k's
    // bytes end.
    for (std::size_t k = 1; k <= rows.size(); ++k)
        ends.push_back(
            PartsListCodec::write({rows.begin(), rows.begin() + qsizetype(k)}, widthsOf(40))
                .size() -
            80);

    PartsListStore store;
    // Slot 4 is preloaded so the test can see what a failed read leaves in a model that already
    // had rows.
    store.addRows(4, {sampleRow(7)});
    PartsListModel *target = store.model(4);
    const auto widthsBefore = target->columnWidths();
    // Every prefix shorter than the full stream fails with an error text. The rows that were
    // complete before the cut stay, and the widths are untouched.
    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        QString error;
        ASSERT_FALSE(store.readStream(4, QByteArrayView(full).first(cut), &error)) << cut;
        EXPECT_FALSE(error.isEmpty());
        const auto kept = std::size_t(
            std::count_if(ends.begin(), ends.end(), [cut](qsizetype end) { return end <= cut; }));
        ASSERT_GE(target->rows().size(), kept) << "cut at " << cut;
        for (std::size_t k = 0; k < kept; ++k)
            ASSERT_EQ(target->rows()[k], whole.rows[k]) << "cut at " << cut << " row " << k;
        ASSERT_EQ(target->columnWidths(), widthsBefore) << "cut at " << cut;
    }
    // The full stream succeeds and leaves exactly its three rows.
    ASSERT_TRUE(store.readStream(4, full));
    EXPECT_EQ(target->rowCount(), 3);
}

QByteArray le(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

QByteArray textBytes(const QByteArray &utf8)
{
    return le(qint32(utf8.size())) + utf8;
}

// One row block: quantity "1" (its count given), the sub-item count, seven cells of which the
// last (remarks) has the given count and no bytes, three empty cells, the flag and the colour.
QByteArray rowBlock(const QByteArray &color, qint32 quantityCount = 1, qint32 remarksCount = 0)
{
    QByteArray b = le(quantityCount) + "1" + le(20);
    for (int i = 0; i < 6; ++i)
        b += le(0);
    b += le(remarksCount);
    for (int i = 0; i < 3; ++i)
        b += le(0);
    return b + '\0' + textBytes(color);
}

QByteArray widths50()
{
    QByteArray b;
    for (int i = 0; i < 20; ++i)
        b += le(50);
    return b;
}

// One row whose colour text is given, followed by the twenty widths.
QByteArray oneRow(const QByteArray &color, qint32 quantityCount = 1)
{
    return le(1) + rowBlock(color, quantityCount) + widths50();
}

TEST(PartsListCodec, DamageEndsTheReadAndKeepsTheRowsBeforeIt)
{
    const QByteArray red = rowBlock("clRed");
    const struct {
        // Each case gives the bytes to read, the expected error (an empty one means the read must
        // succeed) and how many rows are kept.
        const char *name;
        QByteArray bytes;
        const char *error; // empty: read whole
        std::size_t rows;
    } cases[] = {
        {"no bytes", {}, "Stream read error", 0},
        {"negative row count", le(-1) + QByteArray(200, '\0'), "", 0},
        {"row count beyond the bytes", le(1000) + red + red, "Stream read error", 2},
        {"colour that is no number", le(2) + red + rowBlock("blue-ish") + widths50(),
         "''blue-ish'' is not a valid integer value", 1},
        {"empty colour text", le(2) + red + rowBlock(""), "'''' is not a valid integer value", 1},
        {"widths missing", oneRow("clRed").chopped(4), "Stream read error", 1},
        {"cell above the bound",
         le(1) + le(PartsListCodec::kMaxTextBytes + 1) +
             QByteArray(PartsListCodec::kMaxTextBytes + 200, 'x'),
         "Stream read error", 0},
        // A count beyond the data or below zero is an empty text; only the count is consumed.
        {"text count beyond the bytes", le(1) + rowBlock("clRed", 1, 0x7FFFFFFF) + widths50(), "",
         1},
        {"negative text count", le(1) + rowBlock("clRed", 1, -5) + widths50(), "", 1},
    };
    for (const auto &c : cases) {
        const auto r = PartsListCodec::read(c.bytes);
        EXPECT_EQ(r.ok, !*c.error) << c.name;
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.name;
        ASSERT_EQ(r.rows.size(), c.rows) << c.name;
        // Widths are returned only when the read succeeded with at least one row.
        EXPECT_EQ(r.widths.has_value(), r.ok && c.rows > 0) << c.name;
        for (const PartsListRow &row : r.rows) {
            EXPECT_EQ(row[Quantity], u"1") << c.name;
            EXPECT_EQ(row[Remarks], QString()) << c.name;
            // Each row block here has colour clRed, which reads as 0x0000FF.
            EXPECT_EQ(row.links.ItemColor, 0x0000FFu) << c.name;
        }
    }
    // Colour names match without regard to case.
    const auto ok = PartsListCodec::read(oneRow("CLRED"));
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.rows[0].links.ItemColor, 0x0000FFu);
}

TEST(PartsListCodec, EmptyListReadsAsEmptyWithoutWidths)
{
    const auto r = PartsListCodec::read(PartsListCodec::write({}, widthsOf(10)));
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_FALSE(r.widths.has_value());
}

// Links are kept as stored, also files and program-folder paths: what opens them decides.
TEST(PartsListCodec, CleansCellsAndKeepsLinksOnReading)
{
    PartsListRow r = sampleRow(0);
    // Tab, CR, LF, DEL and U+0085 are dropped from cells on reading, leaving abcde.
    r[Remarks] = QStringLiteral("a\tb\r\nc\x7f"
                                "d") +
                 QChar(0x85) + u'e';
    const struct {
        const char *link;
        const char *kept;
    } links[] = {
        {"https://example.com/a", "https://example.com/a"},
        {"HTTP://example.com/b", "HTTP://example.com/b"},
        {"file:///etc/passwd", "file:///etc/passwd"},
        {"javascript:alert(1)", "javascript:alert(1)"},
        {"/home/user/doc.pdf", "/home/user/doc.pdf"},
        {"%EXEDIR%manual.pdf", "%EXEDIR%manual.pdf"},
        {"doc\t1.pdf", "doc1.pdf"},
    };
    for (const auto &l : links) {
        r.links.ExternalDocumentationLink = QString::fromUtf8(l.link);
        const auto back = PartsListCodec::read(PartsListCodec::write({r}, widthsOf(1)));
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.rows[0][Remarks], QStringLiteral("abcde"));
        EXPECT_EQ(back.rows[0].links.ExternalDocumentationLink, QString::fromUtf8(l.kept))
            << l.link;
    }
}

TEST(ColorText, NamesNumbersAndSystemColours)
{
    const struct {
        quint32 value;
        const char *text;
    } cases[] = {
        {0x00FFFFFF, "clWhite"},   {0x00F7FFF0, "$00F7FFF0"}, {0x00000000, "clBlack"},
        {0x00A4A0A0, "clMedGray"}, {0xFF00000F, "clBtnFace"}, {0xFF000019, "$FF000019"},
        {0x1FFFFFFF, "clNone"},    {0x20000000, "clDefault"}, {0x00123456, "$00123456"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ColorText::toText(c.value), QString::fromUtf8(c.text));
        EXPECT_EQ(ColorText::fromText(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    // Reading also accepts names in any case, plain decimals and short hex.
    EXPECT_EQ(ColorText::fromText(u"clwhite"), 0x00FFFFFFu);
    EXPECT_EQ(ColorText::fromText(u"16777215"), 0x00FFFFFFu);
    EXPECT_EQ(ColorText::fromText(u"$ff"), 0xFFu);
    // Rejected inputs are empty text, a bare $, more than eight hex digits, trailing junk, a
    // leading space, a sign, and unknown names.
    for (const char16_t *bad : {u"", u"$", u"$123456789", u"12x", u" 5", u"$-1", u"clWhitish"})
        EXPECT_FALSE(ColorText::fromText(bad).has_value());
}

TEST(PartsListModel, PassesTheModelTesterThroughItsChanges)
{
    PartsListStore store;
    PartsListModel *m = store.model(1);
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    store.addRows(1, {sampleRow(0), sampleRow(1)});
    // Starting from two rows, copying with the indices {1, 5, 0} leaves four rows.
    store.copyRows(1, {1, 5, 0}, 1);
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->data(m->index(2, LineNo), Qt::DisplayRole).toString(), QStringLiteral("2"));
    EXPECT_EQ(m->data(m->index(3, PartNo), Qt::DisplayRole).toString(), QStringLiteral("150"));
    // The item colour 0x00F7FFF0 is read with red in the low byte, giving red F0, green FF and
    // blue F7.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(0xF0, 0xFF, 0xF7));
    PartsListModel::Widths hostile = PartsListModel::kDefaultWidths;
    hostile[2] = -7;
    hostile[3] = 1'000'000'000;
    // Widths are clamped to the range from 0 to kMaxColumnWidth.
    m->setColumnWidths(hostile);
    EXPECT_EQ(m->columnWidths()[2], 0);
    EXPECT_EQ(m->columnWidths()[3], PartsListModel::kMaxColumnWidth);
    m->replaceRows({sampleRow(3)});
    m->clear();
    EXPECT_EQ(m->rowCount(), 0);
    // The store hands out models only for a fixed range of slots, so slots 0 and 11 give null.
    EXPECT_EQ(store.model(0), nullptr);
    EXPECT_EQ(store.model(11), nullptr);
}

} // namespace
