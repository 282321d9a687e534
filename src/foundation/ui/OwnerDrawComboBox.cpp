/*
 * TComboBox lets a caller paint each entry of its drop-down list. setOnDrawItem puts a delegate on
 * the list view that hands painting to the handler and gives every row the same height, or it puts
 * back a plain delegate when the handler is empty.
 */
#include "OwnerDrawComboBox.h"

#include <QAbstractItemView>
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
        // The width stays the style's own, and only the height is fixed.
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
    // Only a delegate this combo box owns is deleted. It is deleted later because the view may
    // still be using it during the current event.
    if (old && old->parent() == this)
        old->deleteLater();
}
