/*
 * Asks the C runtime; _isatty answers with an unspecified nonzero value, so compare with zero.
 */
#include "updater/sequence/console_terminal.h"

#include <io.h>
#include <stdio.h>

namespace ser48260 {

bool standardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

} // namespace ser48260
