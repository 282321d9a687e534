/*
 * Builds the dialog, still empty, with only its object name set.
 */
#include "Add2AdditionalSearchKeyForm.h"

TAdd2AdditionalSearchKeyForm::TAdd2AdditionalSearchKeyForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Add2AdditionalSearchKeyForm"));
}
