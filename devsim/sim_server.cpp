/*
 * Runs one simulated device: its memory, the frame handler over it, and the channels that reach
 * it. start() checks the file paths, loads the images and then opens the pseudo-terminal and the
 * TCP port, so that the memory is ready before a host can send a frame. The channels share the one
 * device, and so its frame counts. Once watchStdin() was called, readStdin() cuts standard input
 * into lines and prints what command() answers to each.
 */
#include "devsim/sim_server.h"

#include "devsim/pty_channel.h"
#include "devsim/tcp_channel.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <unistd.h>

SimServer::SimServer(const SimOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_device(m_memory) {
    m_device.faults() = m_options.faults;
    m_device.setAckEnd(m_options.ackEnd);
    m_device.setVerbose(m_options.verbose);
    // 115200 baud gives 11520 bytes per second, and baud 0 gives 0, which turns the wire emulation
    // off.
    m_bytesPerSecond = m_options.baud / 10; // start bit, 8 data bits, stop bit
}

SimServer::~SimServer() = default;

bool SimServer::start(QString *error) {
    // A FIFO would hold the simulator before it listens for signals; a folder is no memory image.
    for (const QString &path : {m_options.loadProgram, m_options.loadExternal, m_options.dumpProgram,
                                m_options.dumpExternal}) {
        const QFileInfo info(path);
        // A path that does not exist passes, as a dump may create it, but a link to nothing is
        // refused: it is a link and not a file.
        if (!path.isEmpty() && (info.exists() || info.isSymLink()) && !info.isFile()) {
            *error = QStringLiteral("%1 is not a regular file").arg(path);
            return false;
        }
    }
    if (!m_options.loadProgram.isEmpty() && !m_memory.load(boot::AreaProgram, m_options.loadProgram, error))
        return false;
    if (!m_options.loadExternal.isEmpty() &&
        !m_memory.load(boot::AreaExternal, m_options.loadExternal, error))
        return false;
    if (m_options.pty) {
        m_pty = new PtyChannel(m_device, m_bytesPerSecond, this);
        m_pty->setSliceMs(m_options.sliceMs);
        if (!m_pty->open(error))
            return false;
    }
    if (m_options.tcpPort >= 0) {
        m_tcp = new QTcpServer(this);
        connect(m_tcp, &QTcpServer::newConnection, this, &SimServer::acceptClients);
        if (!m_tcp->listen(QHostAddress(m_options.bindAddress), quint16(m_options.tcpPort))) {
            *error = QStringLiteral("cannot listen on %1:%2: %3")
                         .arg(m_options.bindAddress)
                         .arg(m_options.tcpPort)
                         .arg(m_tcp->errorString());
            return false;
        }
    }
    return true;
}

QString SimServer::ptyPath() const {
    return m_pty ? m_pty->slavePath() : QString();
}

// With port 0 asked for, this is the port the system chose; 0 means that no server listens.
quint16 SimServer::tcpPort() const {
    return m_tcp ? m_tcp->serverPort() : 0;
}

void SimServer::acceptClients() {
    // One signal may stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket *s = m_tcp->nextPendingConnection()) {
        ++m_connections;
        auto *channel = new TcpChannel(m_device, m_bytesPerSecond, s, this);
        channel->setSliceMs(m_options.sliceMs);
        // closed() is emitted from inside the channel's own methods, so the channel is deleted
        // later from the event loop and not on the spot.
        connect(channel, &SimChannel::closed, channel, &QObject::deleteLater);
        // Closing "the port" also stops listening, as a device that went away would.
        if (m_options.faults.closeAt > 0)
            connect(channel, &SimChannel::closed, m_tcp, &QTcpServer::close);
    }
}

// Addresses are hexadecimal without needing a prefix: 100 means 256.
static bool parseAddress(const QString &text, quint32 *out) {
    bool ok = false;
    *out = text.toUInt(&ok, 16);
    return ok;
}

