#include "WebClient.h"

#include "FileUtils.h"
#include "Timing.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

WebClient::WebClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

WebClient::~WebClient() = default;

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
    if (request.maxBytes > 0) {
        const qint64 limit = request.maxBytes;
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received) {
            if (received > limit && !reply->property("orvantaTooLarge").toBool()) {
                reply->setProperty("orvantaTooLarge", true);
                reply->abort();
            }
        });
    }
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        WebResponse res = toResponse(reply);
        if (reply->property("orvantaTimedOut").toBool())
            res = WebResponse{0, {}, QStringLiteral("timed out"), {}};
        else if (reply->property("orvantaTooLarge").toBool())
            res = WebResponse{0, {}, QStringLiteral("answer too large"), {}};
        done(res);
    });
}

WebResponse WebClient::send(const WebRequest &request)
{
    if (m_busy)
        return WebResponse{0, {}, QStringLiteral("another request is in progress"), {}};
    m_busy = true;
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
    m_busy = false;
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
