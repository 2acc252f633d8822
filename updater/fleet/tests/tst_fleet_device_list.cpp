/*
 * Checks how the text of a device list becomes devices, and which lists are refused. Most cases
 * are rows handed to parseDeviceList() as text, with "plant.txt" as the name its messages must
 * carry. Files come in only where they matter: readDeviceList() is given paths that are no
 * readable list, and the CONFIG part is resolved against a real folder. Two rules run through the
 * cases: a device is known by address and port together, and a list with any problem yields no
 * devices at all.
 */
#include "updater/fleet/device_list.h"

#include <QTemporaryDir>

#include <QTest>
#include <sys/stat.h>

using namespace tcp48260;

class TestFleetDeviceList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void unreadable_list();
    void configurations();
};

// `devices` holds names with the port written out, and `lines` the line each device stands on,
// counted from 1.
void TestFleetDeviceList::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("address alone takes 2007") << "192.168.1.10\n"
                                              << QStringList{"192.168.1.10:2007"} << QList<int>{1};
    QTest::newRow("address and port, no last newline")
        << "10.0.0.1:5000" << QStringList{"10.0.0.1:5000"} << QList<int>{1};
    QTest::newRow("comments, blanks, CR LF, blanks around")
        << "# plant A\r\n\r\n  10.0.0.1 \r\n\t# hall 2\r\n10.0.0.2:2008\r\n   \r\n"
        << QStringList{"10.0.0.1:2007", "10.0.0.2:2008"} << QList<int>{3, 5};
    // Some editors put this mark at the start of a file; left in, it would become part of the
    // first address.
    QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "127.0.0.1:1" << QStringList{"127.0.0.1:1"}
                                     << QList<int>{1};
    // The port tells the two apart, so this is not a device listed twice.
    QTest::newRow("one address, two ports")
        << "127.0.0.1:2007\n127.0.0.1:2008" << QStringList{"127.0.0.1:2007", "127.0.0.1:2008"}
        << QList<int>{1, 2};
    QTest::newRow("highest port") << "1.2.3.4:65535" << QStringList{"1.2.3.4:65535"} << QList<int>{1};
}

void TestFleetDeviceList::parses() {
    QFETCH(QString, text);
    QFETCH(QStringList, devices);
    QFETCH(QList<int>, lines);
    const DeviceList list = parseDeviceList(text, "plant.txt");
    QCOMPARE(list.problem, QString());
    QStringList names;
    QList<int> at;
    for (const FleetDevice &d : list.devices) {
        names << d.name();
        at << d.line;
    }
    QCOMPARE(names, devices);
    QCOMPARE(at, lines);
}

void TestFleetDeviceList::refuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // a part of it
    QTest::newRow("a name is never resolved") << "10.0.0.1\nplc-hall2\n"
                                              << "Not an IP address: plc-hall2\n(plant.txt, line 2: plc-hall2)";
    QTest::newRow("three groups") << "10.0.0\n"
                                  << "Not an IP address: 10.0.0\n(plant.txt, line 1:";
    QTest::newRow("group past 255") << "10.0.0.256\n"
                                    << "Not an IP address: 10.0.0.256\n(plant.txt, line 1:";
    QTest::newRow("port zero") << "10.0.0.1:0"
                               << "Not a TCP port: 0\n(plant.txt, line 1:";
    QTest::newRow("port past 65535") << "10.0.0.1:65536"
                                     << "Not a TCP port: 65536\n(plant.txt, line 1:";
    QTest::newRow("empty port") << "10.0.0.1:"
                                << "line 1:";
    QTest::newRow("signed port") << "10.0.0.1:+80"
                                 << "line 1:";
    QTest::newRow("two ports") << "10.0.0.1:80:81"
                               << "line 1:";
    QTest::newRow("blank inside") << "10.0.0.1 :80"
                                  << "line 1:";
    QTest::newRow("comment after the address") << "10.0.0.1 # hall"
                                               << "line 1:";
    QTest::newRow("IPv6") << "::1"
                          << "line 1:";
    QTest::newRow("the same device twice") << "10.0.0.1\n# spare\n10.0.0.2\n10.0.0.1:2007\n"
                                           << "line 4: 10.0.0.1:2007 is listed already on line 1";
    // Another tool may read 010 as eight: a list must name one device one way.
    QTest::newRow("leading zeros") << "10.0.0.1:80\n010.000.000.001:2007"
                                     << "Not an IP address: 010.000.000.001\n(plant.txt, line 2: 010.000.000.001:2007)";
    QTest::newRow("port with a leading zero") << "10.0.0.1:080"
                                              << "Not a TCP port: 080\n(plant.txt, line 1: 10.0.0.1:080)";
    // An empty list is a problem of its own, not a fleet of no devices that succeeds.
    QTest::newRow("nothing") << ""
                             << "lists no device";
    QTest::newRow("only comments and blanks") << "# none yet\n\n   \n"
                                              << "lists no device";
}

