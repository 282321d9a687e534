/*
 * Turns the start arguments into switches and derives the staff flag and the two user numbers from
 * the environment. The anyParameter result of parse feeds staffMode, which derive calls while it
 * fills UserNumbers, and currentEnvironment gathers the values that derive reads.
 */
#include "CommandLine.h"

#include "foundation/TextCipher.h"

#include <QHostInfo>
#include <QSysInfo>

namespace CommandLine {

StartSwitches parse(const QStringList &args)
{
    StartSwitches s;
    // Every argument counts here, even one skipped below, so any argument turns staff mode off.
    s.anyParameter = !args.isEmpty();
    for (const QString &arg : args) {
        // Only two-character arguments count: "-N" or "/n" sets demo mode, but "-NX" and "N" are
        // skipped, and so is "-0".
        if (arg.size() != 2 || (arg[0] != u'-' && arg[0] != u'/'))
            continue;
        const QChar c = arg[1];
        if (c == u'N' || c == u'n')
            s.Is_DemoMode = true;
        else if (c >= u'1' && c <= u'9')
            s.Ignore_AddInfo[size_t(c.unicode() - u'0')] = true;
    }
    return s;
}

bool staffMode(const QString &userDomain, const StartSwitches &switches)
{
    return !switches.anyParameter && userDomain == staffDomain();
}

} // namespace CommandLine

QString UserNumbers::keyDomain(const Environment &env)
{
    if (!env.userDomain.isEmpty())
        return env.userDomain;
    if (!env.hostDomain.isEmpty())
        return env.hostDomain;
    // The host name "pc7.corp.lan" gives "pc7", and a name without a dot comes back whole.
    return env.hostName.section(u'.', 0, 0);
}

UserNumbers UserNumbers::derive(const Environment &env, const StartSwitches &switches)
{
    UserNumbers n;
    n.Ulvex_Visible = CommandLine::staffMode(env.userDomain, switches);
    n.ShortUserDomainInt = TextCipher::ShortUserDomainInt(keyDomain(env));
    n.userIdText = TextCipher::shortNumberText(env.userName, TextCipher::userNumberRule);
    // toInt gives 0 when the text is not a plain number.
    n.ShortUserIDINT = n.userIdText.toInt();
    return n;
}

UserNumbers::Environment UserNumbers::currentEnvironment(const QString &userName)
{
    return {qEnvironmentVariable("USERDOMAIN"), QHostInfo::localDomainName(),
            QSysInfo::machineHostName(), userName};
}
