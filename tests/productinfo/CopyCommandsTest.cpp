/*
 * Exercises the copy layer of the product detail panel at two levels: the CopyText functions,
 * which turn DetailValues into tab-separated, captioned or line-split text, and CopyCommands,
 * which takes values from a CopySource and writes them through a ClipboardWriter into a
 * ClipboardFake. product() builds the one set of values that most cases start from and then change
 * in a field or two. FakeSource serves those values and appends each browser start, mail and
 * warning to calls. A test can therefore check both the clipboard contents and the order of side
 * effects. Each test builds the clipboard, writer and source first and then hands them to
 * CopyCommands.
 */
#include "productinfo/CopyCommands.h"

#include "support/ClipboardFake.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
DetailValues product()
{
    DetailValues v;
    v.heading.partNo = QStringLiteral("8047");
    v.heading.typeCode = QStringLiteral("DSBC-32");
    v.heading.description = QStringLiteral("Standard cylinder");
    v.heading.catalogueLink = QStringLiteral("https://www.example.com/p/8047");
    // Only indices 0, 3 and 8 are filled. AddInfo with argument 9 reads index 8, and Alternative
    // with argument 2 reads index 3 while showAlternatives is off, as the TextLayouts cases
    // expect.
    v.addInfo[0] = QStringLiteral("first");
    v.addInfo[3] = QStringLiteral("fourth");
    v.addInfo[8] = QStringLiteral("ninth");
    // Read as part number/type pairs: (0012345, ADN-20-10), (00777, ADN-25-10), an empty pair,
    // then (1, X). The leading zeros survive, and pair 3 comes back empty.
    v.alternatives =
        CopyText::parseAlternatives(QStringLiteral("0012345;ADN-20-10;00777;ADN-25-10;;;1;X"));
    v.quickData = {{QStringLiteral("Stroke"), QStringLiteral("50 mm")},
                   {QStringLiteral("Bore"), QStringLiteral("32 mm")}};
    v.languageCaption = QStringLiteral("Language");
    v.languageName = QStringLiteral("English");
    v.protocol = QStringLiteral("https://www.example.com/");
    return v;
}

// The detail panel and the outside programs as the commands see them; records what they start.
class FakeSource : public CopySource {
public:
    // Tests overwrite this before a command runs; values() returns whatever it holds at that
    // moment.
    DetailValues shown = product();
    // One entry per side effect, in call order: "open <action as int> <link>", "mail <subject>
    // <details>" or "warn <text>".
    QStringList calls;

    DetailValues values() const override { return shown; }
    // Only UserManual gets its own address. Every other kind, Search included, gets the data-sheet
    // address, which is what the Search link copy later expects.
    QString link(LinkKind k) override
    {
        return k == LinkKind::UserManual ? QStringLiteral("https://www.example.com/m?p=8047&l=en")
                                         : QStringLiteral("https://www.example.com/ds/8047");
    }
    QString caption(LinkKind k) const override
    {
        return k == LinkKind::UserManual ? QStringLiteral("User manual")
                                         : QStringLiteral("Data sheet");
    }
    // The launch is logged before the result is chosen, and only LinkAction::Chrome reports
    // NotInstalled. Its warning must therefore follow its own open entry directly.
    LaunchResult openInBrowser(const QString &link, LinkAction a) override
    {
        calls << QStringLiteral("open %1 %2").arg(int(a)).arg(link);
        if (a == LinkAction::Chrome)
            return {LaunchResult::NotInstalled,
                    QStringLiteral("Couldn't start Chrome - please change Browser.")};
        return {LaunchResult::Started, {}};
    }
    // A true details flag shows up as 1 in the log, as the mail check expects.
    void outlook(const QString &subject, bool details) override
    {
        calls << QStringLiteral("mail %1 %2").arg(subject).arg(details);
    }
    void showWarning(const QString &w) override { calls << u"warn " + w; }
};
} // namespace

