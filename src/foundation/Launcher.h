#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>

// The one place that starts anything outside the program: browsers, the desktop's handlers for
// documents and pictures, and outside tools. Programs always get an argument vector, never a
// command line for a shell, and only web, mail and document addresses are ever handed on: a link
// read from a file or the clipboard must not be able to start a program or slip in a switch.

// How a start reaches the system; tests put a recorder here.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // The same with an environment of the child's own (ours stays as it is). The default serves
    // starters that only record: an empty environment is a plain start, anything else fails.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment)
    {
        return environment.isEmpty() && startDetached(program, arguments);
    }
    // The desktop's handler for the address (default browser, mail program, document viewer).
    virtual bool openWithDesktop(const QUrl &url) = 0;
};

class SystemProcessStarter : public ProcessStarter {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment) override;
    bool openWithDesktop(const QUrl &url) override;
};

// The entries of the browser choice in the settings, in their order there.
enum class Browser { Default = 0, Firefox = 1, Chrome = 2, InternetExplorer = 3, Edge = 4 };

// Finds the installed browsers on the search path. Each answer is looked up once and kept.
class BrowserLocator {
public:
    // An empty search path means the PATH of the environment.
    explicit BrowserLocator(QStringList searchPath = {});
    QString path(Browser b) const;
    bool isInstalled(Browser b) const { return !path(b).isEmpty(); }
    // Program names tried in order; Internet Explorer has none on this platform.
    static QStringList programNames(Browser b);

private:
    QStringList m_searchPath;
    mutable std::array<std::optional<QString>, 5> m_cache;
};

struct LaunchResult {
    enum Status { Started, Refused, NotInstalled, Failed };
    Status status = Refused;
    QString message; // the warning to show the user: what could not be opened and why
    bool ok() const { return status == Started; }
};

class Launcher {
public:
    Launcher();
    Launcher(std::shared_ptr<ProcessStarter> starter, BrowserLocator locator);

    // The launcher every window uses; tests replace its starter and locator.
    static Launcher &instance();

    void setStarter(std::shared_ptr<ProcessStarter> starter) { m_starter = std::move(starter); }
    void setLocator(BrowserLocator locator) { m_locator = std::move(locator); }
    void setExeDir(const QString &dir) { m_exeDir = dir; }
    QString exeDir() const { return m_exeDir; }
    const BrowserLocator &locator() const { return m_locator; }

    // Opens a link label's address in the chosen browser: web addresses and the basket page go
    // to that browser; everything else, and the "Browser" entry, to the desktop's handler.
    LaunchResult openLink(const QString &link, Browser browser);
    // Opens a page the program wrote (the full path of an existing file of a document type) in
    // the chosen browser as a file: address; the "Browser" entry opens it with the desktop's
    // handler.
    LaunchResult openPage(const QString &path, Browser browser);
    // Opens with the desktop's handler, after "%exedir%" is resolved: http, https and mailto
    // addresses, existing local files of document and picture types, and existing folders.
    LaunchResult openWithDesktop(const QString &link);
    // A new mail in the desktop's mail program with the subject and the plain body filled in (a
    // mailto: address; both are percent-encoded, so neither can add a header or a recipient).
    // Long bodies are cut: mail programs refuse very long addresses.
    LaunchResult composeMail(const QString &subject, const QString &body);
    static QUrl mailAddress(const QString &subject, const QString &body);
    static constexpr int MaxMailBody = 8000;
    // Shows an existing folder (given by its absolute path) in the desktop's file manager.
    LaunchResult openFolder(const QString &path);
    // Starts an outside tool by its absolute path with the given arguments; `environment`, when
    // not empty, is the child's whole environment.
    LaunchResult startProgram(const QString &program, const QStringList &arguments,
                              const QProcessEnvironment &environment = {});

    // Every "%exedir%", in any letter case, replaced by the program folder with its trailing "/";
    // a local path then has "/" for every backslash and no doubled separators.
    static QString ResolvePath(const QString &link, const QString &exeDir);
    // The address as it may be handed on, or nothing when it must not be opened.
    static std::optional<QUrl> safeWebAddress(const QString &link);
    // why, when given, receives the reason of a refusal.
    static std::optional<QUrl> safeDocument(const QString &path, QString *why = nullptr);
    static bool isDocumentType(const QString &fileName);

private:
    // The messages of a refused and a failed open, naming what was to be opened.
    static QString refusal(const QString &link, const QString &reason);
    static QString failure(const QString &link);
    LaunchResult startBrowser(Browser browser, const QUrl &url);

    std::shared_ptr<ProcessStarter> m_starter;
    BrowserLocator m_locator;
    QString m_exeDir;
};
