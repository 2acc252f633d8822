#pragma once

#include "devsim/boot_device.h"
#include "devsim/device_memory.h"
#include "devsim/sim_options.h"

#include <QObject>
#include <QString>
#include <functional>

class PtyChannel;
class QSocketNotifier;
class QTcpServer;

// The simulator as a whole: memory, device, the pseudo-terminal, the TCP port and the
// control commands.
class SimServer : public QObject {
    Q_OBJECT
public:
    explicit SimServer(const SimOptions &options, QObject *parent = nullptr);
    ~SimServer() override;

    bool start(QString *error);
    QString ptyPath() const;
    quint16 tcpPort() const;

    // One control line; returns the answer line.
    QString command(const QString &line);
    // Writes the memories named by --dump-program / --dump-external.
    bool dumpConfigured(QString *error) const;

    // The "dump" command's work when this server speaks for several devices.
    std::function<bool(QString *)> dumpAll;

    // Starts reading control lines from standard input; its end asks to quit.
    void watchStdin();

Q_SIGNALS:
    void quitRequested();

private:
    void readStdin();
    void acceptClients();

    SimOptions m_options;
    DeviceMemory m_memory;
    BootDevice m_device;
    int m_bytesPerSecond = 0;
    PtyChannel *m_pty = nullptr;
    QTcpServer *m_tcp = nullptr;
    int m_connections = 0;
    QSocketNotifier *m_stdin = nullptr;
    QByteArray m_stdinLine;
};
