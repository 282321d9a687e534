#include "LoopbackListener.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Bounds of what one request may send before its body.
constexpr qsizetype kMaxHead = 16 * 1024;
} // namespace

LoopbackListener::LoopbackListener(QObject *parent) : LoopbackListener(Options{}, parent) {}

LoopbackListener::LoopbackListener(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    m_token = QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

LoopbackListener::~LoopbackListener() = default;

bool LoopbackListener::start()
{
    if (m_server || m_done)
        return false;
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server ? m_server->nextPendingConnection() : nullptr)
            accept(s);
    });
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        close();
        Q_EMIT timedOut();
    });
    m_timer->start(m_options.timeoutMs);
    return true;
}

void LoopbackListener::accept(QTcpSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        forget(socket);
        socket->deleteLater();
    });
    // Every connection waiting for its request costs memory: a few may wait, briefly. At the
    // cap the oldest one that has not yet asked for our address makes room, so that connections
    // held open by another program of the computer cannot keep the page's result out.
    if (m_pending.size() >= m_options.maxConnections && !dropOldestStranger()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_pending.insert(socket, {});
    m_arrival.append(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    QTimer::singleShot(m_options.requestTimeoutMs, socket, [this, socket] {
        if (m_pending.contains(socket))
            refuse(socket, 408, "Request Timeout");
    });
}

void LoopbackListener::forget(QTcpSocket *socket)
{
    m_pending.remove(socket);
    m_arrival.removeOne(socket);
    m_vouched.remove(socket);
}

bool LoopbackListener::dropOldestStranger()
{
    // What has arrived decides, not what this loop has got round to reading: a page whose
    // request line is already here keeps its place.
    const QList<QTcpSocket *> waiting = m_arrival;
    for (QTcpSocket *s : waiting)
        if (m_pending.contains(s) && !m_vouched.contains(s))
            s->waitForReadyRead(0);
    if (m_done)
        return false;
    // One that has begun another request goes first. One that has sent nothing yet, or only
    // the start of our request line, may be the page's, held back by a busy machine: it goes
    // only when no known stranger is left, or every newcomer of a crowd that reconnects at once
    // would soon push it out before its first bytes are read.
    const QByteArray ours = "POST /" + m_token + " HTTP/1.";
    QTcpSocket *drop = nullptr;
    for (QTcpSocket *s : std::as_const(m_arrival)) {
        if (m_vouched.contains(s))
            continue;
        if (!ours.startsWith(m_pending.value(s).left(ours.size()))) {
            drop = s;
            break;
        }
        if (!drop)
            drop = s;
    }
    if (!drop)
        return false;
    forget(drop);
    disconnect(drop, nullptr, this, nullptr);
    drop->abort();
    drop->deleteLater();
    return true;
}

bool LoopbackListener::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 LoopbackListener::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QUrl LoopbackListener::callbackUrl() const
{
    return QUrl(
        QStringLiteral("http://127.0.0.1:%1/%2").arg(port()).arg(QString::fromLatin1(m_token)));
}

bool LoopbackListener::isCallback(const QUrl &url) const
{
    return m_server && isCallbackOf(callbackUrl(), url);
}

bool LoopbackListener::isCallbackOf(const QUrl &callback, const QUrl &url)
{
    if (callback.isEmpty() || callback.path().size() < 2)
        return false;
    return url.scheme() == u"http" && url.host() == u"127.0.0.1" && url.port() == callback.port() &&
           url.path() == callback.path() && !url.hasQuery() && !url.hasFragment() &&
           url.userInfo().isEmpty();
}

void LoopbackListener::close()
{
    m_done = true;
    if (m_timer)
        m_timer->stop();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

void LoopbackListener::answer(QTcpSocket *socket, int status, const QByteArray &reason,
                              const QByteArray &contentType, const QByteArray &body)
{
    forget(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) +
            "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

void LoopbackListener::refuse(QTcpSocket *socket, int status, const QByteArray &reason)
{
    answer(socket, status, reason, "text/plain", reason);
}

void LoopbackListener::onReadyRead(QTcpSocket *socket)
{
    if (!m_pending.contains(socket))
        return;
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    if (m_done)
        return refuse(socket, 410, "Gone");
    // A connection whose request line asks for our address is the page's: it keeps its place.
    const qsizetype lineEnd = buffer.indexOf('\n');
    if (lineEnd >= 0) {
        const QList<QByteArray> line = buffer.left(lineEnd).trimmed().split(' ');
        if (line.size() == 3 && line[0] == "POST" && line[1] == '/' + m_token &&
            line[2].startsWith("HTTP/1."))
            m_vouched.insert(socket);
    }
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > kMaxHead)
            refuse(socket, 431, "Request Header Fields Too Large");
        return;
    }
    if (headEnd > kMaxHead)
        return refuse(socket, 431, "Request Header Fields Too Large");
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return refuse(socket, 400, "Bad Request");
    QByteArray host;
    qint64 length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "host") {
            if (!host.isEmpty())
                return refuse(socket, 400, "Bad Request");
            host = value.toLower();
        } else if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0)
                return refuse(socket, 400, "Bad Request");
        } else if (name == "transfer-encoding") {
            chunked = true;
        }
    }
    const QByteArray portText = QByteArray::number(port());
    if (host != "127.0.0.1:" + portText)
        return refuse(socket, 421, "Misdirected Request");
    if (requestLine[1] != '/' + m_token)
        return refuse(socket, 404, "Not Found");
    if (requestLine[0] != "POST")
        return refuse(socket, 405, "Method Not Allowed");
    if (chunked || length < 0)
        return refuse(socket, 411, "Length Required");
    if (length > m_options.maxBody)
        return refuse(socket, 413, "Content Too Large");
    if (buffer.size() - headEnd - 4 < length)
        return; // more of the body to come
    const QByteArray body = buffer.mid(headEnd + 4, length);
    answer(socket, 200, "OK", "text/html; charset=utf-8", m_options.answerPage);
    close();
    Q_EMIT received(body);
}
