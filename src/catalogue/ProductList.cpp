#include "ProductList.h"

#include "catalogue/MatchText.h"
#include "foundation/MemoryPages.h"
#include "foundation/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>

// ---- build -------------------------------------------------------------------------------------

namespace {

// The next line of a column of whole numbers. Plain digits are read in the table's bytes as
// they stand; anything else is read as TryStrToInt reads it.
std::optional<qint32> nextNumber(TextTable::Reader &column)
{
    if (!column.inBytes())
        return MatchText::TryStrToInt(column.next());
    const QByteArrayView bytes = column.nextBytes();
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.size() > 9)
        return MatchText::TryStrToInt(column.decode(bytes));
    qint32 value = 0;
    for (const char c : bytes) {
        if (c < '0' || c > '9')
            return MatchText::TryStrToInt(column.decode(bytes));
        value = value * 10 + (c - '0');
    }
    return value;
}

// Short values compared byte by byte: most differ in their length or first bytes, and a call
// per comparison would cost more than the comparison.
bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool nextIsEmpty(TextTable::Reader &column)
{
    return column.inBytes() ? column.nextBytes().isEmpty() : column.next().isEmpty();
}

std::uint16_t categoryNumber(TextTable::Reader &column)
{
    // An empty cell or one that is not a number counts as 0.
    const auto v = nextNumber(column);
    return v ? std::uint16_t(*v) : 0;
}

} // namespace

namespace {

// Columns with few distinct values (row kinds, packing units, designation codes): every row
// shares one string per value, so the column is never decoded as a whole. Each value remembers
// a companion cell made once (the designation of a code).
class SharedValues {
public:
    // Index of the value, added when new.
    std::size_t intern(QStringView v)
    {
        if (2 * (m_values.size() + 1) > m_slots.size())
            grow();
        const std::size_t mask = m_slots.size() - 1;
        std::size_t s = qHash(v) & mask;
        for (; m_slots[s] >= 0; s = (s + 1) & mask)
            if (m_values[std::size_t(m_slots[s])] == v)
                return std::size_t(m_slots[s]);
        m_slots[s] = int(m_values.size());
        m_values.push_back(v.isEmpty() ? QString() : v.toString());
        m_cells.push_back(CellText::shared(v));
        m_companions.emplace_back();
        m_hasCompanion.push_back(false);
        return m_values.size() - 1;
    }
    const QString &value(std::size_t k) const { return m_values[k]; }
    // The value as a row cell, shared by every row for the whole run.
    const CellText &cell(std::size_t k) const { return m_cells[k]; }
    template <class Make> const CellText &companion(std::size_t k, Make make)
    {
        if (!m_hasCompanion[k]) {
            m_companions[k] = make(m_values[k]);
            m_hasCompanion[k] = true;
        }
        return m_companions[k];
    }

private:
    void grow()
    {
        m_slots.assign(std::max<std::size_t>(64, m_slots.size() * 2), -1);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t k = 0; k < m_values.size(); ++k) {
            std::size_t s = qHash(QStringView(m_values[k])) & mask;
            while (m_slots[s] >= 0)
                s = (s + 1) & mask;
            m_slots[s] = int(k);
        }
    }
    std::vector<int> m_slots;
    std::vector<QString> m_values;
    std::vector<CellText> m_cells, m_companions;
    std::vector<bool> m_hasCompanion;
};

struct SharedColumn {
    SharedColumn(const TextTable &t, qsizetype line) : reader(t, line) {}
    TextTable::Reader reader;
    SharedValues values;
    std::size_t current = 0;
    void next()
    {
        // Neighbouring lines often repeat a value; in the bytes, that needs no decoding.
        if (reader.inBytes()) {
            const QByteArrayView bytes = reader.nextBytes();
            if (!hasCurrent || !sameBytes(bytes, currentBytes))
                current = values.intern(reader.decode(bytes));
            currentBytes = bytes;
        } else {
            const QStringView v = reader.next();
            if (!hasCurrent || v != QStringView(values.value(current)))
                current = values.intern(v);
        }
        hasCurrent = true;
    }
    void skip() { reader.skip(); }
    bool hasCurrent = false;
    QByteArrayView currentBytes;
    const QString &value() const { return values.value(current); }
    const CellText &cell() const { return values.cell(current); }
};

} // namespace

