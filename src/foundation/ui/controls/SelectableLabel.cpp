#include "foundation/ui/controls/SelectableLabel.h"

#include <QEvent>

TSelectableLabel::TSelectableLabel(QWidget *parent) : QLabel(parent)
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TSelectableLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A hidden label is laid out when it is shown.
    if (isVisible())
        layOutText();
}

void TSelectableLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    layOutText();
}

void TSelectableLabel::layOutText()
{
    // Measuring the text at the label's width lays the document out for it; the answer is not
    // needed.
    if (!text().isEmpty())
        (void)QLabel::heightForWidth(width());
}

void TSelectableLabel::setAlignedToReadingDirection(bool on)
{
    m_readingDirection = on;
    alignToReadingDirection();
}

void TSelectableLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToReadingDirection();
}

void TSelectableLabel::alignToReadingDirection()
{
    if (!m_readingDirection)
        return;
    // Absolute: a selectable text would otherwise take left and right from its own characters.
    const Qt::Alignment side = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(side | Qt::AlignAbsolute | (alignment() & Qt::AlignVertical_Mask));
}
