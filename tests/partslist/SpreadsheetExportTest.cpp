/*
 * Drives SpreadsheetExport::write end to end. Each test fills SpreadsheetOptions, SpreadsheetTexts
 * and a CaseSources whose answers come from replaceable lambdas. It then writes an .xlsx into a
 * temporary folder, reopens it with XlsxReadBack and checks cells, styles, links, pictures, widths
 * and heights by cell reference. ExportFixture::SetUp must run before exportRows, because it
 * supplies the header captions, the link captions, the product lookup and the address prefix that
 * type links are built from. The last test calls the static helpers sheetName and typeLink
 * directly and writes no file.
 */
#include "partslist/SpreadsheetExport.h"

#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PartsListColumn;

// Sets only the six columns most tests read; every other column of the row keeps the value a
// default PartsListRow has.
PartsListRow row(const QString &qty, const QString &partNo, const QString &type,
                 const QString &designation, const QString &id1 = {}, const QString &remarks = {})
{
    PartsListRow r;
    r[Quantity] = qty;
    r[PartNo] = partNo;
    r[Type] = type;
    r[Designation] = designation;
    r[ID1] = id1;
    r[Remarks] = remarks;
    return r;
}

// The sources of a case: each case sets the answers it reads; the others answer nothing.
struct CaseSources : SpreadsheetSources {
    // Unlike the other answers, products has no default, so calling it while empty would throw
    // std::bad_function_call; ExportFixture::SetUp assigns it.
    std::function<std::optional<TListData>(const QString &partNo)> products;
    // The default answer is a default-constructed SpreadsheetPictureAnswer, which the export
    // writes as an empty picture cell.
    std::function<SpreadsheetPictureAnswer(SpreadsheetPicture, const PartsListRow &,
                                           const TListData *, bool asAddress)>
        pictures = [](SpreadsheetPicture, const PartsListRow &, const TListData *, bool) {
            return SpreadsheetPictureAnswer();
        };
    std::function<QImage(const QString &)> qrCodes = [](const QString &) { return QImage(); };
    std::function<QString(int, const PartsListRow &, const TListData &, const QString &)> links =
        [](int, const PartsListRow &, const TListData &, const QString &) { return QString(); };
    std::function<QList<QPair<QString, QString>>(const QString &)> features = [](const QString &) {
        return QList<QPair<QString, QString>>();
    };

    // Each override only forwards to its std::function member, so a test changes an answer by
    // assigning that member before calling exportRows.
    std::optional<TListData> product(const QString &partNo) const override
    {
        return products(partNo);
    }
    SpreadsheetPictureAnswer picture(SpreadsheetPicture kind, const PartsListRow &row,
                                     const TListData *product, bool asAddress) const override
    {
        return pictures(kind, row, product, asAddress);
    }
    QImage qrCode(const QString &text) const override { return qrCodes(text); }
    QString link(int kind, const PartsListRow &row, const TListData &product,
                 const QString &piece) const override
    {
        return links(kind, row, product, piece);
    }
    QList<QPair<QString, QString>> topFeatures(const QString &partNo) const override
    {
        return features(partNo);
    }
};

// Solid-colour RGB32 image; red unless a colour is given, and the QR cases pass black.
QImage picture(int w, int h, QRgb colour = qRgb(200, 30, 30))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

