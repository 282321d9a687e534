#include "foundation/ui/controls/OwnerDrawComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

namespace {
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(TComboBox::DrawItem draw, QObject *parent)
        : QStyledItemDelegate(parent), m_draw(std::move(draw))
    {
    }
    // Every item is one fixed line: a hint that measured its text would be asked for each of
    // a list's millions of items before it opens.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {1, TComboBox::kItemHeight};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_draw(painter, option, index);
    }

private:
    TComboBox::DrawItem m_draw;
};
// The list drops down below the box, as many items high as the box shows at most. A style whose
// list pops up over the box sizes it by asking every item for its text and picture first, which
// for a list of millions froze the window for seconds at each click.
class DropDownStyle : public QProxyStyle {
public:
    DropDownStyle() : QProxyStyle(QApplication::style()->name()) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QStyle *dropDownStyle()
{
    // One for all boxes, living as long as the application that draws them.
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownStyle;
        style->setParent(qApp);
    }
    return style;
}
} // namespace

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    setStyle(dropDownStyle());
    // Neither the box nor its list measures every item: both are sized from outside.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
}

int TComboBox::widestText(qsizetype count, const std::function<qsizetype(qsizetype)> &length,
                          const std::function<QString(qsizetype)> &text,
                          const QFontMetrics &metrics)
{
    // Proportional fonts make the longest text not always the widest; among the 64 longest the
    // widest is, in any real list.
    constexpr std::size_t kMeasured = 64;
    std::vector<std::pair<qsizetype, qsizetype>> longest; // (length, index), a min-heap
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype n = length(i);
        if (longest.size() == kMeasured && n <= longest.front().first)
            continue;
        if (longest.size() == kMeasured) {
            std::pop_heap(longest.begin(), longest.end(), std::greater<>());
            longest.pop_back();
        }
        longest.emplace_back(n, i);
        std::push_heap(longest.begin(), longest.end(), std::greater<>());
    }
    int widest = 0;
    for (const auto &[n, i] : longest)
        widest = std::max(widest, metrics.horizontalAdvance(text(i)));
    return widest;
}

void TComboBox::setOnDrawItem(DrawItem handler)
{
    m_draw = std::move(handler);
    QAbstractItemDelegate *old = view()->itemDelegate();
    if (m_draw)
        view()->setItemDelegate(new OwnerDrawDelegate(m_draw, this));
    else
        view()->setItemDelegate(new QStyledItemDelegate(this));
    if (old && old->parent() == this)
        old->deleteLater();
}

void TComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget *popup = view()->window();
    // The frame and the scroll bar around the items stay as the box made them.
    const int want = m_popupContentWidth + popup->width() - view()->viewport()->width();
    if (popup->width() >= want)
        return;
    // Kept on the screen: a list wider than the room right of the box moves left.
    QRect at(popup->pos(), QSize(want, popup->height()));
    if (const QScreen *screen = popup->screen())
        if (at.right() > screen->availableGeometry().right())
            at.moveRight(screen->availableGeometry().right());
    popup->setGeometry(at);
}

void TComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // A style draws a closed list box as a button, whose face does not show the base colour.
    if (!isEditable())
        painter.fillRect(
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this),
            palette().brush(QPalette::Base));
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
