#pragma once

#include <QObject>

class ProductInfoPanel;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class SettingsStore;

// The controls that open the maker's pages: the product-family menu, new products, the logo
// (shop login), the dealer logo, the search button beside the first input field, the product
// search label and the outdated-product bar. Built after the product-information group, whose
// panel builds and opens the links.
class PageCommandsController : public QObject {
    Q_OBJECT
public:
    // inputPanel: the input fields' grid, where the search button goes beside the first field;
    // encipherMenu: the encipher commands of the add-on files, which the dealer's label and logo
    // offer; store: the product range, which decides whether the inch-size families are offered.
    PageCommandsController(QMainWindow &window, QWidget &inputPanel, ProductInfoPanel &panel,
                           QMenu &encipherMenu, const SettingsStore *store);

    // The search button beside the first input field (RightButton).
    QToolButton &searchButton() const { return *m_search; }
    // The dealer edition's logo (ImageDealer), hidden in every other edition.
    QLabel &dealerPicture() const { return *m_dealer; }
    // The maker's logo (LOGO) in the logo tool bar.
    QToolButton &logo() const { return *m_logo; }

    // The product finder's bar, which the engineering tools join.
    QToolBar &familyBar() const { return *m_familyBar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFamilyMenu(int productRange);

    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    QToolBar *m_familyBar = nullptr;
    QMenu &m_encipherMenu;
    QToolButton *m_search = nullptr;
    QLabel *m_dealer = nullptr;
    QToolButton *m_logo = nullptr;
};
