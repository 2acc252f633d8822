#pragma once

#include "updater/sequence/auto_sequence.h"
#include "updater/sequence/single_run_document.h"

#include <QTextStream>

class StopSignals;

namespace ser48260 {

// An audit with no window: the sequence reads the configuration memory, which is then compared
// with the request's image. Prints the three statuses, each difference and "AUDIT : same" (or
// "AUDIT : 2 differences"), or with `json` one JSON document in their place. Returns 0 when the
// device holds the image's configuration, exit_code::differs when not, else the read's code.
int runAudit(AutoSequence &sequence, const UpdateRequest &request, QTextStream &out, QTextStream &err,
             bool terminal = false, StopSignals *stop = nullptr, const ResultProgram *json = nullptr);

} // namespace ser48260
