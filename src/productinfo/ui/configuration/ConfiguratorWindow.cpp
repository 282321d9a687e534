#include "productinfo/ui/configuration/ConfiguratorWindow.h"

#include "foundation/FileUtils.h"
#include "foundation/WebClient.h"
#include "foundation/XmlAnswer.h"
#include "foundation/ui/UserPrompts.h"
#include "foundation/ui/browser/EmbeddedBrowser.h"
#include "shell/LoopbackListener.h"

#include <QApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TVKOrgBrowser_MainFForm::TVKOrgBrowser_MainFForm(ConfiguratorSite site, UserPrompts &prompts,
                                                 QWidget *parent)
    : QDialog(parent), m_site(std::move(site)), m_prompts(prompts)
{
    setObjectName(QStringLiteral("VKOrgBrowser_MainFForm"));
    setWindowTitle(QStringLiteral("VKOrgBrowser"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1024, 740);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelBrowser = new QWidget(this);
    PanelBrowser->setObjectName(QStringLiteral("PanelBrowser"));
    auto *panelLayout = new QVBoxLayout(PanelBrowser);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelBrowser);

    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setInterval(100);
    TimerClose->setSingleShot(true);
    connect(TimerClose, &QTimer::timeout, this, [this] { done(FModalResult); });

    LoopbackListener::Options options;
    options.timeoutMs = m_site.resultTimeoutMs;
    m_listener = new LoopbackListener(options, this);
    m_listener->start();
    connect(m_listener, &LoopbackListener::received, this, [this](const QByteArray &body) {
        if (FModalResult != 0)
            return;
        FResult = VKOrgBrowser::DecodePostedText(body);
        finish(1);
    });
    connect(m_listener, &LoopbackListener::timedOut, this, [this] {
        if (FModalResult == 0)
            finish(2);
    });
}

TVKOrgBrowser_MainFForm::~TVKOrgBrowser_MainFForm() = default;

std::function<void(TVKOrgBrowser_MainFForm &)> &TVKOrgBrowser_MainFForm::beforeRun()
{
    static std::function<void(TVKOrgBrowser_MainFForm &)> hook;
    return hook;
}

QString TVKOrgBrowser_MainFForm::hookUrl() const
{
    return m_listener->isListening() ? m_listener->callbackUrl().toString() : QString();
}

void TVKOrgBrowser_MainFForm::Start(const QString &url, const QString &inputXml)
{
    FURL = url;
    FInputXML = inputXml;
    setWindowTitle(GetXPathValue(
        QStringLiteral("/Parameters/Price/Property[@Name=\"VKORG\"]/@Value"), inputXml));
    Run(inputXml);
}

void TVKOrgBrowser_MainFForm::Run(const QString &inputXml)
{
    if (FModalResult != 0) {
        m_browser.reset();
        FModalResult = 0;
    }
    if (!m_browser && m_site.embedded)
        m_browser = EmbeddedBrowser::create(PanelBrowser, QStringLiteral("WebBrowser1"));
    if (!m_browser)
        return openExternally();
    PanelBrowser->layout()->addWidget(m_browser->widget());
    // The helper decides each navigation by these rules: the maker's pages and our result
    // address load inside, other sites go to the user's browser.
    m_browser->setNavigationRules(m_site.makerHosts, m_listener->callbackUrl());
    connect(m_browser.get(), &EmbeddedBrowser::openOutside, this, [this](const QUrl &url) {
        if (FModalResult == 0)
            openOutside(url);
    });
    connect(m_browser.get(), &EmbeddedBrowser::closeRequested, this, [this] {
        if (FModalResult == 0)
            finish(2);
    });
    connect(m_browser.get(), &EmbeddedBrowser::newWindowRequested, this,
            &TVKOrgBrowser_MainFForm::WebBrowserNewWindow);
    // A helper that cannot run leaves the configurator to the user's browser.
    connect(m_browser.get(), &EmbeddedBrowser::failed, this, [this] {
        if (FModalResult != 0)
            return;
        m_browser.reset();
        openExternally();
    });
    m_browser->post(QUrl(FURL), VKOrgBrowser::postBody(inputXml),
                    QByteArrayLiteral("application/x-www-form-urlencoded"));
}

void TVKOrgBrowser_MainFForm::openExternally()
{
    // The user's browser posts the same form; its result reaches the same listener.
    m_externalPage = FileUtils::WriteTempFile(VKOrgBrowser::autoSubmitPage(QUrl(FURL), FInputXML),
                                              QStringLiteral(".html"));
    if (!m_waiting) {
        m_waiting = new QLabel(PanelBrowser);
        m_waiting->setObjectName(QStringLiteral("LabelWaiting"));
        m_waiting->setWordWrap(true);
        m_waiting->setAlignment(Qt::AlignCenter);
        m_waiting->setMargin(24);
        PanelBrowser->layout()->addWidget(m_waiting);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), PanelBrowser);
        cancel->setObjectName(QStringLiteral("ButtonCancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        PanelBrowser->layout()->addWidget(cancel);
        resize(460, 200);
    }
    const bool opened =
        !m_externalPage.isEmpty() && m_site.launcher->openWithDesktop(m_externalPage).ok();
    m_waiting->setText(
        opened ? QStringLiteral("The configurator is open in your browser. When you take over "
                                "the configuration there, it comes back here.")
               : QStringLiteral("The configurator could not be opened in your browser."));
}