struct ExportFixture : ::testing::Test {
    // Temporary folder for every file a test writes; it is removed together with the fixture.
    QTemporaryDir dir;
    SpreadsheetOptions options;
    SpreadsheetTexts texts;
    CaseSources sources;
    // Reader that is reopened by each successful exportRows, so it always shows the last file
    // written.
    XlsxReadBack book;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        texts.tabName = QStringLiteral("Line 4");
        texts.partsListCaption = QStringLiteral("Parts list");
        // One caption per column index, in the order of PartsListColumn; the header assertions
        // read them back, such as no. in A1 for Quantity.
        const char *captions[] = {
            "no.",      "PartNo",   "Type",     "Designation", "ID1",        "ID2",      "Stroke",
            "Remarks",  "DelTime",  "AddInfo",  "AddInfo2",    "CustPartNo", "PU",       "AddInfo3",
            "AddInfo4", "AddInfo5", "AddInfo6", "AddInfo7",    "AddInfo8",   "AddInfo9", "#"};
        for (int i = 0; i < Count; ++i)
            texts.columnCaptions[std::size_t(i)] = QString::fromUtf8(captions[i]);
        texts.photo = QStringLiteral("Photo");
        texts.drawing = QStringLiteral("Drawing");
        texts.symbol = QStringLiteral("Symbol");
        texts.productColumn1 = QStringLiteral("Type");
        texts.productColumn2 = QStringLiteral("Part no.");
        // The trailing tab is kept: link-column headers quote this name verbatim, as in Item2 [EN
        // – English GB\t].
        texts.interfaceLanguageName = QStringLiteral("EN – English GB\t");
        // Twelve link kinds: the header caption is Item<k> and the cell text is Hint<k>, so kind 2
        // reads Item2 and Hint2.
        for (int k = 0; k < 12; ++k) {
            texts.linkItems[std::size_t(k)] = QStringLiteral("Item%1").arg(k);
            texts.linkCellTexts[std::size_t(k)] = QStringLiteral("Hint%1").arg(k);
        }
        // Drawing and symbol columns stay off unless a test turns them on.
        options.drawing = options.symbol = false;
        // Any part number beginning with unknown has no product, so the export gets a null product
        // for that row; every other part number gets a product whose PIC_ is p followed by the
        // part number.
        sources.products = [](const QString &partNo) -> std::optional<TListData> {
            if (partNo.startsWith(u"unknown"))
                return std::nullopt;
            TListData t;
            t.PARTNO_ = partNo;
            t.PIC_ = u"p" + partNo;
            return t;
        };
        // With these prefixes the type link for ID1 DSBC-32-50 traces to Protocol +
        // cat/en-gb_gb/search?query=DSBC-32-50, which the first test expects.
        sources.Protocol = QStringLiteral("https://www.kavro.com/");
        sources.LangPortal = QStringLiteral("en-gb_gb");
    }

    // Always writes list.xlsx, replacing the previous file; the EXPECT records a reopen failure
    // without ending the test, and the result is returned for the caller to assert.
    SpreadsheetResult exportRows(const std::vector<PartsListRow> &rows)
    {
        const QString file = dir.filePath(QStringLiteral("list.xlsx"));
        const SpreadsheetResult r = SpreadsheetExport::write(file, rows, options, texts, sources);
        if (r.ok) {
            EXPECT_TRUE(book.open(file));
        }
        return r;
    }
};

