/*
 * Reads SIGTERM, SIGINT and SIGHUP from a signalfd and passes them on as a Qt signal, so no code
 * runs inside a signal handler. Without block() first, the default action would end the process
 * before the descriptor delivers anything.
 */
#include "updater/fleet/stop_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tcp48260 {

static sigset_t stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

void StopSignals::block() {
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignals::StopSignals(QObject *parent) : QObject(parent) {
    const sigset_t set = stopSignals();
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        return; // no way to hear them: the signals stay blocked and the run goes on to its end
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info{};
        bool stop = false;
        // Drains everything pending into one stopRequested. SFD_NONBLOCK makes the last read
        // return instead of waiting.
        while (::read(m_fd, &info, sizeof info) == sizeof info)
            stop = true;
        if (stop)
            Q_EMIT stopRequested();
    });
}

StopSignals::~StopSignals() {
    // The notifier must go before the descriptor it watches is closed.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace tcp48260
