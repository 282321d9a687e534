#include "WebClient.h"

#include "FileUtils.h"
#include "Timing.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#include <utility>

WebClient::WebClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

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
QNetworkRequest toNetworkRequest(const WebRequest &r, const QByteArray &userAgent, int timeoutMs)
{
    QNetworkRequest req(r.url);
    req.setTransferTimeout(timeoutMs);
    if (!userAgent.isEmpty())
        req.setRawHeader("User-Agent", userAgent);
    for (const auto &h : r.headers)
        req.setRawHeader(h.first, h.second);
    return req;
}

WebResponse toResponse(QNetworkReply *reply)
{
    WebResponse res;
    res.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    res.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    if (reply->isOpen())
        res.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && res.status == 0)
        res.error = reply->errorString().isEmpty() ? QStringLiteral("request failed")
                                                   : reply->errorString();
    return res;
}

// Caps what Qt's network thread takes from the socket for reply before we have read it. The cap
// reaches that thread as a queued signal, which is dropped when it comes before the request has
// started there: a POST starts only from the event loop, and a cap set at once is then lost.
// Queued behind the start, it reaches the thread before the connection can deliver its first
// byte; it is set at once as well (a GET has started by then) and again with the head, in case
// the start was late.
// The cap is always one byte above the answer's bound: an answer within the bound never fills the
// buffer, so it cannot wait on Qt's refilling (which has been seen to stall for good), while a
// larger one fills it past the bound and is broken off when we count it.
void capReadBuffer(QNetworkReply *reply, qint64 maxBytes)
{
    const qint64 bytes = maxBytes + 1;
    reply->setReadBufferSize(bytes);
    QMetaObject::invokeMethod(
        reply, [reply, bytes] { reply->setReadBufferSize(bytes); }, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [reply, bytes] { reply->setReadBufferSize(bytes); });
}
} // namespace

void WebClient::sendAsync(const WebRequest &request, std::function<void(const WebResponse &)> done)
{
    if (request.url.scheme() != u"http" && request.url.scheme() != u"https") {
        done(WebResponse{0, {}, QStringLiteral("unsupported address"), {}});
        return;
    }
    QNetworkReply *reply = m_manager->sendCustomRequest(
        toNetworkRequest(request, m_userAgent, m_timeoutMs), request.method, request.body);
    // The transfer timeout only notices a silent peer; this one also ends a trickling answer.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        reply->setProperty("orvantaTimedOut", true);
        reply->abort();
    });
    deadline->start(m_timeoutMs);
    if (request.owner)
        connect(request.owner, &QObject::destroyed, reply, &QNetworkReply::abort);
    // The answer is held in memory: one larger than the request's bound is broken off when its
    // head announces it or as soon as it has grown past it; the network thread never holds more
    // than the bound ahead of us. The buffer is emptied into the body at each arrival.
    const qint64 limit = request.maxBytes;
    auto body = std::make_shared<QByteArray>();
    capReadBuffer(reply, limit);
    const auto breakOffAbove = [reply, limit](qint64 size) {
        if (size > limit && !reply->property("orvantaTooLarge").toBool()) {
            reply->setProperty("orvantaTooLarge", true);
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, breakOffAbove] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            breakOffAbove(length.toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, breakOffAbove] {
        body->append(reply->readAll());
        breakOffAbove(body->size());
    });
    connect(reply, &QNetworkReply::finished, this, [reply, limit, body, done = std::move(done)] {
        reply->deleteLater();
        WebResponse res = toResponse(reply);
        res.body.prepend(*body);
        if (reply->property("orvantaTimedOut").toBool())
            res = WebResponse{0, {}, QStringLiteral("timed out"), {}};
        else if (reply->property("orvantaTooLarge").toBool() || res.body.size() > limit)
            res = WebResponse{0, {}, WebRequest::tooLargeError(limit), {}};
        done(res);
    });
}

namespace {

class NetworkDownload : public WebDownload {
public:
    NetworkDownload(QNetworkReply *reply, std::unique_ptr<QFile> file, qint64 maxBytes,
                    std::function<void(const WebResponse &)> done)
        : WebDownload(reply), m_reply(reply), m_file(std::move(file)), m_maxBytes(maxBytes),
          m_done(std::move(done))
    {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > m_maxBytes)
                breakOff();
        });
        connect(reply, &QNetworkReply::readyRead, this, &NetworkDownload::take);
        connect(reply, &QNetworkReply::downloadProgress, this, &WebDownload::progress);
        connect(reply, &QNetworkReply::finished, this, &NetworkDownload::finish);
    }
    void cancel() override
    {
        m_cancelled = true;
        m_reply->abort();
    }

private:
    void take()
    {
        // Only a 200 answer is the file; an error page is read and dropped.
        if (!m_reply->isOpen())
            return; // aborted: nothing more to take
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray chunk = m_reply->readAll();
        m_received += chunk.size();
        if (m_received > m_maxBytes) {
            breakOff();
            return;
        }
        if (status == 200 && !m_writeFailed && m_file->write(chunk) != chunk.size()) {
            m_writeFailed = true;
            m_reply->abort();
        }
    }
    void finish()
    {
        take();
        m_file->close();
        WebResponse res;
        res.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        res.statusText =
            m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        if (m_cancelled)
            res = WebResponse{0, {}, cancelledError(), {}};
        else if (m_tooLarge)
            res = WebResponse{0, {}, WebRequest::tooLargeError(m_maxBytes), {}};
        else if (m_writeFailed)
            res = WebResponse{0, {}, QStringLiteral("cannot write ") + m_file->fileName(), {}};
        else if (m_reply->error() != QNetworkReply::NoError)
            res = WebResponse{res.status, {}, m_reply->errorString(), res.statusText};
        m_reply->deleteLater();
        if (auto done = std::exchange(m_done, nullptr))
            done(res);
    }

    void breakOff()
    {
        if (!std::exchange(m_tooLarge, true))
            m_reply->abort();
    }

    QNetworkReply *m_reply;
    std::unique_ptr<QFile> m_file;
    qint64 m_maxBytes;
    qint64 m_received = 0;
    std::function<void(const WebResponse &)> m_done;
    bool m_tooLarge = false;
    bool m_cancelled = false;
    bool m_writeFailed = false;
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
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return new FailedDownload(this, QStringLiteral("unsupported address"), std::move(done));
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return new FailedDownload(this, QStringLiteral("cannot write ") + fileName,
                                  std::move(done));
    // The transfer timeout counts from the last byte received: an idle limit, not a deadline.
    QNetworkReply *reply = m_manager->get(
        toNetworkRequest(WebRequest{"GET", url, {}, {}}, m_userAgent, options.idleTimeoutMs));
    // The file is written on this thread: without a cap the network thread would hold whatever
    // the disk has not taken yet, at loopback speed a large file whole and an endless one
    // without end. A smaller cap would save memory but could stall a download within its bound.
    capReadBuffer(reply, options.maxBytes);
    return new NetworkDownload(reply, std::move(file), options.maxBytes, std::move(done));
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
