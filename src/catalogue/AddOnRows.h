#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/CategoryTree.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"

#include <memory>
#include <vector>

// Where the customer add-on files meet the product list: filter membership and additional
// information of every row, the customer search-key rows and the additional products.
namespace AddOn {

// searchKeyPanelShown: the search-key rows only exist while the window shows the key panel.
std::shared_ptr<const ProductListHooks> makeProductListHooks(std::shared_ptr<const Data> data,
                                                             bool searchKeyPanelShown);

// The customer's own category nodes (ids from 8000) of the tree-node file: node lines
// "id;parent;flag", their captions and, per line, the part numbers it holds.
struct AdditionalTreeNodes {
    QStringList lines;
    QStringList names;
    std::vector<QStringList> members;
};
AdditionalTreeNodes additionalTreeNodes(const TreeNodesFile &file);
// Puts the first row of each member part number into its node.
void markAdditionalTreeNodes(const AdditionalTreeNodes &nodes, ProductList &list);

// What the add-on data adds to the category tree. searchKeyPanelShown: the search-key node only
// exists while the window shows the key panel.
CategoryTreeExtras treeExtras(const Data &data, bool searchKeyPanelShown);

// The customer keys as the fast-type pass sees them, in list order.
std::vector<FastTypeKey> fastTypeKeys(const Data &data);

} // namespace AddOn
