#pragma once

#include "updater/cmdline/update_request.h"
#include "updater/fleet/device_image.h"
#include "updater/fleet/device_list.h"

#include <QList>
#include <QTemporaryDir>

namespace tcp48260 {

// The configuration image of every device of a fleet, before any is contacted: the command
// line's, an image file its line names, or its line's configuration folder built by the checked
// build. A folder's images are built into a folder of the run's own, never into the user's
// configuration, and live as long as this object.
class FleetImages {
public:
    // Fills images() in the list's order. False for what the list itself gets wrong, each fault
    // naming its line in `problem`: an image for the other generation, a folder that is no
    // configuration, two devices given one IP address. A folder whose check has errors is no
    // such fault: its device carries the errors and the others go on.
    bool prepare(const QList<FleetDevice> &devices, const ser48260::UpdateRequest &update, const QString &listShown,
                 QString *problem);
    const QList<DeviceImage> &images() const { return m_images; }

private:
    DeviceImage fromFolder(const FleetDevice &device, const QString &listShown, QStringList &faults);

    QTemporaryDir m_built;
    QList<DeviceImage> m_images;
};

// The IPv4 address a bank2.bin gives its device, read through its layout; none for bytes that do
// not have bank2.bin's shape.
std::optional<quint32> carriedIpAddress(const QByteArray &image);

} // namespace tcp48260
