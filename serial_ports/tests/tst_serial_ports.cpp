/*
 * Checks the ordering of serial port names through sortedByName(), using made-up ports, so no
 * hardware is needed. The table test turns names into ports with portsNamed(), sorts them and
 * turns them back with namesOf() to compare plain lists. A second test checks that each path stays
 * with its name.
 */
#include "serial_ports/system_serial_ports.h"

#include <QTest>

using serial_ports::SerialPort;

class tst_serial_ports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortsNumbersByValue_data();
    void sortsNumbersByValue();
    void pathTravelsWithItsName();
};

// The path is derived from the name but not compared by the table test; pathTravelsWithItsName()
// covers paths.
static QList<SerialPort> portsNamed(const QStringList &names) {
    QList<SerialPort> ports;
    for (const QString &name : names)
        ports.append({name, QStringLiteral("/dev/") + name});
    return ports;
}

static QStringList namesOf(const QList<SerialPort> &ports) {
    QStringList names;
    for (const SerialPort &p : ports)
        names.append(p.name);
    return names;
}

void tst_serial_ports::sortsNumbersByValue_data() {
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("one") << QStringList{"ttyUSB0"} << QStringList{"ttyUSB0"};
    QTest::newRow("COM") << QStringList{"COM10", "COM2", "COM1"} << QStringList{"COM1", "COM2", "COM10"};
    QTest::newRow("already in order")
        << QStringList{"COM1", "COM2", "COM10"} << QStringList{"COM1", "COM2", "COM10"};
    QTest::newRow("ttyS") << QStringList{"ttyS10", "ttyS2", "ttyS1"}
                          << QStringList{"ttyS1", "ttyS2", "ttyS10"};
    // The letters decide before any number is reached: s sorts before u, so ttyS10 precedes
    // ttyUSB0 although 10 is greater than 0.
    QTest::newRow("ttyS before ttyUSB")
        << QStringList{"ttyUSB0", "ttyS10", "ttyS2"} << QStringList{"ttyS2", "ttyS10", "ttyUSB0"};
    QTest::newRow("ttyUSB") << QStringList{"ttyUSB10", "ttyUSB0", "ttyUSB9"}
                            << QStringList{"ttyUSB0", "ttyUSB9", "ttyUSB10"};
    // Case is ignored for the order, yet the names come back in their own spelling.
    QTest::newRow("case") << QStringList{"com10", "COM2", "com1"} << QStringList{"com1", "COM2", "com10"};
    // Leading zeros are dropped before comparing: 010 counts as 10 and 02 as 2.
    QTest::newRow("leading zeros") << QStringList{"ttyS010", "ttyS02"} << QStringList{"ttyS02", "ttyS010"};
    QTest::newRow("prefix first") << QStringList{"ttyS1", "ttyS"} << QStringList{"ttyS", "ttyS1"};
    // Neither number fits a 64-bit integer. The sort compares digit counts first, so the longer
    // number is the greater and nothing is converted or overflows.
    QTest::newRow("number beyond 64 bits")
        << QStringList{"ttyS100000000000000000000", "ttyS99999999999999999999"}
        << QStringList{"ttyS99999999999999999999", "ttyS100000000000000000000"};
    QTest::newRow("mixed") << QStringList{"ttyUSB0", "COM10", "ttyS10", "COM2", "ttyS2", "COM1"}
                           << QStringList{"COM1", "COM2", "COM10", "ttyS2", "ttyS10", "ttyUSB0"};
}

void tst_serial_ports::sortsNumbersByValue() {
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);
    QCOMPARE(namesOf(serial_ports::sortedByName(portsNamed(given))), expected);
}

// The names arrive in the wrong order, so the sort has to move whole entries; sorting names alone
// would leave the paths swapped.
void tst_serial_ports::pathTravelsWithItsName() {
    const QList<SerialPort> sorted =
        serial_ports::sortedByName({{"COM10", "\\\\.\\COM10"}, {"COM2", "\\\\.\\COM2"}});
    // Checked before indexing, as a failure here leaves the test before sorted[1] could be out of
    // range.
    QCOMPARE(sorted.size(), 2);
    QCOMPARE(sorted[0].path, QStringLiteral("\\\\.\\COM2"));
    QCOMPARE(sorted[1].path, QStringLiteral("\\\\.\\COM10"));
}

QTEST_GUILESS_MAIN(tst_serial_ports)
#include "tst_serial_ports.moc"
