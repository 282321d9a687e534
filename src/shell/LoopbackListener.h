#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>

class QTcpServer;
class QTcpSocket;
class QTimer;

// A one-shot receiver of a page's result on this computer. It listens on 127.0.0.1 at a port
// the system picks and takes exactly one POST to a path holding a 128-bit random token, with a
// Host header naming this address and port, of at most maxBody bytes; then it answers a short
// page and closes. Anything else is refused and changes nothing. A listener that received
// nothing within the time-out closes as well. Other programs of the computer (and pages in any
// browser) can reach the port; the token keeps them from handing in a result of their own.
// Pages are told the numeric address, never "localhost": a browser may resolve that name to
// [::1], where another user of the computer can listen on the same port number.
// Connections are bounded: one that has not sent its whole request within requestTimeoutMs is
// answered 408 and closed. Beyond maxConnections waiting at once, the oldest that has begun
// another request is closed, else the oldest that has not sent the request line of our address;
// a new one is closed at once only when all have.
class LoopbackListener : public QObject {
    Q_OBJECT
public:
    struct Options {
        qint64 maxBody = 1024 * 1024;
        int timeoutMs = 30 * 60 * 1000;
        int requestTimeoutMs = 5000;
        int maxConnections = 16;
        QByteArray answerPage = QByteArrayLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Orvanta Pro</title></head>"
            "<body><p>Orvanta Pro has received the result. You may close this page.</p></body>"
            "</html>");
    };

    explicit LoopbackListener(QObject *parent = nullptr);
    LoopbackListener(Options options, QObject *parent = nullptr);
    ~LoopbackListener() override;

    bool start();
    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>/<token>": pages are told this address.
    QUrl callbackUrl() const;
    // True for this listener's own callback address exactly (numeric host, no query, fragment
    // or user).
    bool isCallback(const QUrl &url) const;
    // The same test against a callback address handed over from elsewhere (the browser helper
    // decides its navigations without the listener); false for an empty callback.
    static bool isCallbackOf(const QUrl &callback, const QUrl &url);
    // Stops listening; nothing more is received.
    void close();

Q_SIGNALS:
    // The one accepted POST; the listener has closed.
    void received(const QByteArray &body);
    // Nothing arrived in time; the listener has closed.
    void timedOut();

private:
    void accept(QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    // Closes the oldest waiting connection that has begun another request, else the oldest that
    // has not sent our request line; false when all of them have.
    bool dropOldestStranger();
    void onReadyRead(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, int status, const QByteArray &reason);
    void answer(QTcpSocket *socket, int status, const QByteArray &reason,
                const QByteArray &contentType, const QByteArray &body);

    Options m_options;
    QTcpServer *m_server = nullptr;
    QTimer *m_timer = nullptr;
    QByteArray m_token;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QTcpSocket *> m_arrival; // the pending ones, oldest first
    QSet<QTcpSocket *> m_vouched;  // pending ones that sent our request line
    bool m_done = false;
};