TEST_F(ExportFixture, HostileValuesStayPlainTextAndOnlyWebLinksAreLinks)
{
    // Columns map to A Quantity, B PartNo, C Designation, D ID1, E Remarks and F CustPartNo, with
    // the three rows in sheet rows 2 to 4.
    options.columns = {Quantity, PartNo, Designation, ID1, Remarks, CustPartNo};
    PartsListRow plain = row(QStringLiteral("2"), QStringLiteral("1000001"), QStringLiteral("T"),
                             QStringLiteral("<b>Cylinder</b>"), QStringLiteral("DSBC-32-50"),
                             QStringLiteral("=HYPERLINK(\"http://evil\",\"x\")"));
    plain[CustPartNo] = QStringLiteral("+1+cmd|' /C calc'!A0");
    PartsListRow external = row(QStringLiteral("=1+1"), QStringLiteral("../x"), QStringLiteral("T"),
                                QStringLiteral("tab\there"), QStringLiteral("@SUM(A1)"),
                                QStringLiteral("line\r\nbreak"));
    // For an external product the documentation link comes from the row; its javascript: target
    // must produce no hyperlink.
    external.links.isExternalProduct = true;
    external.links.ExternalDocumentationLink = QStringLiteral("javascript:alert(1)");
    PartsListRow share =
        row(QStringLiteral("1"), QStringLiteral("1000002"), {}, {}, QStringLiteral("X"));
    share.links.isExternalProduct = true;
    share.links.ExternalDocumentationLink = QStringLiteral("file:///etc/passwd");

    // Formula-like texts such as =1+1 or =HYPERLINK(...) must all end up as stored text, with no
    // cell carrying a formula.
    ASSERT_TRUE(exportRows({plain, external, share}).ok);
    const auto cells = book.cells();
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        EXPECT_FALSE(it->formula) << it.key().toStdString();

    EXPECT_EQ(book.text("A1"), QStringLiteral("no."));
    EXPECT_EQ(cells.value("A2").type, QString()); // a number
    EXPECT_EQ(book.text("A2"), QStringLiteral("2"));
    // The same Quantity column holds =1+1 as a shared string (type s), while 2 above is stored as
    // a number.
    EXPECT_EQ(cells.value("A3").type, QStringLiteral("s"));
    EXPECT_EQ(book.text("A3"), QStringLiteral("=1+1"));
    EXPECT_EQ(book.text("B3"), QStringLiteral("../x"));
    EXPECT_EQ(book.text("C2"), QStringLiteral("<b>Cylinder</b>"));
    EXPECT_EQ(book.text("C3"), QStringLiteral("tab\there"));
    EXPECT_EQ(book.text("D3"), QStringLiteral("@SUM(A1)"));
    EXPECT_EQ(book.text("E2"), QStringLiteral("=HYPERLINK(\"http://evil\",\"x\")"));
    EXPECT_EQ(book.text("F2"), QStringLiteral("+1+cmd|' /C calc'!A0"));

    // Only the catalogue row's ID1 is a link; javascript: and file: targets stay text.
    const auto links = book.links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].ref, QStringLiteral("D2"));
    EXPECT_EQ(links[0].display, QStringLiteral("DSBC-32-50"));
    EXPECT_EQ(links[0].target,
              QStringLiteral("https://www.kavro.com/cat/en-gb_gb/search?query=DSBC-32-50"));
    EXPECT_EQ(book.sheetName(), QStringLiteral("Line 4"));
    // The filter spans the header and the three data rows across the six columns.
    EXPECT_EQ(book.autoFilter(), QStringLiteral("A1:F4"));
}

