#pragma once

#include <QObject>

#include <functional>

class Options;
class QToolButton;
class StoredCredentials;
class TMainForm;

// The settings button `BtnSettings` and what follows the dialog: the dialog edits the options and
// the logins; afterwards the main window applies what may have changed (guest user, language,
// browser, parts-list place, staff-only parts).
class SettingsController : public QObject {
    Q_OBJECT
public:
    struct Neighbours {
        std::function<void()> languageChange;         // `LanguageCB_Change`
        std::function<void()> preparePartsListWindow; // after the dock mode was set
    };
    SettingsController(TMainForm &form, Options &options, StoredCredentials &credentials,
                       Neighbours neighbours);

    QToolButton *BtnSettings = nullptr;

    // Opens the dialog modally and applies its values, however it was closed.
    void SettingsClick();
    // The options that the main window's parts hold themselves, from the options.
    void applyOptions();
    void applyStayOnTop();

private:
    TMainForm &m_form;
    Options &m_options;
    StoredCredentials &m_credentials;
    Neighbours m_neighbours;
};
