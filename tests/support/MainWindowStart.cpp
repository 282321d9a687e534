#include "MainWindowStart.h"

#include "app/MainForm.h"

#include <QApplication>

void activateMainWindow(TMainForm &form)
{
    form.resize(1300, 800);
    form.show();
    QApplication::processEvents();
    // Offscreen windows are not always activated by show().
    if (!form.firstActivationDone())
        form.FirstActivation();
}
