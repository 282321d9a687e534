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
    // Two numbers compare as numbers, any other pair as texts without regard to ASCII case. Such
    // a comparison can go round in a circle (9 < 10, "10" < "5A", "5A" < "9"), which no sort may
    // be given. So numbers are sorted among themselves, texts among themselves, and the two runs
    // merged by the text comparison of their heads: every pair of one kind, and every pair of the
    // two kinds that the circle does not touch, ends in the order its comparison gives.
    struct Key {
        int row;
        qint64 number;
        QString folded; // a number's decimal text for the merge
    };
    std::vector<Key> numbers, texts;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString &cell = cellOf(rows[r], column);
        const auto n = toInt32(cell);
        QString folded = n ? QString::number(*n) : cell;
        for (QChar &c : folded)
            c = TextUtils::asciiUpper(c);
        (n ? numbers : texts).push_back({int(r), n.value_or(0), std::move(folded)});
    }
    const int sign = descending ? -1 : 1;
    std::stable_sort(numbers.begin(), numbers.end(), [sign](const Key &a, const Key &b) {
        return sign * (a.number < b.number ? -1 : a.number > b.number) < 0;
    });
    const auto textOrder = [sign](const Key &a, const Key &b) {
        return sign * QStringView(a.folded).compare(QStringView(b.folded));
    };
    std::stable_sort(texts.begin(), texts.end(),
                     [&](const Key &a, const Key &b) { return textOrder(a, b) < 0; });
    std::vector<int> order;
    order.reserve(rows.size());
    auto n = numbers.begin(), t = texts.begin();
    while (n != numbers.end() || t != texts.end()) {
        // A tie keeps the rows' own order.
        const bool textFirst = n == numbers.end() ||
                               (t != texts.end() && (textOrder(*t, *n) < 0 ||
                                                     (textOrder(*t, *n) == 0 && t->row < n->row)));
        order.push_back(textFirst ? (t++)->row : (n++)->row);
    }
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
    // Rows without codes are one product only when they name the same part and type (strokes of
    // one part number are different products): merging two products into one row would lose one
    // of them. A row without either is named by its designation.
    if (row[ID1].isEmpty() && row[ID2].isEmpty()) {
        key += sep + row[PartNo].toCaseFolded() + sep + row[Type].toCaseFolded();
        if (row[PartNo].isEmpty() && row[Type].isEmpty())
            key += sep + row[Designation].toCaseFolded();
    }
    return key;
}

QString notAnInteger(const QString &text)
{
    return QStringLiteral("''%1'' is not a valid integer value").arg(text);
}

} // namespace

ConsolidateResult consolidate(const std::vector<PartsListRow> &rows)
{
    using PartsListColumn::Quantity;
    ConsolidateResult result;
    // The groups in the order of their first row, each with its rows in list order.
    QHash<QString, std::size_t> groupOf;
    groupOf.reserve(qsizetype(rows.size()));
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString key = groupKey(rows[r]);
        const auto it = groupOf.constFind(key);
        if (it == groupOf.cend()) {
            groupOf.insert(key, groups.size());
            groups.push_back({r});
        } else {
            groups[it.value()].push_back(r);
        }
    }
    // Each group's rows go into its first row in turn; a quantity that does not convert stops
    // the whole run there, the merges before it made.
    std::vector<QString> quantity(rows.size());
    std::vector<bool> removed(rows.size(), false);
    for (std::size_t r = 0; r < rows.size(); ++r)
        quantity[r] = rows[r][Quantity];
    for (const std::vector<std::size_t> &g : groups) {
        if (!result.ok)
            break;
        const std::size_t first = g.front();
        for (std::size_t k = 1; k < g.size(); ++k) {
            const auto qi = toInt32(quantity[first]);
            const auto qj = qi ? toInt32(rows[g[k]][Quantity]) : std::nullopt;
            if (!qi || !qj) {
                result.ok = false;
                result.error = notAnInteger(!qi ? quantity[first] : rows[g[k]][Quantity]);
                break;
            }
            // A sum beyond 32 bits leaves that row as it is.
            const qint64 sum = qint64(*qi) + *qj;
            if (!fits32(sum))
                continue;
            quantity[first] = QString::number(sum);
            removed[g[k]] = true;
            ++result.removed;
        }
    }
    result.rows.reserve(rows.size() - std::size_t(result.removed));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (removed[r])
            continue;
        result.rows.push_back(rows[r]);
        result.rows.back()[Quantity] = quantity[r];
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
