/*
 * Turns the loaded add-on data into product-list behaviour. makeProductListHooks wraps the shared
 * Data in an AddOnRows object, which answers the list's hooks: it marks filter membership and
 * additional information on each row, adds one copied row per search key that has an ID1, and
 * appends the additional-products lines as rows of kind "A". The tree-node file becomes node lines
 * numbered from 8000, built once at construction. finishList then files the first row of each
 * member part number under its node, and treeExtras hands the same nodes and the captions to the
 * category tree.
 */
#include "AddOnRows.h"

#include "catalogue/RowFilter.h"
#include "foundation/Codepage1252.h"
#include "foundation/TextUtils.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace AddOn {

namespace {
void decorate(const Data &d, TListData &row)
{
    // Every slot is assigned on each call, so filter n's flag lands in Filter_[n - 1] and a
    // missing filter sets false.
    for (std::size_t n = 1; n <= 9; ++n)
        row.Filter_[n - 1] = d.filters[n] && d.filters[n]->isMember(row.PARTNO_);
    d.fillAdditionalInformation(row.PARTNO_, row.AdditionalInformation);
}

void addSearchKeyRows(const Data &d, ProductList &list, qsizetype catalogueRow)
{
    const TListData &product = list.row(catalogueRow);
    const QString kind = product.BTN_;
    // Only catalogue rows of kinds F, X, L and R get key rows; any other kind adds nothing.
    if (kind != u"F" && kind != u"X" && kind != u"L" && kind != u"R")
        return;
    // d.searchKeys is dereferenced unchecked. AddOnRows only calls this when m_searchKeyRows is
    // set, which needs it present.
    const bool fastType = d.searchKeys->ShowFastType;
    const SearchKeyStore &keys = d.searchKeys->keys;
    // Only keys with an ID code give rows; the store finds a part's keys without a walk over a
    // file that may hold millions.
    const QString partNo = product.PARTNO_;
    keys.forEachOfPart(partNo, [&](std::size_t i) {
        // Returning true skips the key but keeps the walk over the part's keys going.
        if (!keys.hasID1(i))
            return true;
        const TAddSearchKey k = keys.at(i);
        // Each key row starts as a full copy of the catalogue row. It keeps the catalogue kind in
        // SEG_ and shows as "T" while fast type is on.
        TListData r = list.row(catalogueRow);
        r.TYPE_ = searchKeyTypeCode(k.ID1, k.ID2);
        r.SEG_ = kind;
        r.BTN_ = fastType ? QStringLiteral("T") : kind;
        // The key's picture replaces the row's picture only when the key names one.
        if (!k.PicFileName.isEmpty())
            r.PIC_ = k.PicFileName;
        r.AdditionalInformation[0] = k.AddInfo1;
        r.AdditionalInformation[1] = k.AddInfo2;
        r.AdditionalInformation[2] = k.AddInfo3;
        r.AdditionalInformation[3] = k.AddInfo4;
        r.sourceLine = -1;
        list.appendRow(std::move(r));
        return true;
    });
}

int addAdditionalProducts(const Data &d, ProductList &list, QChar sortGroup, int sortBase)
{
    const AdditionalProductsFile &p = *d.products;
    // Fields are ";" tokens counted from 1. SORTTYPE_ is sortBase plus the line's index, so with
    // sortBase 100 the third line sorts as 102.
    for (qsizetype k = 0; k < p.lines.size(); ++k) {
        const QString &line = p.lines[k];
        auto field = [&](int i) { return TextUtils::GetToken(line, u";", i); };
        TListData r;
        r.PARTNO_ = field(1);
        r.TYPE_ = field(2);
        r.DESCRIPTION_ = field(3);
        r.SEG_ = sortGroup;
        r.PACKINGUNIT_ = QStringLiteral("1");
        r.SORTTYPE_ = sortBase + int(k);
        r.BTN_ = QStringLiteral("A");
        r.PIC_ = field(4);
        r.PDF_ = Codepage1252::fromUnicode(r.PIC_.toString());
        bool ok = false;
        const int group = field(5).toInt(&ok);
        // Field 5 picks the tree group: "3" gives node 9002, and text that is not a number gives
        // 9000.
        r.TreeNode_[0] = ok ? std::uint16_t(8999 + group) : std::uint16_t(9000);
        r.ULVEXTYPE = field(6);
        r.SYM_ = field(7);
        r.XYNO_ = field(8);
        r.HASACC_ = !r.XYNO_.isEmpty();
        // Additional products get the same filter flags and additional information as catalogue
        // rows.
        decorate(d, r);
        list.appendRow(std::move(r));
    }
    // The last offset added to sortBase; an empty file returns -1.
    return int(p.lines.size()) - 1;
}
} // namespace

