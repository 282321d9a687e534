/*
 * Checks the clipboard writers: the byte-counted description of the HTML clipboard format, the
 * writer that puts plain or HTML copies on a fake clipboard with or without the program's own
 * mark, how snapshotOf tells that mark apart without asking for formats the data does not offer,
 * and the CopyBuilder methods that turn captions, links, table rows and product headings into
 * matching text and HTML renditions. Each builder case starts from a fresh CopyBuilder, and the
 * expected strings spell out both renditions in full.
 */
#include "productinfo/ClipboardWriters.h"
#include "support/ClipboardFake.h"

#include <gtest/gtest.h>

namespace {
// Builds the expected description for a block whose offsets are fixed except EndHTML and
// EndFragment. Each offset is zero-padded to ten digits, so the description's length never changes
// with the fragment's size: lines of 13, 22, 20, 26 and 24 bytes give 105, which is the StartHTML
// value.
QByteArray description(int endHtml, int endFragment)
{
    return "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:" +
           QByteArray::number(endHtml).rightJustified(10, '0') +
           "\r\nStartFragment:0000000150\r\nEndFragment:" +
           QByteArray::number(endFragment).rightJustified(10, '0') + "\r\n";
}
} // namespace

TEST(CopyWriters, HtmlFormatBlockCountsBytes)
{
    // With an empty fragment, every offset follows from the fixed wrapper. The 105 description
    // bytes plus the 45 bytes of tags up to the start marker give StartFragment 150, and
    // EndFragment equals it. The 18-byte end marker and 14 bytes of closing tags then give EndHTML
    // 182.
    EXPECT_EQ(FormatHTMLClipboardHeader({}),
              QByteArray("Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000182\r\n"
                         "StartFragment:0000000150\r\nEndFragment:0000000150\r\n"
                         "<html><head></head><body><!--StartFragment--><!--EndFragment-->"
                         "</body></html>"));
    // Offsets count UTF-8 bytes, not characters. One ü is two bytes, so EndFragment moves to 152
    // and EndHTML to 184.
    EXPECT_EQ(FormatHTMLClipboardHeader(QStringLiteral("\u00fc").toUtf8()),
              QByteArray("Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000184\r\n"
                         "StartFragment:0000000150\r\nEndFragment:0000000152\r\n"
                         "<html><head></head><body><!--StartFragment-->\xc3\xbc<!--EndFragment-->"
                         "</body></html>"));

    // 1 KB fragments, ASCII and two-byte characters: the offsets frame exactly the fragment.
    for (const QByteArray &fragment :
         {QByteArray(1024, 'x'), QString(512, QChar(0xfc)).toUtf8(), QByteArray(1023, 'y')}) {
        // n is the byte count: 1024 for the ASCII run and for the 512 two-byte characters alike,
        // and 1023 for the odd length.
        const qsizetype n = fragment.size();
        const QByteArray block = FormatHTMLClipboardHeader(fragment);
        // The wrapper is always 182 bytes, so the whole block is 182 plus the fragment's bytes.
        ASSERT_EQ(block.size(), 182 + n);
        EXPECT_TRUE(block.startsWith(description(int(182 + n), int(150 + n))));
        // The fragment must sit exactly at byte 150 with the end marker right after it, so a
        // one-byte miscount in the offsets fails these slices.
        EXPECT_EQ(block.mid(150, n), fragment);
        EXPECT_TRUE(block.mid(150 + n).startsWith("<!--EndFragment-->"));
        EXPECT_TRUE(block.endsWith("</body></html>"));
    }
}

