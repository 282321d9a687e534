#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The record behind every row of the product list. Rows keep the designation code (XYNO_) and
// the line they came from so that a language switch re-translates descriptions without
// rebuilding the list.
struct TListData {
    bool HASACC_ = false;        // has accessories
    QString PARTNO_;
    QString TYPE_;
    QString PACKINGUNIT_;
    int SORTTYPE_ = 0;           // catalogue order
    QString PIC_;
    QString SIG_;
    QString SYM_;
    QString BTN_;                // row kind: "", "X", "L", "R", "F", "Grelvo", "Mirdo", "A", "O", "T"
    QString XYNO_;               // designation code; accessory list in additional products
    QString SEG_;                // sort group: kind, "W", "A", "C", "Z", "Y"
    QString DESCRIPTION_;
    QString ULVEXTYPE;
    QByteArray PDF_;             // file name of the local data sheet, 8-bit
    bool IsAccCategory = false;
    bool IsAccessory = false;
    std::array<std::uint16_t, 10> TreeNode_{};
    std::array<QString, 9> AdditionalInformation;
    std::array<bool, 9> Filter_{}; // member of product filter 1 to 9
    int sourceLine = -1;         // catalogue line i, or line k of the outdated table; -1 otherwise
};
