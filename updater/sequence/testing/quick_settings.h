#pragma once

#include "updater/sequence/auto_sequence.h"

namespace ser48260::testing {

// The sequence's waits cut to a few milliseconds, so a test of a silent or late device ends at once.
inline Auto_Settings Quick_Auto_Settings() {
    Auto_Settings s;
    s.Init_Wait_Ms = 10;
    s.Pause_Ms = 5;
    s.Poll_Ms = 5;
    s.Link.Reply_Timeout_Ms = 60;
    s.Link.Ack_Silence_Ms = 60;
    s.Link.Ack_Total_Ms = 120;
    s.Link.Quiet_Gap_Ms = 2;
    s.Link.Late_Answer_Ms = 60;
    s.Link.Settle_Gap_Ms = 10;
    return s;
}

} // namespace ser48260::testing
