#pragma once

#include "devsim/boot_device.h"
#include "devsim/device_memory.h"
#include "devsim/sim_options.h"

#include <QObject>
#include <QString>

class Pty_Channel;
class QSocketNotifier;
class QTcpServer;

// The simulator as a whole: memory, device, the pseudo-terminal, the TCP port and the
// control commands.
class Sim_Server : public QObject {
    Q_OBJECT
public:
    explicit Sim_Server(const Sim_Options &options, QObject *parent = nullptr);
    ~Sim_Server() override;

    bool start(QString *error);
    QString ptyPath() const;
    quint16 tcpPort() const;

    // One control line; returns the answer line.
    QString command(const QString &line);
    // Writes the memories named by --dump-program / --dump-external.
    bool dumpConfigured(QString *error) const;

    // Starts reading control lines from standard input; its end asks to quit.
    void watchStdin();

Q_SIGNALS:
    void quitRequested();

private:
    void readStdin();
    void acceptClients();

    Sim_Options m_options;
    Device_Memory m_memory;
    Boot_Device m_device;
    int m_bytesPerSecond = 0;
    Pty_Channel *m_pty = nullptr;
    QTcpServer *m_tcp = nullptr;
    QSocketNotifier *m_stdin = nullptr;
    QByteArray m_stdinLine;
};
