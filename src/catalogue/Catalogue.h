#pragma once

#include "catalogue/TextTable.h"
#include "shell/LanguageState.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// One permitted stroke range of a product whose stroke the user enters.
struct TXLengthInfo {
    QString PartNo;
    QString ValMin;
    QString ValMax;
    QString UnitID;
};

// The embedded catalogue release: every table as one TextTable, named like the table. Product
// columns hold the column name on line 0 and product i on line i; the category columns hold
// product i on line i - 1. Read-only once loaded.
class Catalogue {
public:
    // Gives the bytes of a table by its (upper-case) name; an empty view when there is none.
    using TableSource = std::function<QByteArrayView(QStringView name)>;

    // Loads every table from the tables compiled into the program.
    static std::shared_ptr<Catalogue> loadEmbedded(QString *error = nullptr);
    // Loads every table in the catalogue's order with its fixed additions. A missing table ends
    // the load: the result is null and error names the table. With inPlace the source's bytes
    // outlive the catalogue and each table is decoded on first use; with programBytes they are
    // compiled into the program, and rows may point into them.
    static std::shared_ptr<Catalogue> load(const TableSource &source, QString *error = nullptr,
                                           bool inPlace = false, bool programBytes = false);
    // Only the three part-number columns, as the main window's creation needs them.
    static bool loadPartNumberColumns(Catalogue &into, const TableSource &source, QString *error,
                                      bool inPlace = false, bool programBytes = false);

    static constexpr int kProductTextBlocks = 25;
    static constexpr int kNodeNameSlots = 28;

    // Product columns.
    TextTable PARTNO_, TYPE_, PACKINGUNIT_, SORTTYPE_, BTN_, PIC_, SIG_, SYM_, XYNO_, HASACC_,
        ULVEXTYPE;
    // Category columns TREENODE1 to TREENODE5 (index 0 to 4).
    std::array<TextTable, 5> TreeNode;
    TextTable PARTNO_EU, PARTNO_US;
    TextTable BNN_ID, ProductStrings, Strings_ET, Strings_CA;
    TextTable TREENODES_, NodeNames;
    TextTable OUTDATEDPRODUCTS;
    TextTable PartNoBrimo, ZweiZeiligerIDCode, LBStartIDCode, PartNoDrillTemplate, OUTDATED_CAD,
        PARTNO_NPC, KMAT_KOREA, RelDataSheet, PartNo_Vistrel, PRICEUSERS;
    // LFP_EMEA, LFP_NAM, LFP_GCN, LFP_DACH, LFP_NAS, LFP_SEA, LFP_IN, LFP_SAM in TLFPState order.
    std::array<TextTable, 8> LFP;
    // Entry 0 carries the four column names and matches no part number.
    std::vector<TXLengthInfo> FXLengthInfo;
    // Local data-sheet names ("PDF.txt" of the documents pack), line i for product i; empty
    // unless the pack is present.
    TextTable PDF_;

    // Number of products (the lines of PARTNO_ after its name line).
    qsizetype productCount() const { return PARTNO_.count() > 0 ? PARTNO_.count() - 1 : 0; }

    // Designation text of a code in product-text language L (1..25, 98 Catalan, 99 Estonian);
    // empty when the code is not in BNN_ID or the language has no block.
    QString Description(QStringView code, int language) const;
    // Text at index j of BNN_ID in language L; empty when out of range.
    QString descriptionAt(qsizetype j, int language) const;
    // The texts of language L in BNN_ID order. Read from the table's bytes once per language
    // asked, so that the table of all 25 languages is never decoded as a whole.
    std::shared_ptr<const std::vector<QString>> designations(int language) const;
    qsizetype productTextBlockSize() const { return ProductStrings.count() / kProductTextBlocks; }

    // Name of the category node on line k of TREENODES_ in slot s (1..28). The tree shows one
    // slot at a time: the names of the slot last asked are kept, the others stay in the table's
    // bytes.
    QString NodeName(qsizetype nodeLine, int slot) const;

    // The local-focus products of a region (the language's region: localFocusRegion()).
    const TextTable &LocalFocusList(TLFPState region) const { return LFP[std::size_t(region)]; }

    bool IsBrimoPartNo(QStringView partNo) const { return PartNoBrimo.IndexOf(partNo) >= 0; }
    // True when some line of OUTDATEDPRODUCTS has the part number as its first field.
    bool IsOutDatedPartNo(QStringView partNo) const;
    // The stroke range of a part number (the first entry from 1 on), or null.
    const TXLengthInfo *FindXLengthInfo(QStringView partNo) const;

    // The search index's key orders of the catalogue lines, made with the release's tables
    // (see SearchOrderFormat.h); empty when the source has none.
    QByteArrayView searchOrders() const { return m_searchOrders; }

    std::size_t memoryBytes() const;
    // Lets go of the resident pages of the program's bytes that the tables read (see
    // TextTable::releaseProgramPages); for after the rows and their index are made.
    void releaseProgramPages() const;

private:
    template <class F> void forEachTable(F f) const;
    QByteArray m_searchOrders;
    bool m_searchOrdersInProgram = false;
    void buildOutdatedIndex() const;
    mutable std::vector<QStringView> m_outdatedSorted;
    mutable std::once_flag m_outdatedOnce;
    mutable std::mutex m_designationsLock;
    mutable std::map<int, std::shared_ptr<const std::vector<QString>>> m_designations;
    mutable std::mutex m_nodeNamesLock;
    mutable int m_nodeNamesSlot = 0;
    mutable std::vector<QString> m_nodeNames;
};

// The bytes of an embedded catalogue table, found without regard to case; empty when absent.
QByteArrayView embeddedCatalogueTable(QStringView name);
