/*
 * Applies a dealer edition to windows that are already built. It writes the dealer's name, link
 * and picture into the detail panel and the logo tool bar, hides the basket controls, sets the
 * new-version dialog's download page and gives the encipher command the dealer's key. A normal
 * edition returns at once and changes nothing.
 */
#include "DealerEditionSetup.h"

#include "ProgramWindows.h"
#include "catalogue/ui/EncipherCommands.h"
#include "foundation/ui/NamedControls.h"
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

void applyDealerEdition(const DealerEditionControls &controls, const DealerEdition &dealer)
{
    if (!dealer.isDealer())
        return;
    // The label's text is read back for the encipher menu entry below; without a panel or label,
    // that entry falls back to the dealer's name after a space.
    TLnkLabel *label = controls.panel ? controls.panel->controls().Label_Dealer : nullptr;
    if (label) {
        label->setText(u' ' + dealer.name);
        label->setToolTip(dealer.linkTemplate);
    }
    if (controls.panel)
        controls.panel->dealerTemplate = dealer.linkTemplate;
    // The picture sits in the logo tool bar, shown through its tool-bar item.
    if (QLabel *picture = controls.picture) {
        picture->setPixmap(QPixmap::fromImage(dealer.picture));
        picture->setToolTip(dealer.secondLink);
        // Showing the label alone is not enough inside a tool bar: the action that carries the
        // widget must be made visible too.
        if (auto *bar = qobject_cast<QToolBar *>(picture->parentWidget()))
            for (QAction *item : bar->actions())
                if (bar->widgetForAction(item) == picture)
                    item->setVisible(true);
        picture->show();
    }
    // The dealer sells; the maker's basket is not offered (the rule the language applies too).
    for (const char *name : {"BtnAdd2Basket", "BtnAdd2BasketMulti"})
        NamedControls::setVisible(&controls.window, name, false);
    if (TExportFormMulit *multi = windows().ExportFormMulit)
        multi->ui().CB_Add2Basket->hide();
    if (TNewVersiondialog *d = windows().NewVersiondialog) {
        d->Label_Sharepoint->setText(dealer.downloadPage);
        d->SuPLink = dealer.downloadPage;
    }
    if (QAction *encode = controls.encipher.MenuEncodeTXT)
        encode->setText(QStringLiteral("Encrypt TXT file for customers of") +
                        (label ? label->text() : u' ' + dealer.name));
    controls.encipher.setDealerKey(dealer.key);
}
