/*
 * Runs the configurator from the configure button. It first posts the entered ID codes to the
 * material-information service for a part number, waiting at most orderCodeWaitMs for it. It then
 * opens the configurator through runBrowser and takes the configuration handed back into the main
 * window. m_running keeps a second press out until end runs. The wait cursor covers the run but is
 * lifted while the configurator window is open. m_generation ties the service's answer to its
 * request, so the deadline and a late answer cannot both go on to the configurator.
 */
#include "productinfo/ui/configuration/ConfiguratorController.h"

#include "catalogue/CatalogueService.h"
#include "catalogue/ClipboardMonitor.h"
#include "catalogue/ProductDisplay.h"
#include "catalogue/ui/list/CatalogueView.h"
#include "foundation/WebClient.h"
#include "foundation/ui/UserPrompts.h"
#include "productinfo/LinkBuilder.h"
#include "productinfo/ui/configuration/ConfigurationController.h"
#include "productinfo/ui/panel/ProductInfoPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

ConfiguratorController::ConfiguratorController(QMainWindow &window, ProductInfoPanel &panel,
                                               const IdCodeFields &fields, CatalogueView &catalogue,
                                               ConfigurationController &configuration,
                                               CatalogueService &service, SettingsStore *store,
                                               LocalSearch &search, const CustomerKeySource &keys,
                                               ProductDisplay &display, UserPrompts &prompts)
    : QObject(&window), m_window(window), m_panel(panel), m_fields(fields), m_prompts(prompts),
      m_catalogue(catalogue), m_configuration(configuration), m_service(service), m_store(store),
      m_search(search), m_keys(keys), m_display(display)
{
    // The default runs the modal configurator window over the main window. The member can be
    // replaced before a press.
    runBrowser = [this](const ConfiguratorSite &site, const QString &url,
                        VKOrgBrowser::Parameters parameters, VKOrgBrowser::Result &result,
                        QString *error) {
        return TVKOrgBrowser_MainFForm::RunVKOrgBrowser(site, m_prompts, url, std::move(parameters),
                                                        result, error, &m_window);
    };
    // Single-shot: when it fires, the configurator still starts, but without a part number.
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        ++m_generation; // a late answer is dropped
        orderCodeAnswered(false, {});
    });
    connect(panel.controls().BtnConfigure, &QAbstractButton::clicked, this,
            &ConfiguratorController::ButtonRunVKOrgConfigClick);
}

bool ConfiguratorController::offered() const
{
    return m_panel.controls().BtnConfigure->isVisible();
}

void ConfiguratorController::ButtonRunVKOrgConfigClick()
{
    if (m_running)
        return;
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Cleared so no CAD parameters of the earlier configuration remain once the configurator may
    // have changed the codes.
    m_configuration.clearCadenasParameters();
    m_id1 = m_fields.EditID1.text();
    // Both codes are kept in members for orderCodeAnswered, since the fields may change during the
    // wait. The second is taken only as the fields show it.
    m_id2 = m_fields.shownId2();
    m_language = VKOrgBrowser::configuratorLanguage(m_panel.language.LangPortal);
    if (m_store)
        VKOrgBrowser::Placement::limitTop(*m_store);

    // Posted without a content type, as the service has always been sent it.
    WebRequest request{"POST",
                       m_service.orderCodeUrl(),
                       {},
                       CatalogueService::materialInformationBody(m_id1, m_id2, true)};
    // Raised for each request, so the callback of a request the deadline already ended returns at
    // once.
    const quint64 generation = ++m_generation;
    m_deadline->start(orderCodeWaitMs);
    m_service.client().sendAsync(
        request, [this, generation, alive = QPointer(this)](const WebResponse &r) {
            if (!alive || generation != m_generation)
                return;
            // Stopped so the deadline cannot fire as well. A client error of "timed out" counts as
            // no complete answer, like the deadline.
            m_deadline->stop();
            // The service's status is not looked at: an error page names no part number either.
            orderCodeAnswered(r.error != u"timed out", QString::fromUtf8(r.body));
        });
}

