#pragma once

#include "updater/cmdline/update_endpoint.h"
#include "updater/sequence/auto_sequence.h"

namespace ser48260 {

// The boot-loader link to the endpoint: over TCP to its address (numeric, never looked up) and
// port whatever port name the sequence passes, as the single Ethernet run and each device of a
// fleet use it; over the named serial port otherwise.
AutoSequence::LinkFactory linkFactoryFor(const UpdateEndpoint &endpoint);

} // namespace ser48260
