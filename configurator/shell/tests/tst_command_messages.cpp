#include "console_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The commands' own lines, in the language the user chose in the windows: a copy of the program
// with its LANGUAGE folder and a settings file of its own.
class TestCommandMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void speak_the_chosen_language_data();
    void speak_the_chosen_language();
};

namespace {

bool write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

#ifdef Q_OS_WIN
const QString programFile = QStringLiteral("SW48260.exe");
#else
const QString programFile = QStringLiteral("SW48260");
#endif

bool copyProgram(const QString &to, const QString &language) {
    const QDir bin(qEnvironmentVariable("SW48260_BIN_DIR"));
    if (!QDir().mkpath(QDir(to).filePath("LANGUAGE")) ||
        !QFile::copy(bin.filePath(programFile), QDir(to).filePath(programFile)))
        return false;
    for (const QString &name : QDir(bin.filePath("LANGUAGE")).entryList(QDir::Files))
        if (!QFile::copy(bin.filePath("LANGUAGE/" + name), QDir(to).filePath("LANGUAGE/" + name)))
            return false;
    return write(QDir(to).filePath("Fabrikor.xml"), "<Conf_Settings><lastlang><language>" +
                                                        language.toUtf8() +
                                                        "</language></lastlang></Conf_Settings>");
}

} // namespace

void TestCommandMessages::speak_the_chosen_language_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("args"); // DIR: the work folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says"); // in what the command prints, DIR replaced
    QTest::addColumn<QString>("never");
    const QStringList parent{"--check", "DIR/PROJECTS"};
    QTest::newRow("check of a folder of configurations")
        << "English" << parent << 1
        << "SW48260: DIR/PROJECTS holds configurations, not one: Line 1, Line 2. Check one of them.\n"
        << "ParGen.xml";
    QTest::newRow("the same in German") << "German" << parent << 1
                                        << "SW48260: DIR/PROJECTS enthält Konfigurationen, ist aber keine: "
                                           "Line 1, Line 2. Prüfen Sie eine davon.\n"
                                        << "holds";
    QTest::newRow("a row finding names the file and the row, in German")
        << "German" << QStringList{"--check", "DIR/PROJECTS/Line 2"} << 1
        << "rpdodef.xml:1: error: Cob-ID muss zwischen 0x181 und 0x57F liegen\n"
        << "must be";
    const QStringList recoverText{"--recover", "DIR/made", "DIR/notes.txt"};
    QTest::newRow("recovery of a text file") << "English" << recoverText << 1
                                             << "SW48260: DIR/notes.txt: no device image: neither a bank.bin "
                                                "nor a bank2.bin\nSW48260: DIR/made not made\n"
                                             << "offsets";
    QTest::newRow("the same in German")
        << "German" << recoverText << 1
        << "DIR/notes.txt: kein Geräte-Image: weder eine bank.bin noch eine bank2.bin\n"
        << "offsets";
    QTest::newRow("build") << "English" << QStringList{"--build-images", "DIR/PROJECTS/Line 1"} << 0
                           << "DIR/PROJECTS/Line 1/bin/bank.bin 12 bytes\n"
                           << "Byte\n";
    QTest::newRow("build in German") << "German" << QStringList{"--build-images", "DIR/PROJECTS/Line 1"} << 0
                                     << "DIR/PROJECTS/Line 1/bin/bank.bin 12 Byte\n"
                                     << "bytes";
    QTest::newRow("build refused in French")
        << "French" << QStringList{"--build-images", "DIR/PROJECTS/Line 2"} << 1
        << "SW48260: DIR/PROJECTS/Line 2 : rien de construit : la configuration contient des erreurs\n"
        << "nothing built";
}

void TestCommandMessages::speak_the_chosen_language() {
    QFETCH(QString, language);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    QFETCH(QString, never);
    QTemporaryDir work;
    QVERIFY(copyProgram(work.filePath("program"), language));
    const QString dir = work.path();
    QVERIFY(QDir().mkpath(dir + "/PROJECTS/Line 1/bin"));
    QVERIFY(QDir().mkpath(dir + "/PROJECTS/Line 2/bin"));
    QVERIFY(write(dir + "/PROJECTS/Line 2/rpdodef.xml",
                  "<rpdodef><row COB-ID=\"0x100\" Dimension=\"1\"/></rpdodef>"));
    QVERIFY(write(dir + "/notes.txt", "Line 7 was commissioned on Monday; its images are on the share.\n"));
    for (QString &a : args)
        a.replace("DIR", dir);

    QProcess p;
    p.start(work.filePath("program/SW48260"), args);
    QVERIFY(p.waitForFinished(20000));
    const QString printed = consoleText(p.readAllStandardOutput() + p.readAllStandardError());
    QCOMPARE(p.exitCode(), code);
    // Every slash in these lines is a path's.
    QVERIFY2(printed.contains(QDir::toNativeSeparators(QString(says).replace("DIR", dir))), qPrintable(printed));
    QVERIFY2(!printed.contains(never), qPrintable(printed));
}

QTEST_GUILESS_MAIN(TestCommandMessages)
#include "tst_command_messages.moc"
