// orvanta-web: the embedded browser of the configurator and the CAD preview, a program of its
// own so that the main program never links or starts the engine. One process shows one view:
// it reports its X11 window for the main program to embed, then loads what it is told on its
// standard input and reports back on its standard output (lines of foundation/BrowserProtocol).
// It decides every navigation itself by the rules it was given; it ends when its input closes.
#include "foundation/BrowserProtocol.h"
#include "productinfo/VKOrgBrowserUtils.h"
#include "shell/LoopbackListener.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWebEngineHttpRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

class WebHelper;

class GuardedPage : public QWebEnginePage {
public:
    GuardedPage(QWebEngineProfile *profile, WebHelper &helper)
        : QWebEnginePage(profile), m_helper(helper)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override;

private:
    WebHelper &m_helper;
};

class WebHelper : public QObject {
public:
    explicit WebHelper(int out) : m_out(out)
    {
        // A profile of its own that keeps nothing on disk: each view starts clean, and cookies
        // of the maker's pages do not outlive it. The page goes before the profile.
        m_profile = new QWebEngineProfile(this);
        m_view = new QWebEngineView;
        m_page = new GuardedPage(m_profile, *this);
        m_page->setParent(m_view);
        m_view->setPage(m_page);
        m_view->resize(800, 600);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            report("loaded", {ok ? "1" : "0", m_page->url().toEncoded(), m_page->title().toUtf8()});
        });
        // A page opens windows outside only in answer to the user's click or key, one each:
        // a script must not flood the user's browser or the desktop's viewer on its own.
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        qApp->installEventFilter(this);
        connect(m_page, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest &request) {
                    if (!request.isUserInitiated() || !std::exchange(m_gestureUnused, false))
                        return;
                    report("newwindow", {request.requestedUrl().toEncoded()});
                });
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_input, &QSocketNotifier::activated, this, &WebHelper::readInput);
        // The native window exists now but stays unmapped until the main program holds it.
        report("window", {QByteArray::number(quint64(m_view->winId()))});
    }
    ~WebHelper() override { delete m_view; }

    bool allow(const QUrl &url, bool isMainFrame)
    {
        VKOrgBrowser::NavigationRules rules;
        rules.makerHosts = m_makerHosts;
        rules.isCallback = [this](const QUrl &u) {
            return LoopbackListener::isCallbackOf(m_callback, u);
        };
        switch (VKOrgBrowser::decideNavigation(rules, url, isMainFrame)) {
        case VKOrgBrowser::Navigation::Load:
            return true;
        case VKOrgBrowser::Navigation::CloseNoResult:
            report("close");
            break;
        case VKOrgBrowser::Navigation::OpenOutside:
            // As with new windows: the page itself going elsewhere opens the user's browser only
            // in answer to a click or key, once for each.
            if (std::exchange(m_gestureUnused, false))
                report("outside", {url.toEncoded()});
            break;
        case VKOrgBrowser::Navigation::Cancel:
            break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
            m_gestureUnused = true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report(const QByteArray &verb, const QList<QByteArray> &fields = {})
    {
        const QByteArray line = BrowserProtocol::line(verb, fields);
        for (qsizetype done = 0; done < line.size();) {
            const ssize_t n = ::write(m_out, line.constData() + done, size_t(line.size() - done));
            if (n <= 0)
                return end(); // the main program is gone
            done += n;
        }
    }

    void readInput()
    {
        char chunk[65536];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0)
            return end();
        m_buffer.append(chunk, n);
        for (const BrowserProtocol::Message &m : BrowserProtocol::take(m_buffer))
            apply(m);
    }

    void apply(const BrowserProtocol::Message &m)
    {
        if (m.verb == "rules") {
            m_callback = QUrl::fromEncoded(m.field(0));
            m_makerHosts.clear();
            for (qsizetype i = 1; i < m.fields.size(); ++i)
                m_makerHosts << QString::fromUtf8(m.fields[i]);
        } else if (m.verb == "load") {
            m_page->load(QUrl::fromEncoded(m.field(0)));
        } else if (m.verb == "post") {
            QWebEngineHttpRequest request(QUrl::fromEncoded(m.field(0)),
                                          QWebEngineHttpRequest::Post);
            request.setHeader(QByteArrayLiteral("Content-Type"), m.field(1));
            request.setPostData(m.field(2));
            m_page->load(request);
        } else if (m.verb == "show") {
            m_view->show();
        }
    }

    void end()
    {
        m_input->setEnabled(false);
        m_view->hide();
        QCoreApplication::quit();
    }

    int m_out;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    GuardedPage *m_page = nullptr;
    QSocketNotifier *m_input = nullptr;
    QByteArray m_buffer;
    QUrl m_callback;
    QStringList m_makerHosts;
    bool m_gestureUnused = false; // a click or key since the last window opened outside
};

bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    return m_helper.allow(url, isMainFrame);
}

} // namespace

int main(int argc, char **argv)
{
    // The protocol keeps standard output to itself; whatever the engine prints goes to errors.
    const int out = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    std::signal(SIGPIPE, SIG_IGN);
    // The view is embedded into the main program's X11 window.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The window is made for OpenGL from the start: otherwise the engine's render view, when it
    // comes, makes Qt replace the native window, and the embedded one would be gone.
    qputenv("QT_WIDGETS_RHI", "1");
    qputenv("QT_WIDGETS_RHI_BACKEND", "opengl");
    // Chromium refuses to start its sandbox for root (containers, CI); a root user runs the
    // engine without it rather than not at all. Everybody else keeps the sandbox.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    WebHelper helper(out);
    return app.exec();
}
