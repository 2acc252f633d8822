/*
 * Carries the link's bytes over a TCP socket with blocking calls that have time limits. open must
 * succeed first; without a socket send gives false and receive gives nothing. receiveExpecting
 * saves wake-ups by raising the socket's read mark for one wait.
 */
#include "updater/link/tcp_transport.h"

#include "updater/link/socket_low_water.h"

#include <QElapsedTimer>

namespace ser48260 {

TcpTransport::TcpTransport(const QString &host, quint16 port, int connectTimeoutMs)
    : m_host(host), m_port(port), m_connectTimeoutMs(connectTimeoutMs) {}

TcpTransport::~TcpTransport() {
    close();
}

bool TcpTransport::open(QString *error) {
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(m_host, m_port);
    if (!m_socket->waitForConnected(m_connectTimeoutMs)) {
        if (error)
            *error = m_socket->errorString();
        m_socket.reset();
        return false;
    }
    // Turns off the system's gathering of small writes, so a short frame leaves at once.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket->setReadBufferSize(inputBufferBytes);
    return true;
}

void TcpTransport::close() {
    if (m_socket) {
        // Closes at once and drops unsent bytes instead of waiting for them.
        m_socket->abort();
        m_socket.reset();
    }
}

void TcpTransport::discard() {
    if (m_socket)
        m_socket->readAll();
}

bool TcpTransport::send(const QByteArray &bytes, int timeoutMs) {
    if (failed() || m_socket->write(bytes) != bytes.size())
        return false;
    QElapsedTimer t;
    t.start();
    while (m_socket->bytesToWrite() > 0) {
        // One limit for the whole frame, shared by all the waits.
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !m_socket->waitForBytesWritten(int(left)))
            return false;
    }
    return true;
}

QByteArray TcpTransport::receive(int timeoutMs) {
    if (failed())
        return {};
    if (m_socket->bytesAvailable() == 0 && timeoutMs > 0)
        m_socket->waitForReadyRead(timeoutMs);
    return m_socket->read(inputBufferBytes);
}

QByteArray TcpTransport::receiveExpecting(int expected, int timeoutMs) {
    if (failed())
        return {};
    // With 100 bytes expected and 40 already buffered, the mark is set to 60.
    const qint64 missing = expected - m_socket->bytesAvailable();
    const qintptr socket = m_socket->socketDescriptor();
    if (missing <= 1 || timeoutMs <= 0 || !setReadLowWater(socket, int(missing)))
        return receive(timeoutMs);
    const bool all = m_socket->waitForReadyRead(timeoutMs);
    // The mark stays on the socket until changed, so it goes back to 1 or later waits would sleep
    // through short replies.
    setReadLowWater(socket, 1);
    // Whatever came short of the mark is still with the system: fetch it, a short reply is news.
    if (!all)
        m_socket->waitForReadyRead(0);
    return m_socket->read(inputBufferBytes);
}

bool TcpTransport::failed() const {
    // A closed connection does not count as failed while received bytes are still unread.
    return !m_socket ||
           (m_socket->state() != QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0);
}

} // namespace ser48260
