#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

struct TListData;
class CellText;

// The catalogue's search orders compiled into the program (layout in SearchOrderFormat.h), read
// in place: per searched column, the catalogue lines in key order with their keys.
class CompiledSearchOrders {
public:
    struct Column {
        bool wide = false;
        const char *units = nullptr;   // 8-bit, or UTF-16 when wide
        const quint32 *from = nullptr; // key k is units [from[k], from[k + 1])
        const quint32 *line = nullptr; // catalogue line of key k
    };
    CompiledSearchOrders() = default;
    // Empty unless the bytes hold orders of exactly `lines` catalogue lines, every array within
    // them.
    CompiledSearchOrders(QByteArrayView bytes, qsizetype lines);
    bool isEmpty() const { return m_lines == 0; }
    std::size_t lines() const { return m_lines; }
    const Column &column(int c) const { return m_columns[c]; }

private:
    std::size_t m_lines = 0;
    Column m_columns[3];
};

// Smallest value of any range of an array in constant time: block minima of 32 values with a
// sparse table over the blocks; the partial blocks at the ends are scanned. A sparse table over
// every value would cost 18 integers a row.
class RangeMinimum {
public:
    static constexpr qint32 kNone = std::numeric_limits<qint32>::max();

    void build(std::span<const qint32> values);
    // values[k] = source[index[k]] for every k, and build over them in the same walk.
    void gather(std::span<const qint32> source, std::span<const qint32> index,
                std::vector<qint32> &values);
    // Smallest of values[from, to) (the array given to build); kNone when the range is empty.
    qint32 min(std::span<const qint32> values, std::size_t from, std::size_t to) const;
    std::size_t memoryBytes() const;

private:
    static constexpr std::size_t kBlock = 32;
    // The first level resized for so many values, to be filled by the caller.
    std::vector<qint32> &blockMinima(std::size_t values);
    void buildLevels();
    // Level l holds, for each block b, the minimum of blocks b .. b + 2^l - 1.
    std::vector<std::vector<qint32>> m_levels;
};

// The searched columns of the product rows, each sorted by its code units once, with every
// key's current list position beside it. A look-up is a binary search for the key range and a
// range minimum over the positions: the first row in list order, with duplicates and under any
// sort. Only the positions are redone when the list order changes; the texts never change.
// The catalogue lines come in the orders compiled with the release, so that only the few other
// rows are sorted at start; a look-up takes the smaller position of the two.
//
// Expanded accessory children are not part of this index. When they exist they go into a small
// overlay in list order, consulted where the base look-ups combine (see firstRow in the .cpp).
class SearchIndex {
public:
    enum Column { PartNo, Type, TypeMatchCode, kColumns };
    enum class Match { Exact, Prefix };

    // Builds the columns over the rows; position[r] is row r's list position. With the
    // catalogue's compiled orders and lineRow (the row of catalogue line i, -1 when the list
    // leaves it out; entry 0 unused), the catalogue lines' keys are read in place in their
    // compiled order and only the other rows are sorted. Orders that do not fit the rows are
    // not used: everything is sorted then.
    void build(std::span<const TListData> rows, std::span<const int> position,
               const CompiledSearchOrders &orders = {}, std::span<const qint32> lineRow = {});
    // New list positions (after a sort or a change of accessory flags); the keys stay as they
    // are.
    void reposition(std::span<const int> position);
    // A row marked as accessory (group) or no longer; takes effect with the next reposition.
    void setAccessory(qint32 row, bool accessory);
    bool isBuilt() const { return m_built; }
    // The catalogue lines' keys are read in their compiled order.
    bool usesCompiledOrders() const { return m_compiled; }
    void clear() { *this = SearchIndex(); }

    // The smallest list position of a row taking part in the searches (no accessories; for the
    // type columns no empty type codes) whose key equals or begins with text; -1 when none.
    // withAccessories takes every row of the column (the part-number look-ups, fast type).
    int firstPosition(std::span<const TListData> rows, Column column, QStringView text, Match match,
                      bool withAccessories = false) const;

    // A stroke template that text (a letters-and-digits key, or a text as given) completes: text
    // begins with the template's head and ends with its tail. With strokeIsNumber the part
    // between them must also be a whole number without a leading "0".
    struct TemplateHit {
        int position = -1;
        qsizetype headSize = 0, tailSize = 0;
    };
    TemplateHit firstTemplate(QStringView text, bool strokeIsNumber) const;

