#include "ListOperations.h"

#include "catalogue/MatchText.h"
#include "foundation/TextUtils.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>

namespace ListOperations {

std::optional<qint32> toInt32(QStringView text)
{
    return MatchText::TryStrToInt(text);
}

bool SortState::click(int column)
{
    ColumnToSort = column;
    SortDir = ColumnToSort == LastSorted ? 1 - SortDir : 0;
    LastSorted = ColumnToSort;
    return SortDir == 1;
}

namespace {

const QString &cellOf(const PartsListRow &row, int column)
{
    static const QString none;
    return (column >= 0 && column < PartsListColumn::Count) ? row[column] : none;
}

std::vector<int> identity(std::size_t n)
{
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

bool fits32(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

} // namespace

std::vector<int> sortOrder(const std::vector<PartsListRow> &rows, int column, bool descending)
{
    // Decorated keys: one strict weak order for every pair, unlike a comparison that mixes
    // numbers and texts pair by pair.
    struct Key {
        bool text;
        qint64 number;
        QString folded;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const PartsListRow &row : rows) {
        const QString &cell = cellOf(row, column);
        if (const auto n = toInt32(cell)) {
            keys.push_back({false, *n, {}});
        } else {
            QString folded = cell;
            for (QChar &c : folded)
                c = TextUtils::asciiUpper(c);
            keys.push_back({true, 0, std::move(folded)});
        }
    }
    auto less = [&keys](int a, int b) {
        const Key &x = keys[std::size_t(a)];
        const Key &y = keys[std::size_t(b)];
        if (x.text != y.text)
            return !x.text;
        if (!x.text)
            return x.number < y.number;
        return QStringView(x.folded).compare(QStringView(y.folded)) < 0;
    };
    std::vector<int> order = identity(rows.size());
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
    return order;
}

std::vector<int> moveUp(const std::vector<bool> &selected)
{
    std::vector<int> order = identity(selected.size());
    std::vector<bool> sel = selected;
    for (std::size_t i = 1; i < sel.size(); ++i) {
        if (sel[i] && !sel[i - 1]) {
            std::swap(order[i], order[i - 1]);
            sel[i - 1] = true;
            sel[i] = false;
        }
    }
    return order;
}

std::vector<int> moveDown(const std::vector<bool> &selected)
{
    std::vector<int> order = identity(selected.size());
    std::vector<bool> sel = selected;
    for (std::size_t i = sel.size(); i-- > 1;) {
        if (sel[i - 1] && !sel[i]) {
            std::swap(order[i], order[i - 1]);
            sel[i] = true;
            sel[i - 1] = false;
        }
    }
    return order;
}

namespace {

std::vector<int> partitioned(const std::vector<bool> &selected, bool selectedFirst)
{
    std::vector<int> order;
    order.reserve(selected.size());
    for (int pass = 0; pass < 2; ++pass) {
        const bool take = (pass == 0) == selectedFirst;
        for (std::size_t i = 0; i < selected.size(); ++i)
            if (selected[i] == take)
                order.push_back(int(i));
    }
    return order;
}

} // namespace

std::vector<int> moveToTop(const std::vector<bool> &selected)
{
    return partitioned(selected, true);
}

std::vector<int> moveToBottom(const std::vector<bool> &selected)
{
    return partitioned(selected, false);
}

std::vector<QuantityChange> multiplyQuantities(const std::vector<PartsListRow> &rows,
                                               const std::vector<int> &selectedRows, int factor)
{
    std::vector<QuantityChange> changes;
    for (int r : selectedRows) {
        if (r < 0 || std::size_t(r) >= rows.size())
            continue;
        const auto q = toInt32(rows[std::size_t(r)][PartsListColumn::Quantity]);
        if (!q)
            continue;
        const qint64 product = qint64(*q) * factor;
        if (fits32(product))
            changes.push_back({r, QString::number(product)});
    }
    return changes;
}

std::vector<QuantityChange> roundToPackingUnits(const std::vector<PartsListRow> &rows)
{
    std::vector<QuantityChange> changes;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto q = toInt32(rows[r][PartsListColumn::Quantity]);
        const auto p = toInt32(rows[r][PartsListColumn::PU]);
        // A zero or negative packing unit has no multiples to round to.
        if (!q || !p || *p <= 0)
            continue;
        const qint64 rounded = ((qint64(*p) + *q - 1) / *p) * *p;
        if (fits32(rounded) && rounded != *q)
            changes.push_back({int(r), QString::number(rounded)});
    }
    return changes;
}

namespace {

QString groupKey(const PartsListRow &row)
{
    using namespace PartsListColumn;
    const QChar sep(0x1F); // cannot occur in a cell: control characters are cleaned on entry
    QString key = row[ID1].toCaseFolded() + sep + row[ID2].toCaseFolded();
    // Rows without codes are only the same product when they name the same part.
    if (row[ID1].isEmpty() && row[ID2].isEmpty())
        key += sep + row[PartNo].toCaseFolded() + sep + row[Type].toCaseFolded();
    return key;
}

QString notAnInteger(const QString &text)
{
    return QStringLiteral("''%1'' is not a valid integer value").arg(text);
}

} // namespace

ConsolidateResult consolidate(const std::vector<PartsListRow> &rows)
{
    ConsolidateResult result;
    // Group by key in one pass; the first row of each group is the one that stays.
    QHash<QString, int> firstOf;
    firstOf.reserve(qsizetype(rows.size()));
    std::vector<int> groupOf(rows.size());
    std::vector<int> members(rows.size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto it = firstOf.constFind(groupKey(rows[r]));
        const int first = it == firstOf.cend() ? int(r) : it.value();
        if (it == firstOf.cend())
            firstOf.insert(groupKey(rows[r]), int(r));
        groupOf[r] = first;
        ++members[std::size_t(first)];
    }
    // Every quantity that takes part in a merge must convert before anything changes.
    std::vector<qint64> sums(rows.size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int first = groupOf[r];
        if (members[std::size_t(first)] < 2)
            continue;
        const QString &text = rows[r][PartsListColumn::Quantity];
        const auto q = toInt32(text);
        if (!q) {
            result.ok = false;
            result.error = notAnInteger(text);
            return result;
        }
        sums[std::size_t(first)] += *q;
    }
    result.rows.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int first = groupOf[r];
        const bool merged = members[std::size_t(first)] > 1;
        // A group whose sum does not fit 32 bits stays as it is.
        const bool fits = !merged || fits32(sums[std::size_t(first)]);
        if (merged && fits && first != int(r)) {
            ++result.removed;
            continue;
        }
        result.rows.push_back(rows[r]);
        if (merged && fits)
            result.rows.back()[PartsListColumn::Quantity] =
                QString::number(sums[std::size_t(first)]);
    }
    return result;
}

int selectionAfterDelete(int firstDeleted, int remainingRows)
{
    if (remainingRows <= 0)
        return -1;
    return std::min(firstDeleted, remainingRows - 1);
}

QString correctedQuantity(const QString &text)
{
    const auto q = toInt32(text);
    return (q && *q >= 1) ? text : QStringLiteral("1");
}

} // namespace ListOperations
