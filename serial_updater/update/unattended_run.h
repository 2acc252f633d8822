#pragma once

#include "auto_sequence.h"

#include <QTextStream>

namespace ser48260 {

// Runs the automatic sequence with no window on the running event loop, prints the three final
// statuses as "INIT : ...", "FIRMWARE : ...", "PROJECT : ..." and returns the exit code.
int Run_Unattended(Auto_Sequence &sequence, QTextStream &out);

} // namespace ser48260
