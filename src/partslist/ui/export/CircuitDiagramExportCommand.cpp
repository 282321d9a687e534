/*
 * Hands the active parts list to the circuit-diagram program by writing its rows to a temporary
 * ".tmp" file and starting the program with that file as its only argument. The click handlers
 * only decide which program is started: the controller's start file, the start file after an
 * edition has been chosen with selectEdition, or the professional edition's file name.
 */
#include "partslist/ui/export/CircuitDiagramExportCommand.h"

#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"
#include "partslist/PartsListFiles.h"
#include "partslist/PartsListModel.h"
#include "partslist/ui/export/ExportRun.h"
#include "productinfo/ui/cad/SchemlinController.h"

#include <QCursor>
#include <QMenu>

void CircuitDiagramExportCommand::Add2SchemlinClick()
{
    Add2Schemlin(m_schemlin.startFile());
}

void CircuitDiagramExportCommand::Add2SchemlinButtonClick()
{
    // The edition menu is shown at the mouse pointer only while a menu is set and still exists and
    // the controller asks for it; otherwise the current start file is launched directly.
    if (m_editions && m_schemlin.programs().schemlinEditionMenu())
        m_editions->popup(QCursor::pos());
    else
        Add2SchemlinClick();
}

void CircuitDiagramExportCommand::Schemlin5Starter1Click()
{
    // The edition is chosen before the hand-over so that the startFile read next belongs to it.
    m_schemlin.selectEdition(false);
    Add2SchemlinClick();
}

void CircuitDiagramExportCommand::Schemlin5Professional1Click()
{
    m_schemlin.selectEdition(true);
    Add2SchemlinClick();
}

void CircuitDiagramExportCommand::professionalHandOver()
{
    Add2Schemlin(m_schemlin.programs().SchemlinP5FileName);
}

void CircuitDiagramExportCommand::Add2Schemlin(const QString &program)
{
    PartsListModel *model = m_run.activeModel();
    // With no active list or an empty one, nothing is written and no error is shown.
    if (!model || model->rowCount() == 0)
        return;
    const QString file = FileUtils::WriteTempFile(PartsListFiles::circuitDiagramList(model->rows()),
                                                  QStringLiteral(".tmp"));
    // A failed temporary file, an empty program name and a failed start all lead to the same error
    // message.
    if (file.isEmpty() || program.isEmpty() ||
        !Launcher::instance().startProgram(program, {file}).ok())
        m_run.error(QStringLiteral("Couldn't start Schemlin"));
}
