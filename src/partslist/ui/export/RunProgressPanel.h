#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The parts-list window's progress panel of its long runs (quick add, the quick data of a copy
// or spreadsheet, delivery dates, the mass download): a header, the rows done of all, and
// Cancel. Both command controllers show their runs in this one panel, so one run shows at a
// time: a run that finds the panel taken does not start.
class RunProgressPanel : public QWidget {
    Q_OBJECT
public:
    explicit RunProgressPanel(QWidget &window);

    bool isTaken() const { return m_taken; }
    // Shows the panel centred in the window with the header and "0/" total; false, and nothing
    // changes, while another run has it.
    bool take(const QString &header, int total);
    void progress(int done, int total);
    // Hides the panel; the next run may take it.
    void release();

    QLabel *QuickAddInProgessHeader = nullptr;
    QLabel *QuickAddinProgressNoOfItemsProcessed = nullptr;
    QPushButton *ButtonCancel = nullptr;

private:
    bool m_taken = false;
};
