// The main window's product-information group: detail panel, photo panels and portal flag.
#include "ProductInfoPanel.h"
#include "foundation/Launcher.h"
#include "productinfo/PortalGeneration.h"
#include "productinfo/ui/PicturePanels.h"
#include "shell/AppContext.h"
#include "shell/ui/MainForm.h"
#include "ui_MainForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>

void TMainForm::setupProductInfo()
{
    Launcher::instance().setExeDir(QCoreApplication::applicationDirPath() + u'/');
    productInfo = new ProductInfoPanel(this, ui->PanelDetail);
    // The input area may be dragged up to 320 pixels high, no further.
    ui->PanelSubTop->setMaximumHeight(320);
}

void TMainForm::ShowProductInformation(bool keepCustNo)
{
    context().IsOrderIDInput = false;
    productInfo->ShowProductInformation(keepCustNo);
}

void TMainForm::FireMyLink(TLnkLabel *label)
{
    productInfo->FireMyLink(label);
}

void TMainForm::UpdateTopSplitterMinSize()
{
    const int min = 132 + (context().TopPanelExpanded ? ui->EditID2->sizeHint().height() : 0);
    ui->PanelSubTop->setMinimumHeight(min);
}

void TMainForm::SetIsZep()
{
    const bool zep = PortalGeneration::isZep(productInfo->language.block, QDate::currentDate());
    context().IS_ZEP = zep;
    productInfo->language.IS_ZEP = zep;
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
