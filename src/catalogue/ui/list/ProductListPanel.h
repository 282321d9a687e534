#pragma once

#include "foundation/ui/controls/SteadyColumnsTreeView.h"

#include <QList>
#include <QWidget>

#include <array>

class ColourLegend;
class QLabel;
class QLineEdit;
class QToolButton;

// The product list's filter controls: the column filters stand on the list's header over the
// columns they filter, the customer-key filter and the row count in a row above the list.
struct ProductListFilterControls {
    QLineEdit *FilterByType = nullptr;
    QLineEdit *FilterByDesignation = nullptr;
    // The switches of the two text filters: the OFF image shows while the filter is off and
    // switches it on, its ON twin shows while it is on and switches it off.
    QToolButton *ImageFilterTypeOFF = nullptr, *ImageFilterTypeON = nullptr;
    QToolButton *ImageFilterDesignationOFF = nullptr, *ImageFilterDesignationON = nullptr;
    QToolButton *BtnFilterCoreRange = nullptr;
    QLabel *NoOfItemsInProductList = nullptr;
    std::array<QToolButton *, 9> BtnFilterProductList{}; // filters 1 to 9, shown when defined
    std::array<QWidget *, 9> PanelFilterAddInfo{};       // additional information 1 to 9
    QWidget *PanelFilterType = nullptr;                  // the type-code filter's images and edit
    QWidget *PanelFilterDesignation = nullptr;           // the designation filter's
    std::array<QToolButton *, 9> FilterAddInfo{};        // checked: the filter is on
    std::array<QLineEdit *, 9> EditFilterAddInfo{};
    QToolButton *BtnFilterByAddSearchKey = nullptr;
    ColourLegend *legend = nullptr;
};

// The product list with its filters, the customer-key filter, the row count and the colour
// legend that floats over it.
class ProductListPanel : public QWidget {
    Q_OBJECT
public:
    // A text filter's panel: as wide as its picture while closed, with room for its field while
    // open.
    static constexpr int kClosedFilterWidth = 22;
    static constexpr int kOpenTextFilterWidth = 122;
    static constexpr int kOpenAddInfoFilterWidth = 82;

    explicit ProductListPanel(QWidget *parent = nullptr);

    // Widens each shown additional-information column whose filter switch stands on its title
    // to hold the title beside the closed switch, in the header's present font.
    void makeRoomBesideAddInfoSwitches();

    TSteadyColumnsTreeView *ProductList() const { return m_list; }
    const ProductListFilterControls &filterControls() const { return m_filters; }
    // The filters standing on the list's header, over the columns they filter.
    QList<QWidget *> headerControls() const;

private:
    TSteadyColumnsTreeView *m_list = nullptr;
    ProductListFilterControls m_filters;
};
