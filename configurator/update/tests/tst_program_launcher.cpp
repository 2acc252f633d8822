/*
 * Runs the real launcher against launch_probe, a small program steered through environment
 * variables that writes its arguments to a file, sleeps and exits with a chosen code. The tests
 * set up the launcher through env(), call Start_Program and then compare the outcome with what
 * recordedArgs() finds in that file. They share one folder and one launcher, which init() brings
 * back to a known state before each test row. Process checks use POSIX signals.
 */
#include "update/program_launcher.h"

#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// The probe has to be built into the same folder as this test program.
QString probe() {
    return QCoreApplication::applicationDirPath() + "/launch_probe";
}

bool alive(qint64 pid) {
    // Signal 0 delivers nothing and just asks whether the process exists. The pid > 0 test comes
    // first because kill reads 0 and negative numbers as process groups.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Ends a probe left running, whatever the test's outcome.
struct ProbeGuard {
    qint64 pid = 0;
    ~ProbeGuard() {
        // A pid of 0 means no probe was started; kill with 0 would hit the test's own process
        // group.
        if (pid > 0)
            ::kill(pid_t(pid), SIGKILL);
    }
};

// Counts key presses that reach it.
class KeyCounter : public QObject {
public:
    int keys = 0;

protected:
    bool event(QEvent *e) override {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        return QObject::event(e);
    }
};

} // namespace

class tst_program_launcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void passesEveryArgumentUnchanged_data();
    void passesEveryArgumentUnchanged();
    void returnsWhenTheProgramEnds();
    void leavesALongProgramRunning();
    void notStarted_data();
    void notStarted();
    void windowsRule_data();
    void windowsRule();
    void waitTakesNoInputButKeepsRunningEvents();

private:
    QTemporaryDir m_dir;
    ProgramLauncher m_launcher;

    // Builds on the system environment, so the probe still finds what it needs to run, and adds
    // the three variables it reads.
    QProcessEnvironment env(int sleepMs, int exitCode = 0) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("PROBE_ARGS", m_dir.filePath("args.txt"));
        e.insert("PROBE_SLEEP_MS", QString::number(sleepMs));
        e.insert("PROBE_EXIT", QString::number(exitCode));
        return e;
    }
    QStringList recordedArgs() {
        QFile f(m_dir.filePath("args.txt"));
        // No file means that the probe did not run. The marker keeps this apart from a run without
        // arguments, which leaves an empty file.
        if (!f.open(QIODevice::ReadOnly))
            return {"<none>"};
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        // The probe ends each argument with a newline, so "a\nb\n" splits into "a", "b" and an
        // empty piece, which is dropped here.
        lines.removeLast();
        return lines;
    }
};

void tst_program_launcher::init() {
    // A file left by the row before would pass for the record of a probe that was not started.
    QFile::remove(m_dir.filePath("args.txt"));
    // Drops leading arguments, environment and windowsRule set by an earlier test; the wait is set
    // after this, or it would be lost again.
    m_launcher.settings() = {};
    m_launcher.settings().waitMs = 20000;
}

void tst_program_launcher::passesEveryArgumentUnchanged_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("blanks") << QStringList{
        "/dev/pts/3", "FW", "NO", "PW", "PR", "/tmp/my cfg/MASTER/sim48260.sim", "/tmp/my cfg/P/bin/"};
    QTest::newRow("double quotes") << QStringList{"/dev/ttyUSB0", "FW", "/tmp/a \"b\"/MASTER/sim48260.sim",
                                                  "/tmp/\"/P/bin/", "\"\""};
    QTest::newRow("non-ASCII") << QStringList{
        QString::fromUtf8("/tmp/K\xC3\xA4se \xE2\x82\xAC/MASTER/sim48260K.sim"),
        QString::fromUtf8("/tmp/\xE6\xB5\x8B\xE8\xAF\x95/bin/bank2.bin")};
    QTest::newRow("serial port path with a blank")
        << QStringList{"/dev/serial/by-id/usb-FTDI Cable-if00", "FW"};
    // No shell: these are arguments like any other.
    QTest::newRow("shell characters")
        << QStringList{";", "rm", "-rf", "x", "$(id)", "`id`", "*", "a\\ b", "'c'"};
}

void tst_program_launcher::passesEveryArgumentUnchanged() {
    QFETCH(QStringList, arguments);
    m_launcher.settings().Environment = env(0);
    m_launcher.settings().leadingArguments = {"--unattended"};
    const auto r = m_launcher.Start_Program(probe(), arguments, 0);
    QCOMPARE(r.outcome, ProgramLauncher::Outcome::Ended);
    // The leading arguments come first and the caller's list follows in its own order.
    QCOMPARE(recordedArgs(), QStringList{"--unattended"} + arguments);
}

