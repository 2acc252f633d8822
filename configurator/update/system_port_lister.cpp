#include "update/system_port_lister.h"

#include <QCollator>
#include <QSerialPortInfo>

#include <algorithm>

QList<Port_Lister::Port> System_Port_Lister::EnumPorts() {
    QList<Port> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), info.systemLocation()});
    // COM2 before COM10, ttyS2 before ttyS10.
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(ports.begin(), ports.end(),
              [&collator](const Port &a, const Port &b) { return collator.compare(a.name, b.name) < 0; });
    return ports;
}