// The numbers, flags and shared texts of the catalogue lines, read in step from a first line on;
// the category columns hold product i on their line i - 1.
struct ProductList::RowNumbers {
    RowNumbers(const Catalogue &c, qsizetype line)
        : btn(c.BTN_, line), packingUnit(c.PACKINGUNIT_, line), xyno(c.XYNO_, line),
          ulvexType(c.ULVEXTYPE, line), nextLine(line), partNo_(c.PARTNO_, line),
          type_(c.TYPE_, line), pic_(c.PIC_, line), sig_(c.SIG_, line), sym_(c.SYM_, line),
          sortType_(c.SORTTYPE_, line),
          hasAcc_(c.HASACC_, line), tree_{TextTable::Reader(c.TreeNode[0], line - 1),
                                          TextTable::Reader(c.TreeNode[1], line - 1),
                                          TextTable::Reader(c.TreeNode[2], line - 1),
                                          TextTable::Reader(c.TreeNode[3], line - 1),
                                          TextTable::Reader(c.TreeNode[4], line - 1)}
    {
    }
    // Reads catalogue line `line` (not before the next one), passing over the lines before it;
    // gives its part number, which lives until the next read.
    QStringView read(qsizetype line)
    {
        for (; nextLine < line; ++nextLine) {
            for (SharedColumn *col : {&btn, &packingUnit, &xyno, &ulvexType})
                col->skip();
            for (TextTable::Reader *r :
                 {&partNo_, &type_, &pic_, &sig_, &sym_, &sortType_, &hasAcc_, &tree_[0], &tree_[1],
                  &tree_[2], &tree_[3], &tree_[4]})
                r->skip();
        }
        ++nextLine;
        for (SharedColumn *col : {&btn, &packingUnit, &xyno, &ulvexType})
            col->next();
        type = type_.nextCell();
        pic = pic_.nextCell();
        sig = sig_.nextCell();
        sym = sym_.nextCell();
        sortType = nextNumber(sortType_).value_or(0);
        hasAccessories = !nextIsEmpty(hasAcc_);
        for (std::size_t n = 0; n < 5; ++n)
            treeNode[n] = categoryNumber(tree_[n]);
        return partNo_.next(partNo);
    }

    int sortType = 0;
    bool hasAccessories = false;
    std::array<std::uint16_t, 5> treeNode{};
    SharedColumn btn, packingUnit, xyno, ulvexType;
    CellText partNo, type, pic, sig, sym;
    // Sort groups of the catalogue rows that are not their kind.
    const CellText ordinaryGroup = CellText::shared(u"W"), localFocusGroup = CellText::shared(u"A");

private:
    qsizetype nextLine;
    TextTable::Reader partNo_, type_, pic_, sig_, sym_, sortType_, hasAcc_;
    std::array<TextTable::Reader, 5> tree_;
};

