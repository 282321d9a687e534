/*
 * Declares the command that sends the active list to the CAD basket program or the EPLAN client;
 * it keeps references to the export run, catalogue service, companion programs and engineering
 * controller, so all four must outlive it.
 */
#pragma once

class QByteArray;

class CatalogueService;
class EngineeringController;
class ExportRun;
struct CompanionPrograms;

// The active list's parts in the CAD basket program, or to the EPLAN client.
class CadBasketExportCommand {
public:
    CadBasketExportCommand(ExportRun &run, CatalogueService &service,
                           const CompanionPrograms &companions, EngineeringController &engineering)
        : m_run(run), m_service(service), m_companions(companions), m_engineering(engineering)
    {
    }
    void CADBasketClick();
    void MenuItemEPLANBasketPLClick();
    void MenuItemEPLANDXFPLClick();

private:
    void startBasket(const QByteArray &job);

    ExportRun &m_run;
    CatalogueService &m_service;
    const CompanionPrograms &m_companions;
    EngineeringController &m_engineering;
};