    std::size_t memoryBytes() const;

private:
    // One searched column: its keys in sorted order, one after another, so that the last steps
    // of a binary search read neighbouring memory. 8-bit when every code unit of the column
    // fits (part numbers and type codes are plain ASCII), 16-bit otherwise.
    struct KeyColumn {
        // A copy would point into the storage of the original.
        KeyColumn() = default;
        KeyColumn(KeyColumn &&) = default;
        KeyColumn &operator=(KeyColumn &&) = default;
        KeyColumn(const KeyColumn &) = delete;
        KeyColumn &operator=(const KeyColumn &) = delete;

        bool wide = false;
        // The keys in sorted order: compiled into the program, or in the storage below.
        const char *narrow = nullptr;
        const char16_t *wideUnits = nullptr;
        const quint32 *from = nullptr; // key k is [from[k], from[k + 1])
        std::size_t keys = 0;
        QByteArray narrowKeys;
        QString wideKeys;
        std::vector<quint32> ownFrom;
        std::vector<qint32> row; // row of each key
        std::vector<qint32> pos; // its list position, kNone when the row takes no part
        RangeMinimum minimum;
        // The first units of every kSampleStep-th key, packed as integers in code-unit order.
        static constexpr std::size_t kSampleStep = 16;
        std::vector<std::pair<quint64, quint64>> samples;
        // In the match-code column: keys whose rows have no type code.
        std::vector<qint32> emptyTypeKeys;

        std::size_t size() const { return keys; }
        qsizetype keySize(std::size_t k) const { return qsizetype(from[k + 1] - from[k]); }
        // Order of key k against the text; with prefix only its first text.size() units count.
        int compare(std::size_t k, QStringView text, bool prefix) const;
        // The same for an 8-bit column and a text of 8-bit units.
        int compare(std::size_t k, QByteArrayView latin1, bool prefix) const;
        void makeSamples();
        std::size_t memoryBytes() const;
    };
    // A stroke template's head and tail (separators removed); its rows in any order.
    struct TemplateGroup {
        QString tail;
        std::vector<qint32> rows;
        qint32 minPos = RangeMinimum::kNone;
    };

    // A row's part number or type code (the match codes exist only in sorted order).
    const CellText &key(std::span<const TListData> rows, Column column, qint32 row) const;
    struct PackedKeys;
    PackedKeys pack(std::span<const TListData> rows, Column column,
                    std::span<const qint32> subset) const;
    // Sorts the keys of the subset's rows into the columns.
    void sortRows(std::span<const TListData> rows, std::span<const qint32> subset,
                  KeyColumn *columns);
    static void sortColumn(const PackedKeys &keys, KeyColumn &col, std::span<const qint32> subset);
    // Takes the compiled orders as the columns; false when they do not fit the rows.
    bool mapCompiled(std::span<const TListData> rows, const CompiledSearchOrders &orders,
                     std::span<const qint32> lineRow);
    void addTemplate(QStringView type, qint32 r);
    // Marks the rows without a type code and takes the stroke templates: of the subset's rows,
    // or of the catalogue lines in a compiled type column.
    void scanTypes(std::span<const TListData> rows, std::span<const qint32> subset);
    void scanCompiledTypes(const KeyColumn &types);
    // Key range [from, to) of a sorted column.
    static std::pair<std::size_t, std::size_t> range(const KeyColumn &col, QStringView text,
                                                     Match match);
    void findEmptyTypeKeys(KeyColumn &codes) const;

    enum Flag : quint8 { Accessory = 1, EmptyType = 2 };
    void repositionColumn(KeyColumn &col, std::span<const qint32> taking);

    bool m_built = false;
    std::vector<quint8> m_flags; // by row
    // By row: its list position, kNone for an accessory; made with a reposition while there
    // are accessories, or compiled orders, whose lines outside the list take the row after the
    // last (kNone).
    std::vector<qint32> m_taking;
    std::size_t m_rowCount = 0;
    bool m_compiled = false;
    // Every row's keys; with compiled orders the catalogue lines', and the other rows' keys
    // (add-on, search-key and outdated rows) sorted at build in m_extra.
    KeyColumn m_columns[kColumns];
    KeyColumn m_extra[kColumns];
    // Rows marked as accessories or accessory groups (none in a freshly built list); the
    // look-ups with accessories check them one by one.
    std::vector<qint32> m_accessoryRows, m_accessoryPos;
    // Stroke templates by head; the head sizes that occur, ascending.
    std::vector<QString> m_heads;
    QHash<QStringView, std::vector<TemplateGroup>> m_templates;
    std::vector<qsizetype> m_headSizes;
};
