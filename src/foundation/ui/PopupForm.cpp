/*
 * A Qt::Popup widget, named so that a search by name finds it.
 */
#include "PopupForm.h"

TPopupForm::TPopupForm(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("PopupForm"));
}
