#pragma once

#include "updater/link/link_transport.h"

#include <QSerialPort>
#include <memory>

namespace ser48260 {

// 115200 baud, 8 data bits, no parity, one stop bit, no flow control, DTR raised and RTS lowered
// after opening where the adapter allows it.
class SerialTransport : public LinkTransport {
public:
    explicit SerialTransport(const QString &portName);
    ~SerialTransport() override;

    bool open(QString *error) override;
    void close() override;
    void discard() override;
    bool send(const QByteArray &bytes, int timeoutMs) override;
    QByteArray receive(int timeoutMs) override;
    QByteArray receiveExpecting(int expected, int timeoutMs) override;
    bool failed() const override;
    QString openRemark() const override;

private:
    QString m_name;
    std::unique_ptr<QSerialPort> m_port;
    bool m_failed = false;
    QString m_remark;

    void checkError();
};

} // namespace ser48260