QString SimServer::command(const QString &line) {
    // Words are cut at spaces, so a file name in a dump command cannot hold one.
    const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty())
        return QString();
    QString error;
    if (w[0] == u"quit") {
        Q_EMIT quitRequested();
        return QStringLiteral("bye");
    }
    if (w[0] == u"stats")
        return QStringLiteral("stats frames %1 refused %2")
            .arg(m_device.framesReceived())
            .arg(m_device.framesRefused());
    // What a host asked of the memory: a read-only host sends no write or erase.
    if (w[0] == u"frames")
        return QStringLiteral("frames read %1 write %2 erase %3")
            .arg(m_device.framesOf(boot::CmdRead))
            .arg(m_device.framesOf(boot::CmdWrite))
            .arg(m_device.framesOf(boot::CmdErase));
    // Whether a host reached the device at all, frames or none.
    if (w[0] == u"opens") {
        // A device without a pseudo-terminal counts 0 here; -1 makes the whole sum unknown, as the
        // TCP connections alone would read as a full count.
        const int ptyOpens = m_pty ? m_pty->hostOpens() : 0;
        if (ptyOpens < 0)
            return QStringLiteral("opens unknown (the pseudo-terminal cannot be watched)");
        return QStringLiteral("opens %1").arg(ptyOpens + m_connections);
    }
    if (w[0] == u"dump" && w.size() == 1)
        return (dumpAll ? dumpAll(&error) : dumpConfigured(&error)) ? QStringLiteral("dumped")
                                                                    : QStringLiteral("error ") + error;
    if (w[0] == u"dump" && (w.size() == 3 || w.size() == 5) && (w[1] == u"program" || w[1] == u"external")) {
        const quint8 area = w[1] == u"program" ? boot::AreaProgram : boot::AreaExternal;
        quint32 start = 0;
        // The end address is included: a memory of 256 bytes ends at 255.
        quint32 end = quint32(m_memory.area(area)->size() - 1);
        if (w.size() == 5 && (!parseAddress(w[3], &start) || !parseAddress(w[4], &end)))
            return QStringLiteral("error bad address");
        if (!m_memory.dump(area, start, end, w[2], &error))
            return QStringLiteral("error ") + error;
        return QStringLiteral("dumped ") + w[2];
    }
    return QStringLiteral("error unknown command: ") + line;
}

bool SimServer::dumpConfigured(QString *error) const {
    bool ok = true;
    // Both files are tried even when the first fails; ok stays false once one did.
    if (!m_options.dumpProgram.isEmpty())
        ok &=
            m_memory.dump(boot::AreaProgram, 0, DeviceMemory::programSize - 1, m_options.dumpProgram, error);
    if (!m_options.dumpExternal.isEmpty())
        ok &= m_memory.dump(boot::AreaExternal, 0, DeviceMemory::externalSize - 1, m_options.dumpExternal,
                            error);
    return ok;
}

void SimServer::watchStdin() {
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &SimServer::readStdin);
}

void SimServer::readStdin() {
    char buf[1024];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
        // At end of input the descriptor stays readable, so an enabled notifier would fire again
        // and again.
        m_stdin->setEnabled(false);
        Q_EMIT quitRequested();
        return;
    }
    m_stdinLine.append(buf, n);
    qsizetype nl;
    // A read may hold part of a command or several. After "stats" with no newline nothing runs;
    // the text waits in m_stdinLine for the rest.
    while ((nl = m_stdinLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(m_stdinLine.left(nl)).trimmed();
        m_stdinLine.remove(0, nl + 1);
        const QString answer = command(line);
        if (!answer.isEmpty()) {
            std::fputs(qPrintable(answer + u'\n'), stdout);
            // Flushed because with a pipe the answer would otherwise stay in the buffer while the
            // caller waits for it.
            std::fflush(stdout);
        }
    }
}
