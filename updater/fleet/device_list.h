#pragma once

#include <QList>
#include <QString>

namespace tcp48260 {

inline constexpr quint16 defaultDevicePort = 2007;

// One converter of a fleet: where it listens, and the line of the list that named it.
struct FleetDevice {
    quint32 addressValue = 0;
    quint16 port = defaultDevicePort;
    int line = 0;
    // "ADDRESS:PORT" in the plain numeric form, whatever zeros the list wrote.
    QString name() const;
    // "ADDRESS_PORT": the name of its folder, which no system refuses.
    QString folderName() const;
};

struct DeviceList {
    QList<FleetDevice> devices;
    QString problem; // why the list cannot be used, naming the line; empty when it can
};

// One device a line, ADDRESS or ADDRESS:PORT; blank lines and lines starting with '#' are skipped.
// source names the list in the problem text.
DeviceList parseDeviceList(const QString &text, const QString &source);
// Reads the list from a regular file (a FIFO or a device is refused, never waited on).
DeviceList readDeviceList(const QString &path);

} // namespace tcp48260
