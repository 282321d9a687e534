/*
 * Looks up the workbook factory in the on-demand module and wraps the workbook it returns in an
 * owning pointer, or reports why there is none.
 */
#include "SheetWorkbook.h"

#include "OnDemandModule.h"

std::unique_ptr<SheetWorkbook> SheetWorkbook::open(const QByteArray &path, const QByteArray &tmpdir,
                                                   QString *error)
{
    // A function-local static, so it is constructed once, at the first open(), and reused by every
    // later call.
    static OnDemandModule module(QStringLiteral("orvanta-sheet"),
                                 QT_STRINGIFY(ORVANTA_SHEET_ENTRY));
    using Entry = SheetWorkbook *(*)(const char *, const char *);
    const auto entry = reinterpret_cast<Entry>(module.entry());
    if (!entry) {
        *error = QStringLiteral("The spreadsheet writer could not be loaded: ") + module.error();
        return nullptr;
    }
    std::unique_ptr<SheetWorkbook> workbook(
        entry(path.constData(), tmpdir.isEmpty() ? nullptr : tmpdir.constData()));
    if (!workbook)
        *error = QStringLiteral("Cannot create the workbook");
    return workbook;
}
