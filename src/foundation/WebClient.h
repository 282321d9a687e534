#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// A file download in progress: cancel() ends it and reports "cancelled" to its caller once.
class WebDownload : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void cancel() = 0;
    // The error text a cancelled download reports.
    static QString cancelledError() { return QStringLiteral("cancelled"); }

Q_SIGNALS:
    void progress(qint64 received, qint64 total); // total -1 while unknown
};

struct FileDownloadOptions {
    // Ends the transfer when no byte arrived for this long; there is no limit on the whole
    // transfer, so a large file over a slow line still arrives.
    int idleTimeoutMs = 30000;
    // A file larger than this is broken off as a failure (WebRequest::tooLargeError): the disk
    // is not filled by an answer that never ends.
    qint64 maxBytes = 2LL * 1024 * 1024 * 1024;
};

struct WebRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // An answer larger than this is broken off as a failure (tooLargeError) before it is read
    // whole: announced larger, or grown larger while it arrives.
    qint64 maxBytes = kDefaultMaxBytes;
    static constexpr qint64 kDefaultMaxBytes = 8 * 1024 * 1024;
    static QString tooLargeError(qint64 maxBytes);
    // An asynchronous request is abandoned when this object goes: the connection is closed at
    // once and the caller's callback sees a failure. A look-up that a newer input superseded
    // must not hold one of the few connections per host while the service stays silent.
    QPointer<QObject> owner = nullptr;
    // When not empty, a redirect may lead only to one of these hosts: an answer of a host the
    // caller trusts must not send the program itself on to another, this computer's say.
    QStringList redirectHosts;
};

struct WebResponse {
    int status = 0; // HTTP status; 0 when no answer arrived
    QByteArray body;
    QString error;         // transport error (refused, timed out, TLS); empty when an answer came
    QByteArray statusText; // reason phrase of the status line, e.g. "OK"
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// The program's one HTTP client (HTTP/1.1, a connection per request, on this thread's event
// loop; see HttpConnection). Every request carries the User-Agent, times out after 15 s by
// default, keeps TLS verification on and follows redirects, never from https to http.
// Synchronous calls keep the window painting but accept no user input while they wait; one made
// while another waits is served in a nested wait.
class HttpConnection;

class WebClient : public QObject {
    Q_OBJECT
public:
    explicit WebClient(QObject *parent = nullptr);
    ~WebClient() override;

    void setUserAgent(const QByteArray &userAgent) { m_userAgent = userAgent; }
    QByteArray userAgent() const { return m_userAgent; }
    // Whole-request limit: an answer not complete by then is a failure, also a trickling one.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

    virtual WebResponse send(const WebRequest &request);
    virtual void sendAsync(const WebRequest &request,
                           std::function<void(const WebResponse &)> done);

    // Streams the body of a GET into fileName (created or truncated) as it arrives, rather than
    // holding it in memory. done gets the status (the body stays empty) or the error once; the
    // file is left for the caller to check, keep or remove. The handle lives until done ran.
    virtual WebDownload *downloadToFile(const QUrl &url, const QString &fileName,
                                        const FileDownloadOptions &options,
                                        std::function<void(const WebResponse &)> done);

    WebResponse get(const QUrl &url) { return send(WebRequest{"GET", url, {}, {}}); }
    WebResponse post(const QUrl &url, const QByteArray &body, const QByteArray &contentType);

    bool isBusy() const { return m_waiting > 0; }

private:
    // At most kPerPeer exchanges with one host and port at a time; the rest wait their turn, as
    // a browser does. A silent service then holds a few sockets, not one for every key typed.
    static constexpr int kPerPeer = 6;
    void admit(HttpConnection *exchange, const QString &peer);
    void release(HttpConnection *exchange, const QString &peer);

    QByteArray m_userAgent;
    int m_timeoutMs = 15000;
    int m_waiting = 0;             // synchronous requests waiting, nested ones included
    QHash<QString, int> m_running; // per host:port
    QHash<QString, QList<QPointer<HttpConnection>>> m_queued; // per host:port, oldest first
};

namespace Download {
// Downloads url into fileName: the body goes to a temporary name beside the target and replaces it
// only on a 200 answer. Sleeps waitMs afterwards (the mass downloads pace the server this way).
bool GetInetFile(WebClient &client, const QUrl &url, const QString &fileName, unsigned waitMs = 0);
} // namespace Download
