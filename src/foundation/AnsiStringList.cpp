/*
 * Keeps 8-bit texts, each with an object pointer it never dereferences, in one vector. In sorted
 * mode every add goes through the binary search in Find, and the duplicate rule then chooses to
 * insert, return the existing index or throw. Put and InsertObject refuse sorted lists.
 * Comparison, search and name lookup all rest on CompareStrings, which folds case through
 * upperCase1252 unless the list is case-sensitive. Text in and out splits lines in SetTextStr and
 * joins them with CR LF in GetTextStr.
 */
#include "AnsiStringList.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>

namespace AnsiText {
char upperCase1252(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // ASCII letters move down by 0x20; bytes that no branch maps come back unchanged.
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 0x20);
    switch (u) {
    case 0x9A:
        return static_cast<char>(0x8A);
    case 0x9C:
        return static_cast<char>(0x8C);
    case 0x9E:
        return static_cast<char>(0x8E);
    case 0xFF:
        return static_cast<char>(0x9F);
    default:
        break;
    }
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<char>(u - 0x20);
    return c;
}

QByteArray upperCase1252(QByteArrayView s)
{
    QByteArray out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        out[i] = upperCase1252(s[i]);
    return out;
}

bool startsWithNoCase1252(QByteArrayView s, QByteArrayView prefix)
{
    // A prefix longer than the text can never match, and the check also keeps the loop inside s.
    if (prefix.size() > s.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (upperCase1252(s[i]) != upperCase1252(prefix[i]))
            return false;
    return true;
}
} // namespace AnsiText

void TAnsiStringList::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EAnsiStringListError("ClassesLocal ListIndexError " + std::to_string(index));
}

const QByteArray &TAnsiStringList::Get(int index) const
{
    checkIndex(index);
    return m_items[static_cast<size_t>(index)].string;
}

TAnsiStringList::Object TAnsiStringList::GetObject(int index) const
{
    checkIndex(index);
    return m_items[static_cast<size_t>(index)].object;
}

void TAnsiStringList::Put(int index, const QByteArray &s)
{
    if (m_sorted)
        throw EAnsiStringListError("ClassesLocal SortedError");
    checkIndex(index);
    m_items[static_cast<size_t>(index)].string = s;
}

void TAnsiStringList::PutObject(int index, Object object)
{
    checkIndex(index);
    m_items[static_cast<size_t>(index)].object = object;
}

int TAnsiStringList::AddObject(const QByteArray &s, Object object)
{
    int index = Count();
    // An unsorted list always appends. A sorted one takes Find's index: the existing item under
    // dupIgnore, a throw under dupError, or the lowest equal position under dupAccept, so a new
    // duplicate goes in before its equals.
    if (m_sorted) {
        if (Find(s, index)) {
            if (m_duplicates == TDuplicates::dupIgnore)
                return index;
            if (m_duplicates == TDuplicates::dupError)
                throw EAnsiStringListError("Error in ClassesLocal");
        }
    }
    insertItem(index, s, object);
    return index;
}

void TAnsiStringList::AddStrings(const TAnsiStringList &other)
{
    for (const Item &item : other.m_items)
        AddObject(item.string, item.object);
}

void TAnsiStringList::InsertObject(int index, const QByteArray &s, Object object)
{
    if (m_sorted)
        throw EAnsiStringListError("ClassesLocal SortedError");
    if (index < 0 || index > Count())
        throw EAnsiStringListError("ClassesLocal ListIndexError " + std::to_string(index));
    insertItem(index, s, object);
}

void TAnsiStringList::insertItem(int index, const QByteArray &s, Object object)
{
    m_items.insert(m_items.begin() + index, Item{s, object});
}

void TAnsiStringList::Delete(int index)
{
    checkIndex(index);
    m_items.erase(m_items.begin() + index);
}

void TAnsiStringList::Exchange(int index1, int index2)
{
    checkIndex(index1);
    checkIndex(index2);
    std::swap(m_items[static_cast<size_t>(index1)], m_items[static_cast<size_t>(index2)]);
}

void TAnsiStringList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    checkIndex(curIndex);
    // The item is copied before Delete, and newIndex is then checked against the shortened list.
    // For a list of 3, Move(0, 2) deletes item 0 and inserts it at index 2 of the 2 that remain,
    // making it last.
    Item item = m_items[static_cast<size_t>(curIndex)];
    Delete(curIndex);
    if (newIndex < 0 || newIndex > Count())
        throw EAnsiStringListError("ClassesLocal ListIndexError " + std::to_string(newIndex));
    insertItem(newIndex, item.string, item.object);
}

void TAnsiStringList::Clear()
{
    // Swapping with an empty vector also frees the storage, which clear() alone would keep.
    std::vector<Item>().swap(m_items);
}

int TAnsiStringList::IndexOf(QByteArrayView s) const
{
    // A sorted list is searched in O(log n); an unsorted one is scanned for the first match under
    // the same comparison.
    if (m_sorted) {
        int index = -1;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(m_items[static_cast<size_t>(i)].string, s) == 0)
            return i;
    return -1;
}

