#pragma once

#include "updater/link/port_open_error.h"

#include <QString>

namespace ser48260 {

// Completes a failure the serial port reported with what the device node says: whether this user
// may read and write it (a refused port we may use is held by someone else) and the group that
// owns it. `port` is the name the serial port was given.
void inspectPortNode(const QString &port, PortOpenFailure &failure);

// Why `port` cannot be a serial port although something of that name is there (a folder, a
// regular file), or empty. A name with nothing behind it is left to the open, which reports the
// device as not found.
QString portNodeProblem(const QString &port);

} // namespace ser48260
