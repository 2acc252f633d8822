#pragma once

#include <QList>
#include <QString>

namespace serial_ports {

struct SerialPort {
    QString name; // shown in a list: COM3, ttyUSB0
    QString path; // opened or put on a command line: \\.\COM3, /dev/ttyUSB0
};

// Ordered by name as people count: COM2 before COM10, ttyS2 before ttyS10.
QList<SerialPort> sortedByName(QList<SerialPort> ports);

// The serial ports the system reports, including ones another program holds, sorted by name.
QList<SerialPort> systemSerialPorts();

} // namespace serial_ports
