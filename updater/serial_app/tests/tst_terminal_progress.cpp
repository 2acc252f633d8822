#include "devsim/testing/devsim_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

const QString statusLines = QStringLiteral("INIT : OK\nFIRMWARE : OK\nPROJECT : OK\n");

bool putFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

QString updater() {
    return QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("Ser_48260_Update");
}

} // namespace

// An unattended run shows its progress only to a person at a terminal.
class TestTerminalProgress : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_args;
    DevsimProcess m_sim;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir("bin"));
        QByteArray fw(16384, 0);
        for (int i = 0; i < fw.size(); ++i)
            fw[i] = char(i * 7 + i / 256);
        QVERIFY(putFile(m_dir.filePath("fw.sim"), fw));
        QVERIFY(putFile(m_dir.filePath("bin/bank.bin"), QByteArray(2600, '\x33')));
        QVERIFY2(m_sim.start(), qPrintable(m_sim.errorText()));
        m_args = QStringList{"--unattended",
                             m_sim.ptyPath(),
                             "FW",
                             "FR",
                             "PW",
                             "PR",
                             m_dir.filePath("fw.sim"),
                             m_dir.filePath("bin") + "/"};
    }

    // Standard error on a pseudo-terminal: lines rewritten with a carriage return, each phase
    // named with its percent, bytes and time, and the last one closed before the statuses.
    void progress_on_a_terminal() {
        int master = -1;
        int slave = -1;
        char name[256] = {};
        QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
        ::close(slave); // the updater opens the slave by its name
        QVERIFY(fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK) == 0);

        QProcess p;
        p.setStandardErrorFile(QString::fromLocal8Bit(name));
        p.start(updater(), m_args);
        QVERIFY(p.waitForStarted());
        // Drained while it runs: a full pseudo-terminal would stop the updater.
        QByteArray seen;
        QElapsedTimer limit;
        limit.start();
        auto drain = [&] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
                seen.append(buffer, n);
        };
        while (!p.waitForFinished(50) && limit.elapsed() < 60000)
            drain();
        drain();
        ::close(master);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), statusLines);

        const QString text = QString::fromLocal8Bit(seen);
        for (const char *phase :
             {"FIRMWARE writing", "FIRMWARE reading", "PROJECT writing", "PROJECT reading"})
            QVERIFY2(text.contains(QLatin1String("\r") + QLatin1String(phase)), qPrintable(text));
        QVERIFY2(text.contains("/16384 bytes") && text.contains("/2600 bytes"), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(R"(\d+%  \d+/\d+ bytes  \d+:\d\d)")), qPrintable(text));
        // The terminal turns the closing line feed into CR LF.
        QVERIFY2(text.endsWith("\r\n") && !text.contains("INIT"), qPrintable(text));
    }

    // On a pipe, as in a log or a script: standard error stays empty, standard output holds only
    // the three statuses.
    void nothing_on_a_pipe() {
        QProcess p;
        p.start(updater(), m_args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), statusLines);
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), QString());
    }

    void cleanupTestCase() { QCOMPARE(m_sim.stop(), 0); }
};

QTEST_GUILESS_MAIN(TestTerminalProgress)
#include "tst_terminal_progress.moc"