TEST(CopyWriters, WritesCarryTheirMarkAndBothRenditions)
{
    // The fake keeps the last mime data put on it in last, so each check reads what the latest
    // write produced.
    ClipboardFake clipboard;
    ClipboardWriter writer(clipboard);

    // A text copy gets CR LF appended and carries no HTML rendition; Ignored makes the snapshot
    // count it as own.
    ASSERT_TRUE(writer.CopyTextToClipboard(QStringLiteral("0012345"), MonitorMark::Ignored));
    EXPECT_EQ(clipboard.text(), u"0012345\r\n");
    EXPECT_FALSE(clipboard.last->hasHtml());
    EXPECT_TRUE(snapshotOf(clipboard.last.get()).own);
    // A plain copy is the same text, which the monitor searches like another program's.
    ASSERT_TRUE(writer.CopyTextToClipboard(QStringLiteral("0012345"), MonitorMark::Searched));
    EXPECT_EQ(clipboard.text(), u"0012345\r\n");
    EXPECT_FALSE(snapshotOf(clipboard.last.get()).own);

    // An HTML copy keeps the text exactly as given, with no CR LF added, and places the fragment
    // as UTF-8 between the start and end markers; it is marked as own too.
    ASSERT_TRUE(writer.CopyHTMLToClipBoard(QStringLiteral("Text \u00fc\n"),
                                           QStringLiteral("<b>\u00fc</b>")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("Text \u00fc\n"));
    EXPECT_EQ(clipboard.html(), QByteArray("<html><head></head><body><!--StartFragment-->"
                                           "<b>\xc3\xbc</b><!--EndFragment--></body></html>"));
    EXPECT_TRUE(snapshotOf(clipboard.last.get()).own);

    // An empty fragment puts the text alone.
    ASSERT_TRUE(writer.CopyHTMLToClipBoard(QStringLiteral("only text"), {}));
    EXPECT_FALSE(clipboard.last->hasHtml());
    EXPECT_EQ(clipboard.text(), u"only text");

    // The same mark from a second running copy of the program: that copy is searched here.
    QMimeData other;
    other.setText(QStringLiteral("4711"));
    // Offering the mark's format with the value 1 does not make the snapshot own; the next test
    // shows that the value makeOwnMimeData stores does.
    other.setData(QString::fromLatin1(ClipboardFormats::OwnMimeType), QByteArrayLiteral("1"));
    EXPECT_FALSE(snapshotOf(&other).own);

    // While the fake refuses, the writer reports the failure by returning false.
    clipboard.refuse = true;
    EXPECT_FALSE(writer.CopyTextToClipboard(QStringLiteral("x"), MonitorMark::Ignored));
}

// Another program's copy, as the platform hands it over: every format read is asked of that
// program, which answers before the window goes on.
class AskedClipboardData : public QMimeData {
public:
    // Every format retrieveData is called for, in order; it is mutable because retrieveData is
    // const.
    mutable QStringList asked;
    // What formats() reports, set by each test independently of the data actually stored.
    QStringList offered;

    QStringList formats() const override { return offered; }

protected:
    // Logs the request, then answers from the stored data as the base class does.
    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        asked << format;
        return QMimeData::retrieveData(format, type);
    }
};

TEST(CopyWriters, AnotherProgramsCopyIsAskedOnlyForWhatItOffers)
{
    const QString own = QString::fromLatin1(ClipboardFormats::OwnMimeType);
    AskedClipboardData other;
    other.setText(QStringLiteral("4711"));
    other.offered = {QStringLiteral("text/plain")};
    // The text is read, but the mark is not among the offered formats and is never asked for; on
    // failure the asked formats are printed.
    const ClipboardSnapshot clip = snapshotOf(&other);
    EXPECT_FALSE(clip.own);
    EXPECT_EQ(clip.text, u"4711");
    EXPECT_FALSE(other.asked.contains(own)) << other.asked.join(u' ').toStdString();

    // Our own copy offers the mark and is still known as ours.
    const auto ours = makeOwnMimeData(QStringLiteral("4711"), {});
    AskedClipboardData mine;
    mine.setText(QStringLiteral("4711"));
    // Copies the mark's bytes from mime data built by makeOwnMimeData, so this fake carries the
    // same value a real own copy does, and offering the format lets snapshotOf read it.
    mine.setData(own, ours->data(own));
    mine.offered = {QStringLiteral("text/plain"), own};
    EXPECT_TRUE(snapshotOf(&mine).own);
}

