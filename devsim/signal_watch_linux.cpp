/*
 * Receives process signals through a signalfd and passes them on as Qt signals from the event
 * loop. block() has to come first, as an unblocked signal would still take its default action;
 * both steps use the same set.
 */
#include "devsim/signal_watch.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

static sigset_t watchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGUSR1);
    return set;
}

void SignalWatch::block() {
    const sigset_t set = watchedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SignalWatch::SignalWatch(QObject *parent) : QObject(parent) {
    const sigset_t set = watchedSignals();
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        qFatal("devsim: signalfd failed");
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info{};
        // One wake-up may stand for several pending signals, so records are read until the
        // non-blocking read finds no more. SIGUSR1 asks for a dump, the other three for a stop.
        while (::read(m_fd, &info, sizeof info) == sizeof info) {
            if (info.ssi_signo == SIGUSR1)
                Q_EMIT dumpRequested();
            else
                Q_EMIT stopRequested();
        }
    });
}

SignalWatch::~SignalWatch() {
    delete m_notifier;
    ::close(m_fd);
}
