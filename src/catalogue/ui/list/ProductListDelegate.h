#pragma once

#include "catalogue/ListData.h"

#include <QCache>
#include <QElapsedTimer>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRawFont>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ProductListModel;
class QAbstractButton;
class QTreeView;

// Paints the cells of the product list. Qt's own cell painting lays every text out again on each
// repaint; a page of the list is mostly the same texts again and again (scrolling, selection,
// hover), so laid-out texts are kept, elided to their cell, keyed by text, font and width.
// Besides the texts: the row colours of the model, the marks of the core range and the product
// filters in the type column, and the thumbnails of the picture column.
class ProductListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kThumbnailColumn = 14;
    static constexpr int kMarkColumn = 1;
    // Colour of the core-range star (the local-focus mark).
    static constexpr QRgb kStarColour = 0xFF0091DC;

    // Installs itself on the view (which owns it); the thumbnail column stays hidden until a
    // thumbnail source is given.
    ProductListDelegate(QTreeView *view, const ProductListModel *model);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // The buttons the type column's marks stand under, right to left: the core-range button,
    // then the product-filter buttons 1 to 9. A row of the core range gets the star; a row in
    // product filter n gets the caption of button n in its text colour. Hidden buttons take no
    // room.
    void setMarkButtons(QAbstractButton *coreRange, std::array<QAbstractButton *, 9> filters);

    // The row's small photo, as large as a square of the given side; a null image when the row
    // has none. Without a source the thumbnail column is hidden.
    using ThumbnailSource = std::function<QImage(const TListData &row, int side)>;
    void setThumbnailSource(ThumbnailSource source);
    bool hasThumbnails() const { return bool(m_thumbnails); }
    // Loads the thumbnails the last paints had no time for (normally done just after the paint).
    void loadPendingThumbnails();

protected:
    // A cell holds one line whatever its value holds: a line break in a customer's value would
    // make the uniform rows as high as two lines.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    struct TextKey {
        QString text;
        int font;
        int width;
        bool rightToLeft;
        friend bool operator==(const TextKey &, const TextKey &) = default;
        friend size_t qHash(const TextKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.font, k.width, k.rightToLeft);
        }
    };
    // A font's glyphs and advances for the Latin texts of the catalogue, looked up once per
    // character: laying a text out is then a table walk instead of a text shaping.
    struct FontGlyphs {
        QFont font;
        QRawFont raw;
        qreal ascent = 0;
        qreal height = 0;
        quint32 ellipsis = 0;
        qreal ellipsisAdvance = 0;
        std::vector<quint32> glyph; // by character; 0: the font has none
        std::vector<qreal> advance;
        std::vector<bool> known;
    };
    // A text laid out for a cell: glyphs placed on the baseline, or (scripts the table does not
    // cover) a static text.
    struct Laid {
        QGlyphRun run;
        QStaticText text;
        qreal width = 0;
        qreal ascent = 0;
        qreal height = 0;
        bool glyphs = false;
    };
    // The text laid out for the font, elided to width (width -1: not elided). A cut text keeps its
    // beginning; its ellipsis stands where a line of the list's direction ends.
    const Laid &laidOut(const QString &text, const QFont &font, int width,
                        bool rightToLeft = false) const;
    bool layOutGlyphs(FontGlyphs &f, const QString &text, int width, bool rightToLeft,
                      Laid &laid) const;
    static void draw(QPainter *painter, QPointF topLeft, const Laid &laid);
    int fontId(const QFont &font) const;
    // The star and the product-filter marks of the type column, under their buttons.
    void paintMarks(QPainter *painter, const QRect &cell, Qt::LayoutDirection direction,
                    const TListData &row, const QFont &font) const;
    void paintThumbnail(QPainter *painter, const QRect &cell, Qt::LayoutDirection direction,
                        const TListData &row) const;
    using ThumbKey = std::pair<QString, int>; // small-photo id, side
    const QPixmap *loadThumbnail(const ThumbKey &key, const TListData &row) const;

    QTreeView *m_view;
    const ProductListModel *m_model;
    // Fonts seen (zoom steps, bold rows); the text cache starts again when there are too many.
    mutable std::vector<std::unique_ptr<FontGlyphs>> m_fonts;
    mutable QCache<TextKey, Laid> m_texts;

    QPointer<QAbstractButton> m_coreRange;
    std::array<QPointer<QAbstractButton>, 9> m_filters;

    ThumbnailSource m_thumbnails;
    // A null pixmap remembers a row without a picture, so it is not looked for again.
    mutable QCache<ThumbKey, QPixmap> m_thumbCache;
    mutable std::vector<std::pair<ThumbKey, TListData>> m_pending;
    mutable bool m_loadQueued = false;
    // Runs from the first thumbnail a paint had to load until the event loop turns.
    mutable QElapsedTimer m_paintLoads;
};