void ProductList::build(std::shared_ptr<const Catalogue> catalogue,
                        const ProductListOptions &options)
{
    waitForIndex();
    m_catalogue = std::move(catalogue);
    m_rows.clear();
    m_language = options.productTextLanguage;
    AdditionalProductsDescription = {};
    const Catalogue &c = *m_catalogue;
    m_rows.reserve(std::size_t(c.productCount() +
                               (options.outdatedProducts ? c.OUTDATEDPRODUCTS.count() : 0)));
    m_visible.clear();
    m_order.clear();
    m_position.clear();
    m_englishOffsets.clear();
    m_english.reset();
    invalidateIndex();

    const ProductListHooks &hooks = *options.hooks;
    int sortOffset = 0;
    if (hooks.additionalProductsSortOnTop())
        sortOffset = hooks.addAdditionalProducts(*this, u'C', 0);

    // The records are written once each, front to back: their pages are mapped in one go.
    MemoryPages::prepareForWrite(m_rows.data(), m_rows.capacity() * sizeof(TListData));

    const std::vector<int> lines = catalogueLines(options);
    // Rows of one catalogue line are made once the designations of the language are at hand:
    // the makers of rows only read them then.
    prepareDesignations(options.productTextLanguage);
    m_lineRow.assign(std::size_t(c.productCount() + 1), -1);
    if (hooks.addsSearchKeyRows())
        addCatalogueRowsInOrder(lines, sortOffset, options);
    else
        addCatalogueRowsInChunks(lines, sortOffset, options);
    if (!hooks.additionalProductsSortOnTop())
        hooks.addAdditionalProducts(*this, u'Z', 100000);
    if (options.outdatedProducts)
        addOutdatedRows(options);
    hooks.finishList(*this);

    m_visible.assign(m_rows.size(), true);
    m_visibleCount = size();
    m_sortColumn = 1;
    m_sortOrder = Qt::AscendingOrder;
    resetOrder();
    sortBy(1, Qt::AscendingOrder);
    // The index is made beside the UI thread; the first search, or the first change of the rows
    // or their order, waits for what is left of it.
    // Once the index has its own copies of the keys, the pages of the tables read for the rows
    // need not stay resident: a row shown later maps its few pages again.
    m_indexBuild = std::async(std::launch::async, [this] {
        buildIndex();
        m_catalogue->releaseProgramPages();
    });
}

std::shared_ptr<const ProductListHooks> NoAddOnRows::instance()
{
    static const auto none = std::make_shared<const NoAddOnRows>();
    return none;
}

ProductList::~ProductList()
{
    waitForIndex();
}

void ProductList::waitForIndex() const
{
    if (m_indexBuild.valid())
        m_indexBuild.get();
}

std::vector<int> ProductList::catalogueLines(const ProductListOptions &options) const
{
    const Catalogue &c = *m_catalogue;
    std::vector<int> lines;
    lines.reserve(std::size_t(c.productCount()));
    if (options.limitedPartNumbers) {
        const TextTable allowed = TextTable::fromLines(*options.limitedPartNumbers);
        TextTable::Reader partNos(c.PARTNO_, 1);
        for (int i = 1; !partNos.atEnd(); ++i)
            if (allowed.IndexOf(partNos.next()) >= 0)
                lines.push_back(i);
        return lines;
    }
    const TextTable *regional = options.range == SalesRange::EU   ? &c.PARTNO_EU
                                : options.range == SalesRange::US ? &c.PARTNO_US
                                                                  : nullptr;
    if (!regional) {
        for (int i = 1; i <= int(c.productCount()); ++i)
            lines.push_back(i);
        return lines;
    }
    // The region lists are ordered subsequences of the catalogue, so one reader walks them in
    // step with the catalogue: no look-up per product. Once the list is used up, no further
    // product is taken.
    TextTable::Reader partNos(c.PARTNO_, 1), regionalLines(*regional, 1);
    if (regionalLines.atEnd())
        return lines;
    QStringView wanted = regionalLines.next();
    for (int i = 1; !partNos.atEnd(); ++i) {
        if (partNos.next() != wanted)
            continue;
        lines.push_back(i);
        if (regionalLines.atEnd())
            break;
        wanted = regionalLines.next();
    }
    return lines;
}

void ProductList::addCatalogueRowsInOrder(const std::vector<int> &lines, int sortOffset,
                                          const ProductListOptions &options)
{
    // Search-key rows follow their catalogue row at once, so the rows are made one by one.
    const ProductListHooks &hooks = *options.hooks;
    RowNumbers numbers(*m_catalogue, 1);
    for (const int i : lines) {
        const QStringView partNo = numbers.read(i);
        fillCatalogueRow(m_rows.emplace_back(), i, partNo, numbers, sortOffset, options);
        m_lineRow[std::size_t(i)] = qint32(size() - 1);
        hooks.decorateRow(m_rows.back());
        hooks.addSearchKeyRows(*this, size() - 1);
    }
}

