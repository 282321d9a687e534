/*
 * Opens the active list in the shop's basket page with the page settings for that list. Empty
 * lists and, on the order platform, lists of more than 100 rows are refused, and the order
 * platform first asks whether to round quantities to packaging units.
 */
#include "partslist/ui/export/BasketPageExportCommand.h"

#include "foundation/ui/UserPrompts.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/PartsListCommands.h"
#include "partslist/ui/PartsListController.h"
#include "partslist/ui/export/ExportRun.h"
#include "partslist/ui/window/PartListForm.h"
#include "productinfo/BasketPage.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>

void BasketPageExportCommand::ImageBasketClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model)
        return;
    BasketPageSettings page = m_panel.basketPageSettings(m_run.activeListName());
    // Rounding starts off; only the order platform's dialog can turn it on.
    page.RoundUpPackagingUnits = false;
    // The order platform takes at most 100 items at a time.
    const bool orderPlatform = !page.olsChannel;
    // Checked before the empty test: 100 rows pass, 101 get the warning.
    if (orderPlatform && model->rowCount() > 100) {
        m_run.prompts().warning(
            QStringLiteral("More than 100 items in parts list"),
            QStringLiteral("Add to QDR only works with less than 100 items. Please reduce "
                           "your list and try again."));
        return;
    }
    if (model->rowCount() == 0)
        return;
    if (orderPlatform) {
        // The checkbox label comes from the AdjusttoPackagingUnits action with its mnemonic
        // ampersands removed ("&Round up" gives "Round up"); the fixed text is used when there are
        // no commands, no action or an empty text.
        QString check = QStringLiteral("Roundup Quantity to Packaging Unit");
        if (const PartsListCommands *commands = m_lists.commands())
            if (const QAction *a = commands->AdjusttoPackagingUnits; a && !a->text().isEmpty())
                check = a->text().remove(u'&');
        QMessageBox box(QMessageBox::NoIcon, page.hint,
                        QString(m_run.activeListName() + u": " + page.hint), QMessageBox::Ok,
                        m_run.form());
        // Plain text so list names are never read as rich text.
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(
            QStringLiteral("Check below to roundup the quantity to fit the packaging unit"));
        // The box owns the checkbox; its state is read at 609 while the box still exists.
        auto *round = new QCheckBox(check, &box);
        box.setCheckBox(round);
        // Only OK exports; the box's close button leaves the list where it is.
        if (m_run.prompts().exec(box) != QMessageBox::Ok)
            return;
        page.RoundUpPackagingUnits = round->isChecked();
    }
    m_panel.openBasketPage(page, PartsListFiles::basketItems(model->rows()));
}
