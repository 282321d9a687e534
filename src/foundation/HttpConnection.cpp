/*
 * Runs one HTTP/1.1 request over a plain or TLS socket and parses the answer as it arrives, using
 * a stage machine. start arms the timers and queues connectToPeer, which checks the address and
 * the caller's headers and opens the socket; once it is connected (or encrypted), sendRequest
 * writes the head and the body. Each readyRead moves at most kReadBufferBytes into m_in, and parse
 * advances m_stage from Head through Body or the chunk stages to Done, emitting headReceived and
 * bodyReceived along the way. A redirect drops the socket and runs connectToPeer again with the
 * rewritten request, and every outcome ends in end, which emits finished once.
 */
#include "HttpConnection.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

namespace {
// A chunk-size line is a few hex digits and perhaps an extension; a longer one is not HTTP.
constexpr qsizetype kMaxChunkLine = 1024;

// Accepts only the header-name token characters: letters, digits and the listed punctuation. For
// example, "X-Id" passes, while "X Id" fails on the space and an empty name fails outright.
bool isToken(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!plain)
            return false;
    }
    return true;
}

// A value with a line break would end the header and start another of the caller's making.
bool isFieldValue(const QByteArray &value)
{
    // A NUL byte is refused along with CR and LF.
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

// Framing is ours alone: a caller's copy of these would contradict what we send.
bool isFramingHeader(const QByteArray &name)
{
    // Matched case-insensitively, so a caller's "content-length" is dropped as well.
    for (const char *own : {"Host", "Content-Length", "Transfer-Encoding", "Connection"})
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Index just past the blank line that ends a head (CRLF or bare LF lines), or -1.
qsizetype headEnd(const QByteArray &in, qsizetype from = 0)
{
    // Walks line by line; the first line that is empty or only "\r" ends the head. For "HTTP/1.1
    // 200 OK\r\n\r\n", the first line runs to the '\n' at 16, the next is the lone '\r' at 17, and
    // the result is 19, the whole buffer.
    for (qsizetype lineStart = from;;) {
        const qsizetype nl = in.indexOf('\n', lineStart);
        if (nl < 0)
            return -1;
        const qsizetype length = nl - lineStart;
        if (length == 0 || (length == 1 && in[lineStart] == '\r'))
            return nl + 1;
        lineStart = nl + 1;
    }
}

int defaultPort(const QUrl &url)
{
    // Only http and https get past isWebAddress, so anything that is not https takes 80.
    return url.scheme() == u"https" ? 443 : 80;
}
} // namespace

HttpConnection::HttpConnection(Request request, QObject *parent)
    : QObject(parent), m_request(std::move(request))
{
    // Both timers are single-shot and share one outcome, "timed out"; onReadyRead restarts the
    // idle timer on every arrival.
    m_deadline.setSingleShot(true);
    m_idle.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { end(timedOutError()); });
    connect(&m_idle, &QTimer::timeout, this, [this] { end(timedOutError()); });
}

HttpConnection::~HttpConnection()
{
    // Setting m_ended first turns end into a no-op, so destruction never emits finished.
    m_ended = true;
    dropSocket();
}

bool HttpConnection::isWebAddress(const QUrl &url)
{
    // Relative URLs, URLs without a host and any scheme other than http or https are refused.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == u"http" || url.scheme() == u"https");
}

void HttpConnection::start()
{
    // Armed once here and not in connectToPeer, so the deadline also covers name lookup, the TLS
    // handshake and every redirect hop.
    if (m_deadlineMs > 0)
        m_deadline.start(m_deadlineMs);
    if (m_idleMs > 0)
        m_idle.start(m_idleMs);
    // Queued so that even a bad address is reported from the event loop, after the caller has had
    // time to connect to finished.
    QMetaObject::invokeMethod(this, &HttpConnection::connectToPeer, Qt::QueuedConnection);
}

void HttpConnection::abort(const QString &error)
{
    end(error);
}

