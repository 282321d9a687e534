#pragma once

class ExportRun;

// The ordering system's import file of the active list, saved where the user chooses.
class OrderingSystemExportCommand {
public:
    explicit OrderingSystemExportCommand(ExportRun &run) : m_run(run) {}
    void SAPXLS_ExportClick();

private:
    ExportRun &m_run;
};
