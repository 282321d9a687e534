#include "AddOnRows.h"

#include "foundation/Codepage1252.h"
#include "foundation/TextUtils.h"

namespace AddOn {

namespace {
void decorate(const Data &d, TListData &row)
{
    for (std::size_t n = 1; n <= 9; ++n)
        row.Filter_[n - 1] = d.filters[n] && d.filters[n]->members.contains(row.PARTNO_);
    d.fillAdditionalInformation(row.PARTNO_, row.AdditionalInformation);
}

void addSearchKeyRows(const Data &d, ProductList &list, qsizetype catalogueRow)
{
    const TListData &product = list.row(catalogueRow);
    const QString kind = product.BTN_;
    if (kind != u"F" && kind != u"X" && kind != u"L" && kind != u"R")
        return;
    const bool fastType = d.searchKeys->ShowFastType;
    const QString partNo = product.PARTNO_;
    for (const TAddSearchKey &k : d.searchKeys->keys) {
        if (k.PartNo != partNo || k.ID1.isEmpty())
            continue;
        TListData r = list.row(catalogueRow);
        r.TYPE_ = k.ID2.isEmpty() ? k.ID1 : k.ID1 + QStringLiteral(" | ") + k.ID2;
        r.SEG_ = kind;
        r.BTN_ = fastType ? QStringLiteral("T") : kind;
        if (!k.PicFileName.isEmpty())
            r.PIC_ = k.PicFileName;
        r.AdditionalInformation[0] = k.AddInfo1;
        r.AdditionalInformation[1] = k.AddInfo2;
        r.AdditionalInformation[2] = k.AddInfo3;
        r.AdditionalInformation[3] = k.AddInfo4;
        r.sourceLine = -1;
        list.appendRow(std::move(r));
    }
}

int addAdditionalProducts(const Data &d, ProductList &list, QChar sortGroup, int sortBase)
{
    const AdditionalProductsFile &p = *d.products;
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
        r.PDF_ = Codepage1252::fromUnicode(r.PIC_);
        bool ok = false;
        const int group = field(5).toInt(&ok);
        r.TreeNode_[0] = ok ? std::uint16_t(8999 + group) : std::uint16_t(9000);
        r.ULVEXTYPE = field(6);
        r.SYM_ = field(7);
        r.XYNO_ = field(8);
        r.HASACC_ = !r.XYNO_.isEmpty();
        decorate(d, r);
        list.appendRow(std::move(r));
    }
    return int(p.lines.size()) - 1;
}
} // namespace

ProductListHooks makeProductListHooks(std::shared_ptr<const Data> data, bool searchKeyPanelShown)
{
    ProductListHooks h;
    if (!data)
        return h;
    h.decorateRow = [data](TListData &row) { decorate(*data, row); };
    if (searchKeyPanelShown && data->searchKeys)
        h.addSearchKeyRows = [data](ProductList &list, qsizetype row) {
            addSearchKeyRows(*data, list, row);
        };
    if (data->products) {
        h.additionalProductsSortOnTop = data->products->SortOnTop;
        h.addAdditionalProducts = [data](ProductList &list, QChar g, int s) {
            return addAdditionalProducts(*data, list, g, s);
        };
    }
    return h;
}

std::vector<FastTypeKey> fastTypeKeys(const Data &data)
{
    std::vector<FastTypeKey> out;
    if (data.searchKeys)
        for (const TAddSearchKey &k : data.searchKeys->keys)
            out.push_back({k.CustPartNo, k.ID1});
    return out;
}

} // namespace AddOn
