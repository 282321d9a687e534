#pragma once

#include "catalogue/CellText.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// Additional information 1 to 9 of a row (index 0 to 8). Most rows have none, so the nine texts
// are only allocated when one is written; reading an unset text gives an empty one.
class AdditionalInformationTexts {
public:
    using Texts = std::array<QString, 9>;
    AdditionalInformationTexts() = default;
    AdditionalInformationTexts(const AdditionalInformationTexts &o)
        : m_texts(o.m_texts ? std::make_unique<Texts>(*o.m_texts) : nullptr)
    {
    }
    AdditionalInformationTexts &operator=(const AdditionalInformationTexts &o)
    {
        if (this != &o)
            m_texts = o.m_texts ? std::make_unique<Texts>(*o.m_texts) : nullptr;
        return *this;
    }
    AdditionalInformationTexts(AdditionalInformationTexts &&) noexcept = default;
    AdditionalInformationTexts &operator=(AdditionalInformationTexts &&) noexcept = default;

    const QString &operator[](std::size_t i) const { return m_texts ? (*m_texts)[i] : empty()[i]; }
    QString &operator[](std::size_t i) { return texts()[i]; }
    const QString *begin() const { return m_texts ? m_texts->data() : empty().data(); }
    const QString *end() const { return begin() + 9; }
    QString *begin() { return texts().data(); }
    QString *end() { return texts().data() + 9; }
    static constexpr std::size_t size() { return 9; }

private:
    Texts &texts()
    {
        if (!m_texts)
            m_texts = std::make_unique<Texts>();
        return *m_texts;
    }
    static const Texts &empty()
    {
        static const Texts none;
        return none;
    }
    std::unique_ptr<Texts> m_texts;
};

// The record behind every row of the product list. Rows keep the designation code (XYNO_) and
// the line they came from so that a language switch re-translates descriptions without
// rebuilding the list.
// The flags and numbers come first, side by side, so that the record carries no padding.
struct TListData {
    bool HASACC_ = false; // has accessories
    bool IsAccCategory = false;
    bool IsAccessory = false;
    std::array<bool, 9> Filter_{}; // member of product filter 1 to 9
    int SORTTYPE_ = 0;             // catalogue order
    int sourceLine = -1; // catalogue line i, or line k of the outdated table; -1 otherwise
    std::array<std::uint16_t, 10> TreeNode_{};
    // Texts of the compiled tables point into them (see CellText); add-on and search-key rows
    // keep their own copies.
    CellText PARTNO_;
    CellText TYPE_;
    CellText PACKINGUNIT_;
    CellText PIC_;
    CellText SIG_;
    CellText SYM_;
    CellText BTN_;  // row kind: "", "X", "L", "R", "F", "Grelvo", "Mirdo", "A", "O", "T"
    CellText XYNO_; // designation code; accessory list in additional products
    CellText SEG_;  // sort group: kind, "W", "A", "C", "Z", "Y"
    CellText DESCRIPTION_;
    CellText ULVEXTYPE;
    QByteArray PDF_; // file name of the local data sheet, 8-bit
    AdditionalInformationTexts AdditionalInformation;
};
