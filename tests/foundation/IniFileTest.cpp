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
    EXPECT_EQ(ini.ReadString(QStringLiteral("settings"), QStringLiteral("QUICKSTART1"), {}),
              QStringLiteral("notepad  %1"));
    EXPECT_FALSE(ini.hasValue(QStringLiteral("Settings"), QStringLiteral("QuickStart2")));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("CloseOnStart1"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("CloseOnStart2"), true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("Number"), 5), 5);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Late"), {}), u"yes");
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Settings"), QStringLiteral("other")}));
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
    const QByteArray forms[] = {"\xEF\xBB\xBF" + text.toUtf8(), le(text), be(text)};
    for (const QByteArray &bytes : forms)
        EXPECT_EQ(IniFile::parse(bytes).ReadString(QStringLiteral("Settings"),
                                                   QStringLiteral("Description"), {}),
                  value);
    // Without a mark the bytes are Windows-1252, also when they happen to be valid UTF-8.
    const IniFile plain = IniFile::parse("[Settings]\nDescription=\xfc\x80 \xc3\xbc\n");
    EXPECT_EQ(plain.ReadString(QStringLiteral("Settings"), QStringLiteral("Description"), {}),
              QStringLiteral("\u00fc\u20ac \u00c3\u00bc"));
}

TEST(IniFile, LoadRefusesMissingAndOversizedFiles)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("a.txt"));
    EXPECT_FALSE(IniFile::load(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nFolderLocation=/srv/data\n");
    f.close();
    ASSERT_TRUE(IniFile::load(path));
    EXPECT_EQ(IniFile::load(path)->ReadString(QStringLiteral("Settings"),
                                              QStringLiteral("FolderLocation"), {}),
              u"/srv/data");
    EXPECT_FALSE(IniFile::load(path, 10));
}
