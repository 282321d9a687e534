#include "AdditionalSettings.h"

#include "foundation/FileUtils.h"
#include "foundation/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString withSlash(const QString &dir)
{
    return dir.endsWith(u'/') || dir.endsWith(u'\\') ? dir : dir + u'/';
}

// Trailing blanks and control characters go, as the command was always trimmed.
QString trimmedEnd(QString s)
{
    while (!s.isEmpty() && s.back().unicode() <= 32)
        s.chop(1);
    return s;
}

QString expandEnvironment(const QString &text, const QProcessEnvironment &env)
{
    static const QRegularExpression ref(QStringLiteral("%([A-Za-z_][A-Za-z0-9_]*)%"));
    QString out;
    qsizetype last = 0;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        if (!env.contains(name))
            continue;
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        out += env.value(name);
        last = m.capturedEnd();
    }
    return out + QStringView(text).sliced(last);
}

// Windows-style splitting: blanks separate, double quotes group, "" inside quotes is a quote.
QStringList splitArguments(const QString &text)
{
    QStringList args;
    QString current;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
            any = true;
        } else if (!quoted && c.isSpace()) {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    return args;
}

// One pass over the template: a value put in is never searched for placeholders again.
// optionLike (when given) is set when a value begins the result with "-": nothing of the
// administrator's stands before it, so the program would take the text as an option.
QString substitute(const QString &templ, const QuickStartCommand::Values &v, bool encode,
                   bool *optionLike = nullptr)
{
    const QString typeShort = v.type.section(u'-', 0, 0);
    const std::pair<QString, const QString *> placeholders[] = {
        {QStringLiteral("%partno%"), &v.partNo}, {QStringLiteral("%typeshort%"), &typeShort},
        {QStringLiteral("%type%"), &v.type},     {QStringLiteral("%edit1%"), &v.edit1},
        {QStringLiteral("%edit2%"), &v.edit2},
    };
    QString out;
    auto put = [encode, &out, optionLike](const QString &value) {
        if (optionLike && out.isEmpty() && value.startsWith(u'-'))
            *optionLike = true;
        return encode ? QString::fromLatin1(QUrl::toPercentEncoding(value)) : value;
    };
    for (qsizetype i = 0; i < templ.size();) {
        bool hit = false;
        if (templ[i] == u'%') {
            for (const auto &[name, value] : placeholders) {
                if (QStringView(templ).sliced(i).startsWith(name)) {
                    out += put(*value);
                    i += name.size();
                    hit = true;
                    break;
                }
            }
            if (!hit && QStringView(templ).sliced(i).startsWith(u"%exedir%", Qt::CaseInsensitive)) {
                QString dir = v.exeDir;
                while (dir.endsWith(u'/'))
                    dir.chop(1);
                out += put(dir);
                i += 8;
                hit = true;
            }
        }
        if (!hit)
            out += templ[i++];
    }
    return out;
}
} // namespace

QuickStartCommand QuickStartCommand::parse(const QString &commandText,
                                           const QProcessEnvironment &environment)
{
    QuickStartCommand c;
    c.m_text = trimmedEnd(expandEnvironment(commandText, environment)).trimmed();
    if (c.m_text.startsWith(u"http")) {
        c.m_kind = Kind::Web;
        return c;
    }
    // A command naming a program, by its path or on the search path, starts it with the rest as
    // its arguments; anything else (a document, a folder) goes to the desktop's opener.
    QStringList args = splitArguments(c.m_text);
    const QString first = args.value(0);
    QString program;
    if (QDir::isAbsolutePath(first)) {
        const QFileInfo info(first);
        if (info.isFile() && info.isExecutable())
            program = first;
    } else if (!first.isEmpty() && !first.contains(u'/') && !first.contains(u'%')) {
        const QStringList path =
            environment.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
        program = QStandardPaths::findExecutable(first, path);
    }
    if (!program.isEmpty() || c.m_text.contains(u"Brimo")) {
        if (!program.isEmpty())
            args[0] = program;
        c.m_kind = Kind::Program;
        c.m_arguments = args;
    }
    return c;
}

QuickStartCommand::Filled QuickStartCommand::fill(const Values &values) const
{
    Filled f;
    f.kind = m_kind;
    switch (m_kind) {
    case Kind::Web:
        f.url = QUrl(substitute(m_text, values, true));
        break;
    case Kind::Program:
        for (const QString &arg : m_arguments)
            f.arguments << substitute(arg, values, false, &f.optionLike);
        f.program = f.arguments.isEmpty() ? QString() : f.arguments.takeFirst();
        break;
    case Kind::Open:
        f.target = substitute(m_text, values, false, &f.optionLike);
        break;
    }
    return f;
}

