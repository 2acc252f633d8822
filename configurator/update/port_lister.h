#pragma once

#include <QList>
#include <QString>

// The serial ports present, as the update window lists them.
class PortLister {
public:
    struct Port {
        QString name; // shown in the list: COM3, ttyUSB0
        QString path; // put on the command line: \\.\COM3, /dev/ttyUSB0
    };

    virtual ~PortLister() = default;
    // In increasing order.
    virtual QList<Port> EnumPorts() = 0;
};
