#include "common/stop_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

static sigset_t watchedSignals(StopSignals::Set which) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    if (which == StopSignals::Set::StopAndDump)
        sigaddset(&set, SIGUSR1);
    return set;
}

void StopSignals::block(Set which) {
    const sigset_t set = watchedSignals(which);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignals::StopSignals(Set which, QObject *parent) : QObject(parent) {
    const sigset_t set = watchedSignals(which);
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        return;
    m_listening = true;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Several stops pending at once are one stop; every dump asked for is one dump.
        signalfd_siginfo info{};
        bool stop = false;
        while (::read(m_fd, &info, sizeof info) == sizeof info) {
            if (info.ssi_signo == SIGUSR1)
                Q_EMIT dumpRequested();
            else
                stop = true;
        }
        if (stop)
            Q_EMIT stopRequested();
    });
}

StopSignals::~StopSignals() {
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}
