#include "updater/link/socket_low_water.h"

namespace ser48260 {

// Winsock refuses SO_RCVLOWAT.
bool setReadLowWater(qintptr, int) {
    return false;
}

} // namespace ser48260
