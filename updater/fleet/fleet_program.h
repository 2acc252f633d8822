#pragma once

#include "updater/sequence/auto_sequence.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tcp48260 {

// The Ethernet updater's fleet line:
//   --fleet FILE [--parallel N] [--report FILE] [--log DIR [--log-frames]] [--backup DIR] FW|NO FR|NO PW|NO
//   PR|NO <firmware image> <parameter image>
struct FleetCommand {
    QString listFile;
    int parallel = 0; // 0: the default
    QString reportFile;
    QStringList positional; // what follows the options
    QString optionsProblem; // why the options cannot be used, or empty
    QString logFolder;      // one account per device in it; empty: none
    bool logFrames = false;
    QString backupFolder;  // each device's memories in a sub-folder of its own; empty: no backup
    QStringList arguments; // the whole command line and the version, for the accounts' first lines
    QString programVersion;
};

// Runs a fleet on the running application: checks the whole line and the list before anything
// is sent, then every device; one line per device on out as it ends, reasons on err. Stops at
// Ctrl+C or SIGTERM (StopSignals::block() must have run). Returns the exit code.
int runFleet(const FleetCommand &command, QTextStream &out, QTextStream &err,
             const ser48260::AutoSettings &settings = {});

} // namespace tcp48260
