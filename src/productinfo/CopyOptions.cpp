/*
 * Loads and saves the copy options as one boolean per option in a SettingsStore and derives the
 * options a single run uses. namedFlags pairs each value name with a member pointer, so load and
 * save walk the same list. The nine additional-information flags take computed names. forRun
 * changes only the copy it returns.
 */
#include "CopyOptions.h"

#include "shell/SettingsStore.h"

#include <utility>

namespace {

// Value name of every option; additional information has its own numbers.
constexpr std::pair<const char *, bool CopyOptions::*> namedFlags[] = {
    {"MulitSelect1", &CopyOptions::CB_Type},
    {"MulitSelect2", &CopyOptions::CB_PartNo},
    {"MulitSelect3", &CopyOptions::CB_Description},
    {"MulitSelect4", &CopyOptions::CB_Symbol},
    {"MulitSelect5", &CopyOptions::CB_Drawing},
    {"MulitSelect6", &CopyOptions::CB_Doku},
    {"MulitSelect7", &CopyOptions::CB_Manual},
    {"MulitSelect8", &CopyOptions::CB_DataSheet},
    {"MulitSelect9", &CopyOptions::CB_Acc},
    {"MulitSelect10", &CopyOptions::CB_CAD},
    {"MulitSelect11", &CopyOptions::CB_Spare},
    {"MulitSelect12", &CopyOptions::CB_Add2Basket},
    {"MulitSelect15", &CopyOptions::CB_EPLAN},
    {"MulitSelect16", &CopyOptions::CB_QuickData},
    {"MulitSelect17", &CopyOptions::CB_PackagingUnit},
    {"MulitSelect25", &CopyOptions::CB_RelDataSheet},
    {"WithLineNumbersMulit", &CopyOptions::CBWithLineNumbers},
    {"CB_StarMulit", &CopyOptions::CB_Star},
    {"CB_ColourCodesMulit", &CopyOptions::CB_ColourCodes},
};

// Additional information 1 and 2 are numbers 13 and 14, 3 to 9 are 18 to 24.
QString addInfoName(int i)
{
    // i 0 and 1 give 13 and 14; i 2 to 8 give 18 to 24, so i = 2 yields "MulitSelect18".
    return QStringLiteral("MulitSelect") + QString::number(i < 2 ? 13 + i : 16 + i);
}

} // namespace

bool CopyOptions::linksWanted() const
{
    // Packaging unit, quick data, pictures and text columns do not count as links.
    return CB_Doku || CB_Manual || CB_DataSheet || CB_RelDataSheet || CB_Acc || CB_CAD ||
           CB_Spare || CB_EPLAN || CB_Add2Basket;
}

CopyOptions CopyOptions::forRun(int selectedRows, bool singleProduct) const
{
    CopyOptions o = *this;
    // Exactly 100 rows keep the pictures; 101 drop the photo, symbol and quick data.
    if (selectedRows > MaxRowsWithPictures)
        o.CB_Drawing = o.CB_Symbol = o.CB_QuickData = false;
    if (singleProduct) {
        o.CB_Type = o.CB_Description = true;
        o.CB_ColourCodes = o.CB_Star = o.CBWithLineNumbers = false;
    }
    return o;
}

void CopyOptions::load(const SettingsStore &store)
{
    // A missing value falls back to the member initializer of a default-constructed instance; the
    // additional-information flags fall back to false.
    const CopyOptions defaults;
    for (const auto &[name, flag] : namedFlags)
        this->*flag = store.ReadBool(QString::fromLatin1(name), defaults.*flag);
    for (int i = 0; i < 9; ++i)
        CB_AddInfo[std::size_t(i)] = store.ReadBool(addInfoName(i), false);
}

void CopyOptions::save(SettingsStore &store) const
{
    SettingsStore::Batch batch(store);
    for (const auto &[name, flag] : namedFlags)
        store.WriteBool(QString::fromLatin1(name), this->*flag);
    for (int i = 0; i < 9; ++i)
        store.WriteBool(addInfoName(i), CB_AddInfo[std::size_t(i)]);
}
