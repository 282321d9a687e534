#include "foundation/ui/controls/OwnerDrawComboBox.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(TComboBox::DrawItem draw, QObject *parent)
        : QStyledItemDelegate(parent), m_draw(std::move(draw))
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TComboBox::kItemHeight};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        m_draw(painter, option, index);
    }

private:
    TComboBox::DrawItem m_draw;
};
} // namespace

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent) {}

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