void HttpConnection::connectToPeer()
{
    // Covers an abort that came between start and this queued call.
    if (m_ended)
        return;
    const QUrl &url = m_request.url;
    if (!isWebAddress(url)) {
        end(QStringLiteral("unsupported address"));
        return;
    }
    // Checked before any socket exists; the reported name is cut to 64 bytes so a huge name does
    // not flood the message.
    for (const auto &h : std::as_const(m_request.headers)) {
        if (!isToken(h.first) || !isFieldValue(h.second)) {
            end(QStringLiteral("invalid header ") + QString::fromLatin1(h.first.left(64)));
            return;
        }
    }
    // Reset for each hop, because a redirect reuses this object; leftover bytes of the previous
    // answer are discarded.
    m_stage = Stage::Head;
    m_framing = Framing::None;
    m_in.clear();
    const QString host = url.host(QUrl::FullyEncoded);
    const quint16 port = quint16(url.port(defaultPort(url)));
    // On TLS, the request is sent on encrypted rather than connected, so nothing goes out before
    // the handshake succeeds.
    if (url.scheme() == u"https") {
        auto *tls = new QSslSocket(this);
        m_socket = tls;
        connect(tls, &QSslSocket::encrypted, this, &HttpConnection::sendRequest);
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &HttpConnection::sendRequest);
    }
    // Before the first byte: what the socket does not take stays in the kernel.
    m_socket->setReadBufferSize(kReadBufferBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &HttpConnection::onSocketError);
    if (auto *tls = qobject_cast<QSslSocket *>(m_socket))
        tls->connectToHostEncrypted(host, port); // verifies the peer for host, and sends it (SNI)
    else
        m_socket->connectToHost(host, port);
}

void HttpConnection::sendRequest()
{
    const QUrl &url = m_request.url;
    QByteArray target =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal needs brackets in Host: "::1" becomes "[::1]".
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1 && url.port() != defaultPort(url))
        host += ':' + QByteArray::number(url.port());

    // User-Agent comes first. A caller header with the same name (compared case-insensitively)
    // overwrites an earlier entry in place, so among duplicates the last value wins at the first
    // position.
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!m_request.userAgent.isEmpty())
        headers.append({"User-Agent", m_request.userAgent});
    for (const auto &h : std::as_const(m_request.headers)) {
        if (isFramingHeader(h.first))
            continue;
        auto same = std::find_if(headers.begin(), headers.end(), [&h](const auto &e) {
            return e.first.compare(h.first, Qt::CaseInsensitive) == 0;
        });
        if (same != headers.end())
            same->second = h.second;
        else
            headers.append(h);
    }
    QByteArray out = m_request.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &h : std::as_const(headers))
        out += h.first + ": " + h.second + "\r\n";
    // Methods that usually carry a body always state a length, so an empty POST sends
    // "Content-Length: 0".
    const bool sendsBody = !m_request.body.isEmpty() || m_request.method == "POST" ||
                           m_request.method == "PUT" || m_request.method == "PATCH";
    if (sendsBody)
        out += "Content-Length: " + QByteArray::number(m_request.body.size()) + "\r\n";
    // Each hop ends with a close, which close-framed answers rely on and which keeps one exchange
    // per connection.
    out += "Connection: close\r\n\r\n";
    m_socket->write(out);
    if (!m_request.body.isEmpty())
        m_socket->write(m_request.body);
}

void HttpConnection::onReadyRead()
{
    if (m_idleMs > 0 && !m_ended)
        m_idle.start(m_idleMs);
    // One buffer's worth at a time: what we hold never grows with the peer's pace.
    while (!m_ended && m_socket && m_socket->bytesAvailable() > 0) {
        m_in += m_socket->read(kReadBufferBytes);
        if (!parse())
            return;
    }
}

void HttpConnection::onDisconnected()
{
    // Bytes can arrive together with the close, so they are parsed before the close is judged.
    onReadyRead();
    if (m_ended)
        return;
    // Only a body framed by the close is complete at disconnect; any other stage means the answer
    // was cut short.
    if (m_stage == Stage::Body && m_framing == Framing::Close)
        complete();
    else
        end(QStringLiteral("the connection closed before the answer was complete"));
}