AdditionalTreeNodes additionalTreeNodes(const TreeNodesFile &file)
{
    AdditionalTreeNodes out;
    // Without a root caption no node is produced, not even the root.
    if (file.nodes.isEmpty())
        return out;
    constexpr int root = 8000;
    out.lines << QStringLiteral("%1;0;X").arg(root);
    out.names << file.nodes.first();
    out.members.emplace_back();
    auto depthOf = [](const QString &line) {
        const QString key = TextUtils::GetToken(line, u"=", 1);
        return int(key.count(u'.')) + 1;
    };
    // The last node met at each depth: a node hangs under the last one a level up, however
    // the outline numbers of the levels in between repeat.
    std::array<int, 7> lastAt{root, root, root, root, root, root, root};
    int previousParent = root;
    // Line r gets id 8000 + r. A line without "=" or with a non-numeric outline part becomes
    // "0;0;" captioned ERROR, so lines, names and members stay aligned by index.
    for (qsizetype r = 1; r < file.nodes.size(); ++r) {
        const QString &line = file.nodes[r];
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        const QStringList parts = key.split(u'.');
        const bool numbers = std::all_of(parts.begin(), parts.end(), [](const QString &p) {
            bool ok = false;
            p.toInt(&ok);
            return ok;
        });
        if (eq < 0 || !numbers) {
            out.lines << QStringLiteral("0;0;");
            out.names << QStringLiteral("ERROR");
            out.members.emplace_back();
            continue;
        }
        const int id = root + int(r);
        const int d = int(parts.size());
        // Example: "1=A" hangs under 8000 as 8001, "1.1=B" under 8001, "2=C" under 8000 as 8003,
        // and then "2.1.1=D" finds lastAt[2] = 8003. Keys deeper than six levels take the previous
        // line's parent.
        int parent = previousParent;
        if (d >= 1 && d <= 6) {
            parent = lastAt[std::size_t(d - 1)];
            lastAt[std::size_t(d)] = id;
            for (int k = d + 1; k < 7; ++k)
                lastAt[std::size_t(k)] = id; // a deeper line without its level still hangs here
        }
        previousParent = parent;
        // The "X" flag marks a line whose next line is deeper.
        const bool hasChildren = r + 1 < file.nodes.size() && depthOf(file.nodes[r + 1]) > d;
        out.lines << QStringLiteral("%1;%2;%3")
                         .arg(id)
                         .arg(parent)
                         .arg(hasChildren ? QStringLiteral("X") : QString());
        out.names << line.mid(eq + 1);
        // Members are looked up by the whole outline key; a key without members gets an empty
        // list.
        out.members.push_back(file.members.value(key));
    }
    return out;
}

