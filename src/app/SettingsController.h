#pragma once

#include <QObject>

class Options;
class PartsListController;
class QToolButton;
class ShellController;
class StoredCredentials;
class QToolBar;
class TMainForm;

// The settings button `BtnSettings` and what follows the dialog: the dialog edits the options and
// the logins; afterwards the main window applies what may have changed (guest user, language,
// browser, parts-list place, staff-only parts).
class SettingsController : public QObject {
    Q_OBJECT
public:
    // toolBar: takes the settings button; partsLists: prepares the parts-list window after the
    // dock mode was set; shell: shows or hides the tool buttons' captions.
    SettingsController(TMainForm &form, QToolBar &toolBar, Options &options,
                       StoredCredentials &credentials, PartsListController &partsLists,
                       ShellController &shell);

    QToolButton *BtnSettings = nullptr;

    // Opens the dialog modally and applies its values, however it was closed.
    void SettingsClick();
    // A close from outside while the settings dialog is open: what the user changed in it counts,
    // as for any other way of closing it, and goes into the values about to be saved.
    void takeOpenDialogsValues();
    // The options that the main window's parts hold themselves, from the options.
    void applyOptions();

private:
    // The parts-list window's dock mode from the placement chosen in the dialog; none chosen
    // keeps the mode.
    void takePlacement();

    TMainForm &m_form;
    Options &m_options;
    StoredCredentials &m_credentials;
    PartsListController &m_partsLists;
    ShellController &m_shell;
};
