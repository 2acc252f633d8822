/*
 * Checks that a boot command line survives being composed and parsed. One test composes arguments
 * from fields, reads them back both as a list and as one joined and split string, and compares;
 * the other feeds hand-written tokens to the parser and compares what is composed from the result.
 * Each test runs once for every row of the function with its name and _data.
 */
#include "common/boot_command_line.h"
#include "common/split_command_line.h"

#include <QTest>

using Link = BootCommandLine::Link;

// Lets QVariant hold a Link, which the test table needs for its link column.
Q_DECLARE_METATYPE(BootCommandLine::Link)

class TestBootCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void round_trip_data();
    void round_trip();
    void reading_data();
    void reading();
};

// What the configurator composes, the updater reads back the same, as Linux hands it over (an
// argv) and as Windows does (one string, split by the updaters' own rule).
void TestBootCommandLine::round_trip_data() {
    QTest::addColumn<Link>("link");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("windowsCarries"); // a double quote cannot travel in one string
    const struct {
        const char *name;
        QString firmware;
        QString project;
        bool windows;
    } paths[] = {
        {"plain", "/opt/cfg/MASTER/sim48260.sim", "/opt/cfg/PROJECTS/P/bin/", true},
        {"blanks", "/tmp/my cfg/MASTER/sim 48260.sim", "/tmp/my cfg/PROJECTS/hall  2/bin/", true},
        {"a tab", "/tmp/a\tb/fw.sim", "/tmp/a\tb/bin/", true},
        {"UTF-8", QString::fromUtf8("/home/jürgen/Übersicht/fw.sim"),
         QString::fromUtf8("/home/jürgen/プラント/bin/"), true},
        {"a leading dash", "-fw.sim", "--log/bin/", true},
        {"a trailing backslash", "C:\\Cfg\\MASTER\\sim48260.sim", "C:\\Cfg\\PROJECTS\\my plant\\bin\\", true},
        {"a single quote", "/tmp/plant 'A'/fw.sim", "/tmp/plant 'A'/bin/", true},
        {"double quotes", "/tmp/\"best\"/fw.sim", "/tmp/my \"best\" plant/bin/", false},
    };
    // Every path runs over both links, so the 8 paths give 16 rows.
    for (const auto &p : paths) {
        QTest::addRow("serial, %s", p.name) << Link::Serial << "/dev/ttyUSB0" << p.firmware << p.project
                                            << p.windows;
        QTest::addRow("Ethernet, %s", p.name) << Link::Tcp << "10.0.4.21" << p.firmware << p.project
                                              << p.windows;
    }
    // The paths above vary only firmware and project; here the blanks are in the device.
    QTest::addRow("serial, a port name with blanks")
        << Link::Serial << "/dev/serial/by-id/usb-FTDI Cable" << "fw.sim" << "bin/" << true;
}

void TestBootCommandLine::round_trip() {
    QFETCH(Link, link);
    QFETCH(QString, device);
    QFETCH(QString, firmware);
    QFETCH(QString, project);
    QFETCH(bool, windowsCarries);
    // The flags stand in the order write firmware, read firmware, write project, read project. No
    // set asks for a read without its write, because the reading rows expect such a read to be
    // dropped.
    const bool ops[][4] = {{true, true, true, true}, {true, false, false, false}, {false, false, true, true}};
    for (const auto &o : ops) {
        BootCommandLine line;
        line.link = link;
        line.device = device;
        line.tcpPort = link == Link::Tcp ? QStringLiteral("2007") : QString();
        line.writeFirmware = o[0];
        line.readFirmware = o[1];
        line.writeProject = o[2];
        line.readProject = o[3];
        line.firmware = firmware;
        line.project = project;
        const QStringList args = line.toArguments();
        // The device, four option tokens and two paths make 7; TCP adds the port after the device.
        QCOMPARE(args.size(), link == Link::Tcp ? 8 : 7);

        const BootCommandLine fromArgv = parseBootCommandLine(link, args);
        QCOMPARE(fromArgv.toArguments(), args);
        // Equal arguments alone would not show a field that was already lost in composing, so the
        // fields are compared with the input as well.
        QCOMPARE(fromArgv.firmware, firmware);
        QCOMPARE(fromArgv.project, project);
        QCOMPARE(fromArgv.device, device);

        const QStringList windows = splitCommandLine(joinCommandLine(args));
        // With double quotes the lists must differ: /tmp/"best"/fw.sim holds no separator, is
        // joined as it stands and comes back as /tmp/best/fw.sim. The row would also fail if such
        // a path began to come through.
        QCOMPARE(windows == args, windowsCarries);
        if (windowsCarries)
            QCOMPARE(parseBootCommandLine(link, windows).toArguments(), args);
    }
}

// The updaters' reading of the tokens, as their tests have always fixed it.
void TestBootCommandLine::reading_data() {
    QTest::addColumn<Link>("link");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("composed"); // what toArguments gives back
    QTest::newRow("lower case")
        << Link::Serial << QStringList{"COM3", "fw", "fr", "pw", "pr", "f", "p"}
        << QStringList{"COM3", "FW", "FR", "PW", "PR", "f", "p"};
    // FR falls away because NO stands in the place of FW, and the unknown XX reads as NO.
    QTest::newRow("a read without its write is dropped")
        << Link::Tcp << QStringList{"10.0.0.1", "2007", "NO", "FR", "PW", "XX", "f", "p"}
        << QStringList{"10.0.0.1", "2007", "NO", "NO", "PW", "NO", "f", "p"};
    QTest::newRow("missing arguments are empty")
        << Link::Tcp << QStringList{"10.0.0.1"} << QStringList{"10.0.0.1", "", "NO", "NO", "NO", "NO", "", ""};
    // Each token is known but stands in its neighbour's place, so all four read as NO.
    QTest::newRow("a token in the wrong place is not one")
        << Link::Serial << QStringList{"COM3", "FR", "FW", "PR", "PW", "f", "p"}
        << QStringList{"COM3", "NO", "NO", "NO", "NO", "f", "p"};
}

void TestBootCommandLine::reading() {
    QFETCH(Link, link);
    QFETCH(QStringList, args);
    QFETCH(QStringList, composed);
    // Composing again brings the parsed result into one normal form, so a single comparison covers
    // missing, unknown and lower-case tokens.
    QCOMPARE(parseBootCommandLine(link, args).toArguments(), composed);
}

QTEST_GUILESS_MAIN(TestBootCommandLine)
#include "tst_boot_command_line.moc"