void ProductList::addCatalogueRowsInChunks(const std::vector<int> &lines, int sortOffset,
                                           const ProductListOptions &options)
{
    // Every catalogue line has its place in the rows in advance, so parts of the catalogue are
    // made side by side on threads of their own, each reading the tables from its first line.
    // The tables they look values up in are made ready before.
    m_catalogue->LocalFocusList(options.region).prepareLookUps();
    const std::size_t first = m_rows.size();
    const std::size_t n = lines.size();
    m_rows.resize(first + n);
    constexpr std::size_t kLeastRowsPerChunk = 6000;
    const std::size_t chunks =
        std::clamp<std::size_t>(std::min<std::size_t>(std::thread::hardware_concurrency(), 4), 1,
                                std::max<std::size_t>(1, n / kLeastRowsPerChunk));
    auto make = [this, &lines, first, n, chunks, sortOffset, &options](std::size_t k) {
        const std::size_t from = n * k / chunks, to = n * (k + 1) / chunks;
        if (from == to)
            return;
        RowNumbers numbers(*m_catalogue, lines[from]);
        for (std::size_t j = from; j < to; ++j) {
            const QStringView partNo = numbers.read(lines[j]);
            fillCatalogueRow(m_rows[first + j], lines[j], partNo, numbers, sortOffset, options);
            m_lineRow[std::size_t(lines[j])] = qint32(first + j);
        }
    };
    std::vector<std::future<void>> others;
    for (std::size_t k = 1; k < chunks; ++k)
        others.push_back(std::async(std::launch::async, make, k));
    make(0);
    for (std::future<void> &f : others)
        f.get();
    const ProductListHooks &hooks = *options.hooks;
    for (std::size_t j = first; j < m_rows.size(); ++j)
        hooks.decorateRow(m_rows[j]);
}

void ProductList::fillCatalogueRow(TListData &r, qsizetype i, QStringView partNo,
                                   RowNumbers &numbers, int sortOffset,
                                   const ProductListOptions &options) const
{
    const Catalogue &c = *m_catalogue;
    r.sourceLine = int(i);
    r.PARTNO_ = std::move(numbers.partNo);
    r.TYPE_ = std::move(numbers.type);
    r.BTN_ = numbers.btn.cell();
    r.SEG_ = c.LocalFocusList(options.region).IndexOf(partNo) >= 0 ? numbers.localFocusGroup
             : r.BTN_.isEmpty()                                    ? numbers.ordinaryGroup
                                                                   : r.BTN_;
    r.PACKINGUNIT_ = numbers.packingUnit.cell();
    r.SORTTYPE_ = numbers.sortType + sortOffset;
    r.PIC_ = std::move(numbers.pic);
    r.SIG_ = std::move(numbers.sig);
    r.SYM_ = std::move(numbers.sym);
    r.XYNO_ = numbers.xyno.cell();
    r.ULVEXTYPE = numbers.ulvexType.cell();
    r.HASACC_ = numbers.hasAccessories;
    if (options.localCatAvailable)
        r.PDF_ = c.PDF_.at(i).toLatin1();
    std::copy(numbers.treeNode.begin(), numbers.treeNode.end(), r.TreeNode_.begin());
    r.DESCRIPTION_ = numbers.xyno.values.companion(
        numbers.xyno.current, [this, &c, &options](const QString &code) {
            return designation(c.BNN_ID.IndexOf(code), options.productTextLanguage);
        });
}

void ProductList::prepareDesignations(int language) const
{
    m_catalogue->BNN_ID.prepareLookUps();
    for (qsizetype j = m_catalogue->BNN_ID.count() - 1; j >= 0; --j)
        designation(j, language);
}

const CellText &ProductList::designation(qsizetype j, int language) const
{
    // Few texts, each shared by many rows: one cell per text of the language, made on first use.
    static const CellText none;
    const Catalogue &c = *m_catalogue;
    if (j < 0)
        return none;
    if (language != m_designationsLanguage) {
        m_designations.clear();
        m_designationsLanguage = language;
    }
    if (std::size_t(j) >= m_designations.size())
        m_designations.resize(std::size_t(j) + 1);
    auto &cell = m_designations[std::size_t(j)];
    if (!cell)
        cell = CellText::shared(c.descriptionAt(j, language));
    return *cell;
}

