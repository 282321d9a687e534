/*
 * Tests a list of byte strings whose comparisons ignore case by default. The tests cover sorted
 * insertion under each duplicate policy, Find's insertion position, case folding of Windows-1252
 * letters, splitting text at line breaks and round-tripping through a stream, index errors and
 * their messages, and name=value access with reordering. The items helper copies the list into a
 * QList so that a single assertion can compare the whole contents.
 */
#include "foundation/AnsiStringList.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {
// Goes through Count and Get, so any contents check here also exercises Get.
QList<QByteArray> items(const TAnsiStringList &l)
{
    QList<QByteArray> out;
    for (int i = 0; i < l.Count(); ++i)
        out << l.Get(i);
    return out;
}
} // namespace

TEST(AnsiStringList, SortedListWithIgnoredDuplicatesKeepsOneOfEach)
{
    TAnsiStringList l;
    // Sorting is switched on before adding, so each Add places its string in order. Under the
    // default duplicate handling an equal string is not added again, and Add returns the index of
    // the one already present.
    l.SetSorted(true);
    l.Add("b");
    l.Add("a");
    EXPECT_EQ(l.Add("B"), 1); // comparison ignores case: "B" is the "b" already there
    EXPECT_EQ(items(l), (QList<QByteArray>{"a", "b"}));

    // With dupError, a duplicate throws an exception that carries the generic message, not an
    // index message.
    l.SetDuplicates(TDuplicates::dupError);
    try {
        l.Add("a");
        FAIL() << "duplicate accepted";
    } catch (const EAnsiStringListError &e) {
        EXPECT_STREQ(e.what(), "Error in ClassesLocal");
    }
    // With dupAccept, the second "a" lands next to the first, and the list stays sorted.
    l.SetDuplicates(TDuplicates::dupAccept);
    l.Add("a");
    EXPECT_EQ(items(l), (QList<QByteArray>{"a", "a", "b"}));
}

TEST(AnsiStringList, SwitchingToSortedKeepsDuplicatesAndFindGivesInsertionPlace)
{
    TAnsiStringList l;
    l.Add("b");
    l.Add("a");
    l.Add("b");
    // Turning sorting on after unsorted adds sorts the existing items and keeps both "b"s.
    l.SetSorted(true);
    EXPECT_EQ(items(l), (QList<QByteArray>{"a", "b", "b"}));

    TAnsiStringList abd;
    abd.SetSorted(true);
    for (const char *s : {"d", "a", "b"})
        abd.Add(s);
    // Find reports whether the string exists and sets index either to the match or to the place
    // where it would be inserted. "c" would go at 2, between "b" and "d", and "D" matches "d" at 2
    // because case is ignored. IndexOf compares whole strings, so "ABD" is not found.
    int index = -1;
    EXPECT_FALSE(abd.Find("c", index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(abd.Find("D", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(abd.IndexOf("ABD"), -1);
    EXPECT_EQ(abd.IndexOf("A"), 0);
}

TEST(AnsiStringList, CaseFoldingCoversWindows1252Letters)
{
    TAnsiStringList l;
    l.Add("\xE4pfel"); // "äpfel"
    EXPECT_EQ(l.IndexOf("\xC4PFEL"), 0);
    // Once case sensitivity is on, folding no longer applies, and the upper-case form is not
    // found.
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("\xC4PFEL"), -1);
}

TEST(AnsiStringList, TextIsSplitAtEveryLineBreakKind)
{
    // "\r\n", "\r" and "\n" each end a line, while "\n\r" counts as two breaks with an empty line
    // between them. A final break adds no empty item. Text after a NUL byte is dropped, so "c"
    // never appears.
    const struct {
        QByteArray text;
        QList<QByteArray> expected;
    } cases[] = {
        {"x\r\ny\n", {"x", "y"}},
        {"x\n\ry", {"x", "", "y"}},
        {"a\rb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {QByteArray("a\nb\0c\n", 6), {"a", "b"}},
        {"", {}},
        {"\n", {""}},
    };
    for (const auto &c : cases) {
        TAnsiStringList l;
        l.SetTextStr(c.text);
        EXPECT_EQ(items(l), c.expected) << c.text.toStdString();
    }

    TAnsiStringList l;
    l.SetTextStr("one\ntwo");
    // GetTextStr joins the lines with CRLF and ends the last line with one too.
    EXPECT_EQ(l.GetTextStr(), "one\r\ntwo\r\n");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(l.SaveToStream(buffer));
    // The write leaves the buffer position at its end, so it must be moved back to the start
    // before loading.
    buffer.seek(0);
    TAnsiStringList back;
    back.LoadFromStream(buffer);
    EXPECT_EQ(items(back), items(l));
}

TEST(AnsiStringList, MisuseRaisesTheListsMessages)
{
    TAnsiStringList l;
    // With five items the valid indexes are 0..4, and each message ends with the index that was
    // rejected.
    for (const char *s : {"a", "b", "c", "d", "e"})
        l.Add(s);
    const struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { l.Get(5); }, "ClassesLocal ListIndexError 5"},
        {[&] { l.Delete(-1); }, "ClassesLocal ListIndexError -1"},
        {[&] { l.Exchange(0, 7); }, "ClassesLocal ListIndexError 7"},
        {[&] { l.Insert(6, "x"); }, "ClassesLocal ListIndexError 6"},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const EAnsiStringListError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Once the list is sorted, both Insert and Put reject writing a string at a chosen index.
    l.SetSorted(true);
    EXPECT_THROW(l.Insert(0, "x"), EAnsiStringListError);
    EXPECT_THROW(l.Put(0, "x"), EAnsiStringListError);
}

TEST(AnsiStringList, NameValuePairsAndReordering)
{
    TAnsiStringList l;
    l.Add("Colour=red");
    l.Add("Size=4");
    // GetValue matches the name regardless of case. SetValue overwrites an existing name and
    // appends a pair for a new one.
    EXPECT_EQ(l.GetValue("colour"), "red");
    l.SetValue("Size", "5");
    l.SetValue("Shape", "round");
    EXPECT_EQ(items(l), (QList<QByteArray>{"Colour=red", "Size=5", "Shape=round"}));
    // An empty value removes the whole line, leaving ["Size=5","Shape=round"]. Move(1,0) turns
    // this into ["Shape=round","Size=5"], and Exchange(0,1) restores it.
    l.SetValue("Colour", "");
    l.Move(1, 0);
    l.Exchange(0, 1);
    EXPECT_EQ(items(l), (QList<QByteArray>{"Size=5", "Shape=round"}));
    int tag = 0;
    // PutObject attaches a pointer to an entry, and IndexOfObject finds that entry again by the
    // pointer.
    l.PutObject(1, &tag);
    EXPECT_EQ(l.IndexOfObject(&tag), 1);
}