TEST_F(ExportFixture, RowColoursLineNumbersAndFittedWidths)
{
    options.colourCodes = true;
    options.lineNumbers = true;
    // With colour codes and line numbers on, A is the colour column, B the line number, C PartNo
    // and D Designation.
    options.columns = {PartNo, Designation};
    std::vector<PartsListRow> rows = {
        row(QStringLiteral("1"), QStringLiteral("1"), {}, QStringLiteral("short")),
        row(QStringLiteral("1"), QStringLiteral("2"), {}, QString(40, u'w')),
        row(QStringLiteral("1"), QStringLiteral("3"), {}, QStringLiteral("x")),
        row(QStringLiteral("1"), QStringLiteral("4"), {}, QStringLiteral("y")),
    };
    // The colour is stored with its low byte first: 0xF7FFF0 comes out as FFF0FFF7 behind C2, and
    // 0x123456 as FF563412 in A4.
    rows[0].links.ItemColor = 0xF7FFF0; // configurable: light green
    rows[1].links.ItemColor = 0x000000; // black stays black
    rows[2].links.ItemColor = 0x123456;
    // Expected to give white in the colour column (A5) and no fill behind the list cells (C5).
    rows[3].links.ItemColor = 0xFF000005; // the system's window colour
    ASSERT_TRUE(exportRows(rows).ok);
    const auto cells = book.cells();
    // Strong colour in the first column, the row's own colour behind its list cells (RGB).
    EXPECT_EQ(book.fillColour(cells.value("A2").style), QStringLiteral("FF00963C"));
    EXPECT_EQ(book.fillColour(cells.value("C2").style), QStringLiteral("FFF0FFF7"));
    EXPECT_EQ(book.fillColour(cells.value("C3").style), QStringLiteral("FF000000"));
    EXPECT_EQ(book.fillColour(cells.value("A4").style), QStringLiteral("FF563412"));
    EXPECT_EQ(book.text("B4"), QStringLiteral("3"));
    EXPECT_EQ(book.fillColour(cells.value("A5").style), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(book.fillColour(cells.value("C5").style), QString());

    const auto widths = book.columnWidths();
    EXPECT_EQ(int(widths.value(0)), 1); // the file stores the width with its padding
    // Column D holds the 40-character designation, so its width stays between 40 and 50 after
    // padding.
    EXPECT_GE(widths.value(3), 40);
    EXPECT_LT(widths.value(3), 50);
    EXPECT_LT(widths.value(2), widths.value(3));
}

TEST_F(ExportFixture, PicturesAndQrCodesSitInTheirOwnCells)
{
    // Columns: A photo, B drawing, C symbol, D PartNo, and E the QR code, headed by
    // productColumn2.
    options.photo = options.drawing = options.symbol = true;
    options.columns = {PartNo};
    options.qrPartNo = true;
    int pictureCalls = 0;
    sources.pictures = [&](SpreadsheetPicture kind, const PartsListRow &r, const TListData *p,
                           bool) -> SpreadsheetPictureAnswer {
        ++pictureCalls;
        // A null product (the unknown row) or part number 1000002 gives no picture of any kind.
        if (!p || r[PartNo] == u"1000002")
            return {}; // a picture that could not be had
        if (kind == SpreadsheetPicture::Symbol)
            return {picture(30, 200), {}, false, {}, {}}; // own size, but taller than the row
        if (kind == SpreadsheetPicture::Drawing)          // made while the file is written
            return {QImage(), {}, true, {}, [] { return picture(120, 90); }};
        return {picture(120, 90), {}, true, {}, {}};
    };
    sources.qrCodes = [](const QString &text) {
        // The QR code for 1000003 fails, which leaves its cell without a picture while that row's
        // three pictures stay.
        return text == u"1000003" ? QImage() : picture(100, 100, qRgb(0, 0, 0));
    };
    ASSERT_TRUE(exportRows({row(QStringLiteral("1"), QStringLiteral("1000001"), {}, {}),
                            row(QStringLiteral("1"), QStringLiteral("1000002"), {}, {}),
                            row(QStringLiteral("1"), QStringLiteral("1000003"), {}, {}),
                            row(QStringLiteral("1"), QStringLiteral("unknown"), {}, {})})
                    .ok);
    // Four rows times three picture kinds: the export asks for every kind on every row, including
    // the row whose product is null.
    EXPECT_EQ(pictureCalls, 12);
    EXPECT_EQ(book.text("A1"), QStringLiteral("Photo"));
    EXPECT_EQ(book.text("E1"), QStringLiteral("Part no."));
    EXPECT_EQ(book.text("D5"), QStringLiteral("unknown"));

    // Row 1: three pictures and a QR code; row 2: only the QR code; row 3: the pictures, its QR
    // failed; the unknown row: nothing.
    std::vector<std::pair<int, int>> anchors;
    for (const auto &p : book.pictures()) {
        anchors.emplace_back(p.row, p.col);
        // Each picture, including the 200-pixel symbol, must end in the row where it starts.
        EXPECT_EQ(p.toRow, p.row) << "picture reaches into the next row";
        EXPECT_TRUE(p.bytes.startsWith("\x89PNG")) << p.file.toStdString();
    }
    std::sort(anchors.begin(), anchors.end());
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 1}, {1, 2}, {1, 4},
                                                       {2, 4}, {3, 0}, {3, 1}, {3, 2}};
    EXPECT_EQ(anchors, expected);

    // A QR picture 100 pixels wide makes every data row 77 points high and its column 15 wide.
    const auto heights = book.rowHeights();
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(heights.value(r), 77) << r;
    EXPECT_EQ(int(book.columnWidths().value(4)), 15);
    // Column A, the photo column, is expected to be 16 wide.
    EXPECT_EQ(int(book.columnWidths().value(0)), 16);
}

