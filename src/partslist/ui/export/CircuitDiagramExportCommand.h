#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

class ExportRun;
class SchemlinController;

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
