#include "WebClient.h"

#include "FileUtils.h"
#include "HttpConnection.h"
#include "Timing.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>

WebClient::WebClient(QObject *parent) : QObject(parent) {}

WebClient::~WebClient() = default;

QString WebRequest::tooLargeError(qint64 maxBytes)
{
    constexpr qint64 KiB = 1024, MiB = 1024 * 1024;
    const QString size = maxBytes % MiB == 0   ? QStringLiteral("%1 MiB").arg(maxBytes / MiB)
                         : maxBytes % KiB == 0 ? QStringLiteral("%1 KiB").arg(maxBytes / KiB)
                                               : QStringLiteral("%1 bytes").arg(maxBytes);
    return QStringLiteral("the answer is larger than %1 and was not read").arg(size);
}

namespace {
HttpConnection::Request toHttpRequest(const WebRequest &r, const QByteArray &userAgent)
{
    return HttpConnection::Request{r.method, r.url, r.headers, r.body, userAgent, r.redirectHosts};
}
} // namespace

void WebClient::sendAsync(const WebRequest &request, std::function<void(const WebResponse &)> done)
{
    if (!HttpConnection::isWebAddress(request.url)) {
        done(WebResponse{0, {}, QStringLiteral("unsupported address"), {}});
        return;
    }
    auto *exchange = new HttpConnection(toHttpRequest(request, m_userAgent), this);
    exchange->setDeadline(m_timeoutMs); // also ends a trickling answer
    if (request.owner)
        connect(request.owner, &QObject::destroyed, exchange,
                [exchange] { exchange->abort(WebDownload::cancelledError()); });
    // The answer is held in memory: one larger than the request's bound is broken off when its
    // head announces it or as soon as it has grown past it.
    const qint64 limit = request.maxBytes;
    auto res = std::make_shared<WebResponse>();
    connect(exchange, &HttpConnection::headReceived, exchange,
            [exchange, res, limit](int status, const QByteArray &reason, qint64 length) {
                res->status = status;
                res->statusText = reason;
                if (length > limit)
                    exchange->abort(WebRequest::tooLargeError(limit));
            });
    connect(exchange, &HttpConnection::bodyReceived, exchange,
            [exchange, res, limit](const QByteArray &piece) {
                const qint64 size = res->body.size() + piece.size();
                if (size > limit)
                    return exchange->abort(WebRequest::tooLargeError(limit));
                // Grown by doubling, the buffer of a large bound would reach twice the bound,
                // and hold the old block beside the new one as it moves. It is taken whole at
                // once instead: the system backs its pages only as they are written.
                if (size > res->body.capacity() && limit > WebRequest::kDefaultMaxBytes)
                    res->body.reserve(limit);
                res->body += piece;
            });
    const QString peer =
        request.url.host() + u':' +
        QString::number(request.url.port(request.url.scheme() == u"https" ? 443 : 80));
    connect(exchange, &HttpConnection::finished, this,
            [this, exchange, peer, res, limit, done = std::move(done)](const QString &error) {
                exchange->deleteLater();
                release(exchange, peer);
                // A broken-off answer is no answer: nothing of it is handed on, and its buffer
                // goes before the caller runs (a caller may show a box whose loop would keep
                // it, and the connection holding it, alive until the user closes the box).
                if (!error.isEmpty()) {
                    res->body = QByteArray();
                    done(WebResponse{0, {}, error, {}});
                    return;
                }
                if (limit > WebRequest::kDefaultMaxBytes)
                    res->body.squeeze(); // gives back what the bound kept unused
                done(*res);
            });
    admit(exchange, peer);
}

void WebClient::admit(HttpConnection *exchange, const QString &peer)
{
    if (m_running.value(peer) < kPerPeer) {
        ++m_running[peer];
        exchange->setProperty("orvantaRunning", true);
        exchange->start();
    } else {
        m_queued[peer].append(exchange);
    }
}

void WebClient::release(HttpConnection *exchange, const QString &peer)
{
    if (!exchange->property("orvantaRunning").toBool()) {
        // Abandoned while it waited its turn.
        m_queued[peer].removeAll(exchange);
        return;
    }
    exchange->setProperty("orvantaRunning", false);
    --m_running[peer];
    QList<QPointer<HttpConnection>> &queue = m_queued[peer];
    while (!queue.isEmpty()) {
        QPointer<HttpConnection> next = queue.takeFirst();
        if (next) {
            admit(next, peer);
            break;
        }
    }
}