TEST_F(ExportFixture, LinkColumnsWithLanguagesAndUnsafeOrOverlongAddresses)
{
    // Column A is PartNo, B to D are the data-sheet link in the interface language and the two
    // extra languages, and E is link kind 10.
    options.columns = {PartNo};
    options.typeLink = false;
    options.links[2] = true;  // data sheet: language columns
    options.links[10] = true; // EPLAN: one column
    options.extraLanguages = {{QStringLiteral("DE – Deutsch\t"), QStringLiteral("de_de")},
                              {QStringLiteral("FR – Français\t"), QStringLiteral("fr_fr")}};
    // Part 1000002 answers refused schemes; part 1000003 answers a 3000-character address for kind
    // 2 and nothing for others; every other part gets an address built from piece, part number and
    // kind.
    sources.links = [](int kind, const PartsListRow &r, const TListData &, const QString &piece) {
        if (r[PartNo] == u"1000002")
            return kind == 2 ? QStringLiteral("javascript:alert(1)") : QStringLiteral("file:///x");
        if (r[PartNo] == u"1000003")
            return kind == 2 ? u"https://www.kavro.com/" + QString(3000, u'a') : QString();
        return QStringLiteral("https://www.kavro.com/%1/%2?k=%3").arg(piece, r[PartNo]).arg(kind);
    };
    ASSERT_TRUE(exportRows({row(QStringLiteral("1"), QStringLiteral("1000001"), {}, {}),
                            row(QStringLiteral("1"), QStringLiteral("1000002"), {}, {}),
                            row(QStringLiteral("1"), QStringLiteral("1000003"), {}, {})})
                    .ok);
    EXPECT_EQ(book.text("B1"), QStringLiteral("Item2 [EN – English GB\t]"));
    EXPECT_EQ(book.text("C1"), QStringLiteral("Item2 [DE – Deutsch\t]"));
    EXPECT_EQ(book.text("D1"), QStringLiteral("Item2 [FR – Français\t]"));
    EXPECT_EQ(book.text("E1"), QStringLiteral("Item10"));

    QMap<QString, XlsxReadBack::Link> byRef;
    for (const auto &l : book.links())
        byRef.insert(l.ref, l);
    // Traced: piece en-gb_gb (the interface LangPortal), part 1000001 and kind 2 give
    // .../en-gb_gb/1000001?k=2.
    EXPECT_EQ(byRef.value("B2").target,
              QStringLiteral("https://www.kavro.com/en-gb_gb/1000001?k=2"));
    EXPECT_EQ(byRef.value("B2").display, QStringLiteral("Hint2"));
    EXPECT_EQ(byRef.value("C2").target, QStringLiteral("https://www.kavro.com/de_de/1000001?k=2"));
    // Cells in an extra language append that language's name to the hint text; the
    // interface-language cell in B2 does not.
    EXPECT_EQ(byRef.value("C2").display, QStringLiteral("Hint2 [DE – Deutsch\t]"));
    EXPECT_EQ(byRef.value("E2").display, QStringLiteral("Hint10"));
    // Refused schemes: written as text, no link.
    EXPECT_FALSE(byRef.contains("B3"));
    EXPECT_EQ(book.text("B3"), QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(book.text("E3"), QStringLiteral("file:///x"));
    // An address longer than the format allows is cut, not refused.
    ASSERT_TRUE(byRef.contains("B4"));
    // The 3000-character address is cut to 2079 characters and is still written as a link.
    EXPECT_EQ(byRef.value("B4").target.size(), 2079);
    // An empty address from the source leaves the cell empty.
    EXPECT_TRUE(book.text("E4").isEmpty());
}

TEST_F(ExportFixture, CombinedCellQuickDataAndOverlongText)
{
    // With multiLine on, PartNo, Type and Remarks share column A, their values joined by line
    // breaks.
    options.multiLine = true;
    options.columns = {PartNo, Type, Remarks};
    options.quickData = true;
    // Quick data in a single cell puts all features in B; each feature name also gets its own
    // column from C onward, in first-seen order A, B, C.
    options.quickDataSingleCell = true;
    texts.quickData = QStringLiteral("data sheet values");
    sources.features = [](const QString &partNo) {
        QList<QPair<QString, QString>> f;
        if (partNo == u"1")
            f = {{QStringLiteral("A"), QStringLiteral("a1")},
                 {QStringLiteral("B"), QStringLiteral("b1")}};
        else if (partNo == u"2")
            f = {{QStringLiteral("B"), QStringLiteral("b2")},
                 {QStringLiteral("C"), QStringLiteral("c2")}};
        return f;
    };
    PartsListRow first = row(QStringLiteral("1"), QStringLiteral("1"), {}, {});
    first[Remarks] = QStringLiteral("B");
    PartsListRow second = row(QStringLiteral("1"), QStringLiteral("2"), {}, {});
    second[Remarks] = QString(40000, u'r');
    ASSERT_TRUE(exportRows({first, second}).ok);

    EXPECT_EQ(book.text("A1"), QStringLiteral("PartNo\nType\nRemarks"));
    // Three lines in a cell give both the header row and the first data row a height of 57.
    EXPECT_EQ(book.rowHeights().value(0), 57);
    EXPECT_EQ(book.rowHeights().value(1), 57);
    // The empty Type still takes its own line, hence the blank line between 1 and B.
    EXPECT_EQ(book.text("A2"), QStringLiteral("1\n\nB"));
    // The 40000-character remark is cut to 32767 characters, the longest text an .xlsx cell can
    // hold.
    EXPECT_EQ(book.text("A3").size(), 32767);
    EXPECT_EQ(book.text("B1"), QStringLiteral("data sheet values"));
    EXPECT_EQ(book.text("B2"), QStringLiteral("A : a1\nB : b1"));
    EXPECT_EQ(book.text("C1"), QStringLiteral("A"));
    EXPECT_EQ(book.text("D1"), QStringLiteral("B"));
    EXPECT_EQ(book.text("E1"), QStringLiteral("C"));
    EXPECT_EQ(book.text("C2"), QStringLiteral("a1"));
    // Part 1 has no feature C, so E2 stays empty; likewise part 2 has no A, so C3 stays empty.
    EXPECT_TRUE(book.text("E2").isEmpty());
    EXPECT_TRUE(book.text("C3").isEmpty());
    EXPECT_EQ(book.text("E3"), QStringLiteral("c2"));
}

TEST_F(ExportFixture, CustomerNumberColumnRepeatsTheDeliveryTime)
{
    // With colour codes on, A is the colour column, B DelTime, C the customer-number column
    // inserted after it, and D PartNo.
    options.columns = {DelTime, PartNo};
    options.colourCodes = true;
    texts.customerNumberVisible = true;
    texts.customerNumber = QStringLiteral("DE 4711");
    PartsListRow r = row(QStringLiteral("1"), QStringLiteral("1000001"), {}, {});
    r[DelTime] = QStringLiteral("23.07.2021");
    r.links.ItemColor = 0xF0F7FF;
    ASSERT_TRUE(exportRows({r}).ok);
    EXPECT_EQ(book.text("B1"), QStringLiteral("DelTime"));
    EXPECT_EQ(book.text("C1"), QStringLiteral("DE 4711"));
    EXPECT_EQ(book.text("B2"), QStringLiteral("23.07.2021"));
    EXPECT_EQ(book.text("C2"), QStringLiteral("23.07.2021"));
    EXPECT_EQ(book.text("D2"), QStringLiteral("1000001"));
    // The repeated cell gets the row's colour byte-swapped the same way: 0xF0F7FF becomes
    // FFFFF7F0.
    EXPECT_EQ(book.fillColour(book.cells().value("C2").style), QStringLiteral("FFFFF7F0"));
}

TEST_F(ExportFixture, WriteErrorsAreReportedAndLeaveTheOldFile)
{
    options.columns = {PartNo};
    const std::vector<PartsListRow> rows = {row(QStringLiteral("1"), QStringLiteral("1"), {}, {})};
    // A folder that does not exist gives ok false with a non-empty error text.
    const SpreadsheetResult missing = SpreadsheetExport::write(
        dir.filePath(QStringLiteral("no/such/folder/list.xlsx")), rows, options, texts, sources);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());

    // A folder where the file should go: the rename fails and says why; no temp file is left.
    const QString target = dir.filePath(QStringLiteral("taken.xlsx"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.xlsx/inside")));
    const SpreadsheetResult blocked =
        SpreadsheetExport::write(target, rows, options, texts, sources);
    EXPECT_FALSE(blocked.ok);
    EXPECT_FALSE(blocked.error.isEmpty());
    // Lists only files, hidden ones included; the blocking taken.xlsx is a folder and is not
    // listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // An existing file is replaced whole.
    QFile old(dir.filePath(QStringLiteral("list.xlsx")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Three bytes that are not a workbook; the export must replace them so that the reopened book
    // reads A2.
    old.write("old");
    old.close();
    ASSERT_TRUE(exportRows(rows).ok);
    EXPECT_EQ(book.text("A2"), QStringLiteral("1"));
}

TEST(SpreadsheetExportNames, SheetNameAndTypeLink)
{
    SpreadsheetTexts t;
    t.partsListCaption = QStringLiteral("Parts list");
    t.tabNumber = 3;
    // Traced: / : [ ] * ? and quotes are dropped, so Motors/Valves: [A]*? leaves MotorsValves A.
    // An empty name becomes the caption and tabNumber, and a longer name is cut to its first 30
    // characters.
    const std::pair<const char *, const char *> names[] = {
        {"Motors/Valves: [A]*?", "MotorsValves A"},
        {"", "Parts list 3"},
        {"'quoted'", "quoted"},
        {"0123456789012345678901234567890123", "012345678901234567890123456789"},
    };
    for (const auto &[tab, expected] : names) {
        t.tabName = QString::fromUtf8(tab);
        EXPECT_EQ(SpreadsheetExport::sheetName(t), QString::fromUtf8(expected)) << tab;
    }

    PartsListRow r;
    r[PartNo] = QStringLiteral("1000001");
    const QString base = QStringLiteral("https://h/cat/de_de/search?query=");
    auto link = [&] {
        return SpreadsheetExport::typeLink(r, QStringLiteral("https://h/"),
                                           QStringLiteral("de_de"));
    };
    // With only a part number, the query is that part number.
    EXPECT_EQ(link(), base + u"1000001");
    r[ID1] = QStringLiteral("DSBC 32");
    r[ID2] = QStringLiteral("N&3");
    // ID1 and ID2 are joined by a bar and percent-encoded (space to %20, bar to %7C, & to %26).
    EXPECT_EQ(link(), base + u"DSBC%2032%7CN%263");
    r[Stroke] = QStringLiteral("50");
    // Once Stroke is set, the query keeps ID1 alone.
    EXPECT_EQ(link(), base + u"DSBC%2032");
}

} // namespace
