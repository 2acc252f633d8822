#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

// Runs the device simulator for a test and ends it whatever happens to the test.
//
//   DevsimProcess sim;
//   QVERIFY2(sim.start({"--tcp", "0"}), qPrintable(sim.errorText()));
//   port.setPortName(sim.ptyPath());                      // or connect to 127.0.0.1:sim.tcpPort()
//                                                         // (sim.tcpPorts() with --devices N)
//   ...
//   QVERIFY(sim.dump("program", file, 0x4000, 0x23FFF));  // bytes start..end, inclusive
//   QCOMPARE(sim.stop(), 0);                              // clean end; --dump-* files are written
//
// The program is looked up in SW48260_BIN_DIR (set by the test helper), else beside the test.
class DevsimProcess {
public:
    DevsimProcess() = default;
    DevsimProcess(const DevsimProcess &) = delete;
    DevsimProcess &operator=(const DevsimProcess &) = delete;
    ~DevsimProcess() { kill(); }

    static QString programPath() {
        QString dir = qEnvironmentVariable("SW48260_BIN_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
        return QDir(dir).filePath(QStringLiteral("devsim"));
    }

    // Starts the simulator and reads the pty path (and the TCP port when --tcp is given).
    bool start(const QStringList &arguments = {}, int timeoutMs = 10000) {
        kill();
        m_proc.setProgram(programPath());
        m_proc.setArguments(arguments);
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start();
        if (!m_proc.waitForStarted(timeoutMs))
            return fail(QStringLiteral("cannot start %1: %2").arg(programPath(), m_proc.errorString()));
        m_ptyPath = readLine(timeoutMs);
        if (m_ptyPath.isEmpty())
            return fail(QStringLiteral("no pty path"));
        m_tcpPorts.clear();
        if (arguments.contains(QStringLiteral("--tcp"))) {
            const qsizetype devicesAt = arguments.indexOf(QStringLiteral("--devices"));
            const int devices = devicesAt < 0 ? 1 : arguments.value(devicesAt + 1).toInt();
            for (int i = 0; i < devices; ++i) {
                const QString line = readLine(timeoutMs);
                if (!line.startsWith(QStringLiteral("tcp ")))
                    return fail(QStringLiteral("no TCP port"));
                m_tcpPorts.append(quint16(line.mid(4).toUInt()));
            }
            m_tcpPort = m_tcpPorts.value(0);
        }
        return true;
    }

    QString ptyPath() const { return m_ptyPath; }
    quint16 tcpPort() const { return m_tcpPort; }
    // One a device with --devices N, in order.
    QList<quint16> tcpPorts() const { return m_tcpPorts; }
    bool isRunning() const { return m_proc.state() != QProcess::NotRunning; }

    // One control command; returns the simulator's answer line (empty on time-out).
    QString command(const QString &line, int timeoutMs = 10000) {
        m_proc.write((line + QLatin1Char('\n')).toLocal8Bit());
        m_proc.waitForBytesWritten(timeoutMs);
        return readLine(timeoutMs);
    }

    // Writes memory bytes start..end of "program" or "external" to a file.
    bool dump(const QString &area, const QString &file, quint32 start, quint32 end) {
        const QString answer =
            command(QStringLiteral("dump %1 %2 %3 %4")
                        .arg(area, file, QString::number(start, 16), QString::number(end, 16)));
        return answer.startsWith(QStringLiteral("dumped")) || fail(answer);
    }

    // Asks for the --dump-* files through SIGUSR1 and waits until they are written.
    bool signalDump(int timeoutMs = 10000) {
        if (!isRunning() || ::kill(pid_t(m_proc.processId()), SIGUSR1) != 0)
            return fail(QStringLiteral("not running"));
        const QString answer = readLine(timeoutMs);
        return answer == QStringLiteral("dumped") || fail(answer);
    }

    // Ends the simulator as a user would (end of its input) and returns its exit code,
    // or -1 when it had to be killed.
    int stop(int timeoutMs = 10000) {
        if (!isRunning())
            return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(timeoutMs)) {
            kill();
            return -1;
        }
        return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
    }

    // SIGTERM, as a service manager would end it; returns the exit code, -1 when killed.
    int terminate(int timeoutMs = 10000) {
        if (!isRunning())
            return stop();
        m_proc.terminate();
        if (!m_proc.waitForFinished(timeoutMs)) {
            kill();
            return -1;
        }
        return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
    }

    void kill() {
        if (isRunning()) {
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }

    qint64 processId() const { return m_proc.processId(); }
    QString errorText() { return m_error + QString::fromLocal8Bit(m_proc.readAllStandardError()); }

private:
    QString readLine(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_proc.canReadLine()) {
            if (deadline.hasExpired() ||
                !m_proc.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                if (!m_proc.canReadLine())
                    return QString();
        }
        return QString::fromLocal8Bit(m_proc.readLine()).trimmed();
    }

    bool fail(const QString &why) {
        m_error = why + QLatin1Char('\n');
        return false;
    }

    QProcess m_proc;
    QString m_ptyPath;
    quint16 m_tcpPort = 0;
    QList<quint16> m_tcpPorts;
    QString m_error;
};
