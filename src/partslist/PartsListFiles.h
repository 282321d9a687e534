#pragma once

#include "PartsListRow.h"
#include "catalogue/ListData.h"
#include "productinfo/BasketPage.h"

class ProductLookup;

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The files and texts a whole parts list is handed to outside tools in. Each takes the rows in
// list order and returns the bytes to write; only the window picks files and starts programs.
// Values never split a line or a field: TAB, CR and LF inside a value become a blank.
namespace PartsListFiles {

// The ordering system's import file (tab-separated, Windows-1252, lines ended by CR LF, no
// header). Spreadsheets open it, so a value from the list that begins with "=", "+" or "@" gets
// a leading apostrophe to stay text.
QByteArray orderingSystemFile(const std::vector<PartsListRow> &rows);
// The maker field of the ordering file: the supplier named in brackets in the designation.
QString makerOf(const QString &designation);

// The XML parts list for the circuit-diagram program (UTF-8 without byte-order mark).
QByteArray circuitDiagramList(const std::vector<PartsListRow> &rows);

// The CAD-basket job (Windows-1252). kindOf gives the row kind of a part number found in the
// product list, or nothing (the row is left out, as are rows without a part number);
// cadParameters asks the catalogue service for a configurable row.
struct CadParameters {
    QString parameters;
    QString isConfigured;
};
struct CadAnswer {
    std::optional<CadParameters> values; // nothing: no usable answer, the row is left out
    QString error;                       // the request itself failed: no job is started
};
struct CadBasketJob {
    QByteArray bytes;
    QString error; // why no job can be started; the bytes are empty then
};
using KindLookup = std::function<std::optional<QString>(const QString &partNo)>;
using CadParameterQuery =
    std::function<CadAnswer(const QString &partNo, const QString &id1, const QString &id2)>;
CadBasketJob cadBasketJob(const std::vector<PartsListRow> &rows, const KindLookup &kindOf,
                          const CadParameterQuery &cadParameters);

// The part numbers for the EPLAN client, each followed by ";".
QString eplanParts(const std::vector<PartsListRow> &rows);

// The basket page's products, line numbers counted from 1.
std::vector<BasketItem> basketItems(const std::vector<PartsListRow> &rows);
// The in-house order platform takes at most this many rows.
constexpr int kMaxQdrRows = 100;

// The catalogue platform's basket exchange through the clipboard: six TAB-separated fields per
// row, lines ended by CR LF.
QString platformExport(const std::vector<PartsListRow> &rows);
struct PlatformLine {
    QString partNo, quantity, id1, id2;
};
// The lines of a text copied from the platform's basket: a header line, then one product a
// line. Nothing unless the text has more than one and fewer than 200 lines. Texts and fields are
// bounded; a quantity that is not a number becomes "1".
std::vector<PlatformLine> platformImport(const QString &clipboardText);
// The grey row of a pasted part number the catalogue does not know.
PartsListRow platformRowNotFound(const PlatformLine &line);
// The product the main window's search finds for a pasted part number (its passes: part number,
// its beginning, type code and the rest), or nothing.
using PlatformSearch = std::function<std::optional<TListData>(const QString &partNo)>;

// One row per pasted line: from the product the search finds, else grey; a stroke product takes
// the stroke its pasted type code carries, and ID code 2 is kept only for products that show the
// second ID-code field. deliveryDateCaption: the main window's. The list numbers them when they
// are added.
std::vector<PartsListRow> platformRows(const std::vector<PlatformLine> &lines,
                                       const PlatformSearch &search, const ProductLookup &catalogue,
                                       const QString &deliveryDateCaption);

// A file name made from list values (part numbers, customer part numbers): characters that file
// names cannot hold and leading dots are removed; nothing when no usable name is left ("", ".",
// "..").
std::optional<QString> safeFileName(const QString &name);

} // namespace PartsListFiles
