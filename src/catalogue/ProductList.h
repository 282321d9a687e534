#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/ListData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProductList;

// The sales range of the settings ("ProductRange": 0 EU, 1 US, 2 world-wide).
enum class SalesRange { EU = 0, US = 1, WW = 2 };

// Where the customer add-on files put their rows into the build. Every hook is optional.
struct ProductListHooks {
    // Adds the additional products with sort group g ('C' before, 'Z' after the catalogue) and
    // sort base s; returns the number of additional products minus one (0 without a file).
    std::function<int(ProductList &list, QChar sortGroup, int sortBase)> addAdditionalProducts;
    bool additionalProductsSortOnTop = false;
    // Filter membership and additional information of a row just made.
    std::function<void(TListData &row)> decorateRow;
    // Customer search-key rows that follow the catalogue row at index catalogueRow.
    std::function<void(ProductList &list, qsizetype catalogueRow)> addSearchKeyRows;
};

struct ProductListOptions {
    SalesRange range = SalesRange::WW;
    // The allowed part numbers of "PartNumbers.txt"; when set, only they appear, whatever the
    // range.
    std::optional<QStringList> limitedPartNumbers;
    bool outdatedProducts = false;
    int productTextLanguage = 4; // 1..25, 98 Catalan, 99 Estonian
    TLFPState region = TLFPState::lfpEMEA;
    bool localCatAvailable = false; // take PDF_ from the catalogue's data-sheet list
    ProductListHooks hooks;
};

// Compact columns of the rows in list order, for the matching passes: each pass is a linear walk
// in list order, and these arrays keep that walk inside the cache.
struct SearchColumn {
    std::vector<quint64> head; // first four code units
    std::vector<qint32> len;
    std::vector<const QChar *> data;

    static quint64 pack(QStringView s);
    void add(QStringView s);
    // Maps the reserved storage before the columns are filled.
    void prepareForWrite();
    // The head is compared first: it settles almost every row without touching the text.
    bool equals(std::size_t pos, QStringView t, quint64 tHead) const
    {
        return head[pos] == tHead && len[pos] == t.size() && tailEquals(pos, t);
    }
    bool startsWith(std::size_t pos, QStringView t, quint64 tHead, quint64 mask) const
    {
        return (head[pos] & mask) == tHead && len[pos] >= t.size() && tailEquals(pos, t);
    }

private:
    bool tailEquals(std::size_t pos, QStringView t) const
    {
        return t.size() <= 4 || std::memcmp(data[pos] + 4, t.data() + 4,
                                            std::size_t(t.size() - 4) * sizeof(QChar)) == 0;
    }
};

struct SearchIndex {
    enum Flag : quint8 { Accessory = 1, EmptyType = 2, StrokeTemplate = 4 };
    std::vector<int> row; // row at each list position
    std::vector<quint8> flags;
    SearchColumn partNo, type, typeMatchCode;
    QString matchCodes; // storage behind typeMatchCode: every row's match code, one after another
    struct Template {
        std::size_t pos;
        QString head; // match code of the type code before "-    -"
        QString tail; // match code after it
    };
    std::vector<Template> templates; // stroke template rows in list order
    // First list position of each part number: open addressing over the part-number column,
    // one allocation instead of a node per row.
    mutable std::vector<qint32> firstPosByPartNo; // -1 = free
    void addFirstPos(std::size_t pos) const;
    int firstPosOf(QStringView partNo) const; // -1 when absent
};

// The rows of the product list: one per product of the chosen range, plus the add-on and
// outdated rows; their list order (the view's sort); and which of them are visible.
class ProductList {
public:
    static constexpr int kColumnCount = 15;

    // Builds every row in one pass over the catalogue, then orders them by catalogue order.
    void build(std::shared_ptr<const Catalogue> catalogue, const ProductListOptions &options);
    const std::shared_ptr<const Catalogue> &catalogue() const { return m_catalogue; }

    qsizetype size() const { return qsizetype(m_rows.size()); }
    const TListData &row(qsizetype r) const { return m_rows[std::size_t(r)]; }
    // Writable access; the search index is rebuilt on the next search, as the texts may change.
    TListData &row(qsizetype r)
    {
        invalidateIndex();
        return m_rows[std::size_t(r)];
    }
    // Adds a top-level row (the add-on hooks); returns its index. The row starts visible.
    qsizetype appendRow(TListData row);

    // Rows in list order, and the list position of a row.
    const std::vector<int> &order() const { return m_order; }
    int positionOf(qsizetype r) const { return m_position[std::size_t(r)]; }
    // Orders the list by a column's key; equal keys keep their relative order.
    void sortBy(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    bool isVisible(qsizetype r) const { return m_visible[std::size_t(r)]; }
    void setVisible(qsizetype r, bool visible);
    void setAllVisible(bool visible);
    // Replaces the visibility of every row at once (one entry per row); a filter run decides
    // every row anyway.
    void assignVisible(std::vector<bool> visible);
    qsizetype visibleCount() const { return m_visibleCount; }

    // Look-ups. "First" always means first in list order.
    int indexOfPartNo(QStringView partNo) const; // row index or -1
    const TListData *GetDataForPartNo(QStringView partNo) const;
    QString GetBNNForPartNo(QStringView partNo) const;
    QString GetPICForPartNo(QStringView partNo) const;
    QString GetSIGForPartNo(QStringView partNo) const;
    QString GetSYMForPartNo(QStringView partNo) const;
    QString GetBTNForPartNo(QStringView partNo) const;
    bool IsValidPartNo(QStringView partNo) const { return indexOfPartNo(partNo) >= 0; }
    // The first non-accessory row whose part number (numeric text) or upper-cased type code
    // (other text) equals the text; -1 when none.
    int FindItemInProductList(QStringView text) const;

    // Captions of the additional-product groups 1 to 10 (category numbers 9000 to 9009).
    std::array<QString, 10> AdditionalProductsDescription;
    // The part-number display text: additional products without a part number (beginning with
    // "-") show the caption of their group.
    QString IsDIZPart(const QString &partNo, int category) const;

    // Cell text of a column (0 to 14).
    QString cellText(const TListData &row, int column) const;
    // The ordering of a column: negative, 0 or positive.
    static int compareRows(const TListData &a, const TListData &b, int column);

    // Rewrites the designations for another product-text language.
    void retranslate(int language);

    const SearchIndex &searchIndex() const;
    std::size_t memoryBytes() const;

private:
    struct RowNumbers;
    void fillCatalogueRow(qsizetype line, RowNumbers &numbers, int sortOffset,
                          const ProductListOptions &options);
    void addOutdatedRows(const ProductListOptions &options);
    QString translateOutdated(QString description, int language) const;
    void resetOrder();
    void invalidateIndex() { m_indexValid = false; }

    std::shared_ptr<const Catalogue> m_catalogue;
    std::vector<TListData> m_rows;
    std::vector<int> m_order;
    std::vector<int> m_position;
    std::vector<bool> m_visible;
    qsizetype m_visibleCount = 0;
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_language = 4;
    mutable SearchIndex m_index;
    mutable bool m_indexValid = false;
    // English designation text -> its offsets in the block, ascending (outdated rows).
    mutable QHash<QStringView, std::vector<int>> m_englishOffsets;
};
