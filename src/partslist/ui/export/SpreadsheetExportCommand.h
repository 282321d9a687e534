#pragma once

#include "partslist/ListRowSources.h"
#include "partslist/SpreadsheetExport.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class CatalogueService;
class CatalogueView;
class ConfirmedConfigurations;
class ExportOptionsPrompt;
class ExportRun;
class InterfaceLanguage;
class ProductInfoPanel;
class QAbstractItemView;
class QAction;
class QWidget;

// The spreadsheet of the active list: the options, the configurations of linked data sheets and
// the quick data asked first in the progress panel, then the workbook opened with the desktop's
// program.
class SpreadsheetExportCommand : public QObject {
    Q_OBJECT
public:
    // window: the main window, whose captions name the sheet's columns; productList: its product
    // list, whose titles head the QR and quick-data columns.
    SpreadsheetExportCommand(ExportRun &run, ExportOptionsPrompt &options, QWidget &window,
                             const QAbstractItemView &productList, ProductInfoPanel &panel,
                             const CatalogueView &catalogue, ListRowSources &sources,
                             CatalogueService &service, InterfaceLanguage &language,
                             QString folderLocation);

    void ExcelRunClick();
    // The tool bar's command, whose hint names the export (the dialog's title, the run's header).
    void setCommand(QAction &command) { m_command = &command; }
    QString caption() const;
    // The file the last export wrote.
    QString lastSpreadsheet() const { return m_lastSpreadsheet; }

private:
    using Features = std::function<QList<QPair<QString, QString>>(const QString &)>;
    SpreadsheetTexts spreadsheetTexts() const;
    void exportSpreadsheet(const std::vector<PartsListRow> &rows, const SpreadsheetOptions &options,
                           const ConfirmedConfigurations &confirmed);
    // features: the quick data asked beforehand; none: no quick data.
    void writeSpreadsheet(const std::vector<PartsListRow> &rows, SpreadsheetOptions o,
                          const SpreadsheetTexts &texts, Features features,
                          const ConfirmedConfigurations &confirmed);
    QString mainText(const char *objectName, bool hint, const QString &fallback) const;
    void fail(const QString &text);

    ExportRun &m_run;
    ExportOptionsPrompt &m_options;
    QWidget &m_window;
    const QAbstractItemView &m_productList;
    ProductInfoPanel &m_panel;
    const CatalogueView &m_catalogue;
    ListRowSources &m_sources;
    CatalogueService &m_service;
    InterfaceLanguage &m_language;
    QString m_folderLocation;
    QPointer<QAction> m_command;
    QString m_lastSpreadsheet;
};
