#include "updater/link/serial_transport.h"

#include <QElapsedTimer>

namespace ser48260 {

Serial_Transport::Serial_Transport(const QString &portName) : name_(portName) {}

Serial_Transport::~Serial_Transport() {
    close();
}

bool Serial_Transport::open(QString *error) {
    port_ = std::make_unique<QSerialPort>();
    port_->setBaudRate(QSerialPort::Baud115200);
    port_->setDataBits(QSerialPort::Data8);
    port_->setPortName(name_);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    if (!port_->open(QIODevice::ReadWrite)) {
        if (error)
            *error = port_->errorString();
        port_.reset();
        return false;
    }
    if (!port_->setDataTerminalReady(true)) {
        // A pseudo-terminal has no modem lines; the port itself works.
        if (port_->error() != QSerialPort::UnsupportedOperationError) {
            if (error)
                *error = port_->errorString();
            port_->close();
            port_.reset();
            return false;
        }
        port_->clearError();
    }
    port_->setRequestToSend(false);
    port_->clearError();
    return true;
}

void Serial_Transport::close() {
    if (port_) {
        port_->close();
        port_.reset();
    }
}

void Serial_Transport::discard() {
    if (!port_)
        return;
    port_->clear(QSerialPort::AllDirections);
    port_->readAll();
    port_->clearError();
}

bool Serial_Transport::send(const QByteArray &bytes, int timeoutMs) {
    if (!port_ || failed_)
        return false;
    if (port_->write(bytes) != bytes.size()) {
        failed_ = true;
        return false;
    }
    QElapsedTimer t;
    t.start();
    while (port_->bytesToWrite() > 0) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !port_->waitForBytesWritten(int(left))) {
            checkError();
            return !failed_ && port_->bytesToWrite() == 0;
        }
    }
    return true;
}

QByteArray Serial_Transport::receive(int timeoutMs) {
    if (!port_ || failed_)
        return {};
    if (port_->bytesAvailable() == 0 && timeoutMs > 0)
        port_->waitForReadyRead(timeoutMs);
    const QByteArray got = port_->readAll();
    checkError();
    return got;
}

bool Serial_Transport::failed() const {
    return failed_ || !port_;
}

void Serial_Transport::checkError() {
    switch (port_->error()) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        port_->clearError();
        break;
    default:
        // Resource, read and write errors mean the device is gone.
        failed_ = true;
        break;
    }
}

} // namespace ser48260
