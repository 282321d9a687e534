#include "NetworkPresence.h"

#include <QNetworkInterface>

namespace NetworkPresence {
namespace {
std::function<bool()> &probe()
{
    static std::function<bool()> instance;
    return instance;
}
} // namespace

void setProbe(std::function<bool()> p)
{
    probe() = std::move(p);
}

bool connected()
{
    if (probe())
        return probe()();
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : all) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = i.addressEntries();
        for (const QNetworkAddressEntry &e : entries)
            if (!e.ip().isLinkLocal() && !e.ip().isLoopback())
                return true;
    }
    return false;
}

} // namespace NetworkPresence
