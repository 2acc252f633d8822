#pragma once

#include "updater/sequence/auto_sequence.h"

namespace ser48260::testing {

// The sequence's waits cut to a few milliseconds, so a test of a silent or late device ends at once.
inline AutoSettings quickAutoSettings() {
    AutoSettings s;
    s.initWaitMs = 10;
    s.pauseMs = 5;
    s.pollMs = 5;
    s.Link.replyTimeoutMs = 60;
    s.Link.ackSilenceMs = 60;
    s.Link.ackTotalMs = 120;
    s.Link.quietGapMs = 2;
    s.Link.lateAnswerMs = 60;
    s.Link.settleGapMs = 10;
    return s;
}

} // namespace ser48260::testing
