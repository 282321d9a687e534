/*
 * Pops up either as the ordinary menu or, in custom mode, as a list window built from its actions,
 * with focus on the list so keys reach it at once.
 */
#include "foundation/ui/controls/PopupMenu.h"

#include "foundation/ui/controls/PopupForm.h"

#include <QListWidget>

TPopupMenu::TPopupMenu(QWidget *parent) : QMenu(parent) {}

TPopupForm *TPopupMenu::Popup(const QPoint &globalPos)
{
    if (m_mode == pmStandard) {
        popup(globalPos);
        return nullptr;
    }
    auto *form =
        new TPopupForm(parentWidget() ? parentWidget()->window() : nullptr, this, m_popupCount);
    form->move(globalPos);
    form->show();
    form->listBox()->setFocus();
    return form;
}
