#include "foundation/ui/controls/SelectableLabel.h"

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
