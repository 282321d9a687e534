#pragma once

#include "catalogue/Catalogue.h"
#include "catalogue/ListData.h"
#include "catalogue/SearchIndex.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

class ProductList;

// The sales range of the settings ("ProductRange": 0 EU, 1 US, 2 world-wide).
enum class SalesRange { EU = 0, US = 1, WW = 2 };

// Where the customer add-on files put their rows into the build (AddOn::makeProductListHooks);
// NoAddOnRows builds the catalogue's rows alone.
class ProductListHooks {
public:
    virtual ~ProductListHooks() = default;
    // Whether the additional products come before the catalogue rows or after them.
    virtual bool additionalProductsSortOnTop() const = 0;
    // Adds the additional products with sort group g ('C' before, 'Z' after the catalogue) and
    // sort base s; returns the number of additional products minus one (0 without a file).
    virtual int addAdditionalProducts(ProductList &list, QChar sortGroup, int sortBase) const = 0;
    // Filter membership and additional information of a row just made.
    virtual void decorateRow(TListData &row) const = 0;
    // Customer search-key rows that follow the catalogue row at index catalogueRow.
    virtual void addSearchKeyRows(ProductList &list, qsizetype catalogueRow) const = 0;
    // Whether addSearchKeyRows may add rows at all (the catalogue rows are then made in order).
    virtual bool addsSearchKeyRows() const = 0;
    // Runs once the whole list is built (the customer's own category nodes mark their rows).
    virtual void finishList(ProductList &list) const = 0;
};

// No customer add-on files: nothing is added to the catalogue's rows.
class NoAddOnRows : public ProductListHooks {
public:
    static std::shared_ptr<const ProductListHooks> instance();
    bool additionalProductsSortOnTop() const override { return false; }
    int addAdditionalProducts(ProductList &, QChar, int) const override { return 0; }
    void decorateRow(TListData &) const override {}
    void addSearchKeyRows(ProductList &, qsizetype) const override {}
    bool addsSearchKeyRows() const override { return false; }
    void finishList(ProductList &) const override {}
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
    std::shared_ptr<const ProductListHooks> hooks = NoAddOnRows::instance();
};

// The rows of the product list: one per product of the chosen range, plus the add-on and
// outdated rows; their list order (the view's sort); and which of them are visible.
class ProductList {
public:
    static constexpr int kColumnCount = 15;

    ProductList() = default;
    // The search index may still be in the making on another thread, reading the rows.
    ~ProductList();
    ProductList(const ProductList &) = delete;
    ProductList &operator=(const ProductList &) = delete;

    // Builds every row in one pass over the catalogue, then orders them by catalogue order.
    void build(std::shared_ptr<const Catalogue> catalogue, const ProductListOptions &options);
    const std::shared_ptr<const Catalogue> &catalogue() const { return m_catalogue; }

    qsizetype size() const { return qsizetype(m_rows.size()); }
    // Rows are read only; the few writers have their own mutators below, so that reading a row
    // (every painted cell does) never touches the search index.
    const TListData &row(qsizetype r) const { return m_rows[std::size_t(r)]; }
    std::span<const TListData> rows() const { return m_rows; }
    // Marks a row as accessory group and/or accessory: the searches pass over it.
    void setAccessoryFlags(qsizetype r, bool isAccCategory, bool isAccessory);
    // Marks a row as member of product filter n (0..8), as a customer's filter file says.
    void setFilterFlag(qsizetype r, int n, bool member);
    // Puts a row into one more category: the first free of the four extra category slots, or
    // the last slot when all are taken.
    void addTreeNode(qsizetype r, std::uint16_t id);
    // Adds a top-level row (the add-on hooks); returns its index. The row starts visible.
    qsizetype appendRow(TListData row);
    // The accessory rows shown under a top-level row, in tree order (none: the row has none).
    // The look-ups see them after their row.
    void setAccessoryRows(qsizetype topRow, std::vector<TListData> rows);

    // Rows in list order, and the list position of a row.
    const std::vector<int> &order() const { return m_order; }
    int positionOf(qsizetype r) const { return m_position[std::size_t(r)]; }
    std::span<const int> positions() const { return m_position; }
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