void tst_program_launcher::returnsWhenTheProgramEnds() {
    // The probe lives 300 ms, far less than the 20000 ms wait, and exits with 3 so that the code
    // cannot be mistaken for the default 0.
    m_launcher.settings().Environment = env(300, 3);
    const auto r = m_launcher.Start_Program(probe(), {"a"}, 0);
    QCOMPARE(r.outcome, ProgramLauncher::Outcome::Ended);
    QCOMPARE(r.exitCode, 3);
    // Signal 0 also succeeds on a process that has ended but was not yet collected, so this shows
    // that the launcher collected it too.
    QVERIFY(!alive(r.pid));
}

void tst_program_launcher::leavesALongProgramRunning() {
    // Declared outside the inner block so that it outlives the launcher and ends the probe last.
    ProbeGuard guard;
    {
        ProgramLauncher shortWait;
        // A 200 ms wait against a probe that sleeps 30000 ms makes the wait run out first.
        shortWait.settings().waitMs = 200;
        shortWait.settings().Environment = env(30000);
        const auto r = shortWait.Start_Program(probe(), {"x"}, 0);
        // Stored before the compares, because a failing compare leaves the function at once and
        // the guard must know the pid by then.
        guard.pid = r.pid;
        QCOMPARE(r.outcome, ProgramLauncher::Outcome::StillRunning);
        QVERIFY(alive(r.pid));
    }
    // The launcher is gone; the program is not.
    QTest::qWait(200);
    QVERIFY(alive(guard.pid));
}

void tst_program_launcher::notStarted_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not executable") << "plain.txt";
    QTest::newRow("a folder") << "folder";
}

void tst_program_launcher::notStarted() {
    QFETCH(QString, program);
    QFile plain(m_dir.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // The content would do as a script; what stops the start is that a newly written file has no
    // execute permission.
    plain.write("#!/bin/sh\n");
    plain.close();
    QDir(m_dir.path()).mkpath("folder");
    m_launcher.settings().Environment = env(0);
    const auto r = m_launcher.Start_Program(m_dir.filePath(program), {"x"}, 0);
    QCOMPARE(r.outcome, ProgramLauncher::Outcome::NotStarted);
    QVERIFY(!r.error.isEmpty());
}

void tst_program_launcher::windowsRule_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("refusal"); // empty: started
    QTest::newRow("blanks, trailing backslashes, non-ASCII")
        << QStringList{"\\\\.\\COM3", "FW", "C:\\M y\\sim48260.sim", "C:\\P\\bin\\",
                       QString::fromUtf8("C:\\K\xC3\xA4se \xE2\x82\xAC\\bin\\")}
        << QString();
    QTest::newRow("double quote in the project folder")
        << QStringList{"COM3", "FW", "C:\\M\\sim48260.sim", "C:\\my \"cfg\"\\P\\bin\\"}
        << "C:\\my \"cfg\"\\P\\bin\\ holds a double quote";
    QTest::newRow("empty argument") << QStringList{"COM3", ""} << "empty argument";
}

// The check comes before the start: a refused list starts nothing at all, and an accepted one
// still reaches the program here as the same list.
void tst_program_launcher::windowsRule() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, refusal);
    m_launcher.settings().Environment = env(0);
    m_launcher.settings().windowsRule = true;
    const auto r = m_launcher.Start_Program(probe(), arguments, 0);
    if (refusal.isEmpty()) {
        QCOMPARE(r.outcome, ProgramLauncher::Outcome::Ended);
        QCOMPARE(recordedArgs(), arguments);
        return;
    }
    QCOMPARE(r.outcome, ProgramLauncher::Outcome::NotStarted);
    // No process exists after a refusal, so the pid keeps its default.
    QCOMPARE(r.pid, 0);
    QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    // The environment told the probe where to write, so the missing file shows that it did not
    // run.
    QCOMPARE(recordedArgs(), QStringList{"<none>"});
}

void tst_program_launcher::waitTakesNoInputButKeepsRunningEvents() {
    // The probe's 500 ms leave room for the key posted after 100 ms and for several 20 ms ticks,
    // all within the wait.
    m_launcher.settings().Environment = env(500);
    KeyCounter target;
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(20);
    QTimer::singleShot(100, this,
                       [&target] { QCoreApplication::postEvent(&target, new QEvent(QEvent::KeyPress)); });
    const auto r = m_launcher.Start_Program(probe(), {"x"}, 0);
    QCOMPARE(r.outcome, ProgramLauncher::Outcome::Ended);
    // Read before processEvents, which could fire the ticker once more and hide a wait that ran no
    // timers.
    const int ticksDuringWait = ticks;
    // A key press that was merely held back would be delivered here, so a count of zero afterwards
    // shows that the wait discarded it.
    QCoreApplication::processEvents();
    QVERIFY(ticksDuringWait > 0);
    QCOMPARE(target.keys, 0);
}

QTEST_GUILESS_MAIN(tst_program_launcher)
#include "tst_program_launcher.moc"
