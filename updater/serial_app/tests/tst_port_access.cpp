/*
 * Runs the built updater as an unprivileged user against a pseudo-terminal and checks its exit
 * code, statuses and error text. The setup skips the tests where the needed rights, accounts or
 * tools are absent, and otherwise fills a temporary folder with the program and an image. Each
 * test then shapes a new terminal node, one by its owner and mode and the other by exclusive use,
 * before it starts the updater on it.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A pseudo-terminal whose slave side the test shapes like a serial port's device node.
struct Pty {
    // Both ends stay open as long as the object lives. The node disappears with its master, and
    // port_busy() needs the slave descriptor for its exclusive mode. The value -1 tells the
    // destructor that there is nothing to close.
    int master = -1;
    int slave = -1;
    QString path;
    Pty() {
        char name[256] = {};
        // If this fails, path stays empty, which the tests check before they use the node.
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0)
            path = QString::fromLocal8Bit(name);
    }
    ~Pty() {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
};

struct Outcome {
    // The value -1 stays when the updater did not start or finish in time, and -2 stands for a
    // crash. Neither can pass for the exit code 1 that the tests expect.
    int code = -1;
    QString out;
    QString err;
};

} // namespace

// The updater as a user who may not use a port: what it says and how it ends. The updater runs
// as "nobody" from a copy in a folder that user can read, because the build folder may be closed.
class TestPortAccess : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_runAs;
    gid_t m_dialout = 0;

    Outcome runAsNobody(const QString &port) {
        Outcome o;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY the run cannot lean on the X display of whoever starts the test.
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir.path());
        const QStringList updater{
            m_dir.filePath("Ser_48260_Update"), "--unattended",    port, "FW", "FR", "NO", "NO",
            m_dir.filePath("fw.sim"),           m_dir.path() + "/"};
        QStringList args;
        // The two tools take different options for changing the user. In both forms the closing --
        // ends the tool's own options, so --unattended reaches the updater. Clearing the groups
        // matters for setpriv, since a group inherited from root could open the port after all.
        if (m_runAs.endsWith("setpriv"))
            args << "--reuid=nobody"
                 << "--regid=nogroup"
                 << "--clear-groups"
                 << "--";
        else
            args << "-u"
                 << "nobody"
                 << "--";
        p.start(m_runAs, args + updater);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(5000);
            return o;
        }
        o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        o.err = QString::fromLocal8Bit(p.readAllStandardError());
        return o;
    }

private Q_SLOTS:
    // A skip in this function skips the tests of the class too, so they can count on root rights,
    // a dialout group and a tool in m_runAs.
    void initTestCase() {
        if (geteuid() != 0)
            QSKIP("needs root: the updater must run as another user than the owner of the port");
        if (!getpwnam("nobody") || !getgrnam("nogroup"))
            QSKIP("no user nobody or group nogroup to run the updater as");
        const struct group *dialout = getgrnam("dialout");
        if (!dialout)
            QSKIP("no group dialout to give the port to");
        m_dialout = dialout->gr_gid;
        m_runAs = QStandardPaths::findExecutable("setpriv");
        if (m_runAs.isEmpty())
            m_runAs = QStandardPaths::findExecutable("runuser");
        if (m_runAs.isEmpty())
            QSKIP("neither setpriv nor runuser is installed");

        QVERIFY(m_dir.isValid());
        // A temporary folder is created for its owner alone. The other user needs read and execute
        // rights to enter it and run the copy.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther |
                                                        QFile::ReadGroup | QFile::ExeGroup));
        const QString built = QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath("Ser_48260_Update");
        QVERIFY(QFile::copy(built, m_dir.filePath("Ser_48260_Update")));
        QFile fw(m_dir.filePath("fw.sim"));
        QVERIFY(fw.open(QIODevice::WriteOnly));
        QCOMPARE(fw.write(QByteArray(300, '\x5A')), qint64(300));
        fw.close();
    }

    // The node belongs to root:dialout, mode 0660, as udev makes /dev/ttyUSB0.
    void port_not_allowed() {
        Pty pty;
        QVERIFY(!pty.path.isEmpty());
        // The updater's user is neither the owner nor in the group, so mode 0660 leaves it no
        // access.
        QCOMPARE(chown(QFile::encodeName(pty.path).constData(), 0, m_dialout), 0);
        QCOMPARE(chmod(QFile::encodeName(pty.path).constData(), 0660), 0);

        const Outcome o = runAsNobody(pty.path);
        QCOMPARE(o.code, 1);
        // The whole output is compared, so an additional line would fail the test. The firmware
        // status is still waiting because the run ends at the port.
        QCOMPARE(o.out, QString("INIT : Device Not Found\nFIRMWARE : Waiting...\nPROJECT : Not Used\n"));
        for (const QString &words : {pty.path, QString("permission denied"), QString("\"dialout\""),
                                     QString("sudo usermod -aG dialout $USER"), QString("log in again")})
            QVERIFY2(o.err.contains(words), qPrintable(o.err));
    }

    // Open to everyone but held in exclusive mode by another program: busy, not a permission.
    void port_busy() {
        Pty pty;
        QVERIFY(!pty.path.isEmpty());
        QCOMPARE(chmod(QFile::encodeName(pty.path).constData(), 0666), 0);
        // Exclusive mode makes further opens fail with EBUSY, but not for a privileged process.
        // This test therefore also needs the change of user.
        QCOMPARE(ioctl(pty.slave, TIOCEXCL), 0);

        const Outcome o = runAsNobody(pty.path);
        QCOMPARE(o.code, 1);
        QVERIFY2(o.out.startsWith("INIT : Device Not Found\n"), qPrintable(o.out));
        QVERIFY2(o.err.contains(pty.path) && o.err.contains("busy"), qPrintable(o.err));
        // Advice about groups would mislead here, since the mode 0666 already lets everyone in.
        QVERIFY2(!o.err.contains("usermod"), qPrintable(o.err));
    }
};

// The guiless main creates a QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestPortAccess)
#include "tst_port_access.moc"
