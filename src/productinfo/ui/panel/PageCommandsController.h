#pragma once

#include <QObject>

class ProductInfoPanel;
class QMainWindow;
class QLabel;
class QMenu;
class QToolButton;
class SettingsStore;

namespace Ui {
class MainForm;
}

// The controls that open the maker's pages: the product-family menu, new products, the logo
// (shop login), the dealer logo, the search button beside the first input field, the product
// search label and the outdated-product bar. Built after the product-information group, whose
// panel builds and opens the links.
class PageCommandsController : public QObject {
    Q_OBJECT
public:
    // store: the product range, which decides whether the inch-size families are offered.
    PageCommandsController(QMainWindow &window, Ui::MainForm &ui, ProductInfoPanel &panel,
                           const SettingsStore *store);

    // The dealer's picture and the maker's logo in the logo tool bar; the search button beside the
    // first input field.
    QLabel *dealerPicture() const { return m_dealerPicture; }
    QToolButton *logo() const { return m_logo; }
    QToolButton *searchButton() const { return m_searchButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFamilyMenu(int productRange);
    QMenu *encipherMenu() const;

    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    QLabel *m_dealerPicture = nullptr;
    QToolButton *m_logo = nullptr;
    QToolButton *m_searchButton = nullptr;
};
