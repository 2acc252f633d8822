#pragma once

#include "devsim/sim_channel.h"

class QTcpSocket;

// One TCP client of the simulator; the same frames as on the serial line.
class Tcp_Channel : public Sim_Channel {
    Q_OBJECT
public:
    Tcp_Channel(Boot_Device &device, int bytesPerSecond, QTcpSocket *socket, QObject *parent = nullptr);

protected:
    void rawWrite(const QByteArray &bytes) override;
    void rawClose() override;

private:
    QTcpSocket *m_socket;
};
