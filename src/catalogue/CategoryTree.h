#pragma once

#include "catalogue/RowFilter.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class Catalogue;
class ProductList;

// The node data of the category tree.
struct TTreeData {
    QString Name;
    int Id = 0;
    bool Flag = false; // the node has subcategories
};

// What the customer's files and the settings add to the catalogue's categories.
struct CategoryTreeExtras {
    // Additional tree nodes: lines "id;parent;flag" with their captions (same count).
    QStringList additionalNodes;
    QStringList additionalNodeNames;
    // Node 8500 (customer search keys) when set.
    std::optional<QString> searchKeyCaption;
    // Nodes 8501 to 8509: the captions of the product filters shown in the tree (empty: none).
    std::array<QString, 9> productFilterCaptions;
    QString outdatedCaption; // node 9999
    // Nodes 9000 to 9008: captions of the additional-products groups 1 to 9 (empty: none).
    std::array<QString, 9> additionalProductGroups;
};

// The category tree: catalogue categories, the customer's additional nodes and the special nodes
// (search keys, product filters, outdated and additional products). Built once; a click narrows
// a ProductList to a node.
class CategoryTree {
public:
    static constexpr int kSearchKeys = 8500;
    static constexpr int kOutdated = 9999;

    struct Node {
        TTreeData data;
        int parent = -1; // node index, -1 at the top level
        std::vector<int> children;
        int tableLine = -1; // line of the catalogue's node table; -1 for the other nodes
    };

    // The slot of the category-name table for a product-text language (28 names per node). The
    // build reads English (4) for Estonian (99) and Spanish (6) for Catalan (98); a later
    // language switch reads their own slots 27 and 26.
    static int nodeNameSlot(int productTextLanguage);
    static int renameNameSlot(int productTextLanguage);

    void build(const Catalogue &catalogue, int productTextLanguage,
               const CategoryTreeExtras &extras = {});
    // Renames the catalogue's nodes for another product-text language, each by its own table
    // line, and the outdated node; the customer's and the other special nodes keep their captions.
    void rename(const Catalogue &catalogue, int productTextLanguage,
                const QString &outdatedCaption);

    int size() const { return int(m_nodes.size()); }
    const Node &node(int i) const { return m_nodes[std::size_t(i)]; }
    const std::vector<int> &topLevel() const { return m_top; }
    // First node in tree order with that id; -1 for none and for id 0 (the top level).
    int FindTreeNodeById(int id) const;
    // Node indexes in tree order (depth first), the whole tree.
    std::vector<int> treeOrder() const;

    // Applies a node to the rows: which stay visible under the filter. Returns the number of
    // visible rows. Node -1 or id 0: all rows through the filters.
    qsizetype apply(int nodeIndex, ProductList &list, const RowFilter &filter,
                    const CustomerKeysByPart *keys = nullptr) const;

    // The same result as apply(), the way the rows were once narrowed: one pass over all rows per
    // node of the subtree. Kept as the reference of the tests.
    qsizetype applyPerNode(int nodeIndex, ProductList &list, const RowFilter &filter) const;

private:
    int addNode(int parentIndex, TTreeData data, int tableLine);
    void addLines(const QStringList &lines, const std::function<QString(qsizetype)> &caption,
                  bool fromTable);
    void markSubtree(int nodeIndex, std::vector<std::uint64_t> &bits) const;

    // The category numbers of every row, packed: a click reads 20 bytes a row instead of a
    // whole row record. Rows are never rebuilt, only appended, so the list and its size key it.
    using RowNodes = std::array<std::uint16_t, 10>;
    const std::vector<RowNodes> &rowNodes(const ProductList &list) const;
    mutable std::vector<RowNodes> m_rowNodes;
    mutable const ProductList *m_rowNodesOf = nullptr;

    std::vector<Node> m_nodes;
    std::vector<int> m_top;
    std::vector<int> m_firstById; // id (0..9999) -> first node, -1 when none
};
