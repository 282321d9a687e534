#include "ProductListMenuController.h"

#include "catalogue/ui/CatalogueView.h"
#include "productinfo/ui/ProductInfoPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMainWindow>
#include <QMenu>

namespace {
struct DetailItem {
    const char *item;
    const char *button;  // enabled: a condition; clicked: the command (null: none)
    bool needsButton;    // shown only while the button is enabled
    bool single;         // only with one product shown
    bool underHundred;   // only with fewer than 100 selected rows
    bool notSingle;      // only with several products selected
};
constexpr DetailItem detailItems[] = {
    {"DMSchemlin", "ButtonAdd2Schemlin", true, false, true, false},
    {"DMAdd2Basket", "BtnAdd2Basket", true, false, true, false},
    {"DMCopy", "BtnCopyAll", true, false, false, false},
    // Shown with the documentation button, and runs the CAD command.
    {"DMCAD", "BtnDocumentation", true, true, false, false},
    {"DMDocumenation", "BtnDocumentation", true, true, false, false},
    {"DMDatasheet", "BtnDataSheet", true, true, false, false},
    {"DMManual", "BtnUserManual", true, true, false, false},
    {"DMSpareparts", "BtnSpareParts", true, true, false, false},
    {"DMAccessories", "BtnAccessories", true, true, false, false},
    {"DMRevAccessories", "BtnReverseAccessories", true, true, false, false},
    {"DMCompare", "BtnCompareMulti", false, false, true, true},
};
// The command an item runs: its button's click.
const char *commandButton(const DetailItem &d)
{
    return d.item == std::string_view("DMCAD") ? "BtnCAD" : d.button;
}
} // namespace

ProductListMenuController::ProductListMenuController(QMainWindow &window, ProductInfoPanel &panel,
                                                     CatalogueView &catalogue)
    : QObject(&window), m_window(window), m_panel(panel), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("ProductListMenuController"));
    // The list's own popup menu: the detail commands go first, ahead of entries other groups add.
    m_menu = catalogue.PopupMenuDetails;
    QAction *before = m_menu->actions().value(0);
    for (const DetailItem &d : detailItems) {
        auto *a = new QAction(QString::fromLatin1(d.item), m_menu);
        a->setObjectName(QString::fromLatin1(d.item));
        m_menu->insertAction(before, a);
        connect(a, &QAction::triggered, this, [this, button = commandButton(d)] {
            if (auto *b = m_window.findChild<QAbstractButton *>(QString::fromLatin1(button)))
                if (b->isEnabled())
                    b->click();
        });
    }
    connect(m_menu, &QMenu::aboutToShow, this, &ProductListMenuController::PopupMenuDetailsPopup);
}

void ProductListMenuController::PopupMenuDetailsPopup()
{
    const bool single = m_panel.state().visible.value(QStringLiteral("ToolBarMain"));
    const bool underHundred = m_catalogue.selectedRows().size() < 100;
    for (const DetailItem &d : detailItems) {
        QAction *a = m_menu->findChild<QAction *>(QString::fromLatin1(d.item));
        if (!a)
            continue;
        const auto *b = m_window.findChild<QAbstractButton *>(QString::fromLatin1(d.button));
        bool show = !d.needsButton || (b && b->isEnabled());
        show = show && (!d.single || single) && (!d.notSingle || !single) &&
               (!d.underHundred || underHundred);
        a->setVisible(show);
    }
}
