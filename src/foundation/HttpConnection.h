#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

class QTcpSocket;

// One HTTP/1.1 exchange: the request, the redirects it is sent on, and the final answer, each
// on a connection of its own that closes after it. It runs on the event loop of the thread that
// made it, and the socket takes at most kReadBufferBytes ahead of its reader: the rest waits in
// the kernel, and TCP slows down a peer that sends faster than we take it. So whatever bound the
// caller sets on the answer holds at any pace.
// The peer is outside input: the head, each chunk-size line and the trailer are bounded.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method = "GET";
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers; // after the User-Agent, replacing it
        QByteArray body;
        QByteArray userAgent;
        QStringList redirectHosts; // when not empty, the only hosts a redirect may lead to
    };
    static constexpr qint64 kReadBufferBytes = 64 * 1024;
    static constexpr qint64 kMaxHeadBytes = 64 * 1024;
    static constexpr int kMaxRedirects = 50;

    explicit HttpConnection(Request request, QObject *parent = nullptr);
    ~HttpConnection() override;

    // The whole exchange fails with "timed out" when not complete after ms (0: no limit).
    void setDeadline(int ms) { m_deadlineMs = ms; }
    // ... or when no byte arrived for ms (0: no limit).
    void setIdleTimeout(int ms) { m_idleMs = ms; }
    // Connects from the event loop: nothing is reported before the caller returns.
    void start();
    // Ends the exchange at once; finished reports error. Nothing more arrives afterwards.
    void abort(const QString &error);

    static bool isWebAddress(const QUrl &url);
    static QString timedOutError() { return QStringLiteral("timed out"); }

Q_SIGNALS:
    // The final answer's head; contentLength -1 while unknown.
    void headReceived(int status, const QByteArray &reason, qint64 contentLength);
    void bodyReceived(const QByteArray &piece);
    // Once: error empty when the answer arrived whole.
    void finished(const QString &error);

private:
    enum class Framing { None, Length, Chunked, Close };
    enum class Stage { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };

    void connectToPeer();
    void sendRequest();
    void onReadyRead();
    void onDisconnected();
    void onSocketError();
    bool parse(); // false once the exchange ended
    bool parseHead();
    bool takeBody(qint64 count);
    bool followRedirect(int status, const QByteArray &location);
    void complete();
    void end(const QString &error);
    void dropSocket();

    Request m_request;
    QTcpSocket *m_socket = nullptr;
    QTimer m_deadline;
    QTimer m_idle;
    int m_deadlineMs = 0;
    int m_idleMs = 0;
    int m_redirects = 0;
    bool m_ended = false;
    Stage m_stage = Stage::Head;
    Framing m_framing = Framing::None;
    qint64 m_remaining = 0; // of the body or the current chunk
    QByteArray m_in;        // received and not yet taken
};
