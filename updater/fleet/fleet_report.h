#pragma once

#include "common/whole_file.h"
#include "updater/fleet/fleet_run.h"


namespace tcp48260 {

// The fleet's CSV: a header, then one row per device that ended.
QByteArray reportCsv(const QList<DeviceOutcome> &outcomes);

// The --report file, looked at before anything is sent (so a folder that takes no file is a usage
// error, not a surprise at the end) and put in place whole, or not at all, at the end. Nothing of
// it lies on the disk while the fleet runs, so a run that is killed leaves no temporary file.
class FleetReport {
public:
    // Refuses a path that exists and is no regular file: a FIFO or a device is never replaced.
    bool open(const QString &path, QString *why);
    // False, the old file left as it was, when not every byte reached the disk; `why` names the
    // file and the system's reason.
    bool commit(const QList<DeviceOutcome> &outcomes, QString *why);
    // Leaves whatever was at the path untouched.
    void discard();

private:
    QString m_path;
};

} // namespace tcp48260
