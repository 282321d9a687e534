#pragma once

#include "PartsListRow.h"
#include "catalogue/CustomerDataRelease.h"
#include "catalogue/CustomerKeyList.h"
#include "catalogue/ListData.h"

class ProductLookup;

#include <QString>

#include <array>
#include <vector>

// A customer's own search key of a part, as far as adding to a parts list needs it.
using PartsListCustomerKey = CustomerSearchKey;

// What the main window shows at the moment products are added: typed inputs, the order-id
// button, the delivery date, which additional-information files are in use and the customer
// search keys. The window fills it; RowFactory only reads it.
struct AddToListInputs {
    QString EditNo = QStringLiteral("1"); // quantity typed for the shown product
    QString EditID1;
    QString EditID2;
    QString Edit_X;              // stroke or length
    bool vistrelVisible = false; // an order id (or app-store product) is shown
    QString vistrelCaption;
    QString deliveryDateCaption;
    std::array<bool, 9> AddInfoShow{};
    bool PanelAddSearchKeyVisible = false;
    CustomerKeyList FAddSearchKey;
    int CustNoIndex = -1; // item index of the customer-number box
    quint32 custLegendColor = 0x00FFFFFF;
    bool ShowFastType = false;
    CustomerDataRelease release; // which selected products may go into a list
    std::array<quint32, 10> clAdditionalPartLight{0xFFFF44, 0xFFFF44, 0xFFFF44, 0xFFFF44, 0xFFFF44,
                                                  0xFFFF44, 0xFFFF44, 0xFFFF44, 0xFFFF44, 0xFFFF44};
    quint32 clOutdatedPartLight = 0xF3EBFF;
};

// The one place that turns products (or typed inputs) into parts-list rows.
namespace RowFactory {

constexpr quint32 kColorConfigurable = 0xF7FFF0;
constexpr quint32 kColorStroke = 0xF0F7FF;
constexpr quint32 kColorLocalFocus = 0xFCF8F2;
constexpr quint32 kColorWhite = 0xFFFFFF;

constexpr quint32 kColorNotFound = 0xC0C0C0;

// The row colour, external flag and link of a catalogue product (before customer keys). Rows
// that quick add or a refill make also count sort group "B" as local focus.
TOnlineLinks recordFor(const TListData &product, const AddToListInputs &in,
                       bool groupBIsLocalFocus = false);

// Rows for the selected products, in the order given. Accessory categories, and additional
// products of an enciphered file, are passed over but still count as selected. Cell 20 is left
// for the list to number.
std::vector<PartsListRow> rowsForSelection(const std::vector<const TListData *> &selected,
                                           const AddToListInputs &in);
// The one row added when no product is selected: the typed inputs, white, external.
PartsListRow rowForTypedInput(const AddToListInputs &in);

// What a quick-add line gives a found product's row.
struct QuickAddValues {
    QString quantity;
    QString id1, id2;   // type field and the field after it
    QString custPartNo; // from the line (customer layout); empty for accessories
    QString remark;
};
// The row of a product that quick add found. lookup answers the two-part ID-code list and the
// stroke written in a type code. Cell 20 is left for the list to number.
PartsListRow rowForQuickAdd(const TListData &product, const QuickAddValues &values,
                            const AddToListInputs &in, const ProductLookup &lookup);
// The grey row of a line whose product was not found.
PartsListRow rowForNotFound(const QString &quantity, const QString &partNo, const QString &id1,
                            const QString &id2);
// The row refilled from a catalogue product: codes, texts, packing unit and record anew; the
// quantity, remark and line number stay.
void refillRow(PartsListRow &row, const TListData &product, const AddToListInputs &in);

} // namespace RowFactory
