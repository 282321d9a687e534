/*
 * Builds the category tree as a flat vector of nodes linked by parent index and child lists, and
 * narrows a ProductList to a clicked node. build adds catalogue table lines, then the customer's
 * lines, then the special nodes. A parent is found only when it was added earlier, because look-up
 * goes through the first node recorded for an id. apply sets all visibility flags in one pass over
 * the rows by node kind: all rows, customer search keys, one of nine product-filter flags, or
 * membership in the subtree through a bit set of ids. The rows' category numbers are cached
 * between clicks. rename changes captions without rebuilding.
 */
#include "CategoryTree.h"

#include "catalogue/Catalogue.h"
#include "catalogue/ProductList.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int kMaxId = 10000; // ids are 16-bit category numbers below 10000

// Field f (from 1) of a ";"-separated line.
QStringView field(QStringView line, int f)
{
    // Skips f - 1 semicolons; a line with too few fields gives an empty view. For "12;3;X", field
    // 2 is "3" and field 4 is empty.
    qsizetype start = 0;
    for (int i = 1; i < f; ++i) {
        const qsizetype semi = line.indexOf(u';', start);
        if (semi < 0)
            return {};
        start = semi + 1;
    }
    const qsizetype end = line.indexOf(u';', start);
    // The last field runs to the end of the line.
    return line.mid(start, end < 0 ? -1 : end - start);
}

inline bool holds(const TListData &row, std::uint16_t id)
{
    // Linear scan over the row's category numbers.
    for (std::uint16_t n : row.TreeNode_)
        if (n == id)
            return true;
    return false;
}

} // namespace

int CategoryTree::nodeNameSlot(int language)
{
    // Estonian and Catalan have no category names of their own: English and Spanish stand in.
    if (language == 99)
        return 4;
    if (language == 98)
        return 6;
    return language;
}

int CategoryTree::renameNameSlot(int language)
{
    // A later switch reads the slots the table keeps for Estonian and Catalan.
    if (language == 99)
        return 27;
    if (language == 98)
        return 26;
    return language;
}

int CategoryTree::addNode(int parentIndex, TTreeData data, int tableLine)
{
    // The new node's index is the vector size before the push.
    const int index = int(m_nodes.size());
    const int id = data.Id;
    m_nodes.push_back({std::move(data), parentIndex, {}, tableLine});
    if (parentIndex >= 0)
        m_nodes[std::size_t(parentIndex)].children.push_back(index);
    else
        m_top.push_back(index);
    // Only the first node with an id is recorded, so later duplicates are never found by id. Ids
    // of 0 or outside the range are not recorded at all.
    if (id > 0 && id < kMaxId && m_firstById[std::size_t(id)] < 0)
        m_firstById[std::size_t(id)] = index;
    return index;
}

int CategoryTree::FindTreeNodeById(int id) const
{
    // Before any build the table is empty, so every id gives -1.
    if (id <= 0 || id >= kMaxId || m_firstById.empty())
        return -1;
    return m_firstById[std::size_t(id)];
}

void CategoryTree::addLines(const QStringList &lines,
                            const std::function<QString(qsizetype)> &caption, bool fromTable)
{
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QStringView line = lines[k];
        TTreeData d;
        // A field that is not a number reads as 0, which is never recorded as an id.
        d.Id = field(line, 1).toInt();
        d.Flag = field(line, 3) == u"X";
        d.Name = caption(k);
        // A parent that is not (yet) in the tree puts the node at the top level.
        addNode(FindTreeNodeById(field(line, 2).toInt()), std::move(d), fromTable ? int(k) : -1);
    }
}

void CategoryTree::build(const Catalogue &catalogue, int language, const CategoryTreeExtras &extras)
{
    m_nodes.clear();
    m_top.clear();
    // Every build starts with no recorded ids.
    m_firstById.assign(kMaxId, -1);
    const int slot = nodeNameSlot(language);
    const TextTable &table = catalogue.TREENODES_;
    QStringList lines;
    lines.reserve(table.count());
    for (qsizetype k = 0; k < table.count(); ++k)
        lines << table.string(k);
    // The extra 20 slots hold the special nodes: at most 1 search-key node, 9 filter nodes, 1
    // outdated node and 9 group nodes.
    m_nodes.reserve(std::size_t(lines.size() + extras.additionalNodes.size() + 20));
    addLines(
        lines, [&](qsizetype k) { return catalogue.NodeName(k, slot); }, true);
    addLines(
        extras.additionalNodes, [&](qsizetype k) { return extras.additionalNodeNames.value(k); },
        false);
    if (extras.searchKeyCaption)
        addNode(-1, {*extras.searchKeyCaption, kSearchKeys, false}, -1);
    for (int n = 1; n <= 9; ++n)
        if (const QString &c = extras.productFilterCaptions[std::size_t(n - 1)]; !c.isEmpty())
            addNode(-1, {c, kSearchKeys + n, false}, -1);
    // The outdated node is always added, even with an empty caption.
    addNode(-1, {extras.outdatedCaption, kOutdated, false}, -1);
    for (int n = 1; n <= 9; ++n)
        if (const QString &c = extras.additionalProductGroups[std::size_t(n - 1)]; !c.isEmpty())
            addNode(-1, {c, 8999 + n, false}, -1);
}

