#include "catalogue/ui/list/ProductListDelegate.h"

#include "catalogue/ui/list/ProductListModel.h"
#include "foundation/TextUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

// Bounds of the caches: a page shows a few hundred texts; the cache holds several pages and the
// texts of the columns' widths while a column is dragged wider.
constexpr int kMaxTexts = 6000;
constexpr std::size_t kMaxFonts = 16;
constexpr int kMaxThumbnails = 1500;
// Rows scrolled past before their pictures were loaded are not worth loading any more.
constexpr std::size_t kMaxPending = 200;
// One batch of thumbnails keeps the list responsive; the rest follow in the next one.
constexpr qint64 kBatchMs = 12;
// A paint loads the thumbnails it meets for this long; a page of new rows takes well under it, so a
// key that scrolls the list shows the rows with their photos in one frame. Past it the rest come
// after the paint, so a long scroll never waits long for the pack.
constexpr qint64 kInPaintNs = 3'000'000;
// Characters laid out from a font's own table: Basic Latin, Latin-1 and Latin Extended-A/B.
constexpr char16_t kTableSize = 0x250;

using TextUtils::shownOnOneLine;

// Where a text of this height stands in a cell: centred, on a whole pixel as the style places
// texts (glyphs between pixels blur).
qreal textTop(const QRect &cell, qreal height)
{
    return cell.top() + int((cell.height() - height) / 2);
}

} // namespace

ProductListDelegate::ProductListDelegate(QTreeView *view, const ProductListModel *model)
    : QStyledItemDelegate(view), m_view(view), m_model(model), m_texts(kMaxTexts),
      m_thumbCache(kMaxThumbnails)
{
    setObjectName(QStringLiteral("ProductListDelegate"));
    view->setItemDelegate(this);
    view->setColumnHidden(kThumbnailColumn, true);
}

void ProductListDelegate::setMarkButtons(QAbstractButton *coreRange,
                                         std::array<QAbstractButton *, 9> filters)
{
    m_coreRange = coreRange;
    for (std::size_t n = 0; n < filters.size(); ++n)
        m_filters[n] = filters[n];
    m_view->viewport()->update();
}

void ProductListDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownOnOneLine(option->text);
}

void ProductListDelegate::setThumbnailSource(ThumbnailSource source)
{
    m_thumbnails = std::move(source);
    m_thumbCache.clear();
    m_pending.clear();
    m_view->setColumnHidden(kThumbnailColumn, !m_thumbnails);
}

int ProductListDelegate::fontId(const QFont &font) const
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i]->font == font)
            return int(i);
    if (m_fonts.size() >= kMaxFonts) {
        m_fonts.clear();
        m_texts.clear();
    }
    auto f = std::make_unique<FontGlyphs>();
    f->font = font;
    f->raw = QRawFont::fromFont(font);
    const QFontMetricsF metrics(font);
    f->ascent = metrics.ascent();
    f->height = metrics.height();
    if (f->raw.isValid()) {
        const QList<quint32> dots = f->raw.glyphIndexesForString(QStringLiteral("\u2026"));
        if (dots.size() == 1 && dots[0] != 0) {
            f->ellipsis = dots[0];
            f->ellipsisAdvance = f->raw.advancesForGlyphIndexes(dots).value(0).x();
        }
    }
    f->glyph.assign(kTableSize, 0);
    f->advance.assign(kTableSize, 0);
    f->known.assign(kTableSize, false);
    m_fonts.push_back(std::move(f));
    return int(m_fonts.size() - 1);
}

bool ProductListDelegate::layOutGlyphs(FontGlyphs &f, const QString &text, int width,
                                       bool rightToLeft, Laid &laid) const
{
    if (!f.raw.isValid() || f.ellipsis == 0)
        return false;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size() + 1);
    positions.reserve(text.size() + 1);
    qreal x = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters, combining marks and other scripts need real shaping.
        if (u < 0x20 || u >= kTableSize || (u >= 0x7F && u < 0xA0))
            return false;
        if (!f.known[u]) {
            f.known[u] = true;
            const QList<quint32> g = f.raw.glyphIndexesForString(QString(c));
            if (g.size() == 1) {
                f.glyph[u] = g[0];
                f.advance[u] = f.raw.advancesForGlyphIndexes(g).value(0).x();
            }
        }
        if (f.glyph[u] == 0)
            return false; // drawn by a fallback font
        glyphs.push_back(f.glyph[u]);
        positions.push_back(QPointF(x, 0));
        x += f.advance[u];
    }
    if (width >= 0 && x > width) {
        // Whole characters go until the ellipsis fits, as the view's own elision does.
        qreal end = x;
        while (!glyphs.isEmpty() && end + f.ellipsisAdvance > width) {
            end = positions.back().x(); // where the dropped character began
            glyphs.pop_back();
            positions.pop_back();
        }
        if (rightToLeft) {
            // A right-to-left line ends at its left: the ellipsis goes there, the kept beginning
            // follows it.
            for (QPointF &p : positions)
                p.rx() += f.ellipsisAdvance;
            glyphs.prepend(f.ellipsis);
            positions.prepend(QPointF(0, 0));
        } else {
            glyphs.push_back(f.ellipsis);
            positions.push_back(QPointF(end, 0));
        }
        x = end + f.ellipsisAdvance;
    }
    laid.run.setRawFont(f.raw);
    laid.run.setGlyphIndexes(glyphs);
    laid.run.setPositions(positions);
    laid.width = x;
    laid.ascent = f.ascent;
    laid.height = f.height;
    laid.glyphs = true;
    return true;
}

