/*
 * Builds parts-list rows from catalogue products for a selection, for quick add, for typed input,
 * for not-found lines and for the row editor's refill. Each product row gets its colour and flags
 * from recordFor and its nine additional-information cells from fillAddInfo. Customer search keys
 * in AddToListInputs can replace the part number, fill the customer-number cell and recolour the
 * row.
 */
#include "RowFactory.h"

#include "catalogue/ProductLookup.h"
#include "catalogue/RowFilter.h"
#include "catalogue/Stroke.h"
#include "foundation/TextUtils.h"

namespace {

bool isStrokeKind(const QString &kind)
{
    return kind == u"X" || kind == u"L" || kind == u"R";
}

bool isOnlineToolKind(const QString &kind)
{
    return kind == u"OID" || kind == u"Mirdo" || kind == u"Grelvo";
}

std::optional<PartsListCustomerKey> keyForType(const AddToListInputs &in, const QString &type)
{
    return in.FAddSearchKey.firstWithID1(type);
}

// For the second and later products: the first key of the part number that fits the product.
QString custPartNoFor(const AddToListInputs &in, const TListData &t)
{
    QString found;
    // The walk stops at the first key kept. A key with an ID1 is passed over only for kinds F and
    // X whose type code differs from the key's.
    in.FAddSearchKey.forEachOfPart(t.PARTNO_, [&](qsizetype, const PartsListCustomerKey &k) {
        if (!k.ID1.isEmpty() && (t.BTN_ == u"F" || t.BTN_ == u"X") &&
            t.TYPE_ != searchKeyTypeCode(k.ID1, k.ID2))
            return true;
        found = k.CustPartNo;
        return false;
    });
    return found;
}

void fillAddInfo(PartsListRow &row, const TListData &t, const AddToListInputs &in)
{
    using namespace PartsListColumn;
    for (int i = 0; i < 9; ++i) {
        // Two cells are filled from AddInfo and seven from AddInfo3: i=1 gives AddInfo+1, i=2
        // gives AddInfo3 and i=8 gives AddInfo3+6.
        const int column = i < 2 ? AddInfo + i : AddInfo3 + i - 2;
        row[column] =
            in.AddInfoShow[std::size_t(i)] ? t.AdditionalInformation[std::size_t(i)] : QString();
    }
}

} // namespace

