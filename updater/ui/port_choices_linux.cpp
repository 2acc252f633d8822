#include "updater/ui/port_choices.h"

#include "serial_ports/system_serial_ports.h"

namespace ser48260 {

// The ports present; the box stays editable, so a pseudo-terminal path can be typed.
QStringList portChoices() {
    QStringList paths;
    for (const serial_ports::SerialPort &port : serial_ports::systemSerialPorts())
        paths.append(port.path);
    return paths;
}

QString defaultPort() {
    const QStringList paths = portChoices();
    return paths.isEmpty() ? QString() : paths.first();
}

} // namespace ser48260
