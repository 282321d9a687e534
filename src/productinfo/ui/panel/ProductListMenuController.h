#pragma once

#include <QObject>

class CatalogueView;
class QMainWindow;
class QMenu;

// The product list's popup menu (`PopupMenuDetails`): the detail panel's commands for the
// focused product, each shown only while its button is enabled, for one selected row (single),
// several, or fewer than 100 selected rows. `DMCAD` follows `BtnDocumentation`, as the menu has
// always had it; it and `DMPDM` show with their buttons, and without the part manager `DMPDM`
// says where to get it. Other items whose command the window does not offer (no EPLAN client or
// CAD basket here) stay hidden; the dealer edition has no basket item.
class ProductListMenuController : public QObject {
    Q_OBJECT
public:
    ProductListMenuController(QMainWindow &window, CatalogueView &catalogue);

    QMenu *menu() const { return m_menu; }
    // Sets which items are shown, as just before the menu opens.
    void PopupMenuDetailsPopup();

private:
    QMainWindow &m_window;
    CatalogueView &m_catalogue;
    QMenu *m_menu = nullptr;
};
