#pragma once

#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/single_run_document.h"

#include <QTextStream>

class StopSignals;

namespace ser48260 {

// Runs the automatic sequence with no window on the running event loop, prints the three final
// statuses as "INIT : ...", "FIRMWARE : ...", "PROJECT : ..." and returns the exit code. Reasons
// beyond the statuses go to err as they come. With `terminal` (err is a terminal), err also
// carries a progress line, rewritten in place; logs and pipes never see it.
// With `stop`, a stop signal cancels the run (exit code Closed) and says, on out and in the log,
// which transfer it cut off; a second one ends the program at once. With `json`, out carries one
// JSON document of the request's run in place of those lines.
int runUnattended(AutoSequence &sequence, QTextStream &out, QTextStream &err, bool terminal = false,
                  StopSignals *stop = nullptr, const ResultProgram *json = nullptr,
                  const UpdateRequest *request = nullptr);

// "stopped by signal SIGTERM during the firmware write; the device may be partly written"
QString stoppedLine(const QString &signalName, int initStatus, int firmStatus, int projStatus);

// Where a run stands, for the progress line.
struct ProgressSnapshot {
    int firmStatus = 0; // phase_status codes
    int projStatus = 0;
    int percent = 0;
    quint32 done = 0; // bytes of the running transfer
    quint32 total = 0;
    qint64 elapsedMs = 0;
};

// "FIRMWARE writing  37%  48512/131072 bytes  0:12"; empty while nothing is being sent or read.
QString progressLine(const ProgressSnapshot &at);

} // namespace ser48260
