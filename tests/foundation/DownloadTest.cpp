/*
 * Tests that a download replaces the target file only after a successful HTTP response, using a
 * loopback server that returns one fixed reply. Three cases run against the same target: a 404, a
 * 200 whose request must carry the client's user agent, and a port that refuses connections.
 */
#include "foundation/WebClient.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Answers every connection with one fixed HTTP response.
class OneAnswerServer : public QTcpServer {
public:
    // Request bytes are collected until the blank line that ends the headers. The fixed response
    // is then written and the connection closed, and any request body is ignored.
    explicit OneAnswerServer(QByteArray response) : m_response(std::move(response))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_request += s->readAll();
                    if (m_request.contains("\r\n\r\n")) {
                        s->write(m_response);
                        s->disconnectFromHost();
                    }
                });
            }
        });
        // Listening without a port lets the system choose one, which url() reads back.
        listen(QHostAddress::LocalHost);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/file").arg(serverPort())); }
    // Public so that a test can inspect the headers the client sent.
    QByteArray m_request;

private:
    QByteArray m_response;
};

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // Returns a marker instead of empty bytes, so a missing file can never pass as matching
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

TEST(Download, ReplacesTargetOnlyOnSuccess)
{
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("pack.bin"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The target is seeded with "old" so that each case can tell whether it was replaced.
    f.write("old");
    f.close();

    WebClient client;
    client.setUserAgent("OrvantaPro2021.[ENU];01234567");
    {
        OneAnswerServer missing(
            "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        // Even though the 404 carries a body, that body must not reach the target.
        EXPECT_FALSE(Download::GetInetFile(client, missing.url(), target));
        EXPECT_EQ(readFile(target), QByteArray("old"));
    }
    {
        OneAnswerServer ok("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\nnew");
        EXPECT_TRUE(Download::GetInetFile(client, ok.url(), target));
        EXPECT_EQ(readFile(target), QByteArray("new"));
        EXPECT_TRUE(ok.m_request.contains("User-Agent: OrvantaPro2021.[ENU];01234567"));
    }
    {
        // Nobody listens: the download fails and the file stays.
        QTcpServer closed;
        // Listening and then closing yields a port number that nobody serves, so the connection is
        // refused.
        closed.listen(QHostAddress::LocalHost);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort()));
        closed.close();
        EXPECT_FALSE(Download::GetInetFile(client, url, target));
        EXPECT_EQ(readFile(target), QByteArray("new"));
    }
}
