#pragma once

#include "productinfo/CadParameters.h"
#include "productinfo/ui/panel/IdCodeFields.h"

#include <QObject>

#include <functional>

class ActionRegistry;
class CatalogueView;
class ProductDisplay;
class ProductInfoPanel;
class QMainWindow;
class UserPrompts;

// The configuration check of a configurable product (`BtnCheckConfiguration`), the configure
// button's caption and colours, and the CAD parameters of the shown product. The service's
// answer counts only for the product it was asked about; it may switch the list to another
// product only when that part number is in the list exactly.
class ConfigurationController : public QObject {
    Q_OBJECT
public:
    // fields: the codes checked and written back; display: shows the focused product anew (the
    // main window's routine); prompts: the note after a check that changed the product.
    ConfigurationController(QMainWindow &window, ProductInfoPanel &panel,
                            const IdCodeFields &fields, CatalogueView &catalogue,
                            CatalogueService &service, ProductDisplay &display,
                            UserPrompts &prompts);

    void BtnCheckConfigurationClick();
    // The check without the note about a changed product (the function key's).
    void CheckConfigurationOnline();
    void registerActions(ActionRegistry &actions);
    void SetConfigurationStatus(TConfigurationState state);
    void UpdateConfigureCaption();
    // Fills the CAD parameters of the focused product; done follows on the answer.
    void RequestCADParameters(std::function<void()> done = {});
    const QString &cadenasParameters() const { return m_cadenasParameters; }
    void clearCadenasParameters() { m_cadenasParameters.clear(); }
    TConfigurationState state() const { return m_state; }
    bool isWaiting() const { return m_waiting; }
    // Another product is shown: its state starts undefined and a waiting answer is dropped.
    void productChanged();

Q_SIGNALS:
    void checked(TConfigurationState state);

private:
    void checkConfiguration(bool tellChange);

    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    const IdCodeFields m_fields;
    UserPrompts &m_prompts;
    CatalogueView &m_catalogue;
    ProductDisplay &m_display;
    CadParameterQuery m_query;
    QString m_cadenasParameters;
    TConfigurationState m_state = TConfigurationState::csUndefined;
    bool m_waiting = false;
    quint64 m_generation = 0;
};
