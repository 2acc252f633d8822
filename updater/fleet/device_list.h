#pragma once

#include "updater/cmdline/update_endpoint.h"

#include <QList>
#include <QString>

namespace tcp48260 {

// One converter of a fleet: where it listens, and the line of the list that named it.
struct FleetDevice {
    ser48260::UpdateEndpoint endpoint;
    int line = 0;
    // "ADDRESS:PORT" in the plain numeric form.
    QString name() const { return endpoint.name(); }
    // "ADDRESS_PORT": the name of its folder, which no system refuses.
    QString folderName() const { return endpoint.folderName(); }
};

struct DeviceList {
    QList<FleetDevice> devices;
    QString problem; // why the list cannot be used, naming the line; empty when it can
};

// One device a line, ADDRESS or ADDRESS:PORT; blank lines and lines starting with '#' are skipped.
// An address or port that cannot be read is refused in the words of the command line's, followed
// by a line naming source and the line.
DeviceList parseDeviceList(const QString &text, const QString &source);
// Reads the list from a regular file (a FIFO or a device is refused, never waited on).
DeviceList readDeviceList(const QString &path);

} // namespace tcp48260