void markAdditionalTreeNodes(const AdditionalTreeNodes &nodes, ProductList &list)
{
    QHash<QString, qsizetype> first;
    // Walking backwards lets each earlier row overwrite the later one, so the hash ends holding
    // each part number's first row.
    for (qsizetype r = list.size() - 1; r >= 0; --r)
        first.insert(list.row(r).PARTNO_, r);
    for (std::size_t k = 0; k < nodes.members.size(); ++k) {
        const auto id =
            std::uint16_t(TextUtils::GetToken(nodes.lines[qsizetype(k)], u";", 1).toInt());
        // ERROR lines carry id 0 and are skipped. Member part numbers are trimmed but matched with
        // case.
        if (id == 0)
            continue;
        for (const QString &partNo : nodes.members[k])
            if (const auto it = first.constFind(partNo.trimmed()); it != first.cend())
                list.addTreeNode(*it, id);
    }
}

CategoryTreeExtras treeExtras(const Data &d, bool searchKeyPanelShown)
{
    CategoryTreeExtras e;
    if (d.treeNodes) {
        // The nodes are rebuilt from the file on every call.
        const AdditionalTreeNodes nodes = additionalTreeNodes(*d.treeNodes);
        e.additionalNodes = nodes.lines;
        e.additionalNodeNames = nodes.names;
    }
    if (searchKeyPanelShown && d.searchKeys && d.searchKeys->ShowInTree)
        e.searchKeyCaption = d.searchKeys->AdditionalSearchDescription;
    for (std::size_t n = 1; n <= 9; ++n)
        if (d.filters[n] && d.filters[n]->ShowInTree)
            e.productFilterCaptions[n - 1] = d.filters[n]->FilterDescriptionLong;
    if (d.products && d.products->ShowInTree)
        for (std::size_t g = 0; g < 9; ++g)
            e.additionalProductGroups[g] = d.products->Description[g];
    return e;
}

namespace {
// The rows of the loaded files: filter membership and additional information of every row,
// search-key rows while the key panel shows, additional products, the customer's own nodes.
class AddOnRows final : public ProductListHooks {
public:
    AddOnRows(std::shared_ptr<const Data> data, bool searchKeyPanelShown)
        : m_data(std::move(data)), m_searchKeyRows(searchKeyPanelShown && m_data->searchKeys)
    {
        if (m_data->treeNodes)
            m_nodes = additionalTreeNodes(*m_data->treeNodes);
    }
    bool additionalProductsSortOnTop() const override
    {
        return m_data->products && m_data->products->SortOnTop;
    }
    int addAdditionalProducts(ProductList &list, QChar sortGroup, int sortBase) const override
    {
        // Without a products file nothing is added and 0 is returned.
        return m_data->products ? AddOn::addAdditionalProducts(*m_data, list, sortGroup, sortBase)
                                : 0;
    }
    void decorateRow(TListData &row) const override { decorate(*m_data, row); }
    void addSearchKeyRows(ProductList &list, qsizetype catalogueRow) const override
    {
        if (m_searchKeyRows)
            AddOn::addSearchKeyRows(*m_data, list, catalogueRow);
    }
    bool addsSearchKeyRows() const override { return m_searchKeyRows; }
    void finishList(ProductList &list) const override
    {
        if (m_nodes)
            markAdditionalTreeNodes(*m_nodes, list);
    }

private:
    std::shared_ptr<const Data> m_data;
    bool m_searchKeyRows;
    std::optional<AdditionalTreeNodes> m_nodes;
};
} // namespace

std::shared_ptr<const ProductListHooks> makeProductListHooks(std::shared_ptr<const Data> data,
                                                             bool searchKeyPanelShown)
{
    // A null Data gives the shared hooks that add nothing.
    if (!data)
        return NoAddOnRows::instance();
    return std::make_shared<const AddOnRows>(std::move(data), searchKeyPanelShown);
}

std::vector<FastTypeKey> fastTypeKeys(const Data &data)
{
    std::vector<FastTypeKey> out;
    // Every key is listed, including those without an ID1, and each key's texts are built on the
    // way.
    if (data.searchKeys)
        for (std::size_t i = 0; i < data.searchKeys->keys.size(); ++i)
            out.push_back({data.searchKeys->keys.CustPartNo(i), data.searchKeys->keys.ID1(i)});
    return out;
}

} // namespace AddOn
