#pragma once

#include "partslist/ListRowSources.h"
#include "productinfo/PictureSurroundings.h"
#include "shell/ui/QuickStartController.h"

class DeliveryDateController;
class DocumentsController;
class ProductInfoController;
class ProductInfoPanel;
class QLineEdit;
class QWidget;
class SearchKeyPanel;
class ShellController;
class TopFeaturesController;

// Where one group needs what several others hold, the composition builds one of these small
// adapters from the groups that hold it.

// The quick-start buttons' values: the shown product of the detail panel, the input fields and the
// program folder.
class ShownQuickStartValues final : public ShownValues {
public:
    ShownQuickStartValues(const ProductInfoPanel &panel, const QLineEdit &id1, const QLineEdit &id2,
                          QString exeDir);
    QuickStartCommand::Values quickStartValues() const override;

private:
    const ProductInfoPanel &m_panel;
    const QLineEdit &m_id1;
    const QLineEdit &m_id2;
    QString m_exeDir;
};

// Around the detail panel's pictures: the customer key of the search-key panel, the height of the
// detail area, the quick data sheet and the restart after a picture-pack download.
class DetailAreaSurroundings final : public PictureSurroundings {
public:
    struct DetailArea {
        const QWidget &area;                // the top area with the detail panel (PanelSubTop)
        const QWidget &secondId;            // the second input field, which the expanded area shows
        const bool &expanded;               // whether the top area shows the second input field
        const ProductInfoController &panel; // what the area needs at least
    };
    DetailAreaSurroundings(const SearchKeyPanel &searchKeys, DetailArea detailArea,
                           TopFeaturesController &features, ShellController &shell);

    QString customerPictureFile(PictureKind kind, const TListData &row) const override;
    bool detailAreaEnlarged() const override;
    // The area's height as the user left it by dragging the splitter in this run. The area grows
    // on its own too (a larger window, a product with more rows, the height the last run closed
    // with, which holds such growth as well): that is not counted.
    void heightGiven(int height) { m_givenHeight = height; }
    void refillQuickDataSheet(const TListData &row) override;
    void restartProgram() override;

private:
    const SearchKeyPanel &m_searchKeys;
    DetailArea m_detailArea;
    int m_givenHeight = 0;
    TopFeaturesController &m_features;
    ShellController &m_shell;
};

// What the parts-list exports take for their rows from the detail panel's groups.
class ExportRowSources final : public ListRowSources {
public:
    ExportRowSources(ProductInfoController &productInfo, TopFeaturesController &features,
                     DeliveryDateController &deliveryDates);
    // The documents group is built after the exports; until then the rows have no packs.
    void setDocuments(DocumentsController &documents) { m_documents = &documents; }

    PictureLoader *pictures() override;
    QImage qrCode(const QString &text) override;
    TopFeatureSource &topFeatures() override;
    void askDeliveryDate(const DeliveryDateQuery &query,
                         std::function<void(const QString &)> done) override;
    LocalPacks documentPacks() override;

private:
    ProductInfoController &m_productInfo;
    TopFeaturesController &m_features;
    DeliveryDateController &m_deliveryDates;
    DocumentsController *m_documents = nullptr;
};
