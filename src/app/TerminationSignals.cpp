/*
 * Turns SIGTERM and SIGINT into received() through a socket pair whose read end a QSocketNotifier
 * watches.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
using Handler = void (*)(int);
Handler previousTerm = SIG_DFL, previousInt = SIG_DFL;

void onTerminate(int)
{
    const char c = 1;
    // A failed write is ignored.
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}
} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // A pair already held by another instance, or a failed socketpair, leaves no handler installed
    // and the destructor idle.
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
        char c;
        // Drains the byte so the notifier stops firing.
        [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
        Q_EMIT received();
    });
    previousTerm = std::signal(SIGTERM, onTerminate);
    previousInt = std::signal(SIGINT, onTerminate);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    std::signal(SIGTERM, previousTerm);
    std::signal(SIGINT, previousInt);
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
