/*
 * Opens a log for each device and writes the heading and closing lines around what the device's
 * run adds, so end() must come after the run's last line.
 */
#include "updater/fleet/fleet_logs.h"

#include "updater/log/update_log.h"

#include <QDir>

namespace tcp48260 {

namespace {

// The account is built from the log, so the log must stay the first member: it is then constructed
// earlier and destroyed later.
struct DeviceLog {
    ser48260::UpdateLog log;
    ser48260::UpdateAccount account{log};
};

} // namespace

FleetLogs::FleetLogs(const QString &folder, bool framesWanted, const QStringList &heading)
    : m_folder(folder), m_framesWanted(framesWanted), m_heading(heading) {}

QString FleetLogs::fileFor(const FleetDevice &device) const {
    return QDir(m_folder).filePath(device.folderName() +
                                   QStringLiteral(".log"));
}

std::shared_ptr<ser48260::UpdateAccount> FleetLogs::begin(const FleetDevice &device) const {
    auto deviceLog = std::make_shared<DeviceLog>();
    deviceLog->log.setFramesWanted(m_framesWanted);
    deviceLog->log.open(fileFor(device)); // warns by itself; the update goes on either way
    // Points at the account but shares ownership of the whole DeviceLog, so the log lives until
    // the last holder lets go.
    std::shared_ptr<ser48260::UpdateAccount> account(deviceLog, &deviceLog->account);
    for (const QString &line : m_heading)
        account->write(line);
    account->write(QStringLiteral("Device: %1").arg(device.name()));
    account->flush();
    return account;
}

void FleetLogs::end(ser48260::UpdateAccount &account, int exitCode) {
    account.writeSummary();
    account.write(QStringLiteral("Exit code %1").arg(exitCode));
    account.flush();
}

} // namespace tcp48260
