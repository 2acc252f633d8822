/*
 * Checks the configuration audit from both ends: the comparison of an image file with a device's
 * memory, and the reading and checking of the command lines that ask for one. The memory is handed
 * over as bytes, so neither a link nor a fake device is needed. Each _data slot fills a table, and
 * the slot of the same name runs once for each of its rows. The command-line tests build a new
 * temporary folder for each row and put its path where the row says %T, in the arguments as well
 * as in the expected text.
 */
#include "updater/sequence/configuration_audit.h"
#include "updater/sequence/update_request_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ser48260;

// Lets a table column hold an OptionSet, since addColumn and QFETCH go through Qt's meta-type
// system. The macro specialises a Qt template, so it has to stay outside the namespaces.
Q_DECLARE_METATYPE(ser48260::OptionSet)

namespace {

// SW_IMAGE_SAMPLES has to be a string literal set by the build: it is joined with "/" by the
// compiler, and a variable would not compile here.
QString sample(const char *name) {
    return QStringLiteral(SW_IMAGE_SAMPLES "/") + QLatin1String(name);
}

// Gives an empty array for an unreadable file as well as for an empty one, so a caller that needs
// the bytes has to check for empty itself.
QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The configuration memory as a device gives it back: the image, then erased bytes.
QByteArray memoryHolding(const QByteArray &image) {
    // The memory is 16384 bytes; an image of 2688 bytes, say, gets 13696 bytes of 0xFF behind it.
    // The image must not be longer than the memory, or the fill is empty and the result too long.
    return image + QByteArray(16384 - image.size(), char(0xFF));
}

// The flush belongs to the check: QFile buffers, so a write can report its full count before the
// system has taken the bytes.
bool putFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which it calls first to
// fill the table. A new table test therefore needs both slots, with matching names.
class tst_configuration_audit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verdict_data();
    void verdict();
    void image_gone_since_it_was_looked_at();
    void lines_refused_data();
    void lines_refused();
    void lines_taken_data();
    void lines_taken();
};

// Exit code 0 stands for equal and 6 for different. The summary is compared by its end only, and
// an empty list of lines asks for no particular line, not for none.
void tst_configuration_audit::verdict_data() {
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("lines"); // a part of each, in order
    // Without this check a missing sample folder would show up as wrong verdicts, since
    // memoryHolding() turns an empty image into erased memory.
    const QByteArray bank2 = bytesOf(sample("bank2_sample.bin"));
    const QByteArray bank = bytesOf(sample("bank_sample.bin"));
    QVERIFY(!bank2.isEmpty() && !bank.isEmpty());
    QTest::newRow("bank2.bin held") << sample("bank2_sample.bin") << memoryHolding(bank2) << 0 << "same"
                                    << QStringList{};
    QTest::newRow("bank.bin held") << sample("bank_sample.bin") << memoryHolding(bank) << 0 << "same"
                                   << QStringList{};
    // Read from the image to the device: the image's defaults, the device's sample values.
    QTest::newRow("another configuration")
        << sample("bank2_defaults.bin") << memoryHolding(bank2) << 6 << "12 differences"
        << QStringList{"CAN_ID: 10 -> 127 (Device ID)", "ETH_IP4: 10 -> 5 (IP ADDRESS)",
                       "rpdodef.xml 0x181: added, Dimension 8, TimeOut 100"};
    // A device without a configuration counts as a difference (6), not as a failure to compare
    // (4), because the expected image is in order.
    QTest::newRow("erased memory") << sample("bank2_sample.bin") << QByteArray(16384, char(0xFF)) << 6
                                   << "no configuration image"
                                   << QStringList{"the device's configuration memory: not a configuration image: "
                                                  "erased memory"};
    // Both images are valid by themselves; the row asks only that the verdict speaks of
    // differences, without fixing their number.
    QTest::newRow("the other generation's image held")
        << sample("bank2_sample.bin") << memoryHolding(bank) << 6 << "differences" << QStringList{};
}