void HttpConnection::onSocketError()
{
    // The peer's close ends an answer framed by it; disconnected tells the rest.
    if (!m_socket || m_socket->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    // Ends with the socket's own message, such as a connection refusal or a TLS verification
    // failure.
    end(m_socket->errorString());
}

bool HttpConnection::parse()
{
    // Each case either breaks to handle the next stage with the same buffer or returns: true means
    // more bytes are needed, false means the exchange ended.
    for (;;) {
        if (m_ended)
            return false;
        switch (m_stage) {
        case Stage::Head:
            // Returns false both while the head is incomplete (so return true and wait) and when
            // it ended the exchange; an interim head returns true and loops to read the next head.
            if (!parseHead())
                return !m_ended;
            break;
        case Stage::Body:
            // Close framing has no count, so everything buffered is handed on.
            if (m_framing == Framing::Close)
                return takeBody(m_in.size());
            // Takes no more than the declared length. With m_remaining 10 and 25 bytes buffered,
            // 10 are emitted and the rest are cleared by end.
            if (!takeBody(std::min<qint64>(m_remaining, m_in.size())))
                return false;
            if (m_remaining == 0) {
                complete();
                return false;
            }
            return true;
        case Stage::ChunkSize: {
            const qsizetype nl = m_in.indexOf('\n');
            // With no newline yet and at most 1024 bytes buffered, the line may still be arriving.
            // A newline past 1024, or 1025 bytes without one, is refused.
            if (nl < 0 || nl > kMaxChunkLine) {
                if (nl < 0 && m_in.size() <= kMaxChunkLine)
                    return true;
                end(QStringLiteral("bad chunk size in the answer"));
                return false;
            }
            QByteArray line = m_in.left(nl);
            m_in.remove(0, nl + 1);
            const qsizetype extension = line.indexOf(';');
            if (extension >= 0)
                line.truncate(extension);
            line = line.trimmed();
            bool ok = false;
            // At most 15 hex digits, so the value stays below 2^60 and fits qint64. Signs are
            // refused because toLongLong would accept them. For example, "1a;x=y\r" is cut to
            // "1a", giving 26.
            const qint64 size = line.size() <= 15 ? line.toLongLong(&ok, 16) : -1;
            if (!ok || size < 0 || line.startsWith('-') || line.startsWith('+')) {
                end(QStringLiteral("bad chunk size in the answer"));
                return false;
            }
            m_remaining = size;
            // A zero-size chunk is the last one; only the trailer follows.
            m_stage = size == 0 ? Stage::Trailer : Stage::ChunkData;
            break;
        }
        case Stage::ChunkData:
            if (!takeBody(std::min<qint64>(m_remaining, m_in.size())))
                return false;
            if (m_remaining > 0)
                return true;
            m_stage = Stage::ChunkEnd;
            break;
        case Stage::ChunkEnd:
            // Each chunk's data must be followed by CRLF or a bare LF. An empty buffer, or one
            // holding only "\r", waits for the rest.
            if (m_in.startsWith("\r\n"))
                m_in.remove(0, 2);
            else if (m_in.startsWith('\n'))
                m_in.remove(0, 1);
            else if (m_in.isEmpty() || m_in == "\r")
                return true;
            else {
                end(QStringLiteral("bad chunk in the answer"));
                return false;
            }
            m_stage = Stage::ChunkSize;
            break;
        case Stage::Trailer: {
            // The trailer's fields are read past; an empty line ends the answer.
            const qsizetype end = headEnd(m_in);
            if (end < 0) {
                if (m_in.size() <= kMaxHeadBytes)
                    return true;
                // The local named end hides the member function, hence this->.
                this->end(QStringLiteral("the answer's trailer is too large"));
                return false;
            }
            complete();
            return false;
        }
        case Stage::Done:
            return false;
        }
    }
}

// Reads a head from m_in; false while it is incomplete or when the exchange ended.
bool HttpConnection::parseHead()
{
    const qsizetype end = headEnd(m_in);
    // Too large either when the blank line lies past 64 KiB or when more than 64 KiB are buffered
    // without one; otherwise it waits.
    if (end < 0 || end > kMaxHeadBytes) {
        if (end > kMaxHeadBytes || m_in.size() > kMaxHeadBytes)
            this->end(QStringLiteral("the answer's head is too large"));
        return false;
    }
    // The final blank line is trimmed away before splitting on '\n'; each line is trimmed later,
    // so CRLF and bare LF both work.
    const QList<QByteArray> lines = m_in.left(end).trimmed().split('\n');
    m_in.remove(0, end);

    // "HTTP/1.1 200 OK"
    const QByteArray statusLine = lines.first().trimmed();
    const qsizetype space = statusLine.indexOf(' ');
    const QByteArray code = statusLine.mid(space + 1, 3);
    bool ok = false;
    const int status = code.size() == 3 ? code.toInt(&ok) : 0;
    // For "HTTP/1.1 200 OK", the space is at 8, the code is "200" and the character at 12 is a
    // space. "HTTP/1.1 2000" fails on the '0' at 12, while "HTTP/1.1 200" with no reason passes
    // and gets an empty reason.
    if (!statusLine.startsWith("HTTP/1.") || space < 0 || !ok || status < 100 ||
        (statusLine.size() > space + 4 && statusLine[space + 4] != ' ')) {
        this->end(QStringLiteral("the answer is not HTTP"));
        return false;
    }
    const QByteArray reason = statusLine.mid(space + 5).trimmed();

    QList<QByteArray> lengths;
    QByteArray transferEncoding, location;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or starting with one, are skipped.
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Repeated Content-Length fields and comma lists are gathered and checked together below;
        // Transfer-Encoding values are joined with commas.
        if (name == "content-length")
            lengths += value.split(',');
        else if (name == "transfer-encoding")
            transferEncoding += (transferEncoding.isEmpty() ? "" : ",") + value.toLower();
        else if (name == "location")
            location = value;
    }
    // An interim answer (100 Continue) is followed by the real one.
    if (status < 200 && status != 101)
        return true;

    qint64 length = -1;
    for (const QByteArray &l : std::as_const(lengths)) {
        bool valid = false;
        const QByteArray digits = l.trimmed();
        const qint64 n = digits.toLongLong(&valid);
        // Every value must be a plain non-negative number and all must agree: "10, 10" gives 10,
        // while "10, 12", "+5" or an empty value ends the exchange.
        if (!valid || n < 0 || digits.startsWith('+') || (length >= 0 && n != length)) {
            this->end(QStringLiteral("bad Content-Length in the answer"));
            return false;
        }
        length = n;
    }

    // A redirect is followed before headReceived, so the caller only ever sees the final answer's
    // head.
    if (followRedirect(status, location))
        return false;
    if (m_ended)
        return false;

    // These answers never carry a body, whatever their headers say.
    if (m_request.method == "HEAD" || status == 204 || status == 304 || status == 101) {
        m_framing = Framing::None;
        length = 0;
    } else if (!transferEncoding.isEmpty()) {
        // Transfer-Encoding outweighs Content-Length. "gzip, chunked" is read as chunked, but
        // "chunked, gzip" runs until the close, and the length is reported as unknown.
        m_framing = transferEncoding.split(',').last().trimmed() == "chunked" ? Framing::Chunked
                                                                              : Framing::Close;
        length = -1;
    } else if (length >= 0) {
        m_framing = Framing::Length;
    } else {
        m_framing = Framing::Close;
    }
    Q_EMIT headReceived(status, reason, length);
    // A slot connected to headReceived may have aborted the exchange.
    if (m_ended)
        return false;
    switch (m_framing) {
    case Framing::None:
        complete();
        return false;
    case Framing::Length:
        m_remaining = length;
        m_stage = Stage::Body;
        break;
    case Framing::Chunked:
        m_stage = Stage::ChunkSize;
        break;
    case Framing::Close:
        m_stage = Stage::Body;
        break;
    }
    return true;
}

