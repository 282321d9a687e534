/*
 * Finds the companion programs at start-up in the user's settings, a machine INI file and the
 * program folder, and records what it found in a CompanionPrograms value. IniText flattens the
 * machine file into a lower-case "section\nname" map that machineValue queries, while userValue
 * asks the SettingsStore for "key/name". The constructor fills in the real file test and reader
 * when none is given and parses the machine file once, so locate may run any number of times.
 * findSchemlin and findCad try the user source before the machine source.
 */
#include "CompanionPrograms.h"

#include "SettingsStore.h"
#include "foundation/FileUtils.h"
#include "foundation/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

IniText IniText::parse(const QByteArray &text)
{
    IniText ini;
    QString section;
    // A file with "\r\n" endings leaves a '\r' on each line, and trimmed removes it.
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // "[ CAD/11.0 ]" gives the section "cad/11.0". Lines before any header get an empty
            // section.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // This skips lines without '=' and lines whose name is empty, such as "=x".
        if (eq <= 0)
            continue;
        // A trimmed line holds no '\n', so the separator cannot collide with a section or a name.
        const QString key = section + u'\n' + line.left(eq).trimmed().toLower();
        if (!ini.m_values.contains(key)) // the first of two equal names counts
            ini.m_values.insert(key, line.mid(eq + 1).trimmed());
    }
    return ini;
}

