#include "updater/link/tcp_transport.h"

#include <QElapsedTimer>

namespace ser48260 {

Tcp_Transport::Tcp_Transport(const QString &host, quint16 port, int connectTimeoutMs)
    : host_(host), port_(port), connectTimeoutMs_(connectTimeoutMs) {}

Tcp_Transport::~Tcp_Transport() {
    close();
}

bool Tcp_Transport::open(QString *error) {
    socket_ = std::make_unique<QTcpSocket>();
    socket_->connectToHost(host_, port_);
    if (!socket_->waitForConnected(connectTimeoutMs_)) {
        if (error)
            *error = socket_->errorString();
        socket_.reset();
        return false;
    }
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return true;
}

void Tcp_Transport::close() {
    if (socket_) {
        socket_->abort();
        socket_.reset();
    }
}

void Tcp_Transport::discard() {
    if (socket_)
        socket_->readAll();
}

bool Tcp_Transport::send(const QByteArray &bytes, int timeoutMs) {
    if (failed() || socket_->write(bytes) != bytes.size())
        return false;
    QElapsedTimer t;
    t.start();
    while (socket_->bytesToWrite() > 0) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !socket_->waitForBytesWritten(int(left)))
            return false;
    }
    return true;
}

QByteArray Tcp_Transport::receive(int timeoutMs) {
    if (failed())
        return {};
    if (socket_->bytesAvailable() == 0 && timeoutMs > 0)
        socket_->waitForReadyRead(timeoutMs);
    return socket_->readAll();
}

bool Tcp_Transport::failed() const {
    return !socket_ ||
           (socket_->state() != QAbstractSocket::ConnectedState && socket_->bytesAvailable() == 0);
}

} // namespace ser48260
