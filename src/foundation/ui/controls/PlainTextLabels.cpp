#include "foundation/ui/controls/PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {
void makePlain(QLabel *label)
{
    if (label && label->textFormat() == Qt::AutoText)
        label->setTextFormat(Qt::PlainText);
}
} // namespace

PlainTextLabels::PlainTextLabels(QObject *parent) : QObject(parent)
{
    for (QWidget *w : QApplication::allWidgets())
        makePlain(qobject_cast<QLabel *>(w));
    qApp->installEventFilter(this);
}

bool PlainTextLabels::eventFilter(QObject *watched, QEvent *event)
{
    // Every widget is polished before it is first shown or measured; labels made later get
    // their format there.
    if (event->type() == QEvent::Polish)
        makePlain(qobject_cast<QLabel *>(watched));
    return QObject::eventFilter(watched, event);
}
