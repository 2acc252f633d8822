#pragma once

#include "devsim/sim_channel.h"

class QTcpSocket;

// One TCP client of the simulator; the same frames as on the serial line.
class TcpChannel : public SimChannel {
    Q_OBJECT
public:
    TcpChannel(BootDevice &device, int bytesPerSecond, QTcpSocket *socket, QObject *parent = nullptr);

protected:
    void rawWrite(const QByteArray &bytes) override;
    void rawClose() override;

private:
    QTcpSocket *m_socket;
};
