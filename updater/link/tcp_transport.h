#pragma once

#include "updater/link/link_transport.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <memory>

namespace ser48260 {

// The same protocol over a TCP connection.
class Tcp_Transport : public Link_Transport {
public:
    Tcp_Transport(const QString &host, quint16 port, int connectTimeoutMs = 5000);
    ~Tcp_Transport() override;

    bool open(QString *error) override;
    void close() override;
    void discard() override;
    bool send(const QByteArray &bytes, int timeoutMs) override;
    QByteArray receive(int timeoutMs) override;
    bool failed() const override;

private:
    QString host_;
    quint16 port_;
    int connectTimeoutMs_;
    std::unique_ptr<QTcpSocket> socket_;
};

} // namespace ser48260
