#pragma once

// While one lives, the stop signals (SIGINT, SIGTERM, SIGHUP) wait: a change of several files
// is carried through before the program ends. A signal that came meanwhile takes effect when
// the last hold ends, unless the holder took it.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold &) = delete;
    SignalHold &operator=(const SignalHold &) = delete;

    // The stop signal that came during the hold, taken so that the holder ends the run itself and
    // says how the change ended; 0 when none came.
    int takePending();

private:
    unsigned char m_saved[128]; // the signal mask before the hold
};