const ProductListDelegate::Laid &ProductListDelegate::laidOut(const QString &text,
                                                              const QFont &font, int width,
                                                              bool rightToLeft) const
{
    const int id = fontId(font);
    TextKey key{text, id, width, rightToLeft};
    if (const Laid *cached = m_texts.object(key))
        return *cached;
    auto *laid = new Laid;
    if (!layOutGlyphs(*m_fonts[std::size_t(id)], text, width, rightToLeft, *laid)) {
        const QString shown =
            width < 0 ? text : QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
        laid->text = QStaticText(shown);
        laid->text.setTextFormat(Qt::PlainText);
        if (rightToLeft) {
            // Laid out as a right-to-left line, the ellipsis of any script lands on the left.
            QTextOption direction;
            direction.setTextDirection(Qt::RightToLeft);
            laid->text.setTextOption(direction);
        }
        laid->text.prepare(QTransform(), font);
        laid->width = laid->text.size().width();
        laid->height = laid->text.size().height();
    }
    m_texts.insert(std::move(key), laid);
    return *laid;
}

void ProductListDelegate::draw(QPainter *painter, QPointF topLeft, const Laid &laid)
{
    if (laid.glyphs)
        painter->drawGlyphRun(QPointF(topLeft.x(), topLeft.y() + laid.ascent), laid.run);
    else
        painter->drawStaticText(topLeft, laid.text);
}

void ProductListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const TListData *row = m_model->rowData(index);
    if (!row) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int column = index.column();
    const QRect cell = option.rect;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                               : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;

    // The row is selected as a whole: the highlight covers the cell's colour.
    if (selected)
        painter->fillRect(cell, option.palette.brush(group, QPalette::Highlight));
    else if (const QVariant back = m_model->data(index, Qt::BackgroundRole); back.isValid())
        painter->fillRect(cell, back.value<QColor>());

    if (column == kThumbnailColumn) {
        paintThumbnail(painter, cell, option.direction, *row);
        return;
    }

    QFont font = option.font;
    if (const QVariant f = m_model->data(index, Qt::FontRole); f.isValid())
        font = f.value<QFont>().resolve(option.font);
    // The marks go under the type code: drawn first, they leave it whole and readable.
    if (column == kMarkColumn)
        paintMarks(painter, cell, option.direction, *row, font);

    const QString text = shownOnOneLine(m_model->data(index, Qt::DisplayRole).toString());
    if (!text.isEmpty()) {
        QColor colour = option.palette.color(group, QPalette::Text);
        if (selected)
            colour = option.palette.color(group, QPalette::HighlightedText);
        else if (const QVariant fore = m_model->data(index, Qt::ForegroundRole); fore.isValid())
            colour = fore.value<QColor>();
        Qt::Alignment align = option.displayAlignment;
        if (const QVariant a = m_model->data(index, Qt::TextAlignmentRole); a.isValid())
            align = a.value<Qt::Alignment>();
        // A right-to-left list is mirrored: its texts start at the cell's right edge.
        align = QStyle::visualAlignment(option.direction, align);
        const bool rightToLeft = option.direction == Qt::RightToLeft;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = cell.adjusted(margin, 0, -margin, 0);
        if (room.width() > 0) {
            const Laid &laid = laidOut(text, font, room.width(), rightToLeft);
            qreal x = room.left();
            if (align & Qt::AlignRight)
                x = room.left() + room.width() - laid.width;
            else if (align & Qt::AlignHCenter)
                x = room.left() + (room.width() - laid.width) / 2;
            painter->setFont(font);
            painter->setPen(colour);
            draw(painter, QPointF(int(x), textTop(room, laid.height)), laid);
        }
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = cell;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

void ProductListDelegate::paintMarks(QPainter *painter, const QRect &cell,
                                     Qt::LayoutDirection direction, const TListData &row,
                                     const QFont &font) const
{
    const int right = cell.left() + cell.width();
    if (!m_coreRange)
        return;
    const bool star = row.SEG_ == u"A";
    const bool anyFilter =
        std::find(row.Filter_.begin(), row.Filter_.end(), true) != row.Filter_.end();
    if (!star && !anyFilter)
        return;
    // The marks stand under their buttons, counted from the column's right edge (its left edge in
    // a mirrored list, where the buttons stand too), on the line of the type code beside them.
    const auto drawMark = [&](const Laid &mark, int x) {
        const QRect at(x, cell.top(), int(std::ceil(mark.width)), cell.height());
        const QRect shown = QStyle::visualRect(direction, cell, at);
        draw(painter, QPointF(shown.left(), textTop(cell, mark.height)), mark);
    };
    int used = m_coreRange->isHidden() ? 0 : m_coreRange->width();
    painter->save();
    painter->setClipRect(cell);
    painter->setFont(font);
    if (star) {
        painter->setPen(QColor::fromRgb(kStarColour));
        const Laid &mark = laidOut(QStringLiteral("\u2605"), font, -1);
        drawMark(mark, right - used + 2);
    }
    for (std::size_t n = 0; n < m_filters.size(); ++n) {
        const QAbstractButton *button = m_filters[n];
        if (!button || button->isHidden())
            continue;
        used += button->width();
        if (!row.Filter_[n])
            continue;
        painter->setPen(button->palette().color(QPalette::ButtonText));
        const Laid &mark = laidOut(shownOnOneLine(button->text()), font, -1);
        drawMark(mark, right - used + 2);
    }
    painter->restore();
}

void ProductListDelegate::paintThumbnail(QPainter *painter, const QRect &cell,
                                         Qt::LayoutDirection direction, const TListData &row) const
{
    // The small photo has an id of its own; the large photo's (PIC_) may differ from it.
    if (!m_thumbnails || row.SIG_.trimmed().isEmpty() || row.IsAccCategory)
        return;
    const int side = cell.height();
    // At the cell's start: its left, its right in a mirrored list.
    const QRect square =
        QStyle::visualRect(direction, cell, QRect(cell.topLeft(), QSize(side, side)));
    ThumbKey key{row.SIG_.trimmed(), side};
    if (const QPixmap *thumb = m_thumbCache.object(key)) {
        if (!thumb->isNull())
            painter->drawPixmap(square, *thumb);
        return;
    }
    if (!m_paintLoads.isValid()) {
        m_paintLoads.start();
        QTimer::singleShot(0, this, [this] { m_paintLoads.invalidate(); });
    }
    if (m_paintLoads.nsecsElapsed() < kInPaintNs) {
        if (const QPixmap *thumb = loadThumbnail(key, row); thumb && !thumb->isNull())
            painter->drawPixmap(square, *thumb);
        return;
    }
    const bool queued = std::any_of(m_pending.begin(), m_pending.end(),
                                    [&](const auto &p) { return p.first == key; });
    if (!queued) {
        if (m_pending.size() >= kMaxPending)
            m_pending.erase(m_pending.begin());
        m_pending.emplace_back(std::move(key), row);
    }
    if (!m_loadQueued) {
        m_loadQueued = true;
        QTimer::singleShot(0, const_cast<ProductListDelegate *>(this),
                           &ProductListDelegate::loadPendingThumbnails);
    }
}

const QPixmap *ProductListDelegate::loadThumbnail(const ThumbKey &key, const TListData &row) const
{
    const QImage image = m_thumbnails(row, key.second);
    auto *thumb = new QPixmap;
    if (!image.isNull())
        *thumb = QPixmap::fromImage(
            image.scaled(key.second, key.second, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_thumbCache.insert(key, thumb);
    return m_thumbCache.object(key);
}

void ProductListDelegate::loadPendingThumbnails()
{
    m_loadQueued = false;
    if (!m_thumbnails || m_pending.empty())
        return;
    QElapsedTimer clock;
    clock.start();
    std::size_t done = 0;
    // Newest first: those are the rows on screen now.
    while (done < m_pending.size() && clock.elapsed() < kBatchMs) {
        auto &[key, row] = m_pending[m_pending.size() - 1 - done];
        ++done;
        if (!m_thumbCache.contains(key))
            loadThumbnail(key, row);
    }
    m_pending.erase(m_pending.end() - std::ptrdiff_t(done), m_pending.end());
    if (!m_pending.empty()) {
        m_loadQueued = true;
        QTimer::singleShot(0, this, &ProductListDelegate::loadPendingThumbnails);
    }
    m_view->viewport()->update();
}
