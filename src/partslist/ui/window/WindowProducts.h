#pragma once

#include "partslist/MainWindowProducts.h"

#include <QObject>

class CatalogueView;
class ProductInfoController;
class SearchInputController;
class QLineEdit;
class QWidget;

// The main window's input fields of the shown product: the ID codes and the stroke.
struct ProductInputFields {
    QLineEdit &EditID1;
    QLineEdit &EditID2;
    QLineEdit &Edit_X;
};

// The main window's products, inputs and search as the parts lists see them: the product list's
// selection, the input fields, and the detail panel's quantity, order id, delivery date and
// customer-file options.
class WindowProducts : public QObject, public MainWindowProducts {
    Q_OBJECT
public:
    WindowProducts(QWidget &window, ProductInputFields fields, CatalogueView &catalogue,
                   SearchInputController &search, ProductInfoController &productInfo);

    std::vector<const TListData *> selectedProducts() const override;
    AddToListInputs addToListInputs() const override;
    void clearProductSelection() override;
    void showProductInformation() override;
    QString shownPartNo() const override;
    QString shownTypeCode() const override;
    LinkBuilder::Hosts linkHosts() const override;
    LinkBuilder::BasketOptions rowBasketOptions() const override;
    void findIDCode(const QString &idCodes, std::function<void(bool)> done) override;
    bool findItem(const QString &text) override;
    bool isOrderId(const QString &text) const override;
    void enterOrderId(const QString &orderId, const QString &partNo) override;

private:
    QWidget &m_window;
    ProductInputFields m_fields;
    CatalogueView &m_catalogue;
    SearchInputController &m_search;
    ProductInfoController &m_productInfo;
};
