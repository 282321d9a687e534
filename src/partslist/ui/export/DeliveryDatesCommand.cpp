#include "partslist/ui/export/DeliveryDatesCommand.h"

#include "partslist/PartsListModel.h"
#include "partslist/ui/export/ExportRun.h"

#include <QAction>
#include <QSlider>

DeliveryDatesCommand::DeliveryDatesCommand(ExportRun &run, ListRowSources &sources,
                                           const QSlider &zoom, const QWidget &custNo,
                                           const QWidget &country)
    : m_run(run), m_sources(sources), m_zoom(zoom), m_custNo(custNo), m_country(country)
{
}

void DeliveryDatesCommand::setCommand(QAction &command)
{
    m_command = &command;
    setDeliveryDateCaption(m_caption);
}

void DeliveryDatesCommand::setDeliveryDateCaption(const QString &caption)
{
    m_caption = caption;
    if (m_command && !caption.isEmpty()) {
        m_command->setText(caption);
        m_command->setIconText(caption);
        // The button's hint tells which country (or customer) the dates are asked for.
        m_command->setToolTip(caption);
    }
}

void DeliveryDatesCommand::ButtonDeliveryDatePartsListClick()
{
    PartsListModel *model = m_run.activeModel();
    if (!model || model->rowCount() == 0 || !m_run.progressPanelFree())
        return;
    // The dates column is made wide enough for a date at the window's zoom, wider with the
    // customer numbers.
    {
        // Through the whole set, which the list on screen follows.
        PartsListModel::Widths widths = model->columnWidths();
        widths[PartsListColumn::DelTime] = (m_custNo.isVisible() ? 15 : 9) * m_zoom.value();
        model->setColumnWidths(widths);
    }
    if (!m_run.runs().startDeliveryDates(
            *model,
            [&sources = m_sources](const DeliveryDateQuery &q,
                                   std::function<void(const QString &)> done) {
                sources.askDeliveryDate(q, std::move(done));
            },
            m_country.isVisible()))
        return;
    m_run.setRunning(true, m_command ? m_command->toolTip() : QString(), model->rowCount());
}
