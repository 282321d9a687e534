/*
 * Tests the add-on file layer from the bottom up: the sectioned text parser (sections, settings,
 * byte order marks, size limits), the rules that list a folder and pick the file for each number,
 * the date and search-key line formats, and the file hash. Above them, whole folders are loaded
 * through AddOn::load with LoadOptions. Those tests check which files are deciphered in staff,
 * non-staff and dealer mode, the demo folder's settings, and that damaged or expired files become
 * notices while the rest still loads. Most loading tests start from the shared demo folder and
 * demoOptions.
 */
#include "catalogue/AddOnFiles.h"

#include "foundation/FileUtils.h"
#include "foundation/TextCipher.h"
#include "support/DemoAddOnFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AddOn;

namespace {

const QString kDemo = demoAddOnFolder();
// Plain sources of the demo folder's enciphered files, taken from the build-time data directory;
// the enciphered-files test compares every numeric entry against them.
const QString kPlain = QStringLiteral(ORVANTA_ADDON_DATA_DIR "/plain/");

// The demo folder with the keys for staff or non-staff mode and a fixed today, so expiry results
// never depend on the clock.
LoadOptions demoOptions(bool staff)
{
    LoadOptions o;
    o.folder = kDemo;
    o.keys = demoAddOnKeys(staff);
    o.today = QDate(2026, 6, 1);
    return o;
}

// ASSERT_TRUE inside a void helper returns only from the helper; the calling test goes on and
// finds the file empty or missing.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(AddOnText, LinesSectionsAndSettings)
{
    const auto t = AddOnText::parse("  [settings] \r\n"
                                    "ShowInTree = 0\r\n"
                                    "ColumnWidth1= 12x\r\n"
                                    "Color=clRed\r\n"
                                    "BackColor=$00CEFF01\r\n"
                                    "Other=255\r\n"
                                    "Bad=$00GG0000\r\n"
                                    "; comment\r\n"
                                    "\r\n"
                                    "[Additional_Information]\r\n"
                                    "  935359  =  twelve ; more  \r\n"
                                    "bare line\r\n"
                                    "[ADDITIONAL_information]\r\n"
                                    "1=2=3\r\n");
    ASSERT_TRUE(t);
    // Sections whose names differ only in case are joined in file order. The comment line and the
    // blank line are dropped. Spaces around the first "=" and at the line ends are trimmed, while
    // "; more" inside the value stays, and "1=2=3" is kept whole.
    EXPECT_EQ(t->lines(u"additional_INFORMATION"),
              QStringList({"935359=twelve ; more", "bare line", "1=2=3"}));
    EXPECT_FALSE(t->flag("ShowInTree", true));
    EXPECT_TRUE(t->flag("Missing", true));
    EXPECT_EQ(t->integer("ColumnWidth1", 150), 150); // not a number: the default
    // Colours take a named constant (clRed gives 0x0000FF, red in the low byte), a "$" hex value
    // or a plain decimal.
    EXPECT_EQ(t->color("Color", 1), 0x0000FFu);
    EXPECT_EQ(t->color("BackColor", 1), 0x00CEFF01u);
    EXPECT_EQ(t->color("Other", 1), 255u);
    EXPECT_EQ(t->color("Bad", 7), 7u); // a bad colour gives the default, never an error
}

TEST(AddOnText, ByteOrderMarksAndBounds)
{
    // UTF-16 little endian after the FF FE mark: each character is appended low byte first, then
    // high byte.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("[A]\nStra\u00DFe=1\n"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    EXPECT_EQ(AddOnText::parse(utf16)->lines(u"a"), QStringList{QStringLiteral("Stra\u00DFe=1")});
    // A lone 0xDF byte is not valid UTF-8, so the text is read as a single-byte encoding and gives
    // ß.
    EXPECT_EQ(AddOnText::parse("[A]\n\xDF=1")->lines(u"a"),
              QStringList{QStringLiteral("\u00DF=1")});
    // Without a mark, valid UTF-8 is UTF-8; lines end with CR, LF or CR LF.
    EXPECT_EQ(AddOnText::parse("[A]\r\xC3\x9F=1\r2=\xC3\xA4\n3=x\r\n[B]\r")->lines(u"a"),
              (QStringList{QStringLiteral("\u00DF=1"), QStringLiteral("2=\u00E4"),
                           QStringLiteral("3=x")}));

    QString error;
    // One byte over kMaxLineLength fails the whole parse and fills the error text.
    const QByteArray longLine = "[A]\n1=" + QByteArray(kMaxLineLength + 1, 'x');
    EXPECT_FALSE(AddOnText::parse(longLine, &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    QFile big(dir.filePath("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(kMaxFileSize + 1)); // sparse: no real 64 MiB written
    big.close();
    // A file over kMaxFileSize is refused before parsing.
    EXPECT_FALSE(AddOnText::load(big.fileName(), &error));
}

TEST(AddOnFolder, ListingIsSortedWithoutCaseAndChoiceRules)
{
    QTemporaryDir dir;
    for (const char *n :
         {"additionalsearchkeyB.txt", "AdditionalSearchkeyA.txt", "ADDITIONALSEARCHKEYC.TXT"})
        writeFile(dir.filePath(n), "");
    // A directory whose name matches the pattern is not listed, since only files count.
    QDir(dir.path()).mkdir("AdditionalSearchkeyFolder.txt");
    // The pattern matches whatever the case, and the result is sorted ignoring case: A, B, C, not
    // the order the names were written in.
    EXPECT_EQ(ListFolderFiles(dir.path(), "AdditionalSearchkey*.txt"),
              QStringList({"AdditionalSearchkeyA.txt", "additionalsearchkeyB.txt",
                           "ADDITIONALSEARCHKEYC.TXT"}));

    struct Case {
        QStringList listing;
        int n;
        QString expected;
    };
    // A numbered file wins over the unnumbered one for number 1. The unnumbered file stands only
    // for number 1. A lowercase numbered prefix is not taken, and of two files for the same number
    // the first in the listing is chosen.
    const std::vector<Case> cases = {
        {{"AdditionalInformation.txt", "AdditionalInformation1_x.txt"},
         1,
         "AdditionalInformation1_x.txt"},
        {{"AdditionalInformation.txt"}, 1, "AdditionalInformation.txt"},
        {{"AdditionalInformation.txt"}, 2, ""},
        {{"AdditionalInformation.old.txt"}, 1, "AdditionalInformation.old.txt"},
        {{"additionalinformation2.txt"}, 2, ""}, // the numbered prefix keeps its case
        {{"AdditionalInformation2a.txt", "AdditionalInformation2b.txt"},
         2,
         "AdditionalInformation2a.txt"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(addInfoFileName(c.listing, c.n), c.expected) << qPrintable(c.listing.join(','));
    // For filter 1, the lowercase name is not taken and ProductFilter2.txt belongs to number 2,
    // which leaves ProductFilter10.txt as the only choice.
    EXPECT_EQ(productFilterFileNames(
                  {"productfilter1.txt", "ProductFilter10.txt", "ProductFilter2.txt"}, 1),
              QStringList({"ProductFilter10.txt"}));

    // Membership is by part number whatever its case.
    writeFile(dir.filePath("ProductFilter1.txt"), "[PartNumbers]\r\nab-100\r\n");
    // Default options over a folder holding only this filter file; no keys are needed for a plain
    // file.
    AddOn::LoadOptions o;
    o.folder = dir.path() + u'/';
    const AddOn::Data d = AddOn::load(o);
    ASSERT_TRUE(d.filters[1]);
    EXPECT_TRUE(d.filters[1]->isMember(QStringLiteral("AB-100")));
    EXPECT_TRUE(d.filters[1]->isMember(QStringLiteral("ab-100")));
    EXPECT_FALSE(d.filters[1]->isMember(QStringLiteral("AB-1000")));
}

TEST(AddOnFormats, DatesAndExpiry)
{
    // Dates are day-month-year with hyphens, and one-digit days and months are accepted.
    EXPECT_EQ(parseDate(u"01-01-2000"), QDate(2000, 1, 1));
    EXPECT_EQ(parseDate(u"1-2-2021"), QDate(2021, 2, 1));
    // An impossible day, year-first order, slashes, a two-digit year and non-dates are all
    // rejected.
    for (const char16_t *bad : {u"31-02-2020", u"2020-01-01", u"01/01/2000", u"01-01-20", u"x"})
        EXPECT_FALSE(parseDate(bad)) << QString::fromUtf16(bad).toStdString();

    const QDate today(2026, 3, 5);
    const auto expired = CheckExpiration("/d/", "F.txt", "01-01-2000", "", "Information", today);
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->title, "Information");
    EXPECT_EQ(expired->text, "F.txt is expired\n\n/d/F.txt");
    // A given text replaces the default sentence, while the path still follows after a blank line.
    EXPECT_EQ(CheckExpiration("/d/", "F.txt", "04-03-2026", "Gone", "T", today)->text,
              "Gone\n\n/d/F.txt");
    EXPECT_FALSE(
        CheckExpiration("/d/", "F.txt", "05-03-2026", "", "T", today)); // on the day itself
    // An empty or unreadable date means no expiry at all.
    EXPECT_FALSE(CheckExpiration("/d/", "F.txt", "", "", "T", today));
    EXPECT_FALSE(CheckExpiration("/d/", "F.txt", "99-99-9999", "", "T", today));
}

TEST(AddOnFormats, SearchKeyLine)
{
    // The customer part number stands before "="; after it, ";" separates the part number, ID1,
    // ID2 and later fields.
    const auto k = TAddSearchKey::fromLine("A-100=12345;X1;Y2");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->CustPartNo, "A-100");
    EXPECT_EQ(k->PartNo, "12345");
    EXPECT_EQ(k->ID1, "X1");
    EXPECT_EQ(k->ID2, "Y2");
    EXPECT_TRUE(k->DocuLink.isEmpty() && k->AddInfo4.isEmpty());
    // The box item joins the customer part number with the non-empty ID codes by " | ", so missing
    // IDs leave no empty parts.
    EXPECT_EQ(k->boxItem(), "A-100 | X1 | Y2");
    // AddInfo4 is the tenth field after "=", and its "|" separators become ";".
    EXPECT_EQ(TAddSearchKey::fromLine("B=1;X;;;;;;;;a|b|c;")->AddInfo4, "a;b;c");
    EXPECT_EQ(TAddSearchKey::fromLine("B=1;X")->boxItem(), "B | X");
    EXPECT_EQ(TAddSearchKey::fromLine("B=1")->boxItem(), "B");
    // A line without "=" gives no key.
    EXPECT_FALSE(TAddSearchKey::fromLine("no key"));
}

TEST(AddOnFiles, FileHash)
{
    QTemporaryDir dir;
    const QString abc = dir.filePath("abc"), empty = dir.filePath("empty"),
                  big = dir.filePath("big");
    writeFile(abc, "abc");
    writeFile(empty, "");
    EXPECT_EQ(FileUtils::FileHash(abc), 0x55470CA5u);
    // An empty file and a missing file both hash to 0.
    EXPECT_EQ(FileUtils::FileHash(empty), 0u);
    EXPECT_EQ(FileUtils::FileHash(dir.filePath("missing")), 0u);

    // Only the last 64 KiB count: a change in front of them leaves the hash as it is.
    QByteArray bytes(200000, 'a');
    // A small linear congruential generator fills the buffer, taking the state's top byte, so the
    // tail is varied bytes rather than one repeated letter.
    quint32 seed = 1;
    for (char &c : bytes)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    writeFile(big, bytes);
    const quint32 before = FileUtils::FileHash(big);
    // The first byte lies 200000 − 65536 bytes before the counted tail, so changing it must leave
    // the hash as it was.
    bytes[0] = char(bytes[0] + 1);
    writeFile(big, bytes);
    EXPECT_EQ(FileUtils::FileHash(big), before);
    bytes[bytes.size() - 1] = char(bytes.back() + 1);
    writeFile(big, bytes);
    EXPECT_NE(FileUtils::FileHash(big), before);
}

// The enciphered files of the demo folder read back to the values of their plain sources.
TEST(AddOnFiles, EncipheredFilesReadBackToTheirPlainSource)
{
    // Staff mode, whose keys decipher files 2 to 7.
    const Data d = load(demoOptions(true));
    for (int n = 2; n <= 7; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(d.addInfo[n]);
        // Among files 2 to 7, only file 4 is shown on the clipboard in staff mode.
        EXPECT_FALSE(d.addInfo[n]->AddInfoShowOnClipboard && n != 4);
        const auto plain =
            AddOnText::load(kPlain + QStringLiteral("AdditionalInformation%1.txt").arg(n));
        ASSERT_TRUE(plain);
        for (const QString &line : plain->lines(u"Additional_Information")) {
            // Entries with numeric part numbers must read back to the plain value; the rest must
            // not.
            const QString partNo = line.section('=', 0, 0);
            bool numeric = false;
            partNo.toInt(&numeric);
            if (numeric)
                EXPECT_EQ(d.GetAddInfoForPartNo(partNo, n), line.section('=', 1))
                    << qPrintable(line);
            else // never deciphered: shown as it stands in the file
                EXPECT_NE(d.GetAddInfoForPartNo(partNo, n), line.section('=', 1));
        }
        // A part without an entry gets the file's empty value, "n/a" for each of these files.
        EXPECT_EQ(d.GetAddInfoForPartNo("1", n), "n/a");
    }
    EXPECT_EQ(d.GetAddInfoForPartNo("935359", 2),
              QStringLiteral("Location of 935359 \u00E4\u00F6"));
    // Staff copies the alternatives of file 4 even though they are enciphered.
    EXPECT_TRUE(d.ShowAlternatives);
    EXPECT_TRUE(d.addInfo[4]->AddInfoShowOnClipboard);
    ASSERT_TRUE(d.products);
    EXPECT_EQ(d.products->lines.value(0), "900001;ACME-BRACKET-1;Mounting bracket;;1;;;");
    // The customer list is filled in staff mode.
    EXPECT_EQ(d.customers, QStringList({"100200", "100300"}));
}

TEST(AddOnFiles, FixedKeyFlagsOutsideStaffModeReadAsPlainText)
{
    // Non-staff mode: files flagged with the fixed key are read as plain text.
    const Data d = load(demoOptions(false));
    const auto raw = AddOnText::load(kDemo + "AdditionalInformation7.txt");
    const QString rawValue = raw->lines(u"Additional_Information").value(0).section('=', 1);
    // File 7's value comes back exactly as its raw line holds it.
    EXPECT_EQ(d.GetAddInfoForPartNo("935359", 7), rawValue);
    EXPECT_TRUE(d.addInfo[7]->AddInfoShowOnClipboard);
    EXPECT_TRUE(d.addInfo[4]->AddInfoShowOnClipboard);
    EXPECT_FALSE(d.addInfo[2]->AddInfoShowOnClipboard);
    EXPECT_TRUE(d.customers.isEmpty()); // the customer list is for staff only

    // The dealer edition deciphers FCryptedX with its own key, and nothing else.
    LoadOptions dealer = demoOptions(false);
    dealer.keys.dealerEdition = true;
    dealer.keys.dealerKey = 19229; // the fixture's file 4 was written with the fixed key base
    const Data dd = load(dealer);
    EXPECT_EQ(dd.GetAddInfoForPartNo("935359", 4),
              QStringLiteral("Alternative of 935359 \u00E4\u00F6"));
    // The dealer key reads file 4 only; file 2 stays unread.
    EXPECT_NE(dd.GetAddInfoForPartNo("935359", 2),
              QStringLiteral("Location of 935359 \u00E4\u00F6"));
}

TEST(AddOnFiles, DemoFolderSettings)
{
    const Data d = load(demoOptions(false));
    EXPECT_TRUE(d.notices.empty()); // the bad date of file 5 means no expiry
    ASSERT_TRUE(d.searchKeys);
    const SearchKeyFile &s = *d.searchKeys;
    EXPECT_EQ(s.AdditionalSearchDescription, "ACME No.");
    EXPECT_TRUE(s.ShowFastType);
    EXPECT_EQ(s.BackColor, 0x00FFFFu);
    EXPECT_EQ(s.CustNoColWidth1, 120);
    EXPECT_EQ(s.CustNoColWidth2, 320);
    ASSERT_EQ(s.keys.size(), 2u); // sorted; the line without "=" skipped
    EXPECT_EQ(s.keys[1].CustPartNo, "A-100");
    EXPECT_EQ(s.keys[1].AddInfo4, "a;b");
    EXPECT_EQ(s.keys[0].boxItem(), "99000202 | DSNU-32-230-A");

    // Index 0 asks the messages file, whose text keeps its non-ASCII characters.
    EXPECT_EQ(d.GetAddInfoForPartNo("1296324", 0),
              QStringLiteral("Ask for a price \u2013 Stra\u00DFe"));
    // A message without its own link takes the file's general link; one with its own link keeps
    // it.
    EXPECT_EQ(d.messageLink(*d.messageFor("1296324")), "https://example.com/messages");
    EXPECT_EQ(d.messageLink(*d.messageFor("935359")), "https://example.com/935359");
    EXPECT_TRUE(d.GetAddInfoForPartNo("733554", 0).isEmpty());

    const AddInfoFile &a1 = *d.addInfo[1];
    EXPECT_EQ(a1.AdditionalInformationDescription, "Stock");
    EXPECT_TRUE(a1.alignLeft);
    EXPECT_TRUE(a1.showFilterPanel);
    EXPECT_EQ(a1.clAddInfo, 0x0000FF00u);
    EXPECT_EQ(d.GetAddInfoForPartNo("935359", 1), "12");
    AdditionalInformationTexts row, none;
    d.fillAdditionalInformation("935359", row);
    // The row is shifted by one: slot k holds file k+1, so row[0] is file 1 and row[2] is file 3;
    // slot 7 is file 8, which the folder lacks.
    EXPECT_EQ(row[0], "12");
    EXPECT_EQ(row[2], d.GetAddInfoForPartNo("935359", 3));
    EXPECT_TRUE(row[7].isEmpty());
    d.fillAdditionalInformation("1", none);
    // A part with no entry gets each file's own empty value: "-" for file 1, "n/a" for file 2.
    EXPECT_EQ(none[0], "-");
    EXPECT_EQ(none[1], "n/a");
    EXPECT_EQ(d.GetAddInfoForPartNo("1", 1), "-");
    EXPECT_FALSE(d.addInfo[2]->showFilterPanel);
    EXPECT_EQ(d.addInfo[5]->clAddInfo, 0x00FFFFFFu); // bad colour: the default
    // No file 8 exists, so it is not shown and every lookup in it is empty.
    EXPECT_FALSE(d.AddInfoShow(8));
    EXPECT_TRUE(d.GetAddInfoForPartNo("935359", 8).isEmpty());

    ASSERT_TRUE(d.filters[1] && d.filters[2]);
    EXPECT_TRUE(d.filters[1]->AllowEdit);
    EXPECT_EQ(d.filters[1]->color, 0x0000FFu);
    EXPECT_EQ(d.filters[2]->FilterDescriptionLong, "Stocked");
    EXPECT_TRUE(d.filters[1]->members.contains("733554"));
    EXPECT_FALSE(d.filters[3]);

    ASSERT_TRUE(d.products);
    EXPECT_EQ(d.products->Description[0], "ACME parts");
    EXPECT_EQ(d.products->Description[1], "ACME tools");
    EXPECT_EQ(d.products->ColorBack[0], 0x00FFE0E0u);
    EXPECT_EQ(d.products->ColorBack[1], 0x00A8A800u);
    // The demo folder has no PartNumbers.txt, so there is no visible-part-number list.
    EXPECT_FALSE(d.partNumbers);
    ASSERT_TRUE(d.treeNodes);
    EXPECT_EQ(d.treeNodes->nodes.value(0), "ACME catalogue");
    EXPECT_EQ(d.treeNodes->members.value("1.1"), (QStringList{"1296324", "733554"}));
}

TEST(AddOnFiles, DamagedFilesGiveTheirMessagesAndTheRestLoads)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    for (const QString &n : QDir(kDemo).entryList(QDir::Files))
        QFile::copy(kDemo + n, folder + n);
    // The copy is removed first because QFile::copy does not overwrite, and writeFile's WriteOnly
    // open truncates only what is left.
    QFile::remove(folder + "AdditionalInformation3.txt");
    writeFile(folder + "AdditionalInformation3.txt",
              "[Additional_Information]\n1=" + QByteArray(kMaxLineLength + 1, 'x'));
    QFile::remove(folder + "AdditionalSearchkey.txt");
    writeFile(folder + "AdditionalSearchkey.txt",
              "[Settings]\nExpirationDate=01-01-2000\n"
              "ExpirationTitle=Old\n[Additional_SearchKey]\nK=1\n");
    writeFile(folder + "PartNumbers.txt", "[VisiblePartNumbers]\n935359\n");
    LoadOptions o = demoOptions(false);
    o.folder = folder;
    // File 6 is skipped on request and gives no notice.
    o.ignoreAddInfo[6] = true;
    const Data d = load(o);
    // Two notices, the expired search-key file first, then the overlong line of file 3.
    ASSERT_EQ(d.notices.size(), 2u);
    EXPECT_EQ(d.notices[0].kind, Notice::Kind::Expired);
    EXPECT_EQ(d.notices[0].title, "Old");
    EXPECT_EQ(d.notices[1].kind, Notice::Kind::PointOverflow);
    // The message names the file with an uppercase ".TXT".
    EXPECT_EQ(d.notices[1].text, "Point Overflow in AdditionalInformation3.TXT");
    EXPECT_TRUE(d.searchKeys); // an expired file still loads
    // The damaged file 3 is dropped while the other information files load.
    EXPECT_FALSE(d.AddInfoShow(3));
    EXPECT_FALSE(d.AddInfoShow(6));
    EXPECT_TRUE(d.AddInfoShow(2) && d.AddInfoShow(7));
    EXPECT_EQ(d.partNumbers, QStringList{"935359"});

    // Demo mode hides every additional-information file, 1 to 9, even the intact ones.
    o.demoMode = true;
    const Data demo = load(o);
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(demo.AddInfoShow(n));
}

} // namespace

// An additional-information file in each encoding and line end a customer may write: every entry
// is found by its part number, a repeated part number keeps its first value, a part without an
// entry shows the empty value; a file of many entries finds its first and last.
TEST(AddOnFiles, InformationFileInEveryFormFindsItsEntries)
{
    // "|" marks each line end and is replaced per form. Part number 1 appears twice, "ABC-1" has
    // spaces around both sides, and 7 has an empty value.
    const QString text = QStringLiteral("[Settings]|EmptyValueAdditionalInformation=none|"
                                        "[Additional_Information]|1=Gr\u00F6\u00DFe|2=b|"
                                        "1=second|ABC-1 = x y |7=|");
    const struct {
        const char *form;
        QByteArray bytes;
    } forms[] = {
        {"UTF-8, CR", text.toUtf8().replace('|', '\r')},
        {"UTF-8, LF", text.toUtf8().replace('|', '\n')},
        {"UTF-8 with mark, CR LF", "\xEF\xBB\xBF" + text.toUtf8().replace("|", "\r\n")},
        {"Windows-1252, CR LF", text.toLatin1().replace("|", "\r\n")},
    };
    // Each form gets its own temporary folder, so no earlier form's file can be read.
    for (const auto &f : forms) {
        SCOPED_TRACE(f.form);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("AdditionalInformation1.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
        file.close();
        AddOn::LoadOptions o;
        o.folder = dir.path() + u'/';
        const AddOn::Data d = AddOn::load(o);
        ASSERT_TRUE(d.AddInfoShow(1));
        // The repeated part number 1 keeps its first value, not "second".
        EXPECT_EQ(d.GetAddInfoForPartNo(QStringLiteral("1"), 1), QStringLiteral("Gr\u00F6\u00DFe"));
        EXPECT_EQ(d.GetAddInfoForPartNo(QStringLiteral("2"), 1), u"b");
        EXPECT_EQ(d.GetAddInfoForPartNo(QStringLiteral("ABC-1"), 1), u"x y");
        // An entry written with an empty value stays empty; only a missing entry takes
        // EmptyValueAdditionalInformation.
        EXPECT_EQ(d.GetAddInfoForPartNo(QStringLiteral("7"), 1), u"");
        EXPECT_EQ(d.GetAddInfoForPartNo(QStringLiteral("3"), 1), u"none");
        AdditionalInformationTexts texts;
        d.fillAdditionalInformation(QStringLiteral("2"), texts);
        EXPECT_EQ(texts[0], u"b");
    }

    AddOn::AddInfoValues many;
    // 200000 keys, each a multiple of 7, so the last one is 1399993 and "1" is never a key.
    for (int i = 0; i < 200000; ++i)
        many.add(QString::number(i * 7), QStringLiteral("v%1").arg(i));
    EXPECT_EQ(many.size(), 200000);
    EXPECT_EQ(many.find(QStringLiteral("0")), QStringLiteral("v0"));
    EXPECT_EQ(many.find(QString::number(199999 * 7)), QStringLiteral("v199999"));
    EXPECT_FALSE(many.find(QStringLiteral("1")));
}
