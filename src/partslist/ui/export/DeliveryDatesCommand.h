#pragma once

#include "partslist/ListRowSources.h"

#include <QPointer>
#include <QString>

class ExportRun;
class QAction;
class QSlider;
class QWidget;

// The delivery dates of the active list's rows, asked in the progress panel. zoom, custNo and
// country: the main window's zoom, price customer numbers and country, which size the column and
// decide what is asked.
class DeliveryDatesCommand {
public:
    DeliveryDatesCommand(ExportRun &run, ListRowSources &sources, const QSlider &zoom,
                         const QWidget &custNo, const QWidget &country);
    void ButtonDeliveryDatePartsListClick();
    // The tool bar's command, which shows the detail panel's delivery-date caption as well.
    void setCommand(QAction &command);
    void setDeliveryDateCaption(const QString &caption);

private:
    ExportRun &m_run;
    ListRowSources &m_sources;
    const QSlider &m_zoom;
    const QWidget &m_custNo;
    const QWidget &m_country;
    QPointer<QAction> m_command;
    QString m_caption;
};
