#pragma once

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class SettingsStore;
class WebClient;
struct WebRequest;

// The question to the support portal for the newest published version, and what its answer
// means. The portal answers a small XML text whose fourth line holds the version.
namespace VersionCheck {

// A version as the portal and the program write it: "20yy.m" or "20yy.mm".
struct Version {
    int year = 0;
    int minor = 0;
    friend bool operator<(const Version &a, const Version &b)
    {
        return a.year != b.year ? a.year < b.year : a.minor < b.minor;
    }
    friend bool operator==(const Version &a, const Version &b)
    {
        return a.year == b.year && a.minor == b.minor;
    }
};
// Only the two forms above; anything else (an error page, markup, a longer text) is no version.
std::optional<Version> parseVersion(QStringView text);

// The version named by the portal's answer, or nothing when the answer is not usable: any text
// that begins with "20" counts.
std::optional<QString> parseAnswer(const QByteArray &body);

// Whether the running version is older than the offered one, compared as numbers: "2021.10" is
// newer than "2021.9". The signed update manifest is held to this, so it never downgrades.
bool isNewer(const QString &mine, const QString &offered);

// Whether the portal's answer names a version the dialog offers: the texts compared code unit by
// code unit, as the portal publishes its versions ("2021.1" comes after "2021.07").
bool offersNewer(const QString &mine, const QString &answer);

// The automatic check runs when the last one lies more than two days back. A date in the future
// (a clock that was wrong) must not silence the check for good, so it counts as due as well.
bool isDue(const QDate &today, double lastCheckedDays);
inline constexpr const char *LastCheckedSetting = "LastUpdateChecked";

// The request: base address + "swd/" + product id + "/version/", with the portal's own
// User-Agent.
WebRequest request(const QString &protocol, const QString &productId);

} // namespace VersionCheck

// One question to the portal, asynchronous on the user-interface thread. abort() drops the
// answer: nothing is reported after it (the main window closing during a check).
class VersionQuery : public QObject {
    Q_OBJECT
public:
    explicit VersionQuery(WebClient &client, QObject *parent = nullptr);
    ~VersionQuery() override;

    void start(const QString &protocol, const QString &productId);
    void abort();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // The offered version, or an empty text when the answer was not usable ("-1").
    void finished(const QString &version);

private:
    WebClient &m_client;
    std::shared_ptr<bool> m_alive;
    bool m_running = false;
};

namespace VersionCheck {

// What the manual check tells the user.
struct ManualOutcome {
    enum Kind { Unavailable, NewVersion, UpToDate };
    Kind kind = Unavailable;
    QString message; // for Unavailable and UpToDate
};
// answer: the offered version, empty for "-1"; latestVersionText: language line 41.
ManualOutcome manualOutcome(const QString &answer, const QString &myVersion,
                            const QString &latestVersionText);
inline constexpr const char *OfflineMessage = "Sorry, seems you are not connected to the internet.";

// How the new-version dialog opens: with the one-click update (short) only where the program may
// replace its own file and no dealer edition runs; otherwise with the manual instructions.
struct DialogSetup {
    bool autoUpdate = false;
    int height = 325;
    QString installedText; // "Orvanta Pro V. " + version
    QString newText;
};
DialogSetup dialogSetup(const QString &myVersion, const QString &newVersion, bool folderWriteable,
                        bool dealerEdition, bool packaged);

} // namespace VersionCheck
