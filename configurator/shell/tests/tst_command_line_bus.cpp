// --check-bus: a configuration judged on its bus, what it refuses, and that it writes nothing.
#include "shell/tests/command_line_runs.h"

#include <QDirIterator>
#include <QTest>

namespace {

// Every file under dir with its bytes, to show that nothing changed.
QMap<QString, QByteArray> contents(const QString &dir) {
    // The map pairs a path with its bytes, so a file added, removed or rewritten between two calls
    // makes the two maps unequal.
    QMap<QString, QByteArray> out;
    // Folders and hidden entries are listed as well, so a new empty folder such as bin or a hidden
    // temporary file also counts as a change.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A folder cannot be opened for reading and gets the placeholder; a file that fails to
        // open gets it too.
        out.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(folder)"));
    }
    return out;
}

// At node 5 this drive sends TPDO1 on 0x180 + 5 = 0x185 and receives RPDO1 on 0x200 + 5 = 0x205.
// The low byte of a mapping entry is a length in bits: 0x20 is 4 bytes, 0x10 is 2.
const QByteArray driveEds = "[DeviceInfo]\nProductName=Drive\nBaudRate_500=1\nBaudRate_1000=1\n"
                            "[1800sub1]\nDefaultValue=$NODEID+0x180\n[1A00sub0]\nDefaultValue=1\n"
                            "[1A00sub1]\nDefaultValue=0x60000020\n"
                            "[1400sub1]\nDefaultValue=0x200+$NODEID\n[1600sub0]\nDefaultValue=1\n"
                            "[1600sub1]\nDefaultValue=0x60000010\n";
// Names its own node, 0x21 = 33, so the tests pass it without a node ID. Its TPDO1 is on 0x180 +
// 0x21 = 0x1A1.
const QByteArray ioDcf = "[DeviceInfo]\nProductName=IO\nBaudRate_1000=1\n[DeviceComissioning]\nNodeID=0x21\n"
                         "[1800sub1]\nParameterValue=$NODEID+0x180\n[1A00sub0]\nParameterValue=1\n"
                         "[1A00sub1]\nParameterValue=0x60000008\n";
// Index 1801 is TPDO2: at node 0x30 it is sent on 0x280 + 0x30 = 0x2B0 with 16 + 8 bits, 3 bytes.
// Its one bit rate, 1000, is listed by the other two sheets too.
const QByteArray sensorXdd =
    "<ISO15745ProfileContainer><ISO15745Profile><ProfileBody><ApplicationLayers><CANopenObjectList>"
    "<CANopenObject index=\"1801\"><CANopenSubObject subIndex=\"01\" defaultValue=\"$NODEID+0x280\"/>"
    "</CANopenObject><CANopenObject index=\"1A01\"><CANopenSubObject subIndex=\"00\" defaultValue=\"2\"/>"
    "<CANopenSubObject subIndex=\"01\" defaultValue=\"0x60000010\"/><CANopenSubObject subIndex=\"02\" "
    "defaultValue=\"0x60000008\"/></CANopenObject></CANopenObjectList></ApplicationLayers><TransportLayers>"
    "<PhysicalLayer><baudRate><supportedBaudRate value=\"1000 Kbps\"/></baudRate></PhysicalLayer>"
    "</TransportLayers></ProfileBody></ISO15745Profile></ISO15745ProfileContainer>";

} // namespace

// The tests share one folder and the tables that initTestCase imports into it. They only read
// those tables, so a test that changed them would alter the row numbers expected in findings_data.
class TestCommandLineBus : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_config, m_drive, m_io, m_sensor;

