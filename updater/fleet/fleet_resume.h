#pragma once

#include "updater/fleet/device_outcome.h"

#include <QList>
#include <QString>

namespace tcp48260 {

// --resume REPORT: the devices that ended well in an earlier JSON report of this list are carried
// over (DeviceOutcome::earlier) and not contacted again. False, nothing carried over, with
// `problem` naming the report and why, for a report that is not a fleet report of ours, one of
// another list (other devices), or one made with other images (another firmware, or another
// configuration image for a device): an earlier success would then not say what the device holds.
bool carryOverEarlier(const QString &report, const FileDigest &firmware, QList<DeviceOutcome> &outcomes,
                      QString *problem);

} // namespace tcp48260
