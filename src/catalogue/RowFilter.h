#pragma once

#include "catalogue/ListData.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>
#include <vector>

// The type code of a search-key row: ID1, or "ID1 | ID2" when ID2 is set.
QString searchKeyTypeCode(const QString &ID1, const QString &ID2);

// A customer search key (search-key file): the customer's part number and the ID codes that
// stand for one product.
struct CustomerSearchKey {
    QString PartNo;
    QString CustPartNo;
    QString ID1;
    QString ID2;

    QString typeCode() const { return searchKeyTypeCode(ID1, ID2); }
    // The key applies to the row: same part number and, when the key has ID1 and the row is a
    // configurable or stroke row ("F"/"X"), the row's type code is the key's.
    bool appliesTo(const TListData &row, bool onlyConfigurableKinds) const;
};

// The customer keys as the list's filters and colours ask for them: by a row's part number.
class CustomerKeysByPart {
public:
    virtual ~CustomerKeysByPart() = default;
    // Whether some key applies to the row (CustomerSearchKey::appliesTo).
    virtual bool anyAppliesTo(const TListData &row, bool onlyConfigurableKinds) const = 0;
};

// Which filters over the product list are on. The texts are kept while a filter is off, so
// reopening it brings them back.
struct FilterState {
    bool typeOn = false;
    QString typeText;
    bool designationOn = false;
    QString designationText;
    // Additional information 1 to 9 (index 0 to 8); a filter counts only while its file is loaded.
    std::array<bool, 9> addInfoOn{};
    std::array<QString, 9> addInfoText;
    std::array<bool, 9> addInfoLoaded{};
    bool coreRange = false;
    std::array<bool, 9> productFilter{};
    bool searchKeys = false;

    bool addInfoActive(int n) const
    {
        return addInfoOn[std::size_t(n)] && addInfoLoaded[std::size_t(n)];
    }
    bool anyActive() const;
};

// Upper case without the user's locale: every code unit on its own, so that a Turkish locale
// cannot turn "i" into a dotted capital that no type code contains.
QString filterUpper(QStringView text);

// The whole of value matches "*" + filter + "*": "*" any run of characters, "?" exactly one,
// anything else itself. The filter is taken as given (callers upper-case it once).
bool MatchesWildcard(QStringView value, QStringView filter, bool upperValue = false);

// The filter predicate over rows, made once per filter run: the filter texts are upper-cased
// here, not per row.
class RowFilter {
public:
    RowFilter(const FilterState &state, const CustomerKeysByPart *keys = nullptr);

    bool anyActive() const { return m_any; }
    bool ProductMatchesFilter(const TListData &row) const;

private:
    const FilterState &m_state;
    const CustomerKeysByPart *m_keys;
    QString m_type, m_designation;
    bool m_typePlain = false; // no wildcard in the type filter: a plain substring search
    std::array<QString, 9> m_addInfo;
    bool m_any = false;
};
