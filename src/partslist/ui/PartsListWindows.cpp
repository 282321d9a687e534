/*
 * Constructs four parts-list windows that only set a fixed object name, which findChild and style
 * sheets can match; the quick-add form is a top-level window and the other three are dialogs.
 */
#include "PartsListWindows.h"

TQuickAddForm::TQuickAddForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("QuickAddForm"));
}

TxQartoImportExport::TxQartoImportExport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xQartoImportExport"));
}

TPartsListFormDeleteAllItems::TPartsListFormDeleteAllItems(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PartsListFormDeleteAllItems"));
}

TPartsListEditForm::TPartsListEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PartsListEditForm"));
}
