#include "productinfo/ui/panel/ProductListMenuController.h"

#include "catalogue/ui/list/CatalogueView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>

namespace {
struct DetailItem {
    const char *item;
    const char *button; // enabled: a condition (null: none)
    bool single;        // only with one product shown
    bool underHundred;  // only with fewer than 100 selected rows
    bool notSingle;     // only with several products selected
    // What a click runs: a button's click or an entry of the window (a menu of entries is
    // opened as a submenu). Null: the button's click. Hidden while the window has none of it.
    const char *command = nullptr;
    // The caption of an item no language line names; the others get theirs from the language.
    const char *caption = nullptr;
    // Offered by its button alone, even where the window hides or switches off its command's
    // own entry: the command then tells the user what is missing.
    bool offeredByButton = false;
};
constexpr DetailItem detailItems[] = {
    {"DMSchemlin", "ButtonAdd2Schemlin", false, true, false},
    {"DMAdd2Basket", "BtnAdd2Basket", false, true, false},
    {"DMCopy", "BtnCopyAll", false, false, false},
    // Shown with the documentation button while the product has an online CAD page.
    {"DMCAD", "BtnDocumentation", true, false, false, "MenuItemCADOnline", nullptr, true},
    {"DMPDM", "BtnCAD", true, false, false, "MenuItem6", "Kavro PARTdataManager", true},
    // The EPLAN data portal of the shown product; with the client installed, its commands too.
    {"MNU_EPlan", nullptr, true, false, false, "EPLANDataPortal1 EPLANDXF EPLANBasket",
     "EPLAN Data Portal"},
    {"DMDocumenation", "BtnDocumentation", true, false, false},
    {"DMDatasheet", "BtnDataSheet", true, false, false},
    {"DMManual", "BtnUserManual", true, false, false},
    {"DMSpareparts", "BtnSpareParts", true, false, false},
    {"DMAccessories", "BtnAccessories", true, false, false},
    {"DMRevAccessories", "BtnReverseAccessories", true, false, false},
    {"DMCompare", nullptr, false, true, true, "BtnCompareMulti"},
    {"MnuCADBasket", nullptr, false, false, true, "MenuItemCADMulti", "Kavro CAD Basket"},
};

// The entries of the window a command name stands for (several names: a submenu of them).
QList<QAction *> commandEntries(const QWidget &window, const char *command)
{
    QList<QAction *> entries;
    for (const QString &name : QString::fromLatin1(command).split(u' '))
        if (auto *a = window.findChild<QAction *>(name))
            entries.append(a);
    return entries;
}

// Whether the window offers the item's command now.
bool commandAvailable(const QWidget &window, const DetailItem &d)
{
    const char *command = d.command ? d.command : d.button;
    if (window.findChild<QAbstractButton *>(QString::fromLatin1(command)))
        return true;
    const QList<QAction *> entries = commandEntries(window, command);
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const QAction *a) { return a->isVisible() && a->isEnabled(); });
}

// The dealer edition orders through its dealer, never through the online basket.
bool dealerEdition(const QWidget &window)
{
    const auto *dealer = window.findChild<QWidget *>(QStringLiteral("ImageDealer"));
    return dealer && !dealer->isHidden();
}
} // namespace

ProductListMenuController::ProductListMenuController(QMainWindow &window, CatalogueView &catalogue)
    : QObject(&window), m_window(window), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("ProductListMenuController"));
    // The list's own popup menu: the detail commands go first, ahead of entries other groups add.
    m_menu = catalogue.PopupMenuDetails;
    QAction *before = m_menu->actions().value(0);
    for (const DetailItem &d : detailItems) {
        auto *a = new QAction(QString::fromLatin1(d.caption ? d.caption : d.item), m_menu);
        a->setObjectName(QString::fromLatin1(d.item));
        // Shown in the menu; the product list itself hands Ctrl+C to the copy (CopyAllController).
        if (a->objectName() == u"DMCopy") {
            a->setShortcut(QKeySequence::Copy);
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        m_menu->insertAction(before, a);
        const char *command = d.command ? d.command : d.button;
        const bool byButton = d.offeredByButton;
        connect(a, &QAction::triggered, this, [this, command, byButton] {
            if (auto *b = m_window.findChild<QAbstractButton *>(QString::fromLatin1(command))) {
                if (b->isEnabled())
                    b->click();
                return;
            }
            QList<QAction *> entries = commandEntries(m_window, command);
            if (byButton && entries.size() == 1) {
                Q_EMIT entries.front()->triggered();
                return;
            }
            entries.removeIf([](const QAction *e) { return !e->isVisible(); });
            if (entries.size() == 1 && entries.front()->isEnabled())
                entries.front()->trigger();
        });
        // Several entries: the item opens them as a submenu.
        if (QString::fromLatin1(command).contains(u' ')) {
            auto *sub = new QMenu(&m_window);
            sub->setObjectName(QString::fromLatin1(d.item) + QStringLiteral("Menu"));
            a->setMenu(sub);
        }
    }
    connect(m_menu, &QMenu::aboutToShow, this, &ProductListMenuController::PopupMenuDetailsPopup);
}

void ProductListMenuController::PopupMenuDetailsPopup()
{
    // One product: the panel's commands; several: the commands over the selection.
    const std::size_t selected = m_catalogue.selectedRows().size();
    const bool single = selected <= 1;
    const bool underHundred = selected < 100;
    for (const DetailItem &d : detailItems) {
        QAction *a = m_menu->findChild<QAction *>(QString::fromLatin1(d.item));
        if (!a)
            continue;
        const auto *b = d.button
                            ? m_window.findChild<QAbstractButton *>(QString::fromLatin1(d.button))
                            : nullptr;
        bool show = !d.button || (b && b->isEnabled());
        show = show && (!d.single || single) && (!d.notSingle || !single) &&
               (!d.underHundred || underHundred) &&
               (d.offeredByButton || commandAvailable(m_window, d));
        if (a->objectName() == u"DMAdd2Basket")
            show = show && !dealerEdition(m_window);
        if (auto *sub = m_window.findChild<QMenu *>(QString::fromLatin1(d.item) + u"Menu")) {
            sub->clear();
            for (QAction *entry : commandEntries(m_window, d.command))
                if (entry->isVisible())
                    sub->addAction(entry);
            // A single entry needs no submenu: the item runs it.
            a->setMenu(sub->actions().size() > 1 ? sub : nullptr);
        }
        a->setVisible(show);
    }
}
