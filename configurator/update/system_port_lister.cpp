/*
 * Lists the serial ports by copying name and path from what serial_ports::systemSerialPorts
 * reports.
 */
#include "update/system_port_lister.h"

#include "serial_ports/system_serial_ports.h"

QList<PortLister::Port> SystemPortLister::EnumPorts() {
    QList<Port> ports;
    for (const serial_ports::SerialPort &port : serial_ports::systemSerialPorts())
        ports.append({port.name, port.path});
    return ports;
}
