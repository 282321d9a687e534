#pragma once

#include "catalogue/ListData.h"
#include "catalogue/StrokeRange.h"

#include <QString>

#include <optional>

// What the detail panel and the link builders ask of the catalogue. The catalogue provides the
// real answers; the defaults here are those of an empty catalogue, so that the panel works (and
// can be tested) without one.
class ProductLookup {
public:
    // The part-number lists of the release that switch controls and links on.
    enum class List {
        ZweiZeiligerIDCode, // ID code in two parts: second input field shown
        KMAT_KOREA,         // additional products that can still be configured
        RelDataSheet,       // has a reliability data sheet
        PartNo_Vistrel,     // sold through the app store
        PARTNO_NPC,         // data sheet can be built for a configuration
    };

    virtual ~ProductLookup() = default;

    virtual std::optional<TListData> GetDataForPartNo(const QString &partNo) const;
    // The product a text names: a whole number is a part number, any other text (in upper case)
    // a type code; accessories are skipped and the first row in list order wins. Without a list
    // of types this is the part-number look-up.
    virtual std::optional<TListData> FindItemInProductList(const QString &text) const;
    virtual bool contains(List list, const QString &partNo) const;
    // n = 0: the additional message; 1 to 9: additional-information column n.
    virtual QString GetAddInfoForPartNo(const QString &partNo, int n) const;
    // The link of the part's additional message (the message file's own link when the entry has
    // none); empty without a message.
    virtual QString GetAddMessageLink(const QString &partNo) const;
    // The part number as the panel shows it (cross-reference rows differ).
    virtual QString IsDIZPart(const QString &partNo, int firstNode) const;
    virtual QString GetPartNoDisplayText(const TListData &row) const;
    // The type code with the stroke put in at its placeholder; unchanged for a non-number.
    virtual QString InsertStrokeLength(const QString &typeCode, const QString &stroke) const;
    // The part's permitted stroke range and whether the stroke lies in it.
    virtual StrokeRange CheckForXLengthMinMax(const QString &partNo, const QString &stroke) const;
    virtual bool IsBrimoPartNo(const QString &partNo) const;
    // The part whose reliability data sheet stands for a configured valve.
    virtual QString GetRelDataSheetReference(const QString &partNo, const QString &id1) const;
};