void ConfiguratorController::orderCodeAnswered(bool complete, const QString &answer)
{
    QString partNo;
    if (complete) {
        // An answer holding ERROR drops both codes unless the first starts with "C".
        if (answer.contains(u"ERROR") && !m_id1.startsWith(u'C')) {
            m_id1.clear();
            m_id2.clear();
        }
        // An answer naming no part number falls back to the shown product's. Without a complete
        // answer partNo stays empty.
        partNo = CatalogueService::optimalPartNo(answer);
        if (partNo.isEmpty())
            partNo = m_panel.shownText("LabelPartNo");
    }
    // Without an answer in time the configurator starts without a product id.
    VKOrgBrowser::Parameters p;
    p.productId = partNo;
    p.idCode1 = m_id1;
    p.idCode2 = m_id2;
    p.urlBase = m_language.urlBase;
    p.language = m_language.language;
    p.country = m_language.country;
    p.callerId = QStringLiteral("BSK");

    ConfiguratorSite site;
    site.makerHosts = VKOrgBrowser::makerHosts(m_service.config().Protocol, m_store);
    site.web = &m_service.client();
    site.store = m_store;
    site.browser = m_panel.browser;
    site.embedded = embedded;
    const QString url = LinkBuilder::ConfiguratorLink(m_service.config().Protocol);

    // The configurator's window takes the user's input; the hourglass stays off meanwhile.
    QApplication::restoreOverrideCursor();
    VKOrgBrowser::Result result;
    QString error;
    const bool got = runBrowser(site, url, p, result, &error);
    // Set again for taking the result. end removes it, so it pairs with the override set on the
    // press.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failed run with an error text shows it. A run that fails without one shows nothing. end
    // learns whether a result came back.
    if (got)
        takeResult(result);
    else if (!error.isEmpty())
        m_prompts.message(QMessageBox::NoIcon, QStringLiteral("Exception"), error);
    end(got);
}

void ConfiguratorController::takeResult(const VKOrgBrowser::Result &r)
{
    const auto showProduct = [this] { m_display.ShowProductInformation(false); };
    // Same product as shown: its codes are taken and marked OK. If a shown customer key has this
    // first code, that key's entry is focused and the product is shown again.
    if (r.productId == m_panel.shownText("LabelPartNo")) {
        m_fields.EditID1.setText(r.idCode1);
        m_fields.EditID2.setText(r.idCode2);
        m_configuration.SetConfigurationStatus(TConfigurationState::csOK);
        m_configuration.UpdateConfigureCaption();
        const bool customerKey =
            m_keys.shown() &&
            !m_keys
                 .keysWhere([&r](const QString &, const QString &id1) { return id1 == r.idCode1; })
                 .empty();
        if (customerKey && m_catalogue.FindAndFocusItemInProductList(r.idCode1, true, true))
            showProduct();
        return;
    }
    // Another product found in the list by its first code is focused and shown. Otherwise the two
    // codes, joined by ";", go to the local ID-code search, whose outcome is not used here.
    if (m_catalogue.FindAndFocusItemInProductList(r.idCode1, false, false)) {
        m_fields.EditID1.setText(r.idCode1);
        m_fields.EditID2.setText(r.idCode2);
        showProduct();
        // Showing a product starts its state afresh; the configuration just taken is complete.
        m_configuration.SetConfigurationStatus(TConfigurationState::csOK);
    } else {
        m_search.findIdCode(r.idCode1 + u';' + r.idCode2, [](bool) {});
    }
}

void ConfiguratorController::end(bool withResult)
{
    // Balances the cursor set in orderCodeAnswered. Clearing m_running lets the button start a new
    // run.
    QApplication::restoreOverrideCursor();
    m_running = false;
    Q_EMIT finished(withResult);
}
