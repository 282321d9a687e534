#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/Matcher.h"
#include "catalogue/ProductList.h"

#include <memory>
#include <vector>

// Where the customer add-on files meet the product list: filter membership and additional
// information of every row, the customer search-key rows and the additional products.
namespace AddOn {

// searchKeyPanelShown: the search-key rows only exist while the window shows the key panel.
ProductListHooks makeProductListHooks(std::shared_ptr<const Data> data, bool searchKeyPanelShown);

// The customer keys as the fast-type pass sees them, in list order.
std::vector<FastTypeKey> fastTypeKeys(const Data &data);

} // namespace AddOn
