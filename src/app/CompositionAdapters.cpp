#include "CompositionAdapters.h"

#include "app/ShellController.h"
#include "catalogue/ui/search/SearchKeyPanel.h"
#include "foundation/QREncode.h"
#include "productinfo/ui/documents/DocumentsController.h"
#include "productinfo/ui/panel/DeliveryDateController.h"
#include "productinfo/ui/panel/PicturePanels.h"
#include "productinfo/ui/panel/ProductInfoController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"
#include "productinfo/ui/panel/TopFeaturesController.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>

ShownQuickStartValues::ShownQuickStartValues(const ProductInfoPanel &panel, const QLineEdit &id1,
                                             const QLineEdit &id2, QString exeDir)
    : m_panel(panel), m_id1(id1), m_id2(id2), m_exeDir(std::move(exeDir))
{
}

QuickStartCommand::Values ShownQuickStartValues::quickStartValues() const
{
    const QMap<QString, QString> &shown = m_panel.state().texts;
    return {shown.value(QStringLiteral("LabelPartNo")),
            shown.value(QStringLiteral("LabelTypeCode")), m_id1.text(), m_id2.text(), m_exeDir};
}

DetailAreaSurroundings::DetailAreaSurroundings(const SearchKeyPanel &searchKeys,
                                               DetailArea detailArea,
                                               TopFeaturesController &features,
                                               ShellController &shell)
    : m_searchKeys(searchKeys), m_detailArea(detailArea), m_features(features), m_shell(shell)
{
}

QString DetailAreaSurroundings::customerPictureFile(PictureKind kind, const TListData &row) const
{
    if (row.BTN_ != u"F" || !m_searchKeys.shown())
        return {};
    if (kind == PictureKind::HiResPhoto)
        return QString(row.PIC_);
    const std::optional<AddOn::TAddSearchKey> key = m_searchKeys.pictureKey();
    if (!key)
        return {};
    if (kind == PictureKind::Photo)
        return key->PicFileName;
    return kind == PictureKind::Symbol ? key->SymFileName : QString();
}

bool DetailAreaSurroundings::detailAreaEnlarged() const
{
    // Given taller, and still as tall, as the splitter lets it shrink to, and by the second input
    // field's height when that field is shown. A product is asked about as it comes on screen, when
    // the sheet of the one before has just been emptied: the area's minimum would still hold the
    // sheet's rows until the layouts settle, and the room they leave would not count. So the
    // layouts settle first and the minimum is taken as they stand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    int needed = m_detailArea.panel.topAreaMinimum();
    if (m_detailArea.expanded)
        needed += m_detailArea.secondId.height();
    return std::min(m_givenHeight, m_detailArea.area.height()) > needed;
}

void DetailAreaSurroundings::refillQuickDataSheet(const TListData &row)
{
    m_features.PrepareQuickDataSheet(row.PARTNO_);
}

void DetailAreaSurroundings::restartProgram()
{
    m_shell.restart(QCoreApplication::applicationFilePath());
}

ExportRowSources::ExportRowSources(ProductInfoController &productInfo,
                                   TopFeaturesController &features,
                                   DeliveryDateController &deliveryDates)
    : m_productInfo(productInfo), m_features(features), m_deliveryDates(deliveryDates)
{
}

PictureLoader *ExportRowSources::pictures()
{
    PicturePanels *panels = m_productInfo.pictures();
    return panels ? panels->loader() : nullptr;
}

QImage ExportRowSources::qrCode(const QString &text)
{
    return QREncode::image(text);
}

TopFeatureSource &ExportRowSources::topFeatures()
{
    return m_features.source();
}

void ExportRowSources::askDeliveryDate(const DeliveryDateQuery &q,
                                       std::function<void(const QString &)> done)
{
    m_deliveryDates.ask({q.quantity, q.partNo, q.id1, q.id2, q.forceDateOnly}, std::move(done));
}

LocalPacks ExportRowSources::documentPacks()
{
    // A creation that stopped short may not have reached the documents.
    return m_documents ? m_documents->packs() : LocalPacks{};
}