TEST(CopyWriters, LineBuildersWriteBothRenditions)
{
    // Common prefix of every link anchor; the cases append the escaped address, the closing quote
    // and the caption.
    const QString style = QStringLiteral("<a style=\"color: #0091DC;\" href=\"");
    // Icon image address formed from the builder's base address, the icons folder and the icon
    // file name.
    const QString icon =
        QStringLiteral(" <img src=\"https://www.example.com/cat/de_de/images/icons/i.png\">");
    struct Case {
        const char *name;
        QString caption, link, iconFile;
        QString text, html;
    };
    // The text rendition always shows "caption --> address", whatever the address is. The HTML
    // rendition makes an anchor only for http or https addresses with a host, escapes &, <, > and
    // quotes, and otherwise shows the caption alone. Every line ends with a newline in text and
    // <br> in HTML, even with an empty caption.
    const Case cases[] = {
        {"with link",
         QStringLiteral("Data sheet"),
         QStringLiteral("https://x.example/ds?a=1&b=2"),
         {},
         QStringLiteral("Data sheet --> https://x.example/ds?a=1&b=2\n"),
         style + QStringLiteral("https://x.example/ds?a=1&amp;b=2\">Data sheet</a><br>")},
        {"with link and icon", QStringLiteral("A"), QStringLiteral("http://x.example/"),
         QStringLiteral("i.png"), QStringLiteral("A --> http://x.example/\n"),
         style + QStringLiteral("http://x.example/\">A</a>") + icon + QStringLiteral("<br>")},
        {"without link",
         QStringLiteral("Language: English"),
         {},
         {},
         QStringLiteral("Language: English\n"),
         QStringLiteral("Language: English<br>")},
        {"empty caption still ends a line",
         {},
         {},
         {},
         QStringLiteral("\n"),
         QStringLiteral("<br>")},
        {"markup in a caption is text",
         QStringLiteral("<script>x</script> & \"y\""),
         {},
         {},
         QStringLiteral("<script>x</script> & \"y\"\n"),
         QStringLiteral("&lt;script&gt;x&lt;/script&gt; &amp; &quot;y&quot;<br>")},
        {"a quote cannot leave the attribute",
         QStringLiteral("C"),
         QStringLiteral("https://x.example/\"onmouseover=\"alert(1)"),
         {},
         QStringLiteral("C --> https://x.example/\"onmouseover=\"alert(1)\n"),
         style + QStringLiteral("https://x.example/&quot;onmouseover=&quot;alert(1)\">C</a><br>")},
        {"an address without a host is no link",
         QStringLiteral("C"),
         QStringLiteral("https:///etc"),
         {},
         QStringLiteral("C --> https:///etc\n"),
         QStringLiteral("C<br>")},
        {"only http and https become links",
         QStringLiteral("C"),
         QStringLiteral("javascript:alert(1)"),
         {},
         QStringLiteral("C --> javascript:alert(1)\n"),
         QStringLiteral("C<br>")},
        {"nor local files",
         QStringLiteral("C"),
         QStringLiteral("file:///etc/passwd"),
         {},
         QStringLiteral("C --> file:///etc/passwd\n"),
         QStringLiteral("C<br>")},
    };
    for (const Case &c : cases) {
        // A fresh builder per case keeps each expectation to the output of that one line.
        CopyBuilder b(QStringLiteral("https://www.example.com/"));
        b.PrepareStrings(c.caption, c.link, c.iconFile);
        EXPECT_EQ(b.TXTString, c.text) << c.name;
        EXPECT_EQ(b.HTMLString, c.html) << c.name;
    }
}

TEST(CopyWriters, TableRowsAndIconRows)
{
    CopyBuilder b(QStringLiteral("https://www.example.com/"));
    // A table line escapes both cells in HTML and joins them in text with " : ".
    b.PrepareTableLine(QStringLiteral("Stroke <mm>"), QStringLiteral("50 & more"));
    const QString td = QStringLiteral(
        "<td style=\"white-space:nowrap;padding-left:3px;padding-right:3px;border:1px solid\">");
    // Each cell gets the same inline style, so a pasted table keeps its borders and unwrapped
    // cells.
    EXPECT_EQ(b.HTMLString, QStringLiteral("<tr>") + td + QStringLiteral("Stroke &lt;mm&gt;</td>") +
                                td + QStringLiteral("50 &amp; more</td></tr>"));
    EXPECT_EQ(b.TXTString, u"Stroke <mm> : 50 & more\n");

    CopyBuilder icons(QStringLiteral("https://www.example.com/"));
    // Icon rows are table rows: a linked icon cell that opens a new window, then the linked
    // caption.
    icons.PrepareIconAndStrings(QStringLiteral("pdf.png"), QStringLiteral("Manual"),
                                QStringLiteral("https://x.example/m"));
    EXPECT_EQ(icons.TXTString, u"Manual --> https://x.example/m\n");
    EXPECT_EQ(
        icons.HTMLString,
        u"<tr><td><a href=\"https://x.example/m\" target=\"_blank\"><img "
        u"src=\"https://www.example.com/cat/de_de/images/icons/pdf.png\"/></a></td>"
        u"<td><a style=\"color: #0091DC;\" href=\"https://x.example/m\">Manual</a></td></tr>");

    // For the ticket-system copy, the icon cell is left out and the caption cell carries a border
    // style instead.
    CopyBuilder ticket(QStringLiteral("https://www.example.com/"), /*ticketSystemCopy*/ true);
    ticket.PrepareIconAndStrings(QStringLiteral("pdf.png"), QStringLiteral("Manual"),
                                 QStringLiteral("https://x.example/m"));
    EXPECT_EQ(ticket.HTMLString, u"<tr><td style=\"border: currentColor\"><a style=\"color: "
                                 u"#0091DC;\" href=\"https://x.example/m\">Manual</a></td></tr>");
}

