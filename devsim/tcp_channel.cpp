#include "devsim/tcp_channel.h"

#include <QTcpSocket>

#include <sys/socket.h>

TcpChannel::TcpChannel(BootDevice &device, int bytesPerSecond, QTcpSocket *socket, QObject *parent)
    : SimChannel(device, bytesPerSecond, parent), m_socket(socket) {
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { bytesArrived(m_socket->readAll()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { markClosed(); });
}

// Straight to the socket: QTcpSocket's buffered write arms a write notifier and disarms it once
// flushed, and the event loop pays for that change with a search through every descriptor it
// watches, for every slice of every wire.
void TcpChannel::rawWrite(const QByteArray &bytes) {
    const qintptr fd = m_socket->socketDescriptor();
    if (fd < 0)
        return;
    // What the socket does not take is lost, as a line loses what the host does not read in
    // time; a host gone is seen by the socket's own read notifier.
    (void)::send(int(fd), bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void TcpChannel::rawClose() {
    // abort() closes at once and discards bytes still waiting to be sent.
    m_socket->abort();
}
