/*
 * Turns blocked signals into Qt signals: they stay pending until a signalfd reports them, and a
 * socket notifier reads that descriptor in the event loop. Blocking has to come first and with the
 * same set, since an unblocked signal takes its default action instead of waiting for the
 * descriptor. A later switch to a plain handler unblocks the stop signals in the calling thread,
 * and from then on a stop ends the process without the event loop.
 */
#include "common/stop_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstring>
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
        // The descriptor is non-blocking, so this drains what is pending and ends when nothing is
        // left to read.
        while (::read(m_fd, &info, sizeof info) == sizeof info) {
            if (info.ssi_signo == SIGUSR1) {
                Q_EMIT dumpRequested();
            } else {
                stop = true;
                m_lastSignal = int(info.ssi_signo);
            }
        }
        if (stop)
            Q_EMIT stopRequested();
    });
}

StopSignals::~StopSignals() {
    // The notifier goes before the descriptor is closed, so it never watches a closed or reused
    // number.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

QString StopSignals::signalName(int signal) {
    switch (signal) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QString::number(signal);
    }
}

namespace {
// Filled before the handler is installed and never changed after: the handler only reads them.
char hardStopLine[512];
size_t hardStopLineSize = 0;
char hardStopFile[4096];
int hardStopCode = 0;

// Limited to calls that are allowed inside a signal handler; _exit runs no destructors or exit
// handlers.
extern "C" void endAtOnce(int) {
    if (hardStopFile[0] != '\0')
        ::unlink(hardStopFile);
    if (hardStopLineSize > 0 && ::write(STDERR_FILENO, hardStopLine, hardStopLineSize) < 0) {
        // Nobody is left to tell.
    }
    ::_exit(hardStopCode);
}
} // namespace

void StopSignals::endAtOnceOnNext(int exitCode, const QByteArray &line, const QByteArray &removeFile) {
    hardStopCode = exitCode;
    hardStopLineSize = size_t(qMin<qsizetype>(line.size(), qsizetype(sizeof hardStopLine)));
    std::memcpy(hardStopLine, line.constData(), hardStopLineSize);
    hardStopFile[0] = '\0';
    // The added 1 copies the terminating null. A path of 4096 bytes or more is not taken, and no
    // file is removed then.
    if (removeFile.size() < qsizetype(sizeof hardStopFile))
        std::memcpy(hardStopFile, removeFile.constData(), size_t(removeFile.size()) + 1);
    struct sigaction action {};
    action.sa_handler = endAtOnce;
    sigemptyset(&action.sa_mask);
    sigset_t stops;
    sigemptyset(&stops);
    // Handlers first, unblocking after: a stop already pending is delivered at the unblocking and
    // must find the handler in place.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&stops, signal);
    }
    // Only this thread takes them now, so the handler runs even while it waits for a link thread.
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}
