/*
 * Builds the support portal's version request, reads its answer and decides what the automatic and
 * manual checks show. VersionQuery sends the request through the WebClient and emits finished()
 * with the offered version, or with an empty text when the answer is not usable. The reply
 * callback holds only a weak reference to a shared flag, so a reply that arrives after destruction
 * or abort() is dropped without touching the object. isNewer() compares parsed year and minor
 * numbers, while offersNewer() and manualOutcome() compare the raw texts.
 */
#include "VersionCheck.h"

#include "SettingsStore.h"
#include "foundation/WebClient.h"

#include <QRegularExpression>

namespace VersionCheck {

std::optional<Version> parseVersion(QStringView text)
{
    // The pattern is anchored at both ends and captures the two-digit year and a one- or two-digit
    // minor, so "2021.10" gives {2021, 10}, while "21.3" and "2021.100" do not match.
    static const QRegularExpression form(QStringLiteral("^20([0-9]{2})\\.([0-9]{1,2})$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return Version{2000 + m.capturedView(1).toInt(), m.capturedView(2).toInt()};
}

std::optional<QString> parseAnswer(const QByteArray &body)
{
    // Lines end with CR, LF or CR LF; the version stands on the fourth.
    const QString text = QString::fromUtf8(body);
    static const QRegularExpression eol(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(eol);
    if (lines.size() < 4)
        return std::nullopt;
    QString line = lines[3];
    // The answer line "<versionId>2021.10</versionId>" becomes "<2021.10</", then "2021.10/", then
    // "2021.10"; spaces anywhere are removed and trimmed() takes the tabs.
    for (const char *piece : {"versionId>", "<", "/", " "})
        line.remove(QLatin1String(piece));
    line = line.trimmed(); // a tab-indented answer
    // No version is this long: a longer text is a malformed answer, and shown in the dialog it
    // would widen it beyond the screen.
    constexpr qsizetype kMaxVersionLength = 32;
    // Only the "20" prefix is checked, not the full form, so "2021.10beta" passes here.
    if (!line.startsWith(u"20") || line.size() > kMaxVersionLength)
        return std::nullopt;
    return line;
}

bool isNewer(const QString &mine, const QString &offered)
{
    const auto a = parseVersion(mine);
    const auto b = parseVersion(offered);
    // An unparsable text on either side gives false, so no update is offered to or from a text
    // that is not a version.
    return a && b && *a < *b;
}

bool offersNewer(const QString &mine, const QString &answer)
{
    // Compared as text, mine "2021.07" is below "2021.1" because '0' < '1', so that answer is
    // offered.
    return answer.startsWith(u"20") && mine < answer;
}

bool isDue(const QDate &today, double lastCheckedDays)
{
    const double days = SettingsDates::fromDate(today) - lastCheckedDays;
    // Three days since the last check gives 3 and is due, exactly two days is not, and a last date
    // one day ahead gives -1 and is due.
    return days > 2.0 || days < 0.0;
}

WebRequest request(const QString &protocol, const QString &productId)
{
    WebRequest r;
    // protocol must already end with '/'; WebServiceSettings::protocol() always returns it that
    // way.
    r.url = QUrl(protocol + QStringLiteral("swd/") + productId + QStringLiteral("/version/"));
    r.headers = {{"User-Agent", "orvantapro"}, {"Content-Type", "text/xml"}};
    return r;
}

} // namespace VersionCheck

VersionQuery::VersionQuery(WebClient &client, QObject *parent)
    : QObject(parent), m_client(client), m_alive(std::make_shared<bool>(true))
{
}

VersionQuery::~VersionQuery()
{
    *m_alive = false;
}

void VersionQuery::start(const QString &protocol, const QString &productId)
{
    if (m_running)
        return;
    m_running = true;
    // The weak copy keeps the callback from extending the flag's life; a reply counts only while
    // the flag exists and is still true.
    std::weak_ptr<bool> alive = m_alive;
    m_client.sendAsync(
        VersionCheck::request(protocol, productId), [this, alive](const WebResponse &r) {
            const auto a = alive.lock();
            if (!a || !*a)
                return;
            m_running = false;
            // A status other than 200 or an unusable body both emit the empty text.
            const auto v = r.status == 200 ? VersionCheck::parseAnswer(r.body) : std::nullopt;
            Q_EMIT finished(v.value_or(QString()));
        });
}

void VersionQuery::abort()
{
    // The reply itself ends with the client; its answer just finds no listener any more.
    *m_alive = false;
    // The old callback keeps the old flag, now false, and drops its reply; the fresh flag lets a
    // new start() report again.
    m_alive = std::make_shared<bool>(true);
    m_running = false;
}

namespace VersionCheck {

ManualOutcome manualOutcome(const QString &answer, const QString &myVersion,
                            const QString &latestVersionText)
{
    // The empty answer that stands for "-1" fails this test too and reports Unavailable.
    if (!answer.startsWith(u"20"))
        return {ManualOutcome::Unavailable,
                QStringLiteral("Sorry, unable to check for new version online.")};
    if (offersNewer(myVersion, answer))
        return {ManualOutcome::NewVersion, QString()};
    return {ManualOutcome::UpToDate, latestVersionText + u" Orvanta Pro V. " + myVersion};
}

DialogSetup dialogSetup(const QString &myVersion, const QString &newVersion, bool folderWriteable,
                        bool dealerEdition, bool packaged)
{
    DialogSetup d;
    // The one-click update needs all three conditions; its dialog is 165 high, otherwise 325.
    d.autoUpdate = folderWriteable && !dealerEdition && !packaged;
    d.height = d.autoUpdate ? 165 : 325;
    d.installedText = QStringLiteral("Orvanta Pro V. ") + myVersion;
    d.newText = QStringLiteral("Orvanta Pro V. ") + newVersion;
    return d;
}

} // namespace VersionCheck