TEST(CopyCommands, AlternativesCaptionByNumberOfPairs)
{
    const struct {
        const char *value;
        QString caption;
    } cases[] = {
        {"", QString()},
        {";ADN-20", QString()}, // no first part number: no caption
        {"12;ADN-20", QStringLiteral("Alt: ADN-20")},
        {"12;ADN-20;13;ADN-25", QStringLiteral("Alt 1: ADN-20\nAlt 2: ADN-25")},
        {"12;A;13;B;14;C;15;D", QStringLiteral("Alt 1: A\nAlt 2: B 3:C 4:D")},
        {"12;A;13;B;;;15;D", QStringLiteral("Alt 1: A\nAlt 2: B 4:D")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CopyText::alternativesCaption(
                      CopyText::parseAlternatives(QString::fromLatin1(c.value)), "Alt"),
                  c.caption)
            << c.value;
}

// On equal length (ABCDEF against UVWXYZ) the type code wins. An empty type code yields the ID
// code, and an empty ID code yields the type code.
TEST(CopyCommands, CodeIsTheLongerOfTypeCodeAndIdCode)
{
    struct Case {
        QString type, id1, code;
    };
    const Case cases[] = {
        {QStringLiteral("ABCDEF"), QStringLiteral("ABCDEFGHIJKLMNOP"),
         QStringLiteral("ABCDEFGHIJKLMNOP")},
        {QStringLiteral("ABCDEF"), {}, QStringLiteral("ABCDEF")},
        {QStringLiteral("ABCDEF"), QStringLiteral("UVWXYZ"), QStringLiteral("ABCDEF")},
        {{}, QStringLiteral("X"), QStringLiteral("X")},
    };
    for (const Case &c : cases) {
        ProductHeading h;
        h.typeCode = c.type;
        h.id1 = c.id1;
        EXPECT_EQ(CopyText::code(h), c.code);
    }
}

TEST(CopyCommands, TextLayouts)
{
    const DetailValues v = product();
    DetailValues pair = product();
    // ID-ONE is shorter than the type code, yet with the second ID field visible every code layout
    // emits the ID pair, with an empty second field.
    pair.heading.id1 = QStringLiteral("ID-ONE");
    pair.heading.id2Visible = true; // ID code 2 empty: still its own field
    DetailValues bars = product();
    // Description arguments pick bar-separated parts counted from 1, so 2 gives beta. A part past
    // the end gives an empty string, and argument 0 returns the whole text with its bars.
    bars.heading.description = QStringLiteral("alpha|beta|gamma");
    DetailValues shown = product();
    shown.showAlternatives = true;
    DetailValues ids = product();
    // IdMatchCode drops the hyphen, slash, dot, comma, plus and space, turning this into AB123456
    // and the second ID into CD. TypeCodeShort reads the type code instead.
    ids.heading.id1 = QStringLiteral("AB-12/3 .4,5+6");
    ids.heading.id2 = QStringLiteral("C-D");

    using T = TextCommand;
    struct Case {
        const char *name;
        // A reference is enough, because each DetailValues it binds to is a local of this test
        // that outlives the array.
        const DetailValues &values;
        TextCommand command;
        int argument;
        QString text;
    };
    // Arguments are read per layout: AddInfo and QuickData count from 1, QuickData 0 gives every
    // row with a trailing newline, and Alternative reads an alternative's type code only when
    // showAlternatives is set.
    const Case cases[] = {
        {"part number", v, T::PartNo, 0, QStringLiteral("8047")},
        {"part number, code", v, T::PartNoAndCode, 0, QStringLiteral("8047\tDSBC-32")},
        {"part number, ID pair", pair, T::PartNoAndCode, 0, QStringLiteral("8047\tID-ONE\t")},
        {"part number, code, description", v, T::PartNoCodeDescription, 0,
         QStringLiteral("8047\tDSBC-32\tStandard cylinder")},
        {"part number, ID pair, description", pair, T::PartNoCodeDescription, 0,
         QStringLiteral("8047\tID-ONE\t\tStandard cylinder")},
        {"code", v, T::Code, 0, QStringLiteral("DSBC-32")},
        {"ID pair", pair, T::Code, 0, QStringLiteral("ID-ONE\t")},
        {"short type code", ids, T::TypeCodeShort, 0, QStringLiteral("DSBC32")},
        {"code, part number", v, T::CodeAndPartNo, 0, QStringLiteral("DSBC-32\t8047")},
        {"ID pair, part number, description", pair, T::CodePartNoDescription, 0,
         QStringLiteral("ID-ONE\t\t8047\tStandard cylinder")},
        {"description without bars, any tag", v, T::Description, 3,
         QStringLiteral("Standard cylinder")},
        {"description part 2", bars, T::Description, 2, QStringLiteral("beta")},
        {"description part 5 of 3", bars, T::Description, 5, QString()},
        {"description for the function key", bars, T::Description, 0,
         QStringLiteral("alpha|beta|gamma")},
        {"description, part number, code", v, T::DescriptionPartNoCode, 0,
         QStringLiteral("Standard cylinder\t8047\tDSBC-32")},
        {"description, ID pair, part number", pair, T::DescriptionCodePartNo, 0,
         QStringLiteral("Standard cylinder\tID-ONE\t\t8047")},
        {"additional information 9", v, T::AddInfo, 9, QStringLiteral("ninth")},
        {"column 4 without alternatives", v, T::Alternative, 2, QStringLiteral("fourth")},
        {"alternative 2", shown, T::Alternative, 2, QStringLiteral("ADN-25-10")},
        {"alternative part number keeps its zeros", v, T::AlternativePartNo, 1,
         QStringLiteral("0012345")},
        {"missing alternative", v, T::AlternativePartNo, 3, QString()},
        {"alternative part number and type", v, T::AlternativeAll, 2,
         QStringLiteral("00777 ADN-25-10")},
        {"quick data row 2", v, T::QuickData, 2, QStringLiteral("Bore : 32 mm")},
        {"quick data row past the end", v, T::QuickData, 5, QString()},
        {"all quick data", v, T::QuickData, 0, QStringLiteral("Stroke : 50 mm\nBore : 32 mm\n")},
        {"ID code alone", pair, T::IdCode, 0, QStringLiteral("ID-ONE")},
        {"ID codes", ids, T::IdCode, 0, QStringLiteral("AB-12/3 .4,5+6\tC-D")},
        {"ID match codes", ids, T::IdMatchCode, 0, QStringLiteral("AB12345 6\tCD").remove(u' ')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CopyText::textFor(c.command, c.values, c.argument), c.text) << c.name;
}

// Each line holds at most 120 characters of ID code, and lines are joined by CRLF. 250 characters
// give lines of 120, 120 and 10, followed by four empty lines, seven in all. With a second ID and
// true the block doubles to fourteen lines, and the second ID starts at index 7.
TEST(CopyCommands, SapLinesCutIdCodesInto120Characters)
{
    QString id1;
    // Cycling the alphabet makes each 120-character piece start with a different letter, so a cut
    // in the wrong place changes the compared text.
    for (int i = 0; i < 250; ++i)
        id1 += QChar(u'A' + i % 26);
    const QStringList one = CopyText::sapLines(id1, {}, false).split(QStringLiteral("\r\n"));
    ASSERT_EQ(one.size(), 7);
    EXPECT_EQ(one[0], id1.left(120));
    EXPECT_EQ(one[1], id1.mid(120, 120));
    EXPECT_EQ(one[2], id1.mid(240));
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(one[i].isEmpty());

    const QString longId(900, u'9');
    const QStringList two =
        CopyText::sapLines(longId, QStringLiteral("SECOND"), true).split(QStringLiteral("\r\n"));
    ASSERT_EQ(two.size(), 14);
    EXPECT_EQ(two[6].size(), 120); // characters past 840 are not copied
    EXPECT_EQ(two[7], u"SECOND");

    ClipboardFake clipboard;
    ClipboardWriter writer(clipboard);
    FakeSource source;
    // With the values cleared, id1 is the only input, so the clipboard holds X, six empty lines
    // and a closing CRLF.
    source.shown = {};
    source.shown.heading.id1 = QStringLiteral("X");
    CopyCommands commands(writer, source);
    commands.copyText(TextCommand::SapLines);
    EXPECT_EQ(clipboard.text(), u"X\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(CopyCommands, AddAndCopyFillsTheBuffersForEveryAction)
{
    ClipboardFake clipboard;
    ClipboardWriter writer(clipboard);
    FakeSource source;
    // Taken by reference so that takeFirst consumes the mail entry. The list must then be empty
    // for the comparison below to see only the browser entries.
    QStringList &calls = source.calls;
    CopyCommands commands(writer, source);

    // Without the heading (data sheet): the language line, the link line, the empty extra line.
    commands.linkCommand(LinkKind::DataSheet, LinkAction::Copy);
    EXPECT_EQ(clipboard.text(),
              u"Language: English\nData sheet --> https://www.example.com/ds/8047\n\n");
    EXPECT_EQ(commands.lastBlock().HTMLString,
              u"<font size=\"3\" face=\"Arial,Geneva,Helvetica,sans-serif\">Language: English<br>"
              u"<a style=\"color: #0091DC;\" href=\"https://www.example.com/ds/8047\">Data "
              u"sheet</a><br><br>");
    // The clipboard HTML wraps the block after a fragment marker, so only its start is checked.
    EXPECT_TRUE(clipboard.html().contains("<!--StartFragment--><font size="));

    // With the heading (manual); the link's "&" escaped in the attribute only.
    commands.linkCommand(LinkKind::UserManual, LinkAction::Outlook);
    // For the manual, the text begins with a heading line (description, type code, catalogue
    // address), an empty line and a line starting with the type code. It ends with the same
    // three-line block as the data sheet, and the mail subject is the link caption.
    EXPECT_TRUE(clipboard.text().startsWith(
        u"Standard cylinder DSBC-32 --> https://www.example.com/p/8047\n\nDSBC-32 -->"));
    EXPECT_TRUE(clipboard.text().endsWith(
        u"Language: English\nUser manual --> https://www.example.com/m?p=8047&l=en\n\n"));
    EXPECT_TRUE(commands.lastBlock().HTMLString.contains(
        u"href=\"https://www.example.com/m?p=8047&amp;l=en\">User manual</a>"));
    EXPECT_EQ(calls.takeFirst(), u"mail User manual 1");

    // Browser actions leave the clipboard alone but still fill the buffers.
    const int writes = clipboard.writes;
    commands.linkCommand(LinkKind::DataSheet, LinkAction::Firefox);
    commands.linkCommand(LinkKind::DataSheet, LinkAction::Chrome);
    commands.linkCommand(LinkKind::UserManual, LinkAction::Edge);
    EXPECT_EQ(clipboard.writes, writes);
    // Actions appear as their integer values. The failed start's message reaches showWarning
    // unchanged, right after its open entry.
    EXPECT_EQ(calls, QStringList({u"open 2 https://www.example.com/ds/8047"_qs,
                                  u"open 3 https://www.example.com/ds/8047"_qs,
                                  u"warn Couldn't start Chrome - please change Browser."_qs,
                                  u"open 7 https://www.example.com/m?p=8047&l=en"_qs}));
    // lastBlock() now holds the manual's block from the Edge call, the last one made.
    EXPECT_TRUE(commands.lastBlock().TXTString.contains(u"User manual -->"));

    // The link alone, as plain text.
    commands.linkCommand(LinkKind::Search, LinkAction::Link);
    // The Link action copies the bare address with CRLF and no HTML.
    EXPECT_EQ(clipboard.text(), u"https://www.example.com/ds/8047\r\n");
    EXPECT_FALSE(clipboard.last->hasHtml());
    commands.copyLink(LinkKind::UserManual);
    EXPECT_EQ(clipboard.text(), u"https://www.example.com/m?p=8047&l=en\r\n");
}

TEST(CopyCommands, FunctionKeysCopyTheirLayouts)
{
    ClipboardFake clipboard;
    ClipboardWriter writer(clipboard);
    FakeSource source;
    CopyCommands commands(writer, source);
    const std::pair<int, QString> keys[] = {
        {81, QStringLiteral("8047")},
        {82, QStringLiteral("8047\tDSBC-32")},
        {83, QStringLiteral("8047\tDSBC-32\tStandard cylinder")},
        {84, QStringLiteral("Standard cylinder")},
        {85, QStringLiteral("DSBC-32")},
        {97, QStringLiteral("DSBC-32\t8047")},
        {98, QStringLiteral("DSBC-32\t8047\tStandard cylinder")},
    };
    // Each handled code copies its layout plus CRLF and returns true; 89 is not handled and
    // returns false.
    for (const auto &[code, text] : keys) {
        EXPECT_TRUE(commands.runFunctionKey(code));
        EXPECT_EQ(clipboard.text(), text + u"\r\n") << code;
    }
    EXPECT_FALSE(commands.runFunctionKey(89));
}

// A copy counts as searched when its snapshot's own is false. Searched here are the two ID-pair
// layouts that include the description, an alternative's type code while alternatives are shown,
// and copyLink. Everything else is marked own, including copyBack and the link-menu commands.
TEST(CopyCommands, TheMonitorSearchesOnlyThePlainCopies)
{
    ClipboardFake clipboard;
    ClipboardWriter writer(clipboard);
    FakeSource source;
    CopyCommands commands(writer, source);
    DetailValues pair = product();
    pair.heading.id1 = QStringLiteral("ID-ONE");
    pair.heading.id2Visible = true;
    DetailValues alternatives = product();
    alternatives.showAlternatives = true;

    using T = TextCommand;
    struct Case {
        const char *name;
        DetailValues values;
        // Each lambda captures commands by reference. The loop sets source.shown before calling
        // it, so the command reads that case's values.
        std::function<void()> copy;
        bool searched;
    };
    const Case cases[] = {
        {"part number", product(), [&] { commands.copyText(T::PartNo); }, false},
        {"code, part number, description", product(),
         [&] { commands.copyText(T::CodePartNoDescription); }, false},
        {"ID pair, part number, description", pair,
         [&] { commands.copyText(T::CodePartNoDescription); }, true},
        {"description, ID pair, part number", pair,
         [&] { commands.copyText(T::DescriptionCodePartNo); }, true},
        {"part number and ID pair", pair, [&] { commands.copyText(T::PartNoAndCode); }, false},
        {"column 4", product(), [&] { commands.copyText(T::Alternative, 1); }, false},
        {"alternative's type code", alternatives, [&] { commands.copyText(T::Alternative, 1); },
         true},
        {"alternative's part number", alternatives,
         [&] { commands.copyText(T::AlternativePartNo, 1); }, false},
        {"SAP lines", product(), [&] { commands.copyText(T::SapLines); }, false},
        {"monitor's copy-back of an ID pair layout", pair,
         [&] { commands.copyBack(T::CodePartNoDescription); }, false},
        {"plain link", product(), [&] { commands.copyLink(LinkKind::DataSheet); }, true},
        {"link of a link menu", product(),
         [&] { commands.linkCommand(LinkKind::DataSheet, LinkAction::Link); }, false},
        {"block of a link menu", product(),
         [&] { commands.linkCommand(LinkKind::DataSheet, LinkAction::Copy); }, false},
    };
    for (const Case &c : cases) {
        source.shown = c.values;
        c.copy();
        // Stops before last is dereferenced if nothing was written.
        ASSERT_TRUE(clipboard.last) << c.name;
        EXPECT_EQ(snapshotOf(clipboard.last.get()).own, !c.searched) << c.name;
        EXPECT_TRUE(clipboard.last->hasText()) << c.name;
    }
}
