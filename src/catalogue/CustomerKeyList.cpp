/*
 * Serves customer search keys from the add-on data's key store when one is loaded, and otherwise
 * from the list's own vector. Each query branches on store(), and at() assembles a key from the
 * store's columns.
 */
#include "CustomerKeyList.h"

CustomerKeyList::CustomerKeyList(std::shared_ptr<const AddOn::Data> data) : m_data(std::move(data))
{
}

const AddOn::SearchKeyStore *CustomerKeyList::store() const
{
    // Null when there is no data or no search-key file, which selects the own vector.
    return m_data && m_data->searchKeys ? &m_data->searchKeys->keys : nullptr;
}

qsizetype CustomerKeyList::size() const
{
    const AddOn::SearchKeyStore *s = store();
    return s ? qsizetype(s->size()) : qsizetype(m_own.size());
}

CustomerSearchKey CustomerKeyList::at(qsizetype i) const
{
    if (const AddOn::SearchKeyStore *s = store()) {
        const auto k = std::size_t(i);
        return {s->PartNo(k), s->CustPartNo(k), s->ID1(k), s->ID2(k)};
    }
    return m_own[std::size_t(i)];
}

void CustomerKeyList::forEachOfPart(
    const QString &partNo, const std::function<bool(qsizetype, const CustomerSearchKey &)> &f) const
{
    if (const AddOn::SearchKeyStore *s = store()) {
        // The callback's false result stops the store's walk, as it stops the loop below.
        s->forEachOfPart(partNo, [&](std::size_t i) { return f(qsizetype(i), at(qsizetype(i))); });
        return;
    }
    for (std::size_t i = 0; i < m_own.size(); ++i)
        if (m_own[i].PartNo == partNo && !f(qsizetype(i), m_own[i]))
            return;
}

std::optional<CustomerSearchKey> CustomerKeyList::firstWithID1(const QString &ID1) const
{
    if (const AddOn::SearchKeyStore *s = store()) {
        // An empty ID1 skips the store's code look-up and falls through to a scan for the first
        // key without an ID1.
        const qsizetype k = ID1.isEmpty() ? -1 : s->firstWithID1(ID1);
        if (k >= 0)
            return at(k);
        // Keys without an ID1 are not in the store's look-up by code.
        if (ID1.isEmpty())
            for (std::size_t i = 0; i < s->size(); ++i)
                if (!s->hasID1(i))
                    return at(qsizetype(i));
        return std::nullopt;
    }
    for (const CustomerSearchKey &k : m_own)
        if (k.ID1 == ID1)
            return k;
    return std::nullopt;
}

std::optional<CustomerSearchKey>
CustomerKeyList::firstWithCustPartNo(const QString &custPartNo) const
{
    if (const AddOn::SearchKeyStore *s = store()) {
        // The candidates are compared for exact equality, so a longer number that merely begins
        // with custPartNo is not returned.
        for (const quint32 k : s->keysBeginningWith(custPartNo))
            if (s->CustPartNo(k) == custPartNo)
                return at(qsizetype(k));
        return std::nullopt;
    }
    for (const CustomerSearchKey &k : m_own)
        if (k.CustPartNo == custPartNo)
            return k;
    return std::nullopt;
}
