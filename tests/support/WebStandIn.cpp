/*
 * Runs a local HTTP server that stands in for the catalogue, configurator, material, pricing and
 * document services. onReadyRead parses each request from a per-socket buffer, records it in
 * m_requests and passes it to the observer, then either holds it (paths under m_held) or replies
 * at once. `answer` tries the test's routes first and then the built-in paths. Most lookups use
 * the fixed Data maps first and then answers derived from an attached release catalogue.
 * answerHeld replies to held requests later, skipping sockets that have since gone away.
 */
#include "WebStandIn.h"

#include "catalogue/Catalogue.h"
#include "catalogue/SearchInput.h"
#include "foundation/Codepage1252.h"
#include "foundation/XmlAnswer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace {
QString esc(const QString &s)
{
    // Every value placed in generated XML or HTML goes through this escape.
    return xmlEscaped(s);
}

StandInAnswer xml(const QString &text)
{
    // Only the body is set; status, reason and content type keep StandInAnswer's defaults.
    StandInAnswer a;
    a.body = text.toUtf8();
    return a;
}

StandInAnswer notFound()
{
    StandInAnswer a;
    a.status = 404;
    a.reason = "Not Found";
    a.contentType = "text/plain";
    a.body = "not found";
    return a;
}

// The catalogue service wraps its answers in this document; the prefix is used undeclared by
// some answers and declared by others, so the stand-in declares it.
QString catalogueDocument(const QString &inner)
{
    // `inner` is placed inside the xQartoDocument element, so callers pass bare elements without
    // their own XML declaration.
    return u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           u"<xQarto:Document xmlns:xQarto=\"urn:kavro:xqarto\">\r\n"
           u"<xQarto:ApplicationParameter><xQartoDocument>\r\n" +
           inner + u"\r\n</xQartoDocument></xQarto:ApplicationParameter></xQarto:Document>\r\n";
}

// Thirty-one symbols, so the key code below reads and writes base-31 digits with this string as
// the digit table.
constexpr QStringView kKeyAlphabet = u"0123456789BCDFGHJKLMNPQRSTVWXYZ";

// A decimal line number of the release, or 0.
qsizetype releaseLine(QStringView digits, const Catalogue &release)
{
    // At most nine characters, all digits, keeps toLongLong within range; anything else, or a
    // number outside 1..productCount, gives 0, which callers read as "not found". For example "12"
    // in a release of 40 products gives 12, and "41" gives 0.
    if (digits.isEmpty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    const qsizetype n = digits.toLongLong();
    return n >= 1 && n <= release.productCount() ? n : 0;
}

template <class T> std::optional<T> found(const QMap<QString, T> &map, const QString &key)
{
    const auto it = map.constFind(key);
    // The found value is copied into the optional, so callers may use it after the map changes.
    return it == map.cend() ? std::nullopt : std::optional<T>(*it);
}

void appendGroup(QString &out, const WebStandIn::Data::AccessoryGroup &g)
{
    // Subgroups are written before the group's own part numbers, recursively, all inside the
    // group's <g> element.
    out += u"<g><n>" + esc(g.name) + u"</n>";
    for (const auto &sub : g.subgroups)
        appendGroup(out, sub);
    for (const QString &pn : g.partNos) {
        const auto pt = g.typeCodes.constFind(pn);
        // A <pt> element is written only for part numbers that have an entry in typeCodes.
        out += u"<p><pn>" + esc(pn) + u"</pn>" +
               (pt == g.typeCodes.cend() ? QString() : u"<pt>" + esc(*pt) + u"</pt>") + u"</p>";
    }
    out += u"</g>";
}
} // namespace

QByteArray RecordedRequest::path() const
{
    const qsizetype q = target.indexOf('?');
    // The target without its query: "/a/b?x=1" gives "/a/b"; a target without '?' is returned
    // whole.
    return q < 0 ? target : target.left(q);
}