void TVKOrgBrowser_MainFForm::openOutside(const QUrl &url)
{
    // Whichever way the page asks (a jump of the page, a window its click opens), it must not
    // reach this computer's services through the user's browser: not by a local address, nor
    // by a name that stands for one.
    if (VKOrgBrowser::isMakerAddress(m_site.makerHosts, url))
        return VKOrgBrowser::openOutside(*m_site.launcher, url, m_site.browser);
    if (VKOrgBrowser::isLocalAddress(url))
        return;
    if (!QHostAddress(url.host()).isNull())
        return VKOrgBrowser::openOutside(*m_site.launcher, url, m_site.browser);
    // Resolved without holding the window; a name that does not resolve here is left to the
    // user's browser, which may reach it through a proxy.
    QHostInfo::lookupHost(url.host(), this, [this, url](const QHostInfo &info) {
        if (FModalResult != 0)
            return;
        for (const QHostAddress &address : info.addresses())
            if (VKOrgBrowser::isLocalHost(address.toString()))
                return;
        VKOrgBrowser::openOutside(*m_site.launcher, url, m_site.browser);
    });
}

void TVKOrgBrowser_MainFForm::WebBrowserNewWindow(const QUrl &url)
{
    if (FModalResult != 0)
        return;
    // Only the maker's documents are fetched by the program itself; a document elsewhere is
    // the user's browser's business, like any other page.
    if (!VKOrgBrowser::isPdfAddress(url) || !m_site.web ||
        !VKOrgBrowser::isMakerAddress(m_site.makerHosts, url))
        return openOutside(url);
    // Documents the configurator offers are fetched, checked and shown by the desktop's viewer.
    // The window keeps working meanwhile: a document that never comes must not hold it.
    WebRequest request{"GET", url, {}, {}};
    request.maxBytes = VKOrgBrowser::kMaxPdfBytes;
    request.redirectHosts = m_site.makerHosts;
    m_site.web->sendAsync(
        request, [window = QPointer<TVKOrgBrowser_MainFForm>(this), url](const WebResponse &r) {
            if (window)
                window->showFetchedPdf(url, r);
        });
}

void TVKOrgBrowser_MainFForm::showFetchedPdf(const QUrl &url, const WebResponse &response)
{
    if (FModalResult != 0)
        return;
    // No answer, or one broken off at the bound: the page must not fetch it again inside, where
    // nothing bounds it.
    if (!response.error.isEmpty())
        return tellLater(QStringLiteral("The document could not be opened."));
    const std::optional<QByteArray> pdf = VKOrgBrowser::checkedPdf(response.status, response.body);
    if (!pdf) {
        // Not a document after all: the maker's page may show it inside.
        if (m_browser)
            m_browser->load(url);
        return;
    }
    const QString file = FileUtils::WriteTempFile(*pdf, QStringLiteral(".pdf"));
    const LaunchResult opened = file.isEmpty() ? LaunchResult{LaunchResult::Failed, {}}
                                               : m_site.launcher->openWithDesktop(file);
    if (!opened.ok())
        tellLater(opened.message.isEmpty() ? QStringLiteral("The document could not be opened.")
                                           : opened.message);
}

void TVKOrgBrowser_MainFForm::tellLater(const QString &text)
{
    // Once the answer is gone: a box left open must not hold the document's memory, and the
    // boxes of several documents would add it up.
    QMetaObject::invokeMethod(
        this, [this, text] { m_prompts.message(QMessageBox::Critical, QString(), text); },
        Qt::QueuedConnection);
}

void TVKOrgBrowser_MainFForm::finish(int result)
{
    FModalResult = result;
    // Nothing more loads inside once the run has ended.
    if (m_browser)
        m_browser->setNavigationRules({});
    TimerClose->start();
}

void TVKOrgBrowser_MainFForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const std::optional<QRect> stored =
        m_site.store ? VKOrgBrowser::Placement::load(*m_site.store) : std::nullopt;
    QScreen *screen = stored ? QGuiApplication::screenAt(stored->center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (stored)
        setGeometry(*stored);
    else if (area.isValid())
        move(area.center() - rect().center());
    if (!area.isValid())
        return;
    // Kept inside the work area: right and bottom edges first, then left and top.
    QRect g = frameGeometry();
    if (g.right() > area.right())
        g.moveRight(area.right());
    if (g.bottom() > area.bottom())
        g.moveBottom(area.bottom());
    if (g.left() < area.left())
        g.moveLeft(area.left());
    if (g.top() < area.top())
        g.moveTop(area.top());
    move(g.topLeft());
}

bool TVKOrgBrowser_MainFForm::RunVKOrgBrowser(const ConfiguratorSite &site, UserPrompts &prompts,
                                              const QString &url,
                                              VKOrgBrowser::Parameters parameters,
                                              VKOrgBrowser::Result &result, QString *error,
                                              QWidget *parent)
{
    result = {};
    TVKOrgBrowser_MainFForm form(site, prompts, parent);
    parameters.hookUrl = form.hookUrl();
    if (parameters.hookUrl.isEmpty()) {
        if (error)
            *error = QStringLiteral("No local address is free for the configurator's result.");
        return false;
    }
    form.Start(url, VKOrgBrowser::BuildParametersXml(parameters));
    if (beforeRun())
        beforeRun()(form);
    const int modal = form.exec();
    // The placement is kept however the window ended.
    if (site.store && !form.isMaximized())
        VKOrgBrowser::Placement::save(*site.store, form.geometry());
    result = modal == 1 ? VKOrgBrowser::readResult(VKOrgBrowser::StripXmlParamPrefix(form.FResult))
                        : VKOrgBrowser::Result{};
    return modal == 1;
}
