/*
 * Writes a parts list to a spreadsheet workbook in a temporary file, which replaces the target
 * only after the library has closed it without error. Writer::run drives a fixed order: products
 * and quick-data names are gathered per row, then the column plan, the header and each row, and
 * last the pictures and column widths. Pictures and widths come last because QR cells may raise
 * the shared row height that both depend on. Pictures are queued as jobs and PNG-encoded in
 * batches on a few threads, with one PNG kept per image identity. Cell texts, hyperlinks and
 * formats are cut, counted or cached to stay within the format's limits.
 */
#include "SpreadsheetExport.h"

#include "CatalogueLinkSource.h"
#include "catalogue/CustomerDataRelease.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageCodec.h"
#include "foundation/Launcher.h"
#include "foundation/SheetWorkbook.h"
#include "foundation/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

namespace {

using namespace PartsListColumn;

// Limits of the file format: a cell holds at most 32,767 characters, a hyperlink address at most
// 2,079 bytes, a column at most 255 characters of width.
constexpr qsizetype kMaxCellText = 32767;
constexpr qsizetype kMaxUrlBytes = 2079;
constexpr double kMaxColumnWidth = 255;
// Cap on distinct quick-data feature names, each of which becomes a sheet column of its own.
constexpr int kMaxQuickDataSlots = 1000;

// Row height in points when pictures are embedded rather than given as addresses; the header
// height may still raise it.
constexpr double kPictureRowHeight = 44;
constexpr double kScaledPictureHeight = 40; // points

// Column kinds of the layout; planColumns emits them in this order, and writeRow and finish switch
// on them to fill and size each column.
enum class Kind {
    Colour,
    LineNo,
    Photo,
    Drawing,
    Symbol,
    ListColumn,
    CustomerNo,
    Combined,
    QrType,
    QrPartNo,
    QuickSingle,
    Link,
    QuickSlot
};

// Widths of the picture columns, in characters of the default font.
double pictureColumnWidth(Kind kind)
{
    // Every other kind, which callers pass only as Symbol, gets 18.
    return kind == Kind::Photo ? 16 : kind == Kind::Drawing ? 10 : 18;
}

// A column's width in pixels as the spreadsheet shows it (7-pixel digits and 5 of padding).
double columnPixels(double width)
{
    // Example: a width of 16 gives floor(112 + 5) = 117 pixels; writePicture subtracts the offset
    // from this to get a picture's room.
    return std::floor(width * 7 + 5);
}

// One planned sheet column; only the fields named in the trailing comments matter for their kind,
// and the rest stay -1.
struct Column {
    Kind kind;
    int listColumn = -1; // ListColumn
    int linkKind = -1;   // Link
    int language = -1;   // Link: -1 the interface language, else index of extraLanguages
    int slot = -1;       // QuickSlot
};

bool hasLanguageColumns(int linkKind)
{
    // Link kinds that get one extra column per extra language after their interface-language
    // column; headerText uses the same test to name the language.
    return linkKind <= 3 || linkKind == 8 || linkKind == 11;
}

// Cuts to max UTF-16 units, one fewer when the last kept unit is a high surrogate, so no surrogate
// pair is split: with max 5 and a pair starting at the fifth unit, four units remain.
QString cutText(const QString &s, qsizetype max = kMaxCellText)
{
    if (s.size() <= max)
        return s;
    qsizetype n = max;
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

// Longest line of a text, for the widths fitted to the content.
qsizetype longestLine(QStringView s)
{
    qsizetype best = 0;
    // Each newline-separated line counts on its own, so "ab" followed by "cdef" on the next line
    // gives 4; an empty text gives 0.
    for (QStringView line : s.tokenize(u'\n'))
        best = std::max(best, line.size());
    return best;
}

quint32 rgbOf(quint32 bgr)
{
    // Swaps the low and high bytes of the lower 24 bits and drops the top byte: 0x00112233 becomes
    // 0x332211.
    const quint32 r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

// A quantity or line number goes in as a number, as the spreadsheet would have taken it; any
// other text stays a string.
std::optional<double> plainNumber(const QString &s)
{
    // Longer texts stay strings, which keeps every accepted number within the 15 decimal digits a
    // double holds exactly.
    if (s.isEmpty() || s.size() > 15)
        return std::nullopt;
    // Only ASCII digits and dots pass, so "-3", "1e5" or "12 pcs" stay text; "1.2.3" passes here
    // but fails the conversion below.
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.')
            return std::nullopt;
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The address a hyperlink may carry: web and mail addresses, or an existing document, encoded
// and cut to the format's limit. Anything else gives nothing, and the cell holds plain text.
std::optional<QByteArray> hyperlinkAddress(const QString &link)
{
    QByteArray encoded;
    // The Launcher checks are the only gates: a web address is used as encoded, and a document
    // becomes an "external:" reference to its local path.
    if (const auto web = Launcher::safeWebAddress(link)) {
        encoded = web->toEncoded();
    } else if (const auto doc = Launcher::safeDocument(link)) {
        encoded = QByteArrayLiteral("external:") + QFile::encodeName(doc->toLocalFile());
    } else {
        return std::nullopt;
    }
    // Example: an address whose cut ends in "%2" loses those two bytes, and one ending in "%"
    // loses that byte, so the kept part never ends inside an escape.
    if (encoded.size() > kMaxUrlBytes) {
        qsizetype n = kMaxUrlBytes;
        // Never leave half an escape at the end.
        for (qsizetype back = 1; back <= 2; ++back)
            if (encoded.at(n - back) == '%')
                n -= back;
        encoded.truncate(n);
    }
    return encoded;
}

// Writes one export; it holds references to the caller's rows, options, texts and sources, and its
// collected state is never reset, so each Writer serves one run.
class Writer {
public:
    Writer(const std::vector<PartsListRow> &rows, const SpreadsheetOptions &o,
           const SpreadsheetTexts &t, const SpreadsheetSources &s)
        : m_rows(rows), m_o(o), m_t(t), m_s(s)
    {
    }

    SpreadsheetResult run(const QString &fileName);

private:
    // Key of a cached cell format; fill is in the row colour's byte order, rgbOf converts it, and
    // all bits set means no fill.
    struct FormatKey {
        quint32 fill = 0xFFFFFFFF; // none
        bool wrap = false;
        bool link = false;
        bool operator<(const FormatKey &k) const
        {
            return std::tie(fill, wrap, link) < std::tie(k.fill, k.wrap, k.link);
        }
    };

    void collectProducts();
    void collectQuickData();
    void planColumns();
    QString headerText(const Column &c) const;
    void writeHeader();
    void writeRow(int i);
    void writePicture(int sheetRow, int col, const Column &c, const PartsListRow &row,
                      const TListData *product);
    void writeLinkCell(int sheetRow, int col, const QString &link, const QString &text, bool qr);
    // False when the link may not become a hyperlink (unsafe, or the sheet is full of them).
    bool writeHyperlink(int sheetRow, int col, const QString &link, const QString &text,
                        quint32 fill);
    void encodePictures();
    void placePictures();
    void writeListCell(int sheetRow, int col, const QString &text, const QString &linkTarget,
                       const std::optional<quint32> &fill, bool asNumber);
    QString listCellText(int i, const PartsListRow &row, int listColumn) const;
    void finish();

    SheetWorkbook::FormatId format(FormatKey key);
    void writeText(int row, int col, const QString &text, SheetWorkbook::FormatId f);
    void note(int col, const QString &text);

    const std::vector<PartsListRow> &m_rows;
    const SpreadsheetOptions &m_o;
    const SpreadsheetTexts &m_t;
    const SpreadsheetSources &m_s;

    std::unique_ptr<SheetWorkbook> m_wb;
    // Formats created so far, so each distinct key is added to the workbook once.
    std::map<FormatKey, SheetWorkbook::FormatId> m_formats;

    std::vector<Column> m_columns;
    // Measured in characters; note only raises it, and finish turns it into the widths of fitted
    // columns.
    std::vector<double> m_longest; // longest text per sheet column
    // One entry per row, in row order, empty when the source has no product for the part number.
    std::vector<std::optional<TListData>> m_products;
    QStringList m_slotNames;
    std::vector<QHash<int, QString>> m_slotValues; // per row: slot -> value
    int m_linkCount = 0; // a sheet holds at most 65,530 hyperlinks; later ones stay text
    // Height in points of every data row; writeHeader and QR cells only raise it, and
    // placePictures and finish read its final value.
    double m_rowHeight = 15;
    double m_headerHeight = 0;
    struct PictureJob {
        int row, col;
        QImage image; // dropped once encoded
        qint64 key;   // the image's identity
        QByteArray png;
        double height; // pixels
        int xOffset;
        // Room in the cell right of the offset, in pixels; 0: the column is sized to the picture.
        double room;
        double width; // pixels
        bool scaled;
        std::function<QImage()> later; // makes image on an encoding thread
    };
    // Placed once every row is written: their size depends on the final row height. Encoded
    // every few rows, so that a long list never holds all of its pictures decoded at once.
    std::vector<PictureJob> m_pictures;
    // Jobs before this index are already encoded and have dropped their images.
    std::size_t m_encoded = 0;
    // PNG by image identity, so later batches reuse it for the same image.
    QHash<qint64, QByteArray> m_pngOfImage;
};

SheetWorkbook::FormatId Writer::format(FormatKey key)
{
    // A cache hit returns the id made earlier for this key.
    const auto it = m_formats.find(key);
    if (it != m_formats.end())
        return it->second;
    SheetWorkbook::Format f;
    f.filled = key.fill != 0xFFFFFFFF;
    f.fillRgb = f.filled ? rgbOf(key.fill) : 0;
    // Every format borders its cells when colour codes are on.
    f.border = m_o.colourCodes;
    f.wrap = key.wrap;
    f.link = key.link;
    const SheetWorkbook::FormatId id = m_wb->addFormat(f);
    m_formats.emplace(key, id);
    return id;
}

void Writer::note(int col, const QString &text)
{
    // Raises the column's longest-text record to this text's longest line; the record never
    // shrinks.
    m_longest[std::size_t(col)] = std::max(m_longest[std::size_t(col)], double(longestLine(text)));
}

void Writer::writeText(int row, int col, const QString &text, SheetWorkbook::FormatId f)
{
    const QString cut = cutText(text);
    // Measured after the cut, so a cut text sizes its column by what the cell actually holds.
    note(col, cut);
    if (cut.isEmpty()) {
        // With colour codes on, an empty cell is still written so it carries the bordered format;
        // otherwise nothing is written.
        if (m_o.colourCodes)
            m_wb->writeBlank(row, col, f);
        return;
    }
    m_wb->writeString(row, col, cut.toUtf8(), f);
}

void Writer::collectProducts()
{
    m_products.reserve(m_rows.size());
    // Each part number is looked up once: rows sharing it reuse the first answer, an empty one
    // included.
    QHash<QString, std::optional<TListData>> seen;
    for (const PartsListRow &row : m_rows) {
        const QString &partNo = row[PartNo];
        auto it = seen.constFind(partNo);
        if (it == seen.cend())
            it = seen.insert(partNo, m_s.product(partNo));
        m_products.push_back(*it);
    }
}

void Writer::collectQuickData()
{
    // Sized to the rows even when quick data is off, because writeRow indexes it by row.
    m_slotValues.assign(m_rows.size(), {});
    if (!m_o.quickData)
        return;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        for (const auto &[name, value] : m_s.topFeatures(m_rows[r][PartNo])) {
            if (name.isEmpty() || value.isEmpty())
                continue;
            // Slots are numbered in order of first appearance across rows, so the first new name
            // becomes slot 0.
            qsizetype slot = m_slotNames.indexOf(name);
            if (slot < 0) {
                // Beyond this many distinct names a feature is left out rather than the sheet
                // running out of columns.
                if (m_slotNames.size() >= kMaxQuickDataSlots)
                    continue;
                m_slotNames.append(name);
                slot = m_slotNames.size() - 1;
            }
            // A name given twice for one row keeps the later value.
            m_slotValues[r].insert(int(slot), value);
        }
    }
}

void Writer::planColumns()
{
    // Columns are added in the sheet's left-to-right order; writeRow and finish index m_columns
    // the same way, and the quick-data slots need collectQuickData to have run first.
    auto add = [this](Column c) { m_columns.push_back(c); };
    if (m_o.colourCodes)
        add({Kind::Colour});
    if (m_o.lineNumbers)
        add({Kind::LineNo});
    if (m_o.photo)
        add({Kind::Photo});
    if (m_o.drawing)
        add({Kind::Drawing});
    if (m_o.symbol)
        add({Kind::Symbol});
    // Single-line mode gives each list column its own sheet column; multi-line mode folds them all
    // into one Combined column, or none when no list column is chosen.
    if (!m_o.multiLine) {
        for (int lc : m_o.columns) {
            add({Kind::ListColumn, lc});
            // The customer-number column sits right after the DelTime column and reads the same
            // row field.
            if (lc == DelTime && m_t.customerNumberVisible)
                add({Kind::CustomerNo, lc});
        }
    } else if (!m_o.columns.empty()) {
        add({Kind::Combined});
    }
    if (m_o.qrType)
        add({Kind::QrType});
    if (m_o.qrPartNo)
        add({Kind::QrPartNo});
    if (m_o.quickDataSingleCell)
        add({Kind::QuickSingle});
    // Twelve link kinds: each gets one column in the interface language and, for kinds with
    // language columns, one more per extra language in list order.
    for (int k = 0; k < 12; ++k) {
        if (!m_o.links[std::size_t(k)])
            continue;
        add({Kind::Link, -1, k, -1});
        if (hasLanguageColumns(k))
            for (int l = 0; l < int(m_o.extraLanguages.size()); ++l)
                add({Kind::Link, -1, k, l});
    }
    if (m_o.quickData)
        for (int j = 0; j < m_slotNames.size(); ++j)
            add({Kind::QuickSlot, -1, -1, -1, j});
    // The sheet has 16,384 columns; a layout never comes near, but a bound costs nothing.
    if (m_columns.size() > std::size_t(SheetWorkbook::MaxColumns))
        m_columns.resize(std::size_t(SheetWorkbook::MaxColumns));
    // One longest-text record per planned column, each starting at 0.
    m_longest.assign(m_columns.size(), 0);
}

QString Writer::headerText(const Column &c) const
{
    switch (c.kind) {
    // Colour and line-number columns have empty headers; writeText still writes blank cells for
    // them when colour codes are on.
    case Kind::Colour:
    case Kind::LineNo:
        return {};
    case Kind::Photo:
        return m_t.photo;
    case Kind::Drawing:
        return m_t.drawing;
    case Kind::Symbol:
        return m_t.symbol;
    case Kind::ListColumn:
        return m_t.columnCaptions[std::size_t(c.listColumn)];
    case Kind::CustomerNo:
        return m_t.customerNumber;
    case Kind::Combined: {
        QStringList captions;
        for (int lc : m_o.columns)
            captions << m_t.columnCaptions[std::size_t(lc)];
        // The Combined header stacks the captions on separate lines, matching the stacked cell
        // texts.
        return captions.join(u'\n');
    }
    case Kind::QrType:
        return m_t.productColumn1;
    case Kind::QrPartNo:
        return m_t.productColumn2;
    case Kind::QuickSingle:
        return m_t.quickData;
    case Kind::Link: {
        const QString &item = m_t.linkItems[std::size_t(c.linkKind)];
        if (!hasLanguageColumns(c.linkKind))
            return item;
        const QString &lang = c.language < 0 ? m_t.interfaceLanguageName
                                             : m_o.extraLanguages[std::size_t(c.language)].name;
        return item + u" [" + lang + u']';
    }
    case Kind::QuickSlot:
        // value gives an empty name for a slot out of range.
        return m_slotNames.value(c.slot);
    }
    return {};
}

void Writer::writeHeader()
{
    // Embedded pictures need taller rows; as links they are plain text.
    if (!m_o.asLinks && (m_o.photo || m_o.drawing || m_o.symbol))
        m_rowHeight = kPictureRowHeight;
    // A multi-line header takes 19 points per stacked caption, so three list columns give 57;
    // single-line columns need 18. Rows are then made at least as tall as the header.
    if (m_o.multiLine)
        m_headerHeight = 19.0 * double(m_o.columns.size());
    else if (!m_o.columns.empty())
        m_headerHeight = 18;
    m_rowHeight = std::max(m_rowHeight, m_headerHeight);
    for (std::size_t col = 0; col < m_columns.size(); ++col) {
        const Column &c = m_columns[col];
        // Only the Combined header wraps, so its caption lines show stacked.
        writeText(0, int(col), headerText(c), format({0xFFFFFFFF, c.kind == Kind::Combined}));
    }
    // Only a multi-line header row gets its own height; otherwise row 0 keeps the workbook
    // default.
    if (m_o.multiLine && m_headerHeight > 0)
        m_wb->setRow(0, m_headerHeight, SheetWorkbook::NoFormat);
}

QString Writer::listCellText(int i, const PartsListRow &row, int listColumn) const
{
    // Additional-information columns map to a release entry: AddInfo to 0, AddInfo2 to 1, and
    // AddInfo3 onwards to 2, 3 and so on; a row the release does not cover gets no text.
    if (listColumn == AddInfo || listColumn == AddInfo2 ||
        (listColumn >= AddInfo3 && listColumn < LineNo)) {
        const int file = listColumn == AddInfo    ? 0
                         : listColumn == AddInfo2 ? 1
                                                  : listColumn - AddInfo3 + 2;
        // The export counts its rows from 0 here, so its first eleven rows carry the information.
        if (!CustomerDataRelease::leavesAt(m_s.AddInfoShowOnClipboard[std::size_t(file)], i))
            return {};
    }
    // Indexes outside the row's fields, LineNo and beyond included, give no text.
    if (listColumn < 0 || listColumn >= LineNo)
        return {};
    return row[listColumn];
}

void Writer::writeListCell(int sheetRow, int col, const QString &text, const QString &linkTarget,
                           const std::optional<quint32> &fill, bool asNumber)
{
    // No fill maps to the all-ones key, the same key that format treats as no fill.
    const quint32 fillKey = fill ? *fill : 0xFFFFFFFF;
    // A link target is tried first; when it may not become a hyperlink, the text is written below
    // as a number or a string instead.
    if (!linkTarget.isEmpty() && writeHyperlink(sheetRow, col, linkTarget, text, fillKey))
        return;
    if (asNumber) {
        // Text that is not a plain number falls through to a string cell.
        if (const auto n = plainNumber(text)) {
            note(col, text);
            m_wb->writeNumber(sheetRow, col, *n, format({fillKey}));
            return;
        }
    }
    writeText(sheetRow, col, text, format({fillKey}));
}

bool Writer::writeHyperlink(int sheetRow, int col, const QString &link, const QString &text,
                            quint32 fill)
{
    // Once the sheet's hyperlink limit is reached, every later link stays text.
    if (m_linkCount >= SheetWorkbook::MaxUrls)
        return false;
    const auto address = hyperlinkAddress(link);
    if (!address)
        return false;
    // Counted only for hyperlinks that are actually written.
    ++m_linkCount;
    const QString cut = cutText(text);
    // An empty display text sizes the column by the link itself.
    note(col, cut.isEmpty() ? link : cut);
    m_wb->writeUrl(sheetRow, col, *address, format({fill, false, true}), cut.toUtf8());
    return true;
}

void Writer::writePicture(int sheetRow, int col, const Column &c, const PartsListRow &row,
                          const TListData *product)
{
    const SpreadsheetPicture kind = c.kind == Kind::Photo     ? SpreadsheetPicture::Photo
                                    : c.kind == Kind::Drawing ? SpreadsheetPicture::Drawing
                                                              : SpreadsheetPicture::Symbol;
    // The source answers with an address when pictures go as links, and otherwise with an image or
    // a function that makes it later, possibly with PNG bytes.
    const SpreadsheetPictureAnswer answer = m_s.picture(kind, row, product, m_o.asLinks);
    if (m_o.asLinks) {
        writeText(sheetRow, col, answer.address, format({}));
        return;
    }
    // Without an image or a way to make one, the cell stays empty.
    if (answer.image.isNull() && !answer.later)
        return;
    // Offsets within the cell, in pixels (a point is 4/3 of a pixel at 96 dpi).
    static constexpr int offsets[] = {8, 13, 17};
    // A deferred picture's key, -1 minus its job index, differs from every other deferred key; its
    // height and width stay 0 until encodePictures makes it. A photo's room is 117 column pixels
    // minus the offset of 8 and one more pixel, 108.
    PictureJob job{sheetRow,
                   col,
                   answer.image,
                   // A picture made later has no identity to share yet.
                   answer.image.isNull() ? -qint64(m_pictures.size()) - 1 : answer.image.cacheKey(),
                   {},
                   double(answer.image.height()),
                   offsets[int(kind)],
                   columnPixels(pictureColumnWidth(c.kind)) - offsets[int(kind)] - 1,
                   double(answer.image.width()),
                   answer.scaled,
                   answer.image.isNull() ? answer.later : std::function<QImage()>()};
    // Supplied bytes are kept only when they really are a PNG; otherwise encodePictures encodes
    // the image.
    if (ImageCodec::sniff(answer.png) == ImageCodec::Format::Png)
        job.png = answer.png;
    m_pictures.push_back(std::move(job));
}

void Writer::writeLinkCell(int sheetRow, int col, const QString &link, const QString &text, bool qr)
{
    // An empty link writes nothing and leaves the cell empty.
    if (link.isEmpty())
        return;
    if (!qr) {
        // Not an address the user can safely follow: shown, not linked.
        if (!writeHyperlink(sheetRow, col, link, text, 0xFFFFFFFF))
            writeText(sheetRow, col, link, format({}));
        return;
    }
    // A QR cell holds a picture of the link instead of its text; a null image leaves the cell
    // empty.
    const QImage image = m_s.qrCode(link);
    if (image.isNull())
        return;
    // Raises every row's height to fit the code: a 100-pixel-wide image needs 75 + 2 = 77 points.
    m_rowHeight = std::max(m_rowHeight, double((3 * image.width()) / 4 + 2));
    // Room 0 sets no width limit for the code, since finish sizes its column from the row height;
    // it is not scaled except to fit the row.
    m_pictures.push_back({sheetRow,
                          col,
                          image,
                          image.cacheKey(),
                          {},
                          double(image.height()),
                          1,
                          0.0,
                          double(image.width()),
                          false,
                          {}});
}

void Writer::encodePictures()
{
    // Encoding is the bulk of an export with pictures and needs nothing but the picture, so it
    // runs on several cores; the same picture (one product on several rows) is encoded once.
    std::vector<std::size_t> toEncode;
    // Only jobs added since the last batch are examined; those with supplied PNG bytes or an
    // identity already encoded need no work.
    for (std::size_t k = m_encoded; k < m_pictures.size(); ++k) {
        PictureJob &job = m_pictures[k];
        if (!job.png.isEmpty())
            continue;
        const auto it = m_pngOfImage.constFind(job.key);
        if (it != m_pngOfImage.cend())
            job.png = *it;
        else
            toEncode.push_back(k);
    }
    // Half the reported cores, at least one and at most four; a report of 0 still gives one.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    std::atomic<std::size_t> next{0};
    // Each worker claims the next index from the shared atomic counter, so each job is handled by
    // exactly one thread and no two threads touch the same job.
    auto work = [&] {
        for (std::size_t n = next++; n < toEncode.size(); n = next++) {
            PictureJob &job = m_pictures[toEncode[n]];
            // A deferred picture is made here on the encoding thread, and its real size replaces
            // the zeros set by writePicture.
            if (job.later) {
                job.image = job.later();
                job.height = job.image.height();
                job.width = job.image.width();
            }
            job.png = ImageCodec::encodePngFast(job.image);
        }
    };
    std::vector<std::thread> pool;
    // Helper threads start only for more than 16 pictures; the calling thread always works as
    // well.
    for (unsigned t = 1; t < threads && toEncode.size() > 16; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    // After the join, every job in the batch records its PNG under its key and frees its image and
    // maker, and the next batch starts after them.
    for (std::size_t k = m_encoded; k < m_pictures.size(); ++k) {
        PictureJob &job = m_pictures[k];
        m_pngOfImage.insert(job.key, job.png);
        job.image = QImage(); // only its PNG is kept from here on
        job.later = {};
    }
    m_encoded = m_pictures.size();
}

void Writer::placePictures()
{
    // Encodes whatever the last batch in run left over.
    encodePictures();
    // A picture taller than its row would reach into the next row's cells.
    const double maxPx = (m_rowHeight - 2) * 4.0 / 3.0;
    for (const PictureJob &job : m_pictures) {
        // Jobs whose encoding gave nothing, or with no height, are skipped.
        if (job.png.isEmpty() || job.height <= 0)
            continue;
        // Scaled pictures aim at 40 points, about 53.3 pixels high: a 200-pixel photo gets 0.267,
        // which fits the 56 pixels; the row and cell limits below only lower the scale.
        double scale = job.scaled ? kScaledPictureHeight * 4.0 / 3.0 / job.height : 1.0;
        // Example of the width limit: that photo, 300 pixels wide, becomes 80 pixels, within the
        // 108 pixels of room in a photo column.
        if (job.height * scale > maxPx)
            scale = maxPx / job.height;
        // Nor wider than its cell: it would cover the next column's cells.
        if (job.room > 0 && job.width * scale > job.room)
            scale = job.room / job.width;
        // Anchored to its own cell and moved and sized with it, so sorting or filtering the
        // sheet keeps every picture on its row. A picture the library refuses leaves its cell
        // empty; the export goes on.
        m_wb->insertPicture(job.row, job.col, job.png, {job.xOffset, 1, scale});
    }
}

void Writer::writeRow(int i)
{
    const PartsListRow &row = m_rows[std::size_t(i)];
    // Null when no product is known for the row's part number; the product-dependent columns then
    // stay empty.
    const TListData *product = m_products[std::size_t(i)] ? &*m_products[std::size_t(i)] : nullptr;
    // Sheet row 0 is the header, so list row i goes to sheet row i + 1.
    const int sheetRow = i + 1;
    // A system colour (high byte set) names no colour of its own: such a row gets no fill.
    const bool systemColour = (row.links.ItemColor & 0xFF000000u) != 0;
    // The fill is the row colour as given; format converts it to RGB.
    const std::optional<quint32> fill = m_o.colourCodes && !systemColour
                                            ? std::optional<quint32>(row.links.ItemColor)
                                            : std::nullopt;
    QString combined;
    bool combinedStarted = false;
    QString typeLinkTarget;
    // Only the ID1 column uses this target: external products link to their documentation, all
    // others to a catalogue search for the row.
    if (m_o.typeLink)
        typeLinkTarget = row.links.isExternalProduct
                             ? row.links.ExternalDocumentationLink
                             : SpreadsheetExport::typeLink(row, m_s.Protocol, m_s.LangPortal);

    for (std::size_t col = 0; col < m_columns.size(); ++col) {
        const Column &c = m_columns[col];
        const int sc = int(col);
        switch (c.kind) {
        case Kind::Colour:
            // The colour column always shows a fill: white for a system colour, otherwise the row
            // colour mapped by ExcelColor.
            m_wb->writeBlank(
                sheetRow, sc,
                format({systemColour ? 0xFFFFFFu
                                     : SpreadsheetExport::ExcelColor(row.links.ItemColor)}));
            break;
        case Kind::LineNo:
            // Line numbers count from 1 and go in as numbers, never filled or linked.
            writeListCell(sheetRow, sc, QString::number(i + 1), {}, std::nullopt, true);
            break;
        case Kind::Photo:
        case Kind::Drawing:
        case Kind::Symbol:
            writePicture(sheetRow, sc, c, row, product);
            break;
        case Kind::ListColumn:
            // Quantity is the only list column written as a number.
            writeListCell(sheetRow, sc, listCellText(i, row, c.listColumn),
                          c.listColumn == ID1 ? typeLinkTarget : QString(), fill,
                          c.listColumn == Quantity);
            break;
        case Kind::CustomerNo:
            writeListCell(sheetRow, sc, row[DelTime], {}, fill, false);
            break;
        case Kind::Combined:
            // Leading empty texts are dropped and later ones kept as blank lines: the texts "",
            // "A", "", "B" give A, an empty line, then B.
            for (int lc : m_o.columns) {
                const QString text = listCellText(i, row, lc);
                if (!combinedStarted) {
                    combined = text;
                    combinedStarted = !text.isEmpty();
                } else {
                    combined += u'\n' + text;
                }
            }
            writeText(sheetRow, sc, combined, format({0xFFFFFFFF, true}));
            break;
        case Kind::QrType:
            if (product)
                writeLinkCell(sheetRow, sc, row[ID1], {}, true);
            break;
        case Kind::QrPartNo:
            if (product)
                writeLinkCell(sheetRow, sc, row[PartNo], {}, true);
            break;
        case Kind::QuickSingle:
            if (product) {
                QStringList lines;
                const auto features = m_s.topFeatures(row[PartNo]);
                // At most the first five features, skipping any with an empty name; an empty value
                // still gives its line.
                for (qsizetype k = 0; k < features.size() && k < 5; ++k)
                    if (!features[k].first.isEmpty())
                        lines << features[k].first + u" : " + features[k].second;
                writeText(sheetRow, sc, lines.join(u'\n'), format({0xFFFFFFFF, true}));
            }
            break;
        case Kind::Link:
            if (product) {
                // The link is built with the interface portal piece or the extra language's piece,
                // and its display text names that language.
                const QString piece = c.language < 0
                                          ? m_s.LangPortal
                                          : m_o.extraLanguages[std::size_t(c.language)].piece;
                QString text = m_t.linkCellTexts[std::size_t(c.linkKind)];
                if (c.language >= 0)
                    text += u" [" + m_o.extraLanguages[std::size_t(c.language)].name + u']';
                // With QR links on, the cell holds a QR picture of the link instead of a
                // hyperlink.
                writeLinkCell(sheetRow, sc, m_s.link(c.linkKind, row, *product, piece), text,
                              m_o.qrLinks);
            }
            break;
        case Kind::QuickSlot:
            // A row without a value for this slot gets an empty cell.
            if (product)
                writeText(sheetRow, sc, m_slotValues[std::size_t(i)].value(c.slot), format({}));
            break;
        }
    }
}

void Writer::finish()
{
    // The plain format becomes the default of every column and data row.
    const SheetWorkbook::FormatId top = format({});
    for (std::size_t col = 0; col < m_columns.size(); ++col) {
        const Column &c = m_columns[col];
        // Fitted: about one width unit per character, with a little room for the filter button.
        const double fitted = std::min(kMaxColumnWidth, std::max(4.0, m_longest[col] + 3));
        double width = SheetWorkbook::DefaultColumnWidth;
        switch (c.kind) {
        case Kind::Colour:
            width = 1;
            break;
        case Kind::Photo:
        case Kind::Drawing:
        case Kind::Symbol:
            width = pictureColumnWidth(c.kind);
            break;
        case Kind::ListColumn:
        case Kind::CustomerNo:
            width = fitted;
            break;
        case Kind::Combined:
            width = 20;
            break;
        case Kind::QrType:
        case Kind::QrPartNo:
            // QR columns follow the final row height: 77 points give 15 units, which is 110
            // pixels.
            width = double(int(m_rowHeight) / 5);
            break;
        case Kind::Link:
            width = m_o.qrLinks ? double(int(m_rowHeight) / 5) : fitted;
            break;
        case Kind::LineNo:
        case Kind::QuickSingle:
        case Kind::QuickSlot:
            // These keep the workbook's default width.
            break;
        }
        m_wb->setColumn(int(col), width, top);
    }
    // Every data row gets the final height; the header row keeps the height set in writeHeader.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_wb->setRow(int(i + 1), m_rowHeight, top);
    // The filter spans from the header to the last data row and the last column.
    if (!m_columns.empty())
        m_wb->autofilter(int(m_rows.size()), int(m_columns.size() - 1));
}

SpreadsheetResult Writer::run(const QString &fileName)
{
    const QFileInfo target(fileName);
    // The library writes the whole file at the end; it goes to a name of its own beside the
    // target, so a failed export never leaves a half-written file under the user's name.
    QTemporaryFile reserve(target.absolutePath() + u"/.~" + target.completeBaseName() +
                           u"XXXXXX.xlsx");
    // Opening creates the file, named ".~" plus the target's base name, random characters and
    // .xlsx, in the target's folder, and so claims the name; it is then closed and kept for the
    // workbook library to write.
    if (!reserve.open())
        return {false, reserve.errorString()};
    const QString tempName = reserve.fileName();
    reserve.close();
    reserve.setAutoRemove(false);
    const QByteArray tempPath = QFile::encodeName(tempName);

    // The library is handed the application's temporary folder as its second argument.
    const QByteArray tmpdir = QFile::encodeName(FileUtils::GetTempDir());
    QString why;
    m_wb = SheetWorkbook::open(tempPath, tmpdir, &why);
    if (!m_wb) {
        QFile::remove(tempName);
        return {false, why};
    }
    // sheetName never yields an empty name.
    m_wb->addWorksheet(SpreadsheetExport::sheetName(m_t).toUtf8());

    // Order matters: products come before rows, quick-data slot names before planColumns, the plan
    // before the header and rows, and pictures and widths after every row has set the row height.
    collectProducts();
    collectQuickData();
    planColumns();
    writeHeader();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        writeRow(i);
        // A batch is encoded every 256 pending pictures, so decoded images never pile up for the
        // whole list.
        if (m_pictures.size() - m_encoded >= 256)
            encodePictures();
    }
    placePictures();
    finish();

    // An empty string from close means success.
    const QString failure = m_wb->close();
    m_wb.reset();
    if (!failure.isEmpty()) {
        QFile::remove(tempName);
        return {false, failure};
    }
    // Only a fully written file is moved within the same folder to the target name; on failure the
    // temporary file is removed and the error text returned.
    if (std::rename(tempPath.constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tempName);
        return {false, why};
    }
    // The exported file is readable and writable by its owner and readable by group and others.
    QFile::setPermissions(target.absoluteFilePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return {true, {}};
}

} // namespace

namespace SpreadsheetExport {

quint32 ExcelColor(quint32 color)
{
    // Only the low 24 bits are compared; the four listed colours are replaced, and any other value
    // comes back unchanged, high byte included.
    switch (color & 0xFFFFFF) {
    case 0xF3EBFF:
        return 0x1900D0;
    case 0xF7FFF0:
        return 0x3C9600;
    case 0xF0F7FF:
        return 0x0096FF;
    case 0xFCF8F2:
        return 0xDC9100;
    default:
        return color;
    }
}

QString sheetName(const SpreadsheetTexts &texts)
{
    auto clean = [](const QString &s) {
        // Control characters are removed after the file-name cleaning, then at most 30 characters
        // are kept.
        QString out = TextUtils::CleanFileName(s);
        out.removeIf([](QChar c) { return c.unicode() < 0x20; });
        out = out.left(30);
        // A sheet name may neither begin nor end with an apostrophe.
        while (out.startsWith(u'\''))
            out.remove(0, 1);
        while (out.endsWith(u'\''))
            out.chop(1);
        return out;
    };
    QString name = clean(texts.tabName);
    // A name of only spaces or apostrophes falls back to the list caption with the tab number, and
    // then to Sheet1.
    if (name.trimmed().isEmpty())
        name = clean(texts.partsListCaption + u' ' + QString::number(texts.tabNumber));
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Sheet1");
    return name;
}

QString typeLink(const PartsListRow &row, const QString &protocol, const QString &langPortal)
{
    // Builds a catalogue search link for the row's link product with the given protocol and portal
    // language.
    return LinkBuilder::CatalogueSearchLink(protocol, langPortal,
                                            LinkBuilder::RowSearchText(linkProductOfRow(row)));
}

SpreadsheetResult write(const QString &fileName, const std::vector<PartsListRow> &rows,
                        const SpreadsheetOptions &options, const SpreadsheetTexts &texts,
                        const SpreadsheetSources &sources)
{
    // The Writer lives only for this call, so the referenced rows, options, texts and sources need
    // to outlive only the call.
    return Writer(rows, options, texts, sources).run(fileName);
}

} // namespace SpreadsheetExport
