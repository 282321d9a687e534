#pragma once

#include "LanguageState.h"
#include "LanguageTable.h"
#include "WebServiceSettings.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// Block chosen at start-up from the locale abbreviation ("DEU", "ENU"); `usRange` is set when the
// abbreviation is "ENU", which also makes the US product range the default.
struct LanguageChoice {
    int block = LanguageTable::kDefaultBlock;
    bool usRange = false;
};
LanguageChoice blockForAbbreviation(QStringView abbrev);

// The start-up block: the stored one when the user told the program to ignore the locale (a
// stored index outside the table falls back to the default block), else the locale's.
LanguageChoice startupLanguage(bool overwrite, int storedIndex, QStringView abbrev);

// Region of the local-focus product list for a block.
TLFPState localFocusRegion(int block);

// Right-to-left blocks; blocks whose country has no online shop.
bool isRightToLeftBlock(int block);
bool hasOnlineShop(int block);

// Everything the language block, the https option and the date decide. The hosts of the maker's
// web site and of its regional site for China, and a base address that replaces both, come from
// the web-service settings.
LanguageState makeLanguageState(const LanguageTable &table, int block, bool https,
                                const QDate &today, const WebServiceSettings &web = {});

// The interface language in force: the table, the state derived from the current block and its
// texts. Views and models that show language-dependent data listen to languageChanged().
class InterfaceLanguage : public QObject {
    Q_OBJECT
public:
    explicit InterfaceLanguage(const LanguageTable *table, WebServiceSettings web = {},
                               QObject *parent = nullptr);

    const LanguageTable &table() const { return *m_table; }
    const LanguageState &state() const { return m_state; }
    const Texts &texts() const { return m_texts; }
    int block() const { return m_state.block; }

    // Makes `block` current (outside the table: the default block) and tells the listeners.
    void select(int block, bool https, const QDate &today);

    // Catalogue figures that some interface texts quote: the sizes of the world, Europe/Asia and
    // America part-number lists and the names of additional information 1 to 9. The catalogue
    // sets them once it is loaded; until then the texts quote 0 and empty names.
    void setPartNumberListSizes(const std::array<int, 3> &sizes) { m_partNumberListSizes = sizes; }
    const std::array<int, 3> &partNumberListSizes() const { return m_partNumberListSizes; }
    void setAdditionalInformationNames(const QStringList &names)
    {
        m_additionalInformationNames = names;
    }
    const QStringList &additionalInformationNames() const { return m_additionalInformationNames; }

Q_SIGNALS:
    // After every select(), also when the block stays the same: product descriptions, category
    // names and other texts kept outside the windows are translated again from here.
    void languageChanged(const LanguageState &state);

private:
    const LanguageTable *m_table;
    WebServiceSettings m_web;
    LanguageState m_state;
    Texts m_texts;
    std::array<int, 3> m_partNumberListSizes{};
    QStringList m_additionalInformationNames;
};
