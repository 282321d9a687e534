// orvanta-sheet: libxlsxwriter behind foundation/SheetWorkbook.h.
#include "foundation/SheetWorkbook.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include <xlsxwriter.h>

namespace {

// The interface's limits must equal the library's own, so that callers that check against them
// never pass a count or column the library refuses.
static_assert(SheetWorkbook::MaxUrls == LXW_MAX_NUMBER_URLS);
static_assert(SheetWorkbook::MaxColumns == LXW_COL_MAX);

class LxwWorkbook final : public SheetWorkbook {
public:
    explicit LxwWorkbook(lxw_workbook *wb) : m_wb(wb) {}
    ~LxwWorkbook() override
    {
        // Never closed: the library frees it only by writing the file, which then goes.
        if (m_wb)
            workbook_close(m_wb);
    }

    bool addWorksheet(const QByteArray &utf8Name) override
    {
        m_ws = workbook_add_worksheet(m_wb, utf8Name.constData());
        if (m_ws)
            return true;
        // A refused name still leaves a sheet under the library's default name, so that the writes
        // that follow have a sheet to go to; false tells the caller the name was not taken.
        m_ws = workbook_add_worksheet(m_wb, nullptr);
        return false;
    }

    FormatId addFormat(const Format &key) override
    {
        lxw_format *f = workbook_add_format(m_wb);
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        if (key.filled) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            // 0 means "no colour" to the library; black has a value of its own.
            format_set_bg_color(f, key.fillRgb == 0 ? lxw_color_t(LXW_COLOR_BLACK)
                                                    : lxw_color_t(key.fillRgb));
        }
        if (key.border)
            format_set_border(f, LXW_BORDER_HAIR);
        if (key.wrap)
            format_set_text_wrap(f);
        if (key.link) {
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
            format_set_font_color(f, LXW_COLOR_BLUE);
        }
        m_formats.push_back(f);
        // A FormatId is the format's index in m_formats, so the first format added is 0, the next
        // 1, and so on.
        return FormatId(m_formats.size() - 1);
    }

    void writeString(int row, int col, const QByteArray &utf8, FormatId format) override
    {
        // check() keeps only the first failing write, and close() reports it; writing goes on
        // after a failure.
        check(worksheet_write_string(m_ws, lxw_row_t(row), lxw_col_t(col), utf8.constData(),
                                     formatOf(format)));
    }

    void writeNumber(int row, int col, double value, FormatId format) override
    {
        check(
            worksheet_write_number(m_ws, lxw_row_t(row), lxw_col_t(col), value, formatOf(format)));
    }

    void writeBlank(int row, int col, FormatId format) override
    {
        check(worksheet_write_blank(m_ws, lxw_row_t(row), lxw_col_t(col), formatOf(format)));
    }

    void writeUrl(int row, int col, const QByteArray &address, FormatId format,
                  const QByteArray &utf8Text) override
    {
        // Empty text passes null, so the cell shows the address itself.
        check(worksheet_write_url_opt(
            m_ws, lxw_row_t(row), lxw_col_t(col), address.constData(), formatOf(format),
            utf8Text.isEmpty() ? nullptr : utf8Text.constData(), nullptr));
    }

    void insertPicture(int row, int col, const QByteArray &png, const Picture &picture) override
    {
        lxw_image_options opt{};
        opt.x_offset = picture.xOffset;
        opt.y_offset = picture.yOffset;
        opt.x_scale = opt.y_scale = picture.scale;
        opt.object_position = LXW_OBJECT_MOVE_AND_SIZE;
        opt.description = const_cast<char *>("");
        worksheet_insert_image_buffer_opt(m_ws, lxw_row_t(row), lxw_col_t(col),
                                          reinterpret_cast<const unsigned char *>(png.constData()),
                                          std::size_t(png.size()), &opt);
    }

    void setColumn(int col, double width, FormatId format) override
    {
        // The first and last column are the same, so only this one column is set.
        check(worksheet_set_column(m_ws, lxw_col_t(col), lxw_col_t(col), width, formatOf(format)));
    }

    void setRow(int row, double height, FormatId format) override
    {
        check(worksheet_set_row(m_ws, lxw_row_t(row), height, formatOf(format)));
    }

    void autofilter(int lastRow, int lastCol) override
    {
        // The filter always starts at the top-left cell, so row 0 is taken as the header row.
        check(worksheet_autofilter(m_ws, 0, 0, lxw_row_t(lastRow), lxw_col_t(lastCol)));
    }

    QString close() override
    {
        const lxw_error closed = workbook_close(m_wb);
        // Clearing the pointer keeps the destructor from closing the workbook a second time.
        m_wb = nullptr;
        // The first write error wins over the result of closing. For example, if a write failed
        // and the file was then written, the write's error is reported.
        const lxw_error e = m_error != LXW_NO_ERROR ? m_error : closed;
        if (e == LXW_NO_ERROR)
            return {};
        // These two errors come from creating files, so the system's own text for errno names the
        // cause.
        if (e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE)
            return QString::fromLocal8Bit(std::strerror(errno));
        return QString::fromUtf8(lxw_strerror(e));
    }

private:
    lxw_format *formatOf(FormatId id) const
    {
        // An id that no addFormat returned, such as -1, gives null, and the library then uses its
        // default format.
        return id >= 0 && std::size_t(id) < m_formats.size() ? m_formats[std::size_t(id)] : nullptr;
    }
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_error == LXW_NO_ERROR)
            m_error = e;
    }

    lxw_workbook *m_wb;
    // The sheet that addWorksheet added last; every write goes to it.
    lxw_worksheet *m_ws = nullptr;
    std::vector<lxw_format *> m_formats;
    lxw_error m_error = LXW_NO_ERROR;
};

} // namespace

extern "C" Q_DECL_EXPORT SheetWorkbook *ORVANTA_SHEET_ENTRY(const char *path, const char *tmpdir)
{
    lxw_workbook_options options{};
    // The options field is not const, but only the pointer is stored, so the caller's string must
    // outlive the workbook.
    options.tmpdir = const_cast<char *>(tmpdir);
    lxw_workbook *wb = workbook_new_opt(path, &options);
    // Null when the library could not start the workbook, so no object exists without a library
    // workbook.
    return wb ? new LxwWorkbook(wb) : nullptr;
}
