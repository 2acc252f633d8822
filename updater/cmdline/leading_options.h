#pragma once

#include "updater/cmdline/device_share.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ser48260 {

// The options both updaters take before their positional arguments, in any order. The fleet
// options belong to the Ethernet updater only; the serial updater refuses them as unknown.
struct LeadingOptions {
    bool unattended = false;
    QString logPath; // empty: no log
    bool logFrames = false;
    QString fleetFile;
    int parallel = 0; // 0: not given
    QString reportFile;
    QString readConfigFile; // --read-config: copy the configuration memory here, write nothing
    QString readFirmwareFile; // --read-firmware: copy the firmware memory here, write nothing
    QString backupFolder;   // --backup: copy the memories to be written here first
    QList<DeviceShare> waves; // --waves: running totals of the list; empty: one wave
    std::optional<DeviceShare> maxFailures;
    QString resumeReport; // --resume: the report whose devices that ended well are left out
    bool json = false;    // one JSON document on standard output in place of the lines
    bool audit = false;   // --audit: read the configuration memory and compare, write nothing
    QString auditFirmware; // --firmware: with --audit, the firmware image the device should hold
    // Why the options cannot be used, or empty. A usage error: nothing is opened or sent.
    QString problem;
};

enum class OptionSet { Serial, Ethernet };

// Takes the options off the front of args and leaves the positional arguments. Options end at
// the first argument that does not start with "--", or after a bare "--" (so a port whose name
// starts with "--" can still be given).
LeadingOptions takeLeadingOptions(QStringList &args, OptionSet accepted);

// The options part of a single device's usage line: "[--unattended] [--log FILE] [--log-frames]".
// A fleet has a usage line of its own.
QString leadingOptionsUsage();

} // namespace ser48260