bool HttpConnection::takeBody(qint64 count)
{
    if (count <= 0)
        return !m_ended;
    QByteArray piece;
    // When the whole buffer is taken, m_in is left empty in one step rather than cut.
    if (count == m_in.size()) {
        piece = std::exchange(m_in, {});
    } else {
        piece = m_in.left(count);
        m_in.remove(0, count);
    }
    m_remaining -= count;
    Q_EMIT bodyReceived(piece);
    // A slot connected to bodyReceived may have ended the exchange.
    return !m_ended;
}

// As Qt's no-less-safe policy: never from https to http, a bounded number of hops; a POST
// becomes a GET without body on 301, 302 and 303, 307 and 308 keep method and body.
// True when the exchange went on elsewhere or ended.
bool HttpConnection::followRedirect(int status, const QByteArray &location)
{
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // A redirect status without Location is treated as the final answer.
    if (!redirect || location.isEmpty())
        return false;
    const QUrl next = m_request.url.resolved(QUrl::fromEncoded(location));
    if (++m_redirects > kMaxRedirects) {
        end(QStringLiteral("too many redirects"));
        return true;
    }
    if (!isWebAddress(next)) {
        end(QStringLiteral("unsupported address"));
        return true;
    }
    if (m_request.url.scheme() == u"https" && next.scheme() == u"http") {
        end(QStringLiteral("insecure redirect"));
        return true;
    }
    // An empty list allows any host; the comparison ignores case.
    if (!m_request.redirectHosts.isEmpty() &&
        !m_request.redirectHosts.contains(next.host(), Qt::CaseInsensitive)) {
        end(QStringLiteral("redirect to another host"));
        return true;
    }
    // 303 turns everything but HEAD into a bodiless GET, while 301 and 302 do so only for POST.
    // Content-Type goes with the body; the other headers stay.
    if ((status == 303 && m_request.method != "HEAD") ||
        ((status == 301 || status == 302) && m_request.method == "POST")) {
        m_request.method = "GET";
        m_request.body.clear();
        m_request.headers.removeIf([](const auto &h) {
            return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        });
    }
    m_request.url = next;
    // Each hop gets a fresh connection. The return value of true makes parseHead stop, and
    // connectToPeer clears m_in of the old answer.
    dropSocket();
    connectToPeer();
    return true;
}

void HttpConnection::complete()
{
    // An empty error is the success report.
    end(QString());
}

void HttpConnection::end(const QString &error)
{
    // Idempotent: timers, socket and buffer are settled before the single emit, so any later call
    // (including from a slot) does nothing.
    if (m_ended)
        return;
    m_ended = true;
    m_stage = Stage::Done;
    m_deadline.stop();
    m_idle.stop();
    dropSocket();
    m_in.clear();
    Q_EMIT finished(error);
}

void HttpConnection::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    // Disconnected first, so the signals that abort raises never reach this object. Deletion is
    // deferred because this may be running inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
