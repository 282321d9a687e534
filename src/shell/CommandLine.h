#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What the command line and the environment decide before any setting is read.
struct StartSwitches {
    bool Is_DemoMode = false;              // "-N": read no additional-information file
    std::array<bool, 10> Ignore_AddInfo{}; // "-1" to "-9": skip that file (index 1..9)
    bool anyParameter = false;             // any parameter at all turns the staff mode off
};

namespace CommandLine {
// args without the program name. A switch is "-" or "/" followed by exactly its text, any case.
StartSwitches parse(const QStringList &args);
// Staff mode: the maker's own Windows-style domain (exact case) and no parameter on the line.
bool staffMode(const QString &userDomain, const StartSwitches &switches);
// The maker's domain name as the environment spells it.
inline const QString &staffDomain()
{
    static const QString name = QStringLiteral("KAVRO");
    return name;
}
} // namespace CommandLine

// The staff mode and the two numbers that key customer files enciphered for one domain or one
// user, decided once at start.
struct UserNumbers {
    bool Ulvex_Visible = false;
    qint32 ShortUserDomainInt = 0;
    qint32 ShortUserIDINT = 0;
    QString userIdText; // four digits, shown in `LabelUserID`

    // "D-" and the domain number, shown in `LabelUserDomain`.
    QString domainLabel() const
    {
        return QStringLiteral("D-") + QString::number(ShortUserDomainInt);
    }

    struct Environment {
        QString userDomain; // USERDOMAIN, empty when unset
        QString hostDomain; // the host's DNS domain, may be empty
        QString hostName;   // the host name, may carry its domain
        QString userName;   // GetUserFromWindows()
    };
    // USERDOMAIN is rarely set on Linux, and without it every user anywhere would share one domain
    // key: the key's domain is USERDOMAIN, else the host's domain, else the short host name. The
    // staff mode looks at USERDOMAIN only.
    static QString keyDomain(const Environment &env);
    static UserNumbers derive(const Environment &env, const StartSwitches &switches);
    // userName: GetUserFromWindows().
    static Environment currentEnvironment(const QString &userName);
};
