#pragma once

#include "foundation/Launcher.h"
#include "productinfo/VKOrgBrowserUtils.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class UserPrompts;
class EmbeddedBrowser;
class LoopbackListener;
class QLabel;
class QTimer;
class SettingsStore;
class WebClient;
struct WebResponse;

// What the configurator window needs from the program.
struct ConfiguratorSite {
    QStringList makerHosts;         // pages of these hosts load inside
    WebClient *web = nullptr;       // fetches a PDF the page asks for
    SettingsStore *store = nullptr; // the window's placement
    Launcher *launcher = &Launcher::instance();
    Browser browser = Browser::Default;
    // Whether to use the embedded browser; without it (or when it is not built in) the
    // configurator opens in the user's browser and this window waits for its result.
    bool embedded = true;
    int resultTimeoutMs = 60 * 60 * 1000;
};

// The configurator window, made for one run: it posts the Parameters XML to the configurator
// and waits until the configurator posts its result to our one-shot listener, or asks to close.
class TVKOrgBrowser_MainFForm : public QDialog {
    Q_OBJECT
public:
    // prompts: a document the page offers that cannot be opened.
    TVKOrgBrowser_MainFForm(ConfiguratorSite site, UserPrompts &prompts, QWidget *parent = nullptr);
    ~TVKOrgBrowser_MainFForm() override;

    // The address the configurator is to post its result to; empty when no listener could start.
    QString hookUrl() const;
    void Start(const QString &url, const QString &inputXml);
    void Run(const QString &inputXml);

    int FModalResult = 0; // 0 running, 1 result arrived, 2 closed by the page
    QString FURL, FInputXML, FResult;
    QWidget *PanelBrowser = nullptr;
    QTimer *TimerClose = nullptr;
    EmbeddedBrowser *webBrowser() const { return m_browser.get(); }
    // The form page handed to the user's browser when there is no embedded browser.
    QString externalPage() const { return m_externalPage; }

    // Runs the whole configurator: true and the three values when a result came back.
    static bool RunVKOrgBrowser(const ConfiguratorSite &site, UserPrompts &prompts,
                                const QString &url, VKOrgBrowser::Parameters parameters,
                                VKOrgBrowser::Result &result, QString *error = nullptr,
                                QWidget *parent = nullptr);
    // Called with each window just before it runs modally (tests drive it from here).
    static std::function<void(TVKOrgBrowser_MainFForm &)> &beforeRun();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void WebBrowserNewWindow(const QUrl &url);
    void showFetchedPdf(const QUrl &url, const WebResponse &response);
    // Tells the user once the answer that led to it has been let go.
    void tellLater(const QString &text);
    void finish(int result);
    void openOutside(const QUrl &url);
    void openExternally();

    ConfiguratorSite m_site;
    UserPrompts &m_prompts;
    std::unique_ptr<EmbeddedBrowser> m_browser;
    LoopbackListener *m_listener = nullptr;
    QLabel *m_waiting = nullptr;
    QString m_externalPage;
};
