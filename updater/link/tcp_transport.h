/*
 * Runs the link's byte exchange through a QTcpSocket that the transport alone owns, so an instance
 * cannot be copied. Host, port and the connect limit, 5000 ms unless given, are held as members,
 * since open takes none of them.
 */
#pragma once

#include "updater/link/link_transport.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <memory>

namespace ser48260 {

// The same protocol over a TCP connection.
class TcpTransport : public LinkTransport {
public:
    TcpTransport(const QString &host, quint16 port, int connectTimeoutMs = 5000);
    ~TcpTransport() override;

    bool open(QString *error) override;
    void close() override;
    void discard() override;
    bool send(const QByteArray &bytes, int timeoutMs) override;
    QByteArray receive(int timeoutMs) override;
    QByteArray receiveExpecting(int expected, int timeoutMs) override;
    bool failed() const override;

private:
    QString m_host;
    quint16 m_port;
    int m_connectTimeoutMs;
    std::unique_ptr<QTcpSocket> m_socket;
};

} // namespace ser48260
