#pragma once

#include <QList>
#include <QObject>

#include <vector>

class CatalogueView;
class ProductInfoPanel;
class QAction;
class QMainWindow;
class QMenu;
class QWidget;

// The other groups' menu entries whose commands the list's menu offers.
struct ListMenuCommands {
    QList<QAction *> cadOnline;   // the online CAD page (`MenuItemCADOnline`)
    QList<QAction *> partManager; // the part manager (`MenuItem6`)
    QList<QAction *> eplan;       // the EPLAN portal and client entries, opened as a submenu
    QList<QAction *> cadBasket;   // the CAD-basket tool (`MenuItemCADMulti`)
};

// The product list's popup menu (`PopupMenuDetails`): the detail panel's commands for the
// focused product, each shown only while its button is enabled, for one selected row (single),
// several, or fewer than 100 selected rows. `DMCAD` follows `BtnDocumentation`, as the menu has
// always had it; it and `DMPDM` show with their buttons, and without the part manager `DMPDM`
// says where to get it. Other items whose command the window does not offer (no EPLAN client or
// CAD basket here) stay hidden; the dealer edition has no basket item.
class ProductListMenuController : public QObject {
    Q_OBJECT
public:
    // panel: the buttons whose commands the items are; dealerPicture: the dealer edition's logo,
    // shown only in that edition; commands: the entries the other items run.
    ProductListMenuController(QMainWindow &window, CatalogueView &catalogue,
                              ProductInfoPanel &panel, const QWidget &dealerPicture,
                              ListMenuCommands commands);

    QMenu *menu() const { return m_menu; }
    // Sets which items are shown, as just before the menu opens.
    void PopupMenuDetailsPopup();

private:
    QMainWindow &m_window;
    CatalogueView &m_catalogue;
    ProductInfoPanel &m_panel;
    const QWidget &m_dealer;
    const ListMenuCommands m_commands;
    QMenu *m_menu = nullptr;
    // The items in the order of their table, and the submenu of those that open several entries.
    std::vector<QAction *> m_items;
    std::vector<QMenu *> m_subMenus;
};