qsizetype ProductList::outdatedTranslation(QStringView description, int language) const
{
    const Catalogue &c = *m_catalogue;
    const qsizetype b = c.productTextBlockSize();
    if (!m_english) {
        m_english = c.designations(4);
        for (qsizetype m = 0; m < b && std::size_t(m) < m_english->size(); ++m)
            m_englishOffsets[QStringView((*m_english)[std::size_t(m)])].push_back(int(m));
    }
    // Each equal line of the English block, in order, replaces the text; a later line is
    // compared with the text already replaced.
    int after = -1;
    QString replaced;
    for (;;) {
        const auto it = m_englishOffsets.constFind(description);
        if (it == m_englishOffsets.cend())
            break;
        const auto next = std::upper_bound(it->begin(), it->end(), after);
        if (next == it->end())
            break;
        after = *next;
        replaced = c.descriptionAt(after, language);
        description = replaced;
    }
    return after;
}

// The three fields of line k of the outdated products: part number, type code, description.
// They point into the table, as the catalogue rows do.
struct ProductList::OutdatedFields {
    CellText partNo, type, description;
    QStringView descriptionText;
};

ProductList::OutdatedFields ProductList::outdatedFields(qsizetype k) const
{
    const TextTable &t = m_catalogue->OUTDATEDPRODUCTS;
    const QStringView line = t.at(k);
    const qsizetype s1 = line.indexOf(u';');
    const qsizetype s2 = s1 < 0 ? -1 : line.indexOf(u';', s1 + 1);
    const qsizetype s3 = s2 < 0 ? -1 : line.indexOf(u';', s2 + 1);
    auto field = [&t, &line, k](qsizetype from, qsizetype to) {
        to = to < 0 ? line.size() : to;
        return from >= to ? CellText() : t.cell(k, from, to - from);
    };
    OutdatedFields f;
    f.partNo = field(0, s1);
    if (s1 >= 0)
        f.type = field(s1 + 1, s2);
    if (s2 >= 0) {
        f.description = field(s2 + 1, s3);
        f.descriptionText = line.sliced(s2 + 1, (s3 < 0 ? line.size() : s3) - s2 - 1);
    }
    return f;
}

CellText ProductList::outdatedDescription(const OutdatedFields &f, int language) const
{
    const qsizetype m = outdatedTranslation(f.descriptionText, language);
    return m < 0 ? f.description : designation(m, language);
}

void ProductList::addOutdatedRows(const ProductListOptions &options)
{
    const Catalogue &c = *m_catalogue;
    const CellText group = CellText::shared(u"Y"), kind = CellText::shared(u"O"),
                   packingUnit = CellText::shared(u"1");
    for (qsizetype k = 0; k < c.OUTDATEDPRODUCTS.count(); ++k) {
        OutdatedFields f = outdatedFields(k);
        TListData &r = m_rows.emplace_back();
        r.sourceLine = int(k);
        r.DESCRIPTION_ = outdatedDescription(f, options.productTextLanguage);
        r.PARTNO_ = std::move(f.partNo);
        r.TYPE_ = std::move(f.type);
        options.hooks->decorateRow(r);
        r.SEG_ = group;
        r.PACKINGUNIT_ = packingUnit;
        r.SORTTYPE_ = 70000 + int(k);
        r.BTN_ = kind;
        r.TreeNode_[0] = 9999;
    }
}

qsizetype ProductList::appendRow(TListData row)
{
    waitForIndex();
    m_rows.push_back(std::move(row));
    if (!m_visible.empty() || !m_order.empty()) {
        // Rows added after the build (accessory hooks) go to the end of the list.
        m_visible.push_back(true);
        ++m_visibleCount;
        m_order.push_back(int(m_rows.size() - 1));
        m_position.push_back(int(m_order.size() - 1));
        invalidateIndex();
    }
    return size() - 1;
}