namespace {

class HttpDownload : public WebDownload {
public:
    HttpDownload(QObject *parent, HttpConnection::Request request, std::unique_ptr<QFile> file,
                 const FileDownloadOptions &options, std::function<void(const WebResponse &)> done)
        : WebDownload(parent), m_exchange(new HttpConnection(std::move(request), this)),
          m_file(std::move(file)), m_maxBytes(options.maxBytes), m_done(std::move(done))
    {
        // No limit on the whole transfer, so a large file over a slow line still arrives.
        m_exchange->setIdleTimeout(options.idleTimeoutMs);
        connect(m_exchange, &HttpConnection::headReceived, this,
                [this](int status, const QByteArray &reason, qint64 length) {
                    m_status = status;
                    m_statusText = reason;
                    m_total = length;
                    if (length > m_maxBytes)
                        stop(WebRequest::tooLargeError(m_maxBytes));
                });
        connect(m_exchange, &HttpConnection::bodyReceived, this, &HttpDownload::take);
        connect(m_exchange, &HttpConnection::finished, this, &HttpDownload::finish);
        m_exchange->start();
    }
    void cancel() override { stop(cancelledError()); }

private:
    // Ends the transfer for a reason of ours, not the peer's: no status is reported with it.
    void stop(const QString &error)
    {
        m_stopped = true;
        m_exchange->abort(error);
    }
    void take(const QByteArray &piece)
    {
        m_received += piece.size();
        if (m_received > m_maxBytes) {
            stop(WebRequest::tooLargeError(m_maxBytes));
            return;
        }
        // Only a 200 answer is the file; an error page is read and dropped.
        if (m_status == 200 && m_file->write(piece) != piece.size()) {
            stop(QStringLiteral("cannot write ") + m_file->fileName());
            return;
        }
        Q_EMIT progress(m_received, m_total);
    }
    void finish(const QString &error)
    {
        m_file->close();
        const WebResponse res = m_stopped ? WebResponse{0, {}, error, {}}
                                          : WebResponse{m_status, {}, error, m_statusText};
        deleteLater();
        if (auto done = std::exchange(m_done, nullptr))
            done(res);
    }

    HttpConnection *m_exchange;
    std::unique_ptr<QFile> m_file;
    qint64 m_maxBytes;
    std::function<void(const WebResponse &)> m_done;
    int m_status = 0;
    QByteArray m_statusText;
    qint64 m_total = -1;
    qint64 m_received = 0;
    bool m_stopped = false;
};

// Reports a download that could not start, after the caller has its handle.
class FailedDownload : public WebDownload {
public:
    FailedDownload(QObject *parent, const QString &error,
                   std::function<void(const WebResponse &)> done)
        : WebDownload(parent)
    {
        QMetaObject::invokeMethod(
            this,
            [this, error, done = std::move(done)] {
                if (!m_cancelled)
                    done(WebResponse{0, {}, error, {}});
                else
                    done(WebResponse{0, {}, cancelledError(), {}});
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    void cancel() override { m_cancelled = true; }

private:
    bool m_cancelled = false;
};
} // namespace

WebDownload *WebClient::downloadToFile(const QUrl &url, const QString &fileName,
                                       const FileDownloadOptions &options,
                                       std::function<void(const WebResponse &)> done)
{
    if (!HttpConnection::isWebAddress(url))
        return new FailedDownload(this, QStringLiteral("unsupported address"), std::move(done));
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return new FailedDownload(this, QStringLiteral("cannot write ") + fileName,
                                  std::move(done));
    return new HttpDownload(this, toHttpRequest(WebRequest{"GET", url, {}, {}}, m_userAgent),
                            std::move(file), options, std::move(done));
}

WebResponse WebClient::send(const WebRequest &request)
{
    // A request made while another waits (a timer, a clipboard change) is sent and waited for
    // in its own loop: refused, its caller would take "no answer" for "not found".
    ++m_waiting;
    WebResponse result;
    QEventLoop loop;
    bool finished = false;
    sendAsync(request, [&](const WebResponse &r) {
        result = r;
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    --m_waiting;
    return result;
}

WebResponse WebClient::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    return send(WebRequest{"POST", url, {{"Content-Type", contentType}}, body});
}

namespace Download {
bool GetInetFile(WebClient &client, const QUrl &url, const QString &fileName, unsigned waitMs)
{
    const WebResponse res = client.get(url);
    const bool ok = res.error.isEmpty() && res.status == 200 &&
                    FileUtils::writeFileAtomically(fileName, res.body, 0644);
    Timing::Delay(waitMs);
    return ok;
}
} // namespace Download
