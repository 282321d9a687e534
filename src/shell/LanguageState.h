#pragma once

#include <QString>

// The interface-language block in force and everything derived from it. Computed as a value from
// the block, the https option and today's date; every link builder reads it.
enum class TLFPState { lfpEMEA, lfpNAM, lfpGCN, lfpDACH, lfpNAS, lfpSEA, lfpIN, lfpSAM };

struct LanguageState {
    static constexpr int ChinaBlock = 61; // Chinese (China): the regional site and its shop
    int block = 10;                       // index of the language block, 0 to 64
    QString name;                         // line 0 of the block
    int productTextNumber = 1;            // line 2: 1 to 25, 98 or 99
    QString LangxQartoGuest;
    QString LangPortal;
    QString LangReDir;
    QString LangxQarto;
    QString LangSPC;
    QString LangZep;
    QString URL_Jump;
    QString OLS_Jump;
    QString Protocol;    // scheme and maker's site, e.g. "https://www.example.com/"
    bool IS_ZEP = false; // new portal generation
    bool CountryWithShop = true;
    TLFPState LocalFocusProducts = TLFPState::lfpEMEA;
    bool rightToLeft = false;
};