void ProductList::resetOrder()
{
    m_order.resize(m_rows.size());
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        m_order[r] = int(r);
    m_position = m_order;
}

// ---- order and visibility ----------------------------------------------------------------------

namespace {

int naturalCompare(const CellText &a, const CellText &b)
{
    return a.withView([&b](QStringView x) {
        return b.withView([x](QStringView y) { return TextUtils::NaturalCompare(x, y); });
    });
}

} // namespace

int ProductList::compareRows(const TListData &a, const TListData &b, int column)
{
    using TextUtils::NaturalCompare;
    switch (column) {
    case 0:
        return a.SEG_.compare(b.SEG_);
    case 1:
        return a.SORTTYPE_ < b.SORTTYPE_ ? -1 : (a.SORTTYPE_ > b.SORTTYPE_ ? 1 : 0);
    case 2:
        return naturalCompare(a.PARTNO_, b.PARTNO_);
    case 3:
        return naturalCompare(a.DESCRIPTION_, b.DESCRIPTION_);
    case 4:
        return naturalCompare(a.PACKINGUNIT_, b.PACKINGUNIT_);
    case 14:
        return naturalCompare(a.TYPE_, b.TYPE_);
    default:
        if (column >= 5 && column <= 13)
            return NaturalCompare(a.AdditionalInformation[std::size_t(column - 5)],
                                  b.AdditionalInformation[std::size_t(column - 5)]);
        return 0;
    }
}

