#pragma once

#include "PartsListRow.h"
#include "catalogue/ListData.h"

#include <QString>

#include <array>
#include <vector>

// A customer's own search key of a part, as far as adding to a parts list needs it.
struct PartsListCustomerKey {
    QString PartNo;
    QString CustPartNo;
    QString ID1;
    QString ID2;
};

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
    std::vector<PartsListCustomerKey> FAddSearchKey;
    int CustNoIndex = -1; // item index of the customer-number box
    quint32 custLegendColor = 0x00FFFFFF;
    bool ShowFastType = false;
    bool IsAddProductsCrypted = false;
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

// The row colour, external flag and link of a catalogue product (before customer keys).
TOnlineLinks recordFor(const TListData &product, const AddToListInputs &in);

// Rows for the selected products, in the order given. Accessory categories, and additional
// products of an enciphered file, are passed over but still count as selected. Cell 20 is left
// for the list to number.
std::vector<PartsListRow> rowsForSelection(const std::vector<const TListData *> &selected,
                                           const AddToListInputs &in);
// The one row added when no product is selected: the typed inputs, white, external.
PartsListRow rowForTypedInput(const AddToListInputs &in);

} // namespace RowFactory
