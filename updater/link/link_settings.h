#pragma once

namespace ser48260 {

// Time-outs and bounds of the link. The defaults are the device's; tests shorten them.
struct LinkSettings {
    int replyTimeoutMs = 500; // a data reply must be complete within this
    int ackSilenceMs = 11000; // an acknowledgement wait gives up after this long with no byte
    int ackTotalMs = 12000;   // ... and after this long in all, so a chattering line ends too
    int ackMaxChars = 256;    // more than this is no acknowledgement
    int quietGapMs = 10;      // a reply is taken once nothing new arrived for this long
    bool ackEndsOnCR = true;  // take an acknowledgement at once when it ends with CR or CR LF
    int maxBlockFailures = 5; // a block failing this often in a row ends the operation
    int retryPauseMs = 10;    // pause after a failed read block
    int erasePauseMs = 30;    // pause after the erase exchange
    int sendTimeoutMs = 2000; // a frame must leave within this
    int waitSliceMs = 50;     // longest single wait, so a cancel is seen at once
    // After an exchange that did not end with a whole good answer, the next frame waits until
    // whatever may still come for the earlier one has come and gone:
    int lateAnswerMs = 2000; // an answer not begun this long after the link gave up never comes
    int settleGapMs = 100;   // an answer that has begun is over after this much silence
    int settleMaxMs = 15000; // a line that never falls quiet ends the operation
};

} // namespace ser48260