private Q_SLOTS:
    // Qt Test runs this once before the tests and skips them all if it fails.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_config = m_dir.filePath("plant");
        QVERIFY(QDir().mkpath(m_config));
        m_drive = writeTemp(m_dir, "drive.eds", driveEds);
        m_io = writeTemp(m_dir, "io.dcf", ioDcf);
        m_sensor = writeTemp(m_dir, "sensor.xdd", sensorXdd);
        QVERIFY(!m_drive.isEmpty() && !m_io.isEmpty() && !m_sensor.isEmpty());
        // The converter's tables made from the same sheets.
        QCOMPARE(runInProcess({"--import-pdos", m_config, m_drive, "--node-id", "5"}).code, 0);
        // No --node-id here, since the sheet gives 33 itself.
        QCOMPARE(runInProcess({"--import-pdos", m_config, m_io}).code, 0);
        // The three imports leave rpdodef.xml with rows 0x185, 0x1A1 and 0x2B0, in that order, and
        // Transmit_Pdo.xml with the single row 0x205.
        QCOMPARE(runInProcess({"--import-pdos", m_config, m_sensor, "--node-id", "0x30"}).code, 0);
    }

    void a_consistent_bus_says_nothing_and_writes_nothing() {
        // Taken of the whole temporary folder, so a file left beside the sheets is noticed as well
        // as one in the configuration.
        const auto before = contents(m_dir.path());
        // The node ID follows the path after an @ and has to match the one used for the import.
        const Outcome o = runInProcess({"--check-bus", m_config, m_drive + "@5", m_io, m_sensor + "@0x30"});
        QCOMPARE(o.err, QString());
        QCOMPARE(o.out, QString());
        QCOMPARE(o.code, 0);
        QCOMPARE(contents(m_dir.path()), before);
    }

    void findings_data() {
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        // Without the sensor no sheet sends 0x2B0, which row 3 still expects. Warnings alone
        // already give exit code 1.
        QTest::newRow("a node missing: warnings only")
            << QStringList{"drive.eds@5", "io.dcf"} << 1
            << "rpdodef.xml:3: warning: no node on the bus sends Cob-ID 0x2B0\n";
        // At node 6 the drive uses 0x186 and 0x206, so the rows for 0x185 and 0x205 lose their
        // partner. 48 is the sensor's 0x30 in decimal.
        QTest::newRow("another node ID")
            << QStringList{"drive.eds@6", "io.dcf", "sensor.xdd@48"} << 1
            << "rpdodef.xml:1: warning: no node on the bus sends Cob-ID 0x185\n"
               "Transmit_Pdo.xml:1: warning: no node on the bus receives Cob-ID 0x205\n";
        // The same sheet twice puts two senders on 0x1A1 and two devices on node 33; the first is
        // reported at the table row, the second at the sheet.
        QTest::newRow("one node ID twice")
            << QStringList{"drive.eds@5", "io.dcf", "sensor.xdd@48", "io.dcf"} << 1
            << "rpdodef.xml:2: error: Cob-ID 0x1A1 has 2 senders: io.dcf (node 33) TPDO1, io.dcf (node 33) TPDO1\n"
               "io.dcf: node 33: error: node ID 33 is that of io.dcf too\n";
    }

    void findings() {
        QFETCH(QStringList, sheets);
        QFETCH(int, code);
        QFETCH(QString, out);
        QStringList args{"--check-bus", m_config};
        // The node suffix is simply part of the name here and stays at the end of the joined path.
        for (const QString &s : sheets)
            args << m_dir.filePath(s);
        const Outcome o = runInProcess(args);
        QCOMPARE(o.out, out);
        QCOMPARE(o.err, QString());
        QCOMPARE(o.code, code);
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("no sheet") << QStringList{"plant"} << "--check-bus needs a folder and at least one data sheet";
        QTest::newRow("no folder") << QStringList{"none", "drive.eds@5"} << "none: no such folder";
        QTest::newRow("no such sheet") << QStringList{"plant", "none.eds@5"} << "none.eds: no such file";
        QTest::newRow("node 0") << QStringList{"plant", "drive.eds@0"} << "drive.eds@0: node ID 0 is not from 1 to 127";
        // The message repeats the number as it was typed, 0x80 and not 128.
        QTest::newRow("node 128") << QStringList{"plant", "drive.eds@0x80"}
                                  << "drive.eds@0x80: node ID 0x80 is not from 1 to 127";
        QTest::newRow("node not a number") << QStringList{"plant", "drive.eds@x5"}
                                           << "drive.eds@x5: node ID 'x5' is not a number";
        QTest::newRow("not a data sheet") << QStringList{"plant", "text.eds"}
                                          << "text.eds:1: neither a section heading, a key=value line nor a comment";
        // A well-formed INI file is refused for what it lacks, unlike text.eds, which fails on its
        // first line.
        QTest::newRow("an INI file") << QStringList{"plant", "other.ini"}
                                     << "other.ini: describes neither a device ([DeviceInfo]) nor a PDO; not a data sheet";
        QTest::newRow("a folder") << QStringList{"plant", "plant"} << "plant: not a file";
    }

    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        // Both files are written anew for each data row, before the command runs; only the rows
        // that name them use them.
        QVERIFY(!writeTemp(m_dir, "text.eds", "hello\n").isEmpty());
        QVERIFY(!writeTemp(m_dir, "other.ini", "[General]\nA=1\n").isEmpty());
        QStringList full{"--check-bus"};
        for (const QString &a : args)
            full << m_dir.filePath(a);
        const Outcome o = runInProcess(full);
        // Exit code 2 sets a refusal apart from findings, which give 1.
        QCOMPARE(o.code, 2);
        QCOMPARE(o.out, QString());
        // Only the end of the path is in the expected text, so the temporary folder and the
        // platform's separators do not matter.
        QVERIFY2(o.err.contains(err), qPrintable(o.err));
    }
};

// Needs no display: the macro creates a QCoreApplication.
QTEST_GUILESS_MAIN(TestCommandLineBus)
#include "tst_command_line_bus.moc"
