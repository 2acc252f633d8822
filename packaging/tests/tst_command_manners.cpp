/*
 * Starts the built programs as child processes without a display and checks their command-line
 * behaviour from outside: exit code, standard output and standard error. Tables of rows name a
 * program and its arguments; the slot of the same name without _data runs once per row and passes
 * them to runHeadless(), which returns an Outcome to compare. Rows share no state except the
 * environment variable that names the directory of the programs, which initTestCase() requires
 * first. Version and help calls must succeed, the help text must agree with itself, and wrong
 * command lines must fail with a message.
 */
#include <algorithm>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Outcome {
    // Stays -1 when the program did not start or did not end in time. Neither this nor the -2 of a
    // crash equals an expected code (0, 2 or 4), so both fail the comparison.
    int code = -1;
    QString out;
    QString err;
};

// Runs a built program with no display of any kind: a program that reaches for Qt's GUI platform
// aborts here instead of answering.
Outcome runHeadless(const QString &program, const QStringList &args) {
    Outcome o;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child's copy of the environment changes. QT_QPA_PLATFORM goes too, because an
    // inherited value such as offscreen would let a GUI program start without a display and hide
    // what is tested.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(qEnvironmentVariable("SW48260_BIN_DIR")).filePath(program), args);
    // Also false when the program could not be started. The early return then leaves code at -1
    // and both texts empty; the second wait lets a killed child end before QProcess is destroyed.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(5000);
        return o;
    }
    // exitCode() means something only after a normal exit, so an abort, such as Qt's when no
    // platform can be loaded, is reported as -2.
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

} // namespace

