#pragma once

#include "updater/cmdline/tcp_update_args.h"
#include "updater/sequence/auto_sequence.h"

namespace tcp48260 {

// Makes the boot-loader link over TCP to the address and port of the command line, whatever port
// name the sequence passes.
ser48260::AutoSequence::LinkFactory tcpLinkFactory(const TcpUpdateArgs &args);

} // namespace tcp48260
