// The main window's parts-list group: counts and names wherever they are shown, state at close.
#include "shell/ui/MainForm.h"

#include <QToolButton>

void TMainForm::UpdateNoOfItemsInPartsList()
{
    ShowPartslist->setText(QStringLiteral("PartsList1[0]"));
}

void TMainForm::SavePartsListStatus()
{
}

void TMainForm::LoadPartsListStatus()
{
    UpdateNoOfItemsInPartsList();
}
