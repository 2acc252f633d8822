#pragma once

#include "updater/fleet/device_list.h"
#include "updater/sequence/update_account.h"

#include <QStringList>

#include <memory>

namespace tcp48260 {

// A fleet's accounts: one log file per device in one folder, named after the device
// (127.0.0.1_2007.log: a colon cannot stand in a file name everywhere), each begun with the
// command line, so a support case can read one device's run on its own.
class FleetLogs {
public:
    FleetLogs(const QString &folder, bool framesWanted, const QStringList &heading);

    QString fileFor(const FleetDevice &device) const;
    // The device's account, open for appending; it keeps its log alive while anyone holds it.
    std::shared_ptr<ser48260::UpdateAccount> begin(const FleetDevice &device) const;
    // The closing lines: the summary and the exit code, handed to the system.
    static void end(ser48260::UpdateAccount &account, int exitCode);

private:
    QString m_folder;
    bool m_framesWanted;
    QStringList m_heading;
};

} // namespace tcp48260
