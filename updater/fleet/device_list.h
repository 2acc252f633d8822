#pragma once

#include "updater/cmdline/update_endpoint.h"

#include <QList>
#include <QString>

namespace tcp48260 {

// One converter of a fleet: where it listens, the line of the list that named it and the
// configuration it should hold.
struct FleetDevice {
    ser48260::UpdateEndpoint endpoint;
    int line = 0;
    QString config;     // CONFIG as the line gives it; empty: the command line's image
    QString configPath; // the same, relative to the list's folder
    bool configIsFolder = false;
    // "ADDRESS:PORT" in the plain numeric form.
    QString name() const { return endpoint.name(); }
    // "ADDRESS_PORT": the name of its folder, which no system refuses.
    QString folderName() const { return endpoint.folderName(); }
};

struct DeviceList {
    QList<FleetDevice> devices;
    QString problem; // why the list cannot be used, each fault naming its line; empty when it can
};

// One device a line, ADDRESS or ADDRESS:PORT, then after blanks an optional CONFIG (the rest of
// the line: a configuration folder or an image file, relative to `folder`); blank lines and lines
// starting with '#' are skipped. An address or port that cannot be read is refused in the words
// of the command line's, followed by a line naming source and the line. Every fault is named.
DeviceList parseDeviceList(const QString &text, const QString &source, const QString &folder = QString());
// Reads the list from a regular file (a FIFO or a device is refused, never waited on).
DeviceList readDeviceList(const QString &path);

} // namespace tcp48260
