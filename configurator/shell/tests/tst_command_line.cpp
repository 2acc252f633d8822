#include "shell/command_line.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

Outcome runInProcess(const QStringList &args, QStringList *buildCalls = nullptr) {
    Outcome o;
    QTextStream out(&o.out);
    QTextStream err(&o.err);
    o.code = runCommandLine(args, out, err, [&](const QString &dir, QTextStream &, QTextStream &) {
        if (buildCalls)
            *buildCalls << dir;
        return 7;
    });
    out.flush();
    err.flush();
    return o;
}

// Runs the built program; QProcess ends it in every outcome when it goes out of scope.
Outcome runProgram(const QStringList &args,
                   const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    Outcome o;
    const QString bin = qEnvironmentVariable("SW48260_BIN_DIR");
    if (bin.isEmpty())
        return o;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(bin).filePath(QStringLiteral("SW48260")), args);
    if (!p.waitForFinished(20000))
        return o;
    o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

QString writeTemp(QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return f.fileName();
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void wrong_command_lines_data();
    void wrong_command_lines();
    void help();
    void print_built_in_strings();
    void print_strings_of_a_file();
    void print_strings_of_a_missing_file();
    void build_images_passes_the_folder();
    void escapes_data();
    void escapes();
    void program_runs_without_display();
    void program_exit_codes();

private:
    QTemporaryDir m_dir;
};

void TestCommandLine::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void TestCommandLine::wrong_command_lines_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "--bogus";
    QTest::newRow("single dash") << QStringList{"-x"} << "-x";
    QTest::newRow("bare argument") << QStringList{"project"} << "project";
    QTest::newRow("build-images without folder") << QStringList{"--build-images"} << "--build-images";
    QTest::newRow("build-images with two") << QStringList{"--build-images", "a", "b"} << "--build-images";
    QTest::newRow("print-strings with two") << QStringList{"--print-strings", "a", "b"} << "'b'";
    QTest::newRow("help with argument") << QStringList{"--help", "x"} << "--help";
}

void TestCommandLine::wrong_command_lines() {
    QFETCH(QStringList, args);
    QFETCH(QString, mentions);
    QStringList calls;
    const Outcome o = runInProcess(args, &calls);
    QCOMPARE(o.code, 2);
    QVERIFY(o.out.isEmpty());
    QVERIFY2(o.err.contains(mentions), qPrintable(o.err));
    QVERIFY(o.err.contains("--help"));
    QVERIFY(calls.isEmpty());
}

void TestCommandLine::help() {
    const Outcome o = runInProcess({"--help"});
    QCOMPARE(o.code, 0);
    for (const char *option : {"--build-images DIR", "--print-strings [FILE]", "--help"})
        QVERIFY2(o.out.contains(option), option);
    QVERIFY(o.err.isEmpty());
}

void TestCommandLine::print_built_in_strings() {
    const Outcome o = runInProcess({"--print-strings"});
    QCOMPARE(o.code, 0);
    QVERIFY(o.err.isEmpty());
    const QStringList lines = o.out.split('\n');
    QCOMPARE(lines.size(), 163); // 162 lines and the empty rest after the last newline
    QCOMPARE(lines.at(0), QStringLiteral("0\tBegin"));
    QCOMPARE(lines.at(9), QStringLiteral("9\tNone Configuration Opened "));
    QCOMPARE(lines.at(23), QStringLiteral("23\t "));
    QCOMPARE(lines.at(161), QStringLiteral("161\tAre you sure to delete the Row number "));
    QVERIFY(lines.at(162).isEmpty());
}

void TestCommandLine::print_strings_of_a_file() {
    const QString path = writeTemp(m_dir, "Test.lng",
                                   "Test language\r\n"
                                   "STR0 = Anfang\r\n"
                                   "STR1 = a\tb /#/ a tab inside\r\n"
                                   "STR162 = too far\r\n"
                                   "STR2=x\r\n"
                                   "STR3 = C:\\dir\r\n");
    QVERIFY(!path.isEmpty());
    const Outcome o = runInProcess({"--print-strings", path});
    QCOMPARE(o.code, 0);
    const QStringList lines = o.out.split('\n');
    QCOMPARE(lines.size(), 163);
    QCOMPARE(lines.at(0), QStringLiteral("0\tAnfang"));
    QCOMPARE(lines.at(1), QStringLiteral("1\ta\\tb"));
    QCOMPARE(lines.at(3), QStringLiteral("3\tC:\\\\dir"));
    const QStringList errors = o.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).startsWith(QDir::toNativeSeparators(path) + ":4: ignored, "),
             qPrintable(errors.at(0)));
    QVERIFY(errors.at(0).contains("range"));
    QVERIFY(errors.at(0).endsWith("STR162 = too far"));
    QVERIFY2(errors.at(1).startsWith(QDir::toNativeSeparators(path) + ":5: ignored, "),
             qPrintable(errors.at(1)));
}

void TestCommandLine::print_strings_of_a_missing_file() {
    const Outcome o = runInProcess({"--print-strings", m_dir.filePath("Missing.lng")});
    QCOMPARE(o.code, 1);
    QVERIFY(o.out.isEmpty());
    QVERIFY(o.err.contains("Missing.lng"));
}

void TestCommandLine::build_images_passes_the_folder() {
    QStringList calls;
    const Outcome o = runInProcess({"--build-images", "/some/config"}, &calls);
    QCOMPARE(calls, QStringList{"/some/config"});
    QCOMPARE(o.code, 7);
}

void TestCommandLine::escapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "Page "
                           << "Page ";
    QTest::newRow("line break") << "a\nb"
                                << "a\\nb";
    QTest::newRow("carriage return") << "a\r"
                                     << "a\\r";
    QTest::newRow("tab") << "\t"
                         << "\\t";
    QTest::newRow("backslash before n") << "\\n"
                                        << "\\\\n";
}

void TestCommandLine::escapes() {
    QFETCH(QString, text);
    QTEST(escapeForLine(text), "escaped");
}

void TestCommandLine::program_runs_without_display() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    const QString path = writeTemp(m_dir, "Umlaut.lng",
                                   "STR0 = Gr\xC3\xB6\xC3\x9F"
                                   "e\nSTR1 =\n");
    const Outcome o = runProgram({"--print-strings", path}, env);
    QCOMPARE(o.code, 0);
    QVERIFY(o.out.startsWith(QString::fromUtf8("0\tGr\u00F6\u00DFe\n1\tStep 1\n")));
    QCOMPARE(o.out.count('\n'), 162);
    QVERIFY(o.err.contains(QDir::toNativeSeparators(path) + ":2: ignored, empty text"));
}

void TestCommandLine::program_exit_codes() {
    const Outcome help = runProgram({"--help"});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.contains("--print-strings"));

    const Outcome unknown = runProgram({"--frobnicate"});
    QCOMPARE(unknown.code, 2);
    QVERIFY(unknown.err.contains("unknown option '--frobnicate'"));

    const Outcome missing = runProgram({"--build-images", m_dir.filePath("no-such-configuration")});
    QCOMPARE(missing.code, 1);
    QVERIFY(!missing.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
