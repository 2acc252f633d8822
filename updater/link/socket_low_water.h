#pragma once

#include <QtGlobal>

namespace ser48260 {

// Asks the system to report a connected TCP socket readable only once `bytes` bytes wait in it,
// so a reply that arrives in many small pieces wakes its reader once instead of for each piece.
// False where the system cannot do it; waits then wake for every piece, as they always did.
bool setReadLowWater(qintptr socket, int bytes);

} // namespace ser48260