void CategoryTree::rename(const Catalogue &catalogue, int language, const QString &outdatedCaption)
{
    const int slot = renameNameSlot(language);
    for (Node &n : m_nodes) {
        // Only nodes read from the catalogue table are renamed. The customer's nodes have
        // tableLine -1 and keep their caption.
        if (n.tableLine >= 0)
            n.data.Name = catalogue.NodeName(n.tableLine, slot);
        else if (n.data.Id == kOutdated)
            n.data.Name = outdatedCaption;
    }
}

std::vector<int> CategoryTree::treeOrder() const
{
    std::vector<int> out;
    out.reserve(m_nodes.size());
    // The top nodes are pushed reversed so the first one is popped first; with the same step for
    // children, the output is depth-first in tree order.
    std::vector<int> stack(m_top.rbegin(), m_top.rend());
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        out.push_back(i);
        const auto &c = m_nodes[std::size_t(i)].children;
        stack.insert(stack.end(), c.rbegin(), c.rend());
    }
    return out;
}

void CategoryTree::markSubtree(int nodeIndex, std::vector<std::uint64_t> &bits) const
{
    std::vector<int> stack{nodeIndex};
    while (!stack.empty()) {
        const Node &n = m_nodes[std::size_t(stack.back())];
        stack.pop_back();
        // Ids are compared as 16-bit numbers, as the rows hold them.
        const auto id = std::uint16_t(n.data.Id);
        // Word id >> 6, bit id & 63: id 8500 sets bit 52 of word 132.
        bits[id >> 6] |= std::uint64_t(1) << (id & 63);
        stack.insert(stack.end(), n.children.begin(), n.children.end());
    }
}

const std::vector<CategoryTree::RowNodes> &CategoryTree::rowNodes(const ProductList &list) const
{
    // The cache is rebuilt when the list object or its row count differs from the last call.
    if (m_rowNodesOf != &list || qsizetype(m_rowNodes.size()) != list.size()) {
        m_rowNodes.resize(std::size_t(list.size()));
        for (qsizetype r = 0; r < list.size(); ++r)
            m_rowNodes[std::size_t(r)] = list.row(r).TreeNode_;
        m_rowNodesOf = &list;
    }
    return m_rowNodes;
}

qsizetype CategoryTree::apply(int nodeIndex, ProductList &list, const RowFilter &filter,
                              const CustomerKeysByPart *keys) const
{
    const ProductList &rowsOf = list; // reading must not touch the search index
    const std::size_t rows = std::size_t(list.size());
    // Node -1 counts as id 0: every row, through the filters.
    const int id = nodeIndex >= 0 ? m_nodes[std::size_t(nodeIndex)].data.Id : 0;
    const bool filtered = filter.anyActive();
    std::vector<bool> visible(rows, false);
    if (id == 0) {
        for (std::size_t r = 0; r < rows; ++r)
            visible[r] = !filtered || filter.ProductMatchesFilter(rowsOf.row(qsizetype(r)));
    } else if (id == kSearchKeys) {
        for (std::size_t r = 0; r < rows; ++r) {
            const TListData &row = rowsOf.row(qsizetype(r));
            visible[r] = keys && keys->anyAppliesTo(row, true);
        }
    } else if (id > kSearchKeys && id <= kSearchKeys + 9) {
        for (std::size_t r = 0; r < rows; ++r)
            visible[r] = rowsOf.row(qsizetype(r)).Filter_[std::size_t(id - kSearchKeys - 1)];
    } else {
        // 1024 words of 64 bits cover every 16-bit id.
        std::vector<std::uint64_t> bits(65536 / 64, 0);
        markSubtree(nodeIndex, bits);
        bits[0] &= ~std::uint64_t(1); // 0 is "no category"
        const std::vector<RowNodes> &nodes = rowNodes(rowsOf);
        for (std::size_t r = 0; r < rows; ++r) {
            bool in = false;
            for (std::uint16_t n : nodes[r])
                in |= (bits[n >> 6] >> (n & 63)) & 1;
            visible[r] = in && (!filtered || filter.ProductMatchesFilter(rowsOf.row(qsizetype(r))));
        }
    }
    // All flags are handed over at once, and the count is read afterwards.
    list.assignVisible(std::move(visible));
    return list.visibleCount();
}

qsizetype CategoryTree::applyPerNode(int nodeIndex, ProductList &list,
                                     const RowFilter &filter) const
{
    // Starts with every row hidden; each node in the subtree then shows the rows that hold its id,
    // through the filter.
    list.setAllVisible(false);
    std::vector<int> stack{nodeIndex};
    while (!stack.empty()) {
        const Node &n = m_nodes[std::size_t(stack.back())];
        stack.pop_back();
        const auto id = std::uint16_t(n.data.Id);
        for (qsizetype r = 0; r < list.size(); ++r) {
            const TListData &row = std::as_const(list).row(r);
            if (holds(row, id))
                list.setVisible(r, !filter.anyActive() || filter.ProductMatchesFilter(row));
        }
        // Children are pushed reversed so they are visited in tree order.
        stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
    }
    return list.visibleCount();
}