namespace {
// Why another user could change or replace path (a file, or with isFolder a folder's entries),
// or empty. stat follows a link: what counts is the file that would be read.
QString changeableByOthers(const QString &path, bool isFolder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("%1 cannot be checked (%2)")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    const QString what = isFolder ? QStringLiteral("the folder %1").arg(path) : path;
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user").arg(what);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 can be changed by other users").arg(what);
    return {};
}
} // namespace

QString AdditionalSettings::quickStartGuard(const QString &file, const QStringList &pictures)
{
    // Whoever may replace any link on the way could lead it elsewhere.
    constexpr int kMaxLinks = 16;
    QStringList folders;
    const auto addFolderOf = [&folders](const QString &named) {
        const QString folder = QFileInfo(named).absolutePath();
        if (!named.isEmpty() && !folders.contains(folder))
            folders << folder;
    };
    for (const QString &path : QStringList{file} + pictures) {
        if (QString why = changeableByOthers(path, false); !why.isEmpty())
            return why;
        // The folder of the name, of every link on the way, and of the file it leads to.
        QString step = path;
        for (int links = 0; QFileInfo(step).isSymLink(); ++links) {
            if (links == kMaxLinks)
                return QStringLiteral("%1 leads through too many links").arg(path);
            addFolderOf(step);
            step = QFileInfo(step).symLinkTarget();
        }
        addFolderOf(step);
        addFolderOf(QFileInfo(path).canonicalFilePath());
    }
    for (const QString &folder : folders)
        if (QString why = changeableByOthers(folder, true); !why.isEmpty())
            return why;
    return {};
}

AdditionalSettings AdditionalSettings::read(const QString &exeDir, const QString &machineDir,
                                            const FolderProbe &isDir)
{
    AdditionalSettings s;
    s.FolderLocation = withSlash(exeDir);
    for (const QString &dir : {withSlash(exeDir), withSlash(machineDir)}) {
        if (QFileInfo::exists(dir + QLatin1String(kFileName))) {
            s.file = dir + QLatin1String(kFileName);
            break;
        }
    }
    if (s.file.isEmpty())
        return s;
    if (FileUtils::isSpecialFile(s.file)) {
        s.skippedFiles << s.file;
        s.file.clear();
        return s;
    }
    // Checked before it is read: once it passes, no other user can swap it for the read.
    const QString fileRefusal = quickStartGuard(s.file, {});
    const auto ini = IniFile::load(s.file, 1024 * 1024);
    if (!ini)
        return s;
    const QString section = QStringLiteral("Settings");
    const QString fileDir = QFileInfo(s.file).path() + u'/';

    std::vector<QuickStartButton> buttons;
    QStringList pictures;
    for (int n = 1; n <= 20; ++n) {
        QuickStartButton b;
        b.number = n;
        b.command = ini->ReadString(section, QStringLiteral("QuickStart%1").arg(n), {});
        b.picture = fileDir + QStringLiteral("QuickStart%1.bmp").arg(n);
        if (!b.command.isEmpty() && FileUtils::isSpecialFile(b.picture))
            s.skippedFiles << b.picture;
        // A missing picture leaves the button hidden; an unreadable one too, once the guard
        // below has trusted the file.
        if (b.command.isEmpty() || !FileUtils::isRegularFile(b.picture))
            continue;
        b.closeOnStart = ini->ReadBool(section, QStringLiteral("CloseOnStart%1").arg(n), true);
        buttons.push_back(b);
        pictures << b.picture;
    }
    if (!buttons.empty())
        s.quickStartRefusal =
            fileRefusal.isEmpty() ? quickStartGuard(s.file, pictures) : fileRefusal;
    s.quickStartRefused = !s.quickStartRefusal.isEmpty();
    // A missing or unreadable picture leaves the button hidden; start-up goes on.
    for (const QuickStartButton &b : buttons)
        if (!s.quickStartRefused && !QImageReader(b.picture).read().isNull())
            s.buttons.push_back(b);

    const QString folder = ini->ReadString(section, QStringLiteral("FolderLocation"), {});
    if (folder.isEmpty())
        return s;
    const QString location = withSlash(folder);
    if (isDir(location).value_or(false)) {
        s.FolderLocation = location;
        s.AdditionalSettingsDescription =
            u' ' + ini->ReadString(section, QStringLiteral("Description"), {});
    } else {
        s.missingFolder = folder;
        s.AdditionalSettingsDescription =
            u' ' + ini->ReadString(section, QStringLiteral("DescriptionLocalUsage"), {});
    }
    return s;
}