TEST(CopyWriters, HeaderByRowKind)
{
    const QString link = QStringLiteral("https://www.example.com/p/123");
    // Every case shares these fields and differs only in the row kind and in the ID code,
    // visibility and star settings made below.
    auto heading = [&](const char *kind) {
        ProductHeading h;
        h.description = QStringLiteral("Cylinder");
        h.typeCode = QStringLiteral("DSBC-32- -PPVA");
        h.partNo = QStringLiteral("0001234");
        h.strokeTypeCode = QStringLiteral("DSBC-32-50-PPVA");
        h.catalogueLink = link;
        h.rowKind = QString::fromLatin1(kind);
        return h;
    };
    struct Case {
        const char *name;
        ProductHeading h;
        QString text;
    };
    ProductHeading plain = heading("");
    ProductHeading stroke = heading("X");
    ProductHeading configurable = heading("F");
    configurable.id1 = QStringLiteral("DSBC 32 X");
    configurable.id2 = QStringLiteral("Q 1");
    configurable.id2Visible = true;
    ProductHeading otherId = heading("F");
    otherId.id1 = QStringLiteral("ZZ-1");
    ProductHeading star = heading("");
    star.starVisible = true;
    // With an empty row kind, the type code with its spaces removed is linked below the linked
    // heading; X uses the stroke type code instead. F with two visible ID codes shows the
    // description alone and gives each ID code, spaces removed, its own linked line. F with ZZ-1
    // keeps the type code in the heading but drops its link. Each header ends with the part number
    // and a blank line.
    const Case cases[] = {
        {"catalogue product", plain,
         u"Cylinder DSBC-32- -PPVA --> " + link + u"\n\nDSBC-32--PPVA --> " + link +
             u"\n0001234\n\n"},
        {"stroke product", stroke,
         u"Cylinder DSBC-32- -PPVA --> " + link + u"\n\nDSBC-32-50-PPVA --> " + link +
             u"\n0001234\n\n"},
        {"configurable with two ID codes", configurable,
         u"Cylinder\n\nDSBC32X --> " + link + u"\nQ1 --> " + link + u"\n0001234\n\n"},
        {"ID code of another family", otherId,
         u"Cylinder DSBC-32- -PPVA\n\nZZ-1 --> " + link + u"\n0001234\n\n"},
        {"core-range star", star,
         u"Cylinder DSBC-32- -PPVA --> " + link + u"\n\nDSBC-32--PPVA --> " + link +
             u"\n0001234\n\n"},
    };
    for (const Case &c : cases) {
        CopyBuilder b(QStringLiteral("https://www.example.com/"));
        b.PrepareHeaderForClipboard(c.h);
        EXPECT_EQ(b.TXTString, c.text) << c.name;
        // The star changes only the HTML: its icon follows the part number inside the bold block,
        // while the text stays the same as without it.
        EXPECT_TRUE(b.HTMLString.contains(u"<b>")) << c.name;
        EXPECT_TRUE(b.HTMLString.endsWith(
            u"0001234" +
            QString(
                c.h.starVisible
                    ? QStringLiteral(" <img src=\"https://www.example.com/cat/de_de/images/icons/"
                                     "icon_seg_s_blue.png\">")
                    : QString()) +
            u"<br></b><br>"))
            << c.name << qPrintable(b.HTMLString);
    }
}
