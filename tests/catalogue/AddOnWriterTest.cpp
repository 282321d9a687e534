/*
 * Tests the writers that change add-on text files: building one search-key line, replacing or
 * adding a key inside its section, ticking part numbers in a product filter file, and enciphering
 * a plain file. Each test writes a file into a temporary folder, runs one writer and then compares
 * the raw bytes, so the byte-order mark, the encoding and the line ends are checked along with the
 * content. A failing call is expected to return ok false with a message and to leave the file's
 * bytes as they were. The encipher test closes the loop by loading the enciphered folder with load
 * and comparing it with the plain source.
 */
#include "catalogue/AddOnWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace AddOn;

namespace {

// Folder of the shipped add-on test data, from a build-time macro; it ends in a slash so file
// names can be appended directly.
const QString kAddOn = QStringLiteral(ORVANTA_ADDON_DATA_DIR "/");

// A file that can't be opened reads as an empty array, so it compares unequal to any expected
// content instead of failing inside the helper.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the raw bytes with no conversion; the ASSERT in a void helper returns only from this
// helper, not from the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The smallest key these tests write: customer number, part number and ID1 "T-1". The other fields
// stay empty, which is why every expected line ends in a run of empty fields.
TAddSearchKey key(const QString &cust, const QString &partNo)
{
    TAddSearchKey k;
    k.CustPartNo = cust;
    k.PartNo = partNo;
    k.ID1 = QStringLiteral("T-1");
    return k;
}

TEST(AddOnWriter, KeyLinesRejectInjection)
{
    TAddSearchKey k = key("A-1", "935359");
    k.AddInfo4 = "a;b";
    k.DocuLink = "https://x/?a=1;b=2";
    // The ';' in the link is percent-encoded and the one in AddInfo4 becomes '|', so neither
    // splits a field.
    EXPECT_EQ(searchKeyLine(k, nullptr), "A-1=935359;T-1;;https://x/?a=1%3Bb=2;;;;;;a|b");
    // The line reads back to the same key.
    const auto back = TAddSearchKey::fromLine(*searchKeyLine(k, nullptr));
    // The '|' turns back into ';' on reading.
    EXPECT_EQ(back->AddInfo4, "a;b");

    struct Case {
        QString cust, id2, addInfo1;
    };
    // Each case breaks the line format in its own way: '=' or a section header as the name, a line
    // break in ID2, ';' in AddInfo1 (unlike AddInfo4, not converted), a carriage return, or an
    // empty customer number.
    const std::vector<Case> bad = {{"A=1", "", ""},    {"[Settings]", "", ""}, {"A-1", "x\ny", ""},
                                   {"A-1", "", "1;2"}, {"A-1\r", "", ""},      {"", "", ""}};
    for (const Case &c : bad) {
        TAddSearchKey b = key(c.cust, "1");
        b.ID2 = c.id2;
        b.AddInfo1 = c.addInfo1;
        QString error;
        // Every rejection must give no line and a filled error text.
        EXPECT_FALSE(searchKeyLine(b, &error)) << qPrintable(c.cust + c.id2 + c.addInfo1);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(AddOnWriter, EditReplacesTheExactKeyInItsSectionAndKeepsTheFileFormat)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("AdditionalSearchkeyCustomer.txt");
    // UTF-8 with mark, LF line ends, and names that only contain the edited one.
    writeFile(path, "\xEF\xBB\xBF[Settings]\nCust-A=1\nAdditionalSearchDescription=Stra\xC3\x9F"
                    "e\n"
                    "[Additional_SearchKey]\nXA-1=1;X\nA-1=2;Y\nA-10=3;Z\n\n[Other]\nA-1=keep\n");
    // Only the exact name inside [Additional_SearchKey] is replaced: "XA-1" and "A-10" keep their
    // lines and the "A-1" under [Other] stays "keep".
    ASSERT_TRUE(writeSearchKey(path, key("A-1", "935359"), QStringLiteral("A-1")).ok);
    // With no old name the key is added; the expected bytes put it after the section's last key,
    // before the blank line.
    ASSERT_TRUE(writeSearchKey(path, key("B-2", "733554"), std::nullopt).ok);
    EXPECT_EQ(readAll(path),
              "\xEF\xBB\xBF[Settings]\nCust-A=1\nAdditionalSearchDescription=Stra\xC3\x9F"
              "e\n"
              "[Additional_SearchKey]\nXA-1=1;X\nA-1=935359;T-1;;;;;;;;\nA-10=3;Z\n"
              "B-2=733554;T-1;;;;;;;;\n\n[Other]\nA-1=keep\n");

    // A key that is gone from the file: a message, nothing written.
    const QByteArray before = readAll(path);
    // Replacing a name that is not in the file fails instead of adding it.
    const WriteResult gone = writeSearchKey(path, key("Q-9", "1"), QStringLiteral("Q-9"));
    EXPECT_FALSE(gone.ok);
    EXPECT_FALSE(gone.error.isEmpty());
    EXPECT_EQ(readAll(path), before);
    // A file that does not exist is not created.
    EXPECT_FALSE(writeSearchKey(dir.filePath("missing.txt"), key("A", "1"), std::nullopt).ok);

    // Windows-1252 with CR LF stays so.
    const QString ansi = dir.filePath("ansi.txt");
    // The new name must come out in the file's own single-byte encoding and with CR LF, as the
    // expected bytes show.
    writeFile(ansi, "[Additional_SearchKey]\r\nM\xFC-1=1\r\n");
    TAddSearchKey umlaut = key(QStringLiteral("M\u00FC-2"), "2");
    ASSERT_TRUE(writeSearchKey(ansi, umlaut, std::nullopt).ok);
    EXPECT_EQ(readAll(ansi), "[Additional_SearchKey]\r\nM\xFC-1=1\r\nM\xFC-2=2;T-1;;;;;;;;\r\n");

    // UTF-8 without a mark, written on Linux, stays so; a file of CR-only lines keeps them.
    const struct {
        QByteArray before, after;
    } kept[] = {
        {"[Additional_SearchKey]\nM\xC3\xBC-1=1\n",
         "[Additional_SearchKey]\nM\xC3\xBC-1=1\nM\xC3\xBC-2=2;T-1;;;;;;;;\n"},
        {"[Additional_SearchKey]\rM\xFC-1=1\r",
         "[Additional_SearchKey]\rM\xFC-1=1\rM\xFC-2=2;T-1;;;;;;;;\r"},
    };
    // The same file is overwritten for each case, so every case starts from its own bytes.
    for (const auto &k : kept) {
        writeFile(ansi, k.before);
        ASSERT_TRUE(writeSearchKey(ansi, umlaut, std::nullopt).ok);
        EXPECT_EQ(readAll(ansi), k.after);
    }
}

TEST(AddOnWriter, FilterTicksStayInsideThePartNumbersSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ProductFilter1.txt");
    // The section lists 935359 twice, once padded with spaces, and [Settings] also mentions it.
    writeFile(path, "[Settings]\r\nX=935359\r\n[PartNumbers]\r\n935359\r\n1\r\n 935359 \r\n");
    ASSERT_TRUE(setFilterMembership(path, "733554", true).ok);
    // Removing drops both section lines whose trimmed text is the number; the [Settings] value
    // stays, and the added number goes after the section's last line.
    ASSERT_TRUE(setFilterMembership(path, "935359", false).ok);
    EXPECT_EQ(readAll(path), "[Settings]\r\nX=935359\r\n[PartNumbers]\r\n1\r\n733554\r\n");
}

TEST(AddOnWriter, EncipheredFileReadsBackToItsPlainSource)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QString info = folder + "AdditionalInformation2.txt";
    const QString products = folder + "AdditionalProducts.txt";
    // The plain sources without their flag line: as a customer writes them.
    for (const auto &[from, to] : std::vector<std::pair<QString, QString>>{
             {kAddOn + "plain/AdditionalInformation2.txt", info},
             {kAddOn + "plain/AdditionalProducts.txt", products}}) {
        // The shipped plain files carry the CryptedX flag; dropping it gives the state before the
        // first encipher.
        TextLines t = TextLines::fromBytes(readAll(from));
        t.lines.removeIf([](const QString &l) { return l.startsWith("CryptedX"); });
        writeFile(to, *t.toBytes());
    }
    // A name that is not a whole number stops the command; the file stays as it was.
    const QByteArray withName = readAll(info);
    ASSERT_TRUE(withName.contains("\nABC-1="));
    const EncipherRequest user{CipherMarker::CryptedX, 1234, 1234};
    const WriteResult named = encipherFile(info, user);
    EXPECT_FALSE(named.ok);
    // The error quotes the offending key as written.
    EXPECT_EQ(named.error, "'ABC-1' is not a valid integer value");
    EXPECT_EQ(readAll(info), withName);
    {
        TextLines t = TextLines::fromBytes(withName);
        // Without the non-numeric key the rest of the file can be enciphered.
        t.lines.removeIf([](const QString &l) { return l.startsWith("ABC-1="); });
        writeFile(info, *t.toBytes());
    }
    const QByteArray plainInfo = readAll(info);
    const QByteArray plainProducts = readAll(products);
    ASSERT_TRUE(encipherFile(info, user).ok);
    ASSERT_TRUE(encipherFile(products, user).ok);
    EXPECT_NE(readAll(info), plainInfo);
    // No clear copy and no temporary file stay behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"AdditionalInformation2.txt", "AdditionalProducts.txt"}));
    // The marker line directly before the data header.
    const QStringList lines = TextLines::fromBytes(readAll(info)).lines;
    const qsizetype header = lines.indexOf("[Additional_Information]");
    ASSERT_GT(header, 0);
    EXPECT_EQ(lines[header - 1], "CryptedX=1");

    // Twice would make it unreadable: refused, file as it was.
    const QByteArray once = readAll(info);
    // A second encipher of the same file is refused.
    const WriteResult twice = encipherFile(info, user);
    EXPECT_FALSE(twice.ok);
    EXPECT_EQ(readAll(info), once);

    LoadOptions o;
    o.folder = folder;
    o.keys.userKey = 1234;
    // Loading with the same user key must give back each plain line of file 2 through
    // GetAddInfoForPartNo.
    const Data d = load(o);
    const auto plain = AddOnText::parse(plainInfo);
    for (const QString &line : plain->lines(u"Additional_Information")) {
        EXPECT_EQ(d.GetAddInfoForPartNo(line.section('=', 0, 0), 2), line.section('=', 1));
    }
    ASSERT_TRUE(d.products);
    EXPECT_EQ(d.products->lines, AddOnText::parse(plainProducts)->lines(u"Additional_Products"));

    writeFile(folder + "none.txt", "[Settings]\r\n");
    // A file with no data section is refused and left unchanged.
    EXPECT_FALSE(encipherFile(folder + "none.txt", user).ok);
    EXPECT_EQ(readAll(folder + "none.txt"), "[Settings]\r\n");

    // A file without [Settings] gets one with the marker, where the loader reads it.
    writeFile(folder + "bare.txt", "[Additional_Information]\r\n935359=x\r\n");
    // The marker goes into a new [Settings] section at the top.
    ASSERT_TRUE(encipherFile(folder + "bare.txt", user).ok);
    EXPECT_TRUE(readAll(folder + "bare.txt")
                    .startsWith("[Settings]\r\nCryptedX=1\r\n[Additional_Information]\r\n935359="));

    // Key numbers from 0 to 9999 are accepted; the cases test both ends, a negative number and
    // trailing letters.
    for (const auto &[typed, ok] : std::vector<std::pair<QString, bool>>{
             {"0", true}, {"9999", true}, {"10000", false}, {"-1", false}, {"12a", false}})
        EXPECT_EQ(parseKeyNumber(typed).has_value(), ok) << qPrintable(typed);
}

} // namespace