void TestFleetDeviceList::refuses() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const DeviceList list = parseDeviceList(text, "plant.txt");
    QVERIFY2(list.problem.contains(problem), qPrintable(list.problem));
    QVERIFY(list.problem.contains("plant.txt"));
    QVERIFY(list.devices.isEmpty());
}

// A FIFO where the list should be is refused at once, never waited on.
void TestFleetDeviceList::unreadable_list() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("list ü");
    // Nothing ever writes to this FIFO, so a plain open for reading would block and the test would
    // hang. encodeName() turns the name with its ü into the bytes the file system uses.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(readDeviceList(fifo).problem.contains("not a regular file"));
    QVERIFY(readDeviceList(dir.filePath("missing")).problem.contains("cannot be read"));
    // A folder is reported as unreadable, with the same words as a missing file, and not as "not a
    // regular file".
    QVERIFY(readDeviceList(dir.path()).problem.contains("cannot be read"));
}

// CONFIG is the rest of the line, blanks and all, relative to the list's folder.
void TestFleetDeviceList::configurations() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("hall 2/converter a")));
    // Opening for writing creates the file, and it stays empty: the parser is expected to ask only
    // that it exists, not what it holds.
    QFile image(dir.filePath("b.bin"));
    QVERIFY(image.open(QIODevice::WriteOnly));
    // Covers two blanks and a tab as separators, a trailing blank that must be dropped, and an
    // absolute path that must not be put behind the list's folder.
    const DeviceList list = parseDeviceList("10.0.0.1  hall 2/converter a \n10.0.0.2:2008\t" + dir.filePath("b.bin") +
                                                "\n10.0.0.3\n",
                                            "plant.txt", dir.path());
    QCOMPARE(list.problem, QString());
    QCOMPARE(list.devices.size(), 3);
    QCOMPARE(list.devices[0].config, QString("hall 2/converter a"));
    QCOMPARE(list.devices[0].configPath, dir.filePath("hall 2/converter a"));
    QVERIFY(list.devices[0].configIsFolder);
    QCOMPARE(list.devices[1].configPath, dir.filePath("b.bin"));
    QVERIFY(!list.devices[1].configIsFolder);
    // A line without CONFIG is valid here; whether one is needed depends on what is done with the
    // list.
    QCOMPARE(list.devices[2].config, QString());
    const DeviceList missing = parseDeviceList("10.0.0.1 nowhere\n10.0.0.2\n10.0.0.3 gone too\n", "plant.txt", dir.path());
    QVERIFY2(missing.problem.contains("plant.txt, line 1: the configuration") &&
                 missing.problem.contains("plant.txt, line 3: the configuration"),
             qPrintable(missing.problem));
    QVERIFY(missing.devices.isEmpty());
}

QTEST_GUILESS_MAIN(TestFleetDeviceList)
#include "tst_fleet_device_list.moc"
