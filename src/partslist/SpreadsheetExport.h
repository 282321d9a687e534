#pragma once

#include "PartsListRow.h"
#include "catalogue/ListData.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The spreadsheet export of a parts list: a real .xlsx written cell by cell. Cells hold strings
// and numbers only, never formulas, so a value such as "=HYPERLINK(...)" stays text; links become
// hyperlinks only for web and mail addresses and existing documents.

// What the user chose in the export options (the Excel variant of the dialog).
struct SpreadsheetOptions {
    bool colourCodes = false;
    bool lineNumbers = false;
    bool photo = false;
    bool drawing = true;
    bool symbol = true;
    bool asLinks = false; // pictures as their addresses
    // Ticked list columns (0 quantity .. 19 AddInfo9), in the dialog's order.
    std::vector<int> columns{0, 1, 2, 3, 4};
    bool multiLine = false;
    bool typeLink = true;
    bool qrType = false;   // QR code of the ID1 cell
    bool qrPartNo = false; // QR code of the part number
    bool quickDataSingleCell = false;
    bool quickData = false;
    std::array<bool, 12> links{}; // link kinds 0 .. 11
    bool qrLinks = false;         // links as QR pictures
    struct Language {
        QString name;  // as the language box shows it
        QString piece; // portal language piece, e.g. "de_de"
    };
    std::vector<Language> extraLanguages; // the ticked further languages, in order
};

// Texts of the windows that go into the sheet.
struct SpreadsheetTexts {
    QString tabName;          // the active tab's name
    QString partsListCaption; // the parts-list label, for a tab without name
    int tabNumber = 1;        // counted from 1
    std::array<QString, PartsListColumn::Count> columnCaptions;
    QString photo, drawing, symbol; // picture labels
    QString productColumn1;         // product list's header column 1 (QR of ID1)
    QString productColumn2;         // product list's header column 2 (QR of the part number)
    QString quickData;              // caption of the quick-data option
    bool customerNumberVisible = false;
    QString customerNumber;
    std::array<QString, 12> linkItems;     // item texts of the link list (headers)
    std::array<QString, 12> linkCellTexts; // cell texts (button hints, picture labels, "EPLAN")
    QString interfaceLanguageName;
};

enum class SpreadsheetPicture { Photo, Drawing, Symbol };

// A picture cell: the picture itself, or its address when the user wants addresses.
struct SpreadsheetPictureAnswer {
    QImage image;
    QString address; // the file's path or web address; empty when there is none
    bool scaled = true;
    QByteArray png; // the picture's own PNG bytes when it has them: written as they are
    // Instead of image: makes the picture when the file is written, on any thread (decoding a
    // photo is the slow part of an export, and runs beside the others there).
    std::function<QImage()> later;
};

// Where the cells come from: the program's catalogue, pictures and link builders
// (CatalogueSpreadsheetSources), or a test's own answers.
class SpreadsheetSources {
public:
    virtual ~SpreadsheetSources() = default;
    // The catalogue product a row's "PartNo" cell names (a part number, or a type code in any
    // letter case), or nothing for a row without known product.
    virtual std::optional<TListData> product(const QString &partNo) const = 0;
    // A picture of a row; product is null for a row without known product.
    virtual SpreadsheetPictureAnswer picture(SpreadsheetPicture kind, const PartsListRow &row,
                                             const TListData *product, bool asAddress) const = 0;
    // The QR code of a text; a null image leaves the cell empty.
    virtual QImage qrCode(const QString &text) const = 0;
    // Link of kind 0 .. 11 for a row and its product in a language piece; empty: no link.
    virtual QString link(int kind, const PartsListRow &row, const TListData &product,
                         const QString &langPiece) const = 0;
    // The product's top features (name, value).
    virtual QList<QPair<QString, QString>> topFeatures(const QString &partNo) const = 0;

    QString Protocol;   // base address of the type link, trailing "/"
    QString LangPortal; // interface language's portal piece
    std::array<bool, 9> AddInfoShowOnClipboard{};
};

struct SpreadsheetResult {
    bool ok = false;
    QString error; // the real reason the file could not be written
};

namespace SpreadsheetExport {

// The strong colour of the colour-code column for a row's light colour ($00BBGGRR).
quint32 ExcelColor(quint32 color);
// The sheet's name: the tab name without characters a name cannot hold, at most 30 characters;
// a tab without a usable name gives the list label, a blank and the tab number.
QString sheetName(const SpreadsheetTexts &texts);
// The type link of a row ("PartNo", replaced by "ID1", "|ID2" appended, "ID1" alone with stroke).
QString typeLink(const PartsListRow &row, const QString &protocol, const QString &langPortal);

// Writes the workbook to fileName: first under a temporary name in the same folder, which
// replaces fileName only once the workbook is complete. On failure nothing of fileName changes.
SpreadsheetResult write(const QString &fileName, const std::vector<PartsListRow> &rows,
                        const SpreadsheetOptions &options, const SpreadsheetTexts &texts,
                        const SpreadsheetSources &sources);

} // namespace SpreadsheetExport