void tst_configuration_audit::verdict() {
    QFETCH(QString, expected);
    QFETCH(QByteArray, memory);
    QFETCH(int, exitCode);
    QFETCH(QString, summary);
    QFETCH(QStringList, lines);
    // The expected image has to pass its own check first, so a bad sample fails here and not as a
    // puzzling verdict.
    QVERIFY2(expectedImageFault(expected).isEmpty(), qPrintable(expectedImageFault(expected)));
    const AuditVerdict v = auditConfiguration(expected, memory);
    QCOMPARE(v.exitCode(), exitCode);
    QVERIFY2(v.summary().endsWith(summary), qPrintable(v.summary()));
    QCOMPARE(v.same(), exitCode == 0);
    const QStringList got = v.differenceLines();
    QCOMPARE(got.isEmpty(), exitCode == 0);
    // The index only moves forward, so the parts must turn up in the order of the row, while lines
    // between them are passed over. "another configuration" names three parts although its summary
    // counts 12 differences.
    qsizetype at = 0;
    for (const QString &line : lines) {
        while (at < got.size() && !got[at].contains(line))
            ++at;
        QVERIFY2(at < got.size(), qPrintable(line + " not in: " + got.join(" | ")));
    }
    // The JSON entries end with the summary, as --diff's do.
    const QJsonArray entries = v.entries();
    // This holds for equal memories too: differenceLines() is empty there, but the entries still
    // carry the summary.
    QVERIFY(!entries.isEmpty());
    QCOMPARE(entries.last().toObject().value("kind").toString(), QString("summary"));
    QCOMPARE(entries.last().toObject().value("text").toString(), v.summary());
}

// Calls the comparison without the check that verdict() makes first, as if the file had vanished
// in between. The memory is erased, which alone would give 6; the 4 shows that the unreadable
// image decides.
void tst_configuration_audit::image_gone_since_it_was_looked_at() {
    const AuditVerdict v = auditConfiguration("/nonexistent/bank2.bin", QByteArray(16384, char(0xFF)));
    QCOMPARE(v.exitCode(), 4);
    QVERIFY(!v.same());
    // Messages name paths the system's way.
    const QString gone = QDir::toNativeSeparators("/nonexistent/bank2.bin");
    // value(0) gives an empty string when there are no lines, so that case fails with a message
    // and not with an index out of range.
    QVERIFY2(v.differenceLines().value(0).contains(gone + " cannot be compared with"),
             qPrintable(v.differenceLines().value(0)));
}

// Two kinds of refusal: lines with too few or too many arguments get the usage text, and
// well-formed lines that ask for something impossible get an error with its reason.
void tst_configuration_audit::lines_refused_data() {
    QTest::addColumn<OptionSet>("program");
    QTest::addColumn<QStringList>("args"); // %T: a folder with bank2.bin, bin/bank.bin, pattern.bin
    QTest::addColumn<QString>("problem");  // a part of it
    const OptionSet tcp = OptionSet::Ethernet, ser = OptionSet::Serial;
    QTest::newRow("no image") << tcp << QStringList{"--audit", "127.0.0.1", "2007"} << "Usage: ";
    QTest::newRow("an update's line") << tcp
                                      << QStringList{"--audit", "127.0.0.1", "2007", "NO", "NO", "PW", "PR", "f",
                                                     "%T/bank2.bin"}
                                      << "Usage: ";
    QTest::newRow("serial: no folder") << ser << QStringList{"--audit", "COM3"} << "Usage: Ser_48260_Update";
    QTest::newRow("fleet: two images") << tcp << QStringList{"--fleet", "l", "--audit", "%T/bank2.bin", "%T/x"}
                                       << "Usage: TCP_48260_Update --fleet LIST";
    QTest::newRow("with --backup") << tcp << QStringList{"--audit", "--backup", "%T/b", "127.0.0.1", "2007", "%T/bank2.bin"}
                                   << "--backup goes with an update, not with --audit";
    QTest::newRow("with --read-config")
        << tcp << QStringList{"--audit", "--read-config", "%T/c.bin", "127.0.0.1", "2007", "%T/bank2.bin"}
        << "--read-config goes with an update, not with --audit";
    QTest::newRow("fleet: with --waves") << tcp << QStringList{"--fleet", "l", "--audit", "--waves", "1,100%"}
                                         << "--waves goes with an update, not with --audit";
    QTest::newRow("fleet: with --resume") << tcp << QStringList{"--fleet", "l", "--audit", "--resume", "r.json"}
                                          << "--resume goes with an update, not with --audit";
    QTest::newRow("an image not there") << tcp << QStringList{"--audit", "127.0.0.1", "2007", "%T/none.bin"}
                                        << "Configuration image %T/none.bin not found";
    QTest::newRow("no configuration in the image")
        << tcp << QStringList{"--audit", "127.0.0.1", "2007", "%T/pattern.bin"}
        << "Configuration image %T/pattern.bin cannot be compared with: %T/pattern.bin: not a configuration image";
    QTest::newRow("the other generation's image")
        << tcp << QStringList{"--audit", "127.0.0.1", "2007", "%T/bin/bank.bin"} << "is a bank.bin; over Ethernet";
    // The serial line names a folder, and bank.bin is looked for in it. The test puts that file in
    // %T/bin only, so %T/ itself has none.
    QTest::newRow("serial: a folder without bank.bin")
        << ser << QStringList{"--audit", "%T/none", "%T/"} << "Configuration image %T/bank.bin not found";
    QTest::newRow("fleet: its IMAGE no configuration")
        << tcp << QStringList{"--fleet", "l", "--audit", "%T/pattern.bin"} << "cannot be compared with";
    // The report would be written over the image the devices are compared with, so a name used for
    // both is refused.
    QTest::newRow("a report the audit reads")
        << tcp << QStringList{"--fleet", "%T/l", "--audit", "--report", "%T/bank2.bin", "%T/bank2.bin"}
        << "The --report file %T/bank2.bin is the configuration image %T/bank2.bin";
}

