#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// An .xlsx workbook with one worksheet, written by libxlsxwriter in the module orvanta-sheet,
// which is loaded at the first export. Rows and columns count from 0. A call that fails is
// remembered and later calls go on; close() reports the first failure.
class SheetWorkbook {
public:
    using FormatId = int;
    static constexpr FormatId NoFormat = -1;
    static constexpr int MaxUrls = 65530; // hyperlinks a worksheet holds
    static constexpr int MaxColumns = 16384;
    static constexpr double DefaultColumnWidth = 8.43; // in characters

    struct Format {
        bool filled = false;
        quint32 fillRgb = 0; // 0xRRGGBB
        bool border = false; // a hair line around the cell
        bool wrap = false;
        bool link = false; // underlined, blue
    };
    struct Picture {
        int xOffset = 0, yOffset = 0; // pixels from the cell's corner
        double scale = 1;
    };

    virtual ~SheetWorkbook() = default;

    // False when the name is refused; the sheet then gets the library's default name.
    virtual bool addWorksheet(const QByteArray &utf8Name) = 0;
    // Every cell aligns to its top.
    virtual FormatId addFormat(const Format &format) = 0;
    virtual void writeString(int row, int col, const QByteArray &utf8, FormatId format) = 0;
    virtual void writeNumber(int row, int col, double value, FormatId format) = 0;
    virtual void writeBlank(int row, int col, FormatId format) = 0;
    // An empty text shows the address.
    virtual void writeUrl(int row, int col, const QByteArray &address, FormatId format,
                          const QByteArray &utf8Text) = 0;
    // Anchored to its cell, moved and sized with it. A picture the library refuses leaves the
    // cell empty and is no failure.
    virtual void insertPicture(int row, int col, const QByteArray &png, const Picture &picture) = 0;
    virtual void setColumn(int col, double width, FormatId format) = 0;
    virtual void setRow(int row, double height, FormatId format) = 0;
    virtual void autofilter(int lastRow, int lastCol) = 0;
    // Writes the file. The first failure's text, empty on success.
    virtual QString close() = 0;

    // A new workbook to be written to path, with the library's own temporary files in tmpdir
    // (empty: the system's). Null when the module cannot be loaded or the workbook not made,
    // with the reason in *error.
    static std::unique_ptr<SheetWorkbook> open(const QByteArray &path, const QByteArray &tmpdir,
                                               QString *error);
};

// The module's entry: a new workbook, or null when the library cannot make one.
#define ORVANTA_SHEET_ENTRY orvanta_sheet_v1
