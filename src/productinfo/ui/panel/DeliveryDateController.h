#pragma once

#include "productinfo/DeliveryDate.h"
#include "productinfo/ui/panel/IdCodeFields.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class ActionRegistry;
class Catalogue;
class ClipboardMonitorController;
class ProductInfoPanel;
class QComboBox;
class QFontMetrics;
class QLineEdit;
class QMainWindow;
class SettingsStore;
struct InputState;

// The delivery-date button of the detail panel and, for staff members who may see prices, the
// customer-number box in the bottom bar. The query runs asynchronously; a second click while one
// waits is ignored, and an answer that comes after another product was shown is dropped.
class DeliveryDateController : public QObject {
    Q_OBJECT
public:
    // The setting with the order system's address ("http://host:7626/"); empty: no prices.
    static constexpr const char *kOrderSystemAddress = "OrderSystemAddress";
    // The staff user names (separated by ";") who see the country field; empty: nobody.
    static constexpr const char *kCountryFieldUsers = "CountryFieldUsers";

    DeliveryDateController(QMainWindow &window, ProductInfoPanel &panel, const IdCodeFields &fields,
                           CatalogueService &service, SettingsStore *store,
                           const InputState &input);

    // At the first activation, staff mode only: the country of this computer and, for price
    // users or the country "PL", the customer box with the customer numbers of the data folder.
    void setupCustomerBox(bool staffMode, const Catalogue *catalogue, const QStringList &customers,
                          const QString &userName, const QString &computerName);
    // Widens a box (and its drop-down) to its longest item; a wider box keeps its width.
    static void FitComboDropDown(QComboBox &box, const QFontMetrics &metrics);
    // Stores the chosen customer number (staff mode).
    void save();

    void BtnDeliveryDateClick();
    // The function-key code of the button.
    void registerActions(ActionRegistry &actions);
    // The clipboard action "Shipping date".
    void connectClipboardActions(ClipboardMonitorController &clipboard);
    // The query of the button for any product, with the window's current options (online state,
    // order system and customer); the parts-list run asks its rows through it.
    void ask(const DeliveryDateRequest &request, std::function<void(const QString &)> done);
    // Another product is shown: a waiting answer belongs to the one before.
    void productChanged();
    bool isWaiting() const { return m_waiting; }
    QComboBox *CBCustNo() const { return m_custNo; }
    QLineEdit *EditCountry() const { return m_country; }

Q_SIGNALS:
    void deliveryDateShown(const QString &result);

private:
    void CBCustNoChange();
    // The caption look, without an answer's bold colour and width.
    void showPlainCaption();
    DeliveryDateOptions options() const;

    QMainWindow &m_window;
    const IdCodeFields m_fields;
    ProductInfoPanel &m_panel;
    DeliveryDateService m_service;
    SettingsStore *m_store;
    const InputState &m_input;
    QComboBox *m_custNo = nullptr;
    QLineEdit *m_country = nullptr;
    bool m_staff = false;
    bool m_waiting = false;
    quint64 m_generation = 0;
};
