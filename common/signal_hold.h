#pragma once

// While one lives, the stop signals (SIGINT, SIGTERM, SIGHUP) wait: a change of several files
// is carried through before the program ends. A signal that came meanwhile takes effect when
// the last hold ends.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold &) = delete;
    SignalHold &operator=(const SignalHold &) = delete;

private:
    unsigned char m_saved[128]; // the signal mask before the hold
};
