#pragma once

#include "updater/sequence/auto_sequence.h"

namespace ser48260 {

// The boot-loader link over TCP to host (a numeric address, never looked up) and port, whatever
// port name the sequence passes: the single Ethernet run and each device of a fleet use it.
AutoSequence::LinkFactory tcpLinkFactory(const QString &host, quint16 port);

} // namespace ser48260
