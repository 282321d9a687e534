#include "catalogue/ui/list/ProductTreeDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Bytes of node pictures kept: the nodes of several screens of the tree.
constexpr int kPictureBytes = 4 * 1024 * 1024;

// The plain background the view gives a node before it is painted, when it is one colour: a
// selected node, an alternate row or a patterned viewport are painted directly.
QColor plainBackground(const QStyleOptionViewItem &option)
{
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus) ||
        option.features & QStyleOptionViewItem::Alternate)
        return {};
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || !view->viewport()->autoFillBackground())
        return {};
    const QBrush brush = view->viewport()->palette().brush(view->viewport()->backgroundRole());
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255 ? brush.color()
                                                                             : QColor();
}

// Appended to a key as it is, four characters a number.
void add(QString &key, qint64 v)
{
    key.append(QStringView(reinterpret_cast<const QChar *>(&v), sizeof v / sizeof(QChar)));
}

// A role's brush or colour into the key; false for a pattern a key cannot name.
bool addBrush(QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        add(key, -1);
        return true;
    }
    const QBrush brush = value.canConvert<QBrush>() ? qvariant_cast<QBrush>(value) : QBrush();
    if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
        return false;
    add(key, brush.style());
    add(key, brush.color().rgba64());
    return true;
}

qint64 intOr(const QVariant &value, qint64 none)
{
    return value.isValid() ? value.toLongLong() : none;
}
} // namespace

// Everything the node's picture depends on, as one key; empty where a node's data cannot be
// named in it (the node is then painted directly).
QString ProductTreeDelegate::pictureKey(const QStyleOptionViewItem &option,
                                        const QModelIndex &index, QColor background,
                                        qreal dpr) const
{
    // Nodes whose text stands apart from the style's place (the all-products root, the coloured
    // groups) draw it with a font of their own that a picture painted off the screen would not
    // show at its screen size: they are painted directly.
    if (index.data(TextOffsetRole).isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    QString key;
    key.reserve(text.size() + 100);
    add(key, text.size());
    key.append(text);
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid() && decoration.typeId() != QMetaType::QIcon)
        return {};
    add(key, decoration.isValid() ? decoration.value<QIcon>().cacheKey() : -1);
    if (!addBrush(key, index.data(Qt::ForegroundRole)) ||
        !addBrush(key, index.data(Qt::BackgroundRole)))
        return {};
    // The node's own font (bold, italic) resolved against the view's, as the item is drawn.
    const QVariant own = index.data(Qt::FontRole);
    const QFont font = own.isValid() ? qvariant_cast<QFont>(own).resolve(option.font) : option.font;
    if (font != m_keyFont) {
        m_keyFont = font;
        m_keyFontName = font.key();
    }
    add(key, m_keyFontName.size());
    key.append(m_keyFontName);
    const QColor swatch = index.data(SwatchRole).value<QColor>();
    for (const qint64 v :
         {intOr(index.data(Qt::CheckStateRole), -1), intOr(index.data(Qt::TextAlignmentRole), -1),
          qint64(swatch.isValid() ? swatch.rgba64() : 0), intOr(index.data(TextOffsetRole), -1),
          qint64(index.flags().toInt()), qint64(option.rect.width()), qint64(option.rect.height()),
          qint64(option.state.toInt()), qint64(option.features.toInt()), option.palette.cacheKey(),
          qint64(background.rgba64()), qint64(option.decorationSize.width()),
          qint64(option.decorationSize.height()), qint64(option.displayAlignment.toInt()),
          qint64(option.textElideMode), qint64(option.direction),
          qint64(option.showDecorationSelected), qint64(dpr * 1000)})
        add(key, v);
    return key;
}

ProductTreeDelegate::ProductTreeDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_pictures(kPictureBytes)
{
}

QSize ProductTreeDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_rowHeight > 0)
        size.setHeight(m_rowHeight);
    return size;
}

void ProductTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const QColor background = plainBackground(option);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // A scaled or turned painter would blur a copied picture.
    if (!background.isValid() || option.rect.isEmpty() ||
        painter->worldTransform().type() > QTransform::TxTranslate) {
        paintNode(painter, option, index);
        return;
    }
    const QString key = pictureKey(option, index, background, dpr);
    if (key.isEmpty()) {
        paintNode(painter, option, index);
        return;
    }
    const QImage *picture = m_pictures.object(key);
    if (!picture) {
        // Painted onto the background the view would have given it, the picture is the node as
        // painted in place, pixel for pixel. Only its inked part is kept: right of it the node is
        // its background, and a tree's nodes are mostly short names in wide rows.
        QImage image(option.rect.size() * dpr, QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(background);
        QPainter p(&image);
        QStyleOptionViewItem at(option);
        at.rect.moveTo(0, 0);
        paintNode(&p, at, index);
        p.end();
        const QRgb back = background.rgb() | 0xFF000000u;
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constBits());
        const qsizetype perLine = image.bytesPerLine() / qsizetype(sizeof(QRgb));
        const int height = image.height();
        int inked = image.width();
        for (bool plain = true; plain && inked > 0;) {
            for (int y = 0; plain && y < height; ++y)
                plain = pixels[y * perLine + inked - 1] == back;
            if (plain)
                --inked;
        }
        auto *kept = new QImage(image.copy(0, 0, std::max(inked, 1), image.height()));
        kept->setDevicePixelRatio(dpr);
        if (!m_pictures.insert(key, kept, qsizetype(kept->sizeInBytes()))) { // larger than all
            paintNode(painter, option, index);
            return;
        }
        picture = kept;
    }
    painter->drawImage(option.rect.topLeft(), *picture);
    const int shown = int(std::ceil(picture->width() / dpr));
    if (shown < option.rect.width())
        painter->fillRect(option.rect.adjusted(shown, 0, 0, 0), background);
}

void ProductTreeDelegate::paintNode(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QVariant offset = index.data(TextOffsetRole);
    if (!offset.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
    } else {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QRect r = opt.rect.adjusted(offset.toInt(), 0, 0, 0);
        painter->save();
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        const QVariant foreground = index.data(Qt::ForegroundRole);
        painter->setPen(selected               ? opt.palette.color(QPalette::HighlightedText)
                        : foreground.isValid() ? foreground.value<QBrush>().color()
                                               : opt.palette.color(QPalette::Text));
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          opt.fontMetrics.elidedText(text, Qt::ElideRight, r.width()));
        painter->restore();
    }
    const QColor swatch = index.data(SwatchRole).value<QColor>();
    if (swatch.isValid())
        painter->fillRect(
            QRect(option.rect.left(), option.rect.top(), kSwatchWidth, option.rect.height()),
            swatch);
}
