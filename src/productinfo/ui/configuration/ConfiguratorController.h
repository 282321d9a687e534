#pragma once

#include "productinfo/ui/configuration/ConfiguratorWindow.h"
#include "productinfo/ui/panel/IdCodeFields.h"

#include <QObject>
#include <QPointer>

#include <functional>

class CatalogueService;
class CatalogueView;
class ConfigurationController;
class CustomerKeySource;
class LocalSearch;
class ProductDisplay;
class SettingsStore;
class ProductInfoPanel;
class QMainWindow;
class QTimer;
class UserPrompts;

// The configure button (`BtnConfigure`): asks the material-information service for the part
// number of the entered ID codes, runs the configurator with it and takes the configuration it
// hands back into the main window. The wait for the service keeps the window working; a second
// press meanwhile does nothing.
class ConfiguratorController : public QObject {
    Q_OBJECT
public:
    // service: the base address and the material-information request; store: the window
    // placement (may be null); search: the two-part ID-code look-up; keys: the customer search
    // keys; display: shows the focused product anew; fields: the codes sent and taken back;
    // prompts: an error of the run. The browser is the panel's.
    ConfiguratorController(QMainWindow &window, ProductInfoPanel &panel, const IdCodeFields &fields,
                           CatalogueView &catalogue, ConfigurationController &configuration,
                           CatalogueService &service, SettingsStore *store, LocalSearch &search,
                           const CustomerKeySource &keys, ProductDisplay &display,
                           UserPrompts &prompts);

    void ButtonRunVKOrgConfigClick();
    bool isRunning() const { return m_running; }
    // Whether the detail panel offers the configurator for the shown product.
    bool offered() const;
    // Whether the configurator runs in the embedded browser (when built in) or the user's.
    bool embedded = true;
    // The longest wait for the order-code answer.
    int orderCodeWaitMs = 15000;
    // Runs the configurator; default: the configurator window.
    std::function<bool(const ConfiguratorSite &, const QString &url, VKOrgBrowser::Parameters,
                       VKOrgBrowser::Result &, QString *error)>
        runBrowser;

Q_SIGNALS:
    // The run has ended; withResult: the configurator handed back a configuration.
    void finished(bool withResult);

private:
    void orderCodeAnswered(bool complete, const QString &answer);
    void takeResult(const VKOrgBrowser::Result &r);
    void end(bool withResult);

    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    const IdCodeFields m_fields;
    UserPrompts &m_prompts;
    CatalogueView &m_catalogue;
    ConfigurationController &m_configuration;
    CatalogueService &m_service;
    SettingsStore *m_store;
    LocalSearch &m_search;
    const CustomerKeySource &m_keys;
    ProductDisplay &m_display;
    bool m_running = false;
    quint64 m_generation = 0;
    QString m_id1, m_id2;
    VKOrgBrowser::Language m_language;
    QTimer *m_deadline = nullptr;
};
