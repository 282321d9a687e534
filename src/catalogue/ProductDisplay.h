#pragma once

// Shows the product focused in the product list: the detail panel and what follows it (the
// history's timer, the category count). The main window implements it.
class ProductDisplay {
public:
    virtual ~ProductDisplay() = default;
    // keepCustNo: the customer number chosen in the key box stays (a customer-key search).
    virtual void ShowProductInformation(bool keepCustNo) = 0;
};
