#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What the command line and the environment decide before any setting is read.
struct StartSwitches {
    bool Is_DemoMode = false;                // "-N": read no additional-information file
    std::array<bool, 10> Ignore_AddInfo{};   // "-1" to "-9": skip that file (index 1..9)
    bool anyParameter = false;               // any parameter at all turns the staff mode off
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
