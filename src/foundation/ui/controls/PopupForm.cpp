/*
 * Shows a popup menu's visible, non-separator actions as rows of a borderless list inside a
 * grey-framed popup window. build keeps each action in m_actions at the row of its caption, so a
 * row number maps straight to its action. Filters on the list and its viewport turn hovering into
 * the current row, and a release, Return or Enter into runSelected; Escape closes the window.
 */
#include "foundation/ui/controls/PopupForm.h"

#include "foundation/ui/controls/PopupMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {
// Draws an entry's caption with its tabs expanded to stops of ten average character widths.
class TabbedItemDelegate : public QStyledItemDelegate {
public:
    TabbedItemDelegate(int rowHeight, QObject *parent)
        : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
    {
    }
    // Every row gets the same fixed height, matching the list's uniform item sizes.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), m_rowHeight};
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QTextOption text(Qt::AlignLeft | Qt::AlignVCenter);
        // For example, an average character width of 7 pixels puts tab stops every 70 pixels, so
        // tab-separated columns line up across rows.
        text.setTabStopDistance(10.0 * option.fontMetrics.averageCharWidth());
        text.setWrapMode(QTextOption::NoWrap);
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), index.data(Qt::DisplayRole).toString(),
                          text);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    int m_rowHeight;
};
} // namespace

TPopupForm::TPopupForm(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("PopupForm"));
}

TPopupForm::TPopupForm(QWidget *owner, TPopupMenu *menu, int popupCount)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setObjectName(QStringLiteral("PopupForm"));
    // Freed as soon as it closes, also when the user clicks elsewhere.
    setAttribute(Qt::WA_DeleteOnClose);
    build(menu, popupCount);
}

int TPopupForm::rowHeight() const
{
    // For example, a font 11 pixels high gives 15, and one 20 pixels high gives 22.
    return std::max(15, fontMetrics().height() + 2);
}

void TPopupForm::build(TPopupMenu *menu, int popupCount)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = m_list->palette();
    // Unselected rows are filled with this base colour, so the list matches the window behind it.
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_list->setPalette(pal);
    const int row = rowHeight();
    m_list->setItemDelegate(new TabbedItemDelegate(row, m_list));

    int height = 0;
    int index = 0;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // Only the first popupCount entries add to the height. For example, 8 entries with a count
        // of 5 and 17-pixel rows give 85 pixels.
        if (index < popupCount)
            height += row;
        m_list->addItem(action->text().remove(u'&'));
        m_actions.append(action);
        ++index;
    }
    int width = kWidth;
    // More entries than the count shows need room for the vertical scroll bar, plus 16 pixels.
    if (index > popupCount)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    // The 2-pixel margin on each side is where paintEvent draws the frame.
    m_list->setGeometry(2, 2, width, height);
    setFixedSize(width + 4, height + 4);

    connect(m_list, &QListWidget::itemEntered, m_list,
            [this](QListWidgetItem *item) { m_list->setCurrentItem(item); });
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
}

void TPopupForm::runSelected(bool closeFirst)
{
    const int row = m_list ? m_list->currentRow() : -1;
    // The action is read before close(), since the form built from a menu deletes itself once
    // closed. The guarded pointer is null if the action was deleted, and then nothing is
    // triggered.
    QPointer<QAction> action = row >= 0 && row < m_actions.size() ? m_actions.at(row) : nullptr;
    // A key choice closes the window before the action runs; a mouse choice runs the action first
    // and closes afterwards.
    if (closeFirst)
        close();
    if (action)
        action->trigger();
    if (!closeFirst)
        close();
}

bool TPopupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_list && watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto *me = static_cast<QMouseEvent *>(event);
            // Moving over empty space below the rows clears the current row.
            if (!m_list->itemAt(me->position().toPoint()))
                m_list->setCurrentRow(-1);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *me = static_cast<QMouseEvent *>(event);
            // A release over empty space keeps whatever row is current, which may be none, so
            // nothing runs but the window still closes.
            if (QListWidgetItem *item = m_list->itemAt(me->position().toPoint()))
                m_list->setCurrentItem(item);
            runSelected(false);
            return true;
        }
    } else if (m_list && watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runSelected(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPopupForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
