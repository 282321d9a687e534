#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class SettingsStore;

// The choices of the export options dialog (TExportForm) for the full copy and the spreadsheet
// export of a parts list: which columns in which order, pictures, link kinds and further link
// languages, and the layout switches. The dialog shows and edits one instance; the choices are
// read from the settings store once and written back when the program ends.
class ExportOptions {
public:
    static constexpr int ColumnCount = 20;
    static constexpr int LinkKindCount = 12;
    static constexpr int LanguageCount = 24;
    static constexpr int ExtraLanguages = 4;

    struct Column {
        int number = 0; // the parts-list row column it stands for
        bool checked = false;
        bool enabled = true;
    };

    bool CB_Photo = false;
    bool CB_Drawing = true;
    bool CB_Symbol = true;
    bool CB_AsLinks = false;
    bool CBQRCodeTypeWanted = false;
    bool CBQRCodePartNoWanted = false;
    bool CBMultiLine = false;
    bool CB_QuickData = false;
    bool CB_QuickData_SingleCell = false;
    bool CB_AllLinks = false;
    bool CBQRCodeLinksWanted = false;
    bool CBTypeLink = true;
    bool CBWithTableHeader = true;
    bool CBWithLineNumbers = false;
    bool CB_ColourCodes = false;
    bool CBSelItemsOnly = false;
    std::array<bool, LinkKindCount> links{}; // CBExportLinks by position (= link kind)
    std::array<bool, ExtraLanguages> addLanguage{};
    std::array<int, ExtraLanguages> languageIndex = {5, 6, 9, 10};

    ExportOptions();

    // The column list CBExport in output order.
    const std::vector<Column> &columns() const { return m_columns; }
    // Captions by column number; an entry at a position other than the first whose caption is
    // empty is disabled.
    void setColumnCaptions(const std::array<QString, ColumnCount> &captions);
    const QString &caption(int columnNumber) const;
    void setColumnChecked(int position, bool checked);
    // Moves the entry with its state; false when it cannot move.
    bool moveUp(int position);
    bool moveDown(int position);
    // The checked column numbers in output order.
    std::vector<int> checkedColumns() const;

    // Exclusive pair: checking one clears the other.
    void setQuickData(bool on);
    void setQuickDataSingleCell(bool on);
    void setAllLinks(bool on);
    // "Select all": the content options at once; the language boxes, the pictures-as-links
    // option, the single-cell features and "selected items only" keep their state.
    void SetAllCombosTo(bool on);
    // The state "Select all" shows.
    bool allChecked() const;

    // Stored language index, or the default when it lies outside the list.
    int language(int row) const;
    static QString languageEntry(int index); // with its trailing TAB
    static QString languagePortal(int index);

    void load(const SettingsStore &store);
    void save(SettingsStore &store) const;

private:
    std::vector<Column> m_columns;
    std::array<QString, ColumnCount> m_captions;
};
