/*
 * Ends a command: a stop signal held back meanwhile only adds a line to err, and the exit code
 * passes through unchanged.
 */
#include "shell/held_change.h"

#include "common/stop_signals.h"

int HeldChange::end(int code, QTextStream &err) {
    const int signal = m_hold.takePending();
    if (signal == 0)
        return code;
    err << "SW48260: stopped by " << StopSignals::signalName(signal)
        << (code == 0 ? " after the change was completed\n" : "; the change was not made\n");
    err.flush();
    return code;
}
