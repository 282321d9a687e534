#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

class CatalogueService;
class EngineeringController;
class ExportRun;
class PartsListController;
class ProductInfoPanel;
class QAction;
class SchemlinController;
struct CompanionPrograms;

// The ordering system's import file of the active list, saved where the user chooses.
class OrderingSystemExportCommand {
public:
    explicit OrderingSystemExportCommand(ExportRun &run) : m_run(run) {}
    void SAPXLS_ExportClick();

private:
    ExportRun &m_run;
};

// The active list handed to the circuit-diagram program, in the edition the main window uses.
class CircuitDiagramExportCommand {
public:
    CircuitDiagramExportCommand(ExportRun &run, SchemlinController &schemlin)
        : m_run(run), m_schemlin(schemlin)
    {
    }
    void Add2SchemlinClick();
    // The hand-over to the given edition of the circuit-diagram program.
    void Add2Schemlin(const QString &program);
    // The tool button: the edition menu where both editions are installed, else the hand-over.
    void Add2SchemlinButtonClick();
    // The edition menu's entries: the edition becomes the main window's, then the hand-over.
    void Schemlin5Starter1Click();
    void Schemlin5Professional1Click();
    // The function key's hand-over always takes the professional edition.
    void professionalHandOver();
    void setEditionMenu(QMenu &menu) { m_editions = &menu; }

private:
    ExportRun &m_run;
    SchemlinController &m_schemlin;
    QPointer<QMenu> m_editions;
};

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
    ExportRun &m_run;
    CatalogueService &m_service;
    const CompanionPrograms &m_companions;
    EngineeringController &m_engineering;
};

// The active list in the online shop's basket page; the order platform asks first whether to
// round the quantities up to whole packing units.
class BasketPageExportCommand {
public:
    // lists: their commands, whose rounding to packing units names the question's choice.
    BasketPageExportCommand(ExportRun &run, ProductInfoPanel &panel,
                            const PartsListController &lists)
        : m_run(run), m_panel(panel), m_lists(lists)
    {
    }
    void ImageBasketClick();

private:
    ExportRun &m_run;
    ProductInfoPanel &m_panel;
    const PartsListController &m_lists;
};