void tst_configuration_audit::lines_refused() {
    QFETCH(OptionSet, program);
    QFETCH(QStringList, args);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    QVERIFY(QFile::copy(sample("bank2_sample.bin"), dir.filePath("bank2.bin")));
    QVERIFY(QFile::copy(sample("bank_sample.bin"), dir.filePath("bin/bank.bin")));
    // A file that exists and can be read but holds no configuration, for the rows that must get
    // past "not found".
    QVERIFY(putFile(dir.filePath("pattern.bin"), QByteArray(2560, 0x5A)));
    QVERIFY(putFile(dir.filePath("l"), "127.0.0.1\n"));
    args.replaceInStrings("%T", dir.path());
    const UpdateRequest request = readUpdateRequest(args, program);
    // Refused lines are still read as an audit: readUpdateRequest() settles the mode, and the
    // refusal comes from requestProblem().
    QCOMPARE(request.mode(), UpdateRequest::Mode::Audit);
    const QString got = requestProblem(request);
    // The start of the message tells the two kinds of refusal apart; the row's own text says which
    // one is due.
    QVERIFY2(got.startsWith(problem.startsWith("Usage") ? "Usage" : "Error!!! "), qPrintable(got));
    // Paths as the system writes them; on Linux both sides stay as they are.
    QVERIFY2(QDir::fromNativeSeparators(got).contains(problem.replace("%T", dir.path())), qPrintable(got));
}

void tst_configuration_audit::lines_taken_data() {
    QTest::addColumn<OptionSet>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("image"); // what the device is compared with
    QTest::newRow("Ethernet") << OptionSet::Ethernet
                              << QStringList{"--json", "--audit", "127.0.0.1", "2007", "%T/bank2.bin"}
                              << "%T/bank2.bin";
    // Without the trailing separator the name must not become "binbank.bin"; the expected image
    // shows that one is put in.
    QTest::newRow("serial: the folder of bank.bin, without its separator")
        << OptionSet::Serial << QStringList{"--audit", "%T/none", "%T/bin"} << "%T/bin/bank.bin";
    QTest::newRow("fleet with IMAGE") << OptionSet::Ethernet
                                      << QStringList{"--fleet", "%T/l", "--audit", "--parallel", "2", "%T/bank2.bin"}
                                      << "%T/bank2.bin";
    // No IMAGE on the line leaves projectFile() empty, and that is no fault in a fleet. The row
    // also has --audit ahead of --fleet, the other way round from the row above.
    QTest::newRow("fleet, its lines' images") << OptionSet::Ethernet << QStringList{"--audit", "--fleet", "%T/l"}
                                              << "";
}

void tst_configuration_audit::lines_taken() {
    QFETCH(OptionSet, program);
    QFETCH(QStringList, args);
    QFETCH(QString, image);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    QVERIFY(QFile::copy(sample("bank2_sample.bin"), dir.filePath("bank2.bin")));
    QVERIFY(QFile::copy(sample("bank_sample.bin"), dir.filePath("bin/bank.bin")));
    QVERIFY(putFile(dir.filePath("l"), "127.0.0.1\n"));
    args.replaceInStrings("%T", dir.path());
    const UpdateRequest request = readUpdateRequest(args, program);
    QCOMPARE(request.mode(), UpdateRequest::Mode::Audit);
    // No row passes --unattended, so --audit has to switch it on by itself.
    QVERIFY(request.Unattended);
    // An audit must not ask for either write.
    QVERIFY(!request.Do_FW && !request.Do_PW);
    QCOMPARE(QDir::fromNativeSeparators(request.projectFile()), image.replace("%T", dir.path()));
    const QString got = requestProblem(request);
    QVERIFY2(got.isEmpty(), qPrintable(got));
}

QTEST_GUILESS_MAIN(tst_configuration_audit)
#include "tst_configuration_audit.moc"
