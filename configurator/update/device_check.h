#pragma once

#include <QString>

class Pinger;

// Bounds of the device check; tests shorten them.
struct DeviceCheckSettings {
    int attemptMs = 400;   // one echo waits this long for its reply
    int repliesNeeded = 2; // replies with data that end the check early
    int totalMs = 10000;   // no new attempt starts after this
};

struct DeviceCheckOutcome {
    enum class Result { Found, NotFound, Error };
    Result result = Result::NotFound;
    int attempts = 0;
    QString error;
};

// Echoes `address` until enough replies came back or the time is up; the latest reply decides.
// Blocks; the window runs it off its own thread.
DeviceCheckOutcome runDeviceCheck(Pinger &pinger, const QString &address,
                                  const DeviceCheckSettings &settings = {});
