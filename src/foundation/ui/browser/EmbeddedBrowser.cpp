#include "foundation/ui/browser/EmbeddedBrowser.h"

#include "foundation/BrowserProtocol.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {
// How long an ended view's helper may take to close before it is killed.
constexpr int kHelperEndMs = 5000;
} // namespace

bool EmbeddedBrowser::isAvailable()
{
    // Embedding another program's window needs X11.
    if (QGuiApplication::platformName() != u"xcb")
        return false;
    const QFileInfo helper(helperProgram());
    return helper.isFile() && helper.isExecutable();
}

QString EmbeddedBrowser::helperProgram()
{
    const QString chosen = qEnvironmentVariable("ORVANTA_WEB_HELPER");
    if (!chosen.isEmpty())
        return chosen;
    return QCoreApplication::applicationDirPath() + u"/orvanta-web";
}

std::unique_ptr<EmbeddedBrowser> EmbeddedBrowser::create(QWidget *parent, const QString &objectName)
{
    if (!isAvailable())
        return nullptr;
    return std::unique_ptr<EmbeddedBrowser>(new EmbeddedBrowser(parent, objectName));
}

EmbeddedBrowser::EmbeddedBrowser(QWidget *parent, const QString &objectName)
{
    m_holder = new QWidget(parent);
    m_holder->setObjectName(objectName);
    // A window of its own, so that native siblings (buttons laid over the page) can stay above
    // the helper's window once it is embedded.
    m_holder->setAttribute(Qt::WA_NativeWindow);
    auto *layout = new QVBoxLayout(m_holder);
    layout->setContentsMargins(0, 0, 0, 0);

    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &EmbeddedBrowser::onOutput);
    const auto ended = [this] {
        if (m_ending)
            return;
        m_ending = true;
        Q_EMIT failed();
    };
    // Queued, so that a listener may delete this browser (and its process) in its slot.
    connect(m_process, &QProcess::errorOccurred, this, ended, Qt::QueuedConnection);
    connect(m_process, &QProcess::finished, this, ended, Qt::QueuedConnection);
    m_process->start(helperProgram(), {});
}

EmbeddedBrowser::~EmbeddedBrowser()
{
    m_ending = true;
    // Hidden first: the embedded window must not show on the desktop on its way out.
    if (m_window)
        m_window->hide();
    delete m_holder;
    QProcess *process = m_process;
    disconnect(process, nullptr, this, nullptr);
    if (process->state() == QProcess::NotRunning)
        return;
    // The helper ends when its input closes; this program does not wait for it.
    process->setParent(QCoreApplication::instance());
    process->closeWriteChannel();
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QTimer::singleShot(kHelperEndMs, process, [process] { process->kill(); });
}

void EmbeddedBrowser::setNavigationRules(const QStringList &makerHosts, const QUrl &callback)
{
    QList<QByteArray> fields{callback.toEncoded()};
    for (const QString &host : makerHosts)
        fields << host.toUtf8();
    send(BrowserProtocol::line("rules", fields));
}

QWidget *EmbeddedBrowser::widget() const
{
    return m_holder;
}

void EmbeddedBrowser::load(const QUrl &url)
{
    send(BrowserProtocol::line("load", {url.toEncoded()}));
}

void EmbeddedBrowser::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    send(BrowserProtocol::line("post", {url.toEncoded(), contentType, body}));
}

void EmbeddedBrowser::send(const QByteArray &line)
{
    // Lines written while the helper starts wait in the process's buffer.
    if (m_process->state() != QProcess::NotRunning)
        m_process->write(line);
}

void EmbeddedBrowser::onOutput()
{
    m_pending += m_process->readAllStandardOutput();
    const QPointer<EmbeddedBrowser> alive(this);
    for (const BrowserProtocol::Message &m : BrowserProtocol::take(m_pending)) {
        if (!alive)
            return;
        if (m.verb == "window") {
            embed(quintptr(m.field(0).toULongLong()));
        } else if (m.verb == "loaded") {
            m_url = QUrl::fromEncoded(m.field(1));
            m_title = QString::fromUtf8(m.field(2));
            Q_EMIT loadFinished(m.field(0) == "1");
        } else if (m.verb == "outside") {
            Q_EMIT openOutside(QUrl::fromEncoded(m.field(0)));
        } else if (m.verb == "close") {
            Q_EMIT closeRequested();
        } else if (m.verb == "newwindow") {
            Q_EMIT newWindowRequested(QUrl::fromEncoded(m.field(0)));
        }
    }
}

void EmbeddedBrowser::embed(quintptr windowId)
{
    if (!m_holder || m_window || windowId == 0)
        return;
    m_window = QWindow::fromWinId(WId(windowId));
    if (!m_window)
        return;
    QWidget *container = QWidget::createWindowContainer(m_window, m_holder);
    container->setFocusPolicy(Qt::StrongFocus);
    m_holder->setFocusProxy(container);
    m_holder->layout()->addWidget(container);
    container->show();
    // Only now, inside our window, does the helper show its view.
    send(BrowserProtocol::line("show"));
}
