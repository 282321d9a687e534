#pragma once

#include "partslist/ListRowSources.h"

class CatalogueService;
class ExportRun;
class InterfaceLanguage;
class ProductInfoPanel;
class WebClient;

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