    // Look-ups. "First" always means first in list order; the part-number look-ups walk the
    // tree, so an accessory row under an earlier row comes before a later top-level row.
    int indexOfPartNo(QStringView partNo) const; // row index or -1
    const TListData *GetDataForPartNo(QStringView partNo) const;
    // The first row in list order, accessory rows after their row (group headings left out),
    // that matches; null when none.
    const TListData *firstRowWhere(const std::function<bool(const TListData &)> &matches) const;
    QString GetBNNForPartNo(QStringView partNo) const;
    QString GetPICForPartNo(QStringView partNo) const;
    QString GetSIGForPartNo(QStringView partNo) const;
    QString GetSYMForPartNo(QStringView partNo) const;
    QString GetBTNForPartNo(QStringView partNo) const;
    bool IsValidPartNo(QStringView partNo) const { return GetDataForPartNo(partNo) != nullptr; }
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

    // The search look-ups over the index (built with the rows, re-positioned after a sort).
    // The smallest list position of a matching row, -1 when none; see SearchIndex.
    int firstPosition(SearchIndex::Column column, QStringView text,
                      SearchIndex::Match match = SearchIndex::Match::Exact,
                      bool withAccessories = false) const;
    SearchIndex::TemplateHit firstTemplate(QStringView text, bool strokeIsNumber) const;
    // The row at a list position, -1 for none.
    int rowAt(int position) const { return position < 0 ? -1 : m_order[std::size_t(position)]; }

    std::size_t memoryBytes() const;
    std::size_t searchIndexBytes() const { return searchIndex().memoryBytes(); }
    bool searchIndexUsesCompiledOrders() const { return searchIndex().usesCompiledOrders(); }
    // The row of catalogue line i, -1 when the list leaves it out (entry 0 unused).
    std::span<const qint32> catalogueLineRows() const { return m_lineRow; }
    // The catalogue's compiled search orders when they belong to its tables, else empty.
    CompiledSearchOrders compiledSearchOrders() const;

private:
    struct RowNumbers;
    struct OutdatedFields;
    // The catalogue lines that get a row: the sales range's or the allowed part numbers.
    std::vector<int> catalogueLines(const ProductListOptions &options) const;
    void addCatalogueRowsInOrder(const std::vector<int> &lines, int sortOffset,
                                 const ProductListOptions &options);
    void addCatalogueRowsInChunks(const std::vector<int> &lines, int sortOffset,
                                  const ProductListOptions &options);
    void fillCatalogueRow(TListData &row, qsizetype line, QStringView partNo, RowNumbers &numbers,
                          int sortOffset, const ProductListOptions &options) const;
    // Makes the designation cell of every code for the language, after which designation() only
    // reads (rows are made on several threads).
    void prepareDesignations(int language) const;
    void addOutdatedRows(const ProductListOptions &options);
    OutdatedFields outdatedFields(qsizetype line) const;
    // Offset in the product-text block of the text that replaces an English description of the
    // outdated products; -1 when it stays.
    qsizetype outdatedTranslation(QStringView description, int language) const;
    CellText outdatedDescription(const OutdatedFields &fields, int language) const;
    // The designation at index j of BNN_ID in a language, as a cell all its rows share.
    const CellText &designation(qsizetype j, int language) const;
    void resetOrder();
    // Sort keys of columns 1 and 0, one per row.
    std::vector<int> catalogueOrderKeys() const;
    std::vector<int> sortGroupKeys() const;
    void invalidateIndex() { m_index.clear(); }
    const SearchIndex &searchIndex() const;
    void buildIndex() const;

    std::shared_ptr<const Catalogue> m_catalogue;
    std::vector<TListData> m_rows;
    std::vector<int> m_order;
    std::vector<int> m_position;
    std::vector<qint32> m_lineRow;
    std::vector<bool> m_visible;
    qsizetype m_visibleCount = 0;
    // Top-level row -> the accessory rows shown under it, in tree order.
    std::unordered_map<int, std::vector<TListData>> m_accessoryRows;
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_language = 4;
    void waitForIndex() const;

    // Made with the rows, on another thread; rows appended after the build make it again on the
    // next search.
    mutable SearchIndex m_index;
    mutable std::future<void> m_indexBuild;
    // The accessory flags changed: positions are redone on the next search.
    mutable bool m_indexPositionsStale = false;
    // English designation text -> its offsets in the block, ascending (outdated rows).
    mutable QHash<QStringView, std::vector<int>> m_englishOffsets;
    mutable std::shared_ptr<const std::vector<QString>> m_english; // the texts they view
    mutable std::vector<std::optional<CellText>> m_designations;
    mutable int m_designationsLanguage = -1;
};
