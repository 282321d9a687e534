#include "productinfo/ui/panel/ProductListMenuController.h"

#include "catalogue/ui/list/CatalogueView.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace {
using Button = QToolButton *DetailControls::*;
struct DetailItem {
    const char *item;
    Button button;     // enabled: a condition (null: none)
    bool single;       // only with one product shown
    bool underHundred; // only with fewer than 100 selected rows
    bool notSingle;    // only with several products selected
    // What a click runs: other groups' entries (several: opened as a submenu), or else the click
    // of `clicks` (null: of `button`). Hidden while none of them is offered.
    QList<QAction *> ListMenuCommands::*command = nullptr;
    // The caption of an item no language line names; the others get theirs from the language.
    const char *caption = nullptr;
    // Offered by its button alone, even where the window hides or switches off its command's
    // own entry: the command then tells the user what is missing.
    bool offeredByButton = false;
    Button clicks = nullptr;
};
using C = DetailControls;
constexpr DetailItem detailItems[] = {
    {"DMSchemlin", &C::ButtonAdd2Schemlin, false, true, false},
    {"DMAdd2Basket", &C::BtnAdd2Basket, false, true, false},
    {"DMCopy", &C::BtnCopyAll, false, false, false},
    // Shown with the documentation button while the product has an online CAD page.
    {"DMCAD", &C::BtnDocumentation, true, false, false, &ListMenuCommands::cadOnline, nullptr,
     true},
    {"DMPDM", &C::BtnCAD, true, false, false, &ListMenuCommands::partManager,
     "Kavro PARTdataManager", true},
    // The EPLAN data portal of the shown product; with the client installed, its commands too.
    {"MNU_EPlan", nullptr, true, false, false, &ListMenuCommands::eplan, "EPLAN Data Portal"},
    {"DMDocumenation", &C::BtnDocumentation, true, false, false},
    {"DMDatasheet", &C::BtnDataSheet, true, false, false},
    {"DMManual", &C::BtnUserManual, true, false, false},
    {"DMSpareparts", &C::BtnSpareParts, true, false, false},
    {"DMAccessories", &C::BtnAccessories, true, false, false},
    {"DMRevAccessories", &C::BtnReverseAccessories, true, false, false},
    {"DMCompare", nullptr, false, true, true, nullptr, nullptr, false, &C::BtnCompareMulti},
    {"MnuCADBasket", nullptr, false, false, true, &ListMenuCommands::cadBasket, "Kavro CAD Basket"},
};

// The button whose click is the item's command; null: the item runs entries of the window.
QToolButton *clickedButton(const DetailControls &c, const DetailItem &d)
{
    if (d.command)
        return nullptr;
    const Button b = d.clicks ? d.clicks : d.button;
    return b ? c.*b : nullptr;
}

// Whether the window offers the item's command now.
bool commandAvailable(const ListMenuCommands &commands, const DetailControls &c,
                      const DetailItem &d)
{
    if (clickedButton(c, d))
        return true;
    const QList<QAction *> entries = d.command ? commands.*d.command : QList<QAction *>();
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const QAction *a) { return a->isVisible() && a->isEnabled(); });
}
} // namespace

ProductListMenuController::ProductListMenuController(QMainWindow &window, CatalogueView &catalogue,
                                                     ProductInfoPanel &panel,
                                                     const QWidget &dealerPicture,
                                                     ListMenuCommands commands)
    : QObject(&window), m_window(window), m_catalogue(catalogue), m_panel(panel),
      m_dealer(dealerPicture), m_commands(std::move(commands))
{
    setObjectName(QStringLiteral("ProductListMenuController"));
    // The list's own popup menu: the detail commands go first, ahead of entries other groups add.
    m_menu = catalogue.PopupMenuDetails;
    QAction *before = m_menu->actions().value(0);
    for (const DetailItem &d : detailItems) {
        auto *a = new QAction(QString::fromLatin1(d.caption ? d.caption : d.item), m_menu);
        a->setObjectName(QString::fromLatin1(d.item));
        m_items.push_back(a);
        // Shown in the menu; the product list itself hands Ctrl+C to the copy (CopyAllController).
        if (a->objectName() == u"DMCopy") {
            a->setShortcut(QKeySequence::Copy);
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        m_menu->insertAction(before, a);
        QToolButton *button = clickedButton(panel.controls(), d);
        const QList<QAction *> commandEntries =
            d.command ? m_commands.*d.command : QList<QAction *>();
        const bool byButton = d.offeredByButton;
        connect(a, &QAction::triggered, this, [button, commandEntries, byButton] {
            if (button) {
                if (button->isEnabled())
                    button->click();
                return;
            }
            QList<QAction *> entries = commandEntries;
            if (byButton && entries.size() == 1) {
                Q_EMIT entries.front()->triggered();
                return;
            }
            entries.removeIf([](const QAction *e) { return !e->isVisible(); });
            if (entries.size() == 1 && entries.front()->isEnabled())
                entries.front()->trigger();
        });
        // Several entries: the item opens them as a submenu.
        QMenu *sub = nullptr;
        if (commandEntries.size() > 1) {
            sub = new QMenu(&m_window);
            sub->setObjectName(QString::fromLatin1(d.item) + QStringLiteral("Menu"));
            a->setMenu(sub);
        }
        m_subMenus.push_back(sub);
    }
    connect(m_menu, &QMenu::aboutToShow, this, &ProductListMenuController::PopupMenuDetailsPopup);
}

void ProductListMenuController::PopupMenuDetailsPopup()
{
    // One product: the panel's commands; several: the commands over the selection.
    const std::size_t selected = m_catalogue.selectedRecords().size();
    const bool single = selected <= 1;
    const bool underHundred = selected < 100;
    const DetailControls &c = m_panel.controls();
    for (std::size_t i = 0; i < std::size(detailItems); ++i) {
        const DetailItem &d = detailItems[i];
        QAction *a = m_items[i];
        const QToolButton *b = d.button ? c.*d.button : nullptr;
        bool show = !d.button || (b && b->isEnabled());
        show = show && (!d.single || single) && (!d.notSingle || !single) &&
               (!d.underHundred || underHundred) &&
               (d.offeredByButton || commandAvailable(m_commands, c, d));
        // The dealer edition orders through its dealer, never through the online basket.
        if (a->objectName() == u"DMAdd2Basket")
            show = show && m_dealer.isHidden();
        if (QMenu *sub = m_subMenus[i]) {
            sub->clear();
            for (QAction *entry : m_commands.*d.command)
                if (entry->isVisible())
                    sub->addAction(entry);
            // A single entry needs no submenu: the item runs it.
            a->setMenu(sub->actions().size() > 1 ? sub : nullptr);
        }
        a->setVisible(show);
    }
}