class TestCommandManners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // When this fails, Qt Test skips the other slots, so an unset variable shows up once and not
    // as a failure in each row.
    void initTestCase() { QVERIFY(!qEnvironmentVariable("SW48260_BIN_DIR").isEmpty()); }

    // The out column has two meanings, told apart by its last character: text ending in a newline
    // is the whole expected output, other text is only its beginning. The version rows end in a
    // newline; the help rows, such as "Usage: devsim ", end in a space.
    void answers_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");

        // The macro must expand to a string literal, since QStringLiteral joins it to a prefix at
        // compile time.
        const QString project = QStringLiteral(SW_PROJECT_VERSION);
        QTest::newRow("SW48260 version")
            << "SW48260" << QStringList{"--version"} << "SW48260 " + project + "\n";
        QTest::newRow("Ser version") << "Ser_48260_Update" << QStringList{"--version"}
                                     << "Ser_48260_Update " + project + "\n";
        // With --unattended in front, the answer must be the same as without it.
        QTest::newRow("Ser unattended version")
            << "Ser_48260_Update" << QStringList{"--unattended", "--version"}
            << "Ser_48260_Update " + project + "\n";
        QTest::newRow("TCP version") << "TCP_48260_Update" << QStringList{"--version"}
                                     << "TCP_48260_Update " + project + "\n";
        QTest::newRow("devsim version") << "devsim" << QStringList{"--version"} << "devsim " + project + "\n";

        QTest::newRow("SW48260 help") << "SW48260" << QStringList{"--help"} << "Usage: SW48260 ";
        QTest::newRow("Ser help") << "Ser_48260_Update" << QStringList{"--help"}
                                  << "Usage: Ser_48260_Update ";
        QTest::newRow("Ser short help")
            << "Ser_48260_Update" << QStringList{"-h"} << "Usage: Ser_48260_Update ";
        QTest::newRow("Ser unattended help")
            << "Ser_48260_Update" << QStringList{"--unattended", "--help"} << "Usage: Ser_48260_Update ";
        QTest::newRow("TCP help") << "TCP_48260_Update" << QStringList{"--help"}
                                  << "Usage: TCP_48260_Update ";
        QTest::newRow("devsim help") << "devsim" << QStringList{"--help"} << "Usage: devsim ";
    }

    // Exit 0, the answer on standard output and nothing on standard error.
    void answers() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const Outcome o = runHeadless(program, args);
        // A failed QCOMPARE leaves the slot, so standard error is compared first: the failure then
        // shows what the program complained about and not merely an unexpected exit code.
        QCOMPARE(o.err, QString());
        QCOMPARE(o.code, 0);
        // Exact comparison for versions, so an extra line fails; prefix comparison for help, where
        // the failure message is cut to 200 characters.
        if (out.endsWith(u'\n'))
            QCOMPARE(o.out, out);
        else
            QVERIFY2(o.out.startsWith(out), qPrintable(o.out.left(200)));
    }

    // A help text that help2man and a reader can use: every option the program takes is listed,
    // and so is the exit status.
    void help_names_options_and_exit_status_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("SW48260") << "SW48260" << QStringList{"--version", "--help", "Exit status"};
        // The placeholder is part of the searched text: "--log" alone would also be found inside
        // "--log-frames", while "--log FILE" is not.
        QTest::newRow("Ser") << "Ser_48260_Update"
                             << QStringList{"--unattended", "--log FILE", "--log-frames", "--version",
                                            "Exit status"};
        QTest::newRow("TCP") << "TCP_48260_Update"
                             << QStringList{"--unattended", "--log FILE",    "--log-frames", "--fleet LIST",
                                            "--parallel N", "--report FILE", "--version",    "Exit status"};
        QTest::newRow("devsim") << "devsim" << QStringList{"--tcp", "--version", "Exit status"};
    }

    void help_names_options_and_exit_status() {
        QFETCH(QString, program);
        QFETCH(QStringList, words);
        const Outcome o = runHeadless(program, {QStringLiteral("--help")});
        QCOMPARE(o.code, 0);
        // A plain, case-sensitive search anywhere in the text; the first missing word ends the row
        // and is named in the message.
        for (const QString &w : words)
            QVERIFY2(o.out.contains(w), qPrintable(program + " --help lacks " + w));
    }

    // help2man lists an option under OPTIONS only from a line of its own; one named in a usage
    // line and described nowhere reaches the manual page as a bare name.
    void every_option_of_a_usage_line_has_its_line_data() {
        QTest::addColumn<QString>("program");
        for (const char *program : {"SW48260", "Ser_48260_Update", "TCP_48260_Update", "devsim"})
            QTest::newRow(program) << QString::fromLatin1(program);
    }

    // Collects the options from the usage lines and looks for a describing line for each. Without
    // a usage line the loop would check nothing, but the help rows of answers() require the text
    // to open with one.
    void every_option_of_a_usage_line_has_its_line() {
        QFETCH(QString, program);
        const Outcome o = runHeadless(program, {QStringLiteral("--help")});
        QCOMPARE(o.code, 0);
        const QStringList lines = o.out.split(u'\n');
        // Hyphens belong to the name, so "[--log-frames]" yields "--log-frames" whole, and "[--log
        // FILE]" yields "--log" without its placeholder.
        const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
        for (const QString &usage : lines) {
            // Further usage forms begin with "or:" after an indent, hence the trimming; "Usage:"
            // itself must stand at the start of its line.
            if (!usage.startsWith(QLatin1String("Usage:")) &&
                !usage.trimmed().startsWith(QLatin1String("or:")))
                continue;
            for (const QRegularExpressionMatch &m : option.globalMatch(usage)) {
                // A describing line has exactly two spaces, perhaps a short form such as "-h, ",
                // then the option followed by a space or the line's end. That last condition keeps
                // "  --log-frames" from passing as the description of "--log".
                const QRegularExpression described(
                    QStringLiteral("^  (-\\w, )?%1( |$)").arg(QRegularExpression::escape(m.captured())));
                QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                                     [&](const QString &line) { return described.match(line).hasMatch(); }),
                         qPrintable(program + " --help names " + m.captured() + " but never describes it"));
            }
        }
    }

    // The usage code depends on the program: 2 for SW48260 and devsim, 4 for the two updaters.
    void usage_errors_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("SW48260 version with argument") << "SW48260" << QStringList{"--version", "x"} << 2;
        QTest::newRow("SW48260 unknown option") << "SW48260" << QStringList{"--bogus"} << 2;
        QTest::newRow("Ser help with argument") << "Ser_48260_Update" << QStringList{"--help", "x"} << 4;
        // The line has a port, but all four operations are NO, so it counts as a usage error.
        QTest::newRow("Ser unattended nothing asked")
            << "Ser_48260_Update" << QStringList{"--unattended", "/dev/null", "NO", "NO", "NO", "NO"} << 4;
        QTest::newRow("TCP version with argument")
            << "TCP_48260_Update" << QStringList{"--version", "x"} << 4;
        QTest::newRow("TCP unattended short line") << "TCP_48260_Update" << QStringList{"--unattended"} << 4;
        // A copy runs without a window, its usage errors too.
        QTest::newRow("Ser read-config without port")
            << "Ser_48260_Update" << QStringList{"--read-config", "copy.bin"} << 4;
        // Apart from --read-config and its file this is a complete update line with FW asked; the
        // two requests together must be refused.
        QTest::newRow("Ser read-config beside an update")
            << "Ser_48260_Update"
            << QStringList{"--read-config", "copy.bin", "/dev/null", "FW", "NO", "NO", "NO", "fw.sim", "bin/"}
            << 4;
        QTest::newRow("TCP read-config without port")
            << "TCP_48260_Update" << QStringList{"--read-config", "copy.bin", "127.0.0.1"} << 4;
        QTest::newRow("TCP read-config with a backup")
            << "TCP_48260_Update"
            << QStringList{"--read-config", "copy.bin", "--backup", "old", "127.0.0.1", "2007"} << 4;
        QTest::newRow("devsim unknown option") << "devsim" << QStringList{"--bogus"} << 2;
        QTest::newRow("devsim stray argument") << "devsim" << QStringList{"stray"} << 2;
    }

    // Wrong command lines: the usage exit code, the reason on standard error, nothing on standard
    // output, still without a display.
    void usage_errors() {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const Outcome o = runHeadless(program, args);
        QCOMPARE(o.code, code);
        QCOMPARE(o.out, QString());
        // Trimmed so that a bare newline does not count as a reason.
        QVERIFY(!o.err.trimmed().isEmpty());
    }
};

// Runs on QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandManners)
#include "tst_command_manners.moc"
