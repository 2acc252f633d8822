#pragma once

#include "updater/link/link_transport.h"

#include <QSerialPort>
#include <memory>

namespace ser48260 {

// 115200 baud, 8 data bits, no parity, one stop bit, no flow control, DTR raised after opening.
class Serial_Transport : public Link_Transport {
public:
    explicit Serial_Transport(const QString &portName);
    ~Serial_Transport() override;

    bool open(QString *error) override;
    void close() override;
    void discard() override;
    bool send(const QByteArray &bytes, int timeoutMs) override;
    QByteArray receive(int timeoutMs) override;
    bool failed() const override;

private:
    QString name_;
    std::unique_ptr<QSerialPort> port_;
    bool failed_ = false;

    void checkError();
};

} // namespace ser48260
