#include "DealerEditionSetup.h"

#include "MainForm.h"
#include "ProgramWindows.h"
#include "catalogue/ui/EncipherCommands.h"
#include "foundation/ui/controls/LnkLabel.h"
#include "productinfo/ui/copy/ExportForms.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "shell/DealerEdition.h"
#include "shell/ui/ShellWindows.h"
#include "ui_ExportFormMulit.h"

#include <QAction>
#include <QLabel>
#include <QPixmap>
#include <QToolBar>

void applyDealerEdition(TMainForm &form, const DealerEdition &dealer)
{
    if (!dealer.isDealer())
        return;
    if (auto *label = form.findChild<TLnkLabel *>(QStringLiteral("Label_Dealer"))) {
        label->setText(u' ' + dealer.name);
        label->setToolTip(dealer.linkTemplate);
    }
    if (form.productInfo)
        form.productInfo->dealerTemplate = dealer.linkTemplate;
    // The picture sits in the logo tool bar, shown through its tool-bar item.
    if (auto *picture = form.findChild<QLabel *>(QStringLiteral("ImageDealer"))) {
        picture->setPixmap(QPixmap::fromImage(dealer.picture));
        picture->setToolTip(dealer.secondLink);
        if (auto *bar = qobject_cast<QToolBar *>(picture->parentWidget()))
            for (QAction *item : bar->actions())
                if (bar->widgetForAction(item) == picture)
                    item->setVisible(true);
        picture->show();
    }
    // The dealer sells; the maker's basket is not offered.
    for (const char *name : {"BtnAdd2Basket", "BtnAdd2BasketMulti"})
        if (auto *button = form.findChild<QWidget *>(QString::fromLatin1(name)))
            button->hide();
    if (TExportFormMulit *multi = windows().ExportFormMulit)
        multi->ui().CB_Add2Basket->hide();
    if (TNewVersiondialog *d = windows().NewVersiondialog) {
        d->Label_Sharepoint->setText(dealer.downloadPage);
        d->SuPLink = dealer.downloadPage;
    }
    if (auto *encode = form.findChild<QAction *>(QStringLiteral("MenuEncodeTXT"))) {
        const auto *label = form.findChild<QLabel *>(QStringLiteral("Label_Dealer"));
        encode->setText(QStringLiteral("Encrypt TXT file for customers of") +
                        (label ? label->text() : u' ' + dealer.name));
    }
    if (auto *commands = form.findChild<EncipherCommands *>(QStringLiteral("EncipherCommands")))
        commands->setDealerKey(dealer.key);
}
