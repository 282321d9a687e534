#pragma once

#include <array>

class SettingsStore;

// The choices of the copy options dialog (TExportFormMulit): what the product sheet and the table
// copy of selected products contain. The dialog edits one stored instance; a run that has to
// force options for a single product works on a copy. A copy of more than 100 rows unchecks the
// pictures and data sheet values in the stored choices too.
struct CopyOptions {
    bool CB_Type = true;
    bool CB_PartNo = true;
    bool CB_Description = true;
    bool CB_Symbol = true;
    bool CB_Drawing = true; // the photo
    bool CB_Doku = false;
    bool CB_Manual = false;
    bool CB_DataSheet = false;
    bool CB_Acc = false;
    bool CB_CAD = false;
    bool CB_Spare = false;
    bool CB_Add2Basket = false;
    bool CB_EPLAN = false;
    bool CB_QuickData = false;
    bool CB_PackagingUnit = true;
    bool CB_RelDataSheet = false;
    std::array<bool, 9> CB_AddInfo{}; // CB_AddInfo1Mulit .. CB_AddInfo9Mulit
    bool CBWithLineNumbers = false;
    bool CB_Star = false;
    bool CB_ColourCodes = false;

    // At least one link kind is chosen.
    bool linksWanted() const;

    // The options one copy works with. Over 100 rows there are no pictures and no features (they
    // would cost a request each); a single product's sheet always has its type code and
    // description and no table columns.
    static constexpr int MaxRowsWithPictures = 100;
    CopyOptions forRun(int selectedRows, bool singleProduct) const;

    void load(const SettingsStore &store);
    void save(SettingsStore &store) const;

    bool operator==(const CopyOptions &) const = default;
};
