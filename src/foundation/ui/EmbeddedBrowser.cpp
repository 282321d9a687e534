#include "EmbeddedBrowser.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

#ifdef ORVANTA_HAVE_WEBENGINE
#include <QWebEngineHttpRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile *profile, EmbeddedBrowser &owner)
        : QWebEnginePage(profile), m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return !m_owner.allowNavigation || m_owner.allowNavigation(url, isMainFrame);
    }

private:
    EmbeddedBrowser &m_owner;
};
} // namespace

struct EmbeddedBrowser::Engine {
    // A profile of its own that keeps nothing on disk: each window starts clean, and cookies of
    // the maker's pages do not outlive the window.
    // The profile belongs to the browser object and the page to the view, so the page always
    // goes first, whichever of the two is deleted first.
    QWebEngineProfile *profile = nullptr;
    QPointer<QWebEngineView> view;
    QPointer<GuardedPage> page;
};

bool EmbeddedBrowser::isAvailable()
{
    return true;
}

std::unique_ptr<EmbeddedBrowser> EmbeddedBrowser::create(QWidget *parent, const QString &objectName)
{
    auto engine = std::make_unique<Engine>();
    engine->view = new QWebEngineView(parent);
    engine->view->setObjectName(objectName);
    std::unique_ptr<EmbeddedBrowser> browser(new EmbeddedBrowser(std::move(engine)));
    Engine &e = *browser->m_engine;
    e.profile = new QWebEngineProfile(browser.get());
    e.page = new GuardedPage(e.profile, *browser);
    e.page->setParent(e.view);
    e.view->setPage(e.page);
    EmbeddedBrowser *b = browser.get();
    QObject::connect(e.page, &QWebEnginePage::newWindowRequested, b,
                     [b](QWebEngineNewWindowRequest &request) {
                         if (b->newWindowRequested)
                             b->newWindowRequested(request.requestedUrl());
                     });
    QObject::connect(e.page, &QWebEnginePage::loadFinished, b, &EmbeddedBrowser::loadFinished);
    return browser;
}

EmbeddedBrowser::~EmbeddedBrowser()
{
    delete m_engine->view;
}

QWidget *EmbeddedBrowser::widget() const
{
    return m_engine->view;
}

void EmbeddedBrowser::load(const QUrl &url)
{
    if (m_engine->page)
        m_engine->page->load(url);
}

void EmbeddedBrowser::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    request.setPostData(body);
    request.setHeader(QByteArrayLiteral("Content-Type"), contentType);
    if (m_engine->page)
        m_engine->page->load(request);
}

QUrl EmbeddedBrowser::url() const
{
    return m_engine->page ? m_engine->page->url() : QUrl();
}

QString EmbeddedBrowser::title() const
{
    return m_engine->page ? m_engine->page->title() : QString();
}

#else

struct EmbeddedBrowser::Engine {};

bool EmbeddedBrowser::isAvailable()
{
    return false;
}

std::unique_ptr<EmbeddedBrowser> EmbeddedBrowser::create(QWidget *, const QString &)
{
    return nullptr;
}

EmbeddedBrowser::~EmbeddedBrowser() = default;
QWidget *EmbeddedBrowser::widget() const
{
    return nullptr;
}
void EmbeddedBrowser::load(const QUrl &) {}
void EmbeddedBrowser::post(const QUrl &, const QByteArray &, const QByteArray &) {}
QUrl EmbeddedBrowser::url() const
{
    return {};
}
QString EmbeddedBrowser::title() const
{
    return {};
}

#endif

EmbeddedBrowser::EmbeddedBrowser(std::unique_ptr<Engine> engine) : m_engine(std::move(engine)) {}

void EmbeddedBrowser::prepareApplication()
{
    if (!isAvailable())
        return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium refuses to start its sandbox for root (containers, CI); a root user runs the
    // engine without it rather than not at all. Everybody else keeps the sandbox.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
