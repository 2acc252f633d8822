#include "common/signal_hold.h"

// Windows ends a console program on Ctrl+C from another thread; the change is then finished or
// undone on the next run, as after a kill.
SignalHold::SignalHold() : m_saved{} {}

SignalHold::~SignalHold() = default;

int SignalHold::takePending() {
    return 0;
}
