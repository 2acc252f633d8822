#include "updater/link/serial_transport.h"

#include "updater/link/port_node.h"
#include "updater/link/port_open_error.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

namespace ser48260 {

namespace {

// The port's refusal in words a user can act on.
QString openFailureText(const QSerialPort &port, const QString &name) {
    PortOpenFailure failure;
    // Kept for errors that match neither case below, where the kind stays Other.
    failure.systemText = port.errorString();
    switch (port.error()) {
    case QSerialPort::PermissionError:
        failure.kind = PortOpenFailure::Kind::PermissionDenied;
        break;
    case QSerialPort::DeviceNotFoundError:
        failure.kind = PortOpenFailure::Kind::NotFound;
        break;
    default:
        break;
    }
    // Must come before the text is chosen, as it may change the kind: on Windows PermissionDenied
    // becomes Busy here.
    inspectPortNode(name, failure);
    return portOpenReason(failure);
}

} // namespace

SerialTransport::SerialTransport(const QString &portName) : m_name(portName) {}

SerialTransport::~SerialTransport() {
    close();
}

bool SerialTransport::open(QString *error) {
    // Qt would open "/dev/" and say "Is a directory".
    if (m_name.isEmpty()) {
        if (error)
            *error = QStringLiteral("no port given");
        return false;
    }
    m_port = std::make_unique<QSerialPort>();
    m_port->setBaudRate(QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setPortName(m_name);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setReadBufferSize(inputBufferBytes);
    if (!m_port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = openFailureText(*m_port, m_name);
        m_port.reset();
        return false;
    }
    // The device needs neither line to talk. A pseudo-terminal has no modem lines, and Wine's COM
    // ports and some USB adapter drivers refuse the change with an unknown error: the data lines
    // still work, so only the refusal is noted.
    m_remark.clear();
    QStringList refused;
    if (!m_port->setDataTerminalReady(true)) {
        if (m_port->error() != QSerialPort::UnsupportedOperationError)
            refused << QStringLiteral("raise DTR (%1)").arg(m_port->errorString());
        m_port->clearError();
    }
    if (!m_port->setRequestToSend(false)) {
        if (m_port->error() != QSerialPort::UnsupportedOperationError)
            refused << QStringLiteral("lower RTS (%1)").arg(m_port->errorString());
    }
    m_port->clearError();
    if (!refused.isEmpty())
        m_remark = QStringLiteral("the adapter refused to %1; going on without it")
                       .arg(refused.join(QStringLiteral(" and to ")));
    return true;
}

QString SerialTransport::openRemark() const {
    return m_remark;
}

void SerialTransport::close() {
    if (m_port) {
        m_port->close();
        m_port.reset();
    }
}

void SerialTransport::discard() {
    if (!m_port)
        return;
    // Drops what waits in both directions, so unsent output goes too.
    m_port->clear(QSerialPort::AllDirections);
    m_port->readAll();
    m_port->clearError();
}

bool SerialTransport::send(const QByteArray &bytes, int timeoutMs) {
    if (!m_port || m_failed)
        return false;
    if (m_port->write(bytes) != bytes.size()) {
        m_failed = true;
        return false;
    }
    QElapsedTimer t;
    t.start();
    while (m_port->bytesToWrite() > 0) {
        // The limit covers the whole frame, not each wait: with 500 ms given and 200 used, the
        // next wait gets 300.
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0 || !m_port->waitForBytesWritten(int(left))) {
            checkError();
            // A plain timeout gives false but leaves the port usable, since checkError clears it.
            return !m_failed && m_port->bytesToWrite() == 0;
        }
    }
    return true;
}

QByteArray SerialTransport::receive(int timeoutMs) {
    if (!m_port || m_failed)
        return {};
    // Waits only when nothing is buffered; a timeout of 0 just polls.
    if (m_port->bytesAvailable() == 0 && timeoutMs > 0)
        m_port->waitForReadyRead(timeoutMs);
    const QByteArray got = m_port->read(inputBufferBytes);
    // Checked after the read, so bytes that came in before a failure still reach the caller.
    checkError();
    return got;
}

// A serial line brings the rest of a begun reply at its own pace, in pieces as small as a USB
// adapter's latency timer makes them: rather than wake for each, sleep for the wire time of what
// is missing once the reply has begun, then take what came.
QByteArray SerialTransport::receiveExpecting(int expected, int timeoutMs) {
    if (!m_port || m_failed)
        return {};
    QElapsedTimer t;
    t.start();
    if (m_port->bytesAvailable() == 0 && timeoutMs > 0)
        m_port->waitForReadyRead(timeoutMs);
    const qint64 missing = expected - m_port->bytesAvailable();
    const qint64 baud = qMax<qint64>(1200, m_port->baudRate());
    const qint64 wireUs = missing * 10 * 1000000 / baud; // a start bit, 8 data bits, a stop bit
    const qint64 leftUs = (timeoutMs - t.elapsed()) * 1000;
    if (missing > 1 && m_port->bytesAvailable() > 0 && leftUs > 0) {
        QThread::usleep(quint64(qMin(wireUs, leftUs)));
        m_port->waitForReadyRead(0);
    }
    const QByteArray got = m_port->read(inputBufferBytes);
    checkError();
    return got;
}

bool SerialTransport::failed() const {
    // A port that was never opened, or was closed, counts as failed too.
    return m_failed || !m_port;
}

void SerialTransport::checkError() {
    switch (m_port->error()) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        m_port->clearError();
        break;
    default:
        // Resource, read and write errors mean the device is gone.
        m_failed = true;
        break;
    }
}

} // namespace ser48260