std::optional<QString> IniText::value(const QString &section, const QString &name) const
{
    const auto it = m_values.constFind(section.toLower() + u'\n' + name.toLower());
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

bool CompanionLocator::realFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

QByteArray CompanionLocator::realReadFile(const QString &path)
{
    QFile f(path);
    // Any path that fails the check or cannot be opened gives empty bytes, and these parse as an
    // empty INI.
    if (!FileUtils::isRegularFile(path) || !f.open(QIODevice::ReadOnly))
        return {};
    // A longer file is cut at 64 KiB.
    return f.read(64 * 1024);
}

CompanionLocator::CompanionLocator(Sources sources) : m_s(std::move(sources))
{
    if (!m_s.fileExists)
        m_s.fileExists = &CompanionLocator::realFileExists;
    if (!m_s.readFile)
        m_s.readFile = &CompanionLocator::realReadFile;
    // The machine file is only ever read; a missing one is an empty one.
    if (!m_s.machineFile.isEmpty())
        m_machine = IniText::parse(m_s.readFile(m_s.machineFile));
}

std::optional<QString> CompanionLocator::userValue(const QString &key, const QString &name) const
{
    const QString full = key + u'/' + name;
    // With no store the result is always "not found". Existence is tested first so that a stored
    // empty value still counts as present.
    if (!m_s.user || !m_s.user->ValueExists(full))
        return std::nullopt;
    return m_s.user->ReadString(full, QString());
}

std::optional<QString> CompanionLocator::machineValue(const QString &key, const QString &name) const
{
    return m_machine.value(key, name);
}

QString CompanionLocator::join(const QString &dir, QStringView relative)
{
    // For example, "/opt/x/" and "\bin\a.exe" give "/opt/x/bin/a.exe". The seam gets exactly one
    // slash when each side brings at most one.
    QString rel = relative.toString();
    rel.replace(u'\\', u'/');
    if (dir.endsWith(u'/') && rel.startsWith(u'/'))
        rel.remove(0, 1);
    else if (!dir.endsWith(u'/') && !rel.startsWith(u'/'))
        rel.prepend(u'/');
    return dir + rel;
}

void CompanionLocator::findSchemlin(CompanionPrograms &c) const
{
    const QString key = QStringLiteral("Schemlin");
    // Each edition: its own value, then its demo value; per user first, then per machine, each
    // read only while the edition is still missing.
    auto readEditions = [&](auto read) {
        // Once an edition is found it is skipped. A value naming a missing file still sets the
        // file name with found false, so a later demo value or the machine pass may replace it.
        auto one = [&](const char *name, QString &file, bool &found) {
            if (found)
                return;
            if (const auto v = read(key, QString::fromLatin1(name))) {
                file = *v;
                found = m_s.fileExists(file);
            }
        };
        one("ExePathP", c.SchemlinP5FileName, c.SchemlinP5_EXE_Found);
        one("ExePath", c.SchemlinS5FileName, c.SchemlinS5_EXE_Found);
        one("ExePathPDemo", c.SchemlinP5FileName, c.SchemlinP5_EXE_Found);
        one("ExePathDemo", c.SchemlinS5FileName, c.SchemlinS5_EXE_Found);
    };
    readEditions([this](const QString &k, const QString &n) { return userValue(k, n); });
    readEditions([this](const QString &k, const QString &n) { return machineValue(k, n); });
    // With one edition or none, the S5 name is used when found. Otherwise the P5 name is used,
    // which may be unfound or empty.
    if (!c.schemlinEditionMenu())
        c.SchemlinStartFileName =
            c.SchemlinS5_EXE_Found ? c.SchemlinS5FileName : c.SchemlinP5FileName;
}

void CompanionLocator::findCad(CompanionPrograms &c) const
{
    const QString starter = QStringLiteral("software/bin/x86/32/assistantredirector.exe");
    auto installDir = [](auto read) -> std::optional<QString> {
        const auto version = read(QStringLiteral("CAD"), QStringLiteral("Version"));
        // An empty version, or one holding '/', would point at a different section such as
        // "CAD/x/y", so it is rejected.
        if (!version || version->isEmpty() || version->contains(u'/'))
            return std::nullopt;
        return read(QStringLiteral("CAD/") + *version, QStringLiteral("InstallDir"));
    };
    if (const auto dir =
            installDir([this](const QString &k, const QString &n) { return userValue(k, n); })) {
        c.CadenasInstallDir = *dir;
        c.CadenasFileName = join(*dir, starter);
        // A per-user installation counts only if its starter exists. Otherwise the name is cleared
        // and the machine file is tried next.
        if (!m_s.fileExists(c.CadenasFileName))
            c.CadenasFileName.clear();
    }
    if (c.CadenasFileName.isEmpty()) {
        // Per machine the installation counts without its starter; starting it then fails
        // where it is started.
        if (const auto dir = installDir(
                [this](const QString &k, const QString &n) { return machineValue(k, n); })) {
            c.CadenasInstallDir = *dir;
            c.CadenasFileName = join(*dir, starter);
        }
    }

    if (!c.CadenasFileName.isEmpty()) {
        const IniText env =
            IniText::parse(m_s.readFile(join(c.CadenasInstallDir, u"Software/start.env")));
        // The data folder comes from the part manager's own file: only an absolute folder is
        // used, and what is found there is only ever started by path, never through a shell.
        const QString data = env.value(QStringLiteral("ENVIRONS"), QStringLiteral("CADENAS_DATA"))
                                 .value_or(QString());
        // CADCompareVBB holds the cleaned data folder only for a moment: the basket path is built
        // from it, and then it is replaced by the compare.vbb path.
        if (!data.isEmpty() && QDir::isAbsolutePath(data) && !data.contains(u'\0')) {
            c.CADCompareVBB = QDir::cleanPath(data);
            const QString basket =
                join(c.CADCompareVBB, u"23d-libs/kavro/script/qarto/cadbasket.exe");
            if (m_s.fileExists(basket))
                c.CADBasketFileName = basket;
            c.CADCompareVBB = join(c.CADCompareVBB, u"23d-libs/kavro/script/qarto/compare.vbb");
            c.cadCompare = m_s.fileExists(c.CADCompareVBB);
        }
    }
    const QString ownBasket = join(m_s.exeDir, u"CADBasket/CADBasket.exe");
    // The program folder's own basket is a fallback only. It is used when the data folder gave
    // none and a CAD starter name is set.
    if (c.CADBasketFileName.isEmpty() && !c.CadenasFileName.isEmpty() && m_s.fileExists(ownBasket))
        c.CADBasketFileName = ownBasket;
}

CompanionPrograms CompanionLocator::locate() const
{
    CompanionPrograms c;
    c.eplanClient = m_s.fileExists(join(m_s.exeDir, u"EplanDataPortal/EplanDataPortalExtern.exe"));
    findSchemlin(c);

    // xQarto is looked up in the user settings only, and a missing value leaves LocalxQartoFound
    // false.
    if (const auto bin = userValue(QStringLiteral("xQarto/App"), QStringLiteral("BinDirectory")))
        c.LocalxQartoFound = m_s.fileExists(join(*bin, u"xQartoServer.exe"));
    c.BrimoBinFile = userValue(QStringLiteral("Brimo"), QStringLiteral("Bin")).value_or(QString());

    findCad(c);

    // Without a browser locator all three browser flags stay false.
    if (m_s.browsers) {
        c.firefox = m_s.browsers->isInstalled(Browser::Firefox);
        c.chrome = m_s.browsers->isInstalled(Browser::Chrome);
        c.edge = m_s.browsers->isInstalled(Browser::Edge);
    }
    return c;
}
