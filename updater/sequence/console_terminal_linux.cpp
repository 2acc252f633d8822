/*
 * Asks the C library whether file descriptor 2 is a terminal.
 */
#include "updater/sequence/console_terminal.h"

#include <unistd.h>

namespace ser48260 {

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

} // namespace ser48260
