#pragma once

#include <QObject>

class ProductInfoPanel;
class QMainWindow;
class QMenu;
class QToolBar;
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

    // The product finder's bar, which the engineering tools join.
    QToolBar &familyBar() const { return *m_familyBar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFamilyMenu(int productRange);
    QMenu *encipherMenu() const;

    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    QToolBar *m_familyBar = nullptr;
};
