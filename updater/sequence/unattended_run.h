#pragma once

#include "updater/sequence/auto_sequence.h"

#include <QTextStream>

namespace ser48260 {

// Runs the automatic sequence with no window on the running event loop, prints the three final
// statuses as "INIT : ...", "FIRMWARE : ...", "PROJECT : ..." and returns the exit code. Reasons
// beyond the statuses go to err as they come.
int runUnattended(AutoSequence &sequence, QTextStream &out, QTextStream &err);

} // namespace ser48260
