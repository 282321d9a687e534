// The main window's product-information group: detail panel, photo panels and portal flag.
#include "productinfo/PortalGeneration.h"
#include "productinfo/ui/PicturePanels.h"
#include "shell/AppContext.h"
#include "shell/ui/MainForm.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QDate>

void TMainForm::ShowProductInformation(bool keepCustNo)
{
    Q_UNUSED(keepCustNo);
    context().IsOrderIDInput = false;
}

void TMainForm::UpdateTopSplitterMinSize()
{
    const int min = 132 + (context().TopPanelExpanded ? ui->EditID2->sizeHint().height() : 0);
    ui->PanelSubTop->setMinimumHeight(min);
}

void TMainForm::SetIsZep()
{
    context().IS_ZEP = PortalGeneration::isZep(-1, QDate::currentDate());
}

void TMainForm::PanelPhotoHiResClick()
{
    if (auto *pictures = PicturePanels::find(this))
        pictures->PanelPhotoHiResClick();
}

void TMainForm::ImageSymHiResClick()
{
    if (auto *pictures = PicturePanels::find(this))
        pictures->ImageSymHiResClick();
}
