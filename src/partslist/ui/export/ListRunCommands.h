#pragma once

#include "partslist/ListRowSources.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CatalogueService;
class ClipboardAccess;
class ExportRun;
class InterfaceLanguage;
class PartsListWindowSource;
class ProductInfoPanel;
class QAction;
class QSlider;
class QWidget;
class WebClient;

// The active list to and from the local order platform's basket, through the clipboard, with the
// platform's steps shown first.
class PlatformExchangeCommand {
public:
    // window: the main window, whose delivery-date caption the imported rows take.
    PlatformExchangeCommand(ExportRun &run, const PartsListWindowSource &windows, QWidget &window);
    ~PlatformExchangeCommand();
    void Export_To_xQartoClick();
    void Import_From_xQartoClick();

    // Seams for tests: the clipboard.
    std::function<QString()> clipboardText;
    void setClipboardAccess(std::unique_ptr<ClipboardAccess> access);

private:
    // The steps to take in the platform's basket; for the import, true when the user pressed OK.
    bool showInstructions(bool import);

    ExportRun &m_run;
    const PartsListWindowSource &m_windows;
    QWidget &m_window;
    std::unique_ptr<ClipboardAccess> m_clipboard;
};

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

// The documents or pictures of the active list's rows, downloaded into a folder the user chooses,
// which opens at the end.
class MassDownloadCommand {
public:
    MassDownloadCommand(ExportRun &run, ProductInfoPanel &panel, ListRowSources &sources,
                        CatalogueService &service, WebClient &web, InterfaceLanguage &language);
    void MassDownloadClick(int tag);

private:
    ExportRun &m_run;
    ProductInfoPanel &m_panel;
    ListRowSources &m_sources;
    CatalogueService &m_service;
    WebClient &m_web;
    InterfaceLanguage &m_language;
};
