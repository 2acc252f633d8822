/*
 * Sets SO_RCVLOWAT on the socket; a negative descriptor gives false.
 */
#include "updater/link/socket_low_water.h"

#include <sys/socket.h>

namespace ser48260 {

bool setReadLowWater(qintptr socket, int bytes) {
    return socket >= 0 && ::setsockopt(int(socket), SOL_SOCKET, SO_RCVLOWAT, &bytes, sizeof bytes) == 0;
}

} // namespace ser48260
