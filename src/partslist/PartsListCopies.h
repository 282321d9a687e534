#pragma once

#include "PartsListRow.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

// The clipboard copies of a whole parts list: the quick copy (part number and quantity), the
// ordering copy with item numbers, and the full copy as an HTML table with its text. Every value
// is escaped in the HTML, links are only http and https addresses, and a TAB, CR or LF inside a
// cell becomes a blank so that a cell can never split a line or a field of the text.
namespace PartsListCopies {

// One line per row: part number, separator, quantity; every line ends with CR LF.
QString quickCopy(const std::vector<PartsListRow> &rows, QStringView separator);

// A header line and one line per row with the item number (10, 20, ...), the line number, the
// part number (or "=*" and the ID codes for a row whose type is not its ID1) and the quantity.
QString orderingCopy(const std::vector<PartsListRow> &rows, const QString &partNoHeading,
                     const QString &quantityHint);

enum class Picture { Photo, Drawing, Symbol };

// The twelve link icons of the links cell, in their order.
enum IconLink : int {
    Documentation,
    Manual,
    Datasheet,
    Accessories,
    CAD,
    PhotoLink,
    SymbolLink,
    DrawingLink,
    SpareParts,
    Basket,
    EPLAN,
    RelDatasheet,
    kIconLinkCount
};
// Whether an icon is written again in each additional-language cell.
bool inLanguageCells(int iconLink);
QString iconFile(int iconLink);

// What the full copy asks of the catalogue and the link builders for a row.
class LinkSource {
public:
    virtual ~LinkSource() = default;
    // Empty when the row has no such link (then the icon is left out).
    virtual QString iconLink(int iconLink, const PartsListRow &row,
                             const QString &langPiece) const = 0;
    // The catalogue's picture id of the part number; empty when it has none.
    virtual QString pictureId(Picture kind, const QString &partNo) const = 0;
};

// The choices of the export options dialog that the full copy reads, and the captions it puts
// into the header.
struct FullCopyOptions {
    QString Protocol;   // "https://host/"
    QString LangPortal; // the portal language piece of the links cell
    bool withTableHeader = true;
    bool withLineNumbers = false;
    bool colourCodes = false;
    bool selectedOnly = false;
    bool photo = false, drawing = false, symbol = false;
    bool asLinks = false;                     // pictures as link cells instead of pictures
    std::vector<int> columns;                 // checked list columns (0 to 19), in their order
    std::array<bool, kIconLinkCount> links{}; // checked link icons
    struct Language {
        QString caption;   // caption of the language box
        QString choice;    // the chosen language's name
        QString langPiece; // its portal language piece
    };
    std::vector<Language> languages; // checked additional-language cells, in their order
    QStringList columnCaptions;      // the list's column captions, 0 to 20
    QString photoCaption, drawingCaption, symbolCaption, linksCaption;
    std::array<bool, 9> AddInfoShow{};            // information file n is in use
    std::array<bool, 9> AddInfoShowOnClipboard{}; // and may go to the clipboard in full
    bool ShowAlternatives = false;                // column 14 holds alternatives
};

// Quick data of the catalogue by row position (from 1): the distinct names in order of first
// appearance and each row's values under them. Grows with the list; the names are bounded.
class QuickDataTable {
public:
    static constexpr int kMaxNames = 1000;

    void set(int position, const QString &name, const QString &value);
    const QStringList &names() const { return m_names; }
    QString value(int position, int nameIndex) const;
    bool isEmpty() const { return m_names.isEmpty(); }

private:
    QStringList m_names;
    QHash<QString, int> m_nameIndex;
    QHash<int, std::vector<QString>> m_values;
};

struct CopyOutput {
    QString text;
    QString html;
};

// The full copy of the rows (selected[i] marks row i; only read with selectedOnly). quickData
// may be null.
CopyOutput fullCopy(const std::vector<PartsListRow> &rows, const std::vector<bool> &selected,
                    const FullCopyOptions &options, const LinkSource &links,
                    const QuickDataTable *quickData);

// "#RRGGBB" of a row colour; system and special colours give white.
QString ColorToHtml(quint32 color);

} // namespace PartsListCopies
