#pragma once

namespace ser48260 {

// Time-outs and bounds of the link. The defaults are the device's; tests shorten them.
struct Link_Settings {
    int Reply_Timeout_Ms = 500; // a data reply must be complete within this
    int Ack_Silence_Ms = 11000; // an acknowledgement wait gives up after this long with no byte
    int Ack_Total_Ms = 12000;   // ... and after this long in all, so a chattering line ends too
    int Ack_Max_Chars = 256;    // more than this is no acknowledgement
    int Quiet_Gap_Ms = 10;      // a reply is taken once nothing new arrived for this long
    bool Ack_Ends_On_CR = true; // take an acknowledgement at once when it ends with CR or CR LF
    int Max_Block_Failures = 5; // a block failing this often in a row ends the operation
    int Retry_Pause_Ms = 10;    // pause after a failed read block
    int Erase_Pause_Ms = 30;    // pause after the erase exchange
    int Send_Timeout_Ms = 2000; // a frame must leave within this
    int Wait_Slice_Ms = 50;     // longest single wait, so a cancel is seen at once
    // After an exchange that did not end with a whole good answer, the next frame waits until
    // whatever may still come for the earlier one has come and gone:
    int Late_Answer_Ms = 2000; // an answer not begun this long after the link gave up never comes
    int Settle_Gap_Ms = 100;   // an answer that has begun is over after this much silence
    int Settle_Max_Ms = 15000; // a line that never falls quiet ends the operation
};

} // namespace ser48260
