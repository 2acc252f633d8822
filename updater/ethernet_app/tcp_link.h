#pragma once

#include "updater/cmdline/tcp_update_args.h"
#include "updater/sequence/auto_sequence.h"

namespace tcp48260 {

// Makes the boot-loader link over TCP to the address and port of the command line, whatever port
// name the sequence passes.
ser48260::Auto_Sequence::Link_Factory Tcp_Link_Factory(const Tcp_Update_Args &args);

} // namespace tcp48260
