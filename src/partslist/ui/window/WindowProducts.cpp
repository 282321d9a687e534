#include "partslist/ui/window/WindowProducts.h"

#include "catalogue/ProductList.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "catalogue/ui/search/SearchInputController.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QLineEdit>

namespace {

// Row colours are kept in blue-green-red order, as the stored lists carry them.
quint32 bgrOf(const QColor &c, quint32 fallback)
{
    return c.isValid() ? quint32(c.blue()) << 16 | quint32(c.green()) << 8 | quint32(c.red())
                       : fallback;
}

} // namespace

WindowProducts::WindowProducts(QWidget &window, ProductInputFields fields, CatalogueView &catalogue,
                               SearchInputController &search, ProductInfoController &productInfo)
    : QObject(&window), m_window(window), m_fields(fields), m_catalogue(catalogue),
      m_search(search), m_productInfo(productInfo)
{
    setObjectName(QStringLiteral("WindowProducts"));
}

std::vector<const TListData *> WindowProducts::selectedProducts() const
{
    // Accessory rows under an opened row are added as any other row.
    return m_catalogue.selectedRecords();
}

QString WindowProducts::shownPartNo() const
{
    return m_productInfo.panel()->partNo();
}

QString WindowProducts::shownTypeCode() const
{
    return m_productInfo.panel()->typeCode();
}

AddToListInputs WindowProducts::addToListInputs() const
{
    AddToListInputs in;
    const ProductInfoPanel &panel = *m_productInfo.panel();
    in.EditNo = panel.quantityField().text();
    in.EditID1 = m_fields.EditID1.text();
    in.EditID2 = m_fields.EditID2.text();
    in.Edit_X = m_fields.Edit_X.text();
    const OrderIdButton orderId = panel.orderIdButton();
    in.vistrelVisible = orderId.visible;
    in.vistrelCaption = orderId.caption;
    in.deliveryDateCaption = panel.deliveryDateShown();

    const PanelOptions &o = panel.options;
    in.AddInfoShow = o.addInfoShow;
    in.PanelAddSearchKeyVisible = o.custKeyPanelVisible;
    in.FAddSearchKey = o.custKeys;
    in.CustNoIndex = panel.custNoIndex();
    in.custLegendColor = bgrOf(o.custNoLegendColour, in.custLegendColor);
    in.ShowFastType = o.showFastType;
    in.release = m_catalogue.release();
    for (std::size_t g = 0; g < in.clAdditionalPartLight.size(); ++g)
        in.clAdditionalPartLight[g] =
            bgrOf(o.clAdditionalPartLight[g], in.clAdditionalPartLight[g]);
    in.clOutdatedPartLight = bgrOf(o.clOutdatedPartLight, in.clOutdatedPartLight);
    return in;
}

LinkBuilder::Hosts WindowProducts::linkHosts() const
{
    return m_productInfo.panel()->options.hosts;
}

LinkBuilder::BasketOptions WindowProducts::rowBasketOptions() const
{
    return ::rowBasketOptions(m_productInfo.panel()->options);
}

void WindowProducts::clearProductSelection()
{
    m_catalogue.clearSelection();
}

void WindowProducts::showProductInformation()
{
    // The one route that shows a product: the detail panel, the history and the tree follow it.
    m_catalogue.ShowProductInformation(false);
}

void WindowProducts::findIDCode(const QString &idCodes, std::function<void(bool)> done)
{
    m_search.input().FindAndFocusIDCodeInProductList(idCodes, std::move(done));
}

bool WindowProducts::findItem(const QString &text)
{
    return m_catalogue.FindAndFocusItemInProductList(text, false, false);
}

bool WindowProducts::isOrderId(const QString &text) const
{
    return ::OrderID_PreCheck(text);
}

void WindowProducts::enterOrderId(const QString &orderId, const QString &partNo)
{
    // The order id stays on its button (image 1): the input runs without resetting it.
    m_search.searchOrderId(orderId, partNo);
}
