#pragma once

#include "catalogue/AddOnFiles.h"
#include "catalogue/RowFilter.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

// The customer's search keys as the detail panel and the parts lists ask for them. The loaded
// keys stay in their store (a file may hold millions) and each is made when asked for; a list of
// its own serves keys made by hand.
class CustomerKeyList {
public:
    CustomerKeyList() = default;
    CustomerKeyList(std::initializer_list<CustomerSearchKey> keys) : m_own(keys) {}
    explicit CustomerKeyList(std::shared_ptr<const AddOn::Data> data);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    CustomerSearchKey at(qsizetype i) const;
    // f(index, key) for the keys of a part number in list order, until f returns false.
    void forEachOfPart(const QString &partNo,
                       const std::function<bool(qsizetype, const CustomerSearchKey &)> &f) const;
    // The first key in list order with this ID1, or with this customer part number.
    std::optional<CustomerSearchKey> firstWithID1(const QString &ID1) const;
    std::optional<CustomerSearchKey> firstWithCustPartNo(const QString &custPartNo) const;

private:
    const AddOn::SearchKeyStore *store() const;
    std::vector<CustomerSearchKey> m_own;
    std::shared_ptr<const AddOn::Data> m_data;
};