namespace RowFactory {

TOnlineLinks recordFor(const TListData &t, const AddToListInputs &in, bool groupBIsLocalFocus)
{
    TOnlineLinks r;
    if (t.BTN_ == u"A") {
        // The first category number names the group (9000 for group 1); a customer file can give
        // a group beyond the ten colours, which then gets the default additional colour.
        const int group = int(t.TreeNode_[0]) - 9000;
        r.ItemColor =
            (group >= 0 && group < 10) ? in.clAdditionalPartLight[std::size_t(group)] : 0xFFFF44;
        r.isExternalProduct = true;
        r.ExternalDocumentationLink = t.PIC_;
    } else if (t.BTN_ == u"O") {
        r.ItemColor = in.clOutdatedPartLight;
        r.isExternalProduct = true;
        r.ExternalDocumentationLink = t.PIC_;
    } else if (t.BTN_ == u"F") {
        r.ItemColor = kColorConfigurable;
    } else if (isStrokeKind(t.BTN_)) {
        r.ItemColor = kColorStroke;
    } else if (t.SEG_ == u"A" || (groupBIsLocalFocus && t.SEG_ == u"B")) {
        r.ItemColor = kColorLocalFocus;
    } else {
        r.ItemColor = kColorWhite;
    }
    return r;
}

std::vector<PartsListRow> rowsForSelection(const std::vector<const TListData *> &selected,
                                           const AddToListInputs &in)
{
    using namespace PartsListColumn;
    using TextUtils::GetToken;
    std::vector<PartsListRow> rows;
    const bool several = selected.size() > 1;
    // k counts every entry, including null ones and those held back by the release. The
    // first-product branches below therefore follow the selection's first entry, not the first row
    // made.
    int k = 0;
    for (const TListData *tp : selected) {
        ++k;
        if (!tp)
            continue;
        const TListData &t = *tp;
        if (!in.release.rowLeaves(t))
            continue;

        const std::optional<PartsListCustomerKey> key =
            in.PanelAddSearchKeyVisible ? keyForType(in, t.TYPE_) : std::nullopt;
        PartsListRow row;
        // With several products each gets its packing unit as quantity; a single product gets the
        // typed quantity.
        row[Quantity] = several ? t.PACKINGUNIT_.toString() : in.EditNo;
        row[PartNo] = (key && in.ShowFastType) ? key->CustPartNo : t.PARTNO_.toString();
        row[Type] = t.TYPE_;
        row[Designation] = t.DESCRIPTION_;

        // The type code splits at "|": the first token goes to ID1 and the second, trimmed, to
        // ID2.
        const QString token1 = GetToken(t.TYPE_, u"|", 1);
        const QString token2 = GetToken(t.TYPE_, u"|", 2).trimmed();
        if (isStrokeKind(t.BTN_)) {
            // Only the first selected stroke product takes the typed stroke, inserted into its
            // type code and written to the stroke cell.
            if (k == 1) {
                row[ID1] = ::Stroke::InsertStrokeLength(t.TYPE_, in.Edit_X);
                row[PartsListColumn::Stroke] = in.Edit_X;
            } else {
                row[ID1] = token1;
                row[ID2] = token2;
            }
        } else if (t.BTN_ == u"F" || t.BTN_ == u"A") {
            if (k > 1) {
                row[ID1] = token1.trimmed();
                row[ID2] = token2;
            } else if (in.vistrelVisible) {
                row[ID1] = in.vistrelCaption;
            } else {
                row[ID1] = in.EditID1.trimmed();
                row[ID2] = in.EditID2.trimmed();
            }
        } else if (isOnlineToolKind(t.BTN_)) {
            row[ID1] = in.vistrelCaption;
        } else {
            row[ID1] = token1;
            row[ID2] = token2;
        }

        row.links = recordFor(t, in);
        // A key replaces recordFor's colour with the legend colour and marks the row external.
        if (key) {
            row.links.ItemColor = in.custLegendColor;
            row.links.isExternalProduct = true;
        }
        row[DelTime] = in.deliveryDateCaption;
        fillAddInfo(row, t, in);
        if (in.PanelAddSearchKeyVisible) {
            // Later products look up their customer number by part number. The first takes the
            // box's chosen item when CustNoIndex lies within the key list.
            if (k > 1)
                row[CustPartNo] = custPartNoFor(in, t);
            else if (in.CustNoIndex >= 0 && in.CustNoIndex < in.FAddSearchKey.size())
                row[CustPartNo] = in.FAddSearchKey.at(in.CustNoIndex).CustPartNo;
        }
        row[PU] = t.PACKINGUNIT_;
        rows.push_back(std::move(row));
    }
    return rows;
}

PartsListRow rowForTypedInput(const AddToListInputs &in)
{
    using namespace PartsListColumn;
    PartsListRow row;
    row[Quantity] = QStringLiteral("1");
    row[PartNo] = in.EditID1;
    row[Type] = in.EditID1;
    row[ID1] = in.EditID1;
    row[ID2] = in.EditID2;
    row.links.isExternalProduct = true;
    row.links.ItemColor = kColorWhite;
    return row;
}

PartsListRow rowForQuickAdd(const TListData &t, const QuickAddValues &v, const AddToListInputs &in,
                            const ProductLookup &lookup)
{
    using namespace PartsListColumn;
    PartsListRow row;
    const std::optional<PartsListCustomerKey> key = keyForType(in, t.TYPE_);
    row[Quantity] = v.quantity;
    // With ShowFastType, a product of kind T shows the customer number of its type's key, or
    // nothing if there is no key.
    row[PartNo] = (in.ShowFastType && t.BTN_ == u"T") ? (key ? key->CustPartNo : QString())
                                                      : t.PARTNO_.toString();
    row[Type] = t.TYPE_;
    row[Designation] = t.DESCRIPTION_;
    if (isStrokeKind(t.BTN_)) {
        row[ID1] = v.id1;
        row[PartsListColumn::Stroke] = ::Stroke::GetXLengthFromType(v.id1);
    } else {
        // An empty type field falls back to the product's type code. ID2 is written only for parts
        // on the two-part ID-code list.
        row[ID1] = v.id1.isEmpty() ? t.TYPE_.toString() : v.id1;
        if (lookup.contains(ProductLookup::List::ZweiZeiligerIDCode, t.PARTNO_))
            row[ID2] = v.id2;
    }
    row[Remarks] = v.remark;
    row[DelTime] = in.deliveryDateCaption;
    fillAddInfo(row, t, in);
    row[PU] = t.PACKINGUNIT_;
    row.links = recordFor(t, in, true);
    row.links.ExternalDocumentationLink.clear();
    QString custPartNo = v.custPartNo;
    // A key for the type code wins over the line's customer number. The cell is written only while
    // the search-key panel is shown, yet any non-empty number recolours a row whose kind is not O.
    if (in.PanelAddSearchKeyVisible && key)
        custPartNo = key->CustPartNo;
    if (in.PanelAddSearchKeyVisible)
        row[CustPartNo] = custPartNo;
    if (!custPartNo.isEmpty() && t.BTN_ != u"O")
        row.links.ItemColor = in.custLegendColor;
    return row;
}

PartsListRow rowForNotFound(const QString &quantity, const QString &partNo, const QString &id1,
                            const QString &id2)
{
    using namespace PartsListColumn;
    PartsListRow row;
    row[Quantity] = quantity;
    row[PartNo] = partNo;
    // The type field fills both the type and ID1 cells.
    row[Type] = id1;
    row[ID1] = id1;
    row[ID2] = id2;
    row.links.isExternalProduct = true;
    row.links.ItemColor = kColorNotFound;
    return row;
}

void refillRow(PartsListRow &row, const TListData &t, const AddToListInputs &in)
{
    using namespace PartsListColumn;
    row[PartNo] = t.PARTNO_;
    row[Type] = t.TYPE_;
    row[Designation] = t.DESCRIPTION_;
    row[ID1] = t.TYPE_;
    // ID2, stroke and customer number are emptied, not carried over from the row's former product.
    row[ID2].clear();
    row[PartsListColumn::Stroke].clear();
    row[DelTime] = in.deliveryDateCaption;
    fillAddInfo(row, t, in);
    row[CustPartNo].clear();
    row[PU] = t.PACKINGUNIT_;
    row.links = recordFor(t, in, true);
    row.links.ExternalDocumentationLink.clear();
}

} // namespace RowFactory
