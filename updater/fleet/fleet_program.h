#pragma once

#include "updater/cmdline/update_request.h"
#include "updater/sequence/auto_sequence.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tcp48260 {

// Runs a fleet (a request read from the Ethernet updater's --fleet line) on the running
// application: judges the whole line and the list before anything is sent, then every device;
// one line per device on out as it ends, reasons on err. Stops at Ctrl+C or SIGTERM
// (StopSignals::block() must have run). arguments and programVersion begin each device's
// account. Returns the exit code.
int runFleet(const ser48260::UpdateRequest &request, const QStringList &arguments, const QString &programVersion,
             QTextStream &out, QTextStream &err, const ser48260::AutoSettings &settings = {});

} // namespace tcp48260
