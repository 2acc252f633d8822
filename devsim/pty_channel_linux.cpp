/*
 * Joins a pseudo-terminal to the channel base class: what a host writes is read from the master
 * and passed to bytesArrived(), and answers come back through rawWrite(). open() must succeed
 * first, as it makes the descriptors and the notifier that drives readMaster(). Both ways of
 * closing, a Close action in the base class or a read that fails, go through rawClose() and then
 * markClosed().
 */
#include "devsim/pty_channel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

PtyChannel::PtyChannel(BootDevice &device, int bytesPerSecond, QObject *parent)
    : SimChannel(device, bytesPerSecond, parent) {}

PtyChannel::~PtyChannel() {
    // Done here because the base destructor could no longer reach this override.
    rawClose();
}

bool PtyChannel::open(QString *error) {
    char name[256] = {};
    termios raw{};
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B115200);
    ::cfsetospeed(&raw, B115200);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        *error = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);
    // Watched only now, so our own open of the slave is not counted. Without a watch (the
    // user's inotify instances used up, say by many devices) the device still serves; only the
    // count is unknown.
    m_openWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_openWatch >= 0 && ::inotify_add_watch(m_openWatch, name, IN_OPEN) < 0) {
        ::close(m_openWatch);
        m_openWatch = -1;
    }
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyChannel::readMaster);
    return true;
}

int PtyChannel::hostOpens() {
    if (m_openWatch < 0)
        return -1;
    // Aligned because the events are read in place through the cast below.
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_openWatch, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
            m_hostOpens += (e->mask & IN_OPEN) ? 1 : 0;
            // len bytes of name follow the fixed header, so both make up the step to the next
            // event.
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    return m_hostOpens;
}

void PtyChannel::readMaster() {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            bytesArrived(QByteArray(buf, n));
            // An answer just sent may have ended in a Close, which leaves m_master at -1 and
            // nothing to read.
            if (isClosed())
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return;
        // EIO or end of file: the terminal is gone.
        rawClose();
        markClosed();
        return;
    }
}

void PtyChannel::rawWrite(const QByteArray &bytes) {
    if (m_master < 0)
        return;
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_master, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the host's queue is full: the rest is lost, as on a line
        p += n;
        left -= n;
    }
}

void PtyChannel::rawClose() {
    // The notifier goes before the descriptor it watches, so that it is not left watching a closed
    // one.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_openWatch >= 0)
        ::close(m_openWatch);
    // At -1 a second call, such as the destructor's after a Close, closes nothing, and rawWrite()
    // returns at once.
    m_master = m_slave = m_openWatch = -1;
}
