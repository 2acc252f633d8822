/*
 * Links one TCP client to the device: received bytes go to bytesArrived(), and replies leave
 * through rawWrite().
 */
#include "devsim/tcp_channel.h"

#include <QTcpSocket>

TcpChannel::TcpChannel(BootDevice &device, int bytesPerSecond, QTcpSocket *socket, QObject *parent)
    : SimChannel(device, bytesPerSecond, parent), m_socket(socket) {
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { bytesArrived(m_socket->readAll()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { markClosed(); });
}

void TcpChannel::rawWrite(const QByteArray &bytes) {
    m_socket->write(bytes);
}

void TcpChannel::rawClose() {
    // abort() closes at once and discards bytes still waiting to be sent.
    m_socket->abort();
}
