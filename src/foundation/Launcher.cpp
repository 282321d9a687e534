/*
 * Checks every address, path and program before anything outside the program starts, then hands
 * what passes to a ProcessStarter. Links are resolved against m_exeDir with ResolvePath and sorted
 * by a leading "/". Local paths go through safeDocument or are taken as folders, and the rest
 * through safeWebAddress, which rebuilds mailto addresses with mailOnly. startBrowser gets its
 * program from the BrowserLocator, which caches one lookup per browser. Each entry point returns a
 * LaunchResult naming what was refused or failed.
 */
#include "Launcher.h"

#include "FileUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool SystemProcessStarter::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

// Only a QProcess object carries an environment into a detached start. The child runs on its own,
// so the object may be destroyed on return. An empty environment keeps the plain start, which
// inherits ours.
bool SystemProcessStarter::startDetached(const QString &program, const QStringList &arguments,
                                         const QProcessEnvironment &environment)
{
    if (environment.isEmpty())
        return startDetached(program, arguments);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

bool SystemProcessStarter::openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

BrowserLocator::BrowserLocator(QStringList searchPath) : m_searchPath(std::move(searchPath)) {}

// Default and Internet Explorer get no names, so path() finds nothing for them.
QStringList BrowserLocator::programNames(Browser b)
{
    switch (b) {
    case Browser::Firefox:
        return {QStringLiteral("firefox"), QStringLiteral("firefox-esr")};
    case Browser::Chrome:
        return {QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"),
                QStringLiteral("chromium"), QStringLiteral("chromium-browser")};
    case Browser::Edge:
        return {QStringLiteral("microsoft-edge"), QStringLiteral("microsoft-edge-stable")};
    case Browser::InternetExplorer:
    case Browser::Default:
        break;
    }
    return {};
}

// The enum value indexes m_cache, and its five slots match the five entries. The first call tries
// the names in order with findExecutable, which searches PATH when m_searchPath is empty. It
// stores the result even when empty, so a missing browser is not searched for again. The cache is
// mutable so that this const method can fill it.
QString BrowserLocator::path(Browser b) const
{
    const auto i = static_cast<std::size_t>(b);
    if (i >= m_cache.size())
        return {};
    if (!m_cache[i]) {
        QString found;
        for (const QString &name : programNames(b)) {
            found = QStandardPaths::findExecutable(name, m_searchPath);
            if (!found.isEmpty())
                break;
        }
        m_cache[i] = found;
    }
    return *m_cache[i];
}

Launcher::Launcher() : Launcher(std::make_shared<SystemProcessStarter>(), BrowserLocator()) {}

Launcher::Launcher(std::shared_ptr<ProcessStarter> starter, BrowserLocator locator)
    : m_starter(std::move(starter)), m_locator(std::move(locator))
{
}

Launcher &Launcher::instance()
{
    static Launcher launcher;
    return launcher;
}

// For example, exeDir "/opt/app" gains its "/". If the expansion gives "/opt/app/\manual.pdf", the
// backslash becomes "/" and cleanPath folds the doubled separator into "/opt/app/manual.pdf". Only
// results starting with "/" change this way.
QString Launcher::ResolvePath(const QString &link, const QString &exeDir)
{
    // As for customer pictures, the folder keeps its "/": customer files write both
    // "%EXEDIR%manual.pdf" and "%EXEDIR%\\manual.pdf".
    QString dir = exeDir;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    QString out = FileUtils::ExpandExeDir(link, dir);
    // Customer files name their documents with the other platform's folder separator.
    if (out.startsWith(u'/'))
        out = QDir::cleanPath(out.replace(u'\\', u'/'));
    return out;
}

namespace {
// A mail address as a mail program may get it from a customer file: the recipients and only
// the subject, body, cc and bcc fields, each encoded again. Any other field (attach=,
// attachment=, a second to=, headers) could make the mail program do more than write a mail.
QUrl mailOnly(const QUrl &address)
{
    static const QStringList kept = {QStringLiteral("subject"), QStringLiteral("body"),
                                     QStringLiteral("cc"), QStringLiteral("bcc")};
    QStringList fields;
    // The query stays encoded, so an "&" or "=" inside a value is not taken for a separator. Each
    // name is decoded and lower-cased before the check, so "%73ubject" counts as "subject".
    const QString query = address.query(QUrl::FullyEncoded);
    for (const QString &field : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = field.indexOf(u'=');
        const QString name =
            QUrl::fromPercentEncoding(field.left(eq < 0 ? field.size() : eq).toLatin1()).toLower();
        if (eq < 0 || !kept.contains(name))
            continue;
        // Decoding and then encoding again leaves only unreserved characters, "@" and "," bare.
        // For example, "body=a%26to=x" becomes "body=a%26to%3Dx", so no value can add another
        // field.
        const QString value = QUrl::fromPercentEncoding(field.mid(eq + 1).toLatin1());
        fields << name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value, "@,"));
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The recipients are copied in their encoded form. A query is set only when a kept field
    // remains.
    url.setPath(address.path(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!fields.isEmpty())
        url.setQuery(fields.join(u'&'), QUrl::StrictMode);
    return url;
}
} // namespace

// The first-letter test rejects a leading "-", "/" or blank before parsing. http and https pass
// unchanged once they name a host, and mailto needs a recipient. Any other scheme, file: included,
// gives nothing, so local files reach the desktop only through safeDocument.
std::optional<QUrl> Launcher::safeWebAddress(const QString &link)
{
    // Only an address that starts with its scheme; nothing that could read as a switch.
    if (link.isEmpty() || !link.at(0).isLetter())
        return std::nullopt;
    const QUrl url(link, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme == u"http" || scheme == u"https") {
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (scheme == u"mailto" && !url.path().isEmpty())
        return mailOnly(url);
    return std::nullopt;
}

// The type is the text after the last dot, in any letter case. "Report.PDF" passes, but "setup.sh"
// and a name without a dot do not.
bool Launcher::isDocumentType(const QString &fileName)
{
    static const QStringList types = {
        QStringLiteral("pdf"),  QStringLiteral("txt"),  QStringLiteral("rtf"),
        QStringLiteral("csv"),  QStringLiteral("htm"),  QStringLiteral("html"),
        QStringLiteral("xml"),  QStringLiteral("doc"),  QStringLiteral("docx"),
        QStringLiteral("xls"),  QStringLiteral("xlsx"), QStringLiteral("ppt"),
        QStringLiteral("pptx"), QStringLiteral("odt"),  QStringLiteral("ods"),
        QStringLiteral("odp"),  QStringLiteral("dxf"),  QStringLiteral("dwg"),
        QStringLiteral("stp"),  QStringLiteral("step"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
        QStringLiteral("bmp"),  QStringLiteral("tif"),  QStringLiteral("tiff"),
        QStringLiteral("webp"),
    };
    return types.contains(QFileInfo(fileName).suffix().toLower());
}

// The first failing check gives the reason. Because the type is tested before isFile, a folder
// named "x.pdf" is refused as not a file. The result is the file: address of the absolute path.
std::optional<QUrl> Launcher::safeDocument(const QString &path, QString *why)
{
    const auto refuse = [why](const QString &reason) -> std::optional<QUrl> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Absolute paths only: a relative one would depend on the working folder. A null character
    // would cut the name short for the system.
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return refuse(QStringLiteral("it is neither a web address nor the full path of a file"));
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(QStringLiteral("it does not exist"));
    if (!isDocumentType(path))
        return refuse(QStringLiteral("only documents and pictures are opened, not files of this "
                                     "type"));
    if (!info.isFile())
        return refuse(QStringLiteral("it is not a file"));
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

QString Launcher::refusal(const QString &link, const QString &reason)
{
    return QStringLiteral("Cannot open \"%1\": %2.").arg(link, reason);
}

QString Launcher::failure(const QString &link)
{
    return QStringLiteral("No program of this computer opened \"%1\".").arg(link);
}

// The body is cut to MaxMailBody UTF-16 units, or one fewer when the cut would split a surrogate
// pair. Line ends become CR LF in two steps so that existing pairs are not doubled: "a\r\nb\nc"
// becomes "a\nb\nc", then "a\r\nb\r\nc". enc turns an "&" into "%26". The address names no
// recipient.
QUrl Launcher::mailAddress(const QString &subject, const QString &body)
{
    const auto enc = [](const QString &s) {
        return QString::fromLatin1(QUrl::toPercentEncoding(s));
    };
    QString text = body;
    if (text.size() > MaxMailBody) {
        text.truncate(MaxMailBody);
        // never cut a surrogate pair in two
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\n', QStringLiteral("\r\n"));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setQuery(QStringLiteral("subject=") + enc(subject) + QStringLiteral("&body=") + enc(text),
                 QUrl::StrictMode);
    return url;
}

LaunchResult Launcher::composeMail(const QString &subject, const QString &body)
{
    return m_starter->openWithDesktop(mailAddress(subject, body))
               ? LaunchResult{LaunchResult::Started, {}}
               : LaunchResult{
                     LaunchResult::Failed,
                     QStringLiteral("No mail program of this computer opened a new mail.")};
}

// An empty link is refused with no message. A resolved link starting with "/" is local: an
// existing folder opens as it is, and anything else must pass safeDocument, which fills why. Any
// other link must pass safeWebAddress, which gives no reason, so why is set beforehand.
LaunchResult Launcher::openWithDesktop(const QString &link)
{
    if (link.isEmpty())
        return {LaunchResult::Refused, {}};
    const QString resolved = ResolvePath(link, m_exeDir);
    QString why;
    std::optional<QUrl> url;
    if (resolved.startsWith(u'/')) {
        // A folder runs nothing: the desktop's file manager shows it.
        if (!resolved.contains(QChar(0)) && QFileInfo(resolved).isDir())
            url = QUrl::fromLocalFile(QFileInfo(resolved).absoluteFilePath());
        else
            url = safeDocument(resolved, &why);
    } else {
        url = safeWebAddress(resolved);
        why = QStringLiteral("only web and mail addresses and the full paths of documents are "
                             "opened");
    }
    if (!url)
        return {LaunchResult::Refused, refusal(resolved, why)};
    return m_starter->openWithDesktop(*url) ? LaunchResult{LaunchResult::Started, {}}
                                            : LaunchResult{LaunchResult::Failed, failure(resolved)};
}

// Any failed check gives the same reason, whichever test failed.
LaunchResult Launcher::openFolder(const QString &path)
{
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)) || !QFileInfo(path).isDir())
        return {LaunchResult::Refused, refusal(path, QStringLiteral("the folder does not exist"))};
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return m_starter->openWithDesktop(url) ? LaunchResult{LaunchResult::Started, {}}
                                           : LaunchResult{LaunchResult::Failed, failure(path)};
}

// message is set before the lookup, so a missing program and a failed start show the same warning.
// For an installed Edge and for Default it stays empty, and Default, having no program names, ends
// as NotInstalled.
LaunchResult Launcher::startBrowser(Browser browser, const QUrl &url)
{
    QString message;
    switch (browser) {
    case Browser::Firefox:
        message = QStringLiteral("Couldn't start Firefox - please change Browser.");
        break;
    case Browser::Chrome:
        message = QStringLiteral("Couldn't start Chrome - please change Browser.");
        break;
    case Browser::InternetExplorer:
    case Browser::Edge:
        // Internet Explorer never runs here, and Edge reports nothing when it cannot start: the
        // default browser takes the link instead so that the click is not lost.
        if (browser == Browser::InternetExplorer || !m_locator.isInstalled(Browser::Edge))
            return m_starter->openWithDesktop(url) ? LaunchResult{LaunchResult::Started, {}}
                                                   : LaunchResult{LaunchResult::Failed, {}};
        break;
    case Browser::Default:
        break;
    }
    const QString program = m_locator.path(browser);
    if (program.isEmpty())
        return {LaunchResult::NotInstalled, message};
    // The address is one argument and begins with its scheme, so it can never act as a switch.
    const QString arg = url.toString(QUrl::FullyEncoded);
    if (!m_starter->startDetached(program, {arg}))
        return {LaunchResult::Failed, message};
    return {LaunchResult::Started, {}};
}

// A link starting with "http" (which covers https, in the case as written) goes to a chosen
// browser after safeWebAddress. A name ending in "Export.html" goes to openPage. Everything else,
// including web addresses under Default, goes to openWithDesktop, which runs its own checks.
LaunchResult Launcher::openLink(const QString &link, Browser browser)
{
    if (link.startsWith(QStringLiteral("http")) && browser != Browser::Default) {
        const std::optional<QUrl> url = safeWebAddress(link);
        if (!url)
            return {LaunchResult::Refused, refusal(link, QStringLiteral("it is no web address"))};
        return startBrowser(browser, *url);
    }
    if (link.endsWith(QStringLiteral("Export.html")))
        return openPage(link, browser);
    return openWithDesktop(link);
}

// Under Default the path takes the desktop route, including the %exedir% resolution. Otherwise it
// must be an existing document, which is passed to the browser as a file: address.
LaunchResult Launcher::openPage(const QString &path, Browser browser)
{
    if (browser == Browser::Default)
        return openWithDesktop(path);
    QString why;
    const std::optional<QUrl> url = safeDocument(path, &why);
    if (!url)
        return {LaunchResult::Refused, refusal(path, why)};
    return startBrowser(browser, *url);
}

// Every refusal before the start reports NotInstalled, and only a start the system rejects reports
// Failed. Each message names the program, for example "Cannot start "/opt/tool": the file may not
// be run."
LaunchResult Launcher::startProgram(const QString &program, const QStringList &arguments,
                                    const QProcessEnvironment &environment)
{
    const auto cannot = [&program](LaunchResult::Status status, const QString &reason) {
        return LaunchResult{status,
                            QStringLiteral("Cannot start \"%1\": %2.").arg(program, reason)};
    };
    if (program.isEmpty())
        return cannot(LaunchResult::NotInstalled, QStringLiteral("the program was not found"));
    if (!QDir::isAbsolutePath(program) || program.contains(QChar(0)))
        return cannot(LaunchResult::NotInstalled,
                      QStringLiteral("it is not the full path of a program"));
    const QFileInfo info(program);
    if (!info.isFile())
        return cannot(LaunchResult::NotInstalled, QStringLiteral("the program was not found"));
    if (!info.isExecutable())
        return cannot(LaunchResult::NotInstalled, QStringLiteral("the file may not be run"));
    return m_starter->startDetached(info.absoluteFilePath(), arguments, environment)
               ? LaunchResult{LaunchResult::Started, {}}
               : cannot(LaunchResult::Failed, QStringLiteral("the system refused to run it"));
}
