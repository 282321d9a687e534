#include "CommandLine.h"

namespace CommandLine {

StartSwitches parse(const QStringList &args)
{
    StartSwitches s;
    s.anyParameter = !args.isEmpty();
    for (const QString &arg : args) {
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
