#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <stdexcept>
#include <vector>

class QIODevice;

// Misuse of a list (index outside it, reordering a sorted list, a refused duplicate). These are
// programming errors, thrown like std::vector::at does; no outside input can cause them.
class EAnsiStringListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

// A list of 8-bit texts (Windows-1252 names of pack members, extension lists, "PDF.txt"), each
// with an optional object reference that the list does not own.
class TAnsiStringList {
public:
    using Object = const void *;
    using CompareFn = std::function<int(const TAnsiStringList &, int, int)>;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    const QByteArray &Get(int index) const;
    Object GetObject(int index) const;
    void Put(int index, const QByteArray &s);
    void PutObject(int index, Object object);

    int Add(const QByteArray &s) { return AddObject(s, nullptr); }
    void Append(const QByteArray &s) { AddObject(s, nullptr); }
    int AddObject(const QByteArray &s, Object object);
    void AddStrings(const TAnsiStringList &other);
    void Insert(int index, const QByteArray &s) { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const QByteArray &s, Object object);
    void Delete(int index);
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    void Clear();

    int IndexOf(QByteArrayView s) const;
    int IndexOfName(QByteArrayView name) const;
    int IndexOfObject(Object object) const;
    // Binary search; true with the index of an equal item (the lowest one when duplicates are
    // accepted), otherwise false with the insertion index.
    bool Find(QByteArrayView s, int &index) const;

    QByteArray GetName(int index) const;
    QByteArray GetValue(QByteArrayView name) const;
    void SetValue(QByteArrayView name, const QByteArray &value);
    QByteArray GetValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QByteArray &value);
    char NameValueSeparator() const { return m_nameValueSeparator; }
    void SetNameValueSeparator(char c) { m_nameValueSeparator = c; }

    void Sort();
    void CustomSort(const CompareFn &compare);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive; }
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates d) { m_duplicates = d; }

    // Negative, 0 or positive. Without case sensitivity letters are folded by the Windows-1252
    // table, which gives one stable order for sorting and binary search.
    int CompareStrings(QByteArrayView s1, QByteArrayView s2) const;

    // Every item followed by CR LF.
    QByteArray GetTextStr() const;
    // One item per line; a line ends at CR, LF or CR LF; NUL ends the text.
    void SetTextStr(QByteArrayView text);
    bool LoadFromStream(QIODevice &device);
    bool LoadFromFile(const QString &fileName);
    bool SaveToStream(QIODevice &device) const;
    bool SaveToFile(const QString &fileName) const;

private:
    struct Item {
        QByteArray string;
        Object object = nullptr;
    };
    void checkIndex(int index) const;
    void insertItem(int index, const QByteArray &s, Object object);
    void quickSort(int lo, int hi, const CompareFn &compare);

    std::vector<Item> m_items;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    TDuplicates m_duplicates = TDuplicates::dupIgnore;
    char m_nameValueSeparator = '=';
};

namespace AnsiText {
// Upper case of one Windows-1252 byte (ASCII letters and the accented Latin letters).
char upperCase1252(char c);
QByteArray upperCase1252(QByteArrayView s);
bool startsWithNoCase1252(QByteArrayView s, QByteArrayView prefix);
} // namespace AnsiText
