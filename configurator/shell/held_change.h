#pragma once

#include "common/signal_hold.h"

#include <QTextStream>

// A command that changes files holds Ctrl+C and its kin from its first read to its last line, so
// that a stop signal ends it as the work ended and not halfway through telling about it.
class HeldChange {
public:
    // The command's exit code; when a stop signal came meanwhile, first a line on err that says
    // whether the change was completed (code 0) or not made.
    int end(int code, QTextStream &err);

private:
    SignalHold m_hold;
};
