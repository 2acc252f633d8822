#include "devsim/tcp_channel.h"

#include <QTcpSocket>

Tcp_Channel::Tcp_Channel(Boot_Device &device, int bytesPerSecond, QTcpSocket *socket, QObject *parent)
    : Sim_Channel(device, bytesPerSecond, parent), m_socket(socket) {
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { bytesArrived(m_socket->readAll()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { markClosed(); });
}

void Tcp_Channel::rawWrite(const QByteArray &bytes) {
    m_socket->write(bytes);
}

void Tcp_Channel::rawClose() {
    m_socket->abort();
}
