/*
 * Starts the built program as a process of its own and checks that what it prints is in the
 * language named by its settings file. For each data row runIn fills a fresh work folder with a
 * copy of the program and a fixed set of good and faulty inputs, runs one command there and
 * returns the exit code with the printed text. The tests then look for the translated wording and
 * for the absence of wording from another language or another path. The environment variable
 * SW48260_BIN_DIR has to name the folder of the built program.
 */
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
    void findings_speak_the_chosen_language_data();
    void findings_speak_the_chosen_language();
};

namespace {

// Makes the missing parent folders first. The count and the flush catch a write that ends short or
// fails only when the buffer is emptied.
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

// QFile::copy does not overwrite, so the target must be a fresh folder; a second copy into the
// same one returns false.
bool copyProgram(const QString &to, const QString &language) {
    // If the variable is not set the path is empty, and QDir then means the current folder.
    const QDir bin(qEnvironmentVariable("SW48260_BIN_DIR"));
    // The LANGUAGE folder has to exist before its files are copied, as QFile::copy creates no
    // folders.
    if (!QDir().mkpath(QDir(to).filePath("LANGUAGE")) ||
        !QFile::copy(bin.filePath(programFile), QDir(to).filePath(programFile)))
        return false;
    for (const QString &name : QDir(bin.filePath("LANGUAGE")).entryList(QDir::Files))
        if (!QFile::copy(bin.filePath("LANGUAGE/" + name), QDir(to).filePath("LANGUAGE/" + name)))
            return false;
    // The settings file lies next to the copied program, so the language of a run does not depend
    // on the user's own settings.
    return write(QDir(to).filePath("Fabrikor.xml"), "<Conf_Settings><lastlang><language>" +
                                                        language.toUtf8() +
                                                        "</language></lastlang></Conf_Settings>");
}

// A path as the program prints it, DIR standing for the work folder.
QString native(const char *path) {
    // DIR itself is left in the text; the test puts the work folder in its place once that folder
    // exists.
    return QDir::toNativeSeparators(QString::fromUtf8(path));
}

struct Run {
    // Stays -1 if the set-up or the run fails. The tests expect 0 or 1, so such a run cannot pass.
    int code = -1;
    QString printed; // standard output, then standard error
};

// The program copied into work with language chosen, run on the folders and files made there.
Run runIn(const QTemporaryDir &work, const QString &language, QStringList args) {
    const QString dir = work.path();
    // An image without content: three offsets of 12, the size of the image itself.
    const QByteArray emptyBank = QByteArray::fromHex("0c0000000c0000000c000000");
    QByteArray badOffsets = emptyBank;
    // Turns the third offset from 12 into 48, beyond the end of the 12 bytes.
    badOffsets[8] = char(0x30);
    if (!copyProgram(work.filePath("program"), language) || !QDir().mkpath(dir + "/PROJECTS/Line 1/bin") ||
        !QDir().mkpath(dir + "/PROJECTS/Line 2/bin") ||
        !write(dir + "/PROJECTS/Line 2/rpdodef.xml",
               "<rpdodef><row COB-ID=\"0x100\" Dimension=\"1\"/></rpdodef>") ||
        !write(dir + "/faults/rows/rpdodef.xml",
               "<rpdodef><row COB-ID=\"0x181\"/><row COB-ID=\"x\" Dimension=\"8\"/></rpdodef>") ||
        !write(dir + "/faults/settings/ParGen.xml",
               "<GeneralParameter><CAN_BR>9</CAN_BR></GeneralParameter>") ||
        !QDir().mkpath(dir + "/faults/settings/bin") ||
        !write(dir + "/notes.txt", "Line 7 was commissioned on Monday; its images are on the share.\n") ||
        !write(dir + "/empty.bin", emptyBank) || !write(dir + "/offsets.bin", badOffsets))
        return {};
    // args is a copy, so the placeholder in the data row stays as it was.
    for (QString &a : args)
        a.replace("DIR", dir);
    QProcess p;
    // Windows adds the .exe that is left out here.
    p.start(work.filePath("program/SW48260"), args);
    // False if the program does not start or runs longer than 20 seconds; QProcess ends it when p
    // is destroyed.
    if (!p.waitForFinished(20000))
        return {};
    // The two streams are read one after the other, so the text does not show how their lines were
    // mixed in time.
    return {p.exitCode(), consoleText(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

void TestCommandMessages::speak_the_chosen_language_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("args"); // DIR: the work folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says"); // in what the command prints, DIR replaced
    QTest::addColumn<QString>("never");
    // A folder that holds configurations but is none itself.
    const QStringList parent{"--check", "DIR/PROJECTS"};
    // If the parent were checked as a configuration, the missing ParGen.xml would be reported; the
    // command must stop before that.
    QTest::newRow("check of a folder of configurations")
        << "English" << parent << 1
        << "SW48260: " + native("DIR/PROJECTS") +
               " holds configurations, not one: Line 1, Line 2. Check one of them.\n"
        << "ParGen.xml";
    QTest::newRow("the same in German") << "German" << parent << 1
                                        << "SW48260: " + native("DIR/PROJECTS") +
                                               " enthält Konfigurationen, ist aber keine: "
                                               "Line 1, Line 2. Prüfen Sie eine davon.\n"
                                        << "holds";
    // The word "error" and the place in front stay as they are, only the sentence is German. The
    // fault is 0x100, below 0x181.
    QTest::newRow("a row finding names the file and the row, in German")
        << "German" << QStringList{"--check", "DIR/PROJECTS/Line 2"} << 1
        << "rpdodef.xml:1: error: Cob-ID muss zwischen 0x181 und 0x57F liegen\n"
        << "must be";
    // A text file is to be turned away as no image at all, not measured by its offsets like
    // offsets.bin.
    const QStringList recoverText{"--recover", "DIR/made", "DIR/notes.txt"};
    QTest::newRow("recovery of a text file") << "English" << recoverText << 1
                                             << "SW48260: " + native("DIR/notes.txt") +
                                                    ": no device image: neither a bank.bin nor a bank2.bin\n"
                                                    "SW48260: " + native("DIR/made") + " not made\n"
                                             << "offsets";
    QTest::newRow("the same in German")
        << "German" << recoverText << 1
        << native("DIR/notes.txt") + ": kein Geräte-Image: weder eine bank.bin noch eine bank2.bin\n"
        << "offsets";
    QTest::newRow("build") << "English" << QStringList{"--build-images", "DIR/PROJECTS/Line 1"} << 0
                           << native("DIR/PROJECTS/Line 1/bin/bank.bin") + " 12 bytes\n"
                           << "Byte\n";
    QTest::newRow("build in German") << "German" << QStringList{"--build-images", "DIR/PROJECTS/Line 1"} << 0
                                     << native("DIR/PROJECTS/Line 1/bin/bank.bin") + " 12 Byte\n"
                                     << "bytes";
    QTest::newRow("build refused in French")
        << "French" << QStringList{"--build-images", "DIR/PROJECTS/Line 2"} << 1
        << "SW48260: " + native("DIR/PROJECTS/Line 2") +
               " : rien de construit : la configuration contient des erreurs\n"
        << "nothing built";
}

void TestCommandMessages::speak_the_chosen_language() {
    QFETCH(QString, language);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    QFETCH(QString, never);
    QTemporaryDir work;
    const Run run = runIn(work, language, args);
    QCOMPARE(run.code, code);
    // The replacement works on a copy of the expected text and uses native separators, as the
    // program prints them.
    QVERIFY2(run.printed.contains(QString(says).replace("DIR", QDir::toNativeSeparators(work.path()))),
             qPrintable(run.printed));
    QVERIFY2(!run.printed.contains(never), qPrintable(run.printed));
}

// The check's, the build's and the recovery's own findings; the place and "error" or "warning"
// stay as scripts read them.
void TestCommandMessages::findings_speak_the_chosen_language_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("says"); // lines, DIR replaced
    QTest::addColumn<QStringList>("never");
    // One folder with four faults: no ParGen.xml, a first row without Dimension, a second with a
    // Cob-ID that is no number, and no bin folder. The first is only a warning.
    QTest::newRow("check")
        << QStringList{"--check", "DIR/faults/rows"} << 1
        << QStringList{"ParGen.xml: warning: die Datei fehlt; die Images erhalten die "
                       "Standard-Kommunikationseinstellungen",
                       "rpdodef.xml:1: error: das Attribut \"Dimension\" fehlt; das Geräte-Image kann "
                       "nicht erstellt werden",
                       "rpdodef.xml:2: error: \"COB-ID\" \"x\" ist keine ganze Zahl; das Geräte-Image "
                       "kann nicht erstellt werden",
                       "bin: error: der Ordner fehlt; die Images können nicht geschrieben werden"}
        << QStringList{"is missing", "not an integer", "cannot be"};
    // The code 9 is only a warning because 1000 kbit/s takes its place; the missing CAN_ID has no
    // such substitute and stops the build.
    QTest::newRow("build")
        << QStringList{"--build-images", "DIR/faults/settings"} << 1
        << QStringList{"ParGen.xml: CAN_ID: error: das Element fehlt; das Geräte-Image kann "
                       "nicht erstellt werden",
                       "ParGen.xml: CAN_BR: warning: \"9\" ist kein Bitraten-Code von 1 bis 8; "
                       "bank2.bin erhält 1000 kbit/s"}
        << QStringList{"is missing", "bit-rate code", "cannot be"};
    // The offsets printed are those of offsets.bin, 12, 12 and 48. "image 1" in small letters does
    // not match the German "Image 1".
    QTest::newRow("recovery refused") << QStringList{"--recover", "DIR/made", "DIR/offsets.bin"} << 1
                                      << QStringList{"SW48260: Image 1: seine drei Offsets (12, 12, 48) "
                                                     "passen nicht zu einer bank.bin von 12 Byte"}
                                      << QStringList{"image 1", "do not fit", "bytes"};
    // The empty image is a valid one, so a configuration is made from it with exit code 0. The
    // note says why it has no ParGen.xml.
    QTest::newRow("recovery made")
        << QStringList{"--recover", "DIR/made", "DIR/empty.bin"} << 0
        << QStringList{"ParGen.xml: nicht in bank.bin (sie wurde ohne erstellt); keine wird geschrieben",
                       native("DIR/made") + ": Konfiguration aus 1 Image angelegt"}
        << QStringList{"not in bank.bin", "none is written"};
}

void TestCommandMessages::findings_speak_the_chosen_language() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, says);
    QFETCH(QStringList, never);
    QTemporaryDir work;
    const Run run = runIn(work, QStringLiteral("German"), args);
    QCOMPARE(run.code, code);
    // Here a whole line has to match, unlike the search within the text in the test above, so
    // extra words in a line make it fail.
    const QStringList lines = run.printed.split(u'\n');
    for (const QString &line : says)
        QVERIFY2(lines.contains(QString(line).replace("DIR", QDir::toNativeSeparators(work.path()))),
                 qPrintable(run.printed));
    for (const QString &english : never)
        QVERIFY2(!run.printed.contains(english), qPrintable(run.printed));
}

QTEST_GUILESS_MAIN(TestCommandMessages)
#include "tst_command_messages.moc"