void ProductList::sortBy(int column, Qt::SortOrder order)
{
    waitForIndex();
    m_sortColumn = column;
    m_sortOrder = order;
    if (column == 0 || column == 1) {
        // Catalogue order and sort group, the sorts of the start: the keys side by side keep the
        // sort in the cache, where comparing the rows themselves would miss it at every step.
        std::vector<int> key = column == 1 ? catalogueOrderKeys() : sortGroupKeys();
        // Rows of one catalogue position (a product and its customer search-key rows) stand in
        // the order they were made, whichever way the list is sorted: the key rows right after
        // their product, so the product is the first of its part number.
        const bool keepMadeOrder = column == 1;
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&key, order, keepMadeOrder](int x, int y) {
                             const int a = key[std::size_t(x)], b = key[std::size_t(y)];
                             if (a == b)
                                 return keepMadeOrder && x < y;
                             return order == Qt::AscendingOrder ? a < b : a > b;
                         });
    } else {
        std::stable_sort(m_order.begin(), m_order.end(), [this, column, order](int x, int y) {
            const int c = compareRows(m_rows[std::size_t(x)], m_rows[std::size_t(y)], column);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    }
    m_position.resize(m_order.size());
    for (std::size_t p = 0; p < m_order.size(); ++p)
        m_position[std::size_t(m_order[p])] = int(p);
    // The keys stay sorted; only their list positions change.
    if (m_index.isBuilt()) {
        m_index.reposition(m_position);
        m_indexPositionsStale = false;
    }
}

std::vector<int> ProductList::catalogueOrderKeys() const
{
    std::vector<int> key(m_rows.size());
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        key[r] = m_rows[r].SORTTYPE_;
    return key;
}

std::vector<int> ProductList::sortGroupKeys() const
{
    // A handful of groups: each row's key is the rank of its group, in the order of compareRows.
    QHash<QString, int> rank;
    for (const TListData &r : m_rows)
        rank.insert(r.SEG_.toString(), 0);
    QStringList groups = rank.keys();
    std::sort(groups.begin(), groups.end(),
              [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    for (int k = 0; k < groups.size(); ++k)
        rank[groups[k]] = k;
    std::vector<int> key(m_rows.size());
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        key[r] = rank.value(m_rows[r].SEG_.toString());
    return key;
}

void ProductList::setVisible(qsizetype r, bool visible)
{
    if (m_visible[std::size_t(r)] == visible)
        return;
    m_visible[std::size_t(r)] = visible;
    m_visibleCount += visible ? 1 : -1;
}

void ProductList::setAllVisible(bool visible)
{
    m_visible.assign(m_rows.size(), visible);
    m_visibleCount = visible ? size() : 0;
}

void ProductList::assignVisible(std::vector<bool> visible)
{
    visible.resize(m_rows.size(), false);
    m_visibleCount = std::count(visible.begin(), visible.end(), true);
    m_visible = std::move(visible);
}

// ---- search index ------------------------------------------------------------------------------

const SearchIndex &ProductList::searchIndex() const
{
    waitForIndex();
    if (!m_index.isBuilt()) {
        buildIndex();
        m_indexPositionsStale = false;
    } else if (m_indexPositionsStale) {
        m_index.reposition(m_position);
        m_indexPositionsStale = false;
    }
    return m_index;
}

CompiledSearchOrders ProductList::compiledSearchOrders() const
{
    const Catalogue *c = m_catalogue.get();
    if (!c || c->TYPE_.count() != c->PARTNO_.count() ||
        m_lineRow.size() != std::size_t(c->productCount() + 1))
        return {};
    return CompiledSearchOrders(c->searchOrders(), c->productCount());
}

void ProductList::buildIndex() const
{
    // The catalogue lines' keys come in their compiled order when the release has one.
    m_index.build(m_rows, m_position, compiledSearchOrders(), m_lineRow);
}

void ProductList::setAccessoryFlags(qsizetype r, bool isAccCategory, bool isAccessory)
{
    waitForIndex();
    TListData &row = m_rows[std::size_t(r)];
    row.IsAccCategory = isAccCategory;
    row.IsAccessory = isAccessory;
    m_index.setAccessory(qint32(r), isAccCategory || isAccessory);
    m_indexPositionsStale = true;
}

void ProductList::setFilterFlag(qsizetype r, int n, bool member)
{
    // Filter flags are not searched, so the index stays as it is.
    m_rows[std::size_t(r)].Filter_[std::size_t(n)] = member;
}

void ProductList::addTreeNode(qsizetype r, std::uint16_t id)
{
    // Categories are not searched either.
    auto &nodes = m_rows[std::size_t(r)].TreeNode_;
    for (std::size_t k = 5; k < 9; ++k)
        if (nodes[k] == 0) {
            nodes[k] = id;
            return;
        }
    nodes[9] = id;
}

int ProductList::firstPosition(SearchIndex::Column column, QStringView text,
                               SearchIndex::Match match, bool withAccessories) const
{
    return searchIndex().firstPosition(m_rows, column, text, match, withAccessories);
}

SearchIndex::TemplateHit ProductList::firstTemplate(QStringView text, bool strokeIsNumber) const
{
    return searchIndex().firstTemplate(text, strokeIsNumber);
}

// ---- look-ups ----------------------------------------------------------------------------------

int ProductList::indexOfPartNo(QStringView partNo) const
{
    return rowAt(firstPosition(SearchIndex::PartNo, partNo, SearchIndex::Match::Exact, true));
}

const TListData *ProductList::GetDataForPartNo(QStringView partNo) const
{
    const int r = indexOfPartNo(partNo);
    const TListData *found = r < 0 ? nullptr : &m_rows[std::size_t(r)];
    // Only expanded rows have accessory rows, and few rows are expanded: each is asked whether
    // it stands before the best hit so far and holds the part number.
    int at = r < 0 ? std::numeric_limits<int>::max() : positionOf(r);
    for (const auto &[top, rows] : m_accessoryRows) {
        const int p = positionOf(top);
        if (p >= at)
            continue;
        const auto hit = std::find_if(rows.begin(), rows.end(),
                                      [partNo](const TListData &d) { return d.PARTNO_ == partNo; });
        if (hit != rows.end()) {
            found = &*hit;
            at = p;
        }
    }
    return found;
}

const TListData *
ProductList::firstRowWhere(const std::function<bool(const TListData &)> &matches) const
{
    const TListData *found = nullptr;
    int at = std::numeric_limits<int>::max();
    for (int p = 0; p < int(m_order.size()); ++p)
        if (matches(m_rows[std::size_t(m_order[std::size_t(p)])])) {
            found = &m_rows[std::size_t(m_order[std::size_t(p)])];
            at = p;
            break;
        }
    // As in GetDataForPartNo: the few expanded rows before the hit are asked too.
    for (const auto &[top, rows] : m_accessoryRows) {
        const int p = positionOf(top);
        if (p >= at)
            continue;
        const auto hit = std::find_if(rows.begin(), rows.end(), [&matches](const TListData &d) {
            return !d.IsAccCategory && matches(d);
        });
        if (hit != rows.end()) {
            found = &*hit;
            at = p;
        }
    }
    return found;
}

void ProductList::setAccessoryRows(qsizetype topRow, std::vector<TListData> rows)
{
    if (topRow < 0 || topRow >= size())
        return;
    if (rows.empty())
        m_accessoryRows.erase(int(topRow));
    else
        m_accessoryRows[int(topRow)] = std::move(rows);
}

#define ORVANTA_FIELD_GETTER(Name, Field)                                                          \
    QString ProductList::Name(QStringView partNo) const                                            \
    {                                                                                              \
        const TListData *d = GetDataForPartNo(partNo);                                             \
        return d ? QString(d->Field) : QString();                                                  \
    }
ORVANTA_FIELD_GETTER(GetBNNForPartNo, DESCRIPTION_)
ORVANTA_FIELD_GETTER(GetPICForPartNo, PIC_)
ORVANTA_FIELD_GETTER(GetSIGForPartNo, SIG_)
ORVANTA_FIELD_GETTER(GetSYMForPartNo, SYM_)
ORVANTA_FIELD_GETTER(GetBTNForPartNo, BTN_)
#undef ORVANTA_FIELD_GETTER

int ProductList::FindItemInProductList(QStringView text) const
{
    if (text.isEmpty())
        return -1;
    if (MatchText::TryStrToInt(text))
        return rowAt(firstPosition(SearchIndex::PartNo, text));
    return rowAt(firstPosition(SearchIndex::Type, text.toString().toUpper()));
}

QString ProductList::IsDIZPart(const QString &partNo, int category) const
{
    if (!MatchText::StartsWith(u"-", partNo))
        return partNo;
    // A category outside the ten groups is taken as group 1 rather than read out of range.
    const int group = category - 9000;
    return AdditionalProductsDescription[std::size_t(group >= 0 && group < 10 ? group : 0)];
}

QString ProductList::cellText(const TListData &r, int column) const
{
    switch (column) {
    case 1:
        return r.TYPE_;
    case 2:
        return IsDIZPart(r.PARTNO_, r.TreeNode_[0]);
    case 3:
        return r.DESCRIPTION_;
    case 4:
        return r.PACKINGUNIT_;
    default:
        if (column >= 5 && column <= 13 && !r.IsAccCategory)
            return r.AdditionalInformation[std::size_t(column - 5)];
        return {};
    }
}

void ProductList::retranslate(int language)
{
    waitForIndex();
    if (!m_catalogue)
        return;
    m_language = language;
    const Catalogue &c = *m_catalogue;
    for (TListData &r : m_rows) {
        if (r.BTN_ == u"O" && r.sourceLine >= 0) {
            r.DESCRIPTION_ = outdatedDescription(outdatedFields(r.sourceLine), language);
        } else if (!r.XYNO_.isEmpty() && r.BTN_ != u"A") {
            r.DESCRIPTION_ = r.XYNO_.withView(
                [&](QStringView code) { return designation(c.BNN_ID.IndexOf(code), language); });
        }
    }
}

std::size_t ProductList::memoryBytes() const
{
    waitForIndex();
    // Row records, the order and the search index; texts taken from the tables share the
    // catalogue's storage and are counted there.
    return m_rows.capacity() * sizeof(TListData) + m_order.capacity() * sizeof(int) * 2 +
           m_visible.capacity() / 8 + m_index.memoryBytes();
}