QByteArray TAnsiStringList::GetName(int index) const
{
    const QByteArray &s = Get(index);
    const qsizetype sep = s.indexOf(m_nameValueSeparator);
    // A line without the separator has an empty name and an empty value; "a=b=c" gives name "a"
    // and value "b=c".
    return sep < 0 ? QByteArray() : s.left(sep);
}

QByteArray TAnsiStringList::GetValueFromIndex(int index) const
{
    const QByteArray &s = Get(index);
    const qsizetype sep = s.indexOf(m_nameValueSeparator);
    return sep < 0 ? QByteArray() : s.mid(sep + 1);
}

int TAnsiStringList::IndexOfName(QByteArrayView name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QByteArray &s = m_items[static_cast<size_t>(i)].string;
        const qsizetype sep = s.indexOf(m_nameValueSeparator);
        // Names match by CompareStrings, so case folding applies, and the scan is linear even for
        // a sorted list.
        if (sep >= 0 && CompareStrings(QByteArrayView(s).first(sep), name) == 0)
            return i;
    }
    return -1;
}

QByteArray TAnsiStringList::GetValue(QByteArrayView name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? QByteArray() : GetValueFromIndex(i);
}

void TAnsiStringList::SetValue(QByteArrayView name, const QByteArray &value)
{
    const int i = IndexOfName(name);
    const QByteArray line = name.toByteArray() + m_nameValueSeparator + value;
    // An empty value removes the entry; otherwise an existing line is replaced and a new one
    // appended.
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
    } else if (i >= 0) {
        Put(i, line);
    } else {
        Add(line);
    }
}

void TAnsiStringList::SetValueFromIndex(int index, const QByteArray &value)
{
    if (value.isEmpty()) {
        Delete(index);
        return;
    }
    Put(index, GetName(index) + m_nameValueSeparator + value);
}

int TAnsiStringList::IndexOfObject(Object object) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<size_t>(i)].object == object)
            return i;
    return -1;
}

bool TAnsiStringList::Find(QByteArrayView s, int &index) const
{
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    // With [A, B, B, C] and s = B under dupAccept, mid 1 matches and hi becomes 0, then mid 0 sets
    // lo to 1, giving index 1, the lowest B. Under the other rules lo = mid makes lo exceed hi,
    // which stops the loop at the first match.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(m_items[static_cast<size_t>(mid)].string, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Setting lo to mid makes lo > hi, so the loop ends with index at this match.
                if (m_duplicates != TDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TAnsiStringList::CompareStrings(QByteArrayView s1, QByteArrayView s2) const
{
    const qsizetype n = std::min(s1.size(), s2.size());
    // Compares unsigned bytes, so values above 0x7F sort after ASCII; when one text is a prefix of
    // the other, the shorter comes first, so "ab" sorts before "abc".
    for (qsizetype i = 0; i < n; ++i) {
        const auto a =
            static_cast<unsigned char>(m_caseSensitive ? s1[i] : AnsiText::upperCase1252(s1[i]));
        const auto b =
            static_cast<unsigned char>(m_caseSensitive ? s2[i] : AnsiText::upperCase1252(s2[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return s1.size() == s2.size() ? 0 : (s1.size() < s2.size() ? -1 : 1);
}

void TAnsiStringList::Sort()
{
    CustomSort([](const TAnsiStringList &list, int a, int b) {
        return list.CompareStrings(list.m_items[static_cast<size_t>(a)].string,
                                   list.m_items[static_cast<size_t>(b)].string);
    });
}

void TAnsiStringList::CustomSort(const CompareFn &compare)
{
    // A sorted list is already in order. For this reason SetSorted must sort before it sets the
    // flag.
    if (m_sorted || Count() < 2)
        return;
    // Sort a permutation, since the compare routine addresses items by index.
    std::vector<int> order(m_items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // A stable sort keeps items that compare equal in their current order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (int i : order)
        sorted.push_back(std::move(m_items[static_cast<size_t>(i)]));
    m_items.swap(sorted);
}

void TAnsiStringList::SetSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    if (sorted)
        Sort();
    m_sorted = sorted;
}

QByteArray TAnsiStringList::GetTextStr() const
{
    QByteArray out;
    for (const Item &item : m_items)
        out += item.string + "\r\n";
    return out;
}

void TAnsiStringList::SetTextStr(QByteArrayView text)
{
    Clear();
    // Bytes from the first NUL onward are dropped.
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text = text.first(nul);
    qsizetype start = 0;
    qsizetype i = 0;
    // "a\r\nb\n\nc" gives "a", "b", "" and "c": CR LF counts as one break, and an empty line
    // between breaks becomes an empty item.
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            Add(text.sliced(start, i - start).toByteArray());
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // A last line without a break is still taken; a text that ends in a break adds no empty item.
    if (start < text.size())
        Add(text.sliced(start).toByteArray());
}

bool TAnsiStringList::LoadFromStream(QIODevice &device)
{
    const QByteArray data = device.readAll();
    SetTextStr(data);
    // Reading cannot fail here; every line goes through Add, so a sorted list keeps its order and
    // duplicate rule on load.
    return true;
}

bool TAnsiStringList::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(file);
}

bool TAnsiStringList::SaveToStream(QIODevice &device) const
{
    const QByteArray text = GetTextStr();
    return device.write(text) == text.size();
}

bool TAnsiStringList::SaveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    return SaveToStream(file) && file.commit();
}
