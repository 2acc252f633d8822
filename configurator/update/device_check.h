#pragma once

#include <QString>

class Pinger;

// Bounds of the device check; tests shorten them.
struct Device_Check_Settings {
    int Attempt_Ms = 400;   // one echo waits this long for its reply
    int Replies_Needed = 2; // replies with data that end the check early
    int Total_Ms = 10000;   // no new attempt starts after this
};

struct Device_Check_Outcome {
    enum class Result { Found, Not_Found, Error };
    Result result = Result::Not_Found;
    int attempts = 0;
    QString error;
};

// Echoes `address` until enough replies came back or the time is up; the latest reply decides.
// Blocks; the window runs it off its own thread.
Device_Check_Outcome Run_Device_Check(Pinger &pinger, const QString &address,
                                      const Device_Check_Settings &settings = {});
