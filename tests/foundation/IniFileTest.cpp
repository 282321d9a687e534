/*
 * Checks IniFile parsing: sections and names matched without regard to case, ';' comments, the
 * first of duplicate values winning, and malformed lines dropped. It also covers the encoding
 * chosen from a byte order mark or from whether the text is valid UTF-8, every kind of line end,
 * and load refusing missing or oversized files. parse takes raw bytes, so each test builds them
 * directly. load reads a file and gives an empty result on failure.
 */
#include "foundation/IniFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(IniFile, SectionsNamesCommentsAndFirstValueWins)
{
    const IniFile ini = IniFile::parse("; comment\r\n"
                                       "ignored=before any section\r\n"
                                       "  [Settings]  \r\n"
                                       "  QuickStart1 = notepad  %1 \r\n"
                                       ";QuickStart2=commented\r\n"
                                       "quickstart1=second\r\n"
                                       "CloseOnStart1=0\r\n"
                                       "Broken line\r\n"
                                       "=no name\r\n"
                                       "Number=12x\r\n"
                                       "[other]\n"
                                       "a=1\n"
                                       "[SETTINGS]\n"
                                       "Late=yes\n");
    // Spaces around the section, name and value are trimmed, but the double space inside the value
    // stays. The later quickstart1 line is ignored because the first value wins.
    EXPECT_EQ(ini.ReadString(QStringLiteral("settings"), QStringLiteral("QUICKSTART1"), {}),
              QStringLiteral("notepad  %1"));
    EXPECT_FALSE(ini.hasValue(QStringLiteral("Settings"), QStringLiteral("QuickStart2")));
    // "0" reads as false and overrides the default true. CloseOnStart2 is absent, so its default
    // true comes back.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("CloseOnStart1"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("CloseOnStart2"), true));
    // "12x" is not a whole number, so the default 5 is returned rather than a partial 12.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("Number"), 5), 5);
    // A section met again in another case, here [SETTINGS], adds its names to the first one.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Late"), {}), u"yes");
    // Each section appears once, under the spelling seen first.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Settings"), QStringLiteral("other")}));
    // The four names are QuickStart1, CloseOnStart1, Number and Late. The duplicate, the commented
    // line, "Broken line" without '=' and "=no name" add none, and "ignored" lies before any
    // section.
    EXPECT_EQ(ini.names(QStringLiteral("settings")).size(), 4);
    EXPECT_EQ(ini.ReadString(QStringLiteral("none"), QStringLiteral("a"), QStringLiteral("d")),
              u"d");
}

TEST(IniFile, ByteOrderMarkPicksTheEncoding)
{
    const QString value = QStringLiteral("Daten \u00fc\u20ac \u9600");
    const QString text = QStringLiteral("[Settings]\r\nDescription=") + value + u"\r\n";
    QStringEncoder le(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder be(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    // The same text goes in as UTF-8 with its mark and as UTF-16 in both byte orders, each written
    // with a mark by the encoder, and all must read back the same value.
    const QByteArray forms[] = {"\xEF\xBB\xBF" + text.toUtf8(), le(text), be(text)};
    for (const QByteArray &bytes : forms)
        EXPECT_EQ(IniFile::parse(bytes).ReadString(QStringLiteral("Settings"),
                                                   QStringLiteral("Description"), {}),
                  value);
    // Without a mark: UTF-8 when the whole text is valid UTF-8, else Windows-1252.
    const struct {
        QByteArray value;
        QString read;
    } unmarked[] = {
        {"Gesch\xc3\xa4\x66tsdaten \xe2\x82\xac \xf0\x9f\x98\x80",
         QStringLiteral("Gesch\u00e4ftsdaten \u20ac \U0001F600")},
        {"\xfc\x80 \xc3\xbc", QStringLiteral("\u00fc\u20ac \u00c3\u00bc")}, // one bad byte
        {"\xc0\xaf", QStringLiteral("\u00c0\u00af")},                       // overlong
        {"\xed\xa0\x80", QStringLiteral("\u00ed\u00a0\u20ac")},             // a surrogate
        {"\xc3", QStringLiteral("\u00c3")},                                 // cut short
    };
    // The choice is made for the whole text. In the one-bad-byte case even the valid pair after
    // the bad byte reads as two Windows-1252 characters. On failure the bytes are printed in hex.
    for (const auto &c : unmarked)
        EXPECT_EQ(IniFile::parse(QByteArray("[Settings]\nDescription=" + c.value + "\n"))
                      .ReadString(QStringLiteral("Settings"), QStringLiteral("Description"), {}),
                  c.read)
            << c.value.toHex().constData();
}

// CR, LF and CR LF each end a line, also mixed in one file (a file saved by an old Mac editor
// ends its lines with CR alone).
TEST(IniFile, EveryLineEndEndsALine)
{
    for (const char *end : {"\r", "\n", "\r\n"}) {
        const QByteArray e(end);
        const IniFile ini = IniFile::parse(
            QByteArray("[Settings]" + e + "A=1" + e + "B=2" + e + "[Other]" + e + "A=3"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("A"), {}), u"1");
        EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("B"), {}), u"2");
        EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("A"), {}), u"3");
    }
    // A CR directly followed by LF counts as one line end, and two CRs give an empty line between
    // them. The final CR ends "d" without adding an empty line after it.
    EXPECT_EQ(IniFile::splitLines(u"a\r\rb\r\nc\n\nd\r"),
              (QList<QStringView>{u"a", u"", u"b", u"c", u"", u"d"}));
}

TEST(IniFile, LoadRefusesMissingAndOversizedFiles)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.txt"));
    // Before the file is written, load finds nothing and returns an empty result.
    EXPECT_FALSE(IniFile::load(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nFolderLocation=/srv/data\n");
    f.close();
    ASSERT_TRUE(IniFile::load(path));
    EXPECT_EQ(IniFile::load(path)->ReadString(QStringLiteral("Settings"),
                                              QStringLiteral("FolderLocation"), {}),
              u"/srv/data");
    // A size limit of 10 is below the file's 36 bytes, so load refuses the same file it parsed
    // above.
    EXPECT_FALSE(IniFile::load(path, 10));
}
