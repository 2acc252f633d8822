#pragma once

#include "updater/link/port_open_error.h"

#include <QString>

namespace ser48260 {

// Completes a failure the serial port reported with what the device node says: whether this user
// may read and write it (a refused port we may use is held by someone else) and the group that
// owns it. `port` is the name the serial port was given.
void inspectPortNode(const QString &port, PortOpenFailure &failure);

} // namespace ser48260
