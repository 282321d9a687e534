#pragma once

#include "productinfo/CadParameters.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

#include <functional>

class ActionRegistry;
class CatalogueView;
class ProductDisplay;
class ProductInfoPanel;
class QMainWindow;

// The configuration check of a configurable product (`BtnCheckConfiguration`), the configure
// button's caption and colours, and the CAD parameters of the shown product. The service's
// answer counts only for the product it was asked about; it may switch the list to another
// product only when that part number is in the list exactly.
class ConfigurationController : public QObject {
    Q_OBJECT
public:
    // display: shows the focused product anew (the main window's routine).
    ConfigurationController(QMainWindow &window, ProductInfoPanel &panel, CatalogueView &catalogue,
                            CatalogueService &service, ProductDisplay &display);

    static ConfigurationController *of(QObject &window);

    // The box after a check (caption, text); default: an information box.
    std::function<void(const QString &, const QString &)> inform;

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
    QString text(const char *name) const;
    void setText(const char *name, const QString &value);
    bool id2Visible() const;
    void checkConfiguration(bool tellChange);
    // The window's button of that name, looked up once: the status is set at every key.
    QAbstractButton *button(QPointer<QAbstractButton> &kept, const char *name);

    QMainWindow &m_window;
    ProductInfoPanel &m_panel;
    CatalogueView &m_catalogue;
    ProductDisplay &m_display;
    CadParameterQuery m_query;
    QString m_cadenasParameters;
    TConfigurationState m_state = TConfigurationState::csUndefined;
    bool m_waiting = false;
    quint64 m_generation = 0;
    QPointer<QAbstractButton> m_checkButton;
    QPointer<QAbstractButton> m_configureButton;
};