QByteArray RecordedRequest::header(QByteArrayView name) const
{
    // Header names are compared without regard to case, and the first matching header wins; a
    // missing header gives an empty array.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

QStringList RecordedRequest::queryKeys() const
{
    QStringList keys;
    const qsizetype q = target.indexOf('?');
    if (q < 0)
        return keys;
    // A pair without '=' counts as a key in full. Keys are percent-decoded, but '+' is not turned
    // into a space.
    for (const QByteArray &pair : target.mid(q + 1).split('&'))
        keys.append(QUrl::fromPercentEncoding(
            pair.left(pair.indexOf('=') < 0 ? pair.size() : pair.indexOf('='))));
    return keys;
}

QString RecordedRequest::query(const QString &key) const
{
    const qsizetype q = target.indexOf('?');
    if (q < 0)
        return {};
    for (const QByteArray &pair : target.mid(q + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // Pairs without '=' are skipped, and the first matching key wins; a missing key and an
        // empty value both give an empty string.
        if (eq >= 0 && QUrl::fromPercentEncoding(pair.left(eq)) == key)
            return QUrl::fromPercentEncoding(pair.mid(eq + 1));
    }
    return {};
}

WebStandIn::Data WebStandIn::Data::sample()
{
    Data d;
    // Product keys map to their two ID fields and a part number.
    d.productKeys.insert(QStringLiteral("7K3M9PQX2TD"),
                         {QStringLiteral("1000001"), QStringLiteral("1000001"), QString()});
    d.productKeys.insert(
        QStringLiteral("4BCD5FGH6JY"),
        {QStringLiteral("2000002"), QStringLiteral("QL5-M-0.5"), QStringLiteral("A7B")});
    d.orderIds.insert(QStringLiteral("C4711"), {QStringLiteral("1000001"), true});
    d.orderIds.insert(QStringLiteral("C4712"), {QStringLiteral("1000002"), false});
    // Material keys are Part1 and Part2 joined by a tab, the same form the kavromis lookup builds.
    d.materials.insert(QStringLiteral("QL5-M-0,5\tA7B"),
                       {QStringLiteral("0000002000002"), QString(), QStringLiteral("QL5-M-0,5"),
                        QStringLiteral("A7B")});
    d.materials.insert(
        QStringLiteral("QL7-K\tZ1"),
        {QString(), QStringLiteral("0002000003"), QStringLiteral("QL7-K"), QStringLiteral("Z1")});
    // Delivery dates are kept in seconds; both delivery answers turn them into milliseconds.
    d.deliveryDates.insert(QStringLiteral("1000001"), 1626912000);
    d.cad.insert(QStringLiteral("2000002"),
                 {QStringLiteral("{NB=5}"), QStringLiteral("X"), QStringLiteral("2000002"),
                  QStringLiteral("QL5-M-0,5"), QStringLiteral("A7B")});
    d.topFeatures.insert(QStringLiteral("1000001"),
                         {{QStringLiteral("Size"), QStringLiteral("32")},
                          {QStringLiteral("Stroke"), QString()},
                          {QStringLiteral("Pressure"), QStringLiteral("1 - 10 bar")}});
    d.documents.insert(QStringLiteral("1000001"),
                       {{QStringLiteral("engb"), QStringLiteral("docs/1000001_en.pdf")},
                        {QStringLiteral("de"), QStringLiteral("docs/1000001_de.pdf")}});
    d.accessories.insert(QStringLiteral("1000001"),
                         {{QStringLiteral("Mountings"),
                           {QStringLiteral("1000002")},
                           {{QStringLiteral("Recommended"), {QStringLiteral("2000002")}, {}}}},
                          {QStringLiteral("Fittings"), {QStringLiteral("1000002")}, {}}});
    d.pictures.insert(QStringLiteral("SI1/P1000001.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    return d;
}

WebStandIn::Data WebStandIn::Data::fromRelease(std::shared_ptr<const Catalogue> release)
{
    // The release only adds fallbacks: every lookup tries the fixed sample maps first, so sample
    // entries win over derived ones.
    Data d = sample();
    d.release = std::move(release);
    return d;
}

QString WebStandIn::releaseProductKey(const Catalogue &release, qsizetype line)
{
    // Keys from "7000000000" on, so that they look like keys and not like part numbers.
    const qint64 count = release.productCount();
    qint64 start = 7;
    for (int i = 0; i < 9; ++i)
        start *= 31;
    qint64 v = (start + count - 1) / count * count + (line - 1);
    QString key(10, u'0');
    // Writes v as ten base-31 digits, most significant first; 7·31⁹ has a leading digit of '7', so
    // the keys start at "7000000000".
    for (int i = 9; i >= 0; --i, v /= 31)
        key[i] = kKeyAlphabet[v % 31];
    // Appends the first symbol that makes CheckProductKey return 0. If no symbol does, the result
    // is an empty string.
    for (QChar check : kKeyAlphabet)
        if (SearchInput::CheckProductKey(QString(key + check)) == 0)
            return key + check;
    return {};
}

QString WebStandIn::releaseOrderId(qsizetype line)
{
    return u'C' + QString::number(line);
}

QString WebStandIn::releaseIdCode(qsizetype line, const QString &prefix)
{
    return prefix + QString::number(line);
}

std::optional<WebStandIn::Data::ProductKey>
WebStandIn::releaseProductKeyAnswer(const QString &key) const
{
    const Catalogue *c = m_data.release.get();
    const QString k = key.trimmed().toUpper();
    // The key is trimmed and upper-cased before the check, so lowercase keys and keys with stray
    // spaces are accepted too.
    if (!c || c->productCount() == 0 || SearchInput::CheckProductKey(k) != 0)
        return std::nullopt;
    qint64 v = 0;
    for (int i = 0; i < 10; ++i)
        v = v * 31 + kKeyAlphabet.indexOf(k[i]);
    const QString partNo = c->PARTNO_.at(v % c->productCount() + 1).toString();
    return Data::ProductKey{partNo, partNo, QString()};
}

std::optional<WebStandIn::Data::OrderId>
WebStandIn::releaseOrderIdAnswer(const QString &orderId) const
{
    const Catalogue *c = m_data.release.get();
    if (!c || !orderId.startsWith(u'C', Qt::CaseInsensitive))
        return std::nullopt;
    QStringView digits = QStringView(orderId).mid(1);
    if (digits.size() > 2 && digits[digits.size() - 2] == u'-' && digits.back() >= u'1' &&
        digits.back() <= u'4')
        digits.chop(2);
    const qsizetype line = releaseLine(digits, *c);
    if (line == 0)
        return std::nullopt;
    // Order IDs derived from the release always count as valid.
    return Data::OrderId{c->PARTNO_.at(line).toString(), true};
}

std::optional<WebStandIn::Data::Material>
WebStandIn::releaseMaterialAnswer(const QString &part1, const QString &part2) const
{
    const Catalogue *c = m_data.release.get();
    if (!c || part1.size() < 3 || c->LBStartIDCode.IndexOf(QStringView(part1).left(2)) < 0)
        return std::nullopt;
    const qsizetype line = releaseLine(QStringView(part1).mid(2), *c);
    if (line == 0)
        return std::nullopt;
    const QString partNo = c->PARTNO_.at(line).toString();
    // The part number is padded on the left with zeros to 13 characters, so "1000001" becomes
    // "0000001000001". Part numbers of 13 or more characters get no padding.
    return Data::Material{QString(13 - std::min<qsizetype>(partNo.size(), 13), u'0') + partNo,
                          QString(), part1, part2};
}

WebStandIn::WebStandIn(Data data, QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_data(std::move(data))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Takes every connection that is pending at once. A socket is deleted after it
        // disconnects, which QPointer in m_waiting notices.
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

WebStandIn::~WebStandIn() = default;

bool WebStandIn::start(quint16 port)
{
    // Listens on the loopback address only; with port 0 the system picks a free port, which port()
    // then reports.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 WebStandIn::port() const
{
    return m_server->serverPort();
}

QString WebStandIn::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

void WebStandIn::setRoute(const QByteArray &pathPrefix, Handler handler)
{
    // Prepending lets a route set later win over an earlier one with an overlapping prefix. The
    // prefix is lower-cased to match the lower-cased path in `answer`.
    m_routes.prepend({pathPrefix.toLower(), std::move(handler)});
}

void WebStandIn::onReadyRead(QTcpSocket *socket)
{
    // Bytes of an incomplete request are kept in the socket's "buffer" property between readyRead
    // signals and joined with the new data here.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // Each pass handles one full request, so several requests arriving together in one read are
    // all handled.
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        // Lines are split on '\n' alone; trimming then drops the '\r' before each one.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest r;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        r.method = requestLine.value(0);
        r.target = requestLine.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            // Without a Content-Length the body is taken as empty; if the header appears more than
            // once, the last value is used.
            if (r.headers.back().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = r.headers.back().second.toLongLong();
        }
        // If the body has not fully arrived, the buffer is kept unchanged and parsing resumes on
        // the next read.
        if (buffer.size() < headerEnd + 4 + length)
            break;
        r.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(r);
        // Held requests are recorded and reported to the observer as well, before the decision to
        // hold them.
        if (m_observer)
            m_observer(r);

        const QByteArray path = r.path().toLower();
        if (std::any_of(m_held.begin(), m_held.end(),
                        [&](const QByteArray &p) { return path.startsWith(p); })) {
            // A held request gets no reply until answerHeld; the loop continues with any further
            // buffered requests.
            m_waiting.append({QPointer<QTcpSocket>(socket), r});
            continue;
        }
        reply(socket, r);
    }
    socket->setProperty("buffer", buffer);
}

void WebStandIn::reply(QTcpSocket *socket, const RecordedRequest &r)
{
    const StandInAnswer a = answer(r);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
    out += "Content-Type: " + a.contentType + "\r\n";
    // A test can turn withLength off so that the body is delimited only by the closing connection.
    if (a.withLength)
        out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    if (!a.location.isEmpty())
        out += "Location: " + a.location + "\r\n";
    out += "Connection: close\r\n\r\n" + a.body;
    socket->write(out);
    // Every reply says "Connection: close" and then closes the socket, so each connection carries
    // a single reply.
    socket->disconnectFromHost();
}

void WebStandIn::answerHeld()
{
    // The held prefixes are cleared first, so requests arriving from now on are answered at once.
    m_held.clear();
    // The list is swapped out before replying, so replies cannot change the list being iterated.
    // Sockets deleted since they were held are null here and skipped.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[socket, r] : waiting)
        if (socket)
            reply(socket, r);
}

QList<RecordedRequest> WebStandIn::heldOpen() const
{
    QList<RecordedRequest> open;
    for (const auto &[socket, r] : m_waiting)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            open << r;
    return open;
}

StandInAnswer WebStandIn::configuratorPage(const RecordedRequest &r) const
{
    // The form post as the configurator reads it: Windows-1252 bytes, form-encoded.
    QByteArray posted = r.body;
    // Strips the nine-character "xmlParam=" field name. '+' becomes a space before percent
    // decoding, so an encoded "%2B" still comes out as '+'.
    if (posted.startsWith("xmlParam="))
        posted = posted.mid(9);
    const QString input =
        Codepage1252::toUnicode(QByteArray::fromPercentEncoding(posted.replace('+', ' ')));
    const XmlAnswer parameters(input);
    const QString productId = parameters.value(
        QStringLiteral("/Parameters/Product/Property[@Name=\"PRODUCTID\"]/@Value"));
    QString id1 = parameters.value(QStringLiteral("/Parameters/Product/IDCODE1"));
    QString id2 = parameters.value(QStringLiteral("/Parameters/Product/IDCODE2"));
    // A configured answer for this product ID replaces both ID codes that were posted.
    if (const auto it = m_data.configurations.find(productId); it != m_data.configurations.end()) {
        id1 = it->first;
        id2 = it->second;
    }
    const QString hook =
        parameters.value(QStringLiteral("/Parameters/Return/Property[@Name=\"HOOKURL\"]/@Value"));
    // The reply parameters go into the hidden field, and the form posts them to the hook URL taken
    // from the request.
    const QString result = u"<Parameters><Product><Property Name=\"PRODUCTID\" Value=\"" +
                           esc(productId) + u"\"/><IDCODE1>" + esc(id1) + u"</IDCODE1><IDCODE2>" +
                           esc(id2) + u"</IDCODE2></Product></Parameters>";
    // An immediate submit comes first in onload, before any window openings.
    QString onload = m_data.configuratorSubmitsAtOnce
                         ? QStringLiteral("document.forms[0].submit();")
                         : QString();
    QString onclick;
    if (!m_data.configuratorOpens.isEmpty()) {
        QStringList quoted;
        for (const QString &address : m_data.configuratorOpens)
            quoted << u'\'' + esc(address) + u'\'';
        // Every address at once when loaded, then at each click every one from the click's
        // number on: only the first of each click is the user's.
        const QString openFrom =
            u"var a=[" + quoted.join(u',') + u"];for(var k=n;k<a.length;++k)window.open(a[k]);";
        // With three addresses, loading opens all three, the first click (n = 0) opens all three
        // again, and the second click (n = 1) opens the last two.
        onload += u"var n=0;" + openFrom;
        onclick = u"var n=(window.clicks||0);window.clicks=n+1;" + openFrom;
    }
    // The test's script, if any, is placed at the end of the body, after the form and links.
    const QString html =
        u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Configurator</title></head>"
        u"<body style=\"font-family:sans-serif;margin:0;min-height:100vh\"" +
        (onload.isEmpty() ? QString() : u" onload=\"" + onload + u'"') +
        (onclick.isEmpty() ? QString() : u" onclick=\"" + onclick + u'"') +
        u"><h2>Product configurator</h2><p>Product <b id=\"product\">" + esc(productId) +
        u"</b></p><p>ID code <b id=\"id1\">" + esc(id1) + u"</b> <b id=\"id2\">" + esc(id2) +
        u"</b></p><form method=\"post\" action=\"" + esc(hook) +
        u"\"><input type=\"hidden\" name=\"xmlParam\" value=\"" + esc(result) +
        u"\"><button type=\"submit\">Apply</button></form>"
        u"<p><a href=\"https://www.example.org/help\">Help</a> "
        u"<a href=\"onloadclose.html\">Cancel</a></p>" +
        (m_data.configuratorScript.isEmpty()
             ? QString()
             : u"<script>" + m_data.configuratorScript + u"</script>") +
        u"</body></html>";
    return StandInAnswer{200, "OK", "text/html; charset=utf-8", html.toUtf8()};
}

StandInAnswer WebStandIn::answer(const RecordedRequest &r) const
{
    const QByteArray path = r.path().toLower();
    // Test routes are checked before any built-in path, so a route can replace any of the answers
    // below.
    for (const auto &[prefix, handler] : m_routes)
        if (path.startsWith(prefix))
            return handler(r);

    if (path == "/spc/de_de/spare-parts-catalogue-backend/v1/partslegacyxml") {
        const QString key = r.query(QStringLiteral("item1"));
        std::optional<Data::ProductKey> it = found(m_data.productKeys, key);
        // Fixed product keys are tried first; a release is consulted only for keys not found
        // there.
        if (!it)
            it = releaseProductKeyAnswer(key);
        // An unknown key gives a Parts dataset with no rows instead of an error status.
        if (!it)
            return xml(catalogueDocument(QStringLiteral(
                "<xQartoDataset "
                "Name=\"Parts\"><DATAPACKET><ROWDATA/></DATAPACKET></xQartoDataset>")));
        // Line breaks and an apostrophe in text, as the back end sends them.
        return xml(catalogueDocument(
            u"<Main_InputProductKey Value=\"" + esc(it->id1) + u"\"/>\r\n" +
            u"<Main_Input2ProductKey Value=\"" + esc(it->id2) + u"\"/>\r\n" +
            u"<Remark>Kavro's spare parts</Remark>\r\n" +
            u"<xQartoDataset Name=\"Parts\"><DATAPACKET><ROWDATA><ROW PARTNO_=\"" +
            esc(it->partNo) + u"\"/></ROWDATA></DATAPACKET></xQartoDataset>"));
    }

    if (path.startsWith("/swd/") && path.endsWith("/version/")) {
        // Without a portal version set, the answer is a 404 with an empty body.
        if (m_data.portalVersion.isEmpty())
            return StandInAnswer{404, "Not Found", "text/plain", {}};
        // The portal's answer: the version on the fourth line.
        return StandInAnswer{200, "OK", "text/xml; charset=utf-8",
                             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<VersionInfo>\r\n"
                             "  <product>OrvantaPro</product>\r\n  <versionId>" +
                                 m_data.portalVersion.toUtf8() +
                                 "</versionId>\r\n</VersionInfo>\r\n"};
    }

    if (path == "/cfp/kavrocsl/kavrocsl")
        return configuratorPage(r);
    if (path.startsWith("/cfp/doc/"))
        return path.startsWith("/cfp/doc/sheet")
                   ? StandInAnswer{200, "OK", "application/pdf", "%PDF-1.4\n% stand-in\n%%EOF\n"}
                   : StandInAnswer{200, "OK", "text/html", "<html><body>Document</body></html>"};
    if (path.startsWith("/eap/") && path.endsWith("/qarto3cad2preview/start.do")) {
        const QString part = r.query(QStringLiteral("part"));
        // The page echoes the part and both ID queries so that tests can read them back from the
        // shown page.
        const QString html =
            u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>3D " + esc(part) +
            u"</title></head><body style=\"background:#dde6ee;font-family:sans-serif\">"
            u"<h3 id=\"part\">" +
            esc(part) + u"</h3><p id=\"ids\">" + esc(r.query(QStringLiteral("id1"))) + u" | " +
            esc(r.query(QStringLiteral("id2"))) +
            u"</p><div style=\"margin:20px auto;width:120px;height:120px;background:#8aa;"
            u"transform:rotate(30deg) skew(10deg)\"></div></body></html>";
        return StandInAnswer{200, "OK", "text/html; charset=utf-8", html.toUtf8()};
    }

    if (path == "/cfp/kavromis/kavromis") {
        const XmlAnswer request(QString::fromUtf8(r.body));
        const QString p1 = request.value(QStringLiteral("/Envelope/Data/Ordercode/Part1"));
        const QString p2 = request.value(QStringLiteral("/Envelope/Data/Ordercode/Part2"));
        // The key is built from the request the same way the material map keys are built, with a
        // tab between Part1 and Part2.
        std::optional<Data::Material> it = found(m_data.materials, p1 + u'\t' + p2);
        if (!it)
            it = releaseMaterialAnswer(p1, p2);
        // An unreadable request body and an unknown material give the same error message.
        if (!request.loaded() || !it)
            return xml(
                QStringLiteral("<Envelope><Message>ERROR: no material found</Message></Envelope>"));
        QString materials;
        // Optimal and Variant are written only when they have a value, so a material can carry
        // either one or both.
        if (!it->optimal.isEmpty())
            materials += u"<Optimal>" + esc(it->optimal) + u"</Optimal>";
        if (!it->variant.isEmpty())
            materials += u"<Variant>" + esc(it->variant) + u"</Variant>";
        return xml(u"<Envelope><Data><Ordercode><Part1>" + esc(it->part1) + u"</Part1><Part2>" +
                   esc(it->part2) + u"</Part2></Ordercode><Materials>" + materials +
                   u"</Materials></Data><Message/></Envelope>");
    }

    const QString request = r.query(QStringLiteral("xR"));
    if (path == "/cat/de_de/xqarto.asp" && request == u"Qarto3DatOrderId") {
        const QString orderId = r.query(QStringLiteral("orderId"));
        std::optional<Data::OrderId> it = found(m_data.orderIds, orderId);
        if (!it)
            it = releaseOrderIdAnswer(orderId);
        // An unknown order ID gives Value 0 and no PartNo element.
        if (!it)
            return xml(catalogueDocument(QStringLiteral("<OrderIdValid Value=\"0\"/>")));
        return xml(catalogueDocument(u"<OrderIdValid Value=\"" + QChar(it->valid ? u'1' : u'0') +
                                     u"\"/><PartNo Value=\"" + esc(it->partNo) + u"\"/>"));
    }

    if (path == "/cat/xqarto/xqarto.asp" && request == u"Qarto3WebCadenasV2") {
        const auto it = m_data.cad.constFind(r.query(QStringLiteral("PartNo")));
        // An unknown part number gives an empty catalogue document.
        if (it == m_data.cad.cend())
            return xml(catalogueDocument(QString()));
        return xml(catalogueDocument(u"<CADParameters>" + esc(it->parameters) +
                                     u"</CADParameters><CADIsConfigured>" + esc(it->isConfigured) +
                                     u"</CADIsConfigured><PartNo Value=\"" + esc(it->partNo) +
                                     u"\"/><IDCODE1>" + esc(it->id1) + u"</IDCODE1><IDCODE2>" +
                                     esc(it->id2) + u"</IDCODE2>"));
    }

    if (path == "/cat/xqarto/xqarto.asp" && request == u"Qarto3DatDeliveryDateV1") {
        // The whole PartNoList value is used as a single key.
        const auto it = m_data.deliveryDates.constFind(r.query(QStringLiteral("PartNoList")));
        StandInAnswer a;
        a.contentType = "text/plain";
        // Milliseconds after the seconds: the reader takes the first ten digits.
        a.body = it == m_data.deliveryDates.cend()
                     ? QByteArray("{\"result\":\"none\"}")
                     : "{\"partNo\":\"" + it.key().toUtf8() + "\",\"deliv_DATE\":\"" +
                           QByteArray::number(*it) + "000\"}";
        return a;
    }

    if (path == "/ebiz/json/gen/de" && r.method == "POST") {
        // A missing or malformed body yields empty objects, so material and customer come out as
        // empty strings.
        const QJsonObject in = QJsonDocument::fromJson(r.body)
                                   .object()
                                   .value(QStringLiteral("Y_02VSI_EM_DELIVERYDATE_DATA"))
                                   .toObject()
                                   .value(QStringLiteral("importparam"))
                                   .toObject();
        const QString material = in.value(QStringLiteral("material")).toString();
        const QString customer = in.value(QStringLiteral("customer")).toString();
        Data::Offer offer;
        // An offer for this customer and material is used as it is; otherwise a default offer is
        // used, with the delivery date for the material (0 if there is none).
        if (const auto it = m_data.offers.constFind(customer + u'\t' + material);
            it != m_data.offers.cend())
            offer = *it;
        else
            offer.deliveryDate = m_data.deliveryDates.value(material);
        QJsonObject out{{"net_PRICE", offer.netPrice}, {"currency", offer.currency}};
        // A delivery date of 0 leaves deliv_DATE out of the answer; other dates are given in
        // milliseconds, seconds times 1000.
        if (offer.deliveryDate)
            out.insert(QStringLiteral("deliv_DATE"), offer.deliveryDate * 1000);
        StandInAnswer a;
        a.contentType = "application/json";
        a.body = QJsonDocument(QJsonObject{{"outputparam", out}}).toJson(QJsonDocument::Compact);
        return a;
    }

    if (path == "/cat/xqarto/xqarto.asp" && request == u"Qarto3DatAccessoriesV1") {
        QString groups;
        // A part without accessories gives an empty document.
        for (const auto &g : m_data.accessories.value(r.query(QStringLiteral("PartNo"))))
            appendGroup(groups, g);
        return xml(catalogueDocument(groups));
    }

    if (path.startsWith("/cat/") && path.endsWith("/qarto3dattopfeatures.asp")) {
        QString features;
        int no = 0;
        // Features are numbered from 1 in the order they are stored.
        for (const auto &[name, value] : m_data.topFeatures.value(r.query(QStringLiteral("parts"))))
            features += u"<f no=\"" + QString::number(++no) + u"\"><n>" + esc(name) + u"</n><v>" +
                        esc(value) + u"</v></f>";
        return xml(u"<?xml version=\"1.0\"?><topFeatures><p><n>" + features +
                   u"</n></p></topFeatures>");
    }

    if (path.startsWith("/cat/") && path.endsWith("/qarto3datpartinfo.asp")) {
        // The part number comes from an XML document carried in the "xml" query parameter.
        const XmlAnswer query(r.query(QStringLiteral("xml")));
        const QString partNo = query.value(QStringLiteral("/query/parts/part/@no"));
        QString docs;
        for (const auto &[lng, name] : m_data.documents.value(partNo))
            docs += u"<doc lngid=\"" + esc(lng) + u"\" name=\"" + esc(name) + u"\"/>";
        return xml(u"<xQarto:Document><response><parts><part no=\"" + esc(partNo) + u"\"><docs>" +
                   docs + u"</docs></part></parts></response></xQarto:Document>");
    }

    if (path.startsWith("/cat/xqarto/data/")) {
        const QString key =
            QUrl::fromPercentEncoding(r.path().mid(int(sizeof("/cat/xqarto/data/") - 1)));
        const auto it = m_data.pictures.constFind(key);
        if (it == m_data.pictures.cend())
            return notFound();
        StandInAnswer a;
        // Only a ".jpg" key is sent as JPEG; every other picture is sent as PNG.
        a.contentType = key.endsWith(u".jpg") ? "image/jpeg" : "image/png";
        a.body = *it;
        return a;
    }
    // Any path not matched above gets a plain-text 404.
    return notFound();
}
